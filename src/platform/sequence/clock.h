#pragma once
// The game's clock. It moves only when the frame loop advances it, by the
// frame time that the backend measured (or the fixed step of a headless
// run), so every timed behaviour is reproducible frame by frame.

namespace meadow {

class Clock {
public:
    double now() const { return now_; }
    // Seconds since the previous frame.
    double frame_time() const { return frame_time_; }

    void Advance(double dt) {
        frame_time_ = dt;
        now_ += dt;
    }

    // Frame times are sums of binary fractions such as 1/60, so "has this
    // much time passed" allows for rounding well below one microsecond.
    static constexpr double kTolerance = 1e-7;
    bool Reached(double time) const { return now_ + kTolerance >= time; }

private:
    double now_ = 0;
    double frame_time_ = 0;
};

}  // namespace meadow
