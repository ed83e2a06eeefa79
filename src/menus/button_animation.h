#pragma once
// The difficulty screen: lights the button of the chosen difficulty, and
// plays the screen's entrance. The Easy and Hard buttons slide out from
// under the Normal one; a moment later the other buttons fly in from their
// markers.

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
    // Easy, Normal, Hard. Each one's own image is its highlight.
    std::vector<SceneObject*> LevelButtons;
    // The interface sounds, shared with every other screen.
    static inline SharedBank& UiSounds = AssetCatalogue::UiSounds;

    void Start() override;

    // Lights exactly the highlight of the difficulty now chosen.
    void SetColor();

private:
    void ArrangeLevelBtns();
    Sequence ButtonAnim();
    // The highlight of LevelButtons[index], or null (logged) when the scene
    // does not provide it.
    Image* Highlight(std::size_t index);

    SceneObject* AudioObject = nullptr;
    AudioSource* audioSource = nullptr;
};

}  // namespace meadow
