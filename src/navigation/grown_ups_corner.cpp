#include "navigation/grown_ups_corner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "navigation/menu_controller.h"
#include "navigation/parental_gate.h"
#include "platform/app/app_services.h"
#include "platform/engine/engine.h"
#include "state/config.h"
#include "state/progress_keeper.h"
#include "state/sound_bank.h"
#include "state/sound_volumes.h"

namespace meadow {

namespace {

enum class Words { Volume, WrongPair, Seconds, SpokenNames, Letters, Minutes };

struct Choice {
    std::string_view button;
    std::string_view what;  // what the choice sets, in a grown-up's words
    std::int32_t* field;
    std::array<std::int32_t, 5> values;
    std::size_t count;
    Words words;
};

// Each choice's values in the order a press steps through them, the one a
// new game starts with first.
const std::array kChoices{
    Choice{"Corner_MusicVolume", "Music volume", &Config::MusicVolume, {100, 75, 50, 25, 0}, 5, Words::Volume},
    Choice{"Corner_VoicesVolume", "Voices volume", &Config::VoicesVolume, {100, 75, 50, 25, 0}, 5, Words::Volume},
    Choice{"Corner_EffectsVolume", "Effects volume", &Config::EffectsVolume, {100, 75, 50, 25, 0}, 5, Words::Volume},
    Choice{"Corner_WrongPair", "Wrong pair stays", &Config::WrongPairWait,
           {Config::kWrongPairAsWritten, Config::kWrongPairLonger, Config::kWrongPairUntilNextTap}, 3,
           Words::WrongPair},
    Choice{"Corner_Preview", "Faces before play", &Config::PreviewSeconds, {20, 30, 45, 10}, 4, Words::Seconds},
    Choice{"Corner_SpokenNames", "Names said for", &Config::SayEveryCard, {0, 1}, 2, Words::SpokenNames},
    Choice{"Corner_Letters", "Letters", &Config::LowerCaseLetters, {0, 1}, 2, Words::Letters},
    Choice{"Corner_PlayTime", "Rest after", &Config::PlayMinutes, {0, 15, 30, 45, 60}, 5, Words::Minutes},
};

std::string InWords(Words words, std::int32_t value) {
    switch (words) {
        case Words::Volume: return value == 0 ? "Off" : std::to_string(value) + " %";
        case Words::WrongPair:
            if (value == Config::kWrongPairLonger) return "Longer: 1.5 s";
            if (value == Config::kWrongPairUntilNextTap) return "Until next tap";
            return "A moment: 0.5 s";
        case Words::Seconds: return std::to_string(value) + " seconds";
        case Words::SpokenNames: return value ? "Every card" : "Found pairs only";
        case Words::Letters: return value ? "Small: abc" : "Capitals: ABC";
        case Words::Minutes: return value == 0 ? "No limit" : std::to_string(value) + " minutes of play";
    }
    return {};
}

const Choice* ChoiceOf(const SceneObject& button) {
    for (const Choice& choice : kChoices)
        if (choice.button == button.name()) return &choice;
    return nullptr;
}

void SetText(SceneObject* object, const std::string& text) {
    if (object && object->text) object->text->text = text;
}

constexpr const char* kAddPhotosWords = "Add photos";

std::string PhotosAddedWords(int added) {
    const SharedPictures& photos = AssetCatalogue::PhotoSprites;
    const std::size_t in_all = photos ? photos->size() : 0;
    if (added <= 0) return "No new photos";
    return (added == 1 ? std::string("1 photo added") : std::to_string(added) + " photos added") + "\n" +
           std::to_string(in_all) + " in all";
}

constexpr const char* kResetWords = "Reset progress";
constexpr const char* kResetAgainWords = "Tap again to reset";

}  // namespace

void GrownUpsCorner::Start() {
    AudioObject = engine().scenes().Find("AudioSource");
    audioSource = AudioObject ? AudioObject->audio() : nullptr;
    for (SceneObject* choice : Choices)
        if (!choice || !ChoiceOf(*choice) || !choice->text)
            engine().log().Error("a choice of the grown-ups' corner is not one it knows, or has no label");
    object().SetActive(false);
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
    SetText(AddPhotosButton, kAddPhotosWords);
    SetResetArmed(false);
    ShowChoices();
    ShowSummary();
    object().SetActive(true);
    PlayByName(UiSounds, "Ui_17", audioSource);
}

void GrownUpsCorner::ShowChoices() {
    for (SceneObject* button : Choices)
        if (const Choice* choice = button ? ChoiceOf(*button) : nullptr)
            SetText(button, std::string(choice->what) + "\n" + InWords(choice->words, *choice->field));
}

void GrownUpsCorner::ShowSummary() {
    const auto filled = std::count(Config::StickerStatus.begin(), Config::StickerStatus.end(), true);
    // Four boards' levels on one line of a phone's panel.
    SetText(Summary, "Levels:   Tiny " + std::to_string(Config::TinylevelCount) + "   Easy " +
                         std::to_string(Config::EasylevelCount) + "   Normal " +
                         std::to_string(Config::NormallevelCount) + "   Hard " +
                         std::to_string(Config::HardlevelCount) + "\nCoins: " +
                         std::to_string(Config::CoinsCount) + "    Stickers in the cupboard: " +
                         std::to_string(filled));
}

void GrownUpsCorner::Change(SceneObject* Btn) {
    const Choice* choice = Btn ? ChoiceOf(*Btn) : nullptr;
    if (!is_open() || !choice) return;
    const auto begin = choice->values.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(choice->count);
    // A value no press gives (set by hand in the file) steps to the first.
    const auto now = std::find(begin, end, *choice->field);
    *choice->field = (now == end || now + 1 == end) ? *begin : *(now + 1);
    ApplySoundVolumes(engine());
    SetResetArmed(false);
    ShowChoices();
    PlayByName(UiSounds, "Ui_13", audioSource);
}

void GrownUpsCorner::SetResetArmed(bool armed) {
    reset_armed_ = armed;
    SetText(ResetButton, armed ? kResetAgainWords : kResetWords);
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
        SetText(ResetButton, "Not reset");
        return;
    }
    SetText(ResetButton, "Progress reset");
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
        if (const auto corner = alive.lock()) SetText((*corner)->AddPhotosButton, PhotosAddedWords(added));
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
