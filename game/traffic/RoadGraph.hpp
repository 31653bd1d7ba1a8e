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

    struct OpenEntry {
        float F;
        std::uint32_t Rank;
        std::uint32_t Node;
    };

    /// The node of `segment`, adding it and everything it leads to when it is new.
    std::uint32_t NodeOf(RoadSegment* segment);
    std::uint32_t AddNode(RoadSegment* segment);
    /// Search state of a node, reset lazily: a node not touched by this search reads as unseen.
    void Touch(std::uint32_t node);
    void Open(std::uint32_t node);
    Path Retrace(std::uint32_t node) const;

    // Per node.
    std::vector<RoadSegment*> _segments;
    std::vector<engine::Vec3> _positions;
    std::vector<std::uint8_t> _unlocked;
    std::vector<std::uint32_t> _firstLink; ///< links of node i: _links[_firstLink[i] .. _firstLink[i + 1])
    std::vector<std::uint32_t> _links;     ///< a neighbour's node, or NoNode for an empty entry
    std::unordered_map<const RoadSegment*, std::uint32_t> _nodeOf;
    std::vector<std::uint32_t> _listed; ///< the node of each listed entry, NoNode for a gap
    std::shared_ptr<RoadChangeFlag> _flag;

    // Search buffers.
    std::vector<float> _g;
    std::vector<float> _f;
    std::vector<std::uint32_t> _cameFrom;
    std::vector<std::uint32_t> _rank;
    std::vector<NodeState> _state;
    std::vector<std::uint32_t> _touched; ///< the search that last reset each node
    std::vector<OpenEntry> _open;        ///< a binary heap
    std::uint32_t _search = 0;
    std::uint32_t _nextRank = 0;
};

} // namespace civic::game
