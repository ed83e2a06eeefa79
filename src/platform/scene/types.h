#pragma once
// Small value types shared by the scene graph, tweens and drawing.

#include <cmath>

namespace meadow {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
    friend bool operator==(Vec3, Vec3) = default;
};

// Component-wise product, for scales.
inline Vec3 Scaled(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Linear interpolation where t may leave 0..1 (the spring curve overshoots).
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Colors are floats in 0..1; `a` is the opacity.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};

// A point on the screen in pixels, origin at the top-left corner.
struct ScreenPoint {
    float x = 0, y = 0;
};

inline constexpr float kPi = 3.14159265358979323846f;

}  // namespace meadow
