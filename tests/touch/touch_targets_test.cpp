// Every button a child can press, measured in windows of every shape as
// if each filled the screen of a 7-inch device: each scene file as the game
// loads it, over the generated media and with the game's own controllers,
// once its entrance has settled; and the panels and popups that open over a
// scene. A button must be at least 12 mm on its shorter side (about 102 px
// on an 800 x 1280 tablet, 187 px on a 21:9 phone of 2560 x 1080), and lie
// wholly above the bottom 5 % of the screen, where a resting wrist presses
// by accident.

#include <gtest/gtest.h>

#include "platform/store/memory_store.h"
#include "state/stored_progress.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/autoplay.h"
#include "navigation/parental_gate.h"
#include "platform/headless/headless_driver.h"
#include "platform/loader/media_catalogue.h"
#include "platform/loader/scene_file_source.h"
#include "state/config.h"
#include "game/game_settings.h"
#include "game/game_setup.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

// The 7-inch tablet both ways, a 9:16 phone, 16:9 and 21:9 monitors and a square.
struct Window {
    int width, height;
};
constexpr Window kWindows[] = {{800, 1280}, {540, 960}, {1280, 800}, {1600, 900}, {2560, 1080}, {900, 900}};

constexpr float kScreenInches = 7;
constexpr float kShortestSideInches = 12 / 25.4f;

// 12 mm on a 7-inch screen of the window's shape, in window pixels.
float ShortestSide(Window w) {
    return kShortestSideInches * std::hypot(float(w.width), float(w.height)) / kScreenInches;
}
float WristZoneTop(Window w) { return w.height * 0.95f; }  // window pixels, y down

std::string Named(Window w) { return std::to_string(w.width) + "x" + std::to_string(w.height); }

