#include "platform/sequence/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meadow {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // One frame as the engine runs it: clock, timed waits, end of frame.
    void Frame() {
        ++frame;
        clock.Advance(kFrame);
        scheduler.ResumeDueWaits();
        scheduler.ResumeEndOfFrame();
    }

    Clock clock;
    CapturedLog log;
    Scheduler scheduler{clock, log.log()};
    std::vector<std::string> events;
    int frame = 0;
    const int owner_a = 0;
    const int owner_b = 0;
};

TEST_F(SchedulerTest, FirstStepRunsBeforeTheStarterGoesOn) {
    auto sequence = [this]() -> Sequence {
        events.push_back("first step");
        co_await Wait{1};
        events.push_back("second step");
    };
    scheduler.Start(&owner_a, sequence());
    events.push_back("starter goes on");
    EXPECT_EQ(events, (std::vector<std::string>{"first step", "starter goes on"}));
}

TEST_F(SchedulerTest, WaitResumesOnTheFirstFrameAtOrPastItsTime) {
    struct Case {
        double seconds;
        int frame;
    };
    for (Case c : {Case{0.5, 30}, Case{1.0, 60}, Case{0.01, 1}, Case{0.0, 1}, Case{0.02, 2}}) {
        int resumed_at = -1;
        auto sequence = [&]() -> Sequence {
            co_await Wait{c.seconds};
            resumed_at = frame;
        };
        frame = 0;
        clock = Clock{};  // the scheduler keeps reading this same clock
        scheduler.Start(&owner_a, sequence());
        for (int i = 0; i < 100 && resumed_at < 0; ++i) Frame();
        EXPECT_EQ(resumed_at, c.frame) << "Wait{" << c.seconds << "}";
    }
}

TEST_F(SchedulerTest, WaitCountsFromTheMomentItBegins) {
    std::vector<int> frames;
    auto sequence = [&]() -> Sequence {
        co_await Wait{0.1};
        frames.push_back(frame);
        co_await Wait{0.1};
        frames.push_back(frame);
    };
    Frame();
    Frame();
    scheduler.Start(&owner_a, sequence());
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(frames, (std::vector<int>{8, 14}));
}

TEST_F(SchedulerTest, StoppingOneOwnerLeavesTheOthersRunning) {
    int a_steps = 0, b_steps = 0;
    auto ticking = [](int& steps) -> Sequence {
        for (;;) {
            ++steps;
            co_await EndOfFrame{};
        }
    };
    scheduler.Start(&owner_a, ticking(a_steps));
    scheduler.Start(&owner_b, ticking(b_steps));
    Frame();
    scheduler.StopAll(&owner_a);
    Frame();
    Frame();
    EXPECT_EQ(a_steps, 2);
    EXPECT_EQ(b_steps, 4);
    EXPECT_EQ(scheduler.count_for(&owner_a), 0u);
    EXPECT_EQ(scheduler.count_for(&owner_b), 1u);
}

TEST_F(SchedulerTest, ASequenceThatStopsItsOwnerFinishesItsStepAndNeverResumes) {
    auto sequence = [this]() -> Sequence {
        events.push_back("before stop");
        scheduler.StopAll(&owner_a);
        events.push_back("rest of the step");
        co_await EndOfFrame{};
        events.push_back("resumed");
    };
    scheduler.Start(&owner_a, sequence());
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"before stop", "rest of the step"}));
    EXPECT_EQ(scheduler.running_count(), 0u);
}

TEST_F(SchedulerTest, SequencesStartedByASequenceRunTheirFirstStepAtOnce) {
    auto inner = [this]() -> Sequence {
        events.push_back("inner first");
        co_await Wait{0.5};
        events.push_back("inner later");
    };
    auto outer = [&, this]() -> Sequence {
        events.push_back("outer first");
        scheduler.Start(&owner_a, inner());
        events.push_back("outer after start");
        co_await EndOfFrame{};
        events.push_back("outer end");
    };
    scheduler.Start(&owner_a, outer());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"outer first", "inner first", "outer after start",
                                                "outer end", "inner later"}));
}

TEST_F(SchedulerTest, AFailingSequenceIsLoggedAndEnded) {
    auto failing = []() -> Sequence {
        co_await EndOfFrame{};
        throw std::runtime_error("cover missing");
    };
    scheduler.Start(&owner_a, failing());
    Frame();
    EXPECT_EQ(scheduler.running_count(), 0u);
    EXPECT_TRUE(log.Contains("cover missing"));
}

}  // namespace
}  // namespace meadow
