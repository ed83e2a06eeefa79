#pragma once
// What a backend draws with. The engine walks the scene and hands over each
// shown image and text label with its world transform; drawing passes then
// paint over the whole screen.

#include "platform/scene/components.h"
#include "platform/scene/transform.h"

namespace meadow {

class Camera;

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void BeginFrame(const Camera& camera) = 0;
    virtual void DrawImage(const Image& image, const Transform2D& world) = 0;
    virtual void DrawText(const TextLabel& text, const Transform2D& world) = 0;
    // Fills the whole screen with `color` times the current tint, over
    // everything drawn so far.
    virtual void FillScreen(Color color) = 0;
    // The keyboard focus: a bold outline just outside the rectangle of
    // `width` by `height` (before the transform's scale) centred on `world`.
    // Backends without one show no focus.
    virtual void DrawFocusRing(const Transform2D& world, float width, float height) {
        (void)world;
        (void)width;
        (void)height;
    }
    virtual void EndFrame() = 0;

    // The drawing tint of the passes; white unless a pass changes it. It is
    // reset to white at the start of every frame.
    Color tint() const { return tint_; }
    void set_tint(Color tint) { tint_ = tint; }

private:
    Color tint_ = kWhite;
};

}  // namespace meadow
