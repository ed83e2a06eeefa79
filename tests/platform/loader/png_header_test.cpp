/*
 * Tests the check that reads a PNG's first bytes and says, before anything is decoded, why the
 * picture cannot be held. Small builders make a valid start of a file, then cut it or swap its
 * chunk type, and one parameterised test runs over the named cases. An empty reason means that the
 * picture may be decoded.
 */
#include "platform/loader/png_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace meadow {
namespace {

using Bytes = std::vector<unsigned char>;

// Highest byte first, as PNG stores its numbers: 256 becomes 0, 0, 1, 0.
void AppendBigEndian(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// The first bytes of a PNG picture of that size: the signature and the
// header chunk, which is all the check reads.
Bytes PngStart(std::uint32_t width, std::uint32_t height) {
    Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    AppendBigEndian(bytes, width);
    AppendBigEndian(bytes, height);
    // These five bytes complete the 13 that the chunk's length announces, after four each for
    // width and height.
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0});
    return bytes;
}

struct HeaderCase {
    const char* name;
    Bytes file;
    const char* problem;  // found in the reason; "" when it may be decoded
};
// GoogleTest prints a parameter through this operator, so a failure shows the case's name rather
// than raw bytes.
std::ostream& operator<<(std::ostream& out, const HeaderCase& c) { return out << c.name; }

class PngHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PngHeaderTest, RefusesWhatTheGameCannotHold) {
    const HeaderCase& c = GetParam();
    const std::string problem = PngHeaderProblem(c.file);
    // An empty expectation needs its own branch: find("") succeeds in any string and would accept
    // every reason.
    if (*c.problem == '\0') {
        EXPECT_EQ(problem, "");
    } else {
        EXPECT_NE(problem.find(c.problem), std::string::npos) << "\"" << problem << "\"";
    }
}

// Keeps the first from bytes. Cutting at 20 leaves signature, chunk length, type and width, but no
// height.
Bytes Without(Bytes bytes, std::size_t from) {
    bytes.resize(from);
    return bytes;
}

// The type follows the 8 bytes of signature and 4 of length, hence 12.
Bytes WithFirstChunk(const char* type) {
    Bytes bytes = PngStart(10, 10);
    std::copy(type, type + 4, bytes.begin() + 12);
    return bytes;
}

// The largest case passes with 8192 x 7812 = 63,995,904 pixels, just under 64 million; 8000 x 8001
// = 64,008,000 is over it although both sides are allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngHeaderTest,
    ::testing::Values(HeaderCase{"small", PngStart(256, 256), ""},
                      HeaderCase{"as_large_as_may_be", PngStart(8192, 7812), ""},
                      HeaderCase{"one_side_too_long", PngStart(8193, 1), "8193 x 1 pixels, more than the 8192 a side"},
                      HeaderCase{"huge", PngStart(27000, 27000), "27000 x 27000 pixels"},
                      HeaderCase{"too_many_pixels", PngStart(8000, 8001), "more than the 64 million"},
                      HeaderCase{"no_pixels", PngStart(0, 10), "0 x 10 pixels"},
                      HeaderCase{"not_a_png", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, "not a PNG"},
                      HeaderCase{"cut_in_its_header", Without(PngStart(10, 10), 20), "without its header"},
                      HeaderCase{"another_chunk_first", WithFirstChunk("tEXt"), "without its header"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace meadow
