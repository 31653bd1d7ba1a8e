#include "game/traffic/RoadManager.hpp"

#include "engine/Application.hpp"

#include <algorithm>
#include <cstdint>
#include <queue>

namespace civic::game {
namespace {

using engine::Ref;
using engine::Vec3;

RoadSegment* Closest(std::span<const Ref<RoadSegment>> segments, Vec3 position)
{
    RoadSegment* closest = nullptr;
    float best = RoadManager::MaxDistance;
    for (const auto& entry : segments) {
        RoadSegment* segment = entry.Get();
        if (!segment)
            continue;
        const float distance = Vec3::Distance(position, segment->Position());
        if (distance < best) {
            best = distance;
            closest = segment;
        }
    }
    return closest;
}

// The search visits the same segments in the same order as A* over a linear open list (take the
// first entry of smallest f; append a segment the first time its cost improves; closed segments
// never return), but finds that entry through a heap keyed by (f, rank), where rank is the order of
// first entry into the open list. The scan's "first entry" is exactly the lowest rank, because the
// list keeps entry order and a segment already in it is never appended again.

constexpr std::uint32_t NoNode = UINT32_MAX;

enum class NodeState : std::uint8_t { Unseen, Open, Closed };

struct Node {
    RoadSegment* Segment;
    Vec3 Position; ///< read once: a world position walks the transform hierarchy
    float G = RoadManager::MaxDistance;
    float F = RoadManager::MaxDistance;
    std::uint32_t CameFrom = NoNode;
    std::uint32_t Rank = 0;
    NodeState State = NodeState::Unseen;
};

struct OpenEntry {
    float F;
    std::uint32_t Rank;
    std::uint32_t Node;
};

struct ComesLater {
    bool operator()(const OpenEntry& a, const OpenEntry& b) const
    {
        return a.F > b.F || (a.F == b.F && a.Rank > b.Rank);
    }
};

/// Segment -> dense node number. Open addressing with linear probing: a search looks a segment up
/// once per link it follows, and node-based hash maps spend most of the search's time there.
class SegmentIndex {
public:
    /// The number stored for `segment`, storing `next` first when it has none; and whether it did.
    std::pair<std::uint32_t, bool> Insert(const RoadSegment* segment, std::uint32_t next)
    {
        if (2 * (_count + 1) > _slots.size())
            Grow();
        for (std::size_t at = Home(segment, _slots.size());; at = (at + 1) & (_slots.size() - 1)) {
            Slot& slot = _slots[at];
            if (slot.Segment == segment)
                return {slot.Index, false};
            if (!slot.Segment) {
                slot = {segment, next};
                ++_count;
                return {next, true};
            }
        }
    }

private:
    struct Slot {
        const RoadSegment* Segment = nullptr;
        std::uint32_t Index = 0;
    };

    static std::size_t Home(const RoadSegment* segment, std::size_t size)
    {
        // Fibonacci hashing: the low bits of a heap address are mostly alignment.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(segment));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
    }

    void Grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(64, 2 * _slots.size()));
        old.swap(_slots);
        for (const Slot& slot : old) {
            if (!slot.Segment)
                continue;
            std::size_t at = Home(slot.Segment, _slots.size());
            while (_slots[at].Segment)
                at = (at + 1) & (_slots.size() - 1);
            _slots[at] = slot;
        }
    }

    std::vector<Slot> _slots;
    std::size_t _count = 0;
};

class Search {
public:
    explicit Search(RoadSegment* end) : _end(end) {}

