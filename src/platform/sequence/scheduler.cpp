#include "platform/sequence/scheduler.h"

#include <algorithm>
#include <string>

namespace meadow {

void Wait::await_suspend(Sequence::Handle handle) const {
    auto& promise = handle.promise();
    promise.scheduler->SuspendFor(*promise.task, seconds);
}

void EndOfFrame::await_suspend(Sequence::Handle handle) const {
    auto& promise = handle.promise();
    promise.scheduler->SuspendUntilEndOfFrame(*promise.task);
}

Scheduler::Scheduler(const Clock& clock, Log& log) : clock_(clock), log_(log) {}

Scheduler::~Scheduler() = default;

void Scheduler::Start(const void* owner, Sequence sequence) {
    if (!sequence.valid()) return;
    auto task = std::make_unique<SequenceTask>();
    task->id = next_id_++;
    task->owner = owner;
    task->sequence = std::move(sequence);
    auto& promise = task->sequence.handle().promise();
    promise.scheduler = this;
    promise.task = task.get();
    SequenceTask& adopted = *task;
    tasks_.push_back(std::move(task));
    Resume(adopted);
}

void Scheduler::Resume(SequenceTask& task) {
    task.waiting = SequenceTask::Waiting::Running;
    running_.push_back(&task);
    task.sequence.handle().resume();
    running_.pop_back();

    auto& promise = task.sequence.handle().promise();
    if (promise.failure) {
        try {
            std::rethrow_exception(promise.failure);
        } catch (const std::exception& e) {
            log_.Error(std::string("a timed sequence failed and was ended: ") + e.what());
        } catch (...) {
            log_.Error("a timed sequence failed and was ended");
        }
        task.stopped = true;
    }
    if (task.sequence.handle().done()) task.stopped = true;
    if (running_.empty()) Collect();
}

void Scheduler::StopAll(const void* owner) {
    for (auto& task : tasks_)
        if (task->owner == owner) task->stopped = true;
    if (running_.empty()) Collect();
}

// Frees stopped and finished sequences, except those still on the stack.
void Scheduler::Collect() {
    std::erase_if(tasks_, [this](const std::unique_ptr<SequenceTask>& task) {
        return task->stopped &&
               std::find(running_.begin(), running_.end(), task.get()) == running_.end();
    });
}

SequenceTask* Scheduler::FindTask(std::uint64_t id) const {
    for (auto& task : tasks_)
        if (task->id == id) return task.get();
    return nullptr;
}

void Scheduler::ResumeWhere(bool (*due)(const SequenceTask&, const Clock&)) {
    // Decide who is due before resuming anyone: a sequence that starts a new
    // wait here, or one started here, waits for a later frame. Resuming in
    // id order keeps the order in which sequences were started.
    std::vector<std::uint64_t> due_ids;
    for (auto& task : tasks_)
        if (!task->stopped && due(*task, clock_)) due_ids.push_back(task->id);
    std::sort(due_ids.begin(), due_ids.end());
    for (std::uint64_t id : due_ids) {
        SequenceTask* task = FindTask(id);
        if (task && !task->stopped) Resume(*task);
    }
}

void Scheduler::ResumeDueWaits() {
    ResumeWhere([](const SequenceTask& t, const Clock& clock) {
        return t.waiting == SequenceTask::Waiting::Time && clock.Reached(t.wake_time);
    });
}

void Scheduler::ResumeEndOfFrame() {
    ResumeWhere([](const SequenceTask& t, const Clock&) {
        return t.waiting == SequenceTask::Waiting::EndOfFrame;
    });
}

void Scheduler::SuspendFor(SequenceTask& task, double seconds) {
    task.waiting = SequenceTask::Waiting::Time;
    task.wake_time = clock_.now() + std::max(0.0, seconds);
}

void Scheduler::SuspendUntilEndOfFrame(SequenceTask& task) {
    task.waiting = SequenceTask::Waiting::EndOfFrame;
}

std::size_t Scheduler::running_count() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->stopped; }));
}

std::size_t Scheduler::count_for(const void* owner) const {
    return static_cast<std::size_t>(std::count_if(
        tasks_.begin(), tasks_.end(), [&](auto& t) { return !t->stopped && t->owner == owner; }));
}

bool Scheduler::has_end_of_frame_waits() const {
    return std::any_of(tasks_.begin(), tasks_.end(), [](auto& t) {
        return !t->stopped && t->waiting == SequenceTask::Waiting::EndOfFrame;
    });
}

double Scheduler::next_wake_time() const {
    double next = -1;
    for (auto& t : tasks_)
        if (!t->stopped && t->waiting == SequenceTask::Waiting::Time && (next < 0 || t->wake_time < next))
            next = t->wake_time;
    return next;
}

}  // namespace meadow
