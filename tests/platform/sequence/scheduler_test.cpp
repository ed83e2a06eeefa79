/*
 * Drives the scheduler of coroutine sequences one simulated frame at a time and checks when each
 * sequence runs, in what order and how it ends. A sequence runs up to its first wait inside Start;
 * after that, timed waits resume before end-of-frame waits in each frame. Sequences belong to an
 * owner, whose stopping ends them all, and one may await another as its child, with failures
 * passing from child to parent. Tests record what happened in a shared list of events or in frame
 * numbers, so a change in order shows up as well as a missing step.
 */
#include "platform/sequence/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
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
        // Timed waits come before the end of the frame, so a sequence whose Wait falls due and
        // which then awaits EndOfFrame goes on within this same frame.
        scheduler.ResumeDueWaits();
        scheduler.ResumeEndOfFrame();
    }

    Clock clock;
    CapturedLog log;
    Scheduler scheduler{clock, log.log()};
    std::vector<std::string> events;
    int frame = 0;
    // Only the addresses of these two matter: an owner is known by its pointer, so their equal
    // values do not make them the same owner.
    const int owner_a = 0;
    const int owner_b = 0;
};

TEST_F(SchedulerTest, FirstStepRunsBeforeTheStarterGoesOn) {
    // A coroutine lambda reads its captures through the lambda object, not from its own frame. The
    // object must therefore stay in scope as long as the sequence may be resumed; a lambda called
    // as a temporary would leave the captures dangling after the first wait.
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
    // At 60 frames a second 0.5 s is 30 frames. 0.02 s falls between frames 1 (0.0167) and 2
    // (0.0333), so it resumes on 2. A wait of zero still gives way to the starter and resumes on
    // frame 1.
    for (Case c : {Case{0.5, 30}, Case{1.0, 60}, Case{0.01, 1}, Case{0.0, 1}, Case{0.02, 2}}) {
        int resumed_at = -1;
        auto sequence = [&]() -> Sequence {
            co_await Wait{c.seconds};
            resumed_at = frame;
        };
        frame = 0;
        clock = Clock{};  // the scheduler keeps reading this same clock
        scheduler.Start(&owner_a, sequence());
        // The limit of 100 frames makes a wait that never resumes fail the test instead of hanging
        // it.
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
    // Started at frame 2, the first wait of 0.1 s takes 6 frames and ends at 8. The second counts
    // from there, not from the start, and ends at 14.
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
    // One step inside Start and one in the frame before the stop make 2. The other owner has its
    // first step and three frames, which make 4. An EndOfFrame awaited during the end of a frame
    // waits for the next one, or the counts would run on.
    EXPECT_EQ(a_steps, 2);
    EXPECT_EQ(b_steps, 4);
    EXPECT_EQ(scheduler.count_for(&owner_a), 0u);
    EXPECT_EQ(scheduler.count_for(&owner_b), 1u);
}

TEST_F(SchedulerTest, ASequenceThatStopsItsOwnerFinishesItsStepAndNeverResumes) {
    auto sequence = [this]() -> Sequence {
        events.push_back("before stop");
        // The sequence stops its owner while its own step is still running inside Start. Its frame
        // must not be freed under it, so the step runs on to its next wait and ends there.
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
    // Thirty frames are just enough for the inner wait of 0.5 s, while the outer sequence ends in
    // the first frame.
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
    // The exception is thrown while this frame resumes the sequence. It must stop at the
    // scheduler: if it came out of Frame, the test would fail here.
    Frame();
    EXPECT_EQ(scheduler.running_count(), 0u);
    EXPECT_TRUE(log.Contains("cover missing"));
}

TEST_F(SchedulerTest, WaitUntilResumesAtTheEndOfTheFirstFrameItsConditionHoldsAskingOnceAFrame) {
    for (int holds_from : {0, 1, 5}) {
        int asked = 0, resumed_at = -1;
        auto waiting = [&]() -> Sequence {
            co_await WaitUntil{[&] {
                ++asked;
                return frame >= holds_from;
            }};
            resumed_at = frame;
        };
        frame = 0;
        scheduler.Start(&owner_a, waiting());
        // A condition that already holds goes on before the starter does.
        EXPECT_EQ(resumed_at, holds_from == 0 ? 0 : -1) << "holds from frame " << holds_from;
        for (int i = 0; i < 10 && resumed_at < 0; ++i) Frame();
        EXPECT_EQ(resumed_at, holds_from) << "holds from frame " << holds_from;
        // The condition is asked once inside Start and once at the end of each frame until it
        // holds. From frame 5 that makes 1 + 5 = 6 times.
        EXPECT_EQ(asked, holds_from + 1) << "holds from frame " << holds_from;
        Frame();
        EXPECT_EQ(asked, holds_from + 1) << "asked after it held, from frame " << holds_from;
    }
    EXPECT_EQ(scheduler.running_count(), 0u);
}

// Asked at its sequence's turn among those waiting for the end of the frame,
// as a loop around EndOfFrame would be: it sees what a sequence started
// before it did in that frame, and what one started after it did only in
// the next.
TEST_F(SchedulerTest, WaitUntilSeesTheSameFrameAsALoopAroundEndOfFrame) {
    struct Case {
        bool setter_first;
        int resumed_at;
    };
    // The setter passes one EndOfFrame in frame 1 and sets the flag in frame 2. A waiter started
    // after it is asked later in frame 2 and sees the flag; one started before it has already been
    // asked in that frame and goes on in frame 3.
    for (Case c : {Case{true, 2}, Case{false, 3}}) {
        bool set = false;
        int resumed_at = -1;
        auto setter = [&]() -> Sequence {
            co_await EndOfFrame{};
            co_await EndOfFrame{};
            set = true;
        };
        auto waiter = [&]() -> Sequence {
            co_await WaitUntil{[&] { return set; }};
            resumed_at = frame;
        };
        frame = 0;
        if (c.setter_first) scheduler.Start(&owner_a, setter());
        scheduler.Start(&owner_a, waiter());
        if (!c.setter_first) scheduler.Start(&owner_a, setter());
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(resumed_at, c.resumed_at) << (c.setter_first ? "setter first" : "waiter first");
    }
}

TEST_F(SchedulerTest, WaitUntilKeepsTheGameAwakeAndAStoppedOwnerIsNeverResumedNorAsked) {
    int asked = 0;
    bool resumed = false;
    auto waiting = [&]() -> Sequence {
        co_await WaitUntil{[&] {
            ++asked;
            return false;
        }};
        resumed = true;
    };
    scheduler.Start(&owner_a, waiting());
    EXPECT_TRUE(scheduler.has_end_of_frame_waits());  // asked every frame, so frames must come
    Frame();
    scheduler.StopAll(&owner_a);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(resumed);
    // Asked once inside Start and once in the single frame before the stop; the three frames after
    // it add nothing.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(scheduler.running_count(), 0u);
    EXPECT_FALSE(scheduler.has_end_of_frame_waits());
}

TEST_F(SchedulerTest, AConditionThatThrowsFailsItsSequenceAtTheWait) {
    auto waiting = [this]() -> Sequence {
        try {
            co_await WaitUntil{[this]() -> bool {
                if (frame == 2) throw std::runtime_error("no cards on the board");
                return false;
            }};
        } catch (const std::runtime_error& e) {
            events.push_back(std::string("caught at the wait: ") + e.what());
        }
        // This condition throws on its first asking, in the same frame the earlier failure was
        // caught. Nothing catches it here, so it ends the sequence and reaches the log.
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("no cupboard"); }};
        events.push_back("went on after a failed wait");
    };
    scheduler.Start(&owner_a, waiting());
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"caught at the wait: no cards on the board"}));
    EXPECT_TRUE(log.Contains("a timed sequence failed and was ended: no cupboard"));
    EXPECT_EQ(scheduler.running_count(), 0u);
}

