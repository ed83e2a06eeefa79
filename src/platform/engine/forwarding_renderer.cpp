/*
 * Frame starts, images, texts and fills first copy the tint set here to the target, which would
 * otherwise draw with its own.
 */
#include "platform/engine/forwarding_renderer.h"

namespace meadow {

void ForwardingRenderer::BeginFrame(const Camera& camera) {
    PassTint();
    target_->BeginFrame(camera);
}

void ForwardingRenderer::DrawImage(const Image& image, const Transform2D& world) {
    PassTint();
    target_->DrawImage(image, world);
}

void ForwardingRenderer::DrawText(const TextLabel& text, const Transform2D& world) {
    PassTint();
    target_->DrawText(text, world);
}

void ForwardingRenderer::FillScreen(Color color) {
    PassTint();
    target_->FillScreen(color);
}

// Sends no tint along; the target still holds the one from the last call that did.
void ForwardingRenderer::DrawFocusRing(const Transform2D& world, float width, float height) {
    target_->DrawFocusRing(world, width, height);
}

void ForwardingRenderer::EndFrame() { target_->EndFrame(); }

}  // namespace meadow
