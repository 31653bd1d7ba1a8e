#include "engine/world/Physics2DSystem.hpp"

#include "engine/Application.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/world/Collider2D.hpp"
#include "engine/world/WorldRenderer.hpp"

#include <algorithm>

namespace civic::engine {
namespace {

struct Ranked {
    Collider2D* Collider;
    bool Drawn;
    WorldSortKey Key;
};

/// Whether `a` lies over `b`.
bool Above(const Ranked& a, const Ranked& b)
{
    if (a.Drawn != b.Drawn)
        return a.Drawn;
    if (a.Drawn)
        return WorldSortKey::DrawsBefore(b.Key, a.Key);
    return a.Collider->GetInstanceID() > b.Collider->GetInstanceID();
}

Ranked Rank(Collider2D& collider)
{
    const WorldRenderer* renderer = collider.AttachedRenderer();
    return {&collider, renderer != nullptr, renderer ? renderer->SortKey() : WorldSortKey{}};
}

} // namespace

Physics2DSystem::Physics2DSystem(Application& app) : _app(app) {}

void Physics2DSystem::Register(Collider2D& collider)
{
    for (auto& known : _colliders)
        if (known.Get() == &collider)
            return;
    _colliders.emplace_back(&collider);
}

void Physics2DSystem::Unregister(Collider2D& collider)
{
    std::erase_if(_colliders, [&](const Ref<Collider2D>& known) { return !known || known.Get() == &collider; });
}

std::vector<Collider2D*> Physics2DSystem::OverlapPointAll(Vec2 world)
{
    std::vector<Ranked> hits;
    for (auto& known : _colliders)
        if (Collider2D* collider = known.Get(); collider && collider->OverlapPoint(world))
            hits.push_back(Rank(*collider));
    std::sort(hits.begin(), hits.end(), Above);
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (const Ranked& hit : hits)
        out.push_back(hit.Collider);
    return out;
}

Collider2D* Physics2DSystem::OverlapPoint(Vec2 world)
{
    Ranked best{};
    for (auto& known : _colliders) {
        Collider2D* collider = known.Get();
        if (!collider || !collider->OverlapPoint(world))
            continue;
        const Ranked candidate = Rank(*collider);
        if (!best.Collider || Above(candidate, best))
            best = candidate;
    }
    return best.Collider;
}

GameObject* Physics2DSystem::RaycastScreen(Vec2 screenPoint)
{
    const Camera* camera = Camera::MainOf(_app);
    if (!camera)
        return nullptr;
    Collider2D* hit = OverlapPoint(camera->ScreenToWorldPoint({screenPoint, 0}).XY());
    return hit ? &hit->GetGameObject() : nullptr;
}

} // namespace civic::engine
