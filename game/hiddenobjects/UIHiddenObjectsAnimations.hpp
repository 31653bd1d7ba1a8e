#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Ref.hpp"
#include "game/hiddenobjects/HiddenObjectName.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace civic::engine {
class Button;
class CanvasGroup;
class GameObject;
class SkeletonAnimation;
struct AdInfo;
enum class AdUnit;
} // namespace civic::engine

namespace civic::game {

/// The event's full-screen moments: the start animation of the tracked kind, the win panel, and the
/// lose panel with its two controls (give up, which ends the event, and more time, which hides the
/// panel and plays the rewarded video "ho_failed" whose reward is HiddenObjectsEvent::AddMoreTime).
///
/// A lose panel left alone closes itself LoseChoiceSeconds after its opening animation and the event
/// ends without reward; the wait runs in game time, so it stands still while a video plays. When the
/// more-time video closes without its reward, the panel comes back (and closes itself again), so the
/// timed-out event is never left frozen.
class UIHiddenObjectsAnimations : public engine::Component {
public:
    static constexpr double LoseChoiceSeconds = 6;
    static constexpr float LoseFadeDuration = 0.2f;
    /// The rewarded placement of the more-time control.
    static constexpr std::string_view MoreTimePlacement = "ho_failed";

    /// The start animation of one kind.
    struct StartEventData {
        HiddenObjectName Name = HiddenObjectName::None;
        std::string Animation;
    };

    /// The scene objects; any may be absent.
    struct Elements {
        /// Shown while a start animation plays on it.
        engine::Ref<engine::SkeletonAnimation> EventStartAnimationView;
        engine::Ref<engine::SkeletonAnimation> EventCompletedAnimationView;
        std::string EventCompletedAnimation;
        engine::Ref<engine::GameObject> WinPanel;
        engine::Ref<engine::GameObject> LosePanel;
        /// Faded out as the lose panel closes.
        engine::Ref<engine::CanvasGroup> LoseGroup;
        engine::Ref<engine::SkeletonAnimation> LoseAnimationView;
        std::string LoseOpenAnimation;
        std::string LoseIdleAnimation;
        /// Enabled only while the panel waits for a choice.
        std::vector<engine::Ref<engine::Button>> LoseButtons;
        /// The more-time control among them; pressable while a video can play.
        engine::Ref<engine::Button> MoreTimeButton;
    };

    // Scene data, set before the component wakes.
    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& SceneElements() const { return _elements; }
    void SetEventStartsDatas(std::vector<StartEventData> datas) { _eventStartsDatas = std::move(datas); }

    /// Plays the start animation of `kind` once (not awaited by the event).
    void PlayEventStartAnimation(HiddenObjectName kind);
    void PlayEventCompleted();
    /// Opens the lose panel; see the class comment.
    void ShowLose();
    /// Closes the panel and leaves the timed-out event in place.
    void HideLose();
    /// Closes the panel and ends the event (no reward): the give-up control.
    void CloseLose();
    /// The more-time control: hides the panel and plays the "ho_failed" video; nothing while no
    /// video can play.
    void OnMoreTimePressed();
    bool IsLoseVisible() const;
    bool IsWinVisible() const;
    /// A more-time video has been asked for and has not closed yet.
    bool IsAwaitingMoreTime() const { return _awaitingMoreTime; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SetLoseButtonsEnabled(bool enabled);
    void OnAdClosed(engine::AdUnit unit, const engine::AdInfo& info);
    engine::Task<> PlayEventStartAnimationAsync(engine::Ref<engine::SkeletonAnimation> view, std::string animation);
    engine::Task<> PlayEventCompletedAsync();
    engine::Task<> ShowLoseAsync();
    engine::Task<> HideLoseAsync();

    Elements _elements;
    std::vector<StartEventData> _eventStartsDatas;
    engine::Coroutine _loseRoutine;
    engine::Coroutine _hideRoutine;
    bool _awaitingMoreTime = false;
    bool _listensToAds = false;
};

} // namespace civic::game
