#include "menus/button_animation.h"

#include <iterator>
#include <string>

#include "platform/engine/engine.h"
#include "state/config.h"
#include "state/sound_bank.h"

namespace meadow {

namespace {

constexpr double kSpreadSeconds = 0.5;
constexpr double kEntranceDelay = 0.1;
constexpr double kFlightSeconds = 1.0;
// The backdrop outlasts the panel's closing animation.
constexpr double kSettingsCloseSeconds = 1.0;

void ShowBackdrop(SceneObject& panel, bool shown) {
    if (panel.image) panel.image->shown = shown;
}

}  // namespace

void ButtonAnimation::Start() {
    AudioObject = engine().scenes().Find("AudioSource");
    audioSource = AudioObject ? AudioObject->audio() : nullptr;
    ArrangeLevelBtns();
    StartSequence(ButtonAnim());
}

// A press of the gear as the screen fades away would otherwise leave the
// flag set over the next screens, and the panel could never open again.
void ButtonAnimation::OnDestroy() { Config::SettingsOpen = false; }

Image* ButtonAnimation::Highlight(std::size_t index) {
    SceneObject* button = index < LevelButtons.size() ? LevelButtons[index] : nullptr;
    if (!button || !button->image) {
        engine().log().Error("difficulty screen: difficulty button " + std::to_string(index) +
                             " is missing or has no highlight image");
        return nullptr;
    }
    return &*button->image;
}

void ButtonAnimation::ArrangeLevelBtns() {
    // Only lights: every highlight starts hidden in the scene.
    const bool chosen[] = {Config::Easy, Config::Normal, Config::Hard, Config::Tiny};
    for (std::size_t i = 0; i < std::size(chosen) && i < LevelButtons.size(); ++i)
        if (chosen[i])
            if (Image* highlight = Highlight(i)) highlight->shown = true;

    // Tiny, Easy and Hard leap onto the Normal button and slide out to their
    // places; Normal itself stays put.
    if (LevelButtons.size() < 2 || !LevelButtons[1]) return;
    for (SceneObject* button : LevelButtons)
        if (button)
            engine().tweens().MoveFrom(*button, LevelButtons[1]->world_position(),
                                       {.duration = kSpreadSeconds, .ease = Ease::OutExpo});
}

void ButtonAnimation::SetColor() {
    const bool chosen[] = {Config::Easy, Config::Normal, Config::Hard, Config::Tiny};
    for (std::size_t i = 0; i < std::size(chosen) && i < LevelButtons.size(); ++i)
        if (Image* highlight = Highlight(i)) highlight->shown = chosen[i];
}

Sequence ButtonAnimation::ButtonAnim() {
    co_await Wait{kEntranceDelay};
    for (std::size_t i = 0; i < AllButtons.size(); ++i) {
        SceneObject* button = AllButtons[i];
        if (!button) continue;
        button->SetActive(true);
        SceneObject* from = i < MoveFrom.size() ? MoveFrom[i] : nullptr;
        if (!from) {
            // Better a button that simply appears than one that never does.
            engine().log().Error("difficulty screen: no start marker for \"" + button->name() + "\"");
            continue;
        }
        engine().tweens().MoveFrom(*button, from->world_position(),
                                   {.duration = kFlightSeconds, .ease = Ease::OutExpo});
    }
}

void ButtonAnimation::ExploreSettings(SceneObject* MenuObj) {
    if (Config::SettingsOpen) return;
    if (!MenuObj) {
        engine().log().Error("the settings button names no panel to open");
        return;
    }
    SelectByNameAndPlay(UiSounds, "Ui_17", audioSource);
    StartSequence(OpenSettings(MenuObj));
}

void ButtonAnimation::CloseSettingsMenu(SceneObject* MenuObj) {
    if (!Config::SettingsOpen) return;
    if (!MenuObj) {
        engine().log().Error("the settings panel's close control names no panel to close");
        return;
    }
    SelectByNameAndPlay(UiSounds, "Ui_17", audioSource);
    StartSequence(CloseSettings(MenuObj));
}

Sequence ButtonAnimation::OpenSettings(SceneObject* SettingsMenu) {
    Config::SettingsOpen = true;
    ShowBackdrop(*SettingsMenu, true);
    engine().FireTrigger(*SettingsMenu, "OpenSettings");
    co_await EndOfFrame{};
}

Sequence ButtonAnimation::CloseSettings(SceneObject* SettingsMenu) {
    Config::SettingsOpen = false;
    ObjectRef panel = SettingsMenu;
    engine().FireTrigger(*SettingsMenu, "CloseSettings");
    co_await Wait{kSettingsCloseSeconds};
    // Hidden whatever the panel does by now. The backdrop itself covers the
    // settings button for that second, so the panel cannot have been opened
    // again meanwhile.
    if (panel) ShowBackdrop(*panel.get(), false);
}

}  // namespace meadow
