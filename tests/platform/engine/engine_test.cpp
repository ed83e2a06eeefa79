#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include "platform/engine/recording_renderer.h"
#include "platform/engine/renderer.h"
#include "support/engine_fixture.h"

namespace meadow {
namespace {

using testing::AddButton;
using testing::AddImage;
using testing::EngineFixture;
using testing::ProbeController;

class EngineTest : public ::testing::Test, protected EngineFixture {};

// A controller whose drawing pass notes the frame it drew in.
class PassProbe : public ProbeController {
public:
    void OnDrawPass(Renderer& renderer) override {
        Note("draw pass");
        renderer.FillScreen(kBlack);
    }
};

TEST_F(EngineTest, EndOfFrameResumesAfterDrawingInTheSameFrame) {
    scenes.Add("A", [&](SceneBuilder& b) {
        auto& probe = b.AddController<PassProbe>(b.AddObject("probe"), "PassProbe");
        probe.events = &events;
        probe.label = "probe";
    });
    Driver().Load("A");
    events.clear();
    PassProbe* probe = engine().scenes().Find("probe")->FindController<PassProbe>();
    const int frames_drawn = Driver().recording().frames();
    probe->StartSequence([](PassProbe& p, HeadlessDriver& d, int drawn) -> Sequence {
        co_await EndOfFrame{};
        p.Note(d.recording().frames() == drawn + 1 ? "resumed after this frame's drawing"
                                                   : "resumed in the wrong frame");
    }(*probe, Driver(), frames_drawn));
    Driver().Step();
    EXPECT_EQ(events, (std::vector<std::string>{"probe draw pass", "probe resumed after this frame's drawing"}));
}

TEST_F(EngineTest, AFrameRunsInputThenTimedWaitsThenTweensThenDrawingThenEndOfFrame) {
    std::vector<std::string>& order = events;
    scenes.Add("A", [&](SceneBuilder& b) {
        auto& probe = b.AddController<PassProbe>(b.AddObject("probe"), "PassProbe");
        probe.events = &order;
        probe.label = "frame:";
        AddButton(b, "button", {0, 0, 0}, [&] { order.push_back("frame: tap"); });
    });
    Driver().Load("A");
    PassProbe* probe = engine().scenes().Find("probe")->FindController<PassProbe>();
    SceneObject* button = engine().scenes().Find("button");
    probe->StartSequence([](std::vector<std::string>& o, Engine& e, SceneObject& moved) -> Sequence {
        co_await Wait{0};
        o.push_back("frame: wait resumed, tween moved " + std::to_string(moved.world_position().x > 0));
        e.tweens().MoveTo(moved, {2, 0, 0}, {.duration = 0});
        co_await EndOfFrame{};
        o.push_back("frame: end of frame, tween moved " + std::to_string(moved.world_position().x > 0));
    }(order, engine(), *button));
    order.clear();
    engine().QueueTap(Driver().ScreenCentreOf(*button));
    Driver().Step();
    EXPECT_EQ(order, (std::vector<std::string>{"frame: tap", "frame: wait resumed, tween moved 0",
                                               "frame: draw pass", "frame: end of frame, tween moved 1"}));
}

// A controller that also notes its update, and whether a tween had moved
// its object by then.
class UpdateProbe : public PassProbe {
public:
    void OnUpdate() override { Note("update, tween moved " + std::to_string(object().world_position().x > 0)); }
};

TEST_F(EngineTest, ControllersUpdateOnceAFrameAfterTweensAndBeforeDrawingWhileActive) {
    scenes.Add("A", [&](SceneBuilder& b) {
        for (const char* name : {"shown", "hidden"}) {
            auto& probe = b.AddController<UpdateProbe>(b.AddObject(name), "UpdateProbe");
            probe.events = &events;
            probe.label = name;
        }
    });
    Driver().Load("A");
    SceneObject* shown = engine().scenes().Find("shown");
    engine().scenes().Find("hidden")->SetActive(false);
    engine().tweens().MoveTo(*shown, {2, 0, 0}, {.duration = 0});
    events.clear();
    Driver().StepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"shown update, tween moved 1", "shown draw pass",
                                                "shown update, tween moved 1", "shown draw pass"}));
}

TEST_F(EngineTest, AFrameDrawnIntoAnotherRendererLeavesTheBackendsUntouched) {
    scenes.Add("A", [&](SceneBuilder& b) { b.AddController<PassProbe>(b.AddObject("probe"), "PassProbe"); });
    Driver().Load("A");
    const int frames_drawn = Driver().recording().frames();
    RecordingRenderer picture;
    engine().Step(Driver().frame_time(), picture);
    EXPECT_EQ(picture.frames(), 1);
    EXPECT_EQ(picture.fills().size(), 1u);
    EXPECT_EQ(Driver().recording().frames(), frames_drawn);
    Driver().Step();
    EXPECT_EQ(Driver().recording().frames(), frames_drawn + 1);
    EXPECT_EQ(picture.frames(), 1);
}

