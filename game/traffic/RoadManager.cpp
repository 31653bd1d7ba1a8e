#include "game/traffic/RoadManager.hpp"

#include "engine/Application.hpp"

#include <algorithm>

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

} // namespace

void RoadManager::AddRoadSegments(std::span<const Ref<RoadSegment>> segments)
{
    // Copied first: the span may view this very list, which appending can reallocate.
    std::vector<Ref<RoadSegment>> added(segments.begin(), segments.end());
    _roadSegments.insert(_roadSegments.end(), added.begin(), added.end());
    _graphBuilt = false;
}

RoadGraph& RoadManager::Graph() const
{
    if (!_graphBuilt || !_graph.IsCurrent()) {
        _graph.Build(_roadSegments);
        _graphBuilt = true;
    }
    return _graph;
}

RoadSegment* RoadManager::FindClosestRoadSegment(Vec3 position) const { return Graph().FindClosest(position); }

std::optional<RoadManager::Path> RoadManager::FindPath(RoadSegment* start, RoadSegment* end) const
{
    // Every segment's cost starts at MaxDistance whether or not it is in _roadSegments, so the search
    // needs only the segments it reaches, not the list.
    if (!start || !end)
        return std::nullopt;
    return Graph().FindPath(start, end);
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
