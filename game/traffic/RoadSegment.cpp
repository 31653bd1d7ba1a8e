/*
 * Answers which links of a segment can be followed now and where it stands, and reports its
 * destruction through the shared change flag.
 */
#include "game/traffic/RoadSegment.hpp"

#include "engine/Transform.hpp"

namespace civic::game {

std::vector<engine::Ref<RoadSegment>> RoadSegment::UnlockedNeighbors() const
{
    std::vector<engine::Ref<RoadSegment>> unlocked;
    // Tests the link before the lock, since an empty or destroyed entry reads null.
    for (const auto& neighbor : _neighbors)
        if (const RoadSegment* segment = neighbor.Get(); segment && segment->IsUnlocked())
            unlocked.push_back(neighbor);
    return unlocked;
}

engine::Vec3 RoadSegment::Position() const { return GetTransform().Position(); }

// Links to it now read empty.
RoadSegment::~RoadSegment() { NoteChange(); }

} // namespace civic::game
