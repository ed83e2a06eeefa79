/*
 * Checks the cover that hides a scene change, counting in drawing passes. The tests start it with
 * Initiate::Fade, step the driver frame by frame and read the recorded fills to learn how much of
 * the cover shows. It thickens until a scene load is pending; the next step swaps the scene, and
 * the same cover then thins until its object is gone. FaderCount and PassesUntilLoadAsked turn
 * these stages into numbers, so a changed pace shows up as a wrong count.
 */
#include "navigation/fader.h"

#include <gtest/gtest.h>

#include "navigation/initiate.h"
#include "platform/engine/recording_renderer.h"
#include "support/engine_fixture.h"

namespace meadow {
namespace {

// Each test begins in "Here", with no fade started. "There" and "Elsewhere" differ from it only in
// name, which is enough to tell which load won.
class FaderTest : public ::testing::Test, protected testing::EngineFixture {
protected:
    void SetUp() override {
        for (const char* name : {"Here", "There", "Elsewhere"})
            scenes.Add(name, [](SceneBuilder& b) { b.AddObject("Thing"); });
        scenes.Add("Pond", [this](SceneBuilder& b) {
            testing::AddButton(b, "Duck", {0, 0, 0}, [this] { ++quacks; });
        });
        Driver().Load("Here");
    }

    // Looks among the root objects only, and by name, so a fader placed under a parent would not
    // be counted.
    int FaderCount() const {
        int count = 0;
        for (SceneObject* root : driver->engine().scenes().roots()) count += root->name() == "Fader";
        return count;
    }

    // Steps frames until a scene load is pending; the number of drawing
    // passes that took, or -1 past the limit.
    int PassesUntilLoadAsked(int limit) {
        // Steps first and looks afterwards, so the count includes the frame that asked. The load
        // is still pending on return, and the caller's next step carries it out.
        for (int pass = 1; pass <= limit; ++pass) {
            Driver().Step();
            if (engine().scenes().has_pending_load()) return pass;
        }
        return -1;
    }

    int quacks = 0;
};

// The count in passes runs from the call to Fade up to the frame in which the load becomes
// pending, that frame included.
struct CoverCase {
    float damp;
    Color color;
    int passes;
};

class FaderCoverTest : public FaderTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(FaderCoverTest, StartsClearAndAsksForTheSceneOnceFullyCovered) {
    const CoverCase c = GetParam();
    Initiate::Fade(engine(), "There", c.color, c.damp);

    Driver().Step();
    ASSERT_EQ(Driver().recording().fills().size(), 1u);
    EXPECT_EQ(Driver().recording().fills()[0].color, c.color);
    EXPECT_EQ(Driver().recording().fills()[0].visible().a, 0.f);  // the first pass shows nothing
    EXPECT_FALSE(engine().scenes().has_pending_load());

