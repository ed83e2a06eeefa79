#include "platform/engine/focus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace meadow {
namespace {

using testing::AddButton;
using testing::AddImage;
using testing::EngineFixture;

// A board seen from the keyboard (world units, y up):
//
//   Btn_Home       start        Btn_Home: the screen's tool, read last;
//        a    b    c            start: goes away once pressed, like Play!
//        d    e    f            b a little higher, still in a's row
//      pill under lit           pill: a button with its label drawn over it,
//                               which lets taps through to the pill;
//                               under: a button hidden beneath a popup;
//                               lit: a lit highlight with its pill over it
class FocusTest : public ::testing::Test, protected EngineFixture {
protected:
    void SetUp() override {
        scenes.Add("Board", [&](SceneBuilder& b) {
            for (const auto& [name, at] : std::map<std::string, Vec3>{{"Btn_Home", {-3, 4, 0}},
                                                                     {"a", {-1.5f, 2, 0}},
                                                                     {"b", {0, 2.2f, 0}},
                                                                     {"c", {1.5f, 2, 0}},
                                                                     {"d", {-1.5f, 0, 0}},
                                                                     {"e", {0, 0, 0}},
                                                                     {"f", {1.5f, 0, 0}}}) {
                SceneObject& button = AddButton(b, name, at, [this, name = name] { ++presses[name]; });
                button.button->read_last = name == "Btn_Home";
            }
            AddButton(b, "start", {1.5f, 4, 0}, [this] {
                ++presses["start"];
                engine().scenes().Find("start")->SetActive(false);
            });
            SceneObject& pill = AddButton(b, "pill", {-1.5f, -2, 0}, [this] { ++presses["pill"]; });
            AddImage(b, "pill_label", {0, 0, 0}, 0.5f, &pill).image->catches_taps = false;
            AddButton(b, "under", {0.5f, -2, 0}, [this] { ++presses["under"]; });
            AddImage(b, "popup", {0.5f, -2, 0}, 1.2f);
            SceneObject& lit = AddButton(b, "lit", {2.2f, -2, 0}, [this] { ++presses["lit"]; });
            SceneObject& lit_pill = AddImage(b, "lit_pill", {0, 0, 0}, 0.8f, &lit);
            lit_pill.button = Button{true, "test", [this] { ++presses["lit"]; }};
        });
        scenes.Add("Other", [&](SceneBuilder& b) { AddButton(b, "lonely", {0, 0, 0}, [this] { ++presses["lonely"]; }); });
        Driver().Load("Board");
    }

    KeyboardFocus& focus() { return engine().focus(); }
    std::string Focused() { return focus().focused() ? focus().focused()->name() : "(none)"; }
    void Press(Key key) {
        engine().QueueKey(key);
        Driver().Step();
    }
    // Tabs until `name` has the focus.
    void FocusOn(const std::string& name) {
        for (int i = 0; i < 12 && Focused() != name; ++i) focus().Handle(Key::Next);
        ASSERT_EQ(Focused(), name);
    }
    // Like a card: pressing it turns it, and it takes no more presses.
    void TurnsWhenPressed(const std::string& name) {
        engine().scenes().Find(name)->button->on_tap = [this, name] {
            ++presses[name];
            engine().scenes().Find(name)->button->enabled = false;
        };
    }