// Notes when a sequence's frame is freed: the coroutine's locals go with it.
struct FreedNote {
    // Held by reference, so a sequence with a note in it must be freed while the list still
    // exists. The test below does so by stopping the owner before it ends.
    std::vector<std::string>& events;
    std::string what;
    ~FreedNote() { events.push_back(what + " freed"); }
};

TEST_F(SchedulerTest, AParentGoesOnInTheFrameItsChildFinishesAfterTheChildsWaits) {
    auto child = [this]() -> Sequence {
        events.push_back("child first step, frame " + std::to_string(frame));
        // The wait of 0.1 s falls due in frame 6, and the EndOfFrame after it is met in that same
        // frame. The child's end then resumes the parent without waiting for another frame.
        co_await Wait{0.1};
        co_await EndOfFrame{};
        events.push_back("child ends, frame " + std::to_string(frame));
    };
    auto parent = [&, this]() -> Sequence {
        events.push_back("parent first step");
        co_await child();
        events.push_back("parent goes on, frame " + std::to_string(frame));
    };
    scheduler.Start(&owner_a, parent());
    events.push_back("starter goes on");
    EXPECT_EQ(scheduler.count_for(&owner_a), 2u);  // the child has the parent's owner
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"parent first step", "child first step, frame 0", "starter goes on",
                                                "child ends, frame 6", "parent goes on, frame 6"}));
    EXPECT_EQ(scheduler.running_count(), 0u);
}

