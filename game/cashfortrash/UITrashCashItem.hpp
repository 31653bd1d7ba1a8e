#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class Image;
class SkeletonAnimation;
class Transform;
} // namespace civic::engine

namespace civic::game {

/// One pickable item of cash for trash: its art idles, shakes now and then and opens when picked;
/// at each pick every item shows for a moment what it held (PreviewAsync), and the picked one sends
/// its icon flying to the pot it fills (RewardAsync).
class UITrashCashItem : public engine::Component {
public:
    // The icon's timings, seconds from the start of a reveal.
    static constexpr float IconFadeInAt = 0.4f;
    static constexpr float IconFadeInDuration = 0.3f;
    static constexpr float IconLeaveAt = 1.0f;
    static constexpr float IconFadeOutDuration = 0.2f;
    static constexpr float IconFlightDuration = 0.5f;

    struct Elements {
        engine::Ref<engine::SkeletonAnimation> AnimationView;
        std::string IdleAnimation;
        std::string ShakeAnimation;
        std::string OpenAnimation;
        /// Shows the revealed icon; inactive between reveals.
        engine::Ref<engine::Image> RewardImage;
    };

    // Scene data, set before the component wakes.
    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& SceneElements() const { return _elements; }

    /// Raised by OnCLick with this item.
    engine::MulticastDelegate<void(UITrashCashItem&)>& Clicked() { return _clicked; }
    /// The item's button (the name is the game's own).
    void OnCLick();

    void PlayIdle();
    /// Plays once and returns to idle, unless something else plays first; not awaited.
    void PlayShake();
    void PlayOpen();
    /// Shows `icon` for a moment; completes when it is gone.
    engine::Task<> PreviewAsync(std::string icon);
    /// Shows `icon` and flies it to `point`; completes on arrival.
    engine::Task<> RewardAsync(std::string icon, engine::Ref<engine::Transform> point);

private:
    void PlayOnceThenIdle(const std::string& animation);
    engine::Task<> ReturnToIdleAsync(engine::Ref<engine::SkeletonAnimation> view, const void* entry);
    engine::Image* ShowIcon(std::string icon);

    Elements _elements;
    engine::MulticastDelegate<void(UITrashCashItem&)> _clicked;
};

} // namespace civic::game
