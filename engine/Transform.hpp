#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"

#include <vector>

namespace civic::engine {

/// Position, rotation and scale of a game object within its parent. The world is 2D: rotation
/// about z turns the plane, x and y rotations are kept for tweens and reading back but do not
/// affect drawing; z orders nothing (sorting layers do) and adds up along the hierarchy.
class Transform : public Component {
public:
    using KindOwner = Transform;
    static constexpr std::uint32_t Kind = PassKind::Transform;

    Transform() : Component(Kind) {}
    ~Transform() override;

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Vec3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vec3 e);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);

    /// Kept from the last call while neither this transform nor one above it changed since
    /// (the same value, computed the same way: only the walk up is saved).
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    /// World rotation in degrees (z is the one that turns the plane).
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 world);
    Vec3 LossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const { return _parent; }
    /// Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    Transform* Find(std::string_view childName) const;
    Transform* Root();
    bool IsChildOf(const Transform* ancestor) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // --- layout bookkeeping ----------------------------------------------------------------------
    // The UI's layout pass (LayoutRebuilder) redoes only the parts of a canvas whose inputs changed.
    // A change of what layout reads (a local position, a rectangle, an active flag, a layout
    // group's settings) marks the node; a change of its children list marks the parent; and every
    // ancestor learns that something below it is marked, so the pass finds the marks from the top.
    static constexpr std::uint8_t LayoutSelf = 1;     ///< the node's own layout inputs changed
    static constexpr std::uint8_t LayoutChildren = 2; ///< a child changed, came or went
    static constexpr std::uint8_t LayoutBelow = 4;    ///< this node or one below it is marked

    void MarkLayoutChanged();
    void MarkLayoutChildrenChanged();
    std::uint8_t LayoutFlags() const { return _layoutFlags; }
    /// The layout pass has brought this node in step.
    void ClearLayoutFlags() { _layoutFlags = 0; }

protected:
    /// For transforms of other kinds (`kinds` includes PassKind::Transform).
    explicit Transform(std::uint32_t kinds) : Component(kinds) {}

private:
    friend class GameObject;
    friend class Application;
    void DetachFromParent();
    /// This transform's pose or parent changed: the world positions cached below it are stale.
    void NotePoseChange()
    {
        if (_clock)
            _changedAt = ++*_clock;
    }
    /// Tells the ancestors, from `from` up, that something below them is marked.
    static void MarkAncestorsFrom(Transform* from);

    Vec3 _localPosition{};
    Vec3 _localEuler{};
    Vec3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    std::uint8_t _layoutFlags = 0;

    // The world position cache. The application counts changes of every transform's pose; each
    // transform keeps the count at its last change, and the cache the count when it was filled,
    // so the cache holds while nothing on the way up changed after it.
    std::uint64_t* _clock = nullptr; ///< the application's count (null: no caching)
    std::uint64_t _changedAt = 0;
    mutable std::uint64_t _positionAt = 0; ///< 0: nothing cached
    mutable Vec3 _position{};
};

} // namespace civic::engine
