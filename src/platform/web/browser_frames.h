#pragma once
// Asks the browser for the game's next frame: at the next animation frame
// while something moves, so the display paces the game; at a timeout when
// only a timed wait is left; and not at all while nothing is due, when a tab
// left on the menu costs no processor time.

#include <functional>

namespace meadow {

class BrowserFrames {
public:
    // Called with the browser's clock, in seconds.
    using Frame = std::function<void(double now)>;

    explicit BrowserFrames(Frame frame);
    ~BrowserFrames();
    BrowserFrames(const BrowserFrames&) = delete;
    BrowserFrames& operator=(const BrowserFrames&) = delete;

    // The next animation frame runs a frame; one already asked for stands.
    void AtNextAnimationFrame();
    // An animation frame after `seconds`, unless one comes sooner.
    void After(double seconds);
    // Nothing is asked for any more.
    void Cancel();

    // The browser's clock (performance.now), in seconds.
    static double Now();

private:
    static int OnAnimationFrame(double milliseconds, void* self);
    static void OnTimeout(void* self);

    Frame frame_;
    long animation_frame_ = 0;  // 0: none asked for
    long timeout_ = 0;
};

}  // namespace meadow
