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
#include "support/restarts_on_one_folder.h"
#include "support/whole_game.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

// Each start here is a new FileStore over the base class's one folder, so what a later start finds
// can only have come through the files there.
class PlayerChoiceKeptTest : public testing::RestartsOnOneFolder {
protected:
    PlayerChoiceKeptTest() : RestartsOnOneFolder("player-choice") {}

    // Find's result and its image are used unchecked, so the button must exist in the current
    // scene and carry an image.
    static bool Lit(testing::WholeGame& game, const char* button) { return game.driver().Find(button)->image->shown; }
};

TEST_F(PlayerChoiceKeptTest, TwoChildrenChosenAreLitSavedAndFoundAgainAtTheNextStart) {
    {
        // Declared before the game, the store is destroyed after it, and the block ends both
        // before the file is read.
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
    // The line break is part of the search, so a value such as 20 would not pass for 2.
    EXPECT_NE(testing::ReadBytes(folder_.path() / "progress.txt").find("PlayerCount=2\n"), std::string::npos);
    {
        FileStore store(folder_.path(), log_.log());
        auto game = Start(store);
        EXPECT_EQ(Config::PlayerCount, 2);
        EXPECT_TRUE(Lit(*game, "Btn_TwoPlayers"));
        EXPECT_FALSE(Lit(*game, "Btn_OnePlayer"));
        // One child is also the default, so only the saved line shows that this press replaced the
        // 2.
        ASSERT_TRUE(game->driver().Tap("Btn_OnePlayer"));
        game->driver().RunFor(0.1);
        EXPECT_EQ(Config::PlayerCount, 1);
        game->Shutdown();
    }
    EXPECT_NE(testing::ReadBytes(folder_.path() / "progress.txt").find("PlayerCount=1\n"), std::string::npos);
}

TEST_F(PlayerChoiceKeptTest, AnOldProgressFileWithoutTheChoiceOrWithANonsenseOnePlaysAsOneChild) {
    // The choice is missing, then out of range, then not a number; the level and coins beside it
    // must still be read.
    for (const char* line : {"", "PlayerCount=7\n", "PlayerCount=two\n"}) {
        SCOPED_TRACE(line);
        {
            // This temporary stream closes at the end of the statement, so the text is on disk
            // before the store opens. It also truncates, wiping what the previous turn saved.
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
