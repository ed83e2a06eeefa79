// Coins, the won level and what comes after it: the next board or the
// bonus scene.

#include <algorithm>
#include <functional>
#include <random>
#include <utility>

#include "board/board_fixture.h"
#include "navigation/initiate.h"

namespace meadow {
namespace {

using testing::BoardTest;
using testing::PairsOnBoard;

// Plays whole boards to the win and checks the coins, the level counters, the win card, the sounds
// and the scene that follows. The tests share Config's static counters, so a test that plays
// several boards relaunches first and sets its coins or levels before the board opens. Each win is
// timed from the last pair: popup and last coins at 1 s, reload at 4 s, bonus scene at 5 s.
// StepUntilJustBefore stops one frame short of such a moment, so the checks on both sides of a
// single Step pin down its exact frame.
class ScoringTest : public BoardTest {
protected:
    // A fresh board opened with `coins`, every pair found, then run up to
    // the frame just before `after_win` seconds past the last pair.
    void WinAndWaitUntilJustBefore(int coins, double after_win) {
        Relaunch();
        Config::CoinsCount = coins;
        Open();
        BeginPlay();
        const double won = FindEveryPair();
        StepUntilJustBefore(won + after_win);
    }

    // Turns every card once through wrong pairs, so that no pair found
    // afterwards can be lucky.
    void SeeEveryCardFirst() {
        const int pairs = static_cast<int>(Board().FirstGroup.size());
        // Shifting the second card by one pair makes each turn a miss and still reaches every card
        // once. With three pairs the turns are first 0 with second 1, first 1 with second 2, and
        // first 2 with second 0. This needs at least two pairs, since with one the shift would
        // come back to the pair itself.
        for (int pair = 0; pair < pairs; ++pair) {
            Driver().Tap(FirstOf(pair));
            Driver().Tap(SecondOf((pair + 1) % pairs));
            Driver().RunFor(0.8);
        }
    }

    // A child who remembers nothing: two covered cards at random until the
    // board is cleared.
    void PlayAtRandom(std::uint64_t seed) {
        std::mt19937 dice(static_cast<unsigned>(seed));
        const int pairs = static_cast<int>(Board().FirstGroup.size());
        // The cap of 2000 turns ends the loop even if the board never clears, and the caller's
        // check of MatchIndex then reports it. The list of covered cards is built afresh each turn
        // because found cards leave btnlist. As long as a pair is missing, at least two names are
        // there to tap.
        for (int turn = 0; turn < 2000 && Board().MatchIndex < pairs; ++turn) {
            std::vector<std::string> covered;
            for (const SceneObject* card : Board().btnlist) covered.push_back(card->name());
            std::shuffle(covered.begin(), covered.end(), dice);
            Driver().Tap(covered[0]);
            Driver().Tap(covered[1]);
            Driver().RunFor(1.3);
        }
    }

