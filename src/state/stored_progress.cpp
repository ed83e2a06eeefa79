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
    StoredValue{kMusicVolumeKey, &Config::MusicVolume, 100, kStoredVolumeRange},
    StoredValue{kVoicesVolumeKey, &Config::VoicesVolume, 100, kStoredVolumeRange},
    StoredValue{kEffectsVolumeKey, &Config::EffectsVolume, 100, kStoredVolumeRange},
    StoredValue{kWrongPairWaitKey, &Config::WrongPairWait, Config::kWrongPairAsWritten, {0, 2}},
    StoredValue{kPreviewSecondsKey, &Config::PreviewSeconds, 20, kStoredPreviewRange},
    StoredValue{kSayEveryCardKey, &Config::SayEveryCard, 0, {0, 1}},
    StoredValue{kLowerCaseLettersKey, &Config::LowerCaseLetters, 0, {0, 1}},
    StoredValue{kPlayMinutesKey, &Config::PlayMinutes, 0, kStoredPlayMinutesRange},
};

}  // namespace

std::span<const StoredValue> StoredValues() { return kStoredValues; }

void LoadStoredProgress(Engine& engine) { ProgressKeeper::Of(engine).Load(); }

bool SaveData(Engine& engine) { return ProgressKeeper::Of(engine).Save(); }

}  // namespace meadow
