#pragma once
// When the windowed game draws its next frame. While something moves it
// draws at the display's pace; while nothing moves it sleeps until input
// arrives or the next timed wake-up falls due, so a tablet left on the menu
// does not drain its battery. Times are plain seconds of wall clock, so the
// decisions can be checked without a window or a real clock.

namespace meadow {

// What the game says about its next frame, in game time.
struct GameTiming {
    bool needs_frames = false;  // something moves: draw at the display's pace
    double now = 0;             // the game clock at the last frame
    double next_wake = -1;      // when a timed wait falls due; negative if none
};

// How long the loop may block waiting for events before its next frame.
struct FrameWait {
    enum class Kind { None, For, UntilEvent };
    Kind kind = Kind::None;
    int milliseconds = 0;  // for Kind::For

    friend bool operator==(const FrameWait&, const FrameWait&) = default;
};

class FramePacer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // Some drivers accept vsync and then ignore it (virtual screens, some
    // virtual machines). This many frames in a row that end in well under a
    // refresh show it, and the pacer then keeps time itself.
    static constexpr int kFastFramesToDistrust = 10;
    // A gap this long between frames means the game was asleep.
    static constexpr double kIdleGapSeconds = 0.1;
    // The longest single wait, which keeps the milliseconds in range.
    static constexpr int kLongestWaitMilliseconds = 24 * 60 * 60 * 1000;

    // `presents_wait` says the renderer has vsync; `refresh_seconds` is the
    // display's refresh interval (0 when unknown: taken as a sixtieth);
    // `wall_now` is when the loop starts.
    FramePacer(bool presents_wait, double refresh_seconds, double wall_now);

    // A frame starts at this wall time; returns its frame time (the wall
    // clock since the previous frame started), which the game clock follows.
    double BeginFrame(double wall_now);

    // Whether the game has work at this moment without any new input:
    // something moves, or a timed wake-up has come.
    bool FrameDue(double wall_now, const GameTiming& game) const;
    // The wait before the next frame: none when a frame is due, until the
    // wake-up when one is set, else until an event arrives. Never ends
    // before the wake-up, so waking never turns into spinning.
    FrameWait PlanWait(double wall_now, const GameTiming& game) const;

    // A frame that another must follow at the display's pace ended at
    // `wall_now`: returns the seconds to sleep before the next one, so that
    // a loop whose presents do not wait for the display (the software
    // renderer, a virtual screen) runs at 60 frames a second instead of
    // spinning.
    double EndAnimatedFrame(double wall_now);
    // Whether presents are taken to wait for the display.
    bool display_paces() const { return presents_wait_; }

    // True when the game slept since the last frame. A tap that woke it
    // should not start its animations in a frame whose time also covers
    // the whole sleep, or they would be over before they were seen.
    bool WokeFromIdle(double wall_now) const;

private:
    double SinceFrameStart(double wall_now) const;

    bool presents_wait_;
    double refresh_seconds_;
    double frame_start_;
    int fast_frames_ = 0;
};

}  // namespace meadow
