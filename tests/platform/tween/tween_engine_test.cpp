/*
 * Drives a TweenEngine by hand, frame by frame, and checks where scene objects stand on chosen
 * frames. The fixture owns a clock that the engine is built on, and Frames moves that clock before
 * it lets the engine advance, so a test states time as a number of frames. Landings on a world
 * target with no parent are compared exactly, while points along a curve or under a parent get a
 * tolerance. Other tests cover replacing, killing and delaying tweens, and objects destroyed while
 * they move.
 */
#include "platform/tween/tween_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "platform/scene/scene_object.h"

namespace meadow {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenEngineTest : public ::testing::Test {
protected:
    // Half a second is 30 of these frames and a full second 60; the frame counts in the tests rest
    // on that.
    static constexpr double kFrame = 1.0 / 60.0;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock has to move first: Advance takes no time of its own, so in the other order
            // each frame would work from the previous frame's time.
            clock.Advance(kFrame);
            tweens.Advance();
        }
    }

    // Declared above the engine because members are built in order of declaration, and the
    // engine's constructor takes the clock.
    Clock clock;
    TweenEngine tweens{clock};
    // Held by pointer so that a test can destroy the object while its tween still runs.
    std::unique_ptr<SceneObject> card = std::make_unique<SceneObject>("card");
};

TEST_F(TweenEngineTest, MoveToFollowsTheCurveAndLandsExactlyOnTheLastFrame) {
    const Vec3 from{1, 2, 0}, to{5, -2, 3};
    card->set_world_position(from);
    tweens.MoveTo(*card, to, {.duration = 1.0, .ease = Ease::OutExpo});

    Frames(30);
    // Frame 30 of 60 is progress 0.5, so the card must stand at the curve's value there, not
    // halfway along the path.
    ExpectNear(card->world_position(), Lerp(from, to, EaseOutExpo(0.5f)), 1e-5f);
    Frames(29);
    // After 59 of 60 frames the curve is very close to its end, but the tween must still be
    // running and the card short of the target.
    EXPECT_TRUE(tweens.IsTweening(*card, TweenProperty::Position));
    EXPECT_NE(card->world_position(), to);
    Frames(1);
    EXPECT_EQ(card->world_position(), to);
    EXPECT_FALSE(tweens.IsTweening(*card, TweenProperty::Position));
    EXPECT_EQ(tweens.active_count(), 0u);
}

