// The whole game, twice, on one data folder: a grown-up sets the corner's
// choices, quits from the corner, and the next start finds every choice as
// it was, on the mixer too; and a fresh start from the corner leaves the
// old progress file beside the new one, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "navigation/parental_gate.h"
#include "platform/audio/audio_source.h"
#include "platform/loader/media_catalogue.h"
#include "platform/store/file_store.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "support/file_bytes.h"
#include "support/menu_scene_source.h"
#include "support/restarts_on_one_folder.h"
#include "support/whole_game.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

class GrownUpsChoicesKeptTest : public testing::RestartsOnOneFolder {
protected:
    GrownUpsChoicesKeptTest() : RestartsOnOneFolder("grown-ups-choices") {}

    // Through the check as a grown-up would: the lock, then the sum's answer.
    static void OpenTheCorner(testing::WholeGame& game) {
        ASSERT_TRUE(game.driver().Tap("Btn_GrownUps"));
        const ParentalGate* gate = game.driver().Find("ParentalGate")->FindController<ParentalGate>();
        for (char digit : std::to_string(gate->right_answer()))
            ASSERT_TRUE(game.driver().Tap(std::string("Gate_Key") + digit));
        ASSERT_TRUE(game.driver().Find("GrownUpsCorner")->active_self());
    }

    static std::string Words(testing::WholeGame& game, const char* button) {
        return game.driver().Find(button)->text->text;
    }
};

TEST_F(GrownUpsChoicesKeptTest, TheCornersChoicesAreFoundAsTheyWereAtTheNextStart) {
    {
        FileStore store(folder_.path(), log_.log());
        auto game = Start(store);
        OpenTheCorner(*game);
        for (const char* press : {"Corner_MusicVolume", "Corner_MusicVolume", "Corner_VoicesVolume", "Corner_WrongPair",
                                  "Corner_WrongPair", "Corner_Preview", "Corner_SpokenNames", "Corner_Letters",
                                  "Corner_PlayTime", "Corner_EffectsVolume"})
            ASSERT_TRUE(game->driver().Tap(press)) << press;
        ASSERT_TRUE(game->driver().Tap("Corner_Quit"));
        ASSERT_TRUE(game->quit_requested());
        game->Shutdown();
    }
    FileStore store(folder_.path(), log_.log());
    auto game = Start(store);
    EXPECT_EQ(Config::MusicVolume, 50);
    EXPECT_EQ(Config::VoicesVolume, 75);
    EXPECT_EQ(Config::EffectsVolume, 75);
    EXPECT_EQ(Config::WrongPairWait, Config::kWrongPairUntilNextTap);
    EXPECT_EQ(Config::PreviewSeconds, 30);
    EXPECT_EQ(Config::SayEveryCard, 1);
    EXPECT_EQ(Config::LowerCaseLetters, 1);
    EXPECT_EQ(Config::PlayMinutes, 15);
    // The mixer plays at the kept volumes from the first frame.
    EXPECT_FLOAT_EQ(game->driver().mixer().KindVolume(SoundKind::Music), 0.5f);
    EXPECT_FLOAT_EQ(game->driver().mixer().KindVolume(SoundKind::Voices), 0.75f);
    OpenTheCorner(*game);
    EXPECT_NE(Words(*game, "Corner_WrongPair").find("Until next tap"), std::string::npos);
    EXPECT_NE(Words(*game, "Corner_Letters").find("Small: abc"), std::string::npos);
}

TEST_F(GrownUpsChoicesKeptTest, AFreshStartKeepsTheOldProgressFileAsideAndTheNextStartBeginsAtLevelOne) {
    const fs::path progress = folder_.path() / "progress.txt";
    {
        std::ofstream(progress) << "# Memory Meadow progress\nEasyLevelNum=6\nHardLevelNum=2\nNormalLevelNum=4\nRemainCoins=70\n";
    }
    std::string before_reset;
    {
        FileStore store(folder_.path(), log_.log());
        auto game = Start(store);
        ASSERT_EQ(Config::EasylevelCount, 6);
        OpenTheCorner(*game);
        before_reset = testing::ReadBytes(progress);
        ASSERT_TRUE(game->driver().Tap("Corner_Reset"));
        ASSERT_TRUE(game->driver().Tap("Corner_Reset"));
        game->Shutdown();
    }
    EXPECT_EQ(testing::ReadBytes(folder_.path() / "progress.txt.before-reset-1"), before_reset);
    EXPECT_NE(before_reset.find("EasyLevelNum=6"), std::string::npos);
    FileStore store(folder_.path(), log_.log());
    auto game = Start(store);
    EXPECT_EQ(Config::EasylevelCount, 1);
    EXPECT_EQ(Config::NormallevelCount, 1);
    EXPECT_EQ(Config::HardlevelCount, 1);
    EXPECT_EQ(Config::CoinsCount, 0);
}

}  // namespace
}  // namespace meadow
