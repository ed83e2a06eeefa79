#pragma once
// The start-up scene's controller: keeps the three audio objects alive for
// the whole run (once, however often the scene comes), publishes the asset catalogue, loads the stored progress
// and springs the title artwork in. It never changes scene itself.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/components.h"
#include "platform/scene/controller.h"

namespace meadow {

class AudioSource;
class ControllerRegistry;

class InitialisingScript : public Controller {
public:
    std::vector<PictureRef> AlphabetImages, NumberImages, AnimalImages, BirdImages, VegetableImages, FruitsImages;
    std::vector<PictureRef> LowerCaseImages;
    std::vector<PictureRef> AlphabetCards, NumberCards, AnimalCards, BirdCards, VegetableCards, FruitsCards;
    std::vector<ClipRef> UiClips;
    std::vector<ClipRef> ObjectClips;
    std::vector<ClipRef> CallClips;
    AudioSource* ObjectAudioSource = nullptr;
    SceneObject* Animator = nullptr;

    void Start() override;

private:
    Sequence AnimateObjecs();
    void PublishCatalogue();
    void KeepOnce(SceneObject& carrier);

    SceneObject* AudioObject = nullptr;
    SceneObject* BgMusic = nullptr;
    AudioSource* audioSource = nullptr;
};

void RegisterInitialisingScript(ControllerRegistry& registry);

}  // namespace meadow
