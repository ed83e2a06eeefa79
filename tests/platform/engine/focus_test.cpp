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
//   Btn_Home
//        a    b    c      b a little higher, still in a's row
//        d    e    f
//      pill under         pill: a button with its label drawn over it,
//                         which lets taps through to the pill;
//                         under: a button hidden beneath a popup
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
                                                                     {"f", {1.5f, 0, 0}}})
                AddButton(b, name, at, [this, name = name] { ++presses[name]; });
            SceneObject& pill = AddButton(b, "pill", {-1.5f, -2, 0}, [this] { ++presses["pill"]; });
            AddImage(b, "pill_label", {0, 0, 0}, 0.5f, &pill).image->catches_taps = false;
            AddButton(b, "under", {0.5f, -2, 0}, [this] { ++presses["under"]; });
            AddImage(b, "popup", {0.5f, -2, 0}, 1.2f);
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
        for (int i = 0; i < 10 && Focused() != name; ++i) focus().Handle(Key::Next);
        ASSERT_EQ(Focused(), name);
    }

    std::map<std::string, int> presses;
};

TEST_F(FocusTest, TabFollowsReadingOrderAndWrapsBothWays) {
    std::vector<std::string> order;
    for (SceneObject* o : focus().Focusable()) order.push_back(o->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Btn_Home", "a", "b", "c", "d", "e", "f", "pill"}));

    std::vector<std::string> visited;
    for (int i = 0; i < 9; ++i) {
        Press(Key::Next);
        visited.push_back(Focused());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Btn_Home", "a", "b", "c", "d", "e", "f", "pill", "Btn_Home"}));
    Press(Key::Previous);
    EXPECT_EQ(Focused(), "pill");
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
        {"a", Key::Up, "Btn_Home"}, {"f", Key::Right, "f"},  // nothing further right: stays
    };
    for (const Case& c : cases) {
        FocusOn(c.from);
        focus().Handle(c.key);
        EXPECT_EQ(Focused(), c.to) << "from " << c.from;
    }
}

TEST_F(FocusTest, TheFirstKeyOnlyShowsTheFocusThenPressTapsTheFocusedButton) {
    Press(Key::Press);
    EXPECT_EQ(Focused(), "Btn_Home");
    EXPECT_TRUE(presses.empty());

    FocusOn("e");
    Press(Key::Press);
    EXPECT_EQ(presses, (std::map<std::string, int>{{"e", 1}}));
    ASSERT_EQ(engine().last_tapped().size(), 1u);  // through the frame's own taps
    EXPECT_EQ(engine().last_tapped()[0]->name(), "e");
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

TEST_F(FocusTest, ATurnedCardHandsTheFocusToItsNearestNeighbour) {
    // Like a card: pressing it turns it, and it takes no more presses.
    engine().scenes().Find("b")->button->on_tap = [this] {
        ++presses["b"];
        engine().scenes().Find("b")->button->enabled = false;
    };
    FocusOn("b");
    Press(Key::Press);
    EXPECT_EQ(presses["b"], 1);
    // a and c are as near; the tie goes to the first in reading order, and
    // the key only brings the focus back.
    Press(Key::Next);
    EXPECT_EQ(Focused(), "a");
    Press(Key::Next);
    EXPECT_EQ(Focused(), "c");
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
