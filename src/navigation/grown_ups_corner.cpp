#include "navigation/grown_ups_corner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "navigation/menu_controller.h"
#include "navigation/parental_gate.h"
#include "platform/app/app_services.h"
#include "platform/app/languages.h"
#include "platform/engine/engine.h"
#include "state/config.h"
#include "state/language_choice.h"
#include "state/progress_keeper.h"
#include "state/sound_bank.h"
#include "state/sound_volumes.h"

namespace meadow {

namespace {

enum class Words { Volume, WrongPair, Seconds, SpokenNames, Letters, Minutes, Language };

using for_translators::Tr;

struct Choice {
    std::string_view button;
    std::string_view what;  // what the choice sets, in a grown-up's words
    std::int32_t* field;  // null for the language, which is not a number of Config
    std::array<std::int32_t, 5> values;
    std::size_t count;
    Words words;
};

// Each choice's values in the order a press steps through them, the one a
// new game starts with first.
const std::array kChoices{
    Choice{"Corner_MusicVolume", Tr("Music volume"), &Config::MusicVolume, {100, 75, 50, 25, 0}, 5, Words::Volume},
    Choice{"Corner_VoicesVolume", Tr("Voices volume"), &Config::VoicesVolume, {100, 75, 50, 25, 0}, 5, Words::Volume},
    Choice{"Corner_EffectsVolume", Tr("Effects volume"), &Config::EffectsVolume, {100, 75, 50, 25, 0}, 5,
           Words::Volume},
    Choice{"Corner_WrongPair", Tr("Wrong pair stays"), &Config::WrongPairWait,
           {Config::kWrongPairAsWritten, Config::kWrongPairLonger, Config::kWrongPairUntilNextTap}, 3,
           Words::WrongPair},
    Choice{"Corner_Preview", Tr("Faces before play"), &Config::PreviewSeconds, {20, 30, 45, 10}, 4, Words::Seconds},
    Choice{"Corner_SpokenNames", Tr("Names said for"), &Config::SayEveryCard, {0, 1}, 2, Words::SpokenNames},
    Choice{"Corner_Letters", Tr("Letters"), &Config::LowerCaseLetters, {0, 1}, 2, Words::Letters},
    Choice{"Corner_PlayTime", Tr("Rest after"), &Config::PlayMinutes, {0, 15, 30, 45, 60}, 5, Words::Minutes},
    Choice{"Corner_Language", Tr("Language"), nullptr, {}, 0, Words::Language},
};

// What a choice is set to, in the chosen language. A language is named as
// its own speakers write it, so a grown-up who cannot read the current one
// still finds theirs.
std::string InWords(const Controller& corner, Words words, std::int32_t value) {
    switch (words) {
        case Words::Volume: return value == 0 ? corner.Tr("Off") : corner.Tr("{} %", value);
        case Words::WrongPair:
            if (value == Config::kWrongPairLonger) return corner.Tr("Longer: 1.5 s");
            if (value == Config::kWrongPairUntilNextTap) return corner.Tr("Until next tap");
            return corner.Tr("A moment: 0.5 s");
        case Words::Seconds: return corner.Tr("{} seconds", value);
        case Words::SpokenNames: return value ? corner.Tr("Every card") : corner.Tr("Found pairs only");
        case Words::Letters: return value ? corner.Tr("Small: abc") : corner.Tr("Capitals: ABC");
        case Words::Minutes: return value == 0 ? corner.Tr("No limit") : corner.Tr("{} minutes of play", value);
        case Words::Language: return std::string(Languages()[static_cast<std::size_t>(value)].own_name);
    }
    return {};
}

const Choice* ChoiceOf(const SceneObject& button) {
    for (const Choice& choice : kChoices)
        if (choice.button == button.name()) return &choice;
    return nullptr;
}

std::int32_t ValueOf(Engine& engine, const Choice& choice) {
    if (choice.words == Words::Language) return static_cast<std::int32_t>(LanguageChoice::Of(engine).current());
    return *choice.field;
}

void SetText(SceneObject* object, const std::string& text) {
    if (object && object->text) object->text->text = text;
}

// What a choice of photos brought, and how many the set now holds.
std::string PhotosAddedWords(const GrownUpsCorner& corner, int added) {
    const SharedPictures& photos = AssetCatalogue::PhotoSprites;
    const std::size_t in_all = photos ? photos->size() : 0;
    if (added <= 0) return corner.Tr("No new photos");
    return (added == 1 ? corner.Tr("1 photo added") : corner.Tr("{} photos added", added)) + "\n" +
           corner.Tr("{} in all", in_all);
}

}  // namespace

void GrownUpsCorner::Start() {
    AudioObject = engine().scenes().Find("AudioSource");
    audioSource = AudioObject ? AudioObject->audio() : nullptr;
    for (SceneObject* choice : Choices)
        if (!choice || !ChoiceOf(*choice) || !choice->text)
            engine().log().Error("a choice of the grown-ups' corner is not one it knows, or has no label");
    object().SetActive(false);
    // The screen was rebuilt in a language just chosen here: the grown-up
    // is still in the corner.
    if (LanguageChoice::Of(engine()).TakeReopenCorner()) Open();
}

bool GrownUpsCorner::is_open() const { return object().active_self(); }

void GrownUpsCorner::Ask() {
    SceneObject* gate_object = engine().scenes().Find("ParentalGate");
    ParentalGate* gate = gate_object ? gate_object->FindController<ParentalGate>() : nullptr;
    if (!gate) {
        engine().log().Error("this screen has no grown-ups' check, so the grown-ups' corner stays closed");
        return;
    }
    gate->Show([this] { Open(); });
}

// Where the game cannot quit, or has no store page, the corner offers
// neither, as the settings panel and the star do.
void GrownUpsCorner::Open() {
    const MenuController* menu = nullptr;
    for (Controller* controller : engine().scenes().controllers())
        if (auto* found = dynamic_cast<MenuController*>(controller)) menu = found;
    if (StoreButton) StoreButton->SetActive(menu && !menu->store_page().empty());
    if (QuitButton) QuitButton->SetActive(engine().app().quit_available());
    if (AddPhotosButton) AddPhotosButton->SetActive(engine().app().photo_picking_available());
    SetText(AddPhotosButton, Tr("Add photos"));
    SetResetArmed(false);
    ShowChoices();
    ShowSummary();
    object().SetActive(true);
    PlayByName(UiSounds, "Ui_17", audioSource);
}

void GrownUpsCorner::ShowChoices() {
    for (SceneObject* button : Choices)
        if (const Choice* choice = button ? ChoiceOf(*button) : nullptr)
            SetText(button, Tr(choice->what) + "\n" + InWords(*this, choice->words, ValueOf(engine(), *choice)));
}

void GrownUpsCorner::ShowSummary() {
    const auto filled = std::count(Config::StickerStatus.begin(), Config::StickerStatus.end(), true);
    // Four boards' levels on one line of a phone's panel.
    SetText(Summary, Tr("Levels:   Tiny {}   Easy {}   Normal {}   Hard {}", Config::TinylevelCount,
                        Config::EasylevelCount, Config::NormallevelCount, Config::HardlevelCount) +
                         "\n" + Tr("Coins: {}    Stickers in the cupboard: {}", Config::CoinsCount, filled));
}

void GrownUpsCorner::Change(SceneObject* Btn) {
    const Choice* choice = Btn ? ChoiceOf(*Btn) : nullptr;
    if (!is_open() || !choice) return;
    PlayByName(UiSounds, "Ui_13", audioSource);
    SetResetArmed(false);
    if (choice->words == Words::Language) {
        ChangeLanguage();
        return;
    }
    const auto begin = choice->values.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(choice->count);
    // A value no press gives (set by hand in the file) steps to the first.
    const auto now = std::find(begin, end, *choice->field);
    *choice->field = (now == end || now + 1 == end) ? *begin : *(now + 1);
    ApplySoundVolumes(engine());
    ShowChoices();
}

// The next language in the table. Its media may have to be fetched first;
// once they are there the screen is built again in it, and the corner opens
// again on the new one. Without them the button says so and the language
// stays.
void GrownUpsCorner::ChangeLanguage() {
    LanguageChoice& languages = LanguageChoice::Of(engine());
    const std::size_t next = (languages.current() + 1) % Languages().size();
    languages.Choose(next, [this, alive = alive_token()](bool changed) {
        if (alive.expired()) return;
        if (!changed) {
            StartSequence(SayNotAvailable());
        } else if (engine().scenes().has_pending_load()) {
            LanguageChoice::Of(engine()).set_reopen_corner();
        } else {
            ShowChoices();
        }
    });
}

Sequence GrownUpsCorner::SayNotAvailable() {
    for (SceneObject* button : Choices)
        if (button && button->name() == "Corner_Language") SetText(button, Tr("Language") + "\n" + Tr("Not available"));
    co_await Wait{kNotAvailableSeconds};
    ShowChoices();
}

void GrownUpsCorner::SetResetArmed(bool armed) {
    reset_armed_ = armed;
    SetText(ResetButton, armed ? Tr("Tap again to reset") : Tr("Reset progress"));
}

void GrownUpsCorner::ResetProgress() {
    if (!is_open()) return;
    PlayByName(UiSounds, "Ui_17", audioSource);
    if (!reset_armed_) {
        SetResetArmed(true);
        return;
    }
    SetResetArmed(false);
    if (!ProgressKeeper::Of(engine()).StartAgain()) {
        SetText(ResetButton, Tr("Not reset"));
        return;
    }
    SetText(ResetButton, Tr("Progress reset"));
    ShowSummary();
}

void GrownUpsCorner::OpenStorePage() {
    if (!is_open()) return;
    for (Controller* controller : engine().scenes().controllers())
        if (auto* menu = dynamic_cast<MenuController*>(controller); menu && !menu->store_page().empty()) {
            PlayByName(UiSounds, "Ui_10", audioSource);
            engine().app().OpenWebAddress(menu->store_page());
            return;
        }
}

void GrownUpsCorner::AddPhotos() {
    if (!is_open() || !engine().app().photo_picking_available()) return;
    PlayByName(UiSounds, "Ui_10", audioSource);
    std::weak_ptr<GrownUpsCorner*> alive = alive_;
    engine().app().PickPhotos([alive](int added) {
        if (const auto corner = alive.lock()) SetText((*corner)->AddPhotosButton, PhotosAddedWords(**corner, added));
    });
}

void GrownUpsCorner::Quit() {
    if (!is_open() || !engine().app().quit_available()) return;
    PlayByName(UiSounds, "Ui_10", audioSource);
    engine().app().RequestQuit();
}

void GrownUpsCorner::Close() {
    if (!is_open()) return;
    SetResetArmed(false);
    object().SetActive(false);
    PlayByName(UiSounds, "Ui_17", audioSource);
}

}  // namespace meadow
