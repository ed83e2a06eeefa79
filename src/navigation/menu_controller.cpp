#include "navigation/menu_controller.h"

#include <string>

#include "menus/button_animation.h"
#include "navigation/bonus_payment.h"
#include "navigation/initiate.h"
#include "navigation/parental_gate.h"
#include "navigation/play_time_limit.h"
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
constexpr const char* kStickerBook = "StickerBook";

// The rate-us dialog: its root's children by index.
constexpr std::size_t kRatePanel = 0;
constexpr std::size_t kRateEntry = 1;
constexpr std::size_t kRateExit = 2;
constexpr double kRateFlightSeconds = 1.0;
// The panel is hidden this far into its flight out: nearly all of the way
// on the curve, and the rest would never be seen.
constexpr double kRateHideAfter = 0.5;
// How long the settings panel takes to close before the dialog comes in.
constexpr double kSettingsCloseSeconds = 1.0;
// The click is heard before the game leaves the screen or the app.
constexpr double kLeaveDelay = 0.5;

constexpr const char* kSettingsPanel = "Settings";
constexpr const char* kQuitButton = "Btn_Quit";
constexpr const char* kQuitLabel = "Label_Quit";
constexpr const char* kParentalGate = "ParentalGate";
constexpr const char* kRateButton = "Btn_Rate";
constexpr const char* kRestScreen = "RestScreen";

}  // namespace

void MenuController::OnCreate() {
    quit_ = engine().app().quit_notice().Subscribe([this] { SaveData(); });
}

void MenuController::Start() {
    SceneManager& scenes = engine().scenes();
    AudioObject = scenes.Find("AudioSource");
    audioSource = AudioObject ? AudioObject->audio() : nullptr;
    if (scenes.active_scene_name() == kCategoryScene) Rateuscanvas = scenes.Find("RateUs_canvas");
    HideQuitWhereUnavailable();
    HideRateUsWithoutAPage();
    // The play time counts from the first screen on; once it is up, this
    // screen rests until a grown-up says otherwise.
    const bool rest = PlayTimeLimit::Of(engine()).due();
    if (SceneObject* screen = scenes.Find(kRestScreen)) screen->SetActive(rest);
}

void MenuController::EndRest() {
    AskAGrownUp("the rest goes on", [this] {
        PlayTimeLimit::Of(engine()).Rested();
        if (SceneObject* screen = engine().scenes().Find(kRestScreen)) screen->SetActive(false);
    });
}

// With no store page there is nothing to rate the game on: the star stays
// off the screen rather than leading to a dialog that opens nothing. It is
// hidden, not deactivated, since the screen's entrance activates it.
void MenuController::HideRateUsWithoutAPage() {
    if (!store_page_.empty()) return;
    if (SceneObject* star = engine().scenes().Find(kRateButton)) {
        if (star->image) star->image->shown = false;
        if (star->button) star->button->enabled = false;
    }
}

// A browser tab cannot be closed from inside it: there the settings panel
// shows no quit button at all, rather than one that does nothing.
void MenuController::HideQuitWhereUnavailable() {
    if (engine().app().quit_available()) return;
    for (const char* name : {kQuitButton, kQuitLabel})
        if (SceneObject* shown = engine().scenes().Find(name)) shown->SetActive(false);
}

void MenuController::OnDestroy() { quit_.Reset(); }

// A press of a way to another screen while the screen is already changing
// is let go: the child is on the way somewhere, and a second press must not
// choose, pay or fade again.

void MenuController::LoadCatagoryScene() {
    if (Initiate::Underway(engine())) return;
    PlayByName(UiSounds, "Ui_17", audioSource);
    Initiate::Fade(engine(), kCategoryScene, kBlack, kQuickDamp);
}

void MenuController::LoadOMenu() {
    if (Initiate::Underway(engine())) return;
    PlayByName(UiSounds, "Ui_2", audioSource);
    Initiate::Fade(engine(), kObjectsMenu, kBlack, kQuickDamp);
}

void MenuController::LoadStickerBook() {
    if (Initiate::Underway(engine())) return;
    PlayByName(UiSounds, "Ui_17", audioSource);
    Initiate::Fade(engine(), kStickerBook, kBlack, kQuickDamp);
}

void MenuController::GameSceneTiny(SceneObject* Btn) {
    ChooseDifficulty(Btn, "GameScene_Tiny", false, false, false, true);
}

void MenuController::GameSceneEasy(SceneObject* Btn) {
    ChooseDifficulty(Btn, "GameScene_Easy", true, false, false, false);
}

void MenuController::GameSceneNormal(SceneObject* Btn) {
    ChooseDifficulty(Btn, "GameScene_Normal", false, true, false, false);
}

void MenuController::GameSceneHard(SceneObject* Btn) {
    ChooseDifficulty(Btn, "GameScene_Hard", false, false, true, false);
}

void MenuController::ChooseDifficulty(SceneObject* Btn, const char* scene, bool easy, bool normal, bool hard,
                                      bool tiny) {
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
    Config::Tiny = tiny;
    if (ButtonAnimation* screen = object().FindController<ButtonAnimation>()) {
        screen->SetColor();
    } else {
        engine().log().Error("\"" + object().name() + "\" carries no ButtonAnimation to light the difficulty");
    }
}

