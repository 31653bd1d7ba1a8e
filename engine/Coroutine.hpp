#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace civic::engine {

class Component;
class Application;

/// What a suspended coroutine waits for.
enum class WaitKind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until };

/// One started coroutine chain (a root task and the tasks it awaits, innermost last). Only the
/// innermost frame is ever suspended on a wait; finished inner tasks hand control back to their
/// awaiting parent directly.
struct Routine {
    std::coroutine_handle<> Root;
    std::coroutine_handle<> Resume; ///< the frame to resume when the wait is over
    WaitKind Wait = WaitKind::None;
    double WakeTime = 0;   ///< scaled or unscaled host time at which a timed wait ends
    int FrameRequested = 0; ///< frame number in which NextFrame was asked for
    std::function<bool()> Predicate;
    Component* Owner = nullptr; ///< null for coroutines the host itself owns
    /// Reads the root task's failure once it is done (set by StartCoroutine).
    std::exception_ptr (*RootError)(std::coroutine_handle<>) = nullptr;
    bool Done = false;
    bool Stopped = false;
    bool Running = false;
    bool Counted = false; ///< on its owner's count of live routines
    std::uint64_t Id = 0;
};

class TaskPromiseBase {
public:
    Routine* routine = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept
        {
            auto& promise = h.promise();
            if (promise.continuation)
                return promise.continuation;
            if (promise.routine)
                promise.routine->Done = true;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

template <class T = void>
class Task;

namespace detail {
template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};
template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object();
    void return_void() {}
};
} // namespace detail

/// A lazily started coroutine. Start it with Component::StartCoroutine (owned by that component,
/// destroyed with it) or co_await it from another task (it then runs as part of the awaiting chain).
/// Never make a capturing lambda a coroutine: its captures die with the lambda object.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _handle(h) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            if (_handle)
                _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task()
    {
        if (_handle)
            _handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return _handle && _handle.done(); }

    /// Hands the frame over (to the scheduler, which then owns it).
    Handle Release() { return std::exchange(_handle, {}); }

    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept
    {
        auto& child = _handle.promise();
        child.routine = parent.promise().routine;
        child.continuation = parent;
        return _handle;
    }
    T await_resume()
    {
        if (!_handle)
            throw std::logic_error("awaited an empty task");
        auto& promise = _handle.promise();
        if (promise.error)
            std::rethrow_exception(promise.error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*promise.value);
    }

private:
    Handle _handle;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() { return Task<T>(Task<T>::Handle::from_promise(*this)); }
inline Task<void> TaskPromise<void>::get_return_object()
{
    return Task<void>(Task<void>::Handle::from_promise(*this));
}
} // namespace detail

/// Awaitable that parks the running chain on its routine with the given wait.
class WaitAwaiter {
public:
    WaitAwaiter(WaitKind kind, double seconds, std::function<bool()> predicate = {})
        : _kind(kind), _seconds(seconds), _predicate(std::move(predicate)) {}

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) { Park(h.promise().routine, h); }
    void await_resume() const noexcept {}

private:
    void Park(Routine* routine, std::coroutine_handle<> h);
    WaitKind _kind;
    double _seconds;
    std::function<bool()> _predicate;
};

/// Resumes in the next frame, after the components' Update.
WaitAwaiter NextFrame();
/// Resumes at the end of the current frame, after drawing.
WaitAwaiter EndOfFrame();
/// Resumes once that much scaled game time has passed (stands still while the time scale is 0).
WaitAwaiter Seconds(double seconds);
/// Resumes once that much unscaled time has passed.
WaitAwaiter RealSeconds(double seconds);
/// Resumes on the first frame (checked after Update) on which the predicate holds.
WaitAwaiter Until(std::function<bool()> predicate);

/// Handle to a started coroutine, for StopCoroutine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::uint64_t id) : _id(id) {}
    std::uint64_t Id() const { return _id; }
    explicit operator bool() const { return _id != 0; }

private:
    std::uint64_t _id = 0;
};

} // namespace civic::engine