    // Returns the whole coin count as the board's earnings, so it relies on the count being zero
    // after Relaunch.
    int EarnedOnOneBoard(const char* scene, const std::function<void()>& play) {
        Relaunch();
        Open({.scene = scene});
        BeginPlay();
        play();
        // The last coins arrive 1 s after the last pair, so 1.5 s takes them in. It must also stay
        // short of the reload at 4 s, because callers still read MatchIndex from the won board,
        // and a fresh board would show 0. After random play the total is 1.3 + 1.5 = 2.8 s from
        // the last tap.
        Driver().RunFor(1.5);  // the last pair's coins are in
        return Config::CoinsCount;
    }
};

// With n pairs the fewest coins are 5n, no pair being lucky, and the most are 10(n - 1) + 5, every
// pair but the last being lucky. Normal has 6 pairs, which gives 30 and 55; Hard has 8, which
// gives 40 and 75.
struct RangeCase {
    const char* scene;
    int fewest, most;
};

TEST_F(ScoringTest, ABoardEarnsFiveCoinsAPairAndTenForALuckyOneButNeverForTheLast) {
    // Two pairs: the first can be lucky, the second is all that is left.
    for (const RangeCase& c : {RangeCase{"GameScene_Tiny", 10, 15}, {"GameScene_Easy", 15, 25},
                               {"GameScene_Normal", 30, 55}, {"GameScene_Hard", 40, 75}}) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(EarnedOnOneBoard(c.scene, [&] { FindEveryPair(); }), c.most);
        EXPECT_EQ(EarnedOnOneBoard(c.scene, [&] {
            SeeEveryCardFirst();
            FindEveryPair();
        }), c.fewest);
        // Random play turns some cards up before their pair is found, so the number of lucky pairs
        // varies with the seed. Only the range and the steps of five can be checked, not an exact
        // sum.
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            const int earned = EarnedOnOneBoard(c.scene, [&] { PlayAtRandom(seed); });
            EXPECT_EQ(Board().MatchIndex, PairsOnBoard(c.scene));
            EXPECT_GE(earned, c.fewest) << "seed " << seed;
            EXPECT_LE(earned, c.most) << "seed " << seed;
            EXPECT_EQ(earned % 5, 0);
        }
    }
}

TEST_F(ScoringTest, TheWinPopupOpensOneSecondAfterTheLastPairWithItsCoinsCounted) {
    Open();
    BeginPlay();
    const double won = FindEveryPair();
    // The second pair's lucky popup is still up; popups leave oldest first.
    ASSERT_EQ(Object("Image_Coin").child_count(), 2u);
    EXPECT_EQ(Object("Image_Coin").child(0)->name(), "Score_Lucky");
    EXPECT_EQ(Object("Image_Coin").child(1)->name(), "Score_Plain");

    StepUntilJustBefore(won + 1);
    ASSERT_EQ(Object("Image_Coin").child_count(), 1u);
    EXPECT_EQ(Object("Image_Coin").child(0)->name(), "Score_Plain");
    // Both lucky pairs are counted, 10 + 10. The last pair's 5 are added on the next frame, when
    // its popup goes and the win card opens.
    EXPECT_EQ(Config::CoinsCount, 20);
    EXPECT_FALSE(Object("WinMenu").active_self());
    EXPECT_EQ(Config::EasylevelCount, 1);

    Driver().Step();
    EXPECT_EQ(Config::CoinsCount, 25);
    EXPECT_EQ(Text("CoinsText"), "25");
    EXPECT_EQ(Object("Image_Coin").child_count(), 0u);
    const SceneObject& burst = Object("CoinBurst");
    EXPECT_EQ(burst.world_position(), Object("CoinsText").world_position());
    EXPECT_EQ(burst.world_rotation(), 30.f);

    EXPECT_EQ(Config::EasylevelCount, 2);
    EXPECT_EQ(Config::CardSpriteCount, 1);
    EXPECT_TRUE(Object("WinMenu").active_self());
    EXPECT_TRUE(Object("WinMenu").image->shown);
    // The counter already stands at 2, but the win card and the top bar go on naming the level
    // just won. The new number shows once the next board has loaded.
    EXPECT_EQ(Text("WinLevelText"), "LEVEL 1");
    EXPECT_EQ(Text("LevelNum"), "Level 1");
    EXPECT_EQ(Text("WinCoinsText"), "Coins: 25");
    EXPECT_EQ(Heard("AudioSource").back(), "clapps");
    EXPECT_FALSE(Driver().Find("BgMusic")->audio()->IsPlaying());
    const SceneObject& win = Object("WinMenu");
    ASSERT_EQ(win.child_count(), 4u);
    EXPECT_EQ(win.child(0)->name(), "WinPanel");
    // Child 0 is the panel, so firework i belongs to FirePos i - 1: child 1 is at FirePos0 and
    // child 3 at FirePos2.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(win.child(i)->name(), "Firework");
        EXPECT_EQ(win.child(i)->world_position(), Object("FirePos" + std::to_string(i - 1)).world_position());
    }
    Driver().RunFor(0.5);
    EXPECT_EQ(win.child(0)->local_scale(), (Vec3{1, 1, 1}));

    // The burst appeared with the coins at 1 s and lasts two seconds. It is looked up by name
    // again here, as the earlier reference must not be used once the burst is gone.
    StepUntilJustBefore(won + 3);
    EXPECT_NE(Driver().Find("CoinBurst"), nullptr);
    Driver().Step();
    EXPECT_EQ(Driver().Find("CoinBurst"), nullptr);
}

