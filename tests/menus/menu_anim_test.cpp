/*
 * Follows the category menu's entrance frame by frame and compares each button's path with the
 * spring curve it should fly on. Scenes come from a source that prefers scripts written in a test
 * and otherwise reads the real scene files, so the same fixture serves the shipped menu and small
 * faulty layouts. Frames are counted from the load itself, which is frame 1, and every expected
 * time rests on 60 frames a second. Presses are tried before and during a flight to show when a
 * button becomes usable.
 */
#include "menus/menu_anim.h"
#include "menus/own_photos_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "navigation/register_navigation.h"
#include "platform/headless/headless_driver.h"
#include "platform/loader/media_catalogue.h"
#include "platform/loader/scene_file_source.h"
#include "platform/tween/easing.h"
#include "state/config.h"

namespace meadow {
namespace {

// The category menu from its scene file over the generated media, plus
// small scenes written here for the faults a designer could make.
class MenuEntranceTest : public ::testing::Test {
protected:
    using Script = std::function<void(SceneBuilder&)>;

    // Lets a test add a scene under a name of its own while all other names still come from the
    // scene files.
    class Source : public SceneSource {
    public:
        Source(const MediaCatalogue& media, const ControllerRegistry& registry, Log& log)
            : files_("scenes", media, registry, log) {}
        bool Build(const std::string& name, SceneBuilder& builder, std::string& error) override {
            // A script wins over a file of the same name and counts as built without fail; error
            // is only handed on to the file source.
            if (auto script = scripts.find(name); script != scripts.end()) {
                script->second(builder);
                return true;
            }
            return files_.Build(name, builder, error);
        }
        // Filled by a test before it calls Open with the same name.
        std::map<std::string, Script> scripts;

    private:
        SceneFileSource files_;
    };

    MenuEntranceTest() {
        RegisterNavigation(registry_);
        RegisterMenuAnim(registry_);
        RegisterOwnPhotosButton(registry_);
        driver_ = std::make_unique<HeadlessDriver>(source_, registry_);
    }

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("scenes/Objects_Menu.json")) << "run the tests from the build folder";
        std::string error;
        auto loaded = MediaCatalogue::FromManifestFile("media/media.json", log_.log(), error);
        ASSERT_TRUE(loaded) << error;
        // source_ was constructed with media_ while it was still empty, so the catalogue has to be
        // in place before the first Open.
        media_ = std::move(*loaded);
        Config::ResetToProcessStart();
    }
    // A press on a category writes to Config, which is static and would carry over into the next
    // test.
    void TearDown() override { Config::ResetToProcessStart(); }

    // Loads the scene in one frame; the entrance starts before that frame's
    // clock moves.
    void Open(const std::string& scene) {
        driver_->Load(scene);
        ASSERT_EQ(driver_->engine().scenes().active_scene_name(), scene)
            << driver_->engine().scenes().last_load_error();
    }
    // Relies on an object named "Entrance", so the scripted scenes must use that name too.
    MenuAnim& Entrance() { return *driver_->Find("Entrance")->FindController<MenuAnim>(); }
    bool Drawn(const std::string& picture) {
        const auto& images = driver_->recording().images();
        return std::any_of(images.begin(), images.end(), [&](const auto& i) { return i.picture == picture; });
    }

    MediaCatalogue media_;
    ControllerRegistry registry_;
    CapturedLog log_;
    // Must stay below media_, registry_ and log_, which it is constructed from.
    Source source_{media_, registry_, log_.log()};
    std::unique_ptr<HeadlessDriver> driver_;
};

