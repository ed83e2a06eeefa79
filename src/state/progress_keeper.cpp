/*
 * Keeps the stored fields of Config and the settings store in step by comparing snapshots. Load
 * fills Config and takes the first snapshot, and each frame's end compares the values in play with
 * the last one saved. A difference goes to the store as a background commit, whose outcome a later
 * frame collects through SaveLanded. Save is the waiting path, used by the quit, the background
 * notice and StartAgain. Both paths end in Saved or SaveFailed, which set the state the next
 * frame's end goes by.
 */
#include "state/progress_keeper.h"

#include <algorithm>
#include <string>

#include "platform/app/app_services.h"
#include "platform/engine/engine.h"
#include "state/config.h"
#include "state/stored_progress.h"

namespace meadow {

ProgressKeeper& ProgressKeeper::Of(Engine& engine) { return engine.Service<ProgressKeeper>(); }

ProgressKeeper::ProgressKeeper(Engine& engine) : engine_(engine) {
    frame_ended_ = engine.frame_ended().Subscribe([this] { OnFrameEnded(); });
    quit_ = engine.app().quit_notice().Subscribe([this] { Save(); });
    background_ = engine.app().background_notice().Subscribe([this] { Save(); });
}

// The numbers stand in the table's order, so two snapshots can be compared as whole vectors.
std::vector<std::int32_t> ProgressKeeper::Current() {
    std::vector<std::int32_t> values;
    for (const StoredValue& stored : StoredValues()) values.push_back(StoredNumber(stored));
    return values;
}

void ProgressKeeper::Load() {
    if (loaded_) {
        engine_.log().Debug("stored progress already loaded in this run; keeping the values in play");
        return;
    }
    SettingsStore& store = engine_.store();
    for (const StoredValue& stored : StoredValues())
        SetFromStored(stored, store.GetIntWithin(stored.key, stored.fallback, stored.range));
    loaded_ = true;
    // What was just read is what the store holds.
    last_saved_ = Current();
}

void ProgressKeeper::OnFrameEnded() {
    if (!loaded_) return;
    // One save is under way at a time. When it lands, the check goes on in the same frame: if 10
    // coins were being written and there are now 20, last_saved_ holds 10, the comparison differs
    // and the next save begins.
    if (writing_ && !SaveLanded()) return;
    if (Current() == last_saved_) return;
    // After a failure last_saved_ is unchanged, so the values still differ; this line keeps the
    // tries apart.
    if (failing_ && !engine_.clock().Reached(retry_at_)) return;
    std::vector<std::int32_t> values = Current();
    PutInStore();
    switch (engine_.store().BeginCommit()) {
        case SaveState::Saved: Saved(values); break;
        case SaveState::Failed: SaveFailed(); break;
        case SaveState::Writing:
            writing_ = std::move(values);
            // The address of writing_ is the watcher's own key in the scheduler, apart from the
            // retry's. A watcher left from the save before carries on with this one, so a second
            // is not started.
            if (engine_.scheduler().count_for(&writing_) == 0) engine_.scheduler().Start(&writing_, WatchWriting());
            break;
    }
}

bool ProgressKeeper::SaveLanded() {
    switch (engine_.store().CommitProgress()) {
        case SaveState::Writing: return false;
        case SaveState::Saved: Saved(*writing_); break;
        case SaveState::Failed: SaveFailed(); break;
    }
    // Cleared after a failure too, which ends the watcher and leaves the next try to the retry
    // time.
    writing_.reset();
    return true;
}

Sequence ProgressKeeper::WatchWriting() {
    while (writing_) co_await Wait{kWritingLookSeconds};
}

bool ProgressKeeper::StartAgain() {
    // Every frame's end saves what changed in it, so the file kept is the
    // child's progress as it stands.
    if (!loaded_ || !engine_.store().KeepCopyAside()) return false;
    // The copy must be set aside before this point, since the save below replaces the file's
    // progress. If that save fails, the reset stays in Config and the frames' ends go on trying.
    Config::CoinsCount = 0;
    Config::EasylevelCount = Config::NormallevelCount = Config::HardlevelCount = Config::TinylevelCount = 1;
    Config::StickerStatus.fill(false);
    Config::StickerIndex = 0;
    Config::EggsIndex = -1;
    Config::EggPaid = false;
    engine_.log().Info("progress reset by a grown-up: levels, coins and stickers back to the start");
    return Save();
}

Sequence ProgressKeeper::WakeForRetry() { co_await Wait{kRetrySeconds}; }

// Only the store gets the clamped number: 1,000,050 coins are written as 1,000,000. The snapshots
// keep the unclamped one, so a value past its range does not look changed at every frame's end.
void ProgressKeeper::PutInStore() {
    SettingsStore& store = engine_.store();
    for (const StoredValue& stored : StoredValues())
        store.SetInt(stored.key, std::clamp(StoredNumber(stored), stored.range.lowest, stored.range.highest));
}

// Commits without comparing values or waiting for the retry time.
bool ProgressKeeper::Save() {
    if (!loaded_) {
        if (!refusal_said_)
            engine_.log().Error(
                "progress not saved: the stored progress was never loaded (the start-up scene lacks its "
                "InitialisingScript?), and saving now would overwrite it");
        refusal_said_ = true;
        return false;
    }
    // The store finishes the save on its way first; whatever it came to,
    // this one holds everything since.
    writing_.reset();
    const std::vector<std::int32_t> values = Current();
    PutInStore();
    if (!engine_.store().Commit()) {
        SaveFailed();
        return false;
    }
    Saved(values);
    return true;
}

void ProgressKeeper::SaveFailed() {
    // The store has said why; the try after next is only a few seconds off.
    failing_ = true;
    // A failure at 10 s of game time puts the next try at 13 s.
    retry_at_ = engine_.clock().now() + kRetrySeconds;
    if (engine_.scheduler().count_for(this) == 0) engine_.scheduler().Start(this, WakeForRetry());
}

void ProgressKeeper::Saved(const std::vector<std::int32_t>& values) {
    failing_ = false;
    last_saved_ = values;
    const SettingsStore& store = engine_.store();
    // Levels in the order of their keys: Easy/Normal/Hard/Tiny.
    engine_.log().Debug("progress saved: " + std::to_string(store.GetInt(kCoinsKey, 0)) + " coins, levels " +
                        std::to_string(store.GetInt(kEasyLevelKey, 0)) + "/" +
                        std::to_string(store.GetInt(kNormalLevelKey, 0)) + "/" +
                        std::to_string(store.GetInt(kHardLevelKey, 0)) + "/" +
                        std::to_string(store.GetInt(kTinyLevelKey, 0)));
}

}  // namespace meadow
