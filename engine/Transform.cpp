#include "engine/Transform.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"

#include <algorithm>
#include <cmath>

namespace civic::engine {
namespace {

Vec2 Rotate(Vec2 v, float degrees)
{
    if (degrees == 0)
        return v;
    float r = degrees * Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

Transform::~Transform() = default;

Vec3 Transform::TransformPoint(Vec3 local) const
{
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->_parent) {
        Vec2 xy = Rotate({p.x * t->_localScale.x, p.y * t->_localScale.y}, t->_localEuler.z);
        p = {xy.x + t->_localPosition.x, xy.y + t->_localPosition.y, p.z * t->_localScale.z + t->_localPosition.z};
    }
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const
{
    Vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    Vec2 xy = Rotate({p.x - _localPosition.x, p.y - _localPosition.y}, -_localEuler.z);
    auto safe = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return {xy.x * safe(_localScale.x), xy.y * safe(_localScale.y), (p.z - _localPosition.z) * safe(_localScale.z)};
}

void Transform::SetLocalPosition(Vec3 p)
{
    if (SameBits(p, _localPosition))
        return;
    _localPosition = p;
    NotePoseChange();
    // Already marked: the layout pass will look here anyway.
    if (!(_layoutFlags & LayoutSelf))
        MarkLayoutChanged();
}

void Transform::SetLocalEulerAngles(Vec3 e)
{
    if (SameBits(e, _localEuler))
        return;
    _localEuler = e;
    NotePoseChange();
}

void Transform::SetLocalScale(Vec3 s)
{
    if (SameBits(s, _localScale))
        return;
    _localScale = s;
    NotePoseChange();
}

Vec3 Transform::Position() const
{
    if (_positionAt != 0) {
        const Transform* t = this;
        while (t && t->_changedAt <= _positionAt)
            t = t->_parent;
        if (!t)
            return _position;
    }
    const Vec3 position = _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
    if (_clock) {
        _position = position;
        _positionAt = *_clock;
    }
    return position;
}

void Transform::SetPosition(Vec3 world) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world); }

void Transform::MarkAncestorsFrom(Transform* from)
{
    // Stops at the first that knew already: its own ancestors were told then.
    for (Transform* t = from; t; t = t->_parent) {
        const bool knew = (t->_layoutFlags & LayoutBelow) != 0;
        t->_layoutFlags |= LayoutBelow;
        if (knew)
            break;
    }
}

void Transform::MarkLayoutChanged()
{
    _layoutFlags |= LayoutSelf | LayoutBelow;
    if (_parent) {
        _parent->_layoutFlags |= LayoutChildren;
        MarkAncestorsFrom(_parent);
    }
}

void Transform::MarkLayoutChildrenChanged()
{
    _layoutFlags |= LayoutChildren;
    MarkAncestorsFrom(this);
}

Vec3 Transform::EulerAngles() const
{
    Vec3 e = _localEuler;
    for (const Transform* t = _parent; t; t = t->_parent)
        e += t->_localEuler;
    return e;
}

void Transform::SetEulerAngles(Vec3 world)
{
    Vec3 parentEuler = _parent ? _parent->EulerAngles() : Vec3{};
    SetLocalEulerAngles(world - parentEuler);
}

Vec3 Transform::LossyScale() const
{
    Vec3 s = _localScale;
    for (const Transform* t = _parent; t; t = t->_parent)
        s = Vec3::Scale(s, t->_localScale);
    return s;
}

void Transform::DetachFromParent()
{
    if (!_parent)
        return;
    _parent->MarkLayoutChildrenChanged();
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    NotePoseChange();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == _parent)
        return;
    if (parent && (parent == this || parent->IsChildOf(this)))
        return; // a cycle would detach the subtree from every root
    Vec3 worldPos = Position();
    Vec3 worldEuler = EulerAngles();
    Vec3 worldScale = LossyScale();
    bool wasActive = GetGameObject().ActiveInHierarchy();

    DetachFromParent();
    _parent = parent;
    if (parent)
        parent->_children.push_back(this);
    NotePoseChange();
    MarkLayoutChanged();
    GetGameObject().App().NoteHierarchyChange();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                       div(worldScale.z, parentScale.z)});
    }
    GetGameObject().OnHierarchyChanged(wasActive);
}

Transform* Transform::Find(std::string_view childName) const
{
    for (auto* child : _children)
        if (child->GetGameObject().Name() == childName)
            return child;
    return nullptr;
}

Transform* Transform::Root()
{
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor)
            return true;
    return false;
}

int Transform::GetSiblingIndex() const
{
    if (!_parent)
        return 0;
    auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!_parent)
        return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    _parent->MarkLayoutChildrenChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

} // namespace civic::engine
