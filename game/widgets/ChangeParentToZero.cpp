#include "game/widgets/ChangeParentToZero.hpp"

#include "engine/Transform.hpp"

#include <utility>
#include <vector>

namespace civic::game {
namespace {

void CollectDescendants(engine::Transform& parent, std::vector<std::pair<engine::Transform*, engine::Vec3>>& out)
{
    for (engine::Transform* child : parent.Children()) {
        out.emplace_back(child, child->Position());
        CollectDescendants(*child, out);
    }
}

} // namespace

void ChangeParentToZero::SetZonePositionToZero()
{
    std::vector<std::pair<engine::Transform*, engine::Vec3>> remembered;
    CollectDescendants(GetTransform(), remembered);
    GetTransform().SetPosition({0, 0, 0});
    // Parents come before their children, so each child is placed after its parent settled.
    for (auto& [descendant, position] : remembered)
        descendant->SetPosition(position);
}

} // namespace civic::game
