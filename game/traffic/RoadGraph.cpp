#include "game/traffic/RoadGraph.hpp"

#include "game/traffic/RoadSegment.hpp"

#include <algorithm>
#include <utility>

namespace civic::game {

void RoadGraph::Build(std::span<const engine::Ref<RoadSegment>> listed)
{
    _nodes.clear();
    _positions.clear();
    _segments.clear();
    _links.clear();
    _lengths.clear();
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
    const auto node = static_cast<std::uint32_t>(_nodes.size());
    _nodeOf.emplace(segment, node);
    Node& added = _nodes.emplace_back();
    added.Unlocked = segment->IsUnlocked();
    _positions.push_back(segment->Position());
    _segments.push_back(segment);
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
    for (auto next = static_cast<std::size_t>(first); next < _nodes.size(); ++next) {
        _nodes[next].FirstLink = static_cast<std::uint32_t>(_links.size());
        for (const auto& link : std::as_const(*_segments[next]).Neighbors()) {
            RoadSegment* neighbour = link.Get();
            if (!neighbour) {
                _links.push_back(NoNode);
                _lengths.push_back(0);
                continue;
            }
            auto it = _nodeOf.find(neighbour);
            const std::uint32_t to = it != _nodeOf.end() ? it->second : AddNode(neighbour);
            _links.push_back(to);
            // The very distance the search would work out at each step, worked out once.
            _lengths.push_back(engine::Vec3::Distance(_positions[next], _positions[to]));
        }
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

void RoadGraph::MoveUp(std::uint32_t node)
{
    std::size_t at = _nodes[node].HeapAt;
    while (at > 0) {
        const std::size_t parent = (at - 1) / 4;
        if (!ComesBefore(node, _open[parent]))
            break;
        Place(_open[parent], at);
        at = parent;
    }
    Place(node, at);
}

std::uint32_t RoadGraph::Pop()
{
    const std::uint32_t top = _open.front();
    const std::uint32_t last = _open.back();
    _open.pop_back();
    const std::size_t size = _open.size();
    if (size == 0)
        return top;
    std::size_t at = 0;
    for (;;) {
        const std::size_t child = 4 * at + 1;
        if (child >= size)
            break;
        std::size_t best = child;
        const std::size_t end = std::min(child + 4, size);
        for (std::size_t c = child + 1; c < end; ++c)
            if (ComesBefore(_open[c], _open[best]))
                best = c;
        if (!ComesBefore(_open[best], last))
            break;
        Place(_open[best], at);
        at = best;
    }
    Place(last, at);
    return top;
}

void RoadGraph::Open(std::uint32_t node)
{
    Node& n = _nodes[node];
    n.State = NodeState::Open;
    n.Rank = _nextRank++;
    n.HeapAt = static_cast<std::uint32_t>(_open.size());
    _open.push_back(node);
    MoveUp(node);
}

// The search visits the same segments in the same order as A* over a linear open list (take the
// first entry of smallest f; append a segment the first time its cost improves; closed segments
// never return), but finds that entry through a heap keyed by (f, rank), where rank is the order of
// first entry into the open list. The scan's "first entry" is exactly the lowest rank, because the
// list keeps entry order and a segment already in it is never appended again. No two entries of the
// heap share a key (ranks are unique), so its pops come in one order whatever its layout; a
// segment whose cost improves while open moves up in place, as its fresh entry would sort first.
std::optional<RoadGraph::Path> RoadGraph::FindPath(RoadSegment* start, RoadSegment* end)
{
    const std::uint32_t first = NodeOf(start);
    const std::uint32_t last = NodeOf(end);
    if (++_search == 0) {
        // Wrapped around: no stamp may match an old search's.
        for (Node& node : _nodes)
            node.Search = 0;
        _search = 1;
    }
    _open.clear();
    _nextRank = 0;
    const engine::Vec3 endPosition = _positions[last];
    Node& origin = Touch(first);
    origin.G = 0;
    origin.H = engine::Vec3::Distance(_positions[first], endPosition);
    origin.F = origin.H;
    Open(first);

    while (!_open.empty()) {
        const std::uint32_t current = Pop();
        Node& here = _nodes[current];
        if (current == last)
            return Retrace(current);
        here.State = NodeState::Closed;

        const float costHere = here.G;
        const std::uint32_t linksEnd =
            current + 1 < _nodes.size() ? _nodes[current + 1].FirstLink : static_cast<std::uint32_t>(_links.size());
        for (std::uint32_t l = here.FirstLink; l < linksEnd; ++l) {
            const std::uint32_t next = _links[l];
            if (next == NoNode || !_nodes[next].Unlocked)
                continue;
            Node& node = Touch(next);
            if (node.State == NodeState::Closed)
                continue;
            const float cost = costHere + _lengths[l];
            if (!(cost < node.G))
                continue;
            node.CameFrom = current;
            node.G = cost;
            const float oldF = node.F;
            // The same distance every time it is asked for: the first answer is kept.
            if (node.State == NodeState::Unseen)
                node.H = engine::Vec3::Distance(_positions[next], endPosition);
            node.F = cost + node.H;
            if (node.State == NodeState::Unseen)
                Open(next);
            else if (node.F != oldF)
                MoveUp(next);
        }
    }
    return std::nullopt;
}

RoadGraph::Path RoadGraph::Retrace(std::uint32_t node) const
{
    std::size_t length = 0;
    for (std::uint32_t at = node; _nodes[at].CameFrom != NoNode; at = _nodes[at].CameFrom)
        ++length;
    Path path(length);
    for (std::uint32_t at = node; _nodes[at].CameFrom != NoNode; at = _nodes[at].CameFrom)
        path[--length] = engine::Ref<RoadSegment>(_segments[at]);
    return path;
}

} // namespace civic::game
