#pragma once
// Timed sequences: C++20 coroutines that run across frames.
//
//   Sequence CoverAll() {
//       HideCovers();
//       co_await Wait{20};
//       ShowCovers();
//   }
//   StartSequence(CoverAll());   // HideCovers() has run when this returns
//
// A Sequence is only a handle until the scheduler takes it: the scheduler
// owns it, runs its first step at once and resumes it after each wait.
// Sequences compose: one may wait for a condition, or for another sequence.
//
//   Sequence WinLevel() {
//       co_await WaitUntil{[this] { return coins_in_flight_ == 0; }};
//       co_await Cheer();            // goes on once Cheer() has finished
//       ShowWinPopup();
//   }

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace meadow {

class Scheduler;
struct SequenceTask;

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        SequenceTask* task = nullptr;
        std::exception_ptr failure;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended until the scheduler adopts it and runs the first step.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Kept until the scheduler frees it, so `done()` can be read.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    Handle handle() const { return handle_; }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Suspends for a number of seconds of game time: the sequence resumes on the
// first frame whose clock is at or past the moment the wait began plus the
// seconds. A wait of 0 resumes on the next frame.
struct Wait {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

// Suspends until the current frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

// Used by the awaiters below; the scheduler keeps what they wait for.
// Returns whether the sequence must suspend: not when there is nothing to
// wait for (said in the log).
bool SuspendUntilHolds(Sequence::Handle handle, std::function<bool()> condition);
// Throws into the resuming sequence what went wrong with what it waited for.
void RaiseWaitFailure(Sequence::Handle handle);

// Suspends until the condition holds. It is asked at once, and a condition
// that already holds does not suspend. After that it is asked exactly once a
// frame, at the end of the frame (where EndOfFrame waits resume, after
// drawing, in the order the sequences were started), and the sequence
// resumes right there in the first frame it holds: the same as asking it in
// a loop around `co_await EndOfFrame{}`. A condition that throws fails the
// sequence at this wait.
//
//   co_await WaitUntil{[this] { return cards_turning_ == 0; }};
//
// The condition captures by reference or pointer only: the compiler we build
// with (GCC 12) destroys a temporary made inside a co_await expression twice,
// which is harmless only for a condition that owns nothing.
template <class Condition>
class WaitUntil {
    static_assert(std::is_trivially_destructible_v<Condition>,
                  "a WaitUntil condition must capture by reference or pointer only");

public:
    explicit WaitUntil(Condition condition) : condition_(condition) {}

    bool await_ready() {
        if constexpr (std::is_pointer_v<Condition>)
            if (!condition_) return false;  // said in the log as it suspends
        return condition_();
    }
    bool await_suspend(Sequence::Handle handle) {
        waiting_ = handle;
        return SuspendUntilHolds(handle, condition_);
    }
    void await_resume() const { RaiseWaitFailure(waiting_); }

private:
    Condition condition_;
    Sequence::Handle waiting_ = {};
};

// `co_await Child()` runs the child sequence as part of the awaiting one:
// its first step at once, as if started, and the parent goes on in the same
// frame as the child finishes (at once, if it never waits). The child has
// the parent's owner, so it is stopped with it; a failure in the child is
// thrown into the parent at this await.
class [[nodiscard]] ChildSequence {
public:
    explicit ChildSequence(Sequence child) : child_(std::move(child)) {}

    // An empty sequence has nothing to run.
    bool await_ready() const noexcept { return !child_.valid(); }
    bool await_suspend(Sequence::Handle parent);
    void await_resume() const;

private:
    Sequence child_;
    Sequence::Handle parent_ = {};
};

inline ChildSequence operator co_await(Sequence&& child) { return ChildSequence(std::move(child)); }

}  // namespace meadow
