#include "navigation/parental_gate.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/app/app_services.h"
#include "platform/engine/engine.h"
#include "state/sound_bank.h"

namespace meadow {

namespace {

// A round ten and a two-digit number whose sum always has three digits:
// 70..90 plus 31..59 gives 101..149. A grown-up adds it at a glance.
constexpr int kTensLowest = 7;
constexpr int kTensChoices = 3;    // 70, 80, 90
constexpr int kSecondLowest = 31;
constexpr int kSecondChoices = 29;  // 31..59
constexpr std::string_view kKeyPrefix = "Gate_Key";

// The wrong answers in a row and the end of the keypad's rest, kept for as
// long as the game runs: closing the gate, or leaving the screen, must not
// hand out fresh tries.
struct GateRest {
    explicit GateRest(Engine&) {}
    int wrong_in_a_row = 0;
    double rest_until = -1;
};

GateRest& RestOf(Engine& engine) { return engine.Service<GateRest>(); }

void ShowPicture(SceneObject* object, const PictureRef& picture) {
    if (object && object->image && picture) object->image->picture = picture;
}

}  // namespace

std::string GateQuestion(int first, int second) {
    const std::string numbers[] = {std::to_string(first), std::to_string(second)};
    return FillPlaceholders(kGateQuestion, numbers);
}

int KeyDigit(const SceneObject& key) {
    const std::string& name = key.name();
    if (name.size() != kKeyPrefix.size() + 1 || name.compare(0, kKeyPrefix.size(), kKeyPrefix) != 0) return -1;
    const char digit = name.back();
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

void ParentalGate::Start() {
    AudioObject = engine().scenes().Find("AudioSource");
    audioSource = AudioObject ? AudioObject->audio() : nullptr;
    if (SumDigits.size() != 4) engine().log().Error("the grown-ups' check needs four digit places for its sum");
    if (EntrySlots.size() != static_cast<std::size_t>(kGateAnswerDigits))
        engine().log().Error("the grown-ups' check needs three places for the typed answer");
    if (Digits.size() != 10 || FilledSlots.size() != 10 || !EmptySlot)
        engine().log().Error("the grown-ups' check lacks some of its digit pictures");
    object().SetActive(false);
}

bool ParentalGate::is_open() const { return object().active_self(); }

bool ParentalGate::resting() const { return !engine().clock().Reached(RestOf(engine()).rest_until); }

void ParentalGate::Show(Passed on_pass) {
    on_pass_ = std::move(on_pass);
    Ask();
    object().SetActive(true);
    ShowRest();
    PlayByName(UiSounds, "Ui_17", audioSource);
}

void ParentalGate::Ask() {
    Random& dice = engine().app().random();
    first_ = 10 * (kTensLowest + dice.Range(kTensChoices));
    second_ = kSecondLowest + dice.Range(kSecondChoices);
    typed_.clear();
    if (Question && Question->text) Question->text->text = Tr(kGateQuestion, first_, second_);
    const int digits[] = {first_ / 10, first_ % 10, second_ / 10, second_ % 10};
    for (std::size_t i = 0; i < SumDigits.size() && i < std::size(digits); ++i)
        if (static_cast<std::size_t>(digits[i]) < Digits.size()) ShowPicture(SumDigits[i], Digits[digits[i]]);
    ShowTyped();
}

void ParentalGate::ShowTyped() {
    for (std::size_t i = 0; i < EntrySlots.size(); ++i) {
        if (i < typed_.size()) {
            const auto digit = static_cast<std::size_t>(typed_[i] - '0');
            if (digit < FilledSlots.size()) ShowPicture(EntrySlots[i], FilledSlots[digit]);
        } else {
            ShowPicture(EntrySlots[i], EmptySlot);
        }
    }
}

// The notice lies over the keys while they rest, so neither a finger nor
// the keyboard's focus reaches them, and goes the moment the rest is over.
void ParentalGate::ShowRest() {
    if (RestNotice) RestNotice->SetActive(resting());
    StopAllSequences();
    if (resting()) StartSequence(LiftRestNotice(RestOf(engine()).rest_until - engine().clock().now()));
}

Sequence ParentalGate::LiftRestNotice(double seconds) {
    co_await Wait{seconds};
    if (RestNotice) RestNotice->SetActive(resting());
}

void ParentalGate::Type(SceneObject* Key) {
    if (!is_open() || !Key) return;
    ShowRest();
    if (resting()) return;  // a resting keypad takes no answers, and no sound
    const int digit = KeyDigit(*Key);
    if (digit < 0) {
        engine().log().Error("\"" + Key->name() + "\" is no key of the grown-ups' check");
        return;
    }
    PlayByName(UiSounds, "Ui_13", audioSource);
    typed_.push_back(static_cast<char>('0' + digit));
    ShowTyped();
    if (typed_.size() == static_cast<std::size_t>(kGateAnswerDigits)) Judge();
}

void ParentalGate::Judge() {
    GateRest& rest = RestOf(engine());
    if (typed_ == std::to_string(right_answer())) {
        rest.wrong_in_a_row = 0;
        Passed passed = std::move(on_pass_);
        Close();
        if (passed) passed();
        return;
    }
    engine().log().Info("the grown-ups' check was answered wrongly; it asks a new sum");
    PlayByName(UiSounds, "Ui_2", audioSource);
    if (++rest.wrong_in_a_row >= kGateTriesBeforeRest) {
        rest.wrong_in_a_row = 0;
        rest.rest_until = engine().clock().now() + kGateRestSeconds;
    }
    Ask();
    ShowRest();
}

void ParentalGate::Close() {
    object().SetActive(false);
    on_pass_ = nullptr;
    typed_.clear();
}

}  // namespace meadow
