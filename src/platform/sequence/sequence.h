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

#include <coroutine>
#include <exception>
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

}  // namespace meadow
