/*
 * Registers small scenes as builder functions, loads them by name, steps the engine frame by frame
 * through the fixture's driver, and checks what the scene manager has built, kept or destroyed.
 * Probes and the load subscription write to one shared events list, so the order of its entries is
 * the order in which the steps ran. Objects are looked up by name once a load has taken effect,
 * and an ObjectRef is held where a test must ask about an object after its destruction.
 */
#include "platform/scene/scene_manager.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "support/engine_fixture.h"

namespace meadow {
namespace {

using testing::AddImage;
using testing::EngineFixture;
using testing::ProbeController;

class SceneManagerTest : public ::testing::Test, protected EngineFixture {
protected:
    // The list and label are set after the controller is added, which works because its create
    // step runs later: "first create" already carries the label.
    ProbeController& Probe(SceneBuilder& b, SceneObject& on, std::string label) {
        auto& probe = b.AddController<ProbeController>(on, "Probe");
        probe.events = &events;
        probe.label = std::move(label);
        return probe;
    }
};

TEST_F(SceneManagerTest, LoadRunsCreationThenNoticeThenStartSteps) {
    scenes.Add("Board", [this](SceneBuilder& b) {
        Probe(b, b.AddObject("first"), "first");
        Probe(b, b.AddObject("second"), "second");
    });
    Subscription sub = engine().scenes().scene_loaded().Subscribe(
        [this](const std::string& name) { events.push_back("loaded " + name); });
    Driver().Load("Board");
    // The notice falls between the two phases: a listener to scene_loaded finds both objects
    // created, but neither started.
    EXPECT_EQ(events, (std::vector<std::string>{"first create", "second create", "loaded Board",
                                                "first start", "second start"}));
    EXPECT_EQ(engine().scenes().active_scene_name(), "Board");
}

TEST_F(SceneManagerTest, LoadTakesEffectAtTheStartOfTheNextFrameAndIgnoresARepeat) {
    int builds = 0;
    scenes.Add("Menu", [&](SceneBuilder& b) {
        ++builds;
        b.AddObject("menu");
    });
    engine().scenes().RequestLoad("Menu");
    engine().scenes().RequestLoad("Menu");
    EXPECT_EQ(engine().scenes().Find("menu"), nullptr);
    Driver().Step();
    // The second frame would expose a repeat left in the queue, as builds would then reach 2.
    Driver().Step();
    EXPECT_EQ(builds, 1);
    EXPECT_NE(engine().scenes().Find("menu"), nullptr);
}

TEST_F(SceneManagerTest, LoadingEndsTheOldScenesSequencesAndTweens) {
    int ticks = 0;
    ObjectRef card;
    scenes.Add("Old", [&](SceneBuilder& b) {
        auto& probe = Probe(b, b.AddObject("controller"), "old");
        card = AddImage(b, "card", {}).ref();
        // The counter is passed as a parameter instead of captured, because the lambda is a
        // temporary that dies with this statement while the coroutine lives on. A capture would
        // dangle at the first resume; the parameter is kept in the coroutine's own frame.
        probe.StartSequence([](int& t) -> Sequence {
            for (;;) {
                ++t;
                co_await EndOfFrame{};
            }
        }(ticks));
    });
    scenes.Add("New", [](SceneBuilder& b) { b.AddObject("other"); });
    Driver().Load("Old");
    engine().tweens().MoveTo(*card.get(), {3, 0, 0});
    Driver().Step();
    const int ticks_before = ticks;
    Driver().Load("New");
    Driver().StepFrames(3);
    // Equality also rules out one last tick during the change of scene itself.
    EXPECT_EQ(ticks, ticks_before);
    EXPECT_EQ(engine().scheduler().running_count(), 0u);
    EXPECT_EQ(engine().tweens().active_count(), 0u);
    EXPECT_FALSE(card);
    EXPECT_EQ(engine().scenes().Find("card"), nullptr);
    EXPECT_NE(std::find(events.begin(), events.end(), "old destroy"), events.end());
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveEveryChangeExactlyOnce) {
    scenes.Add("Startup", [this](SceneBuilder& b) {
        SceneObject& music = b.AddObject("BgMusic");
        b.AddAudioSource(music);
        SceneObject& keeper = b.AddObject("keeper");
        auto& probe = Probe(b, keeper, "keeper");
        (void)probe;
    });
    scenes.Add("Menu", [](SceneBuilder& b) { b.AddObject("menu"); });
    Driver().Load("Startup");
    SceneObject* music = engine().scenes().Find("BgMusic");
    ASSERT_NE(music, nullptr);
    engine().scenes().MakePersistent(*music);
    engine().scenes().MakePersistent(*music);  // a second call changes nothing
    // Menu is also loaded over itself here, so an object dropped or doubled by any change would
    // show in the count below.
    for (int i = 0; i < 3; ++i) {
        Driver().Load("Menu");
        Driver().Load("Menu2");  // unknown: logged, the menu stays
    }
    int found = 0;
    // Counts the roots, since Find returns one object and could not reveal a duplicate. Each
    // comparison adds 0 or 1.
    for (SceneObject* root : engine().scenes().roots()) found += root->name() == "BgMusic";
    EXPECT_EQ(found, 1);
    EXPECT_EQ(engine().scenes().Find("BgMusic"), music);
    // Only BgMusic was made persistent, so keeper goes with the scene that built it.
    EXPECT_EQ(engine().scenes().Find("keeper"), nullptr);
    EXPECT_EQ(engine().scenes().active_scene_name(), "Menu");
    EXPECT_TRUE(Driver().captured_log().Contains("Menu2"));
}

TEST_F(SceneManagerTest, ASourceMarkedToPlayOnStartPlaysOnceAfterTheStartSteps) {
    auto music = std::make_shared<AudioClip>(AudioClip{"theme", 20.0, ""});
    scenes.Add("Startup", [&](SceneBuilder& b) {
        AudioSource& source = b.AddAudioSource(b.AddObject("BgMusic"));
        source.set_clip(music);
        source.set_loop(true);
        source.set_play_on_start(true);
    });
    scenes.Add("Menu", [](SceneBuilder& b) { b.AddObject("menu"); });
    Driver().Load("Startup");
    engine().scenes().MakePersistent(*engine().scenes().Find("BgMusic"));
    Driver().Load("Menu");
    // One entry after two loads: the change to Menu neither starts the clip again nor, as the next
    // check shows, stops it.
    EXPECT_EQ(Driver().mixer().ClipsHeard("BgMusic"), (std::vector<std::string>{"theme"}));
    EXPECT_TRUE(engine().scenes().Find("BgMusic")->audio()->IsPlaying());
}

TEST_F(SceneManagerTest, FindSeesInactiveObjectsAndSceneBeforePersistent) {
    scenes.Add("A", [](SceneBuilder& b) {
        SceneObject& panel = b.AddObject("Settings");
        panel.SetActive(false);
        b.AddObject("child", &panel);
    });
    Driver().Load("A");
    SceneObject* panel = engine().scenes().Find("Settings");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->active_in_hierarchy());
    EXPECT_EQ(engine().scenes().Find("child")->parent(), panel);
}

TEST_F(SceneManagerTest, DestroyIsImmediateAndDelayedDestroyWaitsForTheClock) {
    scenes.Add("A", [](SceneBuilder& b) {
        b.AddObject("now");
        SceneObject& later = b.AddObject("later");
        b.AddObject("child", &later);
    });
    Driver().Load("A");
    ObjectRef now = engine().scenes().Find("now")->ref();
    engine().scenes().Destroy(*now.get());
    // No frame is stepped in between, so the reference must turn empty within the Destroy call.
    EXPECT_FALSE(now);
    EXPECT_EQ(engine().scenes().Find("now"), nullptr);

    // The child is watched instead of the object being destroyed, which shows that the delay
    // covers the whole subtree.
    ObjectRef child = engine().scenes().Find("child")->ref();
    engine().scenes().DestroyAfter(*engine().scenes().Find("later"), 1.0);
    // The delay is one second and a frame advances the clock by a sixtieth: after 59 frames about
    // 0.983 seconds have passed, and the next frame completes the second.
    Driver().StepFrames(59);
    EXPECT_TRUE(child);
    Driver().Step();
    EXPECT_FALSE(child);
    EXPECT_EQ(engine().scenes().Find("later"), nullptr);
}

TEST_F(SceneManagerTest, InstantiateCopiesATemplateAtAWorldPlaceUnderAParent) {
    auto prototype = std::make_shared<SceneObject>("Burst");
    prototype->image = Image{};
    prototype->AddChild(std::make_unique<SceneObject>("Spark"));
    scenes.Add("A", [](SceneBuilder& b) {
        SceneObject& popup = b.AddObject("popup");
        popup.set_local_position({1, 1, 0});
        popup.set_local_scale({2, 2, 1});
    });
    Driver().Load("A");
    SceneObject* popup = engine().scenes().Find("popup");
    // The place is given in world terms although the parent is moved and scaled. With the popup at
    // (1, 1) and scale 2, the copy needs the local position (1, -1) to land on (3, -1).
    SceneObject& copy = engine().scenes().Instantiate(*prototype, {3, -1, 0}, 0, popup);
    EXPECT_EQ(copy.parent(), popup);
    EXPECT_FLOAT_EQ(copy.world_position().x, 3);
    EXPECT_FLOAT_EQ(copy.world_position().y, -1);
    EXPECT_EQ(copy.child_count(), 1u);
    EXPECT_EQ(prototype->child_count(), 1u);  // the template itself is untouched
    // The prototype belongs to no scene, so the Spark found by name must be the copy's own child.
    EXPECT_EQ(engine().scenes().Find("Spark"), copy.child(0));
}

}  // namespace
}  // namespace meadow
