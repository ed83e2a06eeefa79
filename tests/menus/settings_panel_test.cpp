// The difficulty screen's settings panel and its music and spoken-name
// switches, on the screen as its scene file lays it out with the game's
// real pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "menus/button_animation.h"
#include "menus/register_menus.h"
#include "menus/toggle_music.h"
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

ClipRef Clip(std::string name) { return std::make_shared<AudioClip>(AudioClip{std::move(name), 0.3, ""}); }

class SettingsPanelTest : public ::testing::Test {
protected:
    SettingsPanelTest() {
        media_ = testing::GeneratedMedia(log_.log());
        // The audio objects at their start-up volumes, as the start-up scene leaves them.
        source_.Add("Boot", [](SceneBuilder& b) {
            b.AddAudioSource(b.AddObject("AudioSource"));
            b.AddAudioSource(b.AddObject("BgMusic")).set_volume(0.2f);
            b.AddAudioSource(b.AddObject("ObjectAudio")).set_volume(1.0f);
        });
        RegisterNavigation(registry_);
        RegisterMenus(registry_);
    }

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("scenes/CategoryScene.json") && std::filesystem::exists("media/media.json"))
            << "run the tests from the build folder";
        Config::ResetToProcessStart();
        AssetCatalogue::UiSounds = std::make_shared<const SoundBank>(SoundBank{Clip("Ui_17"), Clip("Ui_11")});
        driver_ = std::make_unique<HeadlessDriver>(source_, registry_);
        driver_->Load("Boot");
        for (const char* name : {"AudioSource", "BgMusic", "ObjectAudio"})
            driver_->engine().scenes().MakePersistent(*driver_->Find(name));
        OpenScreen();
    }
    void TearDown() override {
        driver_.reset();
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    // Loads the screen and lets its entrance finish.
    void OpenScreen() {
        driver_->Load("CategoryScene");
        ASSERT_EQ(driver_->engine().scenes().active_scene_name(), "CategoryScene")
            << driver_->engine().scenes().last_load_error();
        driver_->RunFor(1.2);
    }
    void OpenPanel() {
        ASSERT_TRUE(driver_->Tap("Btn_Settings"));
        driver_->RunFor(1.0);
    }
    // The moment the command of the last tap ran: before that frame's clock moved.
    double TappedAt() const { return driver_->now() - driver_->frame_time(); }
    void StepUntilJustBefore(double moment) {
        while (driver_->now() + driver_->frame_time() + Clock::kTolerance < moment) driver_->Step();
    }

    SceneObject& Object(const char* name) {
        SceneObject* object = driver_->Find(name);
        if (!object) throw std::runtime_error(std::string("no object ") + name);
        return *object;
    }
    ButtonAnimation& Screen() { return *Object("Menu").FindController<ButtonAnimation>(); }
    bool BackdropShown() { return Object("Settings").image->shown; }
    std::vector<std::string> Clicks() { return driver_->mixer().ClipsHeard("AudioSource"); }
    PictureRef Picture(const char* id) const { return media_.FindPicture(id); }

    MediaCatalogue media_;
    ControllerRegistry registry_;
    CapturedLog log_;
    testing::MenuSceneSource source_{media_, registry_, log_.log()};
    std::unique_ptr<HeadlessDriver> driver_;
};

TEST_F(SettingsPanelTest, TwoPressesOfTheSettingsButtonOpenThePanelOnceWithOneClick) {
    ASSERT_TRUE(driver_->Tap("Btn_Settings"));
    EXPECT_TRUE(Config::SettingsOpen);
    EXPECT_TRUE(BackdropShown());
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Ui_17"});

    // Open, the backdrop takes the finger: neither the settings button nor a
    // difficulty beneath it can be pressed.
    EXPECT_FALSE(driver_->Tap("Btn_Settings"));
    EXPECT_FALSE(driver_->Tap("Pill_Hard"));
    EXPECT_TRUE(Config::Easy);
    // Nor does the command itself open it a second time.
    Screen().ExploreSettings(&Object("Settings"));
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Ui_17"});

    driver_->RunFor(1.0);
    EXPECT_EQ(Object("SettingsCard").world_position(), (Vec3{0, -0.45f, 0}));
    EXPECT_EQ(Object("SettingsCard").local_scale(), (Vec3{1, 1, 1}));
}

// The gear pressed while the screen fades away: the panel goes with its
// screen, and the next visit finds it closed and opens it at a press.
TEST_F(SettingsPanelTest, APanelOpenedAsTheScreenLeavesIsClosedOnTheNextVisit) {
    source_.Add("Objects_Menu", [](SceneBuilder& b) { b.AddObject("Categories"); });
    ASSERT_TRUE(driver_->Tap("Btn_Go"));
    ASSERT_TRUE(driver_->Tap("Btn_Settings"));
    ASSERT_TRUE(Config::SettingsOpen);
    driver_->RunFor(1.0);
    ASSERT_EQ(driver_->engine().scenes().active_scene_name(), "Objects_Menu");
    EXPECT_FALSE(Config::SettingsOpen);

    OpenScreen();
    OpenPanel();
    EXPECT_TRUE(Config::SettingsOpen);
    EXPECT_TRUE(BackdropShown());
    EXPECT_EQ(Object("SettingsCard").world_position(), (Vec3{0, -0.45f, 0}));
}