TEST_F(EngineTest, ATapReachesOnlyTheTopmostShownImagesEnabledButton) {
    int under = 0, over = 0, disabled = 0;
    scenes.Add("A", [&](SceneBuilder& b) {
        AddButton(b, "card", {0, 0, 0}, [&] { ++under; });
        AddImage(b, "popup", {0, 0, 0}, 2.f);  // drawn later, so on top of the card
        AddButton(b, "next", {0, 3, 0}, [&] { ++over; });
        AddButton(b, "off", {0, -3, 0}, [&] { ++disabled; }).button->enabled = false;
        AddButton(b, "hidden", {2, 3, 0}, [&] { ++over; }).SetActive(false);
    });
    Driver().Load("A");
    EXPECT_FALSE(Driver().Tap("card"));
    EXPECT_TRUE(Driver().Tap("next"));
    EXPECT_FALSE(Driver().Tap("off"));
    EXPECT_FALSE(Driver().Tap("hidden"));
    engine().scenes().Find("popup")->image->shown = false;
    EXPECT_TRUE(Driver().Tap("card"));
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(disabled, 0);
}

TEST_F(EngineTest, AButtonOffTheScreenCannotBePressed) {
    int presses = 0;
    scenes.Add("A", [&](SceneBuilder& b) { AddButton(b, "waiting", {0, 9, 0}, [&] { ++presses; }); });
    Driver().Load("A");  // 9 units up is above a 540x960 screen (6.7 units)
    EXPECT_FALSE(Driver().Tap("waiting"));
    EXPECT_EQ(presses, 0);
}

TEST_F(EngineTest, TwoFingersOnOneButtonInOneFramePressItOnce) {
    int presses = 0;
    scenes.Add("A", [&](SceneBuilder& b) { AddButton(b, "play", {0, 0, 0}, [&] { ++presses; }, 2.f); });
    Driver().Load("A");
    SceneObject* play = engine().scenes().Find("play");
    const ScreenPoint centre = Driver().ScreenCentreOf(*play);
    engine().QueueTap(centre);
    engine().QueueTap({centre.x + 20, centre.y + 20});
    Driver().Step();
    EXPECT_EQ(presses, 1);
    engine().QueueTap(centre);
    Driver().Step();
    EXPECT_EQ(presses, 2);
}

TEST_F(EngineTest, HitTestingFollowsScaleAndRotation) {
    scenes.Add("A", [](SceneBuilder& b) {
        SceneObject& card = AddImage(b, "card", {1, 0, 0});
        card.set_local_scale({2, 0.5f, 1});
        card.set_local_rotation(90);  // now 0.5 wide and 2 tall on screen
    });
    Driver().Load("A");
    const Camera& camera = engine().camera();
    auto at = [&](float x, float y) { return engine().HitTest(camera.WorldToScreen({x, y, 0})); };
    EXPECT_NE(at(1, 0.9f), nullptr);
    EXPECT_EQ(at(1.4f, 0), nullptr);
    EXPECT_EQ(at(1, 1.1f), nullptr);
}

TEST_F(EngineTest, ACommandThatRemovesItsOwnButtonIsSafe) {
    scenes.Add("A", [&](SceneBuilder& b) {
        AddButton(b, "close", {0, 0, 0}, [this] { engine().scenes().Destroy(*engine().scenes().Find("close")); });
    });
    Driver().Load("A");
    EXPECT_TRUE(Driver().Tap("close"));
    EXPECT_EQ(engine().scenes().Find("close"), nullptr);
}

// What the game keeps is saved by its own keeper on the notice; the engine
// writes nothing of its own.
TEST_F(EngineTest, ShutdownSendsTheQuitNoticeOnce) {
    scenes.Add("A", [](SceneBuilder&) {});
    Driver().Load("A");
    int heard = 0;
    Subscription sub = Driver().app().quit_notice().Subscribe([&] {
        ++heard;
    });
    engine().Shutdown();
    engine().Shutdown();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(static_cast<MemoryStore&>(Driver().store()).commit_count(), 0);
}

// A panel's drop is written in its holder's space: laid out larger and
// higher for a window's shape, the holder takes the drop along.
TEST_F(EngineTest, AnAnimationsPlacesLieInItsTargetsParentsSpaceAndRelativeOnesFollowTheTarget) {
    scenes.Add("A", [&](SceneBuilder& b) {
        SceneObject& holder = b.AddObject("holder");
        holder.set_local_position({0, 1, 0});
        holder.set_local_scale({2, 2, 1});
        b.AddObject("card", &holder).set_local_position({0, 5, 0});
        AnimationTrack drop{.target = "card", .property = AnimationTrack::Property::Position, .value = {1, -1, 0},
                            .duration = 0.1f};
        AnimationTrack nudge = drop;
        nudge.value = {0.5f, 0, 0};
        nudge.relative = true;
        holder.animator = Animator{{{"Drop", {drop}}, {"Nudge", {nudge}}}, ""};
    });
    Driver().Load("A");
    SceneObject& holder = *engine().scenes().Find("holder");
    engine().FireTrigger(holder, "Drop");
    Driver().RunFor(0.2);
    EXPECT_EQ(engine().scenes().Find("card")->world_position(), (Vec3{2, -1, 0}));
    engine().FireTrigger(holder, "Nudge");
    Driver().RunFor(0.2);
    EXPECT_EQ(engine().scenes().Find("card")->world_position(), (Vec3{2.5f, -1, 0}));
}

}  // namespace
}  // namespace meadow
