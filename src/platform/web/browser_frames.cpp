/*
 * Keeps at most one request pending with the browser, an animation frame or a timeout, and runs
 * the stored callback when an animation frame fires. A timeout does not run the callback; it turns
 * into a request for an animation frame. An id of 0 means that kind of request is not pending.
 */
#include "platform/web/browser_frames.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <utility>

namespace meadow {

BrowserFrames::BrowserFrames(Frame frame) : frame_(std::move(frame)) {}

// The browser holds a raw pointer to this object, so a pending request must not outlive it.
BrowserFrames::~BrowserFrames() { Cancel(); }

double BrowserFrames::Now() { return emscripten_get_now() / 1000.0; }

void BrowserFrames::AtNextAnimationFrame() {
    if (timeout_) emscripten_clear_timeout(timeout_);
    timeout_ = 0;
    if (!animation_frame_) animation_frame_ = emscripten_request_animation_frame(&BrowserFrames::OnAnimationFrame, this);
}

void BrowserFrames::After(double seconds) {
    if (animation_frame_) return;
    if (timeout_) emscripten_clear_timeout(timeout_);
    timeout_ = emscripten_set_timeout(&BrowserFrames::OnTimeout, seconds * 1000.0, this);
}

void BrowserFrames::Cancel() {
    if (animation_frame_) emscripten_cancel_animation_frame(animation_frame_);
    if (timeout_) emscripten_clear_timeout(timeout_);
    animation_frame_ = 0;
    timeout_ = 0;
}

int BrowserFrames::OnAnimationFrame(double, void* self) {
    auto& frames = *static_cast<BrowserFrames*>(self);
    // Cleared before the callback runs; otherwise AtNextAnimationFrame, called from inside it,
    // would take the old request as still pending and ask for nothing.
    frames.animation_frame_ = 0;
    frames.frame_(Now());
    return EM_FALSE;  // each frame asks for the next itself
}

// The wait is over: the frame still comes in step with the display.
void BrowserFrames::OnTimeout(void* self) {
    auto& frames = *static_cast<BrowserFrames*>(self);
    frames.timeout_ = 0;
    frames.AtNextAnimationFrame();
}

}  // namespace meadow
