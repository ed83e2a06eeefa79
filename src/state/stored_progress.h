#pragma once
// The four values kept between runs: the coin balance and the level reached
// in each difficulty, under their store keys.

#include "platform/store/settings_store.h"

namespace meadow {

inline constexpr const char* kCoinsKey = "RemainCoins";
inline constexpr const char* kEasyLevelKey = "EasyLevelNum";
inline constexpr const char* kNormalLevelKey = "NormalLevelNum";
inline constexpr const char* kHardLevelKey = "HardLevelNum";

// Reads the four values into Config, a missing key giving its default
// (0 coins, level 1). Values are taken as they are.
void LoadStoredProgress(const SettingsStore& store);

// Writes the four values of Config to the store, in the order above, and
// commits them. Returns whether they reached the disk.
bool SaveData(SettingsStore& store);

}  // namespace meadow