TEST_F(TweenEngineTest, FromTweensSetTheirStartInTheCallAndReturnHome) {
    const Vec3 home{3, 4, 0};
    const Vec3 start{0, 0, 0};
    struct Case {
        const char* name;
        std::function<void(TweenEngine&, SceneObject&)> begin;
        std::function<Vec3(const SceneObject&)> read;
    };
    const Case cases[] = {
        {"MoveFrom", [&](TweenEngine& t, SceneObject& o) { t.MoveFrom(o, start, {.duration = 0.5}); },
         [](const SceneObject& o) { return o.world_position(); }},
        {"ScaleFrom", [&](TweenEngine& t, SceneObject& o) { t.ScaleFrom(o, start, {.duration = 0.5}); },
         [](const SceneObject& o) { return o.local_scale(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject object("title");
        // The same vector serves as position and scale, so one expected value fits both cases,
        // whichever property the case reads back.
        object.set_world_position(home);
        object.set_local_scale(home);
        c.begin(tweens, object);
        // No frame has run yet: the start must be in place when the call returns, or the object
        // would show at home for a frame.
        EXPECT_EQ(c.read(object), start);
        Frames(30);
        EXPECT_EQ(c.read(object), home);
        EXPECT_EQ(tweens.active_count(), 0u);
    }
}

TEST_F(TweenEngineTest, NewerPositionTweenReplacesTheRunningOne) {
    const Vec3 old_target{10, 0, 0};
    struct Case {
        const char* name;
        std::function<void(TweenEngine&, SceneObject&)> begin_newer;
    };
    const Case cases[] = {
        {"MoveTo", [](TweenEngine& t, SceneObject& o) { t.MoveTo(o, {0, 5, 0}, {.duration = 0.5}); }},
        {"MoveFrom", [](TweenEngine& t, SceneObject& o) { t.MoveFrom(o, {0, 5, 0}, {.duration = 0.5}); }},
        {"Shake", [](TweenEngine& t, SceneObject& o) { t.Shake(o, {0.2f, 0.2f, 0}, 0.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject object("card");
        tweens.MoveTo(object, old_target, {.duration = 1.0, .ease = Ease::Linear});
        // Ten linear frames of sixty take x to 10 * 10/60, about 1.67, before the newer tween
        // begins.
        Frames(10);
        c.begin_newer(tweens, object);
        // One, not two: the newer tween takes the older one's place instead of running beside it.
        EXPECT_EQ(tweens.active_count(), 1u);
        float furthest_x = 0;
        // Two seconds outlast the 50 frames the old tween had left, so if it were still alive it
        // would carry x to 10.
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            furthest_x = std::fmax(furthest_x, object.world_position().x);
        }
        // From about 1.67, no newer tween should take x much further: the shake adds at most 0.2.
        // Passing 5 would mean the old motion went on.
        EXPECT_LT(furthest_x, 5.f);
        EXPECT_EQ(tweens.active_count(), 0u);
    }
}

TEST_F(TweenEngineTest, ScaleAndPositionOfOneObjectRunTogether) {
    tweens.MoveTo(*card, {4, 0, 0}, {.duration = 0.5});
    tweens.ScaleTo(*card, {2, 2, 1}, {.duration = 0.5});
    // Replacement goes by property, so a scale tween leaves a position tween of the same object
    // running.
    EXPECT_EQ(tweens.active_count(), 2u);
    Frames(30);
    EXPECT_EQ(card->world_position(), (Vec3{4, 0, 0}));
    EXPECT_EQ(card->local_scale(), (Vec3{2, 2, 1}));
}

TEST_F(TweenEngineTest, SpringScaleOvershootsAndSettlesOnTheTarget) {
    // From 0 to a resting scale of 1 the scale equals the curve's own value, so anything above 1
    // is the spring's overshoot.
    tweens.ScaleFrom(*card, {0, 0, 0}, {.duration = 1.0, .ease = Ease::Spring});
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        largest = std::fmax(largest, card->local_scale().x);
    }
    EXPECT_GT(largest, 1.f);
    EXPECT_EQ(card->local_scale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenEngineTest, PositionTweensUnderAMovedScaledParentLandOnTheWorldTarget) {
    auto board = std::make_unique<SceneObject>("board");
    board->set_local_position({100, 50, 0});
    board->set_local_scale({2, 2, 1});
    SceneObject& slot = board->AddChild(std::make_unique<SceneObject>("slot"));
    slot.set_local_position({3, 4, 0});

    tweens.MoveFrom(slot, {90, 60, 0}, {.duration = 0.5});
    ExpectNear(slot.world_position(), {90, 60, 0});
    Frames(30);
    // Home in world terms is the parent's position plus the scaled local one: 100 + 2 * 3 = 106
    // and 50 + 2 * 4 = 58.
    ExpectNear(slot.world_position(), {106, 58, 0});

    tweens.MoveTo(slot, {120, 40, 0}, {.duration = 0.5});
    Frames(30);
    ExpectNear(slot.world_position(), {120, 40, 0});
    // The world target turned back into the parent's space: (120 - 100) / 2 = 10 and (40 - 50) / 2
    // = -5.
    ExpectNear(slot.local_position(), {10, -5, 0});
}

TEST_F(TweenEngineTest, DelayHoldsTheStartUntilItHasPassed) {
    const Vec3 from{2, 3, 0}, to{12, 3, 0};
    card->set_world_position(from);
    tweens.MoveTo(*card, to, {.duration = 1.0, .ease = Ease::Linear, .delay = 0.5});
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        ASSERT_EQ(card->world_position(), from) << "frame " << i + 1;
    }
    Frames(31);  // half a second into the motion
    // Frame 60 is one second in; less the delay of 0.5, the linear motion is half done: 2 + 10 *
    // 0.5 = 7. Thirty more frames end it at 1.5 seconds.
    ExpectNear(card->world_position(), {7, 3, 0});
    Frames(30);
    EXPECT_EQ(card->world_position(), to);
}

TEST_F(TweenEngineTest, DurationOfZeroOrLessFinishesOnTheNextFrame) {
    // NaN is listed because every ordered comparison with it is false, so a plain "duration <= 0"
    // check would let it through.
    for (double duration : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(duration);
        card->set_world_position({0, 0, 0});
        tweens.MoveTo(*card, {1, 1, 0}, {.duration = duration});
        // Even with no time to run, the call itself leaves the card alone; the landing belongs to
        // the next Advance.
        EXPECT_EQ(card->world_position(), (Vec3{0, 0, 0}));
        Frames(1);
        EXPECT_EQ(card->world_position(), (Vec3{1, 1, 0}));
        EXPECT_EQ(tweens.active_count(), 0u);
    }
}

TEST_F(TweenEngineTest, ShakeStaysWithinItsAmountMovesAndEndsOnItsPlace) {
    const Vec3 place{4, -2, 1}, amount{0.3f, 0.2f, 0.1f};
    card->set_world_position(place);
    tweens.Shake(*card, amount, 0.5);
    Vec3 widest;
    int direction_changes = 0;
    float previous_dx = 0, previous_step = 0;
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        const Vec3 offset = card->world_position() - place;
        // The slack covers the rounding from adding the offset to the place and subtracting it
        // again.
        ASSERT_LE(std::fabs(offset.x), amount.x + 1e-6f) << "frame " << i + 1;
        ASSERT_LE(std::fabs(offset.y), amount.y + 1e-6f) << "frame " << i + 1;
        ASSERT_LE(std::fabs(offset.z), amount.z + 1e-6f) << "frame " << i + 1;
        widest = {std::fmax(widest.x, std::fabs(offset.x)), std::fmax(widest.y, std::fabs(offset.y)),
                  std::fmax(widest.z, std::fabs(offset.z))};
        // Frames 25 to 29 of 30, where x may stray at most 0.3 / 5 = 0.06.
        if (i >= 24) {  // the last sixth: it has died down
            EXPECT_LE(std::fabs(offset.x), amount.x / 5) << "frame " << i + 1;
            EXPECT_LE(std::fabs(offset.y), amount.y / 5) << "frame " << i + 1;
        }
        const float step = offset.x - previous_dx;
        // Two steps of opposite sign have a negative product, which marks a turn. The first frame
        // can't count, as the previous step is still 0.
        if (step * previous_step < 0) ++direction_changes;
        previous_step = step;
        previous_dx = offset.x;
    }
    // The upper bounds alone would pass a shake that never moved, so each axis must also reach a
    // third of its amount.
    EXPECT_GT(widest.x, amount.x / 3);
    EXPECT_GT(widest.y, amount.y / 3);
    EXPECT_GT(widest.z, amount.z / 3);
    EXPECT_GE(direction_changes, 4);
    Frames(1);
    EXPECT_EQ(card->world_position(), place);
    EXPECT_EQ(tweens.active_count(), 0u);
}

TEST_F(TweenEngineTest, KillLeavesTheObjectWhereItIs) {
    SceneObject other("other");
    tweens.MoveTo(*card, {6, 0, 0}, {.duration = 1.0});
    tweens.ScaleTo(*card, {3, 3, 3}, {.duration = 1.0});
    tweens.MoveTo(other, {6, 0, 0}, {.duration = 1.0});
    Frames(10);
    const Vec3 position = card->world_position(), scale = card->local_scale();
    tweens.Kill(*card);
    EXPECT_FALSE(tweens.IsTweening(*card, TweenProperty::Position));
    EXPECT_FALSE(tweens.IsTweening(*card, TweenProperty::Scale));
    EXPECT_TRUE(tweens.IsTweening(other, TweenProperty::Position));
    // More than the 50 frames that were left, so a tween that survived the kill would show as
    // movement, while the other object has time to arrive.
    Frames(60);
    EXPECT_EQ(card->world_position(), position);
    EXPECT_EQ(card->local_scale(), scale);
    EXPECT_EQ(other.world_position(), (Vec3{6, 0, 0}));
}

TEST_F(TweenEngineTest, TweenOfADestroyedObjectIsDroppedSilently) {
    SceneObject other("other");
    tweens.MoveTo(*card, {6, 0, 0}, {.duration = 1.0});
    tweens.MoveTo(other, {6, 0, 0}, {.duration = 1.0});
    Frames(10);
    card.reset();
    // Destroying the object doesn't change the count by itself; the engine drops the tween on its
    // next Advance.
    EXPECT_EQ(tweens.active_count(), 2u);
    Frames(1);
    EXPECT_EQ(tweens.active_count(), 1u);
    // With the 11 frames before, this makes 61, enough for the other object's one-second tween to
    // finish.
    Frames(50);
    EXPECT_EQ(other.world_position(), (Vec3{6, 0, 0}));
    EXPECT_EQ(tweens.active_count(), 0u);
}

}  // namespace
}  // namespace meadow
