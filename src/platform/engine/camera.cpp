/*
 * Converts between pixels and world units with one scale for both axes, worked out afresh from the
 * viewport on each call, so SetViewport has nothing else to update.
 */
#include "platform/engine/camera.h"

#include <algorithm>

namespace meadow {

Camera::Camera(int pixel_width, int pixel_height) { SetViewport(pixel_width, pixel_height); }

void Camera::SetViewport(int pixel_width, int pixel_height) {
    // A minimised window reports zero; keep the last usable shape's ratio sane.
    pixel_width_ = std::max(1, pixel_width);
    // At least 1 on both sides keeps aspect and ScreenToWorld from dividing by zero.
    pixel_height_ = std::max(1, pixel_height);
}

float Camera::aspect() const { return static_cast<float>(pixel_width_) / static_cast<float>(pixel_height_); }

float Camera::pixels_per_unit() const {
    const auto short_side = static_cast<float>(std::min(pixel_width_, pixel_height_));
    const auto long_side = static_cast<float>(std::max(pixel_width_, pixel_height_));
    // The tighter side decides: 540 by 960 gives min(72, 96) = 72, showing 7.5 by about 13.3
    // units.
    return std::min(short_side / kDesignShortSide, long_side / kDesignLongSide);
}

ScreenPoint Camera::WorldToScreen(Vec3 world) const {
    const float k = pixels_per_unit();
    // Screen y grows downwards, hence the minus: at 540 by 960, world (1, 1) lands on (342, 408).
    return {pixel_width_ * 0.5f + world.x * k, pixel_height_ * 0.5f - world.y * k};
}

Vec3 Camera::ScreenToWorld(ScreenPoint screen) const {
    const float k = pixels_per_unit();
    return {(screen.x - pixel_width_ * 0.5f) / k, (pixel_height_ * 0.5f - screen.y) / k, 0};
}

}  // namespace meadow
