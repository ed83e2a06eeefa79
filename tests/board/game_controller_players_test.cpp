// Two children taking turns: whose badge is large, the pair counts, the
// turn passed by two different cards and kept by a found pair, and the win
// card's crowns for the one with more pairs, or for both after a draw.

#include <string>
#include <vector>

#include "board/board_fixture.h"

namespace meadow {
namespace {

using testing::BoardTest;

class TwoPlayersTest : public BoardTest {
protected:
    void OpenForTwo(const char* scene) {
        Relaunch();
        Config::PlayerCount = 2;
        Open({.scene = scene});
        BeginPlay();
    }

    // The child whose turn it is turns pair `pair` over; returns the time
    // zero of its evaluation.
    double FindPair(int pair) {
        const double at = TapPair(pair);
        Driver().RunFor(kAfterAPair);
        return at;
    }

    // The child whose turn it is turns the first cards of two pairs.
    void MissPairs(int a, int b) {
        ASSERT_TRUE(Driver().Tap(FirstOf(a)));
        ASSERT_TRUE(Driver().Tap(FirstOf(b)));
        Driver().RunFor(1.0);
    }

    float BadgeScale(int player) { return Object("PlayerBadge" + std::to_string(player)).local_scale().y; }
    std::string Pairs(const std::string& label) { return Object(label).text->text; }
    int Swaps() {
        int count = 0;
        for (const std::string& clip : Heard("AudioSource")) count += clip == "TurnSwap";
        return count;
    }
};

TEST_F(TwoPlayersTest, TwoDifferentCardsPassTheTurnWithTheSwapCallAndAFoundPairKeepsIt) {
    OpenForTwo("GameScene_Normal");
    EXPECT_TRUE(Object("Player1").active_self());
    EXPECT_TRUE(Object("Player2").active_self());
    EXPECT_GT(BadgeScale(1), BadgeScale(2));

    MissPairs(0, 1);
    EXPECT_EQ(Config::PlayerTurn, 1);
    EXPECT_EQ(Swaps(), 1);
    EXPECT_GT(BadgeScale(2), BadgeScale(1));  // the swap has settled

    FindPair(2);
    EXPECT_EQ(Config::PlayerTurn, 1);
    EXPECT_EQ(Swaps(), 1);
    EXPECT_EQ(Pairs("PlayerPairs1"), "0");
    EXPECT_EQ(Pairs("PlayerPairs2"), "1");

    MissPairs(0, 1);
    EXPECT_EQ(Config::PlayerTurn, 0);
    EXPECT_EQ(Swaps(), 2);
    EXPECT_GT(BadgeScale(1), BadgeScale(2));
}

TEST_F(TwoPlayersTest, TheBadgesComeInAsPlayBeginsAndTheTurnBadgeHopsWhileTheOtherStaysStill) {
    Relaunch();
    Config::PlayerCount = 2;
    Open({.scene = "GameScene_Easy"});
    Driver().RunFor(1.0);
    Command("GO");
    Driver().RunFor(1.0);
    // The start button stands where the badges go while the faces show.
    EXPECT_FALSE(Object("Player1").active_self());
    EXPECT_FALSE(Object("Player2").active_self());
    ASSERT_TRUE(Driver().Tap("StartButton"));
    EXPECT_TRUE(Object("Player1").active_self());
    EXPECT_TRUE(Object("Player2").active_self());
    float highest = 0, other_highest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Driver().Step();
        highest = std::max(highest, Object("PlayerBadge1").local_position().y);
        other_highest = std::max(other_highest, Object("PlayerBadge2").local_position().y);
    }
    EXPECT_GT(highest, 0.05f);
    EXPECT_EQ(other_highest, 0.f);
}

struct CrownCase {
    const char* scene;
    // Pairs found in turn order; -1 passes the turn with a miss.
    std::vector<int> play;
    const char* first_pairs;
    const char* second_pairs;
    bool first_crowned, second_crowned;
};

TEST_F(TwoPlayersTest, TheWinCardShowsBothCountsAndCrownsTheOneWithMoreOrBothAfterADraw) {
    const CrownCase cases[] = {
        {"GameScene_Easy", {0, 1, 2}, "3", "0", true, false},
        {"GameScene_Easy", {0, -1, 1, 2}, "1", "2", false, true},
        {"GameScene_Normal", {0, 1, 2, -1, 3, 4, 5}, "3", "3", true, true},
    };
    for (const CrownCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.first_pairs + ":" + c.second_pairs);
        OpenForTwo(c.scene);
        int next_miss = 0;
        std::vector<int> left;
        for (int pair : c.play)
            if (pair >= 0) left.push_back(pair);
        double won = 0;
        for (int pair : c.play) {
            if (pair >= 0) {
                won = FindPair(pair);
                left.erase(left.begin());
            } else {
                // Two cards of pairs still down, never a pair.
                MissPairs(left.at(next_miss), left.at(next_miss + 1));
            }
        }
        StepUntilJustBefore(won + 4);
        ASSERT_TRUE(Object("WinMenu").active_self());
        EXPECT_TRUE(Object("WinPlayer1").active_self());
        EXPECT_TRUE(Object("WinPlayer2").active_self());
        EXPECT_EQ(Pairs("WinPlayerPairs1"), c.first_pairs);
        EXPECT_EQ(Pairs("WinPlayerPairs2"), c.second_pairs);
        EXPECT_EQ(Object("WinCrown1").active_self(), c.first_crowned);
        EXPECT_EQ(Object("WinCrown2").active_self(), c.second_crowned);
    }
}

TEST_F(TwoPlayersTest, OneChildPlaysWithoutBadgesCrownsOrTheSwapCall) {
    Open({.scene = "GameScene_Easy"});
    BeginPlay();
    EXPECT_FALSE(Object("Player1").active_self());
    EXPECT_FALSE(Object("Player2").active_self());
    MissPairs(0, 1);
    EXPECT_EQ(Config::PlayerTurn, 0);
    EXPECT_EQ(Swaps(), 0);
    double won = 0;
    for (int pair = 0; pair < 3; ++pair) won = FindPair(pair);
    StepUntilJustBefore(won + 4);
    ASSERT_TRUE(Object("WinMenu").active_self());
    EXPECT_FALSE(Object("WinPlayer1").active_self());
    EXPECT_FALSE(Object("WinCrown1").active_self());
}

}  // namespace
}  // namespace meadow
