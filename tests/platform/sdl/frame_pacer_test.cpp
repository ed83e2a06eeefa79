/*
 * Checks the pacer's timing decisions by passing it made-up wall times, so no test really sleeps.
 * The table cases ask how long to wait when no frame has to be drawn, while the AnimatedRun tests
 * feed in pairs of BeginFrame and EndAnimatedFrame and look at the rest returned after each frame.
 * Later answers depend on earlier calls, since the pacer remembers the last frame start and how
 * recent frames behaved.
 */
#include "platform/sdl/frame_pacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meadow {
namespace {

using Kind = FrameWait::Kind;

struct WaitCase {
    const char* what;
    // Holds whether something moves, the game time, and the game time of the next wake-up, with -1
    // for none.
    GameTiming game;
    double since_frame;  // wall seconds since the last frame started
    FrameWait expected;
};

class PlanWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(PlanWaitTest, WaitsOnlyAsLongAsNothingIsDue) {
    const WaitCase& c = GetParam();
    // The last argument stands as the last frame start until BeginFrame is called, so since_frame
    // counts from 100.0.
    FramePacer pacer(false, 1.0 / 60, 100.0);
    const double wall_now = 100.0 + c.since_frame;
    EXPECT_EQ(pacer.PlanWait(wall_now, c.game), c.expected) << c.what;
    // The two calls must agree: a frame is due exactly when there is nothing to wait for.
    EXPECT_EQ(pacer.FrameDue(wall_now, c.game), c.expected.kind == Kind::None) << c.what;
}

// The wait is the wake-up minus the game time minus the wall time already spent, in milliseconds
// rounded up: 2.0 - 1.0 - 0.25 gives 750, and 10.1 becomes 11. A remainder of 5e-8 seconds counts
// as due, or rounding up would cost a whole millisecond.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanWaitTest,
    ::testing::Values(
        WaitCase{"something moves", {true, 5.0, -1}, 0.0, {Kind::None, 0}},
        WaitCase{"moving wins over a far wake-up", {true, 5.0, 60.0}, 0.0, {Kind::None, 0}},
        WaitCase{"nothing moves and nothing is timed", {false, 5.0, -1}, 0.5, {Kind::UntilEvent, 0}},
        WaitCase{"a wake-up later: the wall time already waited counts", {false, 1.0, 2.0}, 0.25, {Kind::For, 750}},
        WaitCase{"rounded up so the wait never ends early", {false, 1.0, 1.0101}, 0.0, {Kind::For, 11}},
        WaitCase{"a sliver left still waits a whole millisecond", {false, 1.0, 1.00001}, 0.0, {Kind::For, 1}},
        WaitCase{"the wake-up has come", {false, 1.0, 1.5}, 0.5, {Kind::None, 0}},
        WaitCase{"the wake-up has passed while waiting", {false, 1.0, 1.5}, 3.0, {Kind::None, 0}},
        WaitCase{"a wake-up within the clock's rounding is due", {false, 1.0, 1.5 + 5e-8}, 0.5, {Kind::None, 0}},
        WaitCase{"a wake-up days away is capped", {false, 0.0, 1e9}, 0.0,
                 {Kind::For, FramePacer::kLongestWaitMilliseconds}}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return "case" + std::to_string(info.index); });

TEST(FramePacerTest, FrameTimeIsTheWallClockBetweenFrameStarts) {
    FramePacer pacer(true, 1.0 / 60, 10.0);
    EXPECT_NEAR(pacer.BeginFrame(10.016), 0.016, 1e-9);
    EXPECT_NEAR(pacer.BeginFrame(12.5), 12.5 - 10.016, 1e-9);
    // The start at 12.5 is kept; moving it back to 12.0 would make the next frame 0.6 long and
    // count half a second twice.
    EXPECT_EQ(pacer.BeginFrame(12.0), 0.0) << "a clock that steps back never gives negative time";
    EXPECT_NEAR(pacer.BeginFrame(12.6), 0.1, 1e-9) << "and the next frame counts from the later start";
}

