#include "platform/sdl/frame_pacer.h"

#include <algorithm>
#include <cmath>

#include "platform/sequence/clock.h"

namespace meadow {

FramePacer::FramePacer(bool presents_wait, double refresh_seconds, double wall_now)
    : presents_wait_(presents_wait),
      refresh_seconds_(refresh_seconds > 0 ? refresh_seconds : kFrameSeconds),
      frame_start_(wall_now) {}

double FramePacer::SinceFrameStart(double wall_now) const { return std::max(0.0, wall_now - frame_start_); }

double FramePacer::BeginFrame(double wall_now) {
    const double dt = SinceFrameStart(wall_now);
    frame_start_ = std::max(frame_start_, wall_now);
    return dt;
}

bool FramePacer::FrameDue(double wall_now, const GameTiming& game) const {
    if (game.needs_frames) return true;
    if (game.next_wake < 0) return false;
    // The game clock follows the wall clock, frame by frame.
    const double game_now = game.now + SinceFrameStart(wall_now);
    return game_now + Clock::kTolerance >= game.next_wake;
}

FrameWait FramePacer::PlanWait(double wall_now, const GameTiming& game) const {
    if (FrameDue(wall_now, game)) return {FrameWait::Kind::None, 0};
    if (game.next_wake < 0) return {FrameWait::Kind::UntilEvent, 0};
    const double remaining = game.next_wake - (game.now + SinceFrameStart(wall_now));
    // Rounded up: waking a little late costs nothing, waking early costs a
    // second wait.
    const double milliseconds = std::ceil(remaining * 1000.0);
    const int capped = static_cast<int>(std::clamp(milliseconds, 1.0, double(kLongestWaitMilliseconds)));
    return {FrameWait::Kind::For, capped};
}

double FramePacer::EndAnimatedFrame(double wall_now) {
    const double elapsed = SinceFrameStart(wall_now);
    if (presents_wait_) {
        // A present that waits ends each frame about a refresh after the
        // last; one that does not ends it as soon as the drawing is done.
        fast_frames_ = elapsed < refresh_seconds_ * 0.5 ? fast_frames_ + 1 : 0;
        if (fast_frames_ < kFastFramesToDistrust) return 0;
        presents_wait_ = false;
    }
    return std::max(0.0, kFrameSeconds - elapsed);
}

bool FramePacer::WokeFromIdle(double wall_now) const { return SinceFrameStart(wall_now) > kIdleGapSeconds; }

}  // namespace meadow