// Counted from the frame that loads the menu (frame 1). Button i sets off
// 0.2 s × i after the scene starts and lands 0.7 s later; the fourth, "3",
// shows at 0.6 s (frame 36) and is in place at 1.3 s (frame 78).
struct Flight {
    const char* button;
    int appears;  // first frame it is drawn
    int lands;    // first frame it rests on its place
};
// At 60 frames a second the 0.2 s gap is 12 frames and the 0.7 s flight is 42, so button i appears
// at frame 12i and lands at 12i + 42. Button "5" gives 60 and 102. The first would appear at frame
// 0, but the earliest frame drawn is 1.
constexpr std::array<Flight, 7> kFlights{{
    {"0", 1, 42}, {"1", 12, 54}, {"2", 24, 66}, {"3", 36, 78}, {"4", 48, 90}, {"5", 60, 102}, {"6", 72, 114},
}};
// Two seconds, which leaves the last button, landing at frame 114, a few frames at rest to be
// checked.
constexpr int kFramesWatched = 120;

TEST_F(MenuEntranceTest, TheCategoryButtonsFlyInOneAfterAnotherOnTheSpringCurveOnEveryVisit) {
    // The second visit loads the scene again and must play the whole entrance from the start, with
    // the same timing.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        const double opened = driver_->now();
        Open("Objects_Menu");
        ASSERT_EQ(Entrance().AllButtons.size(), kFlights.size());

        std::vector<std::vector<Vec3>> path(kFlights.size());
        std::vector<Vec3> marker;
        for (std::size_t i = 0; i < kFlights.size(); ++i) {
            // Ties the scene's button order to kFlights, because the paths, markers and flights
            // below all share one index.
            ASSERT_EQ(Entrance().AllButtons[i], driver_->Find(kFlights[i].button));
            marker.push_back(Entrance().AllrefPositions[i]->world_position());
        }
        for (int frame = 1; frame <= kFramesWatched; ++frame) {
            // Open has already run frame 1, so its positions are recorded before the first step.
            if (frame > 1) driver_->Step();
            for (std::size_t i = 0; i < kFlights.size(); ++i) {
                const SceneObject& button = *driver_->Find(kFlights[i].button);
                ASSERT_EQ(button.active_in_hierarchy(), frame >= kFlights[i].appears)
                    << "button " << kFlights[i].button << " at frame " << frame;
                path[i].push_back(button.world_position());
            }
        }

        for (std::size_t i = 0; i < kFlights.size(); ++i) {
            SCOPED_TRACE(std::string("button ") + kFlights[i].button);
            // The place is wherever the button stands at the last frame, not a fixed coordinate,
            // so the menu can be laid out anew without touching this test. The distance check that
            // follows stops a button that never moved from passing.
            const Vec3 place = path[i].back();
            ASSERT_GT(std::fabs(place.x - marker[i].x), 1.f) << "it must come from somewhere else";
            const double set_off = 0.2 * static_cast<double>(i);
            for (int frame = kFlights[i].appears; frame < kFlights[i].lands; ++frame) {
                // For button "3" at frame 57 this is 57/60 - 0.6 = 0.35 s, half of the 0.7 s
                // flight, so the curve is read at 0.5.
                const double seconds = driver_->frame_time() * frame - set_off;
                const Vec3 expected =
                    Lerp(marker[i], place, EaseSpring(static_cast<float>(seconds / 0.7)));
                const Vec3 seen = path[i][frame - 1];
                // In flight a small tolerance covers the different rounding of the two
                // calculations; once landed, the position must match exactly.
                EXPECT_NEAR(seen.x, expected.x, 1e-4) << "frame " << frame;
                EXPECT_NEAR(seen.y, expected.y, 1e-4) << "frame " << frame;
                EXPECT_NE(seen, place) << "landed early, at frame " << frame;
            }
            for (int frame = kFlights[i].lands; frame <= kFramesWatched; ++frame)
                EXPECT_EQ(path[i][frame - 1], place) << "frame " << frame;
        }
        // The load's own frame counts as well: 120 frames are 2 s from the moment before Open.
        EXPECT_NEAR(driver_->now() - opened, kFramesWatched / 60.0, 1e-9);
    }
}

