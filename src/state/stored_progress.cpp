#include "state/stored_progress.h"

#include "state/config.h"

namespace meadow {

void LoadStoredProgress(const SettingsStore& store) {
    Config::CoinsCount = store.GetInt(kCoinsKey, 0);
    Config::EasylevelCount = store.GetInt(kEasyLevelKey, 1);
    Config::NormallevelCount = store.GetInt(kNormalLevelKey, 1);
    Config::HardlevelCount = store.GetInt(kHardLevelKey, 1);
}

bool SaveData(SettingsStore& store) {
    store.SetInt(kCoinsKey, Config::CoinsCount);
    store.SetInt(kEasyLevelKey, Config::EasylevelCount);
    store.SetInt(kNormalLevelKey, Config::NormallevelCount);
    store.SetInt(kHardLevelKey, Config::HardlevelCount);
    return store.Commit();
}

}  // namespace meadow
