#include "platform/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace meadow {
namespace {

struct Curve {
    const char* name;
    Ease ease;
    float (*function)(float);
};

constexpr Curve kCurves[] = {
    {"Linear", Ease::Linear, EaseLinear},
    {"OutExpo", Ease::OutExpo, EaseOutExpo},
    {"InOutExpo", Ease::InOutExpo, EaseInOutExpo},
    {"Spring", Ease::Spring, EaseSpring},
};

TEST(EasingTest, EveryCurveIsExactAtBothEndsAndClampedOutside) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.function(0.f), 0.f);
        EXPECT_EQ(c.function(1.f), 1.f);
        EXPECT_EQ(c.function(-0.5f), 0.f);
        EXPECT_EQ(c.function(1.5f), 1.f);
        EXPECT_EQ(c.function(std::numeric_limits<float>::quiet_NaN()), 0.f);
        for (float v : {0.1f, 0.37f, 0.5f, 0.9f}) EXPECT_EQ(Evaluate(c.ease, v), c.function(v)) << v;
    }
}

TEST(EasingTest, ExpoCurvesFollowPowersOfTwo) {
    EXPECT_FLOAT_EQ(EaseOutExpo(0.5f), 1.f - 1.f / 32.f);
    EXPECT_FLOAT_EQ(EaseInOutExpo(0.25f), 1.f / 64.f);
    EXPECT_FLOAT_EQ(EaseInOutExpo(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseInOutExpo(0.75f), 1.f - 1.f / 64.f);
}

double SpringFormula(double v) {
    const double pi = 3.14159265358979323846;
    return (std::sin(pi * v * (0.2 + 2.5 * v * v * v)) * std::pow(1 - v, 2.2) + v) * (1 + 1.2 * (1 - v));
}

TEST(EasingTest, SpringFollowsItsFormula) {
    for (float v : {0.25f, 0.5f, 0.75f}) EXPECT_NEAR(EaseSpring(v), SpringFormula(v), 1e-5) << v;
}

TEST(EasingTest, SpringOvershootsThenSwingsBackBelowTheEnd) {
    float peak = 0, peak_at = 0;
    for (int i = 0; i <= 100; ++i) {
        const float v = i / 100.f;
        if (EaseSpring(v) > peak) peak = EaseSpring(v), peak_at = v;
    }
    EXPECT_GT(peak, 1.f);
    float lowest_after_peak = peak;
    for (float v = peak_at; v < 1.f; v += 0.01f) lowest_after_peak = std::fmin(lowest_after_peak, EaseSpring(v));
    EXPECT_LT(lowest_after_peak, 1.f);
}

}  // namespace
}  // namespace meadow
