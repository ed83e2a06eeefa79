#pragma once
// The bonus scene as its scene file lays it out, with pictures and clips
// made by hand, after a boot scene that leaves the interface source behind
// as the start-up scene does, and a bare board to come back to that counts
// its starts. A test may put a scene written in code in the file's place.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bonus/controller_bonus.h"
#include "bonus/register_bonus.h"
#include "navigation/register_navigation.h"
#include "platform/headless/headless_driver.h"
#include "platform/loader/media_catalogue.h"
#include "platform/loader/scene_file_source.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace meadow::testing {

inline constexpr const char* kBoard = "GameScene_Easy";
// After the third tap: the sticker lands in its slot at 3 s, the child may
// look at the cupboard for 3 s more, and the fade back takes about a second.
inline constexpr double kLandedAfterThirdTap = 3.0;
inline constexpr double kReturnStartsAfterThirdTap = 6.0;
inline constexpr double kBoardBackAfterThirdTap = 7.5;
inline const std::vector<std::string> kBonusClipNames{"egg_open", "crushed", "egg shake",
                                                      "drag",     "trinkels", "surprise_voice"};

class BonusSceneTest : public ::testing::Test {
protected:
    class Source : public SceneSource {
    public:
        explicit Source(BonusSceneTest& test)
            : test_(test), files_("scenes", test.media_, test.registry_, test.log_.log()) {}
        bool Build(const std::string& name, SceneBuilder& b, std::string& error) override {
            if (name == "Boot") {
                b.AddAudioSource(b.AddObject("AudioSource"));
                return true;
            }
            if (name == kBoard) {
                auto& board = b.AddController<ProbeController>(b.AddObject("Board"), "Probe");
                board.events = &test_.events_;
                board.label = "board";
                return true;
            }
            if (name == "BonusScene" && test_.scene_in_code_) {
                test_.scene_in_code_(b);
                return true;
            }
            return files_.Build(name, b, error);
        }

    private:
        BonusSceneTest& test_;
        SceneFileSource files_;
    };

    BonusSceneTest() {
        AddPicture("ui/bg_bonus", "bg_bonus", 7.5f, 13.4f);
        AddPicture("ui/bg_bonus_wide", "bg_bonus_wide", 17.8f, 7.5f);
        AddPicture("ui/btn_back", "btn_back", 1.4f, 1.4f);
        AddPicture("bonus/cupboard", "cupboard", 7, 7);
        AddPicture("bonus/slot_empty", "slot_empty", 1.3f, 1.3f);
        AddPicture("effects/sparkle", "sparkle", 2, 2);
        std::vector<std::string> stickers;
        for (int n = 1; n <= 32; ++n)
            stickers.push_back(AddPicture("stickers/" + std::to_string(n), std::to_string(n)));
        media_.AddSet("stickers", stickers);
        for (int look = 0; look < 4; ++look) {
            std::vector<std::string> pictures;
            for (const char* part : {"whole", "unused", "cracked"}) {
                const std::string id = "eggs/" + std::to_string(look) + "/" + part;
                pictures.push_back(AddPicture(id, "egg_" + std::to_string(look) + "_" + part, 1.6f, 2.0f));
            }
            media_.AddSet("eggs/" + std::to_string(look), pictures);
        }
        media_.AddSet("end_eggs", {AddPicture("eggs/end/0", "egg_end_0", 1.6f, 2.0f),
                                   AddPicture("eggs/end/1", "egg_end_1", 1.6f, 2.0f)});
        std::vector<std::string> clips;
        for (const std::string& name : kBonusClipNames) {
            clips.push_back("bonus/" + name);
            media_.AddClip(clips.back(), {name, 0.4, ""});
        }
        media_.AddBank("bonus", clips);
        RegisterBonusControllers(registry_);
        RegisterNavigation(registry_);  // the scene's back button and quit-time save
        HeadlessDriver::Options options;
        options.log = &log_.log();
        driver_ = std::make_unique<HeadlessDriver>(source_, registry_, options);
    }

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("scenes/BonusScene.json")) << "run the tests from the build folder";
        Config::ResetToProcessStart();
        Config::PreviousScene = kBoard;
        driver_->Load("Boot");
        driver_->engine().scenes().MakePersistent(*driver_->Find("AudioSource"));
    }
    void TearDown() override { Config::ResetToProcessStart(); }

    HeadlessDriver& Driver() { return *driver_; }
    Engine& engine() { return driver_->engine(); }
    const std::string& ActiveScene() const { return driver_->engine().scenes().active_scene_name(); }

    void Visit() {
        driver_->Load("BonusScene");
        ASSERT_EQ(ActiveScene(), "BonusScene") << driver_->engine().scenes().last_load_error();
    }
    // Waits for the egg to land and stop shaking, then taps it three times
    // half a second apart. Returns the game time of the third tap.
    double TapEggThreeTimes() {
        driver_->RunFor(1.7);
        EXPECT_TRUE(driver_->Tap("Egg"));
        driver_->RunFor(0.5);
        EXPECT_TRUE(driver_->Tap("Egg"));
        driver_->RunFor(0.5);
        const double third = driver_->now();
        EXPECT_TRUE(driver_->Tap("Egg"));
        return third;
    }
    // Steps until the game time `at` has been reached.
    void RunUntil(double at) {
        while (!driver_->engine().clock().Reached(at)) driver_->Step();
    }
    // A whole visit: the egg opened and the sticker won, back on the board.
    void PlayVisit() {
        Visit();
        const double third = TapEggThreeTimes();
        RunUntil(third + kBoardBackAfterThirdTap);
        ASSERT_EQ(ActiveScene(), kBoard);
    }

    SceneObject& Object(std::string_view name) {
        SceneObject* object = driver_->Find(name);
        if (!object) ADD_FAILURE() << "no object " << name;
        return *object;
    }
    SceneObject& Egg() { return Object("Egg"); }
    SceneObject& Sticker() { return Object("Sticker"); }
    SceneObject& Slot(int number) { return Object("Slot" + std::to_string(number)); }
    std::string EggPicture() { return Egg().image->picture_name(); }
    std::string StickerPicture() { return Sticker().image->picture_name(); }
    // The numbers of the cupboard slots that show their sticker.
    std::vector<int> ShownSlots() {
        std::vector<int> shown;
        for (int n = 1; n <= 32; ++n)
            if (Slot(n).image->shown) shown.push_back(n);
        return shown;
    }
    int BoardStarts() const { return static_cast<int>(std::count(events_.begin(), events_.end(), "board start")); }
    int ErrorLines() const {
        return static_cast<int>(std::count_if(log_.lines().begin(), log_.lines().end(),
                                              [](const std::string& line) { return line.starts_with("error"); }));
    }
    static void SetFirstFlags(int count) {
        for (int i = 0; i < 16; ++i) Config::StickerStatus[static_cast<std::size_t>(i)] = i < count;
    }

    std::string AddPicture(const std::string& id, std::string name, float width = 1.2f, float height = 1.2f) {
        media_.AddPicture(id, {std::move(name), "", width, height});
        return id;
    }

    std::vector<std::string> events_;
    CapturedLog log_;
    MediaCatalogue media_;
    ControllerRegistry registry_;
    std::function<void(SceneBuilder&)> scene_in_code_;
    Source source_{*this};
    std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace meadow::testing
