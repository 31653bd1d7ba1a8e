#include "engine/CoroutineScheduler.hpp"

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"

#include <algorithm>

namespace civic::engine {
namespace {

std::string Describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

} // namespace

void CoroutineScheduler::Uncount(Routine& routine)
{
    // A routine that is neither done nor stopped has a live owner: destroying or deactivating
    // the owner stops its routines first.
    if (routine.Counted && routine.Owner)
        --routine.Owner->_liveRoutines;
    routine.Counted = false;
}

void CoroutineScheduler::StopRoutine(Routine& routine)
{
    Uncount(routine);
    routine.Stopped = true;
    if (!routine.Running && routine.Root) {
        routine.Root.destroy();
        routine.Root = nullptr;
    }
}

CoroutineScheduler::~CoroutineScheduler() { DestroyAll(); }

Coroutine CoroutineScheduler::Start(Task<> task, Component* owner)
{
    if (!task.Valid())
        return {};
    if (owner && !owner->GetGameObject().ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner->GetGameObject().Name()
                       + "' is inactive!",
                   owner);
        return {};
    }
    auto routine = std::make_unique<Routine>();
    auto handle = task.Release();
    handle.promise().routine = routine.get();
    routine->Root = handle;
    routine->Resume = handle;
    routine->Owner = owner;
    routine->Counted = true;
    if (owner)
        ++owner->_liveRoutines;
    routine->Id = _nextId++;
    routine->RootError = [](std::coroutine_handle<> h) {
        return Task<>::Handle::from_address(h.address()).promise().error;
    };
    Routine& ref = *routine;
    _routines.push_back(std::move(routine));
    Resume(ref);
    return Coroutine(ref.Id);
}

void CoroutineScheduler::Resume(Routine& routine)
{
    auto h = routine.Resume;
    routine.Wait = WaitKind::None;
    routine.Predicate = nullptr;
    routine.Running = true;
    h.resume();
    routine.Running = false;
    if (routine.Done)
        Uncount(routine);
    if (routine.Done && routine.Root && routine.RootError) {
        if (auto error = routine.RootError(routine.Root))
            Log::Error("Coroutine failed: " + Describe(error),
                       routine.Owner && !routine.Stopped ? routine.Owner : nullptr);
    }
    if (routine.Stopped && routine.Root) {
        routine.Root.destroy();
        routine.Root = nullptr;
    }
}

void CoroutineScheduler::ResumeReady(bool endOfFrame)
{
    const int frame = _time.FrameCount();
    const size_t count = _routines.size(); // routines started during this pass wait for the next
    for (size_t i = 0; i < count; ++i) {
        Routine& r = *_routines[i];
        if (r.Done || r.Stopped || r.Running || !r.Root)
            continue;
        bool ready = false;
        switch (r.Wait) {
        case WaitKind::EndOfFrame: ready = endOfFrame; break;
        case WaitKind::NextFrame: ready = !endOfFrame && frame > r.FrameRequested; break;
        case WaitKind::ScaledSeconds:
            ready = !endOfFrame && frame > r.FrameRequested && _time.TimeSinceStart() >= r.WakeTime;
            break;
        case WaitKind::RealSeconds:
            ready = !endOfFrame && frame > r.FrameRequested && _time.UnscaledTimeSinceStart() >= r.WakeTime;
            break;
        case WaitKind::Until: ready = !endOfFrame && frame > r.FrameRequested && r.Predicate && r.Predicate(); break;
        case WaitKind::None: break;
        }
        if (ready)
            Resume(r);
    }
}

void CoroutineScheduler::CollectFinished()
{
    std::erase_if(_routines, [](const std::unique_ptr<Routine>& r) {
        if (r->Running)
            return false;
        if (r->Done || r->Stopped) {
            if (r->Root)
                r->Root.destroy();
            return true;
        }
        return false;
    });
}

void CoroutineScheduler::Stop(Coroutine routine)
{
    for (auto& r : _routines)
        if (r->Id == routine.Id() && !r->Done)
            StopRoutine(*r);
}

void CoroutineScheduler::StopOwnedBy(Component* owner)
{
    // Deactivating or destroying an object asks this of each of its components; most own none.
    if (owner && owner->_liveRoutines == 0)
        return;
    for (auto& r : _routines) {
        if (r->Owner != owner)
            continue;
        if (!r->Done && !r->Stopped)
            StopRoutine(*r);
        else
            Uncount(*r); // finished without passing through Resume (a task it awaited ended it)
    }
}

void CoroutineScheduler::DestroyAll()
{
    // A routine that finished within the last frame still owns its frame until collection runs.
    for (auto& routine : _routines) {
        if (routine->Root) {
            routine->Root.destroy();
            routine->Root = nullptr;
        }
    }
    _routines.clear();
}

int CoroutineScheduler::RunningCount() const
{
    return static_cast<int>(std::count_if(_routines.begin(), _routines.end(),
                                          [](auto& r) { return !r->Done && !r->Stopped; }));
}

} // namespace civic::engine
