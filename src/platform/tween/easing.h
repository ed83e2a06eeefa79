#pragma once
// Easing curves: pure functions of the elapsed fraction of a tween.
// The fraction is clamped to 0..1 and every curve is exact at both ends.

namespace meadow {

enum class Ease { Linear, OutExpo, InOutExpo, Spring };

float EaseLinear(float v);
float EaseOutExpo(float v);
float EaseInOutExpo(float v);
// Overshoots the end, swings back and settles exactly on it.
float EaseSpring(float v);

float Evaluate(Ease ease, float v);

}  // namespace meadow
