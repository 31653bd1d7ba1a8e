#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "game/traffic/RoadGraph.hpp"

#include <memory>
#include <vector>

namespace civic::game {

/// A point of the street graph; its position is its transform's world position. Links are directed:
/// a segment leads to the segments in its own neighbour list and nothing requires the reverse link.
/// A neighbour entry may be empty (or read empty once that segment is destroyed); such entries lead
/// nowhere. Zones overwrite the lock state at run time.
class RoadSegment : public engine::Component {
public:
    RoadSegment() = default;
    /// The scene-set lock state.
    explicit RoadSegment(bool isUnlocked) : _isUnlocked(isUnlocked) {}
    ~RoadSegment() override;

    const std::vector<engine::Ref<RoadSegment>>& Neighbors() const { return _neighbors; }
    /// For changing the links in place: change them before the next search (the road graph
    /// learns of the change when the list is handed out).
    std::vector<engine::Ref<RoadSegment>>& Neighbors()
    {
        NoteChange();
        return _neighbors;
    }
    void SetNeighbors(std::vector<engine::Ref<RoadSegment>> neighbors)
    {
        _neighbors = std::move(neighbors);
        NoteChange();
    }

    bool IsUnlocked() const { return _isUnlocked; }
    void Unlock() { SetUnlocked(true); }
    void Lock() { SetUnlocked(false); }

    /// A fresh list of the live, unlocked neighbours, in neighbour-list order (duplicates kept).
    std::vector<engine::Ref<RoadSegment>> UnlockedNeighbors() const;

    engine::Vec3 Position() const;

    /// The road graph that holds this segment; told of every change a search would see.
    void WatchChanges(std::shared_ptr<RoadChangeFlag> flag) { _watcher = std::move(flag); }

private:
    void SetUnlocked(bool unlocked)
    {
        if (unlocked == _isUnlocked)
            return;
        _isUnlocked = unlocked;
        NoteChange();
    }
    void NoteChange() const
    {
        if (_watcher)
            _watcher->Changed = true;
    }

    std::vector<engine::Ref<RoadSegment>> _neighbors;
    bool _isUnlocked = false;
    std::shared_ptr<RoadChangeFlag> _watcher;
};

} // namespace civic::game
