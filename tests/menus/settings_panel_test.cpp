// The difficulty screen's settings panel and its music and spoken-name
// switches, on the screen as its scene file lays it out with the game's
// real pictures.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/button_animation.h"
#include "menus/toggle_music.h"
#include "support/category_screen.h"
#include "state/asset_catalogue.h"
#include "state/config.h"

namespace meadow {
namespace {

// The difficulty screen of the grown-ups' tests, with the settings panel's own views.
class SettingsPanelTest : public testing::CategoryScreenTest {
protected:
    // Loads the screen again and lets its entrance finish.
    void OpenScreen() {
        Open("CategoryScene");
        driver_->RunFor(1.2);
    }
    void OpenPanel() {
        ASSERT_TRUE(driver_->Tap("Btn_Settings"));
        driver_->RunFor(1.0);
    }
    ButtonAnimation& Screen() { return *Object("Menu").FindController<ButtonAnimation>(); }
    bool BackdropShown() { return Object("Settings").image->shown; }
    PictureRef Picture(const char* id) const { return media_.FindPicture(id); }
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
