#pragma once
// A renderer that hands every call on to another one, which can be swapped
// between frames. The headless game draws through it so that the one frame
// of a screenshot goes into a picture instead of the recording: drawing that
// frame a second time would run the drawing passes twice (a fade steps in
// its pass) and so change the game it is meant to show.

#include "platform/engine/renderer.h"

namespace meadow {

class ForwardingRenderer : public Renderer {
public:
    explicit ForwardingRenderer(Renderer& target) : target_(&target) {}

    // Takes effect from the next call; swap only between frames.
    void set_target(Renderer& target) { target_ = &target; }
    Renderer& target() const { return *target_; }

    void BeginFrame(const Camera& camera) override;
    void DrawImage(const Image& image, const Transform2D& world) override;
    void DrawText(const TextLabel& text, const Transform2D& world) override;
    void FillScreen(Color color) override;
    void DrawFocusRing(const Transform2D& world, float width, float height) override;
    void EndFrame() override;

private:
    // Passes set the tint on this renderer, the one they are given; the
    // target must draw with it.
    void PassTint() { target_->set_tint(tint()); }

    Renderer* target_;
};

}  // namespace meadow
