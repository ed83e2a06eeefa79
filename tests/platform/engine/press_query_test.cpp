/*
 * Checks the engine's answers about which buttons can be pressed against what a tap really does.
 * Each row of a table builds a scene with an object named "target"; the first test loads it, puts
 * the queries to the engine, then taps the target and counts how often its command ran. The second
 * test covers the order of the list and an object that has just been destroyed.
 */
#include "platform/engine/press_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace meadow {
namespace {

using testing::AddButton;
using testing::AddImage;
using testing::EngineFixture;

using Press = std::function<void()>;

// One button named "target" in a situation of its own.
struct PressCase {
    // Serves as the scene's name as well as the trace message, so each row needs a text of its
    // own.
    const char* what;
    std::function<void(SceneBuilder&, const Press&)> build;
    // Also decides whether PressPoint must give a point. A tap can land without it: see the row
    // with the hidden highlight.
    bool pressable;
    bool reachable;  // listed among the buttons a finger reaches, pressable or not
    bool tap_lands;  // a tap at its centre presses it, or its own child for it
};

// The default place is the middle of the screen. Moved to x 3.8 at size 1, the target spans 3.3 to
// 4.3, so its centre is 0.05 past the edge at 3.75 although almost half of it still shows.
SceneObject& Target(SceneBuilder& b, const Press& press, Vec3 at = {0, 0, 0}, float size = 1.f) {
    return AddButton(b, "target", at, press, size);
}

// The screen is 540 x 960 pixels: 72 to the world unit, 3.75 units either
// side of the middle and 6.67 above and below it.
const PressCase kCases[] = {
    {"shown and enabled", [](SceneBuilder& b, const Press& press) { Target(b, press); }, true, true, true},
    {"hidden", [](SceneBuilder& b, const Press& press) { Target(b, press).image->shown = false; }, false, false, false},
    {"disabled, as a turned card",
     [](SceneBuilder& b, const Press& press) { Target(b, press).button->enabled = false; }, false, true, false},
    {"without a command", [](SceneBuilder& b, const Press&) { Target(b, {}); }, false, true, false},
    {"in a switched-off panel",
     [](SceneBuilder& b, const Press& press) {
         // Only the parent is switched off; the button below it is itself shown and enabled, so
         // the answer must come from looking up the tree.
         SceneObject& panel = b.AddObject("panel");
         panel.SetActive(false);
         AddImage(b, "target", {0, 0, 0}, 1.f, &panel).button = Button{true, "test", press};
     },
     false, false, false},
    {"under a popup",
     [](SceneBuilder& b, const Press& press) {
         // The popup is added after the target and so lies over it. Two units wide around 0.3, it
         // spans -0.7 to 1.3 and covers the target's centre at 0.
         Target(b, press);
         AddImage(b, "popup", {0.3f, 0, 0}, 2.f);
     },
     false, false, false},
    {"under another button",
     [](SceneBuilder& b, const Press& press) {
         // The upper button spans -0.3 to 0.7 in height. A strip of the target stays free below
         // it, but the centre is covered, and that decides.
         Target(b, press);
         AddButton(b, "next", {0, 0.2f, 0}, [] {});
     },
     false, false, false},
    {"under a cover that lets taps through, as a fade's",
     [](SceneBuilder& b, const Press& press) {
         // At 20 units the cover is larger than the whole screen, so only its letting taps through
         // keeps the target pressable.
         Target(b, press);
         AddImage(b, "cover", {0, 0, 0}, 20.f).image->catches_taps = false;
     },
     true, true, true},
    {"parked above the screen", [](SceneBuilder& b, const Press& press) { Target(b, press, {0, 9, 0}); }, false,
     false, false},
    {"centre just past the right edge, half of it still seen",
     [](SceneBuilder& b, const Press& press) { Target(b, press, {3.8f, 0, 0}); }, false, false, false},
    {"shrunk to nothing, as a popup before it grows",
     [](SceneBuilder& b, const Press& press) { Target(b, press).set_local_scale({0, 0, 1}); }, false, false, false},
    {"under its own child that carries its press, as a pill over a highlight",
     [](SceneBuilder& b, const Press& press) {
         SceneObject& target = Target(b, press, {0, 0, 0}, 2.f);
         AddImage(b, "pill", {0, 0, 0}, 1.f, &target).button = Button{true, "test", press};
     },
     true, true, true},
    // A child sees only the pill: the tap presses through it, but the
    // hidden highlight is no button of its own on the screen.
    {"hidden under its own child that carries its press, as an unlit highlight",
     [](SceneBuilder& b, const Press& press) {
         SceneObject& target = Target(b, press, {0, 0, 0}, 2.f);
         // Hides the target's own image only. The object stays active, so its pill is still there
         // to take the tap.
         target.image->shown = false;
         AddImage(b, "pill", {0, 0, 0}, 1.f, &target).button = Button{true, "test", press};
     },
     false, false, true},
    {"under its own child that takes no press, which swallows the tap",
     [](SceneBuilder& b, const Press& press) {
         SceneObject& target = Target(b, press, {0, 0, 0}, 2.f);
         // The sticker has no button but still catches taps, as images do unless told otherwise,
         // so the target's command does not run.
         AddImage(b, "sticker", {0, 0, 0}, 1.f, &target);
     },
     false, false, false},
};

// Compares addresses, not names, so only this very object counts as listed.
bool Lists(const std::vector<SceneObject*>& objects, const SceneObject& object) {
    return std::find(objects.begin(), objects.end(), &object) != objects.end();
}

class PressQueryTest : public ::testing::Test, protected EngineFixture {};

TEST_F(PressQueryTest, TheQueryAgreesWithWhatAFingerPresses) {
    for (const PressCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // The commands count into this variable by reference, so a row's scene may only be tapped
        // within its own turn of the loop.
        int presses = 0;
        scenes.Add(c.what, [&](SceneBuilder& b) { c.build(b, [&presses] { ++presses; }); });
        Driver().Load(c.what);
        const SceneObject* target = engine().scenes().Find("target");
        ASSERT_NE(target, nullptr);

        // The queries come before the tap, so they describe the scene as it was built.
        EXPECT_EQ(engine().IsPressable(*target), c.pressable);
        EXPECT_EQ(Lists(engine().PressableObjects(), *target), c.pressable);
        EXPECT_EQ(Lists(engine().ReachableButtons(), *target), c.reachable);
        const std::optional<ScreenPoint> point = engine().PressPoint(*target);
        ASSERT_EQ(point.has_value(), c.pressable);
        if (point) {
            // The point must be the target's own centre, even when a child lies over it there.
            const ScreenPoint centre = Driver().ScreenCentreOf(*target);
            EXPECT_FLOAT_EQ(point->x, centre.x);
            EXPECT_FLOAT_EQ(point->y, centre.y);
        }
        // A finger agrees with the query.
        EXPECT_EQ(Driver().Tap("target"), c.tap_lands);
        // Exactly one press, also where target and pill both carry the same command.
        EXPECT_EQ(presses, c.tap_lands ? 1 : 0);
    }
}

TEST_F(PressQueryTest, PressableObjectsComeInDrawingOrderAndAGoneObjectIsNotAmongThem) {
    scenes.Add("A", [](SceneBuilder& b) {
        AddButton(b, "low", {0, -3, 0}, [] {});
        // Left out of the expected list because it is disabled, although nothing covers it.
        AddButton(b, "asleep", {0, 0, 0}, [] {}).button->enabled = false;
        SceneObject& top = AddButton(b, "top", {0, 3, 0}, [] {});
        // Placed relative to its parent, the badge spans 0.75 to 1.25 to the right and leaves the
        // centre of "top" free. Being a child, it is drawn after its parent and listed after it.
        AddImage(b, "badge", {1, 0, 0}, 0.5f, &top).button = Button{true, "test", [] {}};
    });
    Driver().Load("A");
    std::vector<std::string> names;
    for (const SceneObject* o : engine().PressableObjects()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"low", "top", "badge"}));

    SceneObject* low = engine().scenes().Find("low");
    engine().scenes().Destroy(*low);
    EXPECT_FALSE(engine().IsPressable(*low));  // still in memory until the frame ends
    EXPECT_FALSE(engine().PressPoint(*low).has_value());
}

}  // namespace
}  // namespace meadow