// A scene file holds {"objects": [...]}; the folder also keeps the game's
// settings file, which is no scene.
std::vector<std::string> SceneFileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        if (file.is_object() && file.contains("objects")) names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Pixels(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

class TouchTargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(fs::path("scenes") / (std::string(kStartupScene) + ".json")))
            << "run the tests from the build folder";
        std::string error;
        auto loaded = MediaCatalogue::FromManifestFile("media/media.json", log_.log(), error);
        ASSERT_TRUE(loaded) << error;
        media_ = std::move(*loaded);
        RegisterGameControllers(registry_);
        scenes_ = std::make_unique<SceneFileSource>("scenes", media_, registry_, log_.log());
    }
    void TearDown() override {
        settings_shared_.Reset();
        driver_.reset();
        Config::ResetToProcessStart();
    }

    // A fresh game in the window: the start-up scene first, as the game
    // opens it (it keeps the voices and publishes the pictures), then the
    // scene, with a category chosen for a board and a board to return to
    // for the bonus scene.
    void Open(const std::string& scene, Window window, int players = 1) {
        window_ = window;
        settings_shared_.Reset();
        driver_.reset();
        Config::ResetToProcessStart();
        Config::SpriteListName = "2";
        Config::PreviousScene = "GameScene_Easy";
        HeadlessDriver::Options options;
        options.width = window.width;
        options.height = window.height;
        options.log = &log_.log();
        // A full set of stickers won, so the sticker book shows a button on
        // every place of its cupboard.
        progress_ = MemoryStore();
        progress_.SetInt(kStickerIndexKey, 16);
        progress_.SetInt(kStickerPlacesKey, 0xFFFF);
        progress_.SetInt(kPlayerCountKey, players);
        options.store = &progress_;
        driver_ = std::make_unique<HeadlessDriver>(*scenes_, registry_, options);
        // A store page, so the rate-us dialog leads to the grown-ups' check.
        settings_shared_ = ShareGameSettings(driver_->engine(), GameSettings{"https://store.invalid/memory-meadow"});
        driver_->Load(kStartupScene);
        if (scene != kStartupScene) driver_->Load(scene);
        ASSERT_EQ(ActiveScene(), scene) << driver_->engine().scenes().last_load_error();
    }

    // Entrances play out; a board's preview is ended with its start button,
    // the way a child who cannot wait ends it.
    void Settle() {
        driver_->RunFor(3);
        if (Pressable("Btn_Start")) {
            EXPECT_TRUE(driver_->Tap("Btn_Start"));
        }
        driver_->RunFor(3);
    }

    bool Pressable(std::string_view name) const {
        const SceneObject* object = driver_->Find(name);
        return object && driver_->engine().IsPressable(*object);
    }

    const std::string& ActiveScene() const { return driver_->engine().scenes().active_scene_name(); }

    // One line for each button a child can press now that is too small or
    // sits in the wrist zone; `checked` counts the buttons measured. A
    // button parked out of sight or under a panel is measured where a child
    // meets it: in the panel once open, on the screen once the panel is shut.
    std::vector<std::string> Offenders(const std::string& where, int& checked) {
        std::vector<std::string> offenders;
        const Camera& camera = driver_->engine().camera();
        const float pixels_per_unit = camera.pixels_per_unit();
        for (const SceneObject* o : driver_->engine().PressableObjects()) {
            ++checked;
            const Transform2D world = o->world_transform();
            const float width = o->image->DrawWidth() * std::fabs(world.scale.x) * pixels_per_unit;
            const float height = o->image->DrawHeight() * std::fabs(world.scale.y) * pixels_per_unit;
            const ScreenPoint centre = camera.WorldToScreen(world.position);
            const std::string name = where + " at " + Named(window_) + ": " + o->name();
            const float shorter = std::min(width, height), least = ShortestSide(window_);
            if (shorter < least)
                offenders.push_back(name + " is " + Pixels(width) + " x " + Pixels(height) + " px, " +
                                    Pixels(least - shorter) + " px short of " + Pixels(least) + " on its shorter side");
            const float bottom = centre.y + height / 2, wrist = WristZoneTop(window_);
            if (bottom > wrist)
                offenders.push_back(name + " reaches down to " + Pixels(bottom) + " px, " + Pixels(bottom - wrist) +
                                    " px into the bottom 5 % (below " + Pixels(wrist) + " px)");
        }
        return offenders;
    }

    void ExpectWellSized(const std::string& where) {
        int checked = 0;
        const std::vector<std::string> offenders = Offenders(where, checked);
        EXPECT_GT(checked, 0) << where << ": no button to press";
        std::string list;
        for (const std::string& line : offenders) list += "\n  " + line;
        EXPECT_TRUE(offenders.empty()) << list;
    }

    // A picture's box in window pixels (y down): left, top, right, bottom;
    // `scale` in place of its own, and `lift` world units above it.
    struct Box {
        float left, top, right, bottom;
    };
    Box BoxOf(const SceneObject& o, float scale, float lift = 0) const {
        const Camera& camera = driver_->engine().camera();
        const float ppu = camera.pixels_per_unit();
        const ScreenPoint centre = camera.WorldToScreen(o.world_transform().position);
        const float half_w = o.image->DrawWidth() * scale * ppu / 2, half_h = o.image->DrawHeight() * scale * ppu / 2;
        return {centre.x - half_w, centre.y - half_h - lift * ppu, centre.x + half_w, centre.y + half_h};
    }
    Box BoxOf(const SceneObject& o) const { return BoxOf(o, std::fabs(o.world_transform().scale.y)); }
    static bool Overlap(const Box& a, const Box& b) {
        return std::min(a.right, b.right) - std::max(a.left, b.left) > 0.5f &&
               std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > 0.5f;
    }
    // One line for each of `pictures` that comes closer than 3 % of the
    // short side to an edge of the window or lies over a button.
    std::vector<std::string> Crowding(const std::string& where, const std::vector<std::pair<std::string, Box>>& pictures) {
        std::vector<std::string> lines;
        const float margin = 0.03f * std::min(window_.width, window_.height);
        for (const auto& [name, box] : pictures) {
            const std::string at = where + " at " + Named(window_) + ": " + name;
            if (box.left < margin - 0.5f || box.top < margin - 0.5f || box.right > window_.width - margin + 0.5f ||
                box.bottom > window_.height - margin + 0.5f)
                lines.push_back(at + " comes closer than " + Pixels(margin) + " px to an edge");
            for (const SceneObject* button : driver_->engine().PressableObjects())
                if (Overlap(box, BoxOf(*button))) lines.push_back(at + " lies over " + button->name());
        }
        return lines;
    }

    CapturedLog log_;
    MediaCatalogue media_;
    ControllerRegistry registry_;
    std::unique_ptr<SceneFileSource> scenes_;
    MemoryStore progress_;
    std::unique_ptr<HeadlessDriver> driver_;
    Subscription settings_shared_;
    Window window_{};
};

