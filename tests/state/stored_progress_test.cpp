#include "state/stored_progress.h"

#include <gtest/gtest.h>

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

TEST_F(StoredProgressTest, StoredValuesAreTakenAsTheyAre) {
    store.SetInt(kCoinsKey, -20);
    store.SetInt(kHardLevelKey, 0);
    LoadStoredProgress(store);
    EXPECT_EQ(Config::CoinsCount, -20);
    EXPECT_EQ(Config::HardlevelCount, 0);
    EXPECT_EQ(Config::EasylevelCount, 1);
}

}  // namespace
}  // namespace meadow
