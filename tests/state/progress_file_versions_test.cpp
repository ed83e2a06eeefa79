// Progress files and the versions of the game that read them: the first
// versions kept only the coins and the three levels. Their files must load
// in this one with nothing lost, and a file saved now must still give an
// earlier version the coins and levels it knows, without that version
// thinking the file damaged or dropping what it does not know.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/headless/headless_driver.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_builder.h"
#include "platform/store/file_store.h"
#include "state/config.h"
#include "state/stored_progress.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

// What a version before the sticker cupboard read: these four keys, with
// these defaults and ranges, and nothing else.
struct EarlierValue {
    const char* key;
    int fallback;
    ValueRange range;
};
constexpr std::array kEarlierValues{
    EarlierValue{"RemainCoins", 0, {0, 1'000'000}},
    EarlierValue{"EasyLevelNum", 1, {1, 100'000}},
    EarlierValue{"NormalLevelNum", 1, {1, 100'000}},
    EarlierValue{"HardLevelNum", 1, {1, 100'000}},
};

class ProgressFileVersionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.empty()) << "no scratch folder";
        Config::ResetToProcessStart();
    }
    void TearDown() override { Config::ResetToProcessStart(); }

    fs::path file() const { return folder_ / "progress.txt"; }

    // A run of this version on the folder: a fresh process's shared state,
    // a fresh engine, the progress read as the start-up scene reads it.
    void RunThisVersion(const std::function<void(Engine&)>& play) {
        Config::ResetToProcessStart();
        FileStore store(folder_, log_.log());
        HeadlessDriver::Options options;
        options.store = &store;
        options.log = &log_.log();
        HeadlessDriver driver(scenes_, registry_, options);
        LoadStoredProgress(driver.engine());
        play(driver.engine());
    }

    bool Warned() const {
        for (const std::string& line : log_.lines())
            if (line.starts_with("warning") || line.starts_with("error")) return true;
        return false;
    }

    testing::ScratchFolder scratch_{"versions"};
    const fs::path folder_ = scratch_.path();
    CapturedLog log_;
    ScriptedSceneSource scenes_;
    ControllerRegistry registry_;
};

TEST_F(ProgressFileVersionsTest, AFileOfTheFourFirstKeysLoadsItsCoinsAndLevelsWithAnEmptyCupboard) {
    const std::string earlier = testing::ReadBytes(fs::path(MEADOW_TEST_FIXTURES) / "progress_four_keys.txt");
    ASSERT_FALSE(earlier.empty());
    testing::WriteBytes(file(), earlier);

    RunThisVersion([&](Engine& engine) {
        EXPECT_EQ(Config::CoinsCount, 230);
        EXPECT_EQ(Config::EasylevelCount, 5);
        EXPECT_EQ(Config::NormallevelCount, 3);
        EXPECT_EQ(Config::HardlevelCount, 2);
        EXPECT_EQ(Config::TinylevelCount, 1);
        EXPECT_EQ(Config::StickerIndex, 0);
        EXPECT_EQ(Config::StickerStatus, (std::array<bool, 16>{}));
        EXPECT_EQ(Config::EggsIndex, -1);
        EXPECT_FALSE(Config::EggPaid);
        EXPECT_TRUE(Config::MusicOn);
        EXPECT_TRUE(Config::VoicesOn);
        ASSERT_TRUE(SaveData(engine));
    });
    EXPECT_FALSE(Warned());
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-1"));
    // The four lines of the earlier file are still there as they were.
    const std::string saved = testing::ReadBytes(file());
    for (const char* line : {"\nEasyLevelNum=5\n", "\nHardLevelNum=2\n", "\nNormalLevelNum=3\n", "\nRemainCoins=230\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
}

// The last version before the first board for toddlers kept every other
// value: all of them load as saved, the Tiny board starts at level 1, and the
// next save adds its line.
TEST_F(ProgressFileVersionsTest, AFileFromBeforeTheTinyBoardLoadsAsSavedWithTheTinyBoardAtLevelOne) {
    const std::string earlier = testing::ReadBytes(fs::path(MEADOW_TEST_FIXTURES) / "progress_before_tiny.txt");
    ASSERT_FALSE(earlier.empty());
    ASSERT_EQ(earlier.find("Tiny"), std::string::npos);
    testing::WriteBytes(file(), earlier);

    RunThisVersion([&](Engine& engine) {
        EXPECT_EQ(Config::TinylevelCount, 1);
        EXPECT_EQ(Config::CoinsCount, 145);
        EXPECT_EQ(Config::EasylevelCount, 9);
        EXPECT_EQ(Config::NormallevelCount, 6);
        EXPECT_EQ(Config::HardlevelCount, 4);
        EXPECT_EQ(Config::StickerIndex, 5);
        EXPECT_EQ(Config::EggsIndex, 1);
        EXPECT_TRUE(Config::EggPaid);
        EXPECT_FALSE(Config::MusicOn);
        EXPECT_EQ(Config::PreviewSeconds, 30);
        EXPECT_EQ(Config::PlayMinutes, 15);
        Config::TinylevelCount = 3;
        ASSERT_TRUE(SaveData(engine));
    });
    EXPECT_FALSE(Warned());
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-1"));
    const std::string saved = testing::ReadBytes(file());
    EXPECT_NE(saved.find("\nTinyLevelNum=3\n"), std::string::npos) << saved;
    // Every line of the earlier file but its header is still there as it was.
    std::size_t line_start = earlier.find('\n') + 1;
    while (line_start < earlier.size()) {
        const std::size_t line_end = earlier.find('\n', line_start);
        const std::string line = earlier.substr(line_start - 1, line_end - line_start + 2);
        EXPECT_NE(saved.find(line), std::string::npos) << line;
        line_start = line_end + 1;
    }
    RunThisVersion([](Engine&) { EXPECT_EQ(Config::TinylevelCount, 3); });
}

TEST_F(ProgressFileVersionsTest, AFileSavedNowGivesAnEarlierVersionItsCoinsAndLevelsAndKeepsTheRestThroughItsSave) {
    RunThisVersion([](Engine& engine) {
        Config::CoinsCount = 140;
        Config::EasylevelCount = 3;
        Config::NormallevelCount = 4;
        Config::HardlevelCount = 6;
        Config::StickerIndex = 2;
        Config::StickerStatus[0] = Config::StickerStatus[1] = true;
        Config::EggPaid = true;
        Config::MusicOn = false;
        ASSERT_TRUE(SaveData(engine));
    });

    {
        // The earlier version: its store reads the file and is asked only
        // for the four keys it knew; then it saves a level won.
        FileStore earlier(folder_, log_.log());
        const std::array wanted{140, 3, 4, 6};
        for (std::size_t i = 0; i < kEarlierValues.size(); ++i) {
            const EarlierValue& value = kEarlierValues[i];
            EXPECT_EQ(earlier.GetIntWithin(value.key, value.fallback, value.range), wanted[i]) << value.key;
        }
        earlier.SetInt("EasyLevelNum", 4);
        ASSERT_TRUE(earlier.Commit());
    }
    EXPECT_FALSE(Warned());
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-1"));

    // Back in this version, the level won there and the stickers from before.
    RunThisVersion([](Engine&) {
        EXPECT_EQ(Config::EasylevelCount, 4);
        EXPECT_EQ(Config::CoinsCount, 140);
        EXPECT_EQ(Config::StickerIndex, 2);
        EXPECT_TRUE(Config::StickerStatus[0] && Config::StickerStatus[1] && !Config::StickerStatus[2]);
        EXPECT_TRUE(Config::EggPaid);
        EXPECT_FALSE(Config::MusicOn);
    });
}

}  // namespace
}  // namespace meadow
