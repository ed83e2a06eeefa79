#pragma once
// The grown-ups' corner, behind the grown-ups' check from a small lock
// button on the difficulty screen: the child's progress at a glance, the
// volumes of music, voices and effects, how the board plays (how long two
// different cards stay up, how long the faces show, which cards say their
// names, capital or small letters, a play-time limit), a fresh start, the
// family's photos (where the device lets the game pick them), the store
// page and quitting. Every control is a button that says in words
// what it is set to and moves on to the next choice; each choice is kept
// between runs by the stored values.
//
// It sits on the corner's root, whose image is a backdrop over the screen;
// the root is inactive while the corner is closed.

#include <memory>
#include <vector>

#include "platform/scene/controller.h"
#include "state/asset_catalogue.h"

namespace meadow {

class AudioSource;

class GrownUpsCorner : public Controller {
public:
    // The label that sums up the child's progress.
    SceneObject* Summary = nullptr;
    // The choice buttons, each with a text label, named after their choice
    // ("Corner_MusicVolume").
    std::vector<SceneObject*> Choices;
    SceneObject* ResetButton = nullptr;
    SceneObject* StoreButton = nullptr;
    SceneObject* QuitButton = nullptr;
    SceneObject* AddPhotosButton = nullptr;
    // The interface sounds, shared with every other screen.
    static inline SharedBank& UiSounds = AssetCatalogue::UiSounds;

    void Start() override;

    // Commands. `Ask` opens the check, and a right answer the corner.
    void Ask();
    // `Btn` is the pressed choice button.
    void Change(SceneObject* Btn);
    // The first press asks again in words; only the second starts afresh.
    void ResetProgress();
    void OpenStorePage();
    // Opens the device's picker for the family's photos; the button then
    // says how many were added.
    void AddPhotos();
    void Quit();
    void Close();

    bool is_open() const;
    void Open();

private:
    void ChangeLanguage();
    Sequence SayNotAvailable();
    void ShowChoices();
    void ShowSummary();
    void SetResetArmed(bool armed);

    // How long the language button says a language cannot be had.
    static constexpr double kNotAvailableSeconds = 2.5;

    SceneObject* AudioObject = nullptr;
    AudioSource* audioSource = nullptr;
    bool reset_armed_ = false;
    // The picker answers later, perhaps after this screen has gone.
    std::shared_ptr<GrownUpsCorner*> alive_ = std::make_shared<GrownUpsCorner*>(this);
};

}  // namespace meadow
