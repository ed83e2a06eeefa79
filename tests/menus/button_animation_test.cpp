/*
 * Drives the difficulty screen without a window, pressing its pills and reading back highlights,
 * Config flags and positions. The fixture first loads a boot scene and keeps its audio source
 * alive, then each test loads the real screen over it. Two tests follow the chosen difficulty
 * through presses and reloads, and two follow the entrance through its frames. The choice lives in
 * static Config values that outlast a scene, so the fixture resets them before and after each
 * test.
 */
#include "menus/button_animation.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "menus/register_menus.h"
#include "navigation/register_navigation.h"
#include "platform/audio/audio_source.h"
#include "platform/headless/headless_driver.h"
#include "platform/loader/media_catalogue.h"
#include "platform/loader/scene_file_source.h"
#include "support/menu_scene_source.h"
#include "state/asset_catalogue.h"
#include "state/config.h"

namespace meadow {
namespace {

// The difficulty screen as its scene file lays it out, after a boot scene
// that leaves the interface source behind as the start-up scene does.
class DifficultyScreenTest : public ::testing::Test {
protected:
    // source_ has already been built from media_ and registry_ when this body runs; both are
    // filled here, before the first scene is loaded.
    DifficultyScreenTest() {
        media_ = testing::GeneratedMedia(log_.log());
        source_.Add("Boot", [](SceneBuilder& b) { b.AddAudioSource(b.AddObject("AudioSource")); });
        RegisterNavigation(registry_);
        RegisterMenus(registry_);
        driver_ = std::make_unique<HeadlessDriver>(source_, registry_);
    }

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("scenes/CategoryScene.json")) << "run the tests from the build folder";
        // Without this, a difficulty chosen in an earlier test of the same process would be lit
        // where a new run expects Easy.
        Config::ResetToProcessStart();
        // A bank of one clip without a file is enough: the press test looks only for the name
        // Ui_11 among the clips heard.
        AssetCatalogue::UiSounds = std::make_shared<const SoundBank>(
            SoundBank{std::make_shared<AudioClip>(AudioClip{"Ui_11", 0.2, ""})});
        driver_->Load("Boot");
        // Loading the next scene would otherwise take the boot scene's objects with it, and the
        // screen would find no source to play through.
        driver_->engine().scenes().MakePersistent(*driver_->Find("AudioSource"));
    }
    void TearDown() override {
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    void LoadScreen() {
        driver_->Load("CategoryScene");
        ASSERT_EQ(driver_->engine().scenes().active_scene_name(), "CategoryScene")
            << driver_->engine().scenes().last_load_error();
    }

    // Index order is Easy, Normal, Hard, Tiny. Lit, Press::level and the array of Config flags
    // below all follow it, so a change here must be made in each.
    SceneObject& Level(int index) {
        static constexpr std::array<const char*, 4> kNames{"Btn_Easy", "Btn_Normal", "Btn_Hard", "Btn_Tiny"};
        return *driver_->Find(kNames[index]);
    }
    // Which of Easy, Normal, Hard and Tiny are lit.
    std::array<bool, 4> Lit() {
        return {Level(0).image->shown, Level(1).image->shown, Level(2).image->shown, Level(3).image->shown};
    }
    ButtonAnimation& Screen() { return *driver_->Find("Menu")->FindController<ButtonAnimation>(); }

    MediaCatalogue media_;
    ControllerRegistry registry_;
    CapturedLog log_;
    // Members are initialised in the order they are declared, so this must stay below the
    // catalogue, registry and log it is built from.
    testing::MenuSceneSource source_{media_, registry_, log_.log()};
    std::unique_ptr<HeadlessDriver> driver_;
};

TEST_F(DifficultyScreenTest, ANewRunLightsEasyAndAReturnLightsTheLastChoice) {
    LoadScreen();
    EXPECT_EQ(Lit(), (std::array<bool, 4>{true, false, false, false}));
    ASSERT_TRUE(driver_->Tap("Pill_Hard"));  // the finger lands on the pill over the highlight
    // Config is not reset between the loads, so the rebuilt screen can know the last choice only
    // from there.
    LoadScreen();
    EXPECT_EQ(Lit(), (std::array<bool, 4>{false, false, true, false}));
    driver_->RunFor(0.6);  // Tiny has slid out from under Normal
    ASSERT_TRUE(driver_->Tap("Pill_Tiny"));
    LoadScreen();
    EXPECT_EQ(Lit(), (std::array<bool, 4>{false, false, false, true}));
}

TEST_F(DifficultyScreenTest, EveryPressLeavesExactlyThePressedButtonLit) {
    struct Press {
        const char* pill;
        int level;
        const char* scene;
    };
    // Hard and Tiny are each pressed twice running, because a second press must leave the button
    // lit and not switch it off.
    const Press presses[] = {{"Pill_Normal", 1, "GameScene_Normal"}, {"Pill_Easy", 0, "GameScene_Easy"},
                             {"Pill_Tiny", 3, "GameScene_Tiny"},     {"Pill_Hard", 2, "GameScene_Hard"},
                             {"Pill_Hard", 2, "GameScene_Hard"},     {"Pill_Tiny", 3, "GameScene_Tiny"},
                             {"Pill_Tiny", 3, "GameScene_Tiny"},     {"Pill_Easy", 0, "GameScene_Easy"}};
    LoadScreen();
    driver_->RunFor(1.2);  // past the entrance
    for (const Press& press : presses) {
        SCOPED_TRACE(press.pill);
        ASSERT_TRUE(driver_->Tap(press.pill));
        // The braces set all four to false, so the next line leaves a single true at the pressed
        // level.
        std::array<bool, 4> expected{};
        expected[press.level] = true;
        EXPECT_EQ(Lit(), expected);
        EXPECT_EQ((std::array<bool, 4>{Config::Easy, Config::Normal, Config::Hard, Config::Tiny}), expected);
        EXPECT_EQ(Config::GameModeName, press.scene);
        EXPECT_EQ(driver_->mixer().ClipsHeard("AudioSource").back(), "Ui_11");
    }
    EXPECT_EQ(driver_->engine().scenes().active_scene_name(), "CategoryScene");  // choosing moves nowhere
}

TEST_F(DifficultyScreenTest, TinyEasyAndHardSpreadOutFromTheNormalButtonWhichStaysPut) {
    Engine& engine = driver_->engine();
    // A frame of no length shows where every tween starts.
    engine.scenes().RequestLoad("CategoryScene");
    engine.Step(0);
    const Vec3 normal = Level(1).world_position();
    EXPECT_EQ(normal, (Vec3{0, -0.9f, 0}));
    EXPECT_EQ(Level(0).world_position(), normal);
    EXPECT_EQ(Level(2).world_position(), normal);
    EXPECT_EQ(Level(3).world_position(), normal);

    const double started = driver_->now();
    // Normal is checked after every frame, since a button that wandered off and came back would
    // pass a check made only at the end.
    while (!engine.clock().Reached(started + 0.5)) {  // the spread's half second
        driver_->Step();
        EXPECT_EQ(Level(1).world_position(), normal);
    }
    // Measured from Normal at -0.9, Easy ends 1.45 above, Hard 1.45 below and Tiny 2.9 above,
    // which is two steps of the same spacing.
    EXPECT_EQ(Level(0).world_position(), (Vec3{0, 0.55f, 0}));
    EXPECT_EQ(Level(2).world_position(), (Vec3{0, -2.35f, 0}));
    EXPECT_EQ(Level(3).world_position(), (Vec3{0, 2.0f, 0}));
}

TEST_F(DifficultyScreenTest, TheOtherButtonsAppearTogetherAtTheirMarkersAfterATenthOfASecond) {
    const double opened = driver_->now();  // the scene starts before the frame's clock moves
    LoadScreen();
    const std::vector<SceneObject*> buttons = Screen().AllButtons;
    ASSERT_FALSE(buttons.empty());
    std::vector<Vec3> places;
    // The resting places are noted while the buttons are still hidden, before the entrance puts
    // them at their markers; the last loop expects them back here.
    for (SceneObject* b : buttons) places.push_back(b->world_position());

    // The small allowance absorbs rounding in the summed frame times. If the clock read a hair
    // under 0.1 s, the loop would otherwise run once more and expect hidden buttons that have just
    // appeared.
    while (driver_->now() + 1e-7 < opened + 0.1) {
        for (SceneObject* b : buttons) EXPECT_FALSE(b->active_in_hierarchy()) << b->name();
        driver_->Step();
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(buttons[i]->active_in_hierarchy()) << buttons[i]->name();
        // Buttons and markers are paired by index, so the two lists must keep the same order.
        EXPECT_EQ(buttons[i]->world_position(), Screen().MoveFrom[i]->world_position()) << buttons[i]->name();
    }
    driver_->RunFor(1.0);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->world_position(), places[i]) << buttons[i]->name();
}

}  // namespace
}  // namespace meadow
