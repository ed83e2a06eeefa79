// The win card while it is up: the fireworks keep blooming, this board's
// coins are counted up in coins and in numbers beside the total, and the
// level number grows in on its badge.

#include <string>

#include "board/board_fixture.h"
#include "platform/tween/tween_engine.h"

namespace meadow {
namespace {

using testing::BoardTest;

class WinCardTest : public BoardTest {
protected:
    // A board opened with `coins` in the bank and won with every pair found
    // at once; returns the moment the win card opened.
    double WinWith(int coins, const char* scene = "GameScene_Easy") {
        Relaunch();
        Config::CoinsCount = coins;
        Open({.scene = scene});
        BeginPlay();
        const double won = FindEveryPair() + 1;
        StepUntilJustBefore(won);
        Driver().Step();
        EXPECT_TRUE(Object("WinMenu").active_self());
        return won;
    }
};

TEST_F(WinCardTest, TheFireworksKeepBloomingUntilTheBoardMovesOn) {
    const double opened = WinWith(0);
    int frames = 0;
    while (Driver().now() + Driver().frame_time() < opened + 3 - Clock::kTolerance) {
        int blooming = 0;
        for (std::size_t i = 1; i < Object("WinMenu").child_count(); ++i)
            blooming += Driver().engine().tweens().IsTweening(*Object("WinMenu").child(i), TweenProperty::Scale);
        ASSERT_GT(blooming, 0) << "no firework moves " << Driver().now() - opened << " s into the win card";
        Driver().Step();
        ++frames;
    }
    EXPECT_GE(frames, 179);
}

struct CountCase {
    const char* scene;
    int bank;
    int earned;
};

TEST_F(WinCardTest, ThisBoardsCoinsCountUpInCoinsBesideTheTotal) {
    // Every pair found at once: all lucky but the last.
    for (const CountCase& c : {CountCase{"GameScene_Tiny", 5, 15}, {"GameScene_Easy", 0, 25},
                               {"GameScene_Normal", 40, 55}, {"GameScene_Hard", 12, 75}}) {
        SCOPED_TRACE(c.scene);
        const double opened = WinWith(c.bank, c.scene);
        EXPECT_EQ(Text("WinCoinsText"), "Coins: " + std::to_string(c.bank + c.earned));
        EXPECT_EQ(Text("WinBoardCoinsText"), "+0");
        const SceneObject& row = Object("WinCoinRow");
        EXPECT_EQ(row.child_count(), 0u);

        // One coin for every 5, each with the count, never running ahead.
        int shown = 0;
        while (Driver().now() < opened + 2) {
            Driver().Step();
            const std::string text = Text("WinBoardCoinsText");
            const int counted = std::stoi(text.substr(1));
            EXPECT_GE(counted, shown);
            EXPECT_EQ(static_cast<int>(row.child_count()) * 5, counted);
            shown = counted;
        }
        EXPECT_EQ(Text("WinBoardCoinsText"), "+" + std::to_string(c.earned));
        ASSERT_EQ(row.child_count(), static_cast<std::size_t>(c.earned / 5));
        // In rows of at most eight, no coin on another.
        for (std::size_t i = 0; i < row.child_count(); ++i)
            for (std::size_t j = i + 1; j < row.child_count(); ++j) {
                const Vec3 a = row.child(i)->local_position(), b = row.child(j)->local_position();
                EXPECT_GE(std::abs(a.x - b.x) + std::abs(a.y - b.y), 0.45f) << i << " and " << j;
            }
        // The total stays as it was.
        EXPECT_EQ(Text("WinCoinsText"), "Coins: " + std::to_string(c.bank + c.earned));
    }
}

TEST_F(WinCardTest, TheLevelNumberGrowsInOnItsBadge) {
    WinWith(0);
    const SceneObject& badge = Object("WinLevelBadge");
    EXPECT_LT(badge.local_scale().x, 0.5f);
    Driver().RunFor(1.2);
    EXPECT_EQ(badge.local_scale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(Text("WinLevelText"), "LEVEL 1");
}

}  // namespace
}  // namespace meadow
