#pragma once

#include "engine/Math.hpp"
#include "engine/Ref.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace civic::game {

class RoadSegment;

/// Set by a road segment when what a search reads of it changes: its links or its lock, or the
/// segment itself goes. Shared between a graph and the segments it was built from.
struct RoadChangeFlag {
    bool Changed = false;
};

/// The street graph as the road searches read it: the segments numbered densely, with their
/// positions, lock bits and links in arrays, built once per change of the graph rather than read
/// through the segments (and their transforms) at every step of every search. Search buffers are
/// kept between searches.
///
/// The graph holds the manager's segments and every segment they lead to, and grows by what a
/// search's start or end leads to when it is not in it yet. A change of a segment's links or lock,
/// or a segment's destruction, marks the graph out of date (see RoadChangeFlag); positions are
/// read when a segment joins, so a segment must not move once searched (the city's never do).
class RoadGraph {
public:
    using Path = std::vector<engine::Ref<RoadSegment>>;

    /// False after a change of a segment in the graph: build it again.
    bool IsCurrent() const { return _flag && !_flag->Changed; }
    /// Numbers the listed segments (duplicates and gaps kept, for the nearest-segment query) and
    /// what they lead to.
    void Build(std::span<const engine::Ref<RoadSegment>> listed);

    /// Among the listed segments, the nearest to `position`; the earliest of equally near ones.
    RoadSegment* FindClosest(engine::Vec3 position) const;
    /// A* from `start` to `end` over unlocked links; see RoadManager::FindPath for the rules.
    std::optional<Path> FindPath(RoadSegment* start, RoadSegment* end);

private:
    static constexpr std::uint32_t NoNode = UINT32_MAX;
    enum class NodeState : std::uint8_t { Unseen, Open, Closed };

    /// What the graph knows of a segment and a search's state there, side by side: a step of the
    /// search reads one of these per neighbour.
    struct Node {
        std::uint32_t FirstLink = 0; ///< its links: _links[FirstLink .. next node's FirstLink)
        float G = 0;
        float F = 0;
        float H = 0; ///< the estimate to the end, worked out when the search first reaches it
        std::uint32_t CameFrom = NoNode;
        std::uint32_t Rank = 0;
        std::uint32_t Search = 0; ///< the search that last reset the state above
        std::uint32_t HeapAt = 0; ///< its place in the open heap while open
        bool Unlocked = false;
        NodeState State = NodeState::Unseen;
    };

    /// The node of `segment`, adding it and everything it leads to when it is new.
    std::uint32_t NodeOf(RoadSegment* segment);
    std::uint32_t AddNode(RoadSegment* segment);
    /// A node's search state, reset lazily: a node not touched by this search reads as unseen.
    Node& Touch(std::uint32_t node)
    {
        Node& n = _nodes[node];
        if (n.Search != _search) {
            n.Search = _search;
            n.G = MaxDistance;
            n.F = MaxDistance;
            n.CameFrom = NoNode;
            n.State = NodeState::Unseen;
        }
        return n;
    }
    // The open nodes in a four-way heap on (F, Rank), each once: an improved node moves up in
    // place (shallower than a binary heap, so a pop compares less).
    void Open(std::uint32_t node);
    void MoveUp(std::uint32_t node);
    std::uint32_t Pop();
    bool ComesBefore(std::uint32_t a, std::uint32_t b) const
    {
        const Node& x = _nodes[a];
        const Node& y = _nodes[b];
        return x.F < y.F || (x.F == y.F && x.Rank < y.Rank);
    }
    void Place(std::uint32_t node, std::size_t at)
    {
        _open[at] = node;
        _nodes[node].HeapAt = static_cast<std::uint32_t>(at);
    }
    Path Retrace(std::uint32_t node) const;

    /// The largest finite float: the cost and estimate every segment starts from.
    static constexpr float MaxDistance = 3.4028235e38f;

    std::vector<Node> _nodes;
    std::vector<engine::Vec3> _positions; ///< per node
    std::vector<RoadSegment*> _segments;  ///< per node
    std::vector<std::uint32_t> _links;   ///< a neighbour's node, or NoNode for an empty entry
    std::vector<float> _lengths;         ///< per link: the distance between its two ends
    std::unordered_map<const RoadSegment*, std::uint32_t> _nodeOf;
    std::vector<std::uint32_t> _listed; ///< the node of each listed entry, NoNode for a gap
    std::shared_ptr<RoadChangeFlag> _flag;

    std::vector<std::uint32_t> _open; ///< the heap of node numbers, kept between searches
    std::uint32_t _search = 0;
    std::uint32_t _nextRank = 0;
};

} // namespace civic::game
