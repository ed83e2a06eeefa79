#pragma once
// The difficulty screen as its scene file lays it out, with the game's real
// pictures, for tests of its panels: the rate-us dialog, the grown-ups'
// check and corner, and quitting. Run from the build folder.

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
#include "navigation/grown_ups_corner.h"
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

namespace meadow::testing {

inline constexpr const char* kStorePage = "https://store.invalid/memory-meadow";

inline ClipRef Clip(std::string name) { return std::make_shared<AudioClip>(AudioClip{std::move(name), 0.3, ""}); }

class CategoryScreenTest : public ::testing::Test {
protected:
    CategoryScreenTest() {
        media_ = GeneratedMedia(log_.log());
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
        shared_ = ShareGameSettings(driver_->engine(), GameSettings{store_page_});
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
    GrownUpsCorner& Corner() { return *Object("GrownUpsCorner").FindController<GrownUpsCorner>(); }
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
    // Types an answer on the check's keypad, a key at a time as a finger
    // would; false when a key could not be pressed.
    bool TypeOnTheGate(const std::string& digits) {
        for (char digit : digits)
            if (!driver_->Tap(std::string("Gate_Key") + digit)) return false;
        return true;
    }
    // The sum as a grown-up reads it off the screen: from the digit
    // pictures, which show without the game's font.
    int SumOnScreen() {
        int number = 0;
        std::vector<int> digits;
        for (const char* name : {"Gate_Sum0", "Gate_Sum1", "Gate_Sum2", "Gate_Sum3"}) {
            const std::string& picture = Object(name).image->picture_name();
            const std::string prefix = "gate_digit_";
            if (picture.size() != prefix.size() + 1 || picture.rfind(prefix, 0) != 0) return -1;
            digits.push_back(picture.back() - '0');
        }
        number = (10 * digits[0] + digits[1]) + (10 * digits[2] + digits[3]);
        return number;
    }
    std::string RightAnswer() { return std::to_string(SumOnScreen()); }
    std::string WrongAnswer() { return std::to_string(SumOnScreen() == 100 ? 101 : SumOnScreen() - 1); }

    // The store page the game is given; a test may clear it in its constructor.
    std::string store_page_ = kStorePage;
    MediaCatalogue media_;
    ControllerRegistry registry_;
    CapturedLog log_;
    MenuSceneSource source_{media_, registry_, log_.log()};
    std::vector<std::string> opened_;
    std::unique_ptr<HeadlessDriver> driver_;
    Subscription shared_;
};

}  // namespace meadow::testing
