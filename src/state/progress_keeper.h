#pragma once
// Saves the child's progress the moment it changes. Phones end games without
// a word all the time, so waiting for the quit would lose whole sessions:
// at the end of any frame in which the coins or a level counter changed, the
// four stored values are written (once, however many changes the frame
// held), and again when the game quits or goes to the background.
//
// Nothing is written until the start-up scene has loaded what was stored
// before: saving earlier would put the first run's defaults over a child's
// real progress.

#include <cstdint>
#include <string>

#include "platform/app/notice.h"

namespace meadow {

class Engine;

class ProgressKeeper {
public:
    // Arms itself at the end of the frame in which `startup_scene` loaded
    // and started. The engine must outlive the keeper.
    ProgressKeeper(Engine& engine, std::string startup_scene);
    ProgressKeeper(const ProgressKeeper&) = delete;
    ProgressKeeper& operator=(const ProgressKeeper&) = delete;

    bool armed() const { return armed_; }

private:
    // The four stored values as they stand in the shared state.
    struct Snapshot {
        std::int32_t coins = 0;
        std::int32_t easy = 0;
        std::int32_t normal = 0;
        std::int32_t hard = 0;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot Current();

    void OnFrameEnded();
    void Save();

    Engine& engine_;
    std::string startup_scene_;
    bool startup_loaded_ = false;
    bool armed_ = false;
    Snapshot last_saved_;
    Subscription scene_loaded_;
    Subscription frame_ended_;
    Subscription quit_;
    Subscription background_;
};

}  // namespace meadow