TEST_F(MenuEntranceTest, ButtonsNotYetDueAreNeitherDrawnNorPressable) {
    Open("Objects_Menu");
    driver_->StepFrames(33);  // frame 34 done; "3" is due in frame 36

    // A tap itself takes a frame, so this one comes a single frame before "3" is due.
    EXPECT_FALSE(driver_->Tap("3"));  // frame 35
    EXPECT_FALSE(driver_->Tap("5"));  // frame 36: "5" waits for frame 60
    // What frame 36 drew: "3" has just come, the last two are still away.
    for (const char* picture : {"cat_0", "cat_1", "cat_2", "cat_3"}) EXPECT_TRUE(Drawn(picture)) << picture;
    // These two are due at frames 48 and 60, so neither may have been drawn yet.
    for (const char* picture : {"cat_4", "cat_5"}) EXPECT_FALSE(Drawn(picture)) << picture;
    EXPECT_EQ(driver_->engine().scenes().active_scene_name(), "Objects_Menu");

    // Once shown and on the screen it is usable, even while still in flight.
    driver_->RunFor(0.15);
    // The 0.15 s are 9 frames, up to frame 45, well before "3" lands at frame 78.
    EXPECT_TRUE(driver_->Tap("3"));
    EXPECT_EQ(Config::SpriteListName, "3");
}

TEST_F(MenuEntranceTest, AnEmptyEntranceEndsAtOnce) {
    source_.scripts["Bare"] = [](SceneBuilder& b) { b.AddController<MenuAnim>(b.AddObject("Entrance"), "MenuAnim"); };
    Open("Bare");
    // With no buttons to wait for, nothing may remain scheduled for the controller after the first
    // frame.
    EXPECT_EQ(driver_->engine().scheduler().count_for(&Entrance()), 0u);
}

TEST_F(MenuEntranceTest, AButtonWithoutAMarkerAppearsInItsPlaceAndTheNextKeepsItsTurn) {
    source_.scripts["Unmarked"] = [](SceneBuilder& b) {
        SceneObject& marked = b.AddObject("Marked");
        SceneObject& unmarked = b.AddObject("Unmarked");
        SceneObject& last = b.AddObject("Last");
        SceneObject& marker = b.AddObject("From_Marked");
        marker.set_local_position({-6, 0, 0});
        for (SceneObject* button : {&marked, &unmarked, &last}) {
            // All three share one place and start hidden, so being active later shows that the
            // entrance switched them on.
            button->set_local_position({1, 2, 0});
            button->SetActive(false);
        }
        MenuAnim& anim = b.AddController<MenuAnim>(b.AddObject("Entrance"), "MenuAnim");
        anim.AllButtons = {&marked, &unmarked, &last};
        // One marker for three buttons: index 0 has its start, while indexes 1 and 2 reach past
        // the end of the list.
        anim.AllrefPositions = {&marker};
    };
    Open("Unmarked");
    // Frame 1 from Open plus 11 steps is frame 12, or 0.2 s.
    driver_->StepFrames(11);  // frame 12: the second button's turn
    const SceneObject& unmarked = *driver_->Find("Unmarked");
    EXPECT_TRUE(unmarked.active_in_hierarchy());
    // Already at its own place on the frame it appears, so it makes no flight.
    EXPECT_EQ(unmarked.world_position(), (Vec3{1, 2, 0}));
    EXPECT_TRUE(driver_->captured_log().Contains("no start marker for \"Unmarked\""));

    // Up to frame 23, one short of the third button's turn at 0.4 s: the missing marker neither
    // hastens nor delays it.
    driver_->StepFrames(11);
    EXPECT_FALSE(driver_->Find("Last")->active_in_hierarchy());
    driver_->Step();  // frame 24
    EXPECT_TRUE(driver_->Find("Last")->active_in_hierarchy());
}

}  // namespace
}  // namespace meadow
