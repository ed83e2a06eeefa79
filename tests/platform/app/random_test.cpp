#include "platform/app/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace meadow {
namespace {

std::vector<int> Draw(Random& random, int n, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(random.Range(n));
    return values;
}

// These numbers are the board a player with seed 2024 gets; if they change,
// a seed no longer means the same game on every machine.
TEST(Random, SeedGivesTheSameGameEverywhere) {
    Random random(2024);
    const std::vector<int> game = Draw(random, 10, 12);
    EXPECT_EQ(game, (std::vector<int>{4, 9, 1, 4, 2, 7, 6, 5, 2, 6, 0, 6}));

    Random twin(2024);
    EXPECT_EQ(Draw(twin, 10, 12), game);
    random.Reseed(2024);
    EXPECT_EQ(Draw(random, 10, 12), game);
    random.Reseed(2025);
    EXPECT_NE(Draw(random, 10, 12), game);
}

TEST(Random, StaysWithinRange) {
    Random random(7);
    for (int n : {1, 2, 3, 7, 1000}) {
        for (int value : Draw(random, n, 2000)) {
            ASSERT_GE(value, 0) << "n=" << n;
            ASSERT_LT(value, n) << "n=" << n;
        }
    }
    EXPECT_EQ(random.Range(0), 0);
    EXPECT_EQ(random.Range(-5), 0);
}

TEST(Random, EveryValueOfASmallRangeAppears) {
    Random random(99);
    const std::vector<int> values = Draw(random, 7, 500);
    EXPECT_EQ(std::set<int>(values.begin(), values.end()), (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace meadow
