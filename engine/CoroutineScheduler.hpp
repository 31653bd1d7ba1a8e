#pragma once

#include "engine/Coroutine.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace civic::engine {

class Component;
class FrameClock;

/// The started coroutines of one application: starts them, resumes those whose wait is over at the
/// two points of the frame the application calls it at, stops them, and frees their frames.
class CoroutineScheduler {
public:
    explicit CoroutineScheduler(const FrameClock& time) : _time(time) {}
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    /// Runs the task at once up to its first wait; an invalid task or an inactive owner starts nothing.
    Coroutine Start(Task<> task, Component* owner);
    void Stop(Coroutine routine);
    void StopOwnedBy(Component* owner);
    /// Resumes every routine started before this pass whose wait is over: the frame-time waits
    /// after Update, the end-of-frame waits after drawing.
    void ResumeReady(bool endOfFrame);
    /// Frees the routines that finished or were stopped.
    void CollectFinished();
    /// Frees every routine's frame (the application is going away).
    void DestroyAll();
    /// Number of coroutines still waiting.
    int RunningCount() const;

private:
    void Resume(Routine& routine);
    /// Marks the routine stopped and frees its frame, unless it is the one running (that one is
    /// freed when it suspends).
    static void StopRoutine(Routine& routine);
    /// Takes a routine that is done or stopped off its owner's count of live routines.
    static void Uncount(Routine& routine);

    const FrameClock& _time;
    std::vector<std::unique_ptr<Routine>> _routines;
    std::uint64_t _nextId = 1;
};

} // namespace civic::engine
