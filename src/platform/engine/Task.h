#pragma once
// Task<T> is the engine's suspendable operation: a C++20 coroutine that runs on the main thread and suspends on
// the frame loop's waits (Wait, NextFrame, WaitUntil) or on another task. A task is lazy: it starts when it is
// awaited or when it is started as a routine on an owner (RoutineOwner::StartRoutine). Destroying a task destroys
// its frame and the frames of the tasks it awaits, so a routine whose owner is gone never resumes.
// An exception that escapes a task is rethrown to the task that awaits it; a routine logs it and ends.
//
// Compiler caution (g++ 12): a lambda that captures an object with a non-trivial copy (a shared_ptr, a string)
// written directly inside a co_await expression, as in `co_await WaitUntil([sp] { ... })`, gets its captures'
// lifetimes wrong and may be used after it is freed. Name the lambda in a local variable first, or capture plain
// pointers or trivially copyable values.
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace zt {

namespace detail {

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) const noexcept {
            auto next = self.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <class T>
struct Promise;

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
  public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
    [[nodiscard]] bool Done() const { return !handle_ || handle_.done(); }
    [[nodiscard]] Handle GetHandle() const { return handle_; }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    // Awaiting a task starts it and resumes the awaiting coroutine when it completes.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    T await_resume() {
        if (!handle_) throw std::logic_error("awaited an empty task");
        auto& promise = handle_.promise();
        if (promise.exception) std::rethrow_exception(promise.exception);
        if constexpr (!std::is_void_v<T>) return std::move(*promise.value);
    }

  private:
    Handle handle_;
};

namespace detail {

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() { return Task<T>(std::coroutine_handle<Promise>::from_promise(*this)); }
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() { return Task<void>(std::coroutine_handle<Promise>::from_promise(*this)); }
    void return_void() const noexcept {}
};

}  // namespace detail

// --- Waits on the frame loop. Each suspends the current routine; the scheduler resumes it. ---

// Resumes after `seconds` of scaled game time (at the first frame at or after that time).
struct WaitAwaiter {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};
inline WaitAwaiter Wait(double seconds) {
    return {seconds, false};
}
// Like Wait, in unscaled time.
inline WaitAwaiter WaitRealtime(double seconds) {
    return {seconds, true};
}

// Resumes at the next frame.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter NextFrame() {
    return {};
}

// Resumes at the first frame on which `predicate` is true (checked once per frame; not before the next frame
// unless it already holds now).
struct WaitUntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    bool await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}
};
inline WaitUntilAwaiter WaitUntil(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

}  // namespace zt