TEST_F(ScoringTest, TheNextBoardOfTheSameDifficultyLoadsFourSecondsAfterTheLastPair) {
    Open({.scene = "GameScene_Normal"});
    BeginPlay();
    const double won = FindEveryPair();
    StepUntilJustBefore(won + 4);
    EXPECT_FALSE(Driver().engine().scenes().has_pending_load());
    Driver().Step();
    EXPECT_EQ(Driver().engine().scenes().pending_load(), "GameScene_Normal");

    // Kept only to compare addresses and never followed, since the next Step replaces the board.
    // That Step carries out the load which the Step before it only asked for.
    const GameController* old_board = &Board();
    Driver().Step();
    EXPECT_NE(&Board(), old_board);
    EXPECT_EQ(Text("LevelNum"), "Level 2");
    EXPECT_EQ(Text("CoinsText"), "55");
    EXPECT_EQ(Board().MatchIndex, 0);
    // The applause stopped the music; the new board starts it again.
    EXPECT_TRUE(Driver().Find("BgMusic")->audio()->IsPlaying());
    EXPECT_EQ(Heard("BgMusic"), (std::vector<std::string>{"meadow_theme", "meadow_theme"}));
}

struct OwnCounterCase {
    const char* scene;
    std::int32_t* counter;
};

TEST_F(ScoringTest, AWonBoardMovesOnItsOwnDifficultysLevelAndNoOther) {
    std::int32_t* const counters[] = {&Config::TinylevelCount, &Config::EasylevelCount, &Config::NormallevelCount,
                                      &Config::HardlevelCount};
    for (const OwnCounterCase& c :
         {OwnCounterCase{"GameScene_Tiny", &Config::TinylevelCount}, {"GameScene_Easy", &Config::EasylevelCount},
          {"GameScene_Normal", &Config::NormallevelCount}, {"GameScene_Hard", &Config::HardlevelCount}}) {
        SCOPED_TRACE(c.scene);
        Relaunch();
        // All four counters start at the same value, so a board that moves the wrong one, or more
        // than one, shows up in the loop below.
        for (std::int32_t* counter : counters) *counter = 4;
        Open({.scene = c.scene});
        BeginPlay();
        const double won = FindEveryPair();
        StepUntilJustBefore(won + 1);
        Driver().Step();
        EXPECT_EQ(Text("WinLevelText"), "LEVEL 4");
        for (std::int32_t* counter : counters) EXPECT_EQ(*counter, counter == c.counter ? 5 : 4);
        StepUntilJustBefore(won + 4);
        // The first frame asks for the load and the second carries it out.
        Driver().StepFrames(2);
        EXPECT_EQ(Driver().engine().scenes().active_scene_name(), c.scene);
        EXPECT_EQ(Text("LevelNum"), "Level 5");
    }
}

struct MoveOnCase {
    int coins_before;
    bool to_bonus;
    int coins_after;
};

