#include "state/initialising_script.h"

#include <algorithm>
#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/scene/controller_registry.h"
#include "state/asset_catalogue.h"
#include "state/sound_volumes.h"
#include "state/progress_keeper.h"
#include "state/sound_switches.h"
#include "state/stored_progress.h"

namespace meadow {

void InitialisingScript::Start() {
    SceneManager& scenes = engine().scenes();
    AudioObject = scenes.Find("AudioSource");
    audioSource = AudioObject ? AudioObject->audio() : nullptr;
    BgMusic = scenes.Find("BgMusic");
    if (!AudioObject || !BgMusic || !ObjectAudioSource || !Animator) {
        // A start-up scene without these is faulty: say so, and go on with
        // what is there so the child still gets a game, if a quiet one.
        engine().log().Error("start-up scene lacks \"AudioSource\", \"BgMusic\", \"ObjectAudio\" or its artwork");
    }

    // The object carrying the object-name source, then the interface and
    // music objects, in that order.
    std::vector<SceneObject*> carriers;
    if (ObjectAudioSource)
        for (SceneObject* root : scenes.roots())
            VisitTree(*root, [&](SceneObject& o) {
                if (o.audio() == ObjectAudioSource) carriers.push_back(&o);
            });
    if (AudioObject) carriers.push_back(AudioObject);
    if (BgMusic) carriers.push_back(BgMusic);
    for (SceneObject* carrier : carriers) KeepOnce(*carrier);
    // From here on the kept ones, should this scene's copies have gone.
    AudioObject = scenes.Find("AudioSource");
    audioSource = AudioObject ? AudioObject->audio() : nullptr;
    BgMusic = scenes.Find("BgMusic");

    StartSequence(AnimateObjecs());
    PublishCatalogue();
    // The switches are set from what was kept as the run's progress is
    // read; a start-up scene that comes again leaves the volumes in play.
    const bool first_reading = !ProgressKeeper::Of(engine()).loaded();
    LoadStoredProgress(engine());
    ApplySoundVolumes(engine());
    if (first_reading) ApplySoundSwitches(BgMusic ? BgMusic->audio() : nullptr, ObjectAudioSource);
}

// Should the start-up scene come again, the objects kept the first time
// stay: they carry the music that is playing and the switches' volumes, and
// a second set would pile up with every visit. This scene's copy goes
// before it can play.
void InitialisingScript::KeepOnce(SceneObject& carrier) {
    SceneManager& scenes = engine().scenes();
    if (scenes.IsPersistent(carrier)) return;
    const auto roots = scenes.roots();
    const bool kept_already = std::any_of(roots.begin(), roots.end(), [&](SceneObject* root) {
        return root->name() == carrier.name() && scenes.IsPersistent(*root);
    });
    if (kept_already) {
        scenes.Destroy(carrier);
    } else {
        scenes.MakePersistent(carrier);
    }
}

Sequence InitialisingScript::AnimateObjecs() {
    if (Animator) {
        Animator->SetActive(true);
        engine().tweens().ScaleFrom(*Animator, {0, 0, 0}, {.duration = 1.2, .ease = Ease::Spring});
    }
    co_await EndOfFrame{};
}

void InitialisingScript::PublishCatalogue() {
    auto share = [](const std::vector<PictureRef>& set) { return std::make_shared<const PictureSet>(set); };
    AssetCatalogue::AlphabetSprites = share(AlphabetImages);
    AssetCatalogue::NumberSprites = share(NumberImages);
    AssetCatalogue::AnimalSprites = share(AnimalImages);
    AssetCatalogue::BirdSprites = share(BirdImages);
    AssetCatalogue::VegetableSprites = share(VegetableImages);
    AssetCatalogue::FruitsSprites = share(FruitsImages);
    AssetCatalogue::LowerCaseSprites = share(LowerCaseImages);
    AssetCatalogue::AlphabetCovers = share(AlphabetCards);
    AssetCatalogue::NumberCovers = share(NumberCards);
    AssetCatalogue::AnimalCovers = share(AnimalCards);
    AssetCatalogue::BirdCovers = share(BirdCards);
    AssetCatalogue::VegetableCovers = share(VegetableCards);
    AssetCatalogue::FruitsCovers = share(FruitsCards);
    AssetCatalogue::UiSounds = std::make_shared<const SoundBank>(UiClips);
    AssetCatalogue::ObjectSounds = std::make_shared<const SoundBank>(ObjectClips);
    AssetCatalogue::CallSounds = std::make_shared<const SoundBank>(CallClips);
}

void RegisterInitialisingScript(ControllerRegistry& registry) {
    registry.Register<InitialisingScript>("InitialisingScript", [](ControllerType::Builder<InitialisingScript>& t) {
        t.Field("AlphabetImages", &InitialisingScript::AlphabetImages);
        t.Field("NumberImages", &InitialisingScript::NumberImages);
        t.Field("AnimalImages", &InitialisingScript::AnimalImages);
        t.Field("BirdImages", &InitialisingScript::BirdImages);
        t.Field("VegetableImages", &InitialisingScript::VegetableImages);
        t.Field("FruitsImages", &InitialisingScript::FruitsImages);
        t.Field("LowerCaseImages", &InitialisingScript::LowerCaseImages);
        t.Field("AlphabetCards", &InitialisingScript::AlphabetCards);
        t.Field("NumberCards", &InitialisingScript::NumberCards);
        t.Field("AnimalCards", &InitialisingScript::AnimalCards);
        t.Field("BirdCards", &InitialisingScript::BirdCards);
        t.Field("VegetableCards", &InitialisingScript::VegetableCards);
        t.Field("FruitsCards", &InitialisingScript::FruitsCards);
        t.Field("UiClips", &InitialisingScript::UiClips);
        t.Field("ObjectClips", &InitialisingScript::ObjectClips);
        t.Field("CallClips", &InitialisingScript::CallClips);
        t.Field("ObjectAudioSource", &InitialisingScript::ObjectAudioSource);
        t.Field("Animator", &InitialisingScript::Animator);
    });
}

}  // namespace meadow
