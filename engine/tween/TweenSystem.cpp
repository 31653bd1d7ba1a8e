#include "engine/tween/TweenSystem.hpp"

#include "engine/Object.hpp"
#include "engine/Time.hpp"

#include <algorithm>

namespace civic::engine {
namespace {

/// Marks a pass over the tween list, also when a callback throws.
class BusyScope {
public:
    explicit BusyScope(int& depth) : _depth(depth) { ++_depth; }
    ~BusyScope() { --_depth; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& _depth;
};

} // namespace

TweenSystem::TweenSystem(FrameClock& clock)
    : _clock(clock)
{
}

TweenSystem::~TweenSystem()
{
    for (auto& core : _tweens)
        core->Retire();
}

Tween TweenSystem::Add(std::shared_ptr<TweenCore> core)
{
    if (!core)
        return {};
    core->SetCreatedFrame(_clock.FrameCount());
    core->SetEndCounter(&_ended);
    // Killed or nested before it got here: the next drop pass must see it.
    if (core->IsKilled() || core->IsNested())
        ++_ended;
    _tweens.push_back(core);
    return Tween(std::move(core));
}

void TweenSystem::PostUpdate()
{
    const int frame = _clock.FrameCount();
    const double scaled = _clock.DeltaTime();
    const double unscaled = _clock.UnscaledDeltaTime();
    {
        BusyScope busy(_busy);
        // Callbacks may add tweens (the vector grows and may move) or kill any of them: walk a fixed
        // count by index. Nothing is dropped while the pass is busy, so the list keeps each core
        // alive and a plain pointer to it stays valid across a reallocation.
        const size_t count = _tweens.size();
        for (size_t i = 0; i < count; ++i) {
            TweenCore* core = _tweens[i].get();
            if (core->IsKilled() || core->IsNested())
                continue;
            if (!core->TargetsAlive()) {
                core->Kill(false);
                continue;
            }
            if (core->CreatedFrame() >= frame)
                continue;
            core->Advance(core->IsUnscaled() ? unscaled : scaled);
        }
    }
    DropFinished();
}

void TweenSystem::DropFinished()
{
    // Nothing ended since the last drop: no need to look at every tween.
    if (_busy > 0 || _ended == _endedAtLastDrop)
        return;
    _endedAtLastDrop = _ended;
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& core) {
        if (!core->IsKilled() && !core->IsNested())
            return false;
        core->SetEndCounter(nullptr);
        return true;
    });
}

int TweenSystem::Kill(const Object& target, bool complete)
{
    const LifeToken* token = target.Token().get();
    int killed = 0;
    {
        BusyScope busy(_busy);
        const size_t count = _tweens.size();
        for (size_t i = 0; i < count; ++i) {
            TweenCore* core = _tweens[i].get();
            if (!core->IsNested())
                killed += core->KillByTarget(token, complete);
        }
    }
    DropFinished();
    return killed;
}

int TweenSystem::KillAll(bool complete)
{
    int killed = 0;
    {
        BusyScope busy(_busy);
        const size_t count = _tweens.size();
        for (size_t i = 0; i < count; ++i) {
            TweenCore* core = _tweens[i].get();
            if (!core->IsKilled() && !core->IsNested()) {
                core->Kill(complete);
                ++killed;
            }
        }
    }
    DropFinished();
    return killed;
}

bool TweenSystem::IsTweening(const Object& target) const
{
    const LifeToken* token = target.Token().get();
    return std::any_of(_tweens.begin(), _tweens.end(), [&](const std::shared_ptr<TweenCore>& core) {
        return !core->IsNested() && core->IsTweening(token);
    });
}

} // namespace civic::engine