TEST_F(ScoringTest, OneHundredCoinsBuyTheBonusSceneAFurtherSecondLater) {
    // The default board has three pairs and earns 10 + 10 + 5 = 25. So 75 becomes exactly 100 and
    // pays for the visit, leaving 0; 74 becomes 99, one short, and the same board reloads with the
    // coins kept; 150 becomes 175 and leaves 75.
    for (const MoveOnCase& c : {MoveOnCase{75, true, 0}, {74, false, 99}, {150, true, 75}}) {
        SCOPED_TRACE("coins before " + std::to_string(c.coins_before));
        Relaunch();
        Config::CoinsCount = c.coins_before;
        Open();
        BeginPlay();
        const double won = FindEveryPair();
        StepUntilJustBefore(won + 4);
        Driver().Step();
        SceneManager& scenes = Driver().engine().scenes();
        EXPECT_EQ(scenes.has_pending_load(), !c.to_bonus);
        if (c.to_bonus) {
            StepUntilJustBefore(won + 5);
            EXPECT_FALSE(scenes.has_pending_load());
            // The price is taken only as the bonus scene is asked for, so one frame earlier the
            // full sum is still there.
            EXPECT_EQ(Config::CoinsCount, c.coins_before + 25);
            Driver().Step();
            EXPECT_EQ(scenes.pending_load(), "BonusScene");
            EXPECT_EQ(Config::PreviousScene, "GameScene_Easy");
        }
        Driver().RunFor(2.0);
        EXPECT_EQ(scenes.active_scene_name(), c.to_bonus ? "BonusScene" : "GameScene_Easy");
        EXPECT_EQ(Config::CoinsCount, c.coins_after);
        if (!c.to_bonus) {
            EXPECT_EQ(Text("LevelNum"), "Level 2");
        }
    }
}

struct NextButtonCase {
    int coins_before;
    double pressed_after;  // seconds after the last pair
    const char* scene_after;
    int coins_after;
};

TEST_F(ScoringTest, TheNextButtonKeepsTheBoardFromMovingOnByItself) {
    const NextButtonCase cases[] = {
        {0, 2.0, "GameScene_Easy", 25},       // the board does not reload itself
        // The button has paid for the child's way on (its own fade leaves the
        // board); the board's own move to the bonus scene must not pay again,
        // whether the press came before that move began or while it waits.
        {75, 2.0, "GameScene_Easy", 100},
        {75, 4.5, "GameScene_Easy", 100},
    };
    for (const NextButtonCase& c : cases) {
        SCOPED_TRACE("pressed after " + std::to_string(c.pressed_after) + " s");
        WinAndWaitUntilJustBefore(c.coins_before, c.pressed_after);
        // Only the flag is set, without the button's own payment or fade, so an unchanged scene
        // and coin count show that the board itself did nothing. The 3.5 s that follow pass every
        // moment at which it could move: a press at 2 s is watched until 5.5 s, one at 4.5 s until
        // 8 s.
        Config::NextClicked = true;
        Driver().RunFor(3.5);
        SceneManager& scenes = Driver().engine().scenes();
        EXPECT_FALSE(scenes.has_pending_load());
        EXPECT_EQ(scenes.active_scene_name(), c.scene_after);
        EXPECT_EQ(Config::CoinsCount, c.coins_after);
        if (std::string(c.scene_after) == "GameScene_Easy") {
            // The scene name would be the same after a reload, so the open win card is what tells
            // the won board from a fresh one.
            EXPECT_TRUE(Object("WinMenu").active_self());
        }
    }
}

// A way out pressed on the win card (home): its fade takes the child
// elsewhere, and the board neither reloads itself nor spends coins on a
// bonus visit under it.
TEST_F(ScoringTest, AChangeOfScreenUnderWayKeepsTheBoardFromMovingOnByItself) {
    const NextButtonCase cases[] = {
        {0, 3.8, "SomeOtherBoard", 25},    // the reload would come at 4 s
        {75, 4.5, "SomeOtherBoard", 100},  // the bonus visit at 5 s
    };
    for (const NextButtonCase& c : cases) {
        SCOPED_TRACE("pressed after " + std::to_string(c.pressed_after) + " s");
        WinAndWaitUntilJustBefore(c.coins_before, c.pressed_after);
        // Declared before the subscription so that it outlives the callback that writes to it.
        // Subscribing after the board has opened leaves that load out, and the one load counted
        // must be the fade's.
        int loads = 0;
        Subscription counting =
            Driver().engine().scenes().scene_loaded().Subscribe([&](const std::string&) { ++loads; });
        Initiate::Fade(Driver().engine(), "SomeOtherBoard", kBlack, 2.5f);
        Driver().RunFor(3);
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(Driver().engine().scenes().active_scene_name(), c.scene_after);
        EXPECT_EQ(Config::CoinsCount, c.coins_after);
    }
}

