#include "navigation/menu_controller.h"

#include <string>

#include "menus/button_animation.h"
#include "navigation/initiate.h"
#include "platform/app/app_services.h"
#include "platform/engine/engine.h"
#include "state/config.h"
#include "state/sound_bank.h"
#include "state/stored_progress.h"

namespace meadow {

namespace {

// Menus change quickly; leaving a won board takes a calmer second.
constexpr float kQuickDamp = 6.f;
constexpr float kCalmDamp = 2.5f;

constexpr const char* kCategoryScene = "CategoryScene";
constexpr const char* kObjectsMenu = "Objects_Menu";
constexpr const char* kBonusScene = "BonusScene";
constexpr int kBonusPrice = 100;

}  // namespace

void MenuController::OnCreate() {
    quit_ = engine().app().quit_notice().Subscribe([this] { SaveData(); });
}

void MenuController::Start() {
    SceneManager& scenes = engine().scenes();
    AudioObject = scenes.Find("AudioSource");
    audioSource = AudioObject ? AudioObject->audio() : nullptr;
    if (scenes.active_scene_name() == kCategoryScene) Rateuscanvas = scenes.Find("RateUs_canvas");
}

void MenuController::OnDestroy() { quit_.Reset(); }

void MenuController::LoadCatagoryScene() {
    PlayByName(UiSounds, "Ui_17", audioSource);
    Initiate::Fade(engine(), kCategoryScene, kBlack, kQuickDamp);
}

void MenuController::LoadOMenu() {
    PlayByName(UiSounds, "Ui_2", audioSource);
    Initiate::Fade(engine(), kObjectsMenu, kBlack, kQuickDamp);
}

void MenuController::GameSceneEasy(SceneObject* Btn) {
    ChooseDifficulty(Btn, "GameScene_Easy", true, false, false);
}

void MenuController::GameSceneNormal(SceneObject* Btn) {
    ChooseDifficulty(Btn, "GameScene_Normal", false, true, false);
}

void MenuController::GameSceneHard(SceneObject* Btn) {
    ChooseDifficulty(Btn, "GameScene_Hard", false, false, true);
}

void MenuController::ChooseDifficulty(SceneObject* Btn, const char* scene, bool easy, bool normal, bool hard) {
    PlayGameSceneAudio();
    Config::GameModeName = scene;
    if (Btn && Btn->image) {
        Btn->image->shown = true;
    } else {
        engine().log().Error("difficulty button for \"" + std::string(scene) + "\" is missing or has no highlight");
    }
    Config::Easy = easy;
    Config::Normal = normal;
    Config::Hard = hard;
    if (ButtonAnimation* screen = object().FindController<ButtonAnimation>()) {
        screen->SetColor();
    } else {
        engine().log().Error("\"" + object().name() + "\" carries no ButtonAnimation to light the difficulty");
    }
}

void MenuController::LoadSceneWithSprites(SceneObject* NameObject) {
    SelectByNameAndPlay(UiSounds, "Ui_17", audioSource);
    if (!NameObject) {
        engine().log().Error("category button passed no object; staying on this screen");
        return;
    }
    Config::SpriteListName = NameObject->name();
    engine().log().Debug(Config::SpriteListName);
    Initiate::Fade(engine(), Config::GameModeName, kBlack, kQuickDamp);
}

// The flag also keeps the board from taking the 100 coins for a bonus visit
// of its own after this press has already paid for one: a child's coins are
// spent once per press, never twice.
void MenuController::ReloadScene() {
    Config::NextClicked = true;
    PlayByName(UiSounds, "b_18", audioSource);
    const std::string& current = engine().scenes().active_scene_name();
    std::string target = current;
    if (Config::CoinsCount >= kBonusPrice) {
        Config::CoinsCount -= kBonusPrice;
        Config::PreviousScene = current;
        target = kBonusScene;
    }
    Initiate::Fade(engine(), target, kBlack, kCalmDamp);
}

void MenuController::LoadPreviousScene() {
    Config::backfrombonus = true;
    std::string target = Config::PreviousScene;
    if (target.empty()) {
        // Only reachable through a faulty start; the chosen board is the
        // nearest sensible way back.
        engine().log().Error("no board to return to from the bonus scene; going to \"" + Config::GameModeName + "\"");
        target = Config::GameModeName;
    }
    Initiate::Fade(engine(), target, kBlack, kCalmDamp);
}

void MenuController::PlayGameSceneAudio() { SelectByNameAndPlay(UiSounds, "Ui_11", audioSource); }

void MenuController::SaveData() {
    if (!::meadow::SaveData(engine().store())) engine().log().Warning("progress could not be saved");
}

}  // namespace meadow
