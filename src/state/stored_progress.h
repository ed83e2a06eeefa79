#pragma once
// What the game keeps between runs: the coin balance and the level reached
// in each difficulty, each under its store key with its default and the
// range the game can use. The table in stored_progress.cpp is the one list:
// a new stored value is one more line there, and a file saved before it
// existed still reads, the new value taking its default.

#include <cstdint>
#include <span>

#include "platform/store/settings_store.h"

namespace meadow {

class Engine;

inline constexpr const char* kCoinsKey = "RemainCoins";
inline constexpr const char* kEasyLevelKey = "EasyLevelNum";
inline constexpr const char* kNormalLevelKey = "NormalLevelNum";
inline constexpr const char* kHardLevelKey = "HardLevelNum";

// Far beyond what a child can reach: coins are spent 100 at a time long
// before they pile up, and a level a minute for an hour a day takes over
// four years to reach the top level. The ends keep the game's additions
// (+10 coins, +1 level) far from overflowing an int.
inline constexpr ValueRange kStoredCoinsRange{0, 1'000'000};
inline constexpr ValueRange kStoredLevelRange{1, 100'000};

// The grown-ups' choices.
inline constexpr const char* kMusicVolumeKey = "MusicVolume";
inline constexpr const char* kVoicesVolumeKey = "VoicesVolume";
inline constexpr const char* kEffectsVolumeKey = "EffectsVolume";
inline constexpr const char* kWrongPairWaitKey = "WrongPairWait";
inline constexpr const char* kPreviewSecondsKey = "PreviewSeconds";
inline constexpr const char* kSayEveryCardKey = "SayEveryCard";
inline constexpr const char* kLowerCaseLettersKey = "LowerCaseLetters";
inline constexpr const char* kPlayMinutesKey = "PlayMinutes";
inline constexpr ValueRange kStoredVolumeRange{0, 100};
inline constexpr ValueRange kStoredPreviewRange{5, 60};
inline constexpr ValueRange kStoredPlayMinutesRange{0, 240};

struct StoredValue {
    const char* key;
    std::int32_t* field;  // in Config
    std::int32_t fallback;  // when the key is missing or its value unusable
    ValueRange range;
};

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
