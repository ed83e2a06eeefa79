#pragma once
// "How hard?"'s choice between one child playing alone and two taking
// turns: two picture buttons, the chosen one lit, the choice kept in
// Config::PlayerCount (a stored value, so the next run starts the same way).

#include <vector>

#include "platform/scene/controller.h"
#include "state/asset_catalogue.h"

namespace meadow {

class AudioSource;
class SceneObject;

class PlayerChoice : public Controller {
public:
    // The one-child button, then the two-children button; each one's own
    // image is its highlight, shown while it is the choice.
    std::vector<SceneObject*> PlayerButtons;
    static inline SharedBank& UiSounds = AssetCatalogue::UiSounds;

    void Start() override;
    void ChooseOnePlayer();
    void ChooseTwoPlayers();

private:
    void Choose(int players);
    // Lights exactly the button of the choice in Config.
    void Light();
    AudioSource* audio_source_ = nullptr;
};

}  // namespace meadow
