#include "state/stored_progress.h"

#include "state/config.h"

namespace meadow {

void LoadStoredProgress(SettingsStore& store) {
    Config::CoinsCount = store.GetIntWithin(kCoinsKey, 0, kStoredCoinsRange);
    Config::EasylevelCount = store.GetIntWithin(kEasyLevelKey, 1, kStoredLevelRange);
    Config::NormallevelCount = store.GetIntWithin(kNormalLevelKey, 1, kStoredLevelRange);
    Config::HardlevelCount = store.GetIntWithin(kHardLevelKey, 1, kStoredLevelRange);
}

bool SaveData(SettingsStore& store) {
    store.SetInt(kCoinsKey, Config::CoinsCount);
    store.SetInt(kEasyLevelKey, Config::EasylevelCount);
    store.SetInt(kNormalLevelKey, Config::NormallevelCount);
    store.SetInt(kHardLevelKey, Config::HardlevelCount);
    return store.Commit();
}

}  // namespace meadow
