#pragma once

#include "engine/Delegate.hpp"
#include "engine/animation/SkeletonData.hpp"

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
    float TrackTime() const { return _time; }
    /// Position within the current play-through, 0..1.
    float Progress() const;
    bool IsComplete() const { return _completeCount > 0; }

    /// Raised at the end of each play-through (every loop of a looping entry).
    Action<TrackEntry&>& Complete() { return _complete; }
    /// Raised when the entry stops being current (replaced, cleared or finished).
    Action<TrackEntry&>& End() { return _end; }

private:
    friend class AnimationState;
    const AnimationClip* _clip = nullptr;
    float _duration = 0; ///< the clip's, kept here: the per-frame step reads nothing else
    bool _loop = false;
    int _track = 0;
    float _time = 0;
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

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Track> _tracks;
    Action<TrackEntry&> _complete;
};

} // namespace civic::engine
