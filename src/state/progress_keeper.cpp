#include "state/progress_keeper.h"

#include <string>

#include "platform/app/app_services.h"
#include "platform/engine/engine.h"
#include "state/config.h"
#include "state/stored_progress.h"

namespace meadow {

ProgressKeeper::ProgressKeeper(Engine& engine, std::string startup_scene)
    : engine_(engine), startup_scene_(std::move(startup_scene)) {
    scene_loaded_ = engine.scenes().scene_loaded().Subscribe([this](const std::string& name) {
        if (name == startup_scene_) startup_loaded_ = true;
    });
    frame_ended_ = engine.frame_ended().Subscribe([this] { OnFrameEnded(); });
    quit_ = engine.app().quit_notice().Subscribe([this] {
        if (armed_) Save();
    });
    background_ = engine.app().background_notice().Subscribe([this] {
        if (armed_) Save();
    });
}

ProgressKeeper::Snapshot ProgressKeeper::Current() {
    return {Config::CoinsCount, Config::EasylevelCount, Config::NormallevelCount, Config::HardlevelCount};
}

void ProgressKeeper::OnFrameEnded() {
    if (!armed_) {
        // The start-up scene's start ran in this frame: what it loaded is
        // what the store already holds.
        if (!startup_loaded_) return;
        armed_ = true;
        last_saved_ = Current();
        scene_loaded_.Reset();
        return;
    }
    if (Current() != last_saved_) Save();
}

void ProgressKeeper::Save() {
    // A failed write is logged by the store; it is tried again with the next
    // change and at the quit rather than every frame.
    last_saved_ = Current();
    if (SaveData(engine_.store()))
        engine_.log().Debug("progress saved: " + std::to_string(Config::CoinsCount) + " coins, levels " +
                            std::to_string(Config::EasylevelCount) + "/" + std::to_string(Config::NormallevelCount) +
                            "/" + std::to_string(Config::HardlevelCount));
}

}  // namespace meadow
