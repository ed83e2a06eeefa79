#pragma once
// The moves between the game's screens, behind their buttons: each command
// plays its interface sound, writes the child's choice into the shared
// state and, mostly, fades through black to the next scene. Every scene the
// child can leave holds one, and it saves the progress as the game quits.
// On the difficulty screen it also runs the rate-us dialog; the store page
// opens, and the game quits, only through the grown-ups' check. A press that would leave
// the screen while it is changing already does nothing.

#include <cstddef>
#include <string>
#include <utility>

#include "navigation/parental_gate.h"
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
    // The sticker book, to look at the stickers won so far.
    void LoadStickerBook();
    // `Btn` is the pressed difficulty button; its own image is its highlight.
    void GameSceneTiny(SceneObject* Btn);
    void GameSceneEasy(SceneObject* Btn);
    void GameSceneNormal(SceneObject* Btn);
    void GameSceneHard(SceneObject* Btn);
    // `NameObject` is the pressed category button, named "0" to "5".
    void LoadSceneWithSprites(SceneObject* NameObject);
    void ReloadScene();
    void LoadPreviousScene();
    // The rate-us dialog: fly it in (closing the settings panel first when
    // it is open) and out again.
    void EnableRateus();
    void DisableRateus();
    // The store page and quitting, each after the grown-ups' check of this
    // screen.
    void ReviewApp();
    void CloseApp();
    // The "time to rest" screen, after the grown-ups' check.
    void EndRest();

    // The game's page in the application store, from the game's settings.
    void SetStorePage(std::string address) { store_page_ = std::move(address); }
    const std::string& store_page() const { return store_page_; }

private:
    void ChooseDifficulty(SceneObject* Btn, const char* scene, bool easy, bool normal, bool hard, bool tiny);
    void PlayGameSceneAudio();
    void HideQuitWhereUnavailable();
    void HideRateUsWithoutAPage();
    // Shows the screen's grown-ups' check; false (logged: "so " + `what`)
    // on a screen without one.
    bool AskAGrownUp(const char* what, ParentalGate::Passed on_pass);
    void SaveData();

    Sequence ExploreRateUs();
    Sequence CloseRateus();
    Sequence OpenAppPage();
    Sequence QuitApp();
    // The dialog's panel and its two markers, or null (logged) when the
    // dialog lacks them.
    SceneObject* DialogPiece(std::size_t index) const;

    // The rate-us dialog's root; only the difficulty screen has one.
    SceneObject* Rateuscanvas = nullptr;
    SceneObject* AudioObject = nullptr;
    AudioSource* audioSource = nullptr;
    Subscription quit_;
    std::string store_page_;
};

}  // namespace meadow
