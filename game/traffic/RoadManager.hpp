#pragma once

#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "game/traffic/RoadGraph.hpp"
#include "game/traffic/RoadSegment.hpp"
#include "kit/Singleton.hpp"

#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace civic::game {

/// The road segments that cars may use (those of unlocked zones) and the two questions cars ask of
/// them: the nearest segment to a point, and the shortest chain of unlocked segments between two.
/// The list only grows: zones append their segments when they unlock and nothing is ever removed,
/// not even when a segment is locked again. Both questions read a dense copy of the street graph
/// (RoadGraph), rebuilt when the list or a segment's links or lock change; segments do not move
/// once added. Main thread only.
class RoadManager : public kit::Singleton<RoadManager> {
public:
    /// A found route: the segments after the start, up to and including the end.
    using Path = std::vector<engine::Ref<RoadSegment>>;
    /// The predecessor map of a search.
    using CameFromMap = std::unordered_map<const RoadSegment*, RoadSegment*>;

    /// The largest finite float: the distance every search starts from.
    static constexpr float MaxDistance = 3.4028235e38f;

    const std::vector<engine::Ref<RoadSegment>>& RoadSegments() const { return _roadSegments; }

    /// Appends in order, duplicates and all (a zone unlocked twice adds its segments twice; the
    /// searches give the same answers either way). The list may be this manager's own.
    void AddRoadSegments(std::span<const engine::Ref<RoadSegment>> segments);

    /// The segment nearest to `position` (3D, single precision); among equally near ones the earliest
    /// in the list. Locked segments count; destroyed ones are passed over. Null when there is none.
    RoadSegment* FindClosestRoadSegment(engine::Vec3 position) const;

    /// The shortest chain from `start` to `end` following only unlocked neighbours (the two ends
    /// themselves may be locked, and need not be in the list). An empty path means `start` is `end`;
    /// none means there is no route, or an end is null. Among routes of equal cost the one the
    /// linear-open-list A* search finds is returned: its open-list entry that came first wins a tie of
    /// estimated total, and a segment keeps its place in that order when its cost improves.
    /// Positions must be finite.
    std::optional<Path> FindPath(RoadSegment* start, RoadSegment* end) const;

    /// The route ending at `current`, from the segment after the first one without a predecessor.
    static Path RetracePath(const CameFromMap& cameFrom, RoadSegment* current);

    /// Authoring tools. The list of every segment of the scene lasts until the next application start
    /// (its entries read null once their segments are destroyed).
    static void FindAllTemporaryRoadSegments();
    static RoadSegment* FindClosestTemporaryRoadSegment(engine::Vec3 position);

private:
    static void ResetTemporaryRoadSegments();
    /// The graph of the current segments, rebuilt first when something changed.
    RoadGraph& Graph() const;

    std::vector<engine::Ref<RoadSegment>> _roadSegments;
    // A cache of what the segments say: the searches are logically const.
    mutable RoadGraph _graph;
    mutable bool _graphBuilt = false;

    // Authoring-tool state only; emptied at every application start so no run sees another's scene.
    static inline std::vector<engine::Ref<RoadSegment>> _temporaryRoadSegments;
};

} // namespace civic::game
