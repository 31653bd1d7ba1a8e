#pragma once

#include "engine/Delegate.hpp"
#include "engine/animation/SkeletonData.hpp"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace civic::engine {

/// One animation playing (or queued) on a track.
class TrackEntry {
public:
    const AnimationClip& Animation() const { return *_clip; }
    const std::string& AnimationName() const { return _clip->Name; }
    bool Loop() const { return _loop; }
    int TrackIndex() const { return _track; }
    /// Seconds played since the entry started (keeps growing across loops).
    float TrackTime() const { return _liveTime ? *_liveTime : _time; }
    /// Position within the current play-through, 0..1.
    float Progress() const;
    bool IsComplete() const { return _completeCount > 0; }

    /// Raised at the end of each play-through (every loop of a looping entry).
    Action<TrackEntry&>& Complete() { return _complete; }
    /// Raised when the entry stops being current (replaced, cleared or finished).
    Action<TrackEntry&>& End() { return _end; }

private:
    friend class AnimationState;
    float& Time() { return _liveTime ? *_liveTime : _time; }

    const AnimationClip* _clip = nullptr;
    float _duration = 0; ///< the clip's, kept here: the per-frame step reads nothing else
    bool _loop = false;
    int _track = 0;
    float _time = 0;
    float* _liveTime = nullptr; ///< while current on track 0, the time is kept in its state instead
    float _loopsBefore = 0; ///< whole play-throughs at the last step (floor of time over duration)
    float _quietUntil = 0;  ///< no play-through can end while the time grows below this
    float _delay = 0;
    int _completeCount = 0;
    Action<TrackEntry&> _complete;
    Action<TrackEntry&> _end;
};

/// Tracks of animations, advanced by game time. Unknown animation names are refused with an error
/// in the log (nothing plays) rather than failing the caller.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr) : _data(std::move(data)) {}
    ~AnimationState();
    // The entry playing on track 0 keeps its time in this object.
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void SetData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* Data() const { return _data.get(); }

    /// Replaces what the track plays; returns null when the animation does not exist.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    /// Queues an animation to start after the current one ends (plus `delay` seconds).
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;

    /// Raised for every entry's completion, after the entry's own notice.
    Action<TrackEntry&>& Complete() { return _complete; }

    void Update(float deltaTime);

private:
    struct Track {
        std::shared_ptr<TrackEntry> Current;
        std::deque<std::shared_ptr<TrackEntry>> Queue;
    };
    std::shared_ptr<TrackEntry> MakeEntry(int track, std::string_view name, bool loop);
    Track& TrackAt(int track);
    void EndEntry(const std::shared_ptr<TrackEntry>& entry);
    /// Brings the copy of track 0's current entry below in step; called after that entry changed
    /// (while the one it replaced is still alive) and after each full step of it.
    void BindHead();

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Track> _tracks;
    Action<TrackEntry&> _complete;

    // Track 0's current entry, with its time and what the step needs of it, kept here: most
    // frames of a looping entry only add to its time, and this way they read nothing elsewhere.
    TrackEntry* _head = nullptr;
    float _headTime = 0;
    float _headQuietUntil = 0;
    float _headDuration = 0;
    enum class HeadStep : std::uint8_t {
        Full,    ///< every step takes the full way
        Looping, ///< looping with a length: below _headQuietUntil a step only adds time
        OneShot, ///< one-shot with a length and nothing queued: only the step across the end does more
    };
    HeadStep _headStep = HeadStep::Full;
};

} // namespace civic::engine
