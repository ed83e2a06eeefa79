#pragma once
// The four values kept between runs: the coin balance and the level reached
// in each difficulty, under their store keys.

#include "platform/store/settings_store.h"

namespace meadow {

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

// Reads the four values into Config, a missing key giving its default
// (0 coins, level 1), and so does a value outside its range above (the store
// logs it and drops it).
void LoadStoredProgress(SettingsStore& store);

// Writes the four values of Config to the store, in the order above, and
// commits them. Returns whether they reached the disk.
bool SaveData(SettingsStore& store);

}  // namespace meadow
