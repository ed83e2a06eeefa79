#include "state/stored_progress.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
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
    EXPECT_EQ(Config::TinylevelCount, 1);
    EXPECT_TRUE(Config::Easy);
    EXPECT_FALSE(Config::Tiny);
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
    Config::TinylevelCount = 6;
    Config::StickerIndex = 5;
    Config::StickerStatus[0] = Config::StickerStatus[3] = Config::StickerStatus[15] = true;
    Config::EggsIndex = 1;
    Config::EggPaid = true;
    Config::MusicOn = false;
    Config::GameModeName = "GameScene_Hard";
    Config::Tiny = true;
    Config::CardSpriteCount = 2;
    ASSERT_TRUE(SaveData(first));
    EXPECT_EQ(store.commit_count(), 1);

    LoadStoredProgress(NewRun());
    EXPECT_EQ(Config::CoinsCount, 35);
    EXPECT_EQ(Config::EasylevelCount, 4);
    EXPECT_EQ(Config::NormallevelCount, 2);
    EXPECT_EQ(Config::HardlevelCount, 7);
    EXPECT_EQ(Config::TinylevelCount, 6);
    EXPECT_EQ(Config::StickerIndex, 5);
    std::array<bool, 16> places{};
    places[0] = places[3] = places[15] = true;
    EXPECT_EQ(Config::StickerStatus, places);
    EXPECT_EQ(Config::EggsIndex, 1);
    EXPECT_TRUE(Config::EggPaid);
    EXPECT_FALSE(Config::MusicOn);
    EXPECT_TRUE(Config::VoicesOn);
    EXPECT_EQ(Config::GameModeName, "GameScene_Easy");
    EXPECT_FALSE(Config::Tiny);
    EXPECT_EQ(Config::CardSpriteCount, 0);
}

// A value of the stored one's range other than its default, different for
// neighbouring keys where the range leaves room, so a value read from or
// written to the wrong key shows.
int UnusualValue(const StoredValue& stored, int seed) {
    const int span = stored.range.highest - stored.range.lowest + 1;
    const int value = stored.range.lowest + seed % span;
    if (value != stored.fallback) return value;
    return value == stored.range.highest ? stored.range.lowest : value + 1;
}

int NextInRange(const StoredValue& stored, int value) {
    return value == stored.range.highest ? stored.range.lowest : value + 1;
}

// Each stored value is read from its key and written back to it, and a file
// saved before a value was kept still reads: the value takes its default.
TEST_F(StoredProgressTest, EveryStoredValueGoesToItsOwnKeyAndAMissingKeyGivesItsDefault) {
    const StoredValue& absent = StoredValues().back();
    int seed = 11;
    for (const StoredValue& stored : StoredValues())
        if (&stored != &absent) store.SetInt(stored.key, UnusualValue(stored, seed++));

    Engine& run = NewRun();
    LoadStoredProgress(run);
    seed = 11;
    for (const StoredValue& stored : StoredValues())
        EXPECT_EQ(StoredNumber(stored), &stored == &absent ? stored.fallback : UnusualValue(stored, seed++))
            << stored.key;

    for (const StoredValue& stored : StoredValues()) SetFromStored(stored, NextInRange(stored, StoredNumber(stored)));
    ASSERT_TRUE(SaveData(run));
    for (const StoredValue& stored : StoredValues())
        EXPECT_EQ(store.GetInt(stored.key, -7), StoredNumber(stored)) << stored.key;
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

// Switches and the cupboard's places cannot leave their ranges in play; the
// counts are what the game adds to.
bool IsCount(const StoredValue& stored) { return std::holds_alternative<std::int32_t*>(stored.field); }

TEST_P(StoredProgressBeyondTheRangeTest, IsSavedAtTheEndOfTheRangeAndStillLoads) {
    auto end_of = [](const StoredValue& stored) {
        return GetParam().from_the_top ? stored.range.highest : stored.range.lowest;
    };
    for (const StoredValue& stored : StoredValues()) store.SetInt(stored.key, end_of(stored));
    Engine& run = NewRun();
    LoadStoredProgress(run);
    for (const StoredValue& stored : StoredValues())
        if (IsCount(stored)) *std::get<std::int32_t*>(stored.field) += GetParam().change;
    ASSERT_TRUE(SaveData(run));
    for (const StoredValue& stored : StoredValues())
        EXPECT_EQ(store.GetInt(stored.key, 0), end_of(stored)) << stored.key;

    LoadStoredProgress(NewRun());
    for (const StoredValue& stored : StoredValues()) EXPECT_EQ(StoredNumber(stored), end_of(stored)) << stored.key;
}

INSTANTIATE_TEST_SUITE_P(Ends, StoredProgressBeyondTheRangeTest,
                         ::testing::Values(BeyondTheRange{"OneWinPastTheTop", true, 1},
                                           BeyondTheRange{"APairsCoinsPastTheTop", true, 10},
                                           BeyondTheRange{"OneBelowTheBottom", false, -1}));

// A stored value the game cannot use gives the default: the game adds to
// these counts, and a count near the top of an int would overflow; a
// sticker count, egg look or cupboard place the game does not have would
// show a sticker that is not there.
struct RangeCase {
    const char* key;
    int stored;
    int loaded;
};

void PrintTo(const RangeCase& v, std::ostream* out) { *out << v.key << '=' << v.stored; }

const StoredValue& StoredValueOf(std::string_view key) {
    for (const StoredValue& stored : StoredValues())
        if (key == stored.key) return stored;
    throw std::out_of_range(std::string(key) + " is not a stored value");
}

class StoredProgressRangeTest : public StoredProgressTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(StoredProgressRangeTest, AValueOutsideItsRangeGivesTheDefault) {
    store.SetInt(GetParam().key, GetParam().stored);
    LoadStoredProgress(NewRun());
    EXPECT_EQ(StoredNumber(StoredValueOf(GetParam().key)), GetParam().loaded);
    EXPECT_EQ(store.HasKey(GetParam().key), GetParam().loaded == GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredProgressRangeTest,
    ::testing::Values(RangeCase{kCoinsKey, -1, 0}, RangeCase{kCoinsKey, 1'000'000, 1'000'000},
                      RangeCase{kCoinsKey, 1'000'001, 0}, RangeCase{kCoinsKey, INT_MAX - 5, 0},
                      RangeCase{kEasyLevelKey, 0, 1}, RangeCase{kNormalLevelKey, -3, 1},
                      RangeCase{kHardLevelKey, 100'000, 100'000}, RangeCase{kHardLevelKey, 100'001, 1},
                      RangeCase{kEasyLevelKey, INT_MAX, 1}, RangeCase{kNormalLevelKey, INT_MIN, 1},
                      RangeCase{kStickerIndexKey, 32, 32}, RangeCase{kStickerIndexKey, 33, 0},
                      RangeCase{kStickerIndexKey, -1, 0}, RangeCase{kEggsIndexKey, 2, 2},
                      RangeCase{kEggsIndexKey, 3, -1}, RangeCase{kEggsIndexKey, -2, -1},
                      RangeCase{kStickerPlacesKey, 0xFFFF, 0xFFFF}, RangeCase{kStickerPlacesKey, 0x10000, 0},
                      RangeCase{kStickerPlacesKey, -1, 0}, RangeCase{kEggPaidKey, 1, 1},
                      RangeCase{kEggPaidKey, 2, 0}, RangeCase{kMusicOnKey, 0, 0}, RangeCase{kMusicOnKey, -1, 1},
                      RangeCase{kVoicesOnKey, 0, 0}, RangeCase{kVoicesOnKey, 7, 1}));

}  // namespace
}  // namespace meadow
