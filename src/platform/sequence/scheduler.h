#pragma once
// Owns every running sequence, tagged with its owner (a controller), and
// resumes them at the two points of the frame where sequences may run.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/app/log.h"
#include "platform/sequence/clock.h"
#include "platform/sequence/sequence.h"

namespace meadow {

struct SequenceTask {
    enum class Waiting { Running, Time, EndOfFrame };

    std::uint64_t id = 0;
    const void* owner = nullptr;
    Sequence sequence;
    Waiting waiting = Waiting::Running;
    double wake_time = 0;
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
    // sequences waiting for the end of the frame. Sequences that begin a
    // wait during these calls are resumed on a later frame.
    void ResumeDueWaits();
    void ResumeEndOfFrame();

    std::size_t running_count() const;
    std::size_t count_for(const void* owner) const;
    bool has_end_of_frame_waits() const;
    // The earliest moment a timed wait falls due, or a negative value.
    double next_wake_time() const;

    const Clock& clock() const { return clock_; }

    // Called by the awaiters.
    void SuspendFor(SequenceTask& task, double seconds);
    void SuspendUntilEndOfFrame(SequenceTask& task);

private:
    void Resume(SequenceTask& task);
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
