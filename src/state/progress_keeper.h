#pragma once
// The one owner of the child's saved progress. It reads the stored values
// into the shared state once per run, when the start-up scene asks, and
// from then on saves them the moment they change: phones end games without
// a word all the time, so waiting for the quit would lose whole sessions.
// At the end of any frame in which a stored value changed they are written
// (once, however many changes the frame held), and again when the game
// quits or goes to the background. A store that writes in the background
// keeps the disk's wait off the frame: the save counts once the disk has it,
// and changes made meanwhile go in the next save, begun when that one is
// done. The quit and going to the background wait for the disk.
//
// Nothing is written before the stored values have been read: saving
// earlier would put the first run's defaults over a child's real progress.
// Such a save is refused, and said once in the log.
//
// A save the disk turned down (full, or read-only for a while) is tried
// again every few seconds of play until it works, and at once on going to
// the background and at the quit, so room freed later saves what was earned
// meanwhile. What is saved keeps to the ranges the reader takes (the table
// in stored_progress.cpp): a value the next run would throw away is saved
// at the end of its range instead.
//
// One keeper lives with each engine (`Of`); every save goes through it.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/app/notice.h"
#include "platform/sequence/sequence.h"

namespace meadow {

class Engine;

class ProgressKeeper {
public:
    // The keeper of this engine's game, made on first use.
    static ProgressKeeper& Of(Engine& engine);

    // Use `Of`; the engine must outlive the keeper.
    explicit ProgressKeeper(Engine& engine);
    ProgressKeeper(const ProgressKeeper&) = delete;
    ProgressKeeper& operator=(const ProgressKeeper&) = delete;

    // Reads the stored values into Config; a second call in the same run
    // leaves Config as it is.
    void Load();
    bool loaded() const { return loaded_; }

    // Writes the stored values of Config and commits them. False when they
    // did not reach the disk, or were not loaded yet (nothing is written).
    bool Save();

    // A grown-up's fresh start: keeps the saved file aside as a copy, then
    // puts the levels, the coins and the sticker cupboard back to the start
    // and saves that. The grown-ups' own choices stay. False, changing
    // nothing, when the copy could not be kept.
    bool StartAgain();

    // Seconds of game time between tries of a save that failed.
    static constexpr double kRetrySeconds = 3;
    // Seconds of game time between looks at a save on its way to the disk.
    static constexpr double kWritingLookSeconds = 0.05;

private:
    static std::vector<std::int32_t> Current();
    void OnFrameEnded();
    // Hands Config's stored values to the store.
    void PutInStore();
    // Takes in what the save under way came to; false while it is still
    // on its way to the disk.
    bool SaveLanded();
    void Saved(const std::vector<std::int32_t>& values);
    void SaveFailed();
    // Keeps frames coming while a save is on its way, so its end is seen
    // even by a game that sleeps between frames.
    Sequence WatchWriting();
    // Wakes a game that sleeps between frames when the next try is due.
    Sequence WakeForRetry();

    Engine& engine_;
    bool loaded_ = false;
    bool refusal_said_ = false;
    // What the disk holds, as the last save that reached it left it.
    std::vector<std::int32_t> last_saved_;
    // What the save on its way to the disk holds, while there is one.
    std::optional<std::vector<std::int32_t>> writing_;
    bool failing_ = false;
    double retry_at_ = 0;
    Subscription frame_ended_;
    Subscription quit_;
    Subscription background_;
};

}  // namespace meadow