// Where the game cannot end itself (a browser tab), the open panel has no
// quit button to press and no label for one; elsewhere it has both.
TEST_F(SettingsPanelTest, TheQuitButtonIsOfferedOnlyWhereTheGameCanQuit) {
    OpenPanel();
    EXPECT_TRUE(driver_->engine().IsPressable(Object("Btn_Quit")));
    EXPECT_TRUE(Object("Label_Quit").active_in_hierarchy());

    driver_->engine().app().set_quit_available(false);
    OpenScreen();
    OpenPanel();
    EXPECT_FALSE(Object("Btn_Quit").active_in_hierarchy());
    EXPECT_FALSE(Object("Label_Quit").active_in_hierarchy());
    EXPECT_FALSE(driver_->Tap("Btn_Quit"));
    EXPECT_FALSE(driver_->engine().app().quit_requested());
    EXPECT_TRUE(driver_->Tap("Btn_Music"));  // the rest of the panel works as before
}

TEST_F(SettingsPanelTest, TheCloseControlOfAClosedPanelDoesNothing) {
    const Vec3 card = Object("SettingsCard").world_position();
    Screen().CloseSettingsMenu(&Object("Settings"));
    driver_->RunFor(0.5);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_FALSE(Config::SettingsOpen);
    EXPECT_FALSE(BackdropShown());
    EXPECT_EQ(Object("SettingsCard").world_position(), card);
}

TEST_F(SettingsPanelTest, AfterACloseTheBackdropStaysASecondAndThenTheButtonOpensThePanelAgain) {
    OpenPanel();
    ASSERT_TRUE(driver_->Tap("Btn_CloseSettings"));
    const double closed = TappedAt();
    EXPECT_FALSE(Config::SettingsOpen);
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Ui_17", "Ui_17"}));

    EXPECT_FALSE(driver_->Tap("Btn_Settings"));  // still covered while the panel leaves
    StepUntilJustBefore(closed + 1.0);
    EXPECT_TRUE(BackdropShown());
    driver_->Step();
    EXPECT_FALSE(BackdropShown());
    EXPECT_GT(Object("SettingsCard").world_position().y, 5.f);  // gone above the screen

    ASSERT_TRUE(driver_->Tap("Btn_Settings"));
    EXPECT_TRUE(Config::SettingsOpen);
    EXPECT_TRUE(BackdropShown());
}

TEST_F(SettingsPanelTest, TwoPressesOfTheMusicButtonBringBackTheMusicAndItsPicture) {
    OpenPanel();
    AudioSource& music = *Object("BgMusic").audio();
    ASSERT_TRUE(driver_->Tap("Btn_Music"));
    EXPECT_EQ(music.volume(), 0.0f);
    EXPECT_EQ(Object("Btn_Music").image->picture, Picture("ui/btn_music_off"));
    ASSERT_TRUE(driver_->Tap("Btn_Music"));
    EXPECT_EQ(music.volume(), 0.2f);
    EXPECT_EQ(Object("Btn_Music").image->picture, Object("Btn_Music").FindController<ToggleMusic>()->MusicOn);
    EXPECT_EQ(Object("Btn_Music").image->picture, Picture("ui/btn_music_on"));
}

struct SwitchCase {
    const char* label;
    const char* source;
    const char* button;
    float volume_before;
    const char* picture_shown;  // when the screen starts
    float volume_after;         // after one press
    const char* picture_after;
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.label; }

// The pictures follow the volumes, compared exactly; a volume that is
// neither on nor off leaves the scene's picture and makes the press inert.
const SwitchCase kSwitches[] = {
    {"MusicOn", "BgMusic", "Btn_Music", 0.2f, "ui/btn_music_on", 0.0f, "ui/btn_music_off"},
    {"MusicOff", "BgMusic", "Btn_Music", 0.0f, "ui/btn_music_off", 0.2f, "ui/btn_music_on"},
    {"MusicInBetween", "BgMusic", "Btn_Music", 0.2001f, "ui/btn_music_on", 0.2001f, "ui/btn_music_on"},
    {"NamesOn", "ObjectAudio", "Btn_Audio", 1.0f, "ui/btn_sound_on", 0.0f, "ui/btn_sound_off"},
    {"NamesOff", "ObjectAudio", "Btn_Audio", 0.0f, "ui/btn_sound_off", 1.0f, "ui/btn_sound_on"},
    {"NamesInBetween", "ObjectAudio", "Btn_Audio", 0.5f, "ui/btn_sound_on", 0.5f, "ui/btn_sound_on"},
};

class SwitchTest : public SettingsPanelTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, TheButtonShowsItsSourcesVolumeAndAPressFlipsIt) {
    const SwitchCase& c = GetParam();
    AudioSource& source = *Object(c.source).audio();
    source.set_volume(c.volume_before);
    OpenScreen();
    EXPECT_EQ(Object(c.button).image->picture, Picture(c.picture_shown));

    OpenPanel();
    ASSERT_TRUE(driver_->Tap(c.button));
    EXPECT_EQ(source.volume(), c.volume_after);
    EXPECT_EQ(Object(c.button).image->picture, Picture(c.picture_after));
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Ui_17"});  // only the panel's own click
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace meadow
