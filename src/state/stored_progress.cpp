/*
 * Ties each store key to a field of Config and turns that field into a plain integer and back. The
 * progress keeper walks the table for its loads, its writes and its snapshots, so one row brings a
 * value into all three. The two engine functions at the end only pass on to that keeper.
 */
#include "state/stored_progress.h"

#include <array>

#include "state/config.h"
#include "state/progress_keeper.h"

namespace meadow {

namespace {

// The rows point at the fields themselves, so reading through them gives the values in play.
// ProgressKeeper::StartAgain sets its starting values by hand: a new fallback for levels, coins or
// stickers needs the same change there.
const std::array kStoredValues{
    StoredValue{kCoinsKey, &Config::CoinsCount, 0, kStoredCoinsRange},
    StoredValue{kEasyLevelKey, &Config::EasylevelCount, 1, kStoredLevelRange},
    StoredValue{kNormalLevelKey, &Config::NormallevelCount, 1, kStoredLevelRange},
    StoredValue{kHardLevelKey, &Config::HardlevelCount, 1, kStoredLevelRange},
    StoredValue{kStickerIndexKey, &Config::StickerIndex, 0, kStoredStickerIndexRange},
    StoredValue{kEggsIndexKey, &Config::EggsIndex, -1, kStoredEggsIndexRange},
    StoredValue{kStickerPlacesKey, &Config::StickerStatus, 0, kStoredPlacesRange},
    StoredValue{kEggPaidKey, &Config::EggPaid, 0, kStoredSwitchRange},
    StoredValue{kMusicOnKey, &Config::MusicOn, 1, kStoredSwitchRange},
    StoredValue{kVoicesOnKey, &Config::VoicesOn, 1, kStoredSwitchRange},
    StoredValue{kMusicVolumeKey, &Config::MusicVolume, 100, kStoredVolumeRange},
    StoredValue{kVoicesVolumeKey, &Config::VoicesVolume, 100, kStoredVolumeRange},
    StoredValue{kEffectsVolumeKey, &Config::EffectsVolume, 100, kStoredVolumeRange},
    StoredValue{kWrongPairWaitKey, &Config::WrongPairWait, Config::kWrongPairAsWritten, {0, 2}},
    StoredValue{kPreviewSecondsKey, &Config::PreviewSeconds, 20, kStoredPreviewRange},
    StoredValue{kSayEveryCardKey, &Config::SayEveryCard, 0, {0, 1}},
    StoredValue{kLowerCaseLettersKey, &Config::LowerCaseLetters, 0, {0, 1}},
    StoredValue{kPlayMinutesKey, &Config::PlayMinutes, 0, kStoredPlayMinutesRange},
    StoredValue{kTinyLevelKey, &Config::TinylevelCount, 1, kStoredLevelRange},
    StoredValue{kPlayerCountKey, &Config::PlayerCount, 1, kStoredPlayerCountRange},
    StoredValue{kLanguageKey, &Config::Language, -1, kStoredLanguageRange},
};

// Joins several lambdas into one visitor. std::visit needs a case for each type in StoredField, so
// a type added there does not compile until both functions below handle it.
template <class... Ways>
struct Overloaded : Ways... {
    using Ways::operator()...;
};
// Spelled out for compilers that do not deduce it for aggregates yet.
template <class... Ways>
Overloaded(Ways...) -> Overloaded<Ways...>;

}  // namespace

std::int32_t StoredNumber(const StoredValue& stored) {
    return std::visit(Overloaded{
                          [](const std::int32_t* count) { return *count; },
                          [](const bool* on) { return std::int32_t{*on ? 1 : 0}; },
                          [](const std::array<bool, 16>* places) {
                              // Places 0 and 3 filled give 1 + 8 = 9. All 16 give 65535, the top
                              // of kStoredPlacesRange.
                              std::int32_t bits = 0;
                              for (std::size_t place = 0; place < places->size(); ++place)
                                  if ((*places)[place]) bits |= std::int32_t{1} << place;
                              return bits;
                          },
                      },
                      stored.field);
}

// Takes the number as it comes; the keeper's Load has already held it to the row's range.
void SetFromStored(const StoredValue& stored, std::int32_t number) {
    std::visit(Overloaded{
                   [number](std::int32_t* count) { *count = number; },
                   [number](bool* on) { *on = number != 0; },
                   [number](std::array<bool, 16>* places) {
                       // Undoes the packing above: for 9, shifting by 3 leaves 1, so place 3 is
                       // filled, and shifting by 1 leaves 4, whose lowest bit is 0, so place 1 is
                       // empty.
                       for (std::size_t place = 0; place < places->size(); ++place)
                           (*places)[place] = ((number >> place) & 1) != 0;
                   },
               },
               stored.field);
}

std::span<const StoredValue> StoredValues() { return kStoredValues; }

void LoadStoredProgress(Engine& engine) { ProgressKeeper::Of(engine).Load(); }

bool SaveData(Engine& engine) { return ProgressKeeper::Of(engine).Save(); }

}  // namespace meadow
