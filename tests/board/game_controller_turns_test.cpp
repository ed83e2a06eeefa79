// Play: turning cards, pairs by name, lucky pairs, turning back, and the
// spoken names.

#include <algorithm>
#include <functional>

#include "board/board_fixture.h"

namespace meadow {
namespace {

using testing::BoardTest;

class CardTurnTest : public BoardTest {};

struct PairCase {
    const char* first;
    const char* second;
    bool same_picture;  // the second card is given the first one's picture
    bool is_pair;
};

// The pictures are set against the names: in the last two cases both cards show the same face, yet
// their names make no pair, so a match judged by picture would fail here.
TEST_F(CardTurnTest, TwoCardsAreAPairByTheirNamesInEitherOrderNotByTheirPictures) {
    const PairCase cases[] = {
        {"Card0", "Card0_Match", false, true},
        {"Card0_Match", "Card0", false, true},
        {"Card0", "Card1_Match", true, false},
        {"Card1", "Card0", true, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        Relaunch();
        Open({.scene = "GameScene_Normal"});
        BeginPlay();
        if (c.same_picture) Object(c.second).image->picture = Object(c.first).image->picture;
        ASSERT_TRUE(Driver().Tap(c.first));
        ASSERT_TRUE(Driver().Tap(c.second));
        // Two seconds outlast both outcomes: a wrong pair is covered again after 0.5 + 0.2 s.
        Driver().RunFor(2.0);
        EXPECT_EQ(Board().MatchIndex, c.is_pair ? 1 : 0);
        // The Normal board starts with 12 cards; a pair takes its two out of btnlist, and a wrong
        // pair leaves all 12.
        EXPECT_EQ(Board().btnlist.size(), c.is_pair ? 10u : 12u);
        for (const char* card : {c.first, c.second}) {
            EXPECT_EQ(CoverShown(card), !c.is_pair) << card;
            EXPECT_EQ(Enabled(card), !c.is_pair) << card;
        }
    }
}

struct ScaleCase {
    const char* scene;
    float s;
};

TEST_F(CardTurnTest, ATurnSqueezesTheCardShowsItsFaceAndStretchesItToTheBoardsScale) {
    for (const ScaleCase& c : {ScaleCase{"GameScene_Tiny", 2.f}, {"GameScene_Easy", 1.5f}, {"GameScene_Normal", 1.3f},
                               {"GameScene_Hard", 1.f}}) {
        SCOPED_TRACE(c.scene);
        Relaunch();
        Open({.scene = c.scene});
        BeginPlay();
        // Read before the tap because Tap itself runs a frame; the 0.2 s of the squeeze counts
        // from here.
        const double touched = Driver().now();
        ASSERT_TRUE(Driver().Tap("Card0"));
        EXPECT_FALSE(Enabled("Card0"));
        // Stopping one frame short and then stepping once pins the swap to its exact frame: the
        // cover is still on a card already squeezed below half its width, and gone on the next.
        StepUntilJustBefore(touched + 0.2);
        EXPECT_TRUE(CoverShown("Card0"));
        EXPECT_LT(Object("Card0").local_scale().x, 0.5f);
        Driver().Step();
        EXPECT_FALSE(CoverShown("Card0"));
        Driver().RunFor(1.0);
        EXPECT_EQ(Object("Card0").local_scale(), (Vec3{c.s, c.s, c.s}));
        // Only x shrinks to 0.1. The height and depth keep the board's own scale, so a
        // MinimizeScale left at another board's scale would make the card jump in size as it
        // turns.
        EXPECT_EQ(Board().MinimizeScale, (Vec3{0.1f, c.s, c.s}));
    }
}

TEST_F(CardTurnTest, ATurnedCardCannotBeTouchedAgainAndAMatchedCardNever) {
    Open({.scene = "GameScene_Normal"});
    BeginPlay();
    const std::string first = FirstOf(0), second = SecondOf(0);
    ASSERT_TRUE(Driver().Tap(first));
    // The first tap disabled the card at once, so the second is refused while the card is still
    // turning, and the third once its face is up.
    EXPECT_FALSE(Driver().Tap(first));
    Driver().RunFor(1.0);
    EXPECT_FALSE(Driver().Tap(first));
    // The refused taps must not be recorded: a card entered twice would be compared with itself.
    EXPECT_EQ(Board().InputBtns.size(), 1u);

    ASSERT_TRUE(Driver().Tap(second));
    Driver().RunFor(3.0);
    EXPECT_FALSE(Driver().Tap(first));
    EXPECT_FALSE(Driver().Tap(second));
    EXPECT_TRUE(Driver().Tap(FirstOf(1)));  // the rest of the board plays on
}

// Two waits follow one another: at 0.5 s the cards become clickable, at 0.7 s the two faces are
// covered. Between them a new card can be turned while the old two still show.
TEST_F(CardTurnTest, TwoDifferentCardsAreClickableAgainAfterHalfASecondAndCoveredTwoTenthsLater) {
    Open({.scene = "GameScene_Normal"});
    BeginPlay();
    ASSERT_TRUE(Driver().Tap("Card0"));
    const double evaluated = Driver().now();
    ASSERT_TRUE(Driver().Tap("Card1"));
    EXPECT_EQ(Heard("AudioSource").back(), "Ui_2");
    // Card2 took no part in the wrong pair, but the whole board is locked while the two are shown.
    EXPECT_FALSE(Enabled("Card2"));

    StepUntilJustBefore(evaluated + 0.5);
    for (const char* card : {"Card0", "Card1", "Card2"}) EXPECT_FALSE(Enabled(card)) << card;
    EXPECT_FALSE(Driver().Tap("Card2"));  // the frame at 0.5 s takes its input before the cards are enabled

    // The very next frame takes a touch, while both faces still show.
    EXPECT_TRUE(Enabled("Card0"));
    EXPECT_TRUE(Enabled("Card1"));
    EXPECT_TRUE(Driver().Tap("Card2"));
    StepUntilJustBefore(evaluated + 0.5 + 0.2);
    EXPECT_FALSE(CoverShown("Card0"));
    EXPECT_FALSE(CoverShown("Card1"));
    // The tags read the other way round from the faces: a card showing its face is "Closed", and a
    // covered one is "Opened".
    EXPECT_EQ(Object("Card0").tag(), "Closed");

    Driver().Step();
    EXPECT_TRUE(CoverShown("Card0"));
    EXPECT_TRUE(CoverShown("Card1"));
    EXPECT_EQ(Object("Card0").tag(), "Opened");
    EXPECT_EQ(Object("Card1").tag(), "Opened");
    EXPECT_TRUE(Enabled("Card0"));
}

struct LuckCase {
    const char* what;
    const char* scene;
    // Runs on the freshly opened board, after BeginPlay and before the coins and clips are noted,
    // so what it earns or plays is not counted for the pair under test.
    std::function<void(CardTurnTest&)> before;  // play before the pair under test
    int pair;
    bool lucky;
};

TEST_F(CardTurnTest, APairOfTwoNewCardsWithOthersLeftIsLuckyAndScoresTen) {
    const LuckCase cases[] = {
        {"two new cards", "GameScene_Normal", [](CardTurnTest&) {}, 0, true},
        {"one card seen before", "GameScene_Normal",
         [](CardTurnTest& t) {
             // Two cards of different pairs. The 1.0 s outlasts the 0.7 s until they are covered
             // again, so pair 0 is clickable but one of its cards has been seen.
             t.Driver().Tap(t.FirstOf(0));
             t.Driver().Tap(t.FirstOf(1));
             t.Driver().RunFor(1.0);
         },
         0, false},
        {"the last pair of the board", "GameScene_Easy",
         [](CardTurnTest& t) {
             // Easy has three pairs, so pair 2 is the last. Both earlier pairs are lucky: 1.3 s
             // outlasts the 1.2 s hold that locks the board, and 2.5 s outlasts hold plus scoring,
             // 1.2 + 1 = 2.2 s, so no late coins blur the count.
             t.TapPair(0);
             t.Driver().RunFor(1.3);
             t.TapPair(1);
             t.Driver().RunFor(2.5);
         },
         2, false},
    };
    for (const LuckCase& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();
        Open({.scene = c.scene});
        BeginPlay();
        c.before(*this);
        const int coins = Config::CoinsCount;
        const std::size_t ui_clips = Heard("AudioSource").size();
        const double found = TapPair(c.pair);
        const double hold = c.lucky ? 1.2 : 0.0;  // the popup keeps every card still

        const std::vector<std::string> heard = Heard("AudioSource");
        // Only the clips added since the pair was tapped are compared. A lucky pair has played
        // "Lucky" but not yet "AddScore", which waits for the end of the hold.
        EXPECT_EQ(std::vector<std::string>(heard.begin() + static_cast<std::ptrdiff_t>(ui_clips), heard.end()),
                  (std::vector<std::string>{"Ui_13", "Ui_13", c.lucky ? "Lucky" : "AddScore"}));
        if (!c.lucky) {
            Driver().RunFor(0.6);
            EXPECT_EQ(Object("LuckyPopup").local_scale(), (Vec3{0, 0, 0}));
        } else {
            // During the hold there is no score popup and other cards are locked; both change on
            // the frame at 1.2 s.
            StepUntilJustBefore(found + hold);
            EXPECT_EQ(Object("Image_Coin").child_count(), 0u);
            EXPECT_FALSE(Enabled(FirstOf(1)));
            Driver().Step();
            EXPECT_TRUE(Object("LuckyPopup").active_self());
            EXPECT_TRUE(Enabled(FirstOf(1)));
        }
        ASSERT_EQ(Object("Image_Coin").child_count(), 1u);
        EXPECT_EQ(Object("Image_Coin").child(0)->name(), c.lucky ? "Score_Lucky" : "Score_Plain");
        const Vec3 popup = Object("Image_Coin").child(0)->world_position();
        // The score appears over the card tapped second, the one that completed the pair.
        const Vec3 card = Object(SecondOf(c.pair)).world_position();
        EXPECT_NEAR(popup.x, card.x, 1e-5);
        EXPECT_NEAR(popup.y, card.y, 1e-5);
        EXPECT_EQ(Heard("AudioSource").back(), "AddScore");

        // The coins are paid one second after the score popup appears: 1.0 s after a plain pair is
        // found, 2.2 s after a lucky one. The popup goes on that same frame.
        StepUntilJustBefore(found + hold + 1);
        EXPECT_EQ(Config::CoinsCount, coins);
        Driver().Step();
        EXPECT_EQ(Config::CoinsCount, coins + (c.lucky ? 10 : 5));
        EXPECT_EQ(Object("Image_Coin").child_count(), 0u);
        // The flag must be down again by now, or the next pair would start out marked lucky.
        EXPECT_FALSE(Board().Lucky);
    }
}

TEST_F(CardTurnTest, APairSpeaksTheClipWhoseLowerCasedNameIsThePicturesName) {
    for (const std::string& picture : kAnimals) {
        SCOPED_TRACE(picture);
        Relaunch();
        Open({.scene = "GameScene_Hard"});  // all eight animals are dealt
        BeginPlay();
        // The search has no upper bound; it ends only because Hard deals every animal.
        int pair = 0;
        while (Face(FirstOf(pair)) != picture) ++pair;
        TapPair(pair);
        Driver().RunFor(1.5);
        const std::string clip = SpokenClipFor(picture);
        // The whole list is compared, so a pair speaks once, not once for each card, and a picture
        // without a clip leaves the source silent.
        EXPECT_EQ(Heard("ObjectAudio"), clip.empty() ? std::vector<std::string>{} : std::vector<std::string>{clip});
    }
}

}  // namespace
}  // namespace meadow
