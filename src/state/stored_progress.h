#pragma once
// What the game keeps between runs: the coin balance, the level reached in
// each difficulty, the sticker cupboard, an egg paid for and not yet opened,
// and the music and spoken-names switches, each under its store key with its
// default and the range the game can use. The table in stored_progress.cpp
// is the one list: a new stored value is one more line there, and a file
// saved before it existed still reads, the new value taking its default.
// Every value is saved as a plain integer, so a build that knows fewer keys
// reads the ones it knows and passes over the rest.

#include <array>
#include <cstdint>
#include <span>
#include <variant>

#include "platform/store/settings_store.h"

namespace meadow {

class Engine;

inline constexpr const char* kCoinsKey = "RemainCoins";
inline constexpr const char* kEasyLevelKey = "EasyLevelNum";
inline constexpr const char* kNormalLevelKey = "NormalLevelNum";
inline constexpr const char* kHardLevelKey = "HardLevelNum";
// The first board for toddlers, added after the others: older files lack it.
inline constexpr const char* kTinyLevelKey = "TinyLevelNum";
inline constexpr const char* kStickerIndexKey = "StickerIndex";
inline constexpr const char* kEggsIndexKey = "EggsIndex";
// The filled places of the cupboard's set, one bit each: place 1 is 1,
// place 2 is 2, place 3 is 4, and so on up to place 16.
inline constexpr const char* kStickerPlacesKey = "StickerPlaces";
inline constexpr const char* kEggPaidKey = "EggPaid";
inline constexpr const char* kMusicOnKey = "MusicOn";
inline constexpr const char* kVoicesOnKey = "VoicesOn";

// Far beyond what a child can reach: coins are spent 100 at a time long
// before they pile up, and a level a minute for an hour a day takes over
// four years to reach the top level. The ends keep the game's additions
// (+10 coins, +1 level) far from overflowing an int.
inline constexpr ValueRange kStoredCoinsRange{0, 1'000'000};
inline constexpr ValueRange kStoredLevelRange{1, 100'000};
// Two sets of 16 stickers; -1 is the egg look before the first visit.
inline constexpr ValueRange kStoredStickerIndexRange{0, 32};
inline constexpr ValueRange kStoredEggsIndexRange{-1, 2};
inline constexpr ValueRange kStoredPlacesRange{0, 0xFFFF};
inline constexpr ValueRange kStoredSwitchRange{0, 1};

// A field of Config as the store sees it: a count, a switch (0 or 1), or
// the cupboard's places (one bit each).
using StoredField = std::variant<std::int32_t*, bool*, std::array<bool, 16>*>;

// The grown-ups' choices.
inline constexpr const char* kMusicVolumeKey = "MusicVolume";
inline constexpr const char* kVoicesVolumeKey = "VoicesVolume";
inline constexpr const char* kEffectsVolumeKey = "EffectsVolume";
inline constexpr const char* kWrongPairWaitKey = "WrongPairWait";
inline constexpr const char* kPreviewSecondsKey = "PreviewSeconds";
inline constexpr const char* kSayEveryCardKey = "SayEveryCard";
inline constexpr const char* kLowerCaseLettersKey = "LowerCaseLetters";
inline constexpr const char* kPlayMinutesKey = "PlayMinutes";
// One child, or two taking turns, as last chosen on "How hard?".
inline constexpr const char* kPlayerCountKey = "PlayerCount";
inline constexpr ValueRange kStoredPlayerCountRange{1, 2};
// The grown-ups' language, an index into Languages(); -1 (and a file from
// before there was a choice): the system's language.
inline constexpr const char* kLanguageKey = "Language";
inline constexpr ValueRange kStoredLanguageRange{-1, 9};
inline constexpr ValueRange kStoredVolumeRange{0, 100};
inline constexpr ValueRange kStoredPreviewRange{5, 60};
inline constexpr ValueRange kStoredPlayMinutesRange{0, 240};

struct StoredValue {
    const char* key;
    StoredField field;  // in Config
    std::int32_t fallback;  // when the key is missing or its value unusable
    ValueRange range;
};

// The field's value as it is saved, and the field set from a saved value.
std::int32_t StoredNumber(const StoredValue& stored);
void SetFromStored(const StoredValue& stored, std::int32_t number);

// Every stored value, in the order they are read and written.
std::span<const StoredValue> StoredValues();

// Reads the stored values into Config, once per run, through the engine's
// progress keeper; from then on it saves them as they change.
void LoadStoredProgress(Engine& engine);

// Writes the stored values of Config to the store and commits them, through
// the keeper: nothing is written before they have been loaded. Returns
// whether they reached the disk.
bool SaveData(Engine& engine);

}  // namespace meadow
