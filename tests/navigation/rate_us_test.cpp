// The difficulty screen's rate-us dialog, the grown-ups' check in front of
// the store page, and quitting from the settings panel, on the screen as its
// scene file lays it out with the game's real pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "menus/register_menus.h"
#include "navigation/menu_controller.h"
#include "navigation/parental_gate.h"
#include "navigation/register_navigation.h"
#include "platform/audio/audio_source.h"
#include "platform/headless/headless_driver.h"
#include "platform/loader/media_catalogue.h"
#include "platform/loader/scene_file_source.h"
#include "support/menu_scene_source.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "game/game_settings.h"
#include "state/stored_progress.h"

namespace meadow {
namespace {

constexpr const char* kStorePage = "https://example.org/memory-meadow";

ClipRef Clip(std::string name) { return std::make_shared<AudioClip>(AudioClip{std::move(name), 0.3, ""}); }

class RateUsTest : public ::testing::Test {
protected:
    RateUsTest() {
        media_ = testing::GeneratedMedia(log_.log());
        // The audio objects at their start-up volumes, as the start-up scene leaves them.
        source_.Add("Boot", [](SceneBuilder& b) {
            b.AddAudioSource(b.AddObject("AudioSource"));
            b.AddAudioSource(b.AddObject("BgMusic")).set_volume(0.2f);
            b.AddAudioSource(b.AddObject("ObjectAudio")).set_volume(1.0f);
        });
        // A screen with a navigation controller and nothing else.
        source_.Add("Plain", [](SceneBuilder& b) {
            b.AddController<MenuController>(b.AddObject("Menu"), "MenuController");
        });
        RegisterNavigation(registry_);
        RegisterMenus(registry_);
    }

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("scenes/CategoryScene.json") && std::filesystem::exists("media/media.json"))
            << "run the tests from the build folder";
        Config::ResetToProcessStart();
        AssetCatalogue::UiSounds =
            std::make_shared<const SoundBank>(SoundBank{Clip("Ui_17"), Clip("Ui_10"), Clip("Ui_11")});
        HeadlessDriver::Options options;
        options.url_opener = [this](const std::string& address) {
            opened_.push_back(address);
            return true;
        };
        driver_ = std::make_unique<HeadlessDriver>(source_, registry_, options);
        shared_ = ShareGameSettings(driver_->engine(), GameSettings{kStorePage});
        driver_->Load("Boot");
        for (const char* name : {"AudioSource", "BgMusic", "ObjectAudio"})
            driver_->engine().scenes().MakePersistent(*driver_->Find(name));
        Open("CategoryScene");
        driver_->RunFor(1.2);  // past the entrance
    }
    void TearDown() override {
        driver_.reset();
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    void Open(const std::string& scene) {
        driver_->Load(scene);
        ASSERT_EQ(driver_->engine().scenes().active_scene_name(), scene)
            << driver_->engine().scenes().last_load_error();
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
    MenuController& Menu() { return *Object("Menu").FindController<MenuController>(); }
    ParentalGate& Gate() { return *Object("ParentalGate").FindController<ParentalGate>(); }
    SceneObject& Panel() { return Object("RatePanel"); }
    bool DialogShown() { return Object("RateUs_canvas").image->shown && Panel().active_self(); }
    std::vector<std::string> Clicks() { return driver_->mixer().ClipsHeard("AudioSource"); }
    // When each start of the clip on the interface source was heard.
    std::vector<double> TimesOf(const std::string& clip) {
        std::vector<double> times;
        for (const AudioStart& start : driver_->audio_record())
            if (start.source_name == "AudioSource" && start.clip == clip) times.push_back(start.time);
        return times;
    }

    // Opens the dialog, asks for the store page and waits for the check.
    void ReachTheGate() {
        ASSERT_TRUE(driver_->Tap("Btn_Rate"));
        driver_->RunFor(1.2);
        ASSERT_TRUE(driver_->Tap("Btn_Review"));
        driver_->RunFor(0.5);
        ASSERT_TRUE(Gate().is_open());
    }
    // The name of a number button offering the right sum, or a wrong one.
    std::string AnswerButton(bool right) {
        const std::vector<int>& offered = Gate().offered();
        for (std::size_t i = 0; i < offered.size(); ++i)
            if ((offered[i] == Gate().right_answer()) == right) return "Gate_Answer" + std::to_string(i);
        ADD_FAILURE() << "no " << (right ? "right" : "wrong") << " number on offer";
        return "";
    }

    MediaCatalogue media_;
    ControllerRegistry registry_;
    CapturedLog log_;
    testing::MenuSceneSource source_{media_, registry_, log_.log()};
    std::vector<std::string> opened_;
    std::unique_ptr<HeadlessDriver> driver_;
    Subscription shared_;
};

TEST_F(RateUsTest, WithTheSettingsPanelOpenTheDialogComesInOnlyOnceThePanelHasClosed) {
    ASSERT_TRUE(driver_->Tap("Btn_Settings"));
    driver_->RunFor(1.0);
    driver_->mixer().ClearRecord();

    Menu().EnableRateus();
    const double pressed = driver_->now();
    EXPECT_FALSE(Config::SettingsOpen);
    driver_->Step();
    EXPECT_TRUE(driver_->engine().tweens().IsTweening(Object("SettingsCard"), TweenProperty::Position));

    StepUntilJustBefore(pressed + 1.0);
    EXPECT_TRUE(Object("Settings").image->shown);
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(Clicks().empty());  // the settings close without their click
    driver_->Step();
    EXPECT_FALSE(Object("Settings").image->shown);
    EXPECT_GT(Object("SettingsCard").world_position().y, 5.f);
    EXPECT_TRUE(DialogShown());
    ASSERT_EQ(TimesOf("Ui_17").size(), 1u);
    EXPECT_NEAR(TimesOf("Ui_17")[0], pressed + 1.0, driver_->frame_time());

    driver_->RunFor(1.0);
    EXPECT_EQ(Panel().world_position(), (Vec3{0, 0, 0}));
    // Closed by the dialog, the panel opens again as ever once the dialog is gone.
    ASSERT_TRUE(driver_->Tap("Btn_CloseRate"));
    driver_->RunFor(0.6);
    ASSERT_TRUE(driver_->Tap("Btn_Settings"));
    EXPECT_TRUE(Config::SettingsOpen);
}

TEST_F(RateUsTest, AClosingHidesTheDialogHalfASecondInAndTheNextOpeningComesToRestAtTheOrigin) {
    ASSERT_TRUE(driver_->Tap("Btn_Rate"));
    EXPECT_TRUE(DialogShown());  // at once, with its click
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Ui_17"});
    driver_->RunFor(1.0);
    EXPECT_EQ(Panel().world_position(), (Vec3{0, 0, 0}));

    ASSERT_TRUE(driver_->Tap("Btn_CloseRate"));
    const double closed = TappedAt();
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Ui_17", "Ui_17"}));
    StepUntilJustBefore(closed + 0.5);
    EXPECT_TRUE(DialogShown());
    EXPECT_GT(Panel().world_position().y, 5.f);  // nearly out at the top
    driver_->Step();
    EXPECT_FALSE(Panel().active_self());
    EXPECT_FALSE(Object("RateUs_canvas").image->shown);
    EXPECT_EQ(Panel().world_position(), (Vec3{0, 0, 0}));
    driver_->RunFor(1.0);  // the rest of the flight would have carried it off
    EXPECT_EQ(Panel().world_position(), (Vec3{0, 0, 0}));

    ASSERT_TRUE(driver_->Tap("Btn_Rate"));
    EXPECT_TRUE(DialogShown());
    driver_->RunFor(1.0);
    EXPECT_EQ(Panel().world_position(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(driver_->engine().tweens().IsTweening(Panel(), TweenProperty::Position));
}

struct GateCase {
    const char* label;
    bool right;       // which number is pressed
    bool close;       // the close button instead of a number
    bool opens_page;
};

void PrintTo(const GateCase& c, std::ostream* out) { *out << c.label; }

class GateTest : public RateUsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, TheStorePageOpensOnlyForTheRightSum) {
    const GateCase& c = GetParam();
    ASSERT_TRUE(driver_->Tap("Btn_Rate"));
    driver_->RunFor(1.2);
    ASSERT_TRUE(driver_->Tap("Btn_Review"));
    const double asked = TappedAt();
    EXPECT_EQ(Clicks().back(), "Ui_10");
    StepUntilJustBefore(asked + 0.5);
    EXPECT_FALSE(Gate().is_open());
    driver_->Step();
    ASSERT_TRUE(Gate().is_open());
    EXPECT_EQ(Clicks().back(), "Ui_17");
    EXPECT_TRUE(opened_.empty());  // the page waits for the answer

    ASSERT_TRUE(driver_->Tap(c.close ? std::string("Btn_CloseGate") : AnswerButton(c.right)));
    EXPECT_FALSE(Gate().is_open());
    EXPECT_EQ(opened_, c.opens_page ? std::vector<std::string>{kStorePage} : std::vector<std::string>{});
    EXPECT_TRUE(DialogShown());  // back at the dialog
}

INSTANTIATE_TEST_SUITE_P(Answers, GateTest,
                         ::testing::Values(GateCase{"RightSum", true, false, true},
                                           GateCase{"WrongSum", false, false, false},
                                           GateCase{"Closed", false, true, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(RateUsTest, EveryShowingOfTheGateAsksANewSumWithExactlyOneRightNumber) {
    ReachTheGate();
    std::set<std::string> questions;
    for (int showing = 0; showing < 8; ++showing) {
        Gate().Close();
        Gate().Show(kStorePage);
        const std::string question = Object("Gate_Question").text->text;
        int first = 0, second = 0;
        ASSERT_EQ(std::sscanf(question.c_str(), "Grown-ups: what is %d + %d?", &first, &second), 2) << question;
        EXPECT_EQ(question, GateQuestion(first, second));
        EXPECT_GE(first, 10) << question;  // no sum a small child could count on fingers
        EXPECT_EQ(Gate().right_answer(), first + second);
        questions.insert(question);

        const std::vector<int>& offered = Gate().offered();
        ASSERT_EQ(offered.size(), 4u);
        EXPECT_EQ(std::count(offered.begin(), offered.end(), first + second), 1) << question;
        EXPECT_EQ(std::set<int>(offered.begin(), offered.end()).size(), 4u) << question;
        for (std::size_t i = 0; i < offered.size(); ++i)
            EXPECT_EQ(Object(("Gate_Answer" + std::to_string(i)).c_str()).text->text, std::to_string(offered[i]));
    }
    EXPECT_GE(questions.size(), 4u);
}

TEST_F(RateUsTest, AScreenWithoutTheGateOpensNoStorePage) {
    Open("Plain");
    Menu().ReviewApp();
    driver_->RunFor(1.0);
    EXPECT_EQ(Clicks().back(), "Ui_10");
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(driver_->captured_log().Contains("no grown-ups' check"));
}

// Small fingers: the buttons of every panel, once open, are at least 12 mm
// on a 7-inch tablet and clear of the bottom 5 % of a 3:4 tablet.
TEST_F(RateUsTest, TheButtonsOfEveryOpenPanelAreBigAndClearOfTheBottomEdge) {
    auto check = [&](const char* panel, std::vector<std::string> expected) {
        SCOPED_TRACE(panel);
        std::vector<std::string> found;
        VisitTree(Object(panel), [&](SceneObject& o) {
            if (!o.button || !o.image || !o.image->shown || !o.active_in_hierarchy()) return;
            found.push_back(o.name());
            const Transform2D world = o.world_transform();
            const float width = o.image->DrawWidth() * world.scale.x;
            const float height = o.image->DrawHeight() * world.scale.y;
            EXPECT_GE(std::min(width, height), 0.96f) << o.name();
            EXPECT_GE(world.position.y - height / 2, -4.5f) << o.name();
            EXPECT_LE(std::fabs(world.position.x) + width / 2, 3.75f) << o.name();
            EXPECT_LE(world.position.y + height / 2, 5.f) << o.name();
        });
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
    };
    ASSERT_TRUE(driver_->Tap("Btn_Settings"));
    driver_->RunFor(1.0);
    check("Settings", {"Btn_Music", "Btn_Audio", "Btn_Quit", "Btn_CloseSettings"});
    ASSERT_TRUE(driver_->Tap("Btn_CloseSettings"));
    driver_->RunFor(1.0);
    ReachTheGate();
    check("RateUs_canvas", {"Btn_CloseRate", "Btn_Review"});
    check("ParentalGate", {"Gate_Answer0", "Gate_Answer1", "Gate_Answer2", "Gate_Answer3", "Btn_CloseGate"});
}

TEST_F(RateUsTest, QuitPlaysItsClickThenEndsTheGameWithTheProgressSaved) {
    LoadStoredProgress(driver_->engine());  // as the start-up scene did
    Config::CoinsCount = 37;
    Config::EasylevelCount = 2;
    Config::NormallevelCount = 3;
    Config::HardlevelCount = 4;
    ASSERT_TRUE(driver_->Tap("Btn_Settings"));
    driver_->RunFor(1.0);
    ASSERT_TRUE(driver_->Tap("Btn_Quit"));
    const double pressed = TappedAt();
    EXPECT_EQ(Clicks().back(), "Ui_10");
    StepUntilJustBefore(pressed + 0.5);
    EXPECT_FALSE(driver_->app().quit_requested());
    driver_->Step();
    EXPECT_TRUE(driver_->app().quit_requested());

    driver_->engine().Shutdown();  // what the frame loop does once asked to stop
    EXPECT_EQ(driver_->store().GetInt(kCoinsKey, -1), 37);
    EXPECT_EQ(driver_->store().GetInt(kEasyLevelKey, -1), 2);
    EXPECT_EQ(driver_->store().GetInt(kNormalLevelKey, -1), 3);
    EXPECT_EQ(driver_->store().GetInt(kHardLevelKey, -1), 4);
}

}  // namespace
}  // namespace meadow