struct ShapeCase {
    int width, height;
    bool lucky;
    const char* popup;
};

TEST_F(ScoringTest, AThreeByFourViewGetsItsOwnScorePopups) {
    // 600x800 and 768x1024 are exactly 3:4. At 601x800, a single pixel wider, the usual popup must
    // come back, so the match has to be a tight one.
    const ShapeCase cases[] = {
        {600, 800, false, "Score_Plain_3x4"}, {600, 800, true, "Score_Lucky_3x4"},
        {768, 1024, false, "Score_Plain_3x4"}, {540, 960, false, "Score_Plain"},
        {540, 960, true, "Score_Lucky"},       {601, 800, false, "Score_Plain"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.lucky ? " lucky" : ""));
        Relaunch();
        Open({.scene = "GameScene_Normal", .width = c.width, .height = c.height});
        BeginPlay();
        // One wrong turn that shows a card of pair 0 is enough to make that pair an ordinary one.
        if (!c.lucky) {
            Driver().Tap(FirstOf(0));
            Driver().Tap(FirstOf(1));
            Driver().RunFor(1.0);
        }
        TapPair(0);
        Driver().RunFor(c.lucky ? 1.2 : 0.1);
        ASSERT_EQ(Object("Image_Coin").child_count(), 1u);
        EXPECT_EQ(Object("Image_Coin").child(0)->name(), c.popup);
    }
}

TEST_F(ScoringTest, AWholeBoardSoundsOnTheRightSourcesInOrder) {
    Open();
    BeginPlay();
    std::vector<std::pair<std::string, std::string>> expected = {
        {"BgMusic", "meadow_theme"}, {"AudioSource", "Ui_26"}, {"AudioSource", "Ui_29"}, {"AudioSource", "Ui_24"}};
    // The board is played before the expected list is finished, because the spoken names depend on
    // the faces dealt. They must be read before the next board replaces this one.
    const double won = FindEveryPair();
    for (int pair = 0; pair < 3; ++pair) {
        expected.insert(expected.end(), {{"AudioSource", "Ui_13"}, {"AudioSource", "Ui_13"}});
        if (const std::string spoken = SpokenClipFor(Face(FirstOf(pair))); !spoken.empty())
            expected.push_back({"ObjectAudio", spoken});
        if (pair < 2) expected.push_back({"AudioSource", "Lucky"});
        expected.push_back({"AudioSource", "AddScore"});
    }
    expected.push_back({"AudioSource", "clapps"});
    expected.insert(expected.end(), {{"BgMusic", "meadow_theme"}, {"AudioSource", "Ui_26"}});  // the next board
    StepUntilJustBefore(won + 4);
    // Stops as soon as the next board has opened, so that of its sounds only the music and Ui_26
    // are in the record. The comparison covers every sound on every source, and one extra sound
    // would fail it.
    Driver().StepFrames(2);

    std::vector<std::pair<std::string, std::string>> heard;
    for (const AudioStart& start : Driver().audio_record()) heard.push_back({start.source_name, start.clip});
    EXPECT_EQ(heard, expected);
    const auto clapps = std::find_if(Driver().audio_record().begin(), Driver().audio_record().end(),
                                     [](const AudioStart& s) { return s.clip == "clapps"; });
    ASSERT_NE(clapps, Driver().audio_record().end());
    EXPECT_NEAR(clapps->time, won + 1, 1e-6);
}

}  // namespace
}  // namespace meadow
