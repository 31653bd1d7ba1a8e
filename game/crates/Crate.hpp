#pragma once

#include "engine/Component.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/PointerHandlers.hpp"

#include <string_view>

namespace civic::engine {
class Collider2D;
class SkeletonAnimation;
} // namespace civic::engine

namespace civic::game {

/// One crate on the crate board: locked (its turn has not come), current (the five events are won
/// and it waits to be opened, or it is open) or passed (cleared). A tap on a crate that is neither
/// passed nor locked, not over the UI, plays its tap animation and raises Clicked.
class Crate : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr std::string_view OnAnimation = "on";
    static constexpr std::string_view OffAnimation = "off";
    static constexpr std::string_view LockAnimation = "lock";
    static constexpr std::string_view ClickAnimation = "click";

    // Scene data.
    engine::SkeletonAnimation* Skeleton() const { return _skeleton.Get(); }
    void SetSkeleton(engine::Ref<engine::SkeletonAnimation> skeleton) { _skeleton = std::move(skeleton); }
    /// The touch area; the board's tutorial switches it off while the camera pans.
    engine::Collider2D* Collider() const { return _collider.Get(); }
    void SetCollider(engine::Ref<engine::Collider2D> collider) { _collider = std::move(collider); }

    bool IsLocked() const { return _locked; }
    bool IsPassed() const { return _passed; }
    engine::MulticastDelegate<void(Crate&)>& Clicked() { return _clicked; }

    void SetLocked();
    void SetPassed();
    void SetCurrent();

    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    void Play(std::string_view animation, bool loop);

    engine::Ref<engine::SkeletonAnimation> _skeleton;
    engine::Ref<engine::Collider2D> _collider;
    bool _locked = true;
    bool _passed = false;
    engine::MulticastDelegate<void(Crate&)> _clicked;
};

} // namespace civic::game
