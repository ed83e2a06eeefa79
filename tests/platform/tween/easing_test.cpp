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

// The exponential curves never turn back, and differ in where they move:
// easeOutExpo does most of its way at once, easeInOutExpo in the middle,
// the same way in as out.
TEST(EasingTest, ExpoCurvesRiseSteadilyOutFastAndInOutAlike) {
    float out_before = 0, in_out_before = 0;
    for (int i = 1; i <= 100; ++i) {
        const float v = i / 100.f;
        EXPECT_GE(EaseOutExpo(v), out_before) << v;
        EXPECT_GE(EaseInOutExpo(v), in_out_before) << v;
        out_before = EaseOutExpo(v);
        in_out_before = EaseInOutExpo(v);
        EXPECT_NEAR(EaseInOutExpo(v) + EaseInOutExpo(1.f - v), 1.f, 1e-6f) << v;
    }
    EXPECT_GT(EaseOutExpo(0.25f), 0.8f);
    EXPECT_LT(EaseInOutExpo(0.25f), 0.05f);
    EXPECT_GT(EaseInOutExpo(0.75f), 0.95f);
}

TEST(EasingTest, SpringOvershootsThenSwingsBackBelowTheEnd) {
    float peak = 0, peak_at = 0;
    for (int i = 0; i <= 100; ++i) {
        const float v = i / 100.f;
        if (EaseSpring(v) > peak) peak = EaseSpring(v), peak_at = v;
    }
    // A lively bounce past the end, but not one that throws a button
    // across the screen.
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.15f);
    EXPECT_GT(peak_at, 0.4f);
    EXPECT_LT(peak_at, 0.75f);
    float lowest_after_peak = peak;
    for (float v = peak_at; v < 1.f; v += 0.01f) lowest_after_peak = std::fmin(lowest_after_peak, EaseSpring(v));
    EXPECT_LT(lowest_after_peak, 1.f);
}

}  // namespace
}  // namespace meadow