TEST_F(TouchTargetsTest, EverySceneFileHasOnlyLargeButtonsAboveTheWristZoneInEveryWindow) {
    const std::vector<std::string> scenes = SceneFileNames("scenes");
    ASSERT_FALSE(scenes.empty());
    for (const Window window : kWindows)
        for (const std::string& scene : scenes) {
            SCOPED_TRACE(scene + " at " + Named(window));
            Open(scene, window);
            if (HasFatalFailure()) return;
            Settle();
            ASSERT_EQ(ActiveScene(), scene) << "the scene left by itself while settling";
            ExpectWellSized(scene);
        }
}

// What opens over a scene only when pressed: a panel's buttons are measured
// where the panel comes to rest.
struct Opened {
    const char* scene;
    std::vector<const char*> presses;
    const char* what;
    const char* shown_button;  // proves it is open
    bool answer_the_check = false;  // a grown-up answers the check after the presses
};

TEST_F(TouchTargetsTest, PanelsAndDialogsHaveOnlyLargeButtonsAboveTheWristZoneInEveryWindow) {
    const Opened cases[] = {
        {"CategoryScene", {"Btn_Settings"}, "settings panel", "Btn_CloseSettings"},
        {"CategoryScene", {"Btn_Rate"}, "rate-us dialog", "Btn_Review"},
        {"CategoryScene", {"Btn_Rate", "Btn_Review"}, "grown-ups' check", "Btn_CloseGate"},
        {"CategoryScene", {"Btn_GrownUps"}, "grown-ups' corner", "Btn_CloseCorner", true},
        // The keys that rest after three wrong answers give way to their notice.
        {"CategoryScene", {"Btn_GrownUps"}, "grown-ups' check at rest", "Btn_CloseGate"},
    };
    for (const Window window : kWindows)
        for (const Opened& opened : cases) {
            const std::string where = std::string(opened.scene) + " (" + opened.what + ")";
            SCOPED_TRACE(where + " at " + Named(window));
            Open(opened.scene, window);
            if (HasFatalFailure()) return;
            Settle();
            for (const char* press : opened.presses) {
                ASSERT_TRUE(driver_->Tap(press)) << press << " could not be pressed";
                driver_->RunFor(3);
            }
            if (SceneObject* gate = driver_->Find("ParentalGate"); gate && gate->active_self()) {
                const ParentalGate& check = *gate->FindController<ParentalGate>();
                for (int tries = opened.answer_the_check ? 1 : kGateTriesBeforeRest; tries > 0; --tries) {
                    const int sum = check.right_answer();
                    for (char digit : std::to_string(opened.answer_the_check ? sum : sum + 1))
                        ASSERT_TRUE(driver_->Tap(std::string("Gate_Key") + digit));
                }
                driver_->RunFor(1);
            }
            ASSERT_TRUE(Pressable(opened.shown_button)) << "the " << opened.what << " did not open";
            ExpectWellSized(where);
        }
}

