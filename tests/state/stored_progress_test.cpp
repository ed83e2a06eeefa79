#include "state/stored_progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>

#include "platform/store/memory_store.h"
#include "state/config.h"

namespace meadow {
namespace {

class StoredProgressTest : public ::testing::Test {
protected:
    void SetUp() override { Config::ResetToProcessStart(); }
    void TearDown() override { Config::ResetToProcessStart(); }
    MemoryStore store;
};

TEST_F(StoredProgressTest, AFirstRunStartsFromTheDefaults) {
    LoadStoredProgress(store);
    EXPECT_EQ(Config::CoinsCount, 0);
    EXPECT_EQ(Config::EasylevelCount, 1);
    EXPECT_EQ(Config::NormallevelCount, 1);
    EXPECT_EQ(Config::HardlevelCount, 1);
    EXPECT_TRUE(Config::Easy);
    EXPECT_EQ(Config::GameModeName, "GameScene_Easy");
    EXPECT_EQ(Config::CardSpriteCount, 0);
    EXPECT_EQ(Config::EggsIndex, -1);
    EXPECT_EQ(Config::StickerIndex, 0);
}

TEST_F(StoredProgressTest, ASavedRunComesBackAndOnlyTheFourValuesAreKept) {
    Config::CoinsCount = 35;
    Config::EasylevelCount = 4;
    Config::NormallevelCount = 2;
    Config::HardlevelCount = 7;
    Config::GameModeName = "GameScene_Hard";
    Config::StickerIndex = 5;
    ASSERT_TRUE(SaveData(store));
    EXPECT_EQ(store.commit_count(), 1);

    Config::ResetToProcessStart();  // a new run of the game
    LoadStoredProgress(store);
    EXPECT_EQ(Config::CoinsCount, 35);
    EXPECT_EQ(Config::EasylevelCount, 4);
    EXPECT_EQ(Config::NormallevelCount, 2);
    EXPECT_EQ(Config::HardlevelCount, 7);
    EXPECT_EQ(Config::GameModeName, "GameScene_Easy");
    EXPECT_EQ(Config::StickerIndex, 0);
}

// A stored value the game cannot use gives the default: the game adds to
// these counts, and a count near the top of an int would overflow.
struct StoredValue {
    const char* key;
    int stored;
    std::int32_t* field;
    int loaded;
};

void PrintTo(const StoredValue& v, std::ostream* out) { *out << v.key << '=' << v.stored; }

class StoredProgressRangeTest : public StoredProgressTest, public ::testing::WithParamInterface<StoredValue> {};

TEST_P(StoredProgressRangeTest, AValueOutsideItsRangeGivesTheDefault) {
    store.SetInt(GetParam().key, GetParam().stored);
    LoadStoredProgress(store);
    EXPECT_EQ(*GetParam().field, GetParam().loaded);
    EXPECT_EQ(store.HasKey(GetParam().key), GetParam().loaded == GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredProgressRangeTest,
    ::testing::Values(StoredValue{kCoinsKey, -1, &Config::CoinsCount, 0},
                      StoredValue{kCoinsKey, 1'000'000, &Config::CoinsCount, 1'000'000},
                      StoredValue{kCoinsKey, 1'000'001, &Config::CoinsCount, 0},
                      StoredValue{kCoinsKey, INT_MAX - 5, &Config::CoinsCount, 0},
                      StoredValue{kEasyLevelKey, 0, &Config::EasylevelCount, 1},
                      StoredValue{kNormalLevelKey, -3, &Config::NormallevelCount, 1},
                      StoredValue{kHardLevelKey, 100'000, &Config::HardlevelCount, 100'000},
                      StoredValue{kHardLevelKey, 100'001, &Config::HardlevelCount, 1},
                      StoredValue{kEasyLevelKey, INT_MAX, &Config::EasylevelCount, 1},
                      StoredValue{kNormalLevelKey, INT_MIN, &Config::NormallevelCount, 1}));

}  // namespace
}  // namespace meadow
