#pragma once
// The moves between the game's screens, behind their buttons: each command
// plays its interface sound, writes the child's choice into the shared
// state and, mostly, fades through black to the next scene. Every scene the
// child can leave holds one, and it saves the progress as the game quits.

#include "platform/app/notice.h"
#include "platform/scene/controller.h"
#include "state/asset_catalogue.h"

namespace meadow {

class AudioSource;

class MenuController : public Controller {
public:
    // The interface sounds, shared with every other screen.
    static inline SharedBank& UiSounds = AssetCatalogue::UiSounds;

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    // Commands of the scenes' buttons.
    void LoadCatagoryScene();
    void LoadOMenu();
    // `Btn` is the pressed difficulty button; its own image is its highlight.
    void GameSceneEasy(SceneObject* Btn);
    void GameSceneNormal(SceneObject* Btn);
    void GameSceneHard(SceneObject* Btn);
    // `NameObject` is the pressed category button, named "0" to "5".
    void LoadSceneWithSprites(SceneObject* NameObject);
    void ReloadScene();
    void LoadPreviousScene();

private:
    void ChooseDifficulty(SceneObject* Btn, const char* scene, bool easy, bool normal, bool hard);
    void PlayGameSceneAudio();
    void SaveData();

    // The rate-us dialog's root; only the difficulty screen has one.
    SceneObject* Rateuscanvas = nullptr;
    SceneObject* AudioObject = nullptr;
    AudioSource* audioSource = nullptr;
    Subscription quit_;
};

}  // namespace meadow
