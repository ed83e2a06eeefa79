#include "platform/tween/easing.h"

#include <cmath>

#include "platform/scene/types.h"

namespace meadow {
namespace {

// Every curve goes through this so the ends are exact whatever the formula
// rounds to there; a NaN fraction reads as the start.
template <class Curve>
float AtEndsOrCurve(float v, Curve curve) {
    if (!(v > 0.f)) return 0.f;
    if (v >= 1.f) return 1.f;
    return curve(v);
}

}  // namespace

float EaseLinear(float v) {
    return AtEndsOrCurve(v, [](float x) { return x; });
}

float EaseOutExpo(float v) {
    return AtEndsOrCurve(v, [](float x) { return 1.f - std::exp2(-10.f * x); });
}

float EaseInOutExpo(float v) {
    return AtEndsOrCurve(v, [](float x) {
        return x < 0.5f ? std::exp2(20.f * x - 10.f) / 2.f : (2.f - std::exp2(-20.f * x + 10.f)) / 2.f;
    });
}

// A wobble that quickens as it goes (the v³ term) and dies away with
// (1 - v)^2.2, on a ramp lifted by (1 + 1.2 (1 - v)) so the picture
// overshoots early and eases back onto its size.
float EaseSpring(float v) {
    return AtEndsOrCurve(v, [](float x) {
        const float rest = 1.f - x;
        const float wobble = std::sin(kPi * x * (0.2f + 2.5f * x * x * x)) * std::pow(rest, 2.2f);
        return (wobble + x) * (1.f + 1.2f * rest);
    });
}

float Evaluate(Ease ease, float v) {
    switch (ease) {
        case Ease::Linear: return EaseLinear(v);
        case Ease::OutExpo: return EaseOutExpo(v);
        case Ease::InOutExpo: return EaseInOutExpo(v);
        case Ease::Spring: return EaseSpring(v);
    }
    return EaseLinear(v);  // an out-of-range value cast into Ease
}

}  // namespace meadow
