#pragma once
// Owns every running sequence, tagged with its owner (a controller), and
// resumes them at the two points of the frame where sequences may run.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/log.h"
#include "platform/sequence/clock.h"
#include "platform/sequence/sequence.h"

namespace meadow {

struct SequenceTask {
    enum class Waiting { Running, Time, EndOfFrame, Condition, Child };

    std::uint64_t id = 0;
    const void* owner = nullptr;
    Sequence sequence;
    Waiting waiting = Waiting::Running;
    double wake_time = 0;
    std::function<bool()> condition;  // while waiting for one
    std::uint64_t parent = 0;         // the sequence awaiting this one; 0 if none
    // What went wrong with what it waited for (a child's failure, a throwing
    // condition); thrown into the sequence as it resumes.
    std::exception_ptr failure_to_raise;
    bool stopped = false;  // stopped while running; freed once it suspends
};

class Scheduler {
public:
    Scheduler(const Clock& clock, Log& log);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Adopts the sequence and runs its first step before returning.
    void Start(const void* owner, Sequence sequence);

    // Ends every sequence of the owner; none of them is resumed again. A
    // sequence that stops itself finishes its current step first.
    void StopAll(const void* owner);

    // Frame hooks: resume the timed waits that are due by the clock, and the
    // sequences waiting for the end of the frame or for a condition that now
    // holds. Sequences that begin a wait during these calls are resumed on a
    // later frame.
    void ResumeDueWaits();
    void ResumeEndOfFrame();

    std::size_t running_count() const;
    std::size_t count_for(const void* owner) const;
    // Whether a sequence waits for the end of the frame or for a condition
    // (asked there): either needs the next frame to come.
    bool has_end_of_frame_waits() const;
    // The earliest moment a timed wait falls due, or a negative value.
    double next_wake_time() const;

    const Clock& clock() const { return clock_; }

    // Called by the awaiters. SuspendUntil and StartChild return whether the
    // sequence must suspend: not when there is nothing to wait for.
    void SuspendFor(SequenceTask& task, double seconds);
    void SuspendUntilEndOfFrame(SequenceTask& task);
    bool SuspendUntil(SequenceTask& task, std::function<bool()> condition);
    bool StartChild(SequenceTask& parent, Sequence child);

private:
    SequenceTask& Adopt(const void* owner, Sequence sequence);
    void Resume(SequenceTask& task);
    void Finish(SequenceTask& task);
    bool ConditionHolds(SequenceTask& task);
    void LogFailure(const std::exception_ptr& failure);
    void ResumeWhere(bool (*due)(const SequenceTask&, const Clock&));
    SequenceTask* FindTask(std::uint64_t id) const;
    void Collect();

    const Clock& clock_;
    Log& log_;
    std::vector<std::unique_ptr<SequenceTask>> tasks_;
    std::vector<SequenceTask*> running_;  // nested starts make this a stack
    std::uint64_t next_id_ = 1;
};

}  // namespace meadow
