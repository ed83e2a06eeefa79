#pragma once
// The grown-ups' check in front of everything that leads out of a child's
// play: the store page, quitting, the grown-ups' corner and the end of a
// rest. It shows a sum whose answer has three digits, drawn as pictures so
// it reads without the game's font, over a keypad of the ten digits; the
// answer is typed digit by digit. A child who cannot read hits it by chance
// once in a thousand tries, and three wrong answers in a row rest the keypad
// for a while, so mashing it gets nowhere. A grown-up reads "80 + 47" and
// types 1 2 7 in a few seconds.
//
// It sits on the gate's root, whose own image is a backdrop that keeps taps
// from reaching the screen below; the root is inactive while the gate is
// closed.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/components.h"
#include "platform/scene/controller.h"
#include "platform/app/text_table.h"
#include "state/asset_catalogue.h"

namespace meadow {

class AudioSource;

// Three wrong answers in a row rest the keypad this long.
inline constexpr int kGateTriesBeforeRest = 3;
inline constexpr double kGateRestSeconds = 30.0;
inline constexpr int kGateAnswerDigits = 3;

class ParentalGate : public Controller {
public:
    // What a right answer lets through.
    using Passed = std::function<void()>;

    // The label that asks the sum in words (where the font is there).
    SceneObject* Question = nullptr;
    // The sum's pictures: the first number's two digits, then the second's.
    std::vector<SceneObject*> SumDigits;
    // The places of the typed answer, left to right.
    std::vector<SceneObject*> EntrySlots;
    // Shown while the keypad rests.
    SceneObject* RestNotice = nullptr;
    // The digit pictures of the sum and of the filled and empty answer places.
    std::vector<PictureRef> Digits;
    std::vector<PictureRef> FilledSlots;
    PictureRef EmptySlot;
    // The interface sounds, shared with every other screen.
    static inline SharedBank& UiSounds = AssetCatalogue::UiSounds;

    void Start() override;

    // Opens the gate with a new sum; a right answer closes it and runs
    // `on_pass`.
    void Show(Passed on_pass);
    // Commands of the gate's buttons. `Key` is a keypad key, named
    // "Gate_Key" and its digit.
    void Type(SceneObject* Key);
    void Close();

    bool is_open() const;
    // Whether the keypad is resting after three wrong answers.
    bool resting() const;
    // The sum asked and the digits typed so far (for tests and the state of
    // a run; a child sees only pictures).
    int first() const { return first_; }
    int second() const { return second_; }
    int right_answer() const { return first_ + second_; }
    const std::string& typed() const { return typed_; }

private:
    void Ask();
    void ShowTyped();
    void ShowRest();
    Sequence LiftRestNotice(double seconds);
    void Judge();

    SceneObject* AudioObject = nullptr;
    AudioSource* audioSource = nullptr;
    Passed on_pass_;
    int first_ = 0;
    int second_ = 0;
    std::string typed_;
};

// "Grown-ups: what is 80 + 47?", in English; shown in the chosen language.
inline constexpr std::string_view kGateQuestion = for_translators::Tr("Grown-ups: what is {} + {}?");
std::string GateQuestion(int first, int second);

// The digit a keypad key types, from its name ("Gate_Key7" types 7), or -1.
int KeyDigit(const SceneObject& key);

}  // namespace meadow
