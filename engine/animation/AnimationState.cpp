#include "engine/animation/AnimationState.hpp"

#include "engine/Log.hpp"

#include <cmath>

namespace civic::engine {
namespace {

/// std::floor, without the library call for the values a track's time gives (not negative, far
/// below 2^62, where truncating to an integer is the floor exactly).
float WholeLoops(float playThroughs)
{
    if (playThroughs >= 0 && playThroughs < 4.0e18f)
        return static_cast<float>(static_cast<long long>(playThroughs));
    return std::floor(playThroughs);
}

/// A track time below which a looping entry at `loops` whole play-throughs cannot finish the next
/// one: there the quotient time / duration rounds below loops + 1 (the margin covers the
/// roundings of this product and of the division), so its floor stays `loops` while time grows.
/// 0 where the product is not exact enough to say.
float QuietUntil(float loops, float duration)
{
    constexpr float Margin = 1 - 1e-5f;
    if (!(loops >= 0 && loops < 16777216.0f))
        return 0;
    const float until = (loops + 1) * duration * Margin;
    return std::isfinite(until) ? until : 0;
}

} // namespace

float TrackEntry::Progress() const
{
    if (!_clip || _clip->Duration <= 0)
        return 1;
    if (!_loop)
        return std::min(1.0f, TrackTime() / _clip->Duration);
    float cycles = TrackTime() / _clip->Duration;
    return cycles - std::floor(cycles);
}

AnimationState::~AnimationState()
{
    // An entry may outlive this state (a listener holding it): give it its own time back.
    if (_head) {
        _head->_time = _headTime;
        _head->_liveTime = nullptr;
    }
}

void AnimationState::BindHead()
{
    TrackEntry* now = _tracks.empty() ? nullptr : _tracks[0].Current.get();
    if (now != _head) {
        if (_head) {
            _head->_time = _headTime;
            _head->_liveTime = nullptr;
        }
        _head = now;
        if (now) {
            _headTime = now->_time;
            now->_liveTime = &_headTime;
        }
    }
    _headStep = HeadStep::Full;
    if (now && now->_duration > 0) {
        if (now->_loop)
            _headStep = HeadStep::Looping;
        else if (_tracks[0].Queue.empty())
            _headStep = HeadStep::OneShot;
        _headQuietUntil = now->_quietUntil;
        _headDuration = now->_duration;
    }
}

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data)
{
    ClearTracks();
    _data = std::move(data);
}

AnimationState::Track& AnimationState::TrackAt(int track)
{
    if (track < 0)
        track = 0;
    if (static_cast<size_t>(track) >= _tracks.size())
        _tracks.resize(static_cast<size_t>(track) + 1);
    return _tracks[static_cast<size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, std::string_view name, bool loop)
{
    const AnimationClip* clip = _data ? _data->FindAnimation(name) : nullptr;
    if (!clip) {
        Log::Error("Animation not found: " + std::string(name)
                   + (_data ? " (skeleton '" + _data->Name + "')" : std::string(" (no skeleton data)")));
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->_clip = clip;
    entry->_duration = clip->Duration;
    entry->_loop = loop;
    entry->_track = track;
    return entry;
}

void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& entry)
{
    if (entry)
        entry->_end.Invoke(*entry);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop)
{
    auto entry = MakeEntry(track, name, loop);
    if (!entry)
        return nullptr;
    auto& t = TrackAt(track);
    auto previous = std::move(t.Current);
    t.Queue.clear();
    t.Current = entry;
    BindHead();
    EndEntry(previous);
    return entry.get();
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay)
{
    auto entry = MakeEntry(track, name, loop);
    if (!entry)
        return nullptr;
    entry->_delay = delay;
    auto& t = TrackAt(track);
    if (!t.Current)
        t.Current = entry;
    else
        t.Queue.push_back(entry);
    BindHead();
    return entry.get();
}

void AnimationState::ClearTrack(int track)
{
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size())
        return;
    auto& t = _tracks[static_cast<size_t>(track)];
    auto previous = std::move(t.Current);
    t.Queue.clear();
    BindHead();
    EndEntry(previous);
}

void AnimationState::ClearTracks()
{
    for (size_t i = 0; i < _tracks.size(); ++i)
        ClearTrack(static_cast<int>(i));
}

TrackEntry* AnimationState::GetCurrent(int track) const
{
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size())
        return nullptr;
    return _tracks[static_cast<size_t>(track)].Current.get();
}

void AnimationState::Update(float deltaTime)
{
    size_t first = 0;
    // The full step below, cut short where it would only add the time.
    if (_headStep == HeadStep::Looping) {
        const float time = _headTime + deltaTime;
        if (deltaTime >= 0 && time < _headQuietUntil) {
            _headTime = time;
            first = 1;
        }
    } else if (_headStep == HeadStep::OneShot) {
        const float before = _headTime;
        const float time = before + deltaTime;
        if (!(before < _headDuration && time >= _headDuration)) {
            _headTime = time;
            first = 1;
        }
    }
    for (size_t i = first; i < _tracks.size(); ++i) {
        TrackEntry* playing = _tracks[i].Current.get();
        if (!playing)
            continue;
        const float duration = playing->_duration;
        float& time = playing->Time();
        float before = time;
        time += deltaTime;
        bool completed = false;
        if (duration <= 0) {
            completed = before == 0 || playing->_loop;
        } else if (playing->_loop) {
            // Whole play-throughs so far; the count before this step is last step's count. While
            // time only grows and stays short of the next whole one, that count is unchanged.
            if (!(deltaTime >= 0 && time < playing->_quietUntil)) {
                const float loops = WholeLoops(time / duration);
                completed = loops > playing->_loopsBefore;
                playing->_loopsBefore = loops;
                playing->_quietUntil = QuietUntil(loops, duration);
            }
        } else {
            completed = before < duration && time >= duration;
        }
        if (i == 0)
            BindHead();
        // Most frames of most tracks end here: no notice to send, nothing queued to hand over to.
        const bool mayHandOver = !playing->_loop && (completed || playing->_completeCount > 0)
                                 && !_tracks[i].Queue.empty();
        if (!completed && !mayHandOver)
            continue;
        // Keep the entry alive while its listeners run: they may replace it.
        auto entry = _tracks[i].Current;
        if (completed) {
            ++entry->_completeCount;
            entry->_complete.Invoke(*entry);
            _complete.Invoke(*entry);
        }
        // A finished one-shot hands over to the next queued entry once its delay has passed.
        auto& t = _tracks[i];
        if (t.Current == entry && !entry->_loop && entry->_completeCount > 0 && !t.Queue.empty()) {
            auto& next = t.Queue.front();
            if (entry->TrackTime() >= duration + next->_delay) {
                auto following = next;
                t.Queue.pop_front();
                t.Current = following;
                if (i == 0)
                    BindHead();
                EndEntry(entry);
            }
        }
    }
}

} // namespace civic::engine
