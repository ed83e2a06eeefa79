/*
 * Adds up game time at the end of each frame while a play scene is active, and fades once to
 * "CategoryScene" when the chosen minutes are used up. Rested() clears both the count and the sent
 * flag, which lets the cycle begin again.
 */
#include "navigation/play_time_limit.h"

#include <string>

#include "navigation/initiate.h"
#include "platform/engine/engine.h"
#include "state/config.h"

namespace meadow {

namespace {

constexpr double kSecondsPerMinute = 60;
// A slow, calm fade: this is the end of play, not a change of screen.
constexpr float kRestDamp = 1.5f;

bool IsPlay(const std::string& scene) { return scene.starts_with("GameScene_") || scene == "BonusScene"; }

}  // namespace

PlayTimeLimit& PlayTimeLimit::Of(Engine& engine) { return engine.Service<PlayTimeLimit>(); }

PlayTimeLimit::PlayTimeLimit(Engine& engine) : engine_(engine), last_seen_(engine.clock().now()) {
    frame_ended_ = engine.frame_ended().Subscribe([this] { OnFrameEnded(); });
}

// With PlayMinutes at 10 this turns true at 600 seconds, less the clock's tolerance.
bool PlayTimeLimit::due() const {
    return Config::PlayMinutes > 0 && played_ + Clock::kTolerance >= Config::PlayMinutes * kSecondsPerMinute;
}

void PlayTimeLimit::Rested() {
    played_ = 0;
    sent_to_rest_ = false;
}

void PlayTimeLimit::OnFrameEnded() {
    const double now = engine_.clock().now();
    const std::string& scene = engine_.scenes().active_scene_name();
    if (IsPlay(scene) && !due()) played_ += now - last_seen_;
    // Moved on in menus too, so the time spent there is not added on the first frame back in play.
    last_seen_ = now;
    if (!due() || sent_to_rest_ || !IsPlay(scene) || Initiate::Underway(engine_)) return;
    sent_to_rest_ = true;
    engine_.log().Info("the grown-ups' play time is up; time to rest");
    Initiate::Fade(engine_, "CategoryScene", kBlack, kRestDamp);
}

}  // namespace meadow
