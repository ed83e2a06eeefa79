// What the grown-ups' corner changes on a board: how long two different
// cards stay up, how long the faces show before play, and whether every
// turned card says its name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "state/config.h"

namespace meadow {
namespace {

using testing::BoardTest;

class GrownUpsChoicesOnTheBoardTest : public BoardTest {};

struct WrongPairCase {
    const char* label;
    std::int32_t wait;
    double seconds;  // until the cards can be pressed again, then covered 0.2 s later
};

// The written half second, the longer 1.5 s: the covers come back on the
// frame their time is up, and not one frame before.
TEST_F(GrownUpsChoicesOnTheBoardTest, TwoDifferentCardsStayUpAsLongAsTheGrownUpChose) {
    const WrongPairCase cases[] = {{"as written", Config::kWrongPairAsWritten, 0.5},
                                   {"longer", Config::kWrongPairLonger, 1.5}};
    for (const WrongPairCase& c : cases) {
        SCOPED_TRACE(c.label);
        Relaunch();
        Config::WrongPairWait = c.wait;
        Open({.scene = "GameScene_Normal"});
        BeginPlay();
        ASSERT_TRUE(Driver().Tap("Card0"));
        const double evaluated = Driver().now();
        ASSERT_TRUE(Driver().Tap("Card1"));
        StepUntilJustBefore(evaluated + c.seconds + 0.2);
        EXPECT_FALSE(CoverShown("Card0"));
        EXPECT_FALSE(CoverShown("Card1"));
        Driver().Step();
        EXPECT_TRUE(CoverShown("Card0"));
        EXPECT_TRUE(CoverShown("Card1"));
    }
}

// "Until the next tap": however long the child looks, the two stay up; the
// next card pressed turns them back and turns itself.
TEST_F(GrownUpsChoicesOnTheBoardTest, UntilTheNextTapTheTwoStayUpAndTheNextCardTurnsThemBack) {
    Config::WrongPairWait = Config::kWrongPairUntilNextTap;
    Open({.scene = "GameScene_Normal"});
    BeginPlay();
    ASSERT_TRUE(Driver().Tap("Card0"));
    ASSERT_TRUE(Driver().Tap("Card1"));
    Driver().RunFor(30.0);
    EXPECT_FALSE(CoverShown("Card0"));
    EXPECT_FALSE(CoverShown("Card1"));
    EXPECT_FALSE(Driver().Tap("Card0"));  // a face already up is no press

    ASSERT_TRUE(Driver().Tap("Card2"));
    Driver().RunFor(0.5);
    EXPECT_TRUE(CoverShown("Card0"));
    EXPECT_TRUE(CoverShown("Card1"));
    EXPECT_FALSE(CoverShown("Card2"));
    EXPECT_TRUE(Enabled("Card0"));
    EXPECT_EQ(Board().InputBtns.size(), 1u);  // the new card begins a new pair
}

TEST_F(GrownUpsChoicesOnTheBoardTest, TheFacesShowForTheSecondsTheGrownUpChose) {
    Config::PreviewSeconds = 45;
    Open();
    Driver().RunFor(1.0);
    const double began = Driver().now();
    Command("GO");
    StepUntilJustBefore(began + 45);
    EXPECT_FALSE(CoverShown("Card0"));
    Driver().Step();
    EXPECT_TRUE(CoverShown("Card0"));
}

struct PreviewCase {
    const char* scene;
    std::int32_t chosen_seconds;
    double shown_seconds;
};

// The first board for toddlers looks for half of what the grown-up chose;
// every other board for all of it.
TEST_F(GrownUpsChoicesOnTheBoardTest, TheTinyBoardShowsTheFacesForHalfTheChosenTime) {
    for (const PreviewCase& c : {PreviewCase{"GameScene_Tiny", 20, 10}, {"GameScene_Tiny", 45, 22.5},
                                 {"GameScene_Tiny", 10, 5}, {"GameScene_Easy", 20, 20}, {"GameScene_Hard", 10, 10}}) {
        SCOPED_TRACE(std::string(c.scene) + ", " + std::to_string(c.chosen_seconds) + " s chosen");
        Relaunch();
        Config::PreviewSeconds = c.chosen_seconds;
        Open({.scene = c.scene});
        Driver().RunFor(1.0);
        const double began = Driver().now();
        Command("GO");
        StepUntilJustBefore(began + c.shown_seconds);
        EXPECT_FALSE(CoverShown("Card0"));
        EXPECT_FALSE(Enabled("Card0"));
        Driver().Step();
        EXPECT_TRUE(CoverShown("Card0"));
        EXPECT_TRUE(Enabled("Card0"));
    }
}

// Every turned card says its name when asked; by default only a pair does.
TEST_F(GrownUpsChoicesOnTheBoardTest, EveryTurnedCardSaysItsNameWhenTheGrownUpAsks) {
    for (const std::int32_t every : {0, 1}) {
        SCOPED_TRACE(every);
        Relaunch();
        Config::SayEveryCard = every;
        Open({.scene = "GameScene_Hard"});
        BeginPlay();
        ASSERT_TRUE(Driver().Tap(FirstOf(0)));
        const std::string clip = SpokenClipFor(Face(FirstOf(0)));
        ASSERT_FALSE(clip.empty());
        EXPECT_EQ(Heard("ObjectAudio"), every ? std::vector<std::string>{clip} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace meadow
