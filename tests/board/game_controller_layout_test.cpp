// The card grid for the window: a board laid out under its top bar, and
// the same board when the window changes size or turns in the middle of a
// game, at each stage of it: only the cards' places and size change.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "board/board_fixture.h"

namespace meadow {
namespace {

using testing::BoardTest;

class BoardLayoutTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The test boards name their start button as the whole top bar,
        // pinned to the top of the window.
        tamper = [](GameController& board) {
            board.TopBar = {board.StartButton};
            Layout pinned;
            pinned.portrait.position = board.StartButton->local_position();
            pinned.portrait.anchor = {0, 1};
            pinned.landscape = pinned.portrait;
            pinned.landscape->position.y = 3.1f;
            pinned.sets_position = true;
            board.StartButton->layout = pinned;
        };
    }

    // What the child can see and do with a card.
    struct CardState {
        bool cover_shown, enabled, in_play;
        std::string tag, face;
        friend bool operator==(const CardState&, const CardState&) = default;
    };
    std::map<std::string, CardState> States() {
        std::map<std::string, CardState> states;
        for (SceneObject* card : Board().AllBtns) {
            const bool in_play = std::find(Board().btnlist.begin(), Board().btnlist.end(), card) != Board().btnlist.end();
            states[card->name()] = {CoverShown(card->name()), Enabled(card->name()), in_play, card->tag(),
                                    Face(card->name())};
        }
        return states;
    }
    // Which place of the grid each card lies on, by name.
    std::map<std::string, std::size_t> Places() {
        std::map<std::string, std::size_t> places;
        for (SceneObject* card : Board().AllBtns) {
            const auto at = std::find(Board().AllPositions.begin(), Board().AllPositions.end(), card->world_position());
            EXPECT_NE(at, Board().AllPositions.end()) << card->name() << " lies on no place of the grid";
            places[card->name()] = static_cast<std::size_t>(at - Board().AllPositions.begin());
        }
        return places;
    }
    std::set<float> Rows() {
        std::set<float> rows;
        for (const Vec3& place : Board().AllPositions) rows.insert(place.y);
        return rows;
    }
};

// Stages of a Hard board at which the window turns from a phone's shape to
// a wide monitor's.
struct Stage {
    const char* name;
    std::function<void(BoardLayoutTest&)> reach;
    bool cards_in_flight = false;
};

TEST_F(BoardLayoutTest, AWindowChangedMidBoardMovesEveryCardToItsPlaceInTheNewGridAndKeepsItAsItWas) {
    const Stage stages[] = {
        {"as the cards fly in", [](BoardLayoutTest& t) { t.Driver().RunFor(0.4); }, true},
        {"during the preview",
         [](BoardLayoutTest& t) {
             t.Driver().RunFor(1.0);
             t.Command("GO");
             t.Driver().RunFor(2.0);
         }},
        {"with a pair found and a card turning",
         [](BoardLayoutTest& t) {
             t.BeginPlay();
             t.TapPair(0);
             t.Driver().RunFor(1.3);
             ASSERT_TRUE(t.Driver().Tap(t.FirstOf(1)));
             t.Driver().RunFor(0.1);
         }},
        {"with a wrong pair about to turn back",
         [](BoardLayoutTest& t) {
             t.BeginPlay();
             ASSERT_TRUE(t.Driver().Tap(t.FirstOf(2)));
             ASSERT_TRUE(t.Driver().Tap(t.FirstOf(3)));
             t.Driver().RunFor(0.6);
         }},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        Relaunch();
        Open({.scene = "GameScene_Hard"});
        const Vec3 portrait_scale = Object("Card0").local_scale();
        EXPECT_EQ(Rows().size(), 4u) << "a phone shows four rows of four";
        stage.reach(*this);
        if (HasFatalFailure()) return;
        const std::map<std::string, CardState> before = States();
        // Cards in flight land at once, on their places of the new grid.
        std::map<std::string, std::size_t> places;
        if (!stage.cards_in_flight) places = Places();

        Driver().engine().camera().SetViewport(1600, 900);
        Driver().Step();
        EXPECT_EQ(States(), before);
        const std::map<std::string, std::size_t> new_places = Places();
        if (!stage.cards_in_flight) {
            EXPECT_EQ(new_places, places);
        }
        std::set<std::size_t> taken;
        for (const auto& [card, place] : new_places) taken.insert(place);
        EXPECT_EQ(taken.size(), 16u) << "two cards share a place";
        EXPECT_LT(Rows().size(), 4u) << "a wide monitor shows the cards in fewer, longer rows";
        const float landscape_scale = Board().AllBtns.front()->local_scale().y;
        EXPECT_NE(landscape_scale, portrait_scale.y) << "the cards keep the phone's size";
        const ViewArea view = Driver().engine().view();
        for (SceneObject* card : Board().AllBtns) {
            EXPECT_EQ(card->local_scale().y, landscape_scale) << card->name();
            const Vec3 at = card->world_position();
            const float half_width = card->image->DrawWidth() * landscape_scale / 2;
            const float half_height = card->image->DrawHeight() * landscape_scale / 2;
            EXPECT_LE(std::fabs(at.x) + half_width, view.visible_width / 2) << card->name() << " leaves the window";
            EXPECT_LE(std::fabs(at.y) + half_height, view.visible_height / 2) << card->name() << " leaves the window";
        }

        // The game goes on in the new grid to the won level, every card at the new size.
        if (!Object("StartButton").active_self() && Board().InputBtns.empty() && !Enabled("Card0")) Command("GO");
        if (Object("StartButton").active_self()) {
            ASSERT_TRUE(Driver().Tap("StartButton"));
        }
        Driver().RunFor(2.0);
        for (int pair = 0; pair < 8; ++pair) {
            for (const std::string& card : {FirstOf(pair), SecondOf(pair)})
                if (Enabled(card)) {
                    EXPECT_TRUE(Driver().Tap(card)) << card;
                }
            Driver().RunFor(1.3);
        }
        Driver().RunFor(1.5);
        EXPECT_EQ(Board().MatchIndex, 8);
        for (SceneObject* card : Board().AllBtns)
            EXPECT_EQ(card->local_scale(), (Vec3{landscape_scale, landscape_scale, landscape_scale})) << card->name();
    }
}

TEST_F(BoardLayoutTest, ABoardWithoutATopBarKeepsThePlacesItsSceneGaveTheCards) {
    tamper = nullptr;
    Open({.scene = "GameScene_Easy"});
    const std::vector<Vec3> scene_places = Board().AllPositions;
    Driver().engine().camera().SetViewport(1600, 900);
    Driver().StepFrames(2);
    EXPECT_EQ(Board().AllPositions, scene_places);
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(scene_places[static_cast<std::size_t>(slot)], LayoutPlace(slot));
}

TEST_F(BoardLayoutTest, ALuckyBadgeUpWhenTheWindowTurnsStaysClearOfTheCardsInPlay) {
    Open({.scene = "GameScene_Hard"});
    BeginPlay();
    const double found = TapPair(5);
    StepUntilJustBefore(found + GameController::kTurnTime + 0.3);
    ASSERT_GT(Object("LuckyPopup").local_scale().x, 0.f);
    Driver().engine().camera().SetViewport(1600, 900);
    for (int frame = 0; frame < 30; ++frame) {
        Driver().Step();
        ASSERT_FALSE(CoversAny(Object("LuckyPopup"), InPlayBut(5))) << "frame " << frame;
    }
    EXPECT_GT(Object("LuckyPopup").local_scale().x, 0.f);
}

}  // namespace
}  // namespace meadow
