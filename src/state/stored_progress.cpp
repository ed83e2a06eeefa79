#include "state/stored_progress.h"

#include <array>

#include "state/config.h"
#include "state/progress_keeper.h"

namespace meadow {

namespace {

const std::array kStoredValues{
    StoredValue{kCoinsKey, &Config::CoinsCount, 0, kStoredCoinsRange},
    StoredValue{kEasyLevelKey, &Config::EasylevelCount, 1, kStoredLevelRange},
    StoredValue{kNormalLevelKey, &Config::NormallevelCount, 1, kStoredLevelRange},
    StoredValue{kHardLevelKey, &Config::HardlevelCount, 1, kStoredLevelRange},
};

}  // namespace

std::span<const StoredValue> StoredValues() { return kStoredValues; }

void LoadStoredProgress(Engine& engine) { ProgressKeeper::Of(engine).Load(); }

bool SaveData(Engine& engine) { return ProgressKeeper::Of(engine).Save(); }

}  // namespace meadow