    // The step above already used one pass, so it is added back: 22 more passes make the 23 of the
    // first case.
    EXPECT_EQ(PassesUntilLoadAsked(200) + 1, c.passes);
    EXPECT_EQ(engine().scenes().pending_load(), "There");
    // A see-through color never hides the scene fully, yet the load comes.
    EXPECT_LE(Driver().recording().fills().back().visible().a, c.color.a);
}

// A larger damp is quicker: 6 takes 23 passes and 2.5 takes 57. The half see-through color also
// takes 23, so the pace follows the damp and not the color's own alpha.
INSTANTIATE_TEST_SUITE_P(Damps, FaderCoverTest,
                         ::testing::Values(CoverCase{6.f, kBlack, 23}, CoverCase{2.5f, kBlack, 57},
                                           CoverCase{6.f, Color{0.2f, 0.4f, 0.6f, 0.5f}, 23}));

TEST_F(FaderTest, DrawingTheCoverAgainShowsTheSameAndKeepsThePace) {
    Initiate::Fade(engine(), "There", kBlack, 6.f);
    Driver().StepFrames(5);
    const float shown = Driver().recording().fills().back().visible().a;
    ASSERT_GT(shown, 0.f);

    // A screenshot draws the frame once more; the game must not notice.
    Fader* fader = engine().scenes().Find("Fader")->FindController<Fader>();
    RecordingRenderer picture;
    // Draws straight into a separate recorder, with no driver step in between, so only drawing
    // happens and no frame passes.
    for (int again = 0; again < 3; ++again) fader->OnDrawPass(picture);
    ASSERT_EQ(picture.fills().size(), 3u);
    for (const RecordingRenderer::Fill& fill : picture.fills()) EXPECT_EQ(fill.visible().a, shown);
    // Five passes are gone and 18 remain. Had the three extra drawings moved the cover on, the
    // load would come sooner.
    EXPECT_EQ(PassesUntilLoadAsked(100), 23 - 5);
}

TEST_F(FaderTest, TheLastFaintCoverIsDrawnInTheFrameTheFaderLeaves) {
    Initiate::Fade(engine(), "There", kBlack, 6.f);
    ASSERT_EQ(PassesUntilLoadAsked(100), 23);
    float last_shown = 1.f;
    // The check runs after each step, so the last round is the very frame in which the fader
    // disappears, and its fill is the one kept. The limit of 100 ends the loop if it never leaves.
    for (int frame = 0; frame < 100 && FaderCount() > 0; ++frame) {
        Driver().Step();
        ASSERT_EQ(Driver().recording().fills().size(), 1u);
        last_shown = Driver().recording().fills().back().visible().a;
    }
    EXPECT_EQ(FaderCount(), 0);
    EXPECT_GT(last_shown, 0.f);  // not a blank pass: the cover's last trace
    EXPECT_LT(last_shown, 0.02f);
}

TEST_F(FaderTest, LivesThroughOneSceneChangeThenUncoversAndLeavesNothingBehind) {
    Initiate::Fade(engine(), "There", kBlack, 6.f);
    // The fader listens for the loaded scene while it is alive. The count has to fall back to 0
    // later, or a fader that has gone would still be called.
    EXPECT_EQ(engine().scenes().scene_loaded().listener_count(), 1u);
    ASSERT_EQ(PassesUntilLoadAsked(100), 23);

    Driver().Step();
    ASSERT_EQ(engine().scenes().active_scene_name(), "There");
    ASSERT_EQ(FaderCount(), 1);
    EXPECT_GE(Driver().recording().fills().back().visible().a, 1.f);  // the new scene opens covered

    // Starts at 1 because the step that opened the new scene already drew the cover once.
    int passes = 1;
    while (FaderCount() > 0 && passes < 100) {
        EXPECT_TRUE(engine().NeedsFrames());
        Driver().Step();
        ++passes;
    }
    EXPECT_EQ(FaderCount(), 0);
    EXPECT_GE(passes, 23);
    EXPECT_LE(passes, 25);
    EXPECT_EQ(engine().scenes().scene_loaded().listener_count(), 0u);
    // While the cover moves, the engine must keep asking for frames; once it has gone, the game
    // may rest again.
    EXPECT_FALSE(engine().NeedsFrames());

    Driver().Load("Elsewhere");  // no fader wakes up for the next scene
    Driver().StepFrames(5);
    EXPECT_EQ(FaderCount(), 0);
    EXPECT_TRUE(Driver().recording().fills().empty());
}

TEST_F(FaderTest, ASecondFadeWhileTheFirstIsOnItsWayDoesNothing) {
    EXPECT_TRUE(Initiate::Fade(engine(), "There", kBlack, 6.f));
    EXPECT_TRUE(Initiate::Underway(engine()));
    Driver().StepFrames(10);
    // Asks for another scene at another pace, so that either one leaking into the fade under way
    // would show below.
    EXPECT_FALSE(Initiate::Fade(engine(), "Elsewhere", kBlack, 2.5f));
    Driver().Step();
    EXPECT_EQ(Driver().recording().fills().size(), 1u);  // one cover

    // Ten steps and one more have passed, which leaves 12 of the 23.
    ASSERT_EQ(PassesUntilLoadAsked(100), 12);  // at the first one's pace
    EXPECT_EQ(engine().scenes().pending_load(), "There");
    Driver().StepFrames(30);
    EXPECT_EQ(engine().scenes().active_scene_name(), "There");
    EXPECT_EQ(FaderCount(), 0);
    EXPECT_FALSE(Initiate::Underway(engine()));
}

TEST_F(FaderTest, AFadeAskedWhileTheCoverClearsTurnsItBackForTheNewScene) {
    Initiate::Fade(engine(), "There", kBlack, 6.f);
    ASSERT_EQ(PassesUntilLoadAsked(100), 23);
    Driver().StepFrames(5);  // "There" is showing, the cover clearing
    ASSERT_EQ(engine().scenes().active_scene_name(), "There");
    // Underway covers only the way to the load. The fader still exists here, but a new fade is
    // accepted again.
    EXPECT_FALSE(Initiate::Underway(engine()));
    const float clearing = Driver().recording().fills().back().visible().a;
    ASSERT_GT(clearing, 0.f);

    EXPECT_TRUE(Initiate::Fade(engine(), "Elsewhere", kBlack, 6.f));
    EXPECT_TRUE(Initiate::Underway(engine()));
    Driver().Step();
    // Still one: the clearing cover is used again instead of a second being laid over it.
    EXPECT_EQ(FaderCount(), 1);
    ASSERT_EQ(Driver().recording().fills().size(), 1u);
    // It darkens again from where it was, never flashing clear.
    EXPECT_GE(Driver().recording().fills().back().visible().a, clearing * 0.5f);
    // No exact count here, since the cover starts part-way and needs fewer passes than from clear.
    EXPECT_GT(PassesUntilLoadAsked(100), 0);
    EXPECT_EQ(engine().scenes().pending_load(), "Elsewhere");
    Driver().StepFrames(40);
    EXPECT_EQ(engine().scenes().active_scene_name(), "Elsewhere");
    EXPECT_EQ(FaderCount(), 0);
}

TEST_F(FaderTest, ASceneLoadedDuringTheFadeOutRemovesTheFaderAndItsLoad) {
    Initiate::Fade(engine(), "There", kBlack, 2.5f);
    // At 2.5 the load would be asked for on pass 57, so 20 frames stop well short of it. The 120
    // frames below run far past that point and would bring out a load left behind.
    Driver().StepFrames(20);
    Driver().Load("Elsewhere");
    EXPECT_EQ(FaderCount(), 0);
    Driver().StepFrames(120);
    EXPECT_EQ(engine().scenes().active_scene_name(), "Elsewhere");
    EXPECT_FALSE(engine().scenes().has_pending_load());
    EXPECT_EQ(engine().scenes().scene_loaded().listener_count(), 0u);
}

TEST_F(FaderTest, TheSceneUnderTheCoverStillTakesTaps) {
    Driver().Load("Pond");
    Initiate::Fade(engine(), "There", kBlack, 2.5f);
    // Frame 40 of 57: the cover is well on its way, but "Pond" is still the active scene and the
    // duck is still there to tap.
    Driver().StepFrames(40);
    EXPECT_TRUE(Driver().Tap("Duck"));
    EXPECT_EQ(quacks, 1);
}

}  // namespace
}  // namespace meadow
