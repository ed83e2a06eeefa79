#pragma once
// The sticker book: the cupboard of the bonus scene, to look at between
// visits. It shows the stickers of the set being filled, as the last visit
// left them; no egg, nothing to pay. A tap on a sticker makes it wiggle and
// twinkle. The way back is the screen's own back button.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/controller.h"
#include "state/sound_bank.h"

namespace meadow {

class AudioSource;

class StickerBook : public Controller {
public:
    // The cupboard slots, as in the bonus scene: 0-15 the first set, 16-31
    // the second. Each has an image of its sticker, hidden until shown as
    // won, and a button that calls Wiggle with the slot.
    std::vector<SceneObject*> StickerObjects;
    // The bonus scene's sounds; a tapped sticker plays "trinkels".
    std::vector<ClipRef> BonusAudios;

    void Start() override;

    // A filled slot's button.
    void Wiggle(SceneObject* Slot);

private:
    SceneObject* SlotAt(int entry) const;

    SoundBank clips_;
    AudioSource* audio_source_ = nullptr;
};

}  // namespace meadow
