#pragma once
// The difficulty screen: lights the button of the chosen difficulty, and
// plays the screen's entrance. The Tiny, Easy and Hard buttons slide out
// from under the Normal one; a moment later the other buttons fly in from their
// markers. It also opens and closes the screen's settings panel, whose
// motion is the panel's own animation; the game shows only its backdrop
// and keeps the open flag in the shared state.

#include <vector>

#include "platform/scene/controller.h"
#include "state/asset_catalogue.h"

namespace meadow {

class AudioSource;
class ControllerRegistry;

class ButtonAnimation : public Controller {
public:
    // MoveFrom[i] marks where AllButtons[i] flies in from.
    std::vector<SceneObject*> MoveFrom;
    // Hidden in the scene until the entrance shows them.
    std::vector<SceneObject*> AllButtons;
    // Easy, Normal, Hard, then Tiny (drawn above Easy). Each one's own image
    // is its highlight.
    std::vector<SceneObject*> LevelButtons;
    // The interface sounds, shared with every other screen.
    static inline SharedBank& UiSounds = AssetCatalogue::UiSounds;

    void Start() override;
    // The panel goes with its screen: whatever it was doing, it is closed.
    void OnDestroy() override;

    // Lights exactly the highlight of the difficulty now chosen.
    void SetColor();

    // Commands of the settings button and of the panel's close control;
    // `MenuObj` is the panel, "Settings". A press that finds the panel
    // already in the wanted state does nothing, not even its click.
    void ExploreSettings(SceneObject* MenuObj);
    void CloseSettingsMenu(SceneObject* MenuObj);

private:
    void ArrangeLevelBtns();
    Sequence ButtonAnim();
    Sequence OpenSettings(SceneObject* SettingsMenu);
    Sequence CloseSettings(SceneObject* SettingsMenu);
    // The highlight of LevelButtons[index], or null (logged) when the scene
    // does not provide it.
    Image* Highlight(std::size_t index);

    SceneObject* AudioObject = nullptr;
    AudioSource* audioSource = nullptr;
};

}  // namespace meadow
