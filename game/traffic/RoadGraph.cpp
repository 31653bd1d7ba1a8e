#include "game/traffic/RoadGraph.hpp"

#include "game/traffic/RoadSegment.hpp"

#include <algorithm>
#include <utility>

namespace civic::game {
namespace {

/// The largest finite float: the cost and estimate every segment starts from.
constexpr float MaxDistance = 3.4028235e38f;

} // namespace

void RoadGraph::Build(std::span<const engine::Ref<RoadSegment>> listed)
{
    _segments.clear();
    _positions.clear();
    _unlocked.clear();
    _firstLink.assign(1, 0);
    _links.clear();
    _nodeOf.clear();
    _listed.clear();
    _flag = std::make_shared<RoadChangeFlag>();
    for (const auto& entry : listed) {
        RoadSegment* segment = entry.Get();
        _listed.push_back(segment ? NodeOf(segment) : NoNode);
    }
}

std::uint32_t RoadGraph::AddNode(RoadSegment* segment)
{
    const auto node = static_cast<std::uint32_t>(_segments.size());
    _nodeOf.emplace(segment, node);
    _segments.push_back(segment);
    _positions.push_back(segment->Position());
    _unlocked.push_back(segment->IsUnlocked() ? 1 : 0);
    segment->WatchChanges(_flag);
    return node;
}

std::uint32_t RoadGraph::NodeOf(RoadSegment* segment)
{
    if (auto it = _nodeOf.find(segment); it != _nodeOf.end())
        return it->second;
    // Breadth first, so that nodes get their links in the order they were numbered: every node
    // numbered before this call has its links already, and those never lead to a new segment.
    const std::uint32_t first = AddNode(segment);
    for (auto next = static_cast<std::size_t>(first); next < _segments.size(); ++next) {
        for (const auto& link : std::as_const(*_segments[next]).Neighbors()) {
            RoadSegment* neighbour = link.Get();
            if (!neighbour) {
                _links.push_back(NoNode);
                continue;
            }
            auto it = _nodeOf.find(neighbour);
            _links.push_back(it != _nodeOf.end() ? it->second : AddNode(neighbour));
        }
        _firstLink.push_back(static_cast<std::uint32_t>(_links.size()));
    }
    return first;
}

RoadSegment* RoadGraph::FindClosest(engine::Vec3 position) const
{
    RoadSegment* closest = nullptr;
    float best = MaxDistance;
    for (const std::uint32_t node : _listed) {
        if (node == NoNode)
            continue;
        const float distance = engine::Vec3::Distance(position, _positions[node]);
        if (distance < best) {
            best = distance;
            closest = _segments[node];
        }
    }
    return closest;
}

void RoadGraph::Touch(std::uint32_t node)
{
    if (_touched.size() < _segments.size()) {
        const std::size_t size = _segments.size();
        _g.resize(size);
        _f.resize(size);
        _cameFrom.resize(size);
        _rank.resize(size);
        _state.resize(size);
        _touched.resize(size, 0);
    }
    if (_touched[node] == _search)
        return;
    _touched[node] = _search;
    _g[node] = MaxDistance;
    _f[node] = MaxDistance;
    _cameFrom[node] = NoNode;
    _state[node] = NodeState::Unseen;
}

void RoadGraph::Open(std::uint32_t node)
{
    _state[node] = NodeState::Open;
    _rank[node] = _nextRank++;
    _open.push_back({_f[node], _rank[node], node});
    std::push_heap(_open.begin(), _open.end(), [](const OpenEntry& a, const OpenEntry& b) {
        return a.F > b.F || (a.F == b.F && a.Rank > b.Rank);
    });
}

// The search visits the same segments in the same order as A* over a linear open list (take the
// first entry of smallest f; append a segment the first time its cost improves; closed segments
// never return), but finds that entry through a heap keyed by (f, rank), where rank is the order of
// first entry into the open list. The scan's "first entry" is exactly the lowest rank, because the
// list keeps entry order and a segment already in it is never appended again. No two entries of the
// heap share a key (a segment's f only falls), so its pops come in one order whatever its layout.
std::optional<RoadGraph::Path> RoadGraph::FindPath(RoadSegment* start, RoadSegment* end)
{
    const auto comesLater = [](const OpenEntry& a, const OpenEntry& b) {
        return a.F > b.F || (a.F == b.F && a.Rank > b.Rank);
    };
    const std::uint32_t first = NodeOf(start);
    const std::uint32_t last = NodeOf(end);
    if (++_search == 0) {
        // Wrapped around: no stamp may match an old search's.
        std::fill(_touched.begin(), _touched.end(), 0);
        _search = 1;
    }
    _open.clear();
    _nextRank = 0;
    const engine::Vec3 endPosition = _positions[last];
    Touch(first);
    _g[first] = 0;
    _f[first] = engine::Vec3::Distance(_positions[first], endPosition);
    Open(first);

    while (!_open.empty()) {
        std::pop_heap(_open.begin(), _open.end(), comesLater);
        const OpenEntry top = _open.back();
        _open.pop_back();
        // An improved cost leaves its older entry behind; the improved one sorts first (same rank,
        // smaller f), so by the time the old one surfaces its segment is closed.
        const std::uint32_t current = top.Node;
        if (_state[current] == NodeState::Closed)
            continue;
        if (current == last)
            return Retrace(current);
        _state[current] = NodeState::Closed;

        const engine::Vec3 here = _positions[current];
        const float costHere = _g[current];
        for (std::uint32_t l = _firstLink[current]; l < _firstLink[current + 1]; ++l) {
            const std::uint32_t next = _links[l];
            if (next == NoNode || !_unlocked[next])
                continue;
            Touch(next);
            if (_state[next] == NodeState::Closed)
                continue;
            const float cost = costHere + engine::Vec3::Distance(here, _positions[next]);
            if (!(cost < _g[next]))
                continue;
            _cameFrom[next] = current;
            _g[next] = cost;
            const float oldF = _f[next];
            _f[next] = cost + engine::Vec3::Distance(_positions[next], endPosition);
            if (_state[next] == NodeState::Unseen)
                Open(next);
            else if (_f[next] != oldF) {
                _open.push_back({_f[next], _rank[next], next});
                std::push_heap(_open.begin(), _open.end(), comesLater);
            }
        }
    }
    return std::nullopt;
}

RoadGraph::Path RoadGraph::Retrace(std::uint32_t node) const
{
    Path path;
    for (std::uint32_t at = node; _cameFrom[at] != NoNode; at = _cameFrom[at])
        path.emplace_back(_segments[at]);
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace civic::game