// The win popup's next button, on a level the game plays by itself.
TEST_F(TouchTargetsTest, TheWinPopupOfEveryBoardHasOnlyLargeButtonsAboveTheWristZoneInEveryWindow) {
    for (const Window window : kWindows)
        for (const char* board : {"GameScene_Tiny", "GameScene_Easy", "GameScene_Normal", "GameScene_Hard"}) {
            SCOPED_TRACE(std::string(board) + " at " + Named(window));
            Open(board, window);
            if (HasFatalFailure()) return;
            Autoplay autoplay(driver_->engine(), AutoplayMode::Perfect, 1, kStartupScene);
            const double give_up = driver_->now() + 90;
            while (!Pressable("Btn_Next") && !driver_->engine().clock().Reached(give_up)) {
                autoplay.BeforeFrame();
                driver_->Step();
            }
            ASSERT_TRUE(Pressable("Btn_Next")) << "no level won in 90 s of play";
            driver_->RunFor(1.5);  // the popup grows in
            ASSERT_TRUE(Pressable("Btn_Next")) << "the popup went before it had settled";
            ExpectWellSized(std::string(board) + " (win popup)");
        }
}

// Two children's badges: in play, each at the size of the turn's badge and
// at the top of its hop, they stay on the screen, off every button and off
// each other; on the win card they and their crowns keep off the next
// button.
TEST_F(TouchTargetsTest, TwoPlayersBadgesKeepOnTheScreenAndOffEveryButtonInEveryWindow) {
    constexpr float kHop = 0.1f;  // the turn badge's hop
    for (const Window window : kWindows)
        for (const char* board : {"GameScene_Easy", "GameScene_Normal", "GameScene_Hard"}) {
            SCOPED_TRACE(std::string(board) + " at " + Named(window));
            Open(board, window, 2);
            if (HasFatalFailure()) return;
            Settle();
            const SceneObject* badges[] = {driver_->Find("PlayerBadge1"), driver_->Find("PlayerBadge2")};
            ASSERT_TRUE(badges[0] && badges[1] && badges[0]->active_in_hierarchy() && badges[1]->active_in_hierarchy());
            const float turn = std::fabs(badges[Config::PlayerTurn]->world_transform().scale.y);
            const float other = std::fabs(badges[1 - Config::PlayerTurn]->world_transform().scale.y);
            ASSERT_GT(turn, other) << "the turn's badge is not the large one";
            std::vector<std::pair<std::string, Box>> pictures;
            for (const SceneObject* badge : badges) pictures.emplace_back(badge->name(), BoxOf(*badge, turn, kHop));
            std::vector<std::string> lines = Crowding(board, pictures);
            for (int large = 0; large < 2; ++large)
                if (Overlap(BoxOf(*badges[large], turn), BoxOf(*badges[1 - large], other)))
                    lines.push_back(Named(window) + ": the badges overlap while " + badges[large]->name() + " is large");

            Autoplay autoplay(driver_->engine(), AutoplayMode::Perfect, 1, kStartupScene);
            const double give_up = driver_->now() + 90;
            while (!Pressable("Btn_Next") && !driver_->engine().clock().Reached(give_up)) {
                autoplay.BeforeFrame();
                driver_->Step();
            }
            ASSERT_TRUE(Pressable("Btn_Next")) << "no level won in 90 s of play";
            driver_->RunFor(1.5);  // the card and its badges grow in
            pictures.clear();
            for (const char* name : {"WinPlayer1", "WinPlayer2", "WinCrown1", "WinCrown2"})
                if (const SceneObject* o = driver_->Find(name); o && o->active_in_hierarchy())
                    pictures.emplace_back(name, BoxOf(*o));
            EXPECT_GE(pictures.size(), 3u) << "the win card shows too few badges and crowns";
            for (const std::string& line : Crowding(std::string(board) + " (win card)", pictures)) lines.push_back(line);
            std::string list;
            for (const std::string& line : lines) list += "\n  " + line;
            EXPECT_TRUE(lines.empty()) << list;
        }
}

}  // namespace
}  // namespace meadow
