/*
 * Checks which texts ParseJson refuses and how it words the refusal, mostly by comparing the
 * message of the DataProblem it throws.
 */
#include "platform/loader/json_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace meadow {
namespace {

std::string NestedArrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Gives an empty string when the text parses. Another type of exception is not caught here and
// fails the test.
std::string ProblemWith(const std::string& text) {
    try {
        ParseJson(text);
    } catch (const DataProblem& problem) {
        return problem.what();
    }
    return "";
}

TEST(ParseJsonTest, RefusesAKeyGivenTwiceInOneObjectOnly) {
    // The key "b" occurs five times, but each time in a different object.
    EXPECT_EQ(ProblemWith(R"({"a": {"b": 1, "c": {"b": 2}}, "b": [{"b": 3}, {"b": 4}]})"), "");
    // The repeat comes after a nested object has closed, so the outer object's keys must still be
    // remembered then.
    EXPECT_EQ(ProblemWith(R"({"a": [{"x": 1}, {"b": 1, "c": {"d": 0}, "b": 2}]})"),
              R"(key "b" appears twice in one object)");
}

TEST(ParseJsonTest, RefusesNestingDeeperThanItsLimitBeforeBuildingAnything) {
    // The deepest nesting allowed; the outermost array holds one element.
    EXPECT_EQ(ParseJson(NestedArrays(kMaxJsonDepth)).size(), 1u);
    EXPECT_EQ(ProblemWith(NestedArrays(kMaxJsonDepth + 1)), "values nest deeper than 128 levels");
    // Far past the limit, and cut short: the depth is what is reported.
    EXPECT_EQ(ProblemWith(R"({"objects": )" + std::string(2'000'000, '[')), "values nest deeper than 128 levels");
}

TEST(ParseJsonTest, ASyntaxErrorSaysWhereWithoutTheLibrarysTag) {
    const std::string problem = ProblemWith(R"({"objects": [1, 2,]})");
    EXPECT_NE(problem.find("parse error"), std::string::npos) << problem;
    EXPECT_EQ(problem.find("[json.exception"), std::string::npos) << problem;
}

}  // namespace
}  // namespace meadow
