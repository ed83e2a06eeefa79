// "How hard?"'s one-or-two-children choice, through the whole game: the
// pressed button lights, the choice is saved, and the next start finds it
// lit again; an old progress file without it plays as one child.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/loader/media_catalogue.h"
#include "platform/store/file_store.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "support/file_bytes.h"
#include "support/menu_scene_source.h"
#include "support/scratch_folder.h"
#include "support/whole_game.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

class PlayerChoiceKeptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists("scenes/CategoryScene.json")) << "run the tests from the build folder";
        media_ = testing::GeneratedMedia(log_.log());
        ASSERT_FALSE(folder_.path().empty());
    }
    void TearDown() override { NewProcess(); }

    static void NewProcess() {
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    std::unique_ptr<testing::WholeGame> Start(FileStore& store) {
        NewProcess();
        LaunchOptions launch;
        launch.start_scene = "CategoryScene";
        auto game = std::make_unique<testing::WholeGame>(launch, testing::WholeGame::Services{media_, store, log_.log(), {}});
        while (game->engine().scenes().active_scene_name() != "CategoryScene" && game->engine().clock().now() < 10)
            game->Frame();
        game->driver().RunFor(1.5);  // past the entrance
        return game;
    }

    static bool Lit(testing::WholeGame& game, const char* button) { return game.driver().Find(button)->image->shown; }

    CapturedLog log_;
    MediaCatalogue media_;
    testing::ScratchFolder folder_{"player-choice"};
};

TEST_F(PlayerChoiceKeptTest, TwoChildrenChosenAreLitSavedAndFoundAgainAtTheNextStart) {
    {
        FileStore store(folder_.path(), log_.log());
        auto game = Start(store);
        EXPECT_TRUE(Lit(*game, "Btn_OnePlayer"));
        EXPECT_FALSE(Lit(*game, "Btn_TwoPlayers"));
        ASSERT_TRUE(game->driver().Tap("Btn_TwoPlayers"));
        game->driver().RunFor(0.1);
        EXPECT_EQ(Config::PlayerCount, 2);
        EXPECT_FALSE(Lit(*game, "Btn_OnePlayer"));
        EXPECT_TRUE(Lit(*game, "Btn_TwoPlayers"));
        game->Shutdown();
    }
    EXPECT_NE(testing::ReadBytes(folder_.path() / "progress.txt").find("PlayerCount=2\n"), std::string::npos);
    {
        FileStore store(folder_.path(), log_.log());
        auto game = Start(store);
        EXPECT_EQ(Config::PlayerCount, 2);
        EXPECT_TRUE(Lit(*game, "Btn_TwoPlayers"));
        EXPECT_FALSE(Lit(*game, "Btn_OnePlayer"));
        ASSERT_TRUE(game->driver().Tap("Btn_OnePlayer"));
        game->driver().RunFor(0.1);
        EXPECT_EQ(Config::PlayerCount, 1);
        game->Shutdown();
    }
    EXPECT_NE(testing::ReadBytes(folder_.path() / "progress.txt").find("PlayerCount=1\n"), std::string::npos);
}

TEST_F(PlayerChoiceKeptTest, AnOldProgressFileWithoutTheChoiceOrWithANonsenseOnePlaysAsOneChild) {
    for (const char* line : {"", "PlayerCount=7\n", "PlayerCount=two\n"}) {
        SCOPED_TRACE(line);
        {
            std::ofstream(folder_.path() / "progress.txt")
                << "# Memory Meadow progress\nEasyLevelNum=4\nRemainCoins=30\n" << line;
        }
        FileStore store(folder_.path(), log_.log());
        auto game = Start(store);
        EXPECT_EQ(Config::PlayerCount, 1);
        EXPECT_EQ(Config::EasylevelCount, 4);
        EXPECT_EQ(Config::CoinsCount, 30);
        EXPECT_TRUE(Lit(*game, "Btn_OnePlayer"));
        game->Shutdown();
    }
}

}  // namespace
}  // namespace meadow
