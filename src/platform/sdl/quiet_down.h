#pragma once
// A game left alone on a still screen lets its sound rest: after a spell
// with no press and nothing moving, the music fades out and the sound
// device stops mixing, so a tablet left on the menu spends nothing on a
// tune nobody listens to. The next press brings the music back where it
// was. Times are plain seconds of wall clock, so the rule can be checked
// without a window or a sound card.

#include "platform/sdl/frame_pacer.h"

namespace meadow {

class QuietDown {
public:
    static constexpr double kStillSeconds = 45.0;
    static constexpr double kFadeSeconds = 2.0;
    // How often the fade's volume is stepped while the screen is still.
    static constexpr double kFadeStepSeconds = 0.05;

    explicit QuietDown(double wall_now) : still_since_(wall_now) {}

    // A press (tap, click, key): the still spell starts again.
    void Pressed(double wall_now) { still_since_ = wall_now; }
    // A frame in which something moved: the screen is not still.
    void Moved(double wall_now) { still_since_ = wall_now; }

    // What the music's volume is multiplied by: 1 until the still spell is
    // long enough, then falling to 0 over the fade.
    float MusicGain(double wall_now) const;
    // Whether the fade is over and the sound device may stop.
    bool Resting(double wall_now) const;
    // `wait`, shortened so the loop wakes when the fade begins and at each
    // of its steps; once resting, nothing more is due.
    FrameWait Capped(FrameWait wait, double wall_now) const;

private:
    double still_since_;
};

}  // namespace meadow
