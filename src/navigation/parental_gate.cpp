#include "navigation/parental_gate.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/app/app_services.h"
#include "platform/engine/engine.h"
#include "state/sound_bank.h"

namespace meadow {

namespace {

// A teen plus a single digit: beyond a pre-schooler, a moment's sum for a
// grown-up.
constexpr int kFirstLowest = 11;
constexpr int kFirstChoices = 9;   // 11..19
constexpr int kSecondLowest = 3;
constexpr int kSecondChoices = 7;  // 3..9
// The wrong numbers lie this close to the sum, so guessing by size fails.
constexpr int kNearMiss = 6;

}  // namespace

std::string GateQuestion(int first, int second) {
    return "Grown-ups: what is " + std::to_string(first) + " + " + std::to_string(second) + "?";
}

void ParentalGate::Start() {
    AudioObject = engine().scenes().Find("AudioSource");
    audioSource = AudioObject ? AudioObject->audio() : nullptr;
    if (!Question || !Question->text) engine().log().Error("the grown-ups' check has no question label");
    if (AnswerButtons.size() < 2) engine().log().Error("the grown-ups' check needs at least two number buttons");
    object().SetActive(false);
}

bool ParentalGate::is_open() const { return object().active_self(); }

void ParentalGate::Show(std::string address) {
    address_ = std::move(address);
    Ask();
    object().SetActive(true);
    PlayByName(UiSounds, "Ui_17", audioSource);
}

void ParentalGate::Ask() {
    Random& dice = engine().app().random();
    const int first = kFirstLowest + dice.Range(kFirstChoices);
    const int second = kSecondLowest + dice.Range(kSecondChoices);
    right_answer_ = first + second;
    if (Question && Question->text) Question->text->text = GateQuestion(first, second);

    std::vector<int> near_misses;
    for (int offset = -kNearMiss; offset <= kNearMiss; ++offset)
        if (offset != 0) near_misses.push_back(right_answer_ + offset);
    offered_ = {right_answer_};
    while (offered_.size() < AnswerButtons.size() && !near_misses.empty()) {
        const auto pick = near_misses.begin() + dice.Range(static_cast<int>(near_misses.size()));
        offered_.push_back(*pick);
        near_misses.erase(pick);
    }
    // In order, as a grown-up reads numbers; where the right one lands
    // changes with the sum.
    std::sort(offered_.begin(), offered_.end());

    for (std::size_t i = 0; i < AnswerButtons.size(); ++i) {
        SceneObject* button = AnswerButtons[i];
        if (!button || !button->text) {
            engine().log().Error("number button " + std::to_string(i) + " of the grown-ups' check has no label");
            continue;
        }
        button->text->text = i < offered_.size() ? std::to_string(offered_[i]) : "";
    }
}

void ParentalGate::Answer(SceneObject* Btn) {
    if (!is_open()) return;
    const auto pressed = std::find(AnswerButtons.begin(), AnswerButtons.end(), Btn);
    const auto index = static_cast<std::size_t>(pressed - AnswerButtons.begin());
    const bool right = pressed != AnswerButtons.end() && index < offered_.size() && offered_[index] == right_answer_;
    const std::string address = address_;
    Close();
    if (right) {
        engine().app().OpenWebAddress(address);
    } else {
        engine().log().Info("the grown-ups' check was not passed; the store page stays closed");
    }
}

void ParentalGate::Close() {
    object().SetActive(false);
    address_.clear();
}

}  // namespace meadow
