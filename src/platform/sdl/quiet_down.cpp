/*
 * Works out the music's volume, the rest and the loop's next wake from one stored moment, the last
 * press or movement.
 */
#include "platform/sdl/quiet_down.h"

#include <algorithm>
#include <cmath>

namespace meadow {

float QuietDown::MusicGain(double wall_now) const {
    // Still for 46 seconds gives 1 second of fade and a gain of 0.5.
    const double into_fade = wall_now - still_since_ - kStillSeconds;
    if (into_fade <= 0) return 1.0f;
    return static_cast<float>(std::max(0.0, 1.0 - into_fade / kFadeSeconds));
}

bool QuietDown::Resting(double wall_now) const { return wall_now - still_since_ >= kStillSeconds + kFadeSeconds; }

FrameWait QuietDown::Capped(FrameWait wait, double wall_now) const {
    if (Resting(wall_now) || wait.kind == FrameWait::Kind::None) return wait;
    const double fade_start = still_since_ + kStillSeconds;
    // At 40 seconds still the wake is due in 5000 ms; within the fade, every 50 ms.
    const double due = wall_now < fade_start ? fade_start - wall_now : kFadeStepSeconds;
    // Rounded up, so the wake never comes a millisecond before it is due.
    const int milliseconds = std::max(1, static_cast<int>(std::ceil(due * 1000)));
    if (wait.kind == FrameWait::Kind::For && wait.milliseconds <= milliseconds) return wait;
    return FrameWait{FrameWait::Kind::For, milliseconds};
}

}  // namespace meadow