    std::optional<RoadManager::Path> Run(RoadSegment* start)
    {
        const std::uint32_t first = IndexOf(start);
        const Vec3 endPosition = _nodes[IndexOf(_end)].Position;
        _nodes[first].G = 0;
        _nodes[first].F = Vec3::Distance(_nodes[first].Position, endPosition);
        Open(first);

        while (!_open.empty()) {
            const OpenEntry top = _open.top();
            _open.pop();
            // An improved cost leaves its older entry behind; the improved one sorts first (same
            // rank, smaller f), so by the time the old one surfaces its segment is closed.
            if (_nodes[top.Node].State == NodeState::Closed)
                continue;
            const std::uint32_t current = top.Node;
            if (_nodes[current].Segment == _end)
                return Retrace(current);
            _nodes[current].State = NodeState::Closed;

            for (const auto& link : _nodes[current].Segment->Neighbors()) {
                RoadSegment* segment = link.Get();
                if (!segment || !segment->IsUnlocked())
                    continue;
                const std::uint32_t next = IndexOf(segment);
                // _nodes may have grown: index, never hold references across IndexOf.
                Node& node = _nodes[next];
                if (node.State == NodeState::Closed)
                    continue;
                const float cost = _nodes[current].G + Vec3::Distance(_nodes[current].Position, node.Position);
                if (!(cost < node.G))
                    continue;
                node.CameFrom = current;
                node.G = cost;
                const float oldF = node.F;
                node.F = cost + Vec3::Distance(node.Position, endPosition);
                if (node.State == NodeState::Unseen)
                    Open(next);
                else if (node.F != oldF)
                    _open.push({node.F, node.Rank, next});
            }
        }
        return std::nullopt;
    }

private:
    std::uint32_t IndexOf(RoadSegment* segment)
    {
        auto [index, added] = _index.Insert(segment, static_cast<std::uint32_t>(_nodes.size()));
        if (added)
            _nodes.push_back({segment, segment->Position()});
        return index;
    }

    void Open(std::uint32_t index)
    {
        Node& node = _nodes[index];
        node.State = NodeState::Open;
        node.Rank = _nextRank++;
        _open.push({node.F, node.Rank, index});
    }

    RoadManager::Path Retrace(std::uint32_t current) const
    {
        RoadManager::Path path;
        for (std::uint32_t at = current; _nodes[at].CameFrom != NoNode; at = _nodes[at].CameFrom)
            path.emplace_back(_nodes[at].Segment);
        std::reverse(path.begin(), path.end());
        return path;
    }

    RoadSegment* _end;
    SegmentIndex _index;
    std::vector<Node> _nodes;
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, ComesLater> _open;
    std::uint32_t _nextRank = 0;
};

} // namespace

void RoadManager::AddRoadSegments(std::span<const Ref<RoadSegment>> segments)
{
    // Copied first: the span may view this very list, which appending can reallocate.
    std::vector<Ref<RoadSegment>> added(segments.begin(), segments.end());
    _roadSegments.insert(_roadSegments.end(), added.begin(), added.end());
}

RoadSegment* RoadManager::FindClosestRoadSegment(Vec3 position) const { return Closest(_roadSegments, position); }

std::optional<RoadManager::Path> RoadManager::FindPath(RoadSegment* start, RoadSegment* end) const
{
    // Every segment's cost starts at MaxDistance whether or not it is in _roadSegments, so the search
    // needs only the segments it reaches, not the list.
    if (!start || !end)
        return std::nullopt;
    return Search(end).Run(start);
}

RoadManager::Path RoadManager::RetracePath(const CameFromMap& cameFrom, RoadSegment* current)
{
    Path path;
    for (auto it = cameFrom.find(current); it != cameFrom.end(); it = cameFrom.find(current)) {
        path.emplace_back(current);
        current = it->second;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

void RoadManager::FindAllTemporaryRoadSegments()
{
    engine::Application::RegisterStaticReset(&ResetTemporaryRoadSegments);
    // Registering runs the reset as well; the list starts empty here by this method's own word,
    // so that a caller gathering again never keeps segments the scene no longer holds.
    _temporaryRoadSegments.clear();
    if (auto* app = engine::Application::Current())
        for (RoadSegment* segment : app->FindObjectsOfType<RoadSegment>())
            _temporaryRoadSegments.emplace_back(segment);
}

RoadSegment* RoadManager::FindClosestTemporaryRoadSegment(Vec3 position)
{
    return Closest(_temporaryRoadSegments, position);
}

void RoadManager::ResetTemporaryRoadSegments() { _temporaryRoadSegments.clear(); }

} // namespace civic::game
