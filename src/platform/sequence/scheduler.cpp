#include "platform/sequence/scheduler.h"

#include <algorithm>
#include <string>
#include <utility>

namespace meadow {

void Wait::await_suspend(Sequence::Handle handle) const {
    auto& promise = handle.promise();
    promise.scheduler->SuspendFor(*promise.task, seconds);
}

void EndOfFrame::await_suspend(Sequence::Handle handle) const {
    auto& promise = handle.promise();
    promise.scheduler->SuspendUntilEndOfFrame(*promise.task);
}

bool SuspendUntilHolds(Sequence::Handle handle, std::function<bool()> condition) {
    auto& promise = handle.promise();
    return promise.scheduler->SuspendUntil(*promise.task, std::move(condition));
}

void RaiseWaitFailure(Sequence::Handle handle) {
    if (!handle) return;
    if (std::exception_ptr failure = std::exchange(handle.promise().task->failure_to_raise, {}))
        std::rethrow_exception(failure);
}

bool ChildSequence::await_suspend(Sequence::Handle parent) {
    parent_ = parent;
    auto& promise = parent.promise();
    return promise.scheduler->StartChild(*promise.task, std::move(child_));
}

void ChildSequence::await_resume() const { RaiseWaitFailure(parent_); }

Scheduler::Scheduler(const Clock& clock, Log& log) : clock_(clock), log_(log) {}

Scheduler::~Scheduler() = default;

void Scheduler::Start(const void* owner, Sequence sequence) {
    if (!sequence.valid()) return;
    Resume(Adopt(owner, std::move(sequence)));
}

SequenceTask& Scheduler::Adopt(const void* owner, Sequence sequence) {
    auto task = std::make_unique<SequenceTask>();
    task->id = next_id_++;
    task->owner = owner;
    task->sequence = std::move(sequence);
    auto& promise = task->sequence.handle().promise();
    promise.scheduler = this;
    promise.task = task.get();
    SequenceTask& adopted = *task;
    tasks_.push_back(std::move(task));
    return adopted;
}

void Scheduler::Resume(SequenceTask& task) {
    task.waiting = SequenceTask::Waiting::Running;
    task.condition = nullptr;
    running_.push_back(&task);
    task.sequence.handle().resume();
    running_.pop_back();
    if (task.sequence.handle().done()) Finish(task);
    if (running_.empty()) Collect();
}

// A finished sequence hands its failure, if any, to the sequence awaiting
// it, and resumes that one; with none awaiting, the failure is logged.
void Scheduler::Finish(SequenceTask& task) {
    task.stopped = true;
    SequenceTask* parent = task.parent ? FindTask(task.parent) : nullptr;
    if (parent && parent->stopped) parent = nullptr;
    if (const std::exception_ptr failure = task.sequence.handle().promise().failure) {
        if (parent)
            parent->failure_to_raise = failure;
        else
            LogFailure(failure);
    }
    // A child that finishes within its first step is not awaited yet: the
    // parent goes on by itself (see StartChild).
    if (parent && parent->waiting == SequenceTask::Waiting::Child) Resume(*parent);
}

void Scheduler::LogFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        log_.Error(std::string("a timed sequence failed and was ended: ") + e.what());
    } catch (...) {
        log_.Error("a timed sequence failed and was ended");
    }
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
    // id order keeps the order in which sequences were started. A condition
    // is asked in that order too, at its sequence's turn, so it sees what
    // the sequences resumed before it did.
    std::vector<std::uint64_t> due_ids;
    for (auto& task : tasks_)
        if (!task->stopped && due(*task, clock_)) due_ids.push_back(task->id);
    std::sort(due_ids.begin(), due_ids.end());
    for (std::uint64_t id : due_ids) {
        SequenceTask* task = FindTask(id);
        if (!task || task->stopped) continue;
        if (task->waiting == SequenceTask::Waiting::Condition && !ConditionHolds(*task)) continue;
        if (!task->stopped) Resume(*task);
    }
    if (running_.empty()) Collect();
}

// A condition that throws counts as holding: the sequence resumes and the
// failure is thrown into it there.
bool Scheduler::ConditionHolds(SequenceTask& task) {
    // On the stack while asked, so a condition that stops the owner cannot
    // free the task under it.
    running_.push_back(&task);
    bool holds = true;
    try {
        holds = task.condition();
    } catch (...) {
        task.failure_to_raise = std::current_exception();
    }
    running_.pop_back();
    return holds;
}

void Scheduler::ResumeDueWaits() {
    ResumeWhere([](const SequenceTask& t, const Clock& clock) {
        return t.waiting == SequenceTask::Waiting::Time && clock.Reached(t.wake_time);
    });
}

void Scheduler::ResumeEndOfFrame() {
    ResumeWhere([](const SequenceTask& t, const Clock&) {
        return t.waiting == SequenceTask::Waiting::EndOfFrame || t.waiting == SequenceTask::Waiting::Condition;
    });
}

void Scheduler::SuspendFor(SequenceTask& task, double seconds) {
    task.waiting = SequenceTask::Waiting::Time;
    task.wake_time = clock_.now() + std::max(0.0, seconds);
}

void Scheduler::SuspendUntilEndOfFrame(SequenceTask& task) {
    task.waiting = SequenceTask::Waiting::EndOfFrame;
}

bool Scheduler::SuspendUntil(SequenceTask& task, std::function<bool()> condition) {
    if (!condition) {
        log_.Error("a timed sequence waited for a condition it did not give; it goes on at once");
        return false;
    }
    task.waiting = SequenceTask::Waiting::Condition;
    task.condition = std::move(condition);
    return true;
}

bool Scheduler::StartChild(SequenceTask& parent, Sequence child) {
    SequenceTask& task = Adopt(parent.owner, std::move(child));
    task.parent = parent.id;
    const std::uint64_t child_id = task.id;
    // Nothing is freed meanwhile: the parent is running, so on the stack.
    Resume(task);
    if (parent.stopped) return true;  // ended by its child: never resumed
    const SequenceTask* waiting_child = FindTask(child_id);
    if (!waiting_child || waiting_child->stopped) return false;  // finished at once: go on
    parent.waiting = SequenceTask::Waiting::Child;
    return true;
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
        return !t->stopped && (t->waiting == SequenceTask::Waiting::EndOfFrame ||
                               t->waiting == SequenceTask::Waiting::Condition);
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
