/*
 * Maps points between a local space and the space around it, and chains placements from parent to
 * child. Apply scales, then rotates, then moves; Unapply takes the same steps back in reverse
 * order.
 */
#include "platform/scene/transform.h"

#include <cmath>

namespace meadow {
namespace {

// A divisor near zero gives 0 instead of an infinity or NaN.
float SafeDivide(float value, float by) { return std::fabs(by) < 1e-12f ? 0.f : value / by; }

}  // namespace

Vec3 Transform2D::Apply(Vec3 local) const {
    const float radians = rotation * kPi / 180.f;
    const float c = std::cos(radians), s = std::sin(radians);
    const float x = local.x * scale.x, y = local.y * scale.y;
    // Local (1, 0) with scale 2, rotation 90 and position (5, 5) lands at (5, 7).
    return {position.x + c * x - s * y, position.y + s * x + c * y, position.z + local.z * scale.z};
}

Vec3 Transform2D::Unapply(Vec3 outer) const {
    const float radians = rotation * kPi / 180.f;
    const float c = std::cos(radians), s = std::sin(radians);
    const float dx = outer.x - position.x, dy = outer.y - position.y;
    const float x = c * dx + s * dy, y = -s * dx + c * dy;
    return {SafeDivide(x, scale.x), SafeDivide(y, scale.y), SafeDivide(outer.z - position.z, scale.z)};
}

Transform2D Transform2D::Compose(const Transform2D& local) const {
    return {Apply(local.position), Scaled(scale, local.scale), rotation + local.rotation};
}

}  // namespace meadow