TEST_F(SchedulerTest, AChildThatNeverWaitsLetsItsParentGoOnAtOnce) {
    auto child = [this]() -> Sequence {
        events.push_back("child");
        co_return;
    };
    auto parent = [&, this]() -> Sequence {
        co_await child();
        co_await child();
        events.push_back("parent goes on");
    };
    // Both children and the rest of the parent run inside this call, since nothing in them waits.
    scheduler.Start(&owner_a, parent());
    events.push_back("starter goes on");
    EXPECT_EQ(events, (std::vector<std::string>{"child", "child", "parent goes on", "starter goes on"}));
    EXPECT_EQ(scheduler.running_count(), 0u);
}

TEST_F(SchedulerTest, StoppingTheOwnerFreesTheParentAndTheChildAndResumesNeither) {
    auto child = [this]() -> Sequence {
        FreedNote note{events, "child"};
        co_await Wait{1};
        events.push_back("child resumed");
    };
    auto parent = [&, this]() -> Sequence {
        FreedNote note{events, "parent"};
        co_await child();
        events.push_back("parent resumed");
    };
    scheduler.Start(&owner_a, parent());
    Frame();
    scheduler.StopAll(&owner_a);
    EXPECT_EQ(scheduler.running_count(), 0u);
    // Sorted because the test does not fix whether parent or child is freed first, only that each
    // is freed once.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"child freed", "parent freed"}));
    // Ninety frames go well past the child's wait of one second, which is 60 frames, so a sequence
    // left behind would have shown itself by now.
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(SchedulerTest, AChildsFailureIsThrownIntoItsParentAtTheAwait) {
    for (bool fails_at_once : {true, false}) {
        // The events are cleared for each pass but the log is not, so the count after the loop
        // covers both passes.
        events.clear();
        auto child = [fails_at_once]() -> Sequence {
            if (!fails_at_once) co_await EndOfFrame{};
            throw std::runtime_error("sticker missing");
        };
        auto parent = [&, this]() -> Sequence {
            try {
                co_await child();
            } catch (const std::runtime_error& e) {
                events.push_back(std::string("parent caught: ") + e.what());
            }
            co_await child();  // not caught: the parent fails with it
            events.push_back("parent went on");
        };
        scheduler.Start(&owner_a, parent());
        // When the child fails later, the first failure comes in frame 1, where the parent catches
        // it and starts the second child. That one fails in frame 2 and takes the parent with it.
        // When it fails at once, all of this has happened inside Start.
        for (int i = 0; i < 3; ++i) Frame();
        const char* when = fails_at_once ? "fails at once" : "fails later";
        EXPECT_EQ(events, (std::vector<std::string>{"parent caught: sticker missing"})) << when;
        EXPECT_EQ(scheduler.running_count(), 0u) << when;
    }
    // Said once per failed parent, never for a child whose parent took it.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& line) { return line.find("sticker missing") != std::string::npos; }),
              2);
}

}  // namespace
}  // namespace meadow
