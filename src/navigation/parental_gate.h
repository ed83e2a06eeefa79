#pragma once
// The grown-ups' check in front of the store page. App stores ask that
// nothing in a children's game lead out of it without an adult: the gate
// asks a sum that a pre-schooler can neither read nor guess, new every time,
// with a few numbers to answer by. Only the right number opens the page;
// any other answer, or the close button, just closes the gate.
//
// It sits on the gate's root, whose own image is a backdrop that keeps taps
// from reaching the screen below; the root is inactive while the gate is
// closed.

#include <string>
#include <vector>

#include "platform/scene/controller.h"
#include "state/asset_catalogue.h"

namespace meadow {

class AudioSource;

class ParentalGate : public Controller {
public:
    // The label that asks the sum.
    SceneObject* Question = nullptr;
    // The number buttons, each with a text label; one of them holds the sum.
    std::vector<SceneObject*> AnswerButtons;
    // The interface sounds, shared with every other screen.
    static inline SharedBank& UiSounds = AssetCatalogue::UiSounds;

    void Start() override;

    // Opens the gate with a new sum; a right answer then opens `address`.
    void Show(std::string address);
    // Commands of the gate's buttons. `Btn` is the pressed number button.
    void Answer(SceneObject* Btn);
    void Close();

    bool is_open() const;
    // The sum shown, and the number each button offers (for tests and the
    // state of a run; a child sees only the buttons).
    int right_answer() const { return right_answer_; }
    const std::vector<int>& offered() const { return offered_; }

private:
    void Ask();

    SceneObject* AudioObject = nullptr;
    AudioSource* audioSource = nullptr;
    std::string address_;
    int right_answer_ = 0;
    std::vector<int> offered_;
};

// "Grown-ups: what is 12 + 7?"
std::string GateQuestion(int first, int second);

}  // namespace meadow
