#include "platform/engine/builtin_controllers.h"

#include <gtest/gtest.h>

#include "platform/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace meadow {
namespace {

using testing::AddButton;
using testing::AddImage;

// A board-like scene: a timer that, a second in, shows a start button,
// hides a banner and presses a trigger whose image is hidden.
class SceneTimerTest : public ::testing::Test, protected testing::EngineFixture {
protected:
    void SetUp() override {
        RegisterBuiltinControllers(registry);
        scenes.Add("Board", [this](SceneBuilder& b) {
            SceneObject& start = AddImage(b, "Start", {0, 0, 0});
            start.SetActive(false);
            SceneObject& banner = AddImage(b, "Banner", {0, 2, 0});
            SceneObject& trigger = AddButton(b, "Trigger", {0, -2, 0}, [this] { events.push_back("go"); });
            trigger.image->shown = false;
            SceneObject& disabled = AddButton(b, "Disabled", {2, -2, 0}, [this] { events.push_back("disabled"); });
            disabled.button->enabled = false;
            SceneObject& plain = AddImage(b, "Plain", {-2, -2, 0});

            auto& timer = b.AddController<SceneTimerController>(b.AddObject("Timer"), "SceneTimer");
            timer.delay = delay;
            timer.show = {&start};
            timer.hide = {&banner};
            timer.press = {&disabled, &plain, &trigger};
        });
        scenes.Add("Menu", [](SceneBuilder& b) { b.AddObject("Menu"); });
    }

    float delay = 1.0f;
};

TEST_F(SceneTimerTest, ActsOnceWhenTheDelayHasPassedAndPressesAHiddenTrigger) {
    Driver().Load("Board");
    Driver().RunFor(0.95);
    EXPECT_FALSE(Driver().Find("Start")->active_self());
    EXPECT_TRUE(Driver().Find("Banner")->active_self());
    EXPECT_TRUE(events.empty());

    Driver().RunFor(0.1);
    EXPECT_TRUE(Driver().Find("Start")->active_self());
    EXPECT_FALSE(Driver().Find("Banner")->active_self());
    EXPECT_EQ(events, std::vector<std::string>{"go"});

    Driver().RunFor(3);
    EXPECT_EQ(events, std::vector<std::string>{"go"});
}

TEST_F(SceneTimerTest, SaysWhyAButtonWasNotPressed) {
    Driver().Load("Board");
    Driver().RunFor(1.1);
    EXPECT_TRUE(Driver().captured_log().Contains("button of \"Disabled\" is disabled"));
    EXPECT_TRUE(Driver().captured_log().Contains("\"Plain\" has no button command"));
    EXPECT_EQ(events, std::vector<std::string>{"go"});  // the others were still pressed
}

TEST_F(SceneTimerTest, NoDelayActsAsTheSceneStarts) {
    delay = 0;
    Driver().Load("Board");
    EXPECT_TRUE(Driver().Find("Start")->active_self());
    EXPECT_EQ(events, std::vector<std::string>{"go"});
}

TEST_F(SceneTimerTest, EndsWithItsScene) {
    Driver().Load("Board");
    Driver().RunFor(0.5);
    Driver().Load("Menu");
    Driver().RunFor(2);
    EXPECT_TRUE(events.empty());
}

class LoadSceneTest : public ::testing::Test, protected testing::EngineFixture {
protected:
    void SetUp() override {
        RegisterBuiltinControllers(registry);
        scenes.Add("Startup", [this](SceneBuilder& b) {
            b.AddController<LoadSceneController>(b.AddObject("Loader"), "LoadScene").scene = target;
        });
        scenes.Add("GameScene_Easy", [](SceneBuilder& b) { b.AddObject("Board"); });
    }
    LoadSceneController& Loader() { return *Driver().Find("Loader")->FindController<LoadSceneController>(); }

    std::string target = "GameScene_Easy";
};

TEST_F(LoadSceneTest, LoadsItsSceneOnTheNextFrame) {
    Driver().Load("Startup");
    Loader().Load();
    EXPECT_EQ(engine().scenes().active_scene_name(), "Startup");
    Driver().Step();
    EXPECT_EQ(engine().scenes().active_scene_name(), "GameScene_Easy");
}

TEST_F(LoadSceneTest, WithoutASceneNameStaysAndSaysSo) {
    target.clear();
    Driver().Load("Startup");
    Loader().Load();
    Driver().Step();
    EXPECT_EQ(engine().scenes().active_scene_name(), "Startup");
    EXPECT_TRUE(Driver().captured_log().Contains("no scene to load"));
}

}  // namespace
}  // namespace meadow