TEST(FramePacerTest, WakeUpIsMeasuredFromTheLastFrame) {
    FramePacer pacer(false, 1.0 / 60, 0.0);
    const GameTiming game{false, 3.0, 4.0};
    pacer.BeginFrame(20.0);
    // Half of the one second to the wake-up has passed since the frame at 20.0. Measured from the
    // constructor's 0.0 it would be long overdue.
    EXPECT_EQ(pacer.PlanWait(20.5, game), (FrameWait{Kind::For, 500}));
    EXPECT_TRUE(pacer.FrameDue(21.0, game));
}

// A pacer driven through animated frames on a made-up wall clock.
struct AnimatedRun {
    FramePacer pacer;
    double wall = 1.0;

    // Frames that each take `frame_seconds` from start to present; returns
    // the rest the pacer asks for after each.
    std::vector<double> Frames(int count, double frame_seconds) {
        std::vector<double> rests;
        for (int i = 0; i < count; ++i) {
            pacer.BeginFrame(wall);
            wall += frame_seconds;
            rests.push_back(pacer.EndAnimatedFrame(wall));
            // The rest is added as if slept exactly, so the next frame starts where a real loop
            // would start it.
            wall += rests.back();
        }
        return rests;
    }
};

TEST(FramePacerTest, WithoutVsyncSleepsTheRestOfASixtieth) {
    AnimatedRun run{FramePacer(false, 1.0 / 60, 0.0)};
    for (double rest : run.Frames(3, 0.004)) EXPECT_NEAR(rest, 1.0 / 60 - 0.004, 1e-9);
    EXPECT_EQ(run.Frames(1, 0.030), std::vector<double>{0.0}) << "a slow frame leaves nothing to rest";
}

TEST(FramePacerTest, PresentsThatWaitForTheDisplayAreTrusted) {
    AnimatedRun at60{FramePacer(true, 1.0 / 60, 0.0)};
    for (double rest : at60.Frames(30, 1.0 / 60)) EXPECT_EQ(rest, 0.0);
    AnimatedRun at144{FramePacer(true, 1.0 / 144, 0.0)};
    // A frame here lasts about 6.9 milliseconds; held to a sixtieth, it would be given a rest of
    // about 9.7.
    for (double rest : at144.Frames(30, 1.0 / 144)) EXPECT_EQ(rest, 0.0) << "a fast display is not capped";
    EXPECT_TRUE(at144.pacer.display_paces());
}

TEST(FramePacerTest, VsyncThatDoesNotWaitIsFoundOutAndReplacedByTheClock) {
    AnimatedRun run{FramePacer(true, 1.0 / 60, 0.0)};
    const std::vector<double> rests = run.Frames(FramePacer::kFastFramesToDistrust + 2, 0.003);
    // The frame that completes the count is already given a rest, so the zeros stop one short of
    // kFastFramesToDistrust.
    for (int i = 0; i + 1 < FramePacer::kFastFramesToDistrust; ++i) EXPECT_EQ(rests[i], 0.0) << i;
    for (std::size_t i = FramePacer::kFastFramesToDistrust - 1; i < rests.size(); ++i)
        EXPECT_NEAR(rests[i], 1.0 / 60 - 0.003, 1e-9) << i;
    EXPECT_FALSE(run.pacer.display_paces());
}

TEST(FramePacerTest, OneQuickFrameDoesNotCostTheDisplaysPacing) {
    // The first frame after a sleep starts anywhere between two refreshes.
    AnimatedRun run{FramePacer(true, 1.0 / 60, 0.0)};
    // Each burst stops one frame short of the limit, and the full-length frame after it clears the
    // count. Without that, the first frame of the second burst would reach the limit.
    for (int burst = 0; burst < 5; ++burst) {
        run.Frames(FramePacer::kFastFramesToDistrust - 1, 0.001);
        run.Frames(1, 1.0 / 60);
    }
    EXPECT_TRUE(run.pacer.display_paces());
}

TEST(FramePacerTest, AGapLongerThanAnyFrameIsASleep) {
    FramePacer pacer(true, 1.0 / 60, 0.0);
    pacer.BeginFrame(5.0);
    // Two refreshes at 60 per second still pass as a slow frame. Both checks measure from 5.0, as
    // no frame begins between them.
    EXPECT_FALSE(pacer.WokeFromIdle(5.0 + 1.0 / 30));
    EXPECT_TRUE(pacer.WokeFromIdle(5.0 + 2.0));
}

}  // namespace
}  // namespace meadow