void MenuController::LoadSceneWithSprites(SceneObject* NameObject) {
    if (Initiate::Underway(engine())) return;
    SelectByNameAndPlay(UiSounds, "Ui_17", audioSource);
    if (!NameObject) {
        engine().log().Error("category button passed no object; staying on this screen");
        return;
    }
    Config::SpriteListName = NameObject->name();
    engine().log().Debug(Config::SpriteListName);
    Initiate::Fade(engine(), Config::GameModeName, kBlack, kQuickDamp);
}

// The flag also keeps the board from paying for a bonus visit of its own
// after this press has already paid for one: a child's coins are spent once
// per press, never twice.
void MenuController::ReloadScene() {
    if (Initiate::Underway(engine())) return;
    Config::NextClicked = true;
    PlayByName(UiSounds, "b_18", audioSource);
    const std::string target = PayForBonusVisit(engine(), BonusPayer::NextButton)
                                   ? std::string(kBonusScene)
                                   : engine().scenes().active_scene_name();
    Initiate::Fade(engine(), target, kBlack, kCalmDamp);
}

void MenuController::LoadPreviousScene() {
    if (Initiate::Underway(engine())) return;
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

void MenuController::EnableRateus() { StartSequence(ExploreRateUs()); }

void MenuController::DisableRateus() { StartSequence(CloseRateus()); }

void MenuController::ReviewApp() { StartSequence(OpenAppPage()); }

void MenuController::CloseApp() { StartSequence(QuitApp()); }

SceneObject* MenuController::DialogPiece(std::size_t index) const {
    SceneObject* part = Rateuscanvas && index < Rateuscanvas->child_count() ? Rateuscanvas->child(index) : nullptr;
    if (!part) engine().log().Error("the rate-us dialog lacks its panel or one of its two markers");
    return part;
}

Sequence MenuController::ExploreRateUs() {
    if (Config::SettingsOpen) {
        // The settings panel closes as its own close control would close it,
        // only without the click: the dialog brings its own sound.
        ObjectRef settings = engine().scenes().Find(kSettingsPanel);
        if (settings) {
            engine().FireTrigger(*settings.get(), "CloseSettings");
        } else {
            engine().log().Error("the settings panel is open but there is no \"Settings\" object to close");
        }
        Config::SettingsOpen = false;
        co_await Wait{kSettingsCloseSeconds};
        if (settings && settings->image) settings->image->shown = false;
    }
    if (!Rateuscanvas) co_return;  // only the difficulty screen has the dialog
    SceneObject* panel = DialogPiece(kRatePanel);
    SceneObject* entry = DialogPiece(kRateEntry);
    if (!panel || !entry) co_return;

    if (Rateuscanvas->image) Rateuscanvas->image->shown = true;
    panel->SetActive(true);
    engine().tweens().MoveFrom(*panel, entry->world_position(),
                               {.duration = kRateFlightSeconds, .ease = Ease::OutExpo});
    PlayByName(UiSounds, "Ui_17", audioSource);
}

Sequence MenuController::CloseRateus() {
    if (!Rateuscanvas) co_return;
    ObjectRef panel = DialogPiece(kRatePanel);
    SceneObject* exit = DialogPiece(kRateExit);
    if (!panel || !exit) co_return;

    engine().tweens().MoveTo(*panel.get(), exit->world_position(),
                             {.duration = kRateFlightSeconds, .ease = Ease::OutExpo});
    PlayByName(UiSounds, "Ui_17", audioSource);
    co_await Wait{kRateHideAfter};
    if (!panel) co_return;
    // The unseen rest of the flight must not carry the panel away from its
    // resting place, or the next opening would come to rest out there.
    engine().tweens().Kill(*panel.get());
    panel->set_world_position({0, 0, 0});
    if (Rateuscanvas->image) Rateuscanvas->image->shown = false;
    panel->SetActive(false);
}

// Nothing leads a child out of the game: the page opens, and the game ends,
// only once a grown-up has answered the check of this screen, and a screen
// without one opens nothing and never quits.
bool MenuController::AskAGrownUp(const char* what, ParentalGate::Passed on_pass) {
    SceneObject* gate_object = engine().scenes().Find(kParentalGate);
    ParentalGate* gate = gate_object ? gate_object->FindController<ParentalGate>() : nullptr;
    if (!gate) {
        engine().log().Error(std::string("this screen has no grown-ups' check, so ") + what);
        return false;
    }
    gate->Show(std::move(on_pass));
    return true;
}

Sequence MenuController::OpenAppPage() {
    PlayByName(UiSounds, "Ui_10", audioSource);
    co_await Wait{kLeaveDelay};
    if (store_page_.empty()) {
        engine().log().Warning("no store page is set; the rate-us button opens nothing");
        co_return;
    }
    // The grown-up has what they came for: the dialog goes as the page opens.
    AskAGrownUp("the store page stays closed", [this] {
        engine().app().OpenWebAddress(store_page_);
        DisableRateus();
    });
}

Sequence MenuController::QuitApp() {
    PlayByName(UiSounds, "Ui_10", audioSource);
    co_await Wait{kLeaveDelay};
    // The frame loop ends after the frame of the right answer and sends the
    // quit notice, on which the progress is saved.
    AskAGrownUp("the game goes on", [this] { engine().app().RequestQuit(); });
}

void MenuController::PlayGameSceneAudio() { SelectByNameAndPlay(UiSounds, "Ui_11", audioSource); }

// The store says itself, once, why a save failed.
void MenuController::SaveData() { ::meadow::SaveData(engine()); }

}  // namespace meadow
