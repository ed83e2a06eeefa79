#include "platform/engine/recording_renderer.h"

#include <algorithm>

#include "platform/scene/label_limits.h"

namespace meadow {

Color RecordingRenderer::Fill::visible() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, std::clamp(color.a * tint.a, 0.f, 1.f)};
}

void RecordingRenderer::BeginFrame(const Camera&) {
    images_.clear();
    texts_.clear();
    fills_.clear();
    focus_rings_.clear();
}

void RecordingRenderer::DrawImage(const Image& image, const Transform2D& world) {
    images_.push_back({image.picture_name(), world, image.color});
}

// What a window would show of it: a run without one still sees the same
// text, and keeps no more of a huge one than a label holds.
void RecordingRenderer::DrawText(const TextLabel& text, const Transform2D&) {
    texts_.emplace_back(ShownInLabel(text.text));
}

void RecordingRenderer::FillScreen(Color color) { fills_.push_back({color, tint()}); }

void RecordingRenderer::DrawFocusRing(const Transform2D& world, float width, float height) {
    focus_rings_.push_back({world, width, height});
}

}  // namespace meadow