    std::map<std::string, int> presses;
};

TEST_F(FocusTest, TabFollowsReadingOrderWithTheToolsLastAndWrapsBothWays) {
    const std::vector<std::string> reading = {"start", "a", "b", "c", "d", "e", "f", "pill", "lit_pill", "Btn_Home"};
    std::vector<std::string> order;
    for (SceneObject* o : focus().Focusable()) order.push_back(o->name());
    EXPECT_EQ(order, reading);

    std::vector<std::string> visited;
    for (std::size_t i = 0; i <= reading.size(); ++i) {
        Press(Key::Next);
        visited.push_back(Focused());
    }
    std::vector<std::string> wrapped = reading;
    wrapped.push_back("start");
    EXPECT_EQ(visited, wrapped);
    Press(Key::Previous);
    EXPECT_EQ(Focused(), "Btn_Home");
    EXPECT_TRUE(presses.empty());
}

TEST_F(FocusTest, TheFirstKeyOnAScreenShowsWhereTheFocusStartsAndPressesNothing) {
    const std::pair<Key, std::string> cases[] = {
        {Key::Next, "start"}, {Key::Previous, "Btn_Home"}, {Key::Press, "start"}, {Key::Right, "start"},
        {Key::Down, "start"},
    };
    for (const auto& [key, lands_on] : cases) {
        Driver().Load("Board");
        Driver().Step();
        Press(key);
        EXPECT_EQ(Focused(), lands_on) << "first key " << static_cast<int>(key);
    }
    EXPECT_TRUE(presses.empty());
}

TEST_F(FocusTest, ArrowsGoToTheNearestButtonThatWayKeepingToRowsAndColumns) {
    struct Case {
        std::string from;
        Key key;
        std::string to;
    };
    const Case cases[] = {
        {"e", Key::Up, "b"},        {"e", Key::Left, "d"},   {"e", Key::Right, "f"},
        {"e", Key::Down, "pill"},   // never the covered button right below
        {"a", Key::Right, "b"},     {"c", Key::Left, "b"},   {"d", Key::Up, "a"},
        {"a", Key::Up, "Btn_Home"}, {"c", Key::Up, "start"}, {"f", Key::Down, "lit_pill"},
        {"f", Key::Right, "f"},     // nothing further right: stays
    };
    for (const Case& c : cases) {
        FocusOn(c.from);
        focus().Handle(c.key);
        EXPECT_EQ(Focused(), c.to) << "from " << c.from;
    }
}

TEST_F(FocusTest, PressTapsTheFocusedButtonThroughTheFramesOwnTaps) {
    FocusOn("e");
    Press(Key::Press);
    EXPECT_EQ(presses, (std::map<std::string, int>{{"e", 1}}));
    ASSERT_EQ(engine().last_tapped().size(), 1u);
    EXPECT_EQ(engine().last_tapped()[0]->name(), "e");

    // A lit highlight and its pill are one stop, pressed once.
    FocusOn("lit_pill");
    Press(Key::Press);
    EXPECT_EQ(presses["lit"], 1);
}

TEST_F(FocusTest, ACoveredButtonIsNeverFocusedNorPressed) {
    for (int i = 0; i < 20; ++i) {
        Press(i % 2 ? Key::Down : Key::Next);
        Press(Key::Right);
        EXPECT_NE(Focused(), "under");
    }
    EXPECT_EQ(presses.count("under"), 0u);
}

TEST_F(FocusTest, EscapePressesHomeAndDoesNothingOnAScreenWithoutOne) {
    Press(Key::Back);
    EXPECT_EQ(presses, (std::map<std::string, int>{{"Btn_Home", 1}}));

    Driver().Load("Other");
    EXPECT_EQ(Focused(), "(none)");
    Press(Key::Back);
    EXPECT_EQ(presses, (std::map<std::string, int>{{"Btn_Home", 1}}));
}

TEST_F(FocusTest, ATurnedCardKeepsTheFocusAndTheNextKeyGoesOnFromIt) {
    // From b, turned: every key goes on from b's place, never back to where
    // the focus came from, and Enter moves on without pressing.
    const std::pair<Key, std::string> cases[] = {
        {Key::Right, "c"}, {Key::Left, "a"}, {Key::Down, "e"},     {Key::Up, "start"},
        {Key::Next, "c"},  {Key::Previous, "a"}, {Key::Press, "c"},
    };
    for (const auto& [key, lands_on] : cases) {
        Driver().Load("Board");
        TurnsWhenPressed("b");
        FocusOn("c");  // the focus comes to b from its right
        Press(Key::Left);
        Press(Key::Press);
        ASSERT_EQ(presses["b"], 1);
        EXPECT_EQ(Focused(), "b");  // stays on the pressed card
        Driver().Step();
        ASSERT_EQ(Driver().recording().focus_rings().size(), 1u);  // its ring stays too
        EXPECT_FLOAT_EQ(Driver().recording().focus_rings()[0].world.position.y, 2.2f);

        Press(key);
        EXPECT_EQ(Focused(), lands_on) << "key " << static_cast<int>(key);
        EXPECT_EQ(presses["b"], 1);
        EXPECT_EQ(presses.count(lands_on), 0u) << "nothing is pressed by surprise";
        presses.clear();
    }
}

TEST_F(FocusTest, AButtonThatGoesAwayHandsTheFocusToTheNextInReadingOrder) {
    // Play! leaves the board to its cards: the first Tab is the first card,
    // and an arrow from the top-left card goes along its row, not to home.
    Press(Key::Next);
    ASSERT_EQ(Focused(), "start");
    Press(Key::Press);
    ASSERT_EQ(presses["start"], 1);
    Press(Key::Next);
    EXPECT_EQ(Focused(), "a");
    TurnsWhenPressed("a");
    Press(Key::Press);
    Press(Key::Right);
    EXPECT_EQ(Focused(), "b");
    EXPECT_EQ(presses.count("Btn_Home"), 0u);
}

TEST_F(FocusTest, TheRingFramesTheFocusedImageUntilAPointerIsUsed) {
    Driver().Step();
    EXPECT_TRUE(Driver().recording().focus_rings().empty());  // keys not used yet
    FocusOn("c");
    Press(Key::Next);
    ASSERT_EQ(Driver().recording().focus_rings().size(), 1u);
    const RecordingRenderer::FocusRing ring = Driver().recording().focus_rings()[0];
    EXPECT_FLOAT_EQ(ring.world.position.x, -1.5f);  // d, after c
    EXPECT_FLOAT_EQ(ring.world.position.y, 0.f);
    EXPECT_FLOAT_EQ(ring.width, 1.f);

    engine().QueueTap(Driver().ScreenCentreOf(*engine().scenes().Find("a")));
    Driver().Step();
    EXPECT_TRUE(Driver().recording().focus_rings().empty());
    EXPECT_EQ(presses["a"], 1);
}

TEST(KeyNames, ReadTheKeysOfTheCommandLine) {
    EXPECT_EQ(KeyFromName("shift+tab"), Key::Previous);
    EXPECT_EQ(KeyFromName("space"), Key::Press);
    EXPECT_EQ(KeyFromName("enter"), Key::Press);
    EXPECT_EQ(KeyFromName("escape"), Key::Back);
    EXPECT_EQ(KeyFromName("Tab"), std::nullopt);
    EXPECT_EQ(KeyFromName("f1"), std::nullopt);
}

}  // namespace
}  // namespace meadow
