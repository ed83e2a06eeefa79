#include "state/stored_progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>

#include "platform/headless/headless_driver.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_builder.h"
#include "platform/store/memory_store.h"
#include "state/config.h"

namespace meadow {
namespace {

class StoredProgressTest : public ::testing::Test {
protected:
    void SetUp() override { Config::ResetToProcessStart(); }
    void TearDown() override { Config::ResetToProcessStart(); }

    // A new run of the game on the same store: a fresh process's shared
    // state and a fresh engine.
    Engine& NewRun() {
        Config::ResetToProcessStart();
        HeadlessDriver::Options options;
        options.store = &store;
        driver = std::make_unique<HeadlessDriver>(scenes, registry, options);
        return driver->engine();
    }

    MemoryStore store;
    ScriptedSceneSource scenes;
    ControllerRegistry registry;
    std::unique_ptr<HeadlessDriver> driver;
};

TEST_F(StoredProgressTest, AFirstRunStartsFromTheDefaults) {
    LoadStoredProgress(NewRun());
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

TEST_F(StoredProgressTest, ASavedRunComesBackAndOnlyTheStoredValuesAreKept) {
    Engine& first = NewRun();
    LoadStoredProgress(first);
    Config::CoinsCount = 35;
    Config::EasylevelCount = 4;
    Config::NormallevelCount = 2;
    Config::HardlevelCount = 7;
    Config::GameModeName = "GameScene_Hard";
    Config::StickerIndex = 5;
    ASSERT_TRUE(SaveData(first));
    EXPECT_EQ(store.commit_count(), 1);

    LoadStoredProgress(NewRun());
    EXPECT_EQ(Config::CoinsCount, 35);
    EXPECT_EQ(Config::EasylevelCount, 4);
    EXPECT_EQ(Config::NormallevelCount, 2);
    EXPECT_EQ(Config::HardlevelCount, 7);
    EXPECT_EQ(Config::GameModeName, "GameScene_Easy");
    EXPECT_EQ(Config::StickerIndex, 0);
}

// Each stored value is read from its key and written back to it, and a file
// saved before a value was kept still reads: the value takes its default.
TEST_F(StoredProgressTest, EveryStoredValueGoesToItsOwnKeyAndAMissingKeyGivesItsDefault) {
    // A value of its range for each key, none its default, as unlike its
    // neighbours' as the range allows.
    const auto value_for = [](const StoredValue& stored, int i) {
        const int span = stored.range.highest - stored.range.lowest + 1;
        int value = stored.range.lowest + (11 + i) % span;
        if (value == stored.fallback) value = stored.range.lowest + (12 + i) % span;
        return value;
    };
    const StoredValue& absent = StoredValues().back();
    int i = 0;
    for (const StoredValue& stored : StoredValues())
        if (&stored != &absent) store.SetInt(stored.key, value_for(stored, i++));

    Engine& run = NewRun();
    LoadStoredProgress(run);
    i = 0;
    for (const StoredValue& stored : StoredValues())
        EXPECT_EQ(*stored.field, &stored == &absent ? stored.fallback : value_for(stored, i++)) << stored.key;

    i = 0;
    for (const StoredValue& stored : StoredValues()) *stored.field = value_for(stored, 1 + i++);
    ASSERT_TRUE(SaveData(run));
    for (const StoredValue& stored : StoredValues())
        EXPECT_EQ(store.GetInt(stored.key, -1), *stored.field) << stored.key;
}

// The game adds to its counts without looking at the reader's limits: a
// level won at the top of the range must not be saved as a value the next
// run throws away. What is saved stays within the range the reader takes.
struct BeyondTheRange {
    const char* name;
    bool from_the_top;  // each value starts at the top of its range, else at the bottom
    int change;         // what the run then does to every value
    friend void PrintTo(const BeyondTheRange& v, std::ostream* out) { *out << v.name; }
};

class StoredProgressBeyondTheRangeTest : public StoredProgressTest,
                                         public ::testing::WithParamInterface<BeyondTheRange> {};

TEST_P(StoredProgressBeyondTheRangeTest, IsSavedAtTheEndOfTheRangeAndStillLoads) {
    auto end_of = [](const StoredValue& stored) {
        return GetParam().from_the_top ? stored.range.highest : stored.range.lowest;
    };
    for (const StoredValue& stored : StoredValues()) store.SetInt(stored.key, end_of(stored));
    Engine& run = NewRun();
    LoadStoredProgress(run);
    for (const StoredValue& stored : StoredValues()) *stored.field += GetParam().change;
    ASSERT_TRUE(SaveData(run));
    for (const StoredValue& stored : StoredValues())
        EXPECT_EQ(store.GetInt(stored.key, 0), end_of(stored)) << stored.key;

    LoadStoredProgress(NewRun());
    for (const StoredValue& stored : StoredValues()) EXPECT_EQ(*stored.field, end_of(stored)) << stored.key;
}

INSTANTIATE_TEST_SUITE_P(Ends, StoredProgressBeyondTheRangeTest,
                         ::testing::Values(BeyondTheRange{"OneWinPastTheTop", true, 1},
                                           BeyondTheRange{"APairsCoinsPastTheTop", true, 10},
                                           BeyondTheRange{"OneBelowTheBottom", false, -1}));

// A stored value the game cannot use gives the default: the game adds to
// these counts, and a count near the top of an int would overflow.
struct RangeCase {
    const char* key;
    int stored;
    std::int32_t* field;
    int loaded;
};

void PrintTo(const RangeCase& v, std::ostream* out) { *out << v.key << '=' << v.stored; }

class StoredProgressRangeTest : public StoredProgressTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(StoredProgressRangeTest, AValueOutsideItsRangeGivesTheDefault) {
    store.SetInt(GetParam().key, GetParam().stored);
    LoadStoredProgress(NewRun());
    EXPECT_EQ(*GetParam().field, GetParam().loaded);
    EXPECT_EQ(store.HasKey(GetParam().key), GetParam().loaded == GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredProgressRangeTest,
    ::testing::Values(RangeCase{kCoinsKey, -1, &Config::CoinsCount, 0},
                      RangeCase{kCoinsKey, 1'000'000, &Config::CoinsCount, 1'000'000},
                      RangeCase{kCoinsKey, 1'000'001, &Config::CoinsCount, 0},
                      RangeCase{kCoinsKey, INT_MAX - 5, &Config::CoinsCount, 0},
                      RangeCase{kEasyLevelKey, 0, &Config::EasylevelCount, 1},
                      RangeCase{kNormalLevelKey, -3, &Config::NormallevelCount, 1},
                      RangeCase{kHardLevelKey, 100'000, &Config::HardlevelCount, 100'000},
                      RangeCase{kHardLevelKey, 100'001, &Config::HardlevelCount, 1},
                      RangeCase{kEasyLevelKey, INT_MAX, &Config::EasylevelCount, 1},
                      RangeCase{kNormalLevelKey, INT_MIN, &Config::NormallevelCount, 1}));

}  // namespace
}  // namespace meadow
