#pragma once

#include "engine/Component.hpp"
#include "game/economy/ActionResult.hpp"
#include "engine/Ref.hpp"

#include <memory>
#include <string_view>

namespace civic::engine {
class Image;
class SkeletonAnimation;
class Text;
class TrackEntry;
} // namespace civic::engine

namespace civic::kit {
class CanvasGroupUtilities;
}

namespace civic::game {

class ButtonTaskAnimationUI;
class TaskBase;
class TaskManager;

/// One row of the task panel: the task's title, its progress as "current/max" with a fill bar, the
/// reward with its icon, and one button that claims a completed task, offers "Go" for an
/// unfinished task with a tutorial, or is a claim that cannot be pressed.
///
/// Claiming pays once: the button turns unavailable at once, and a row that has claimed refuses
/// every later claim, whoever calls it. The reward animation then plays; when it ends the row
/// shrinks and fades, tells the manager (which shows the next pending task) and destroys itself.
/// From Initialize until it is destroyed the row listens to its task's two notices.
class TaskItemUI : public engine::Component {
public:
    static constexpr std::string_view RewardAnimationName = "animation";
    static constexpr float ShowDuration = 0.15f;
    /// The shrink and fade after the reward animation.
    static constexpr float HideDuration = 0.15f;

    // Scene data (on the row template).
    kit::CanvasGroupUtilities* CanvasGroup() const { return _canvasGroup.Get(); }
    void SetCanvasGroup(engine::Ref<kit::CanvasGroupUtilities> group) { _canvasGroup = std::move(group); }
    engine::Text* TaskNameText() const { return _taskNameText.Get(); }
    void SetTaskNameText(engine::Ref<engine::Text> text) { _taskNameText = std::move(text); }
    engine::Text* TaskAmountText() const { return _taskAmountText.Get(); }
    void SetTaskAmountText(engine::Ref<engine::Text> text) { _taskAmountText = std::move(text); }
    engine::Image* FillImage() const { return _fillImage.Get(); }
    void SetFillImage(engine::Ref<engine::Image> image) { _fillImage = std::move(image); }
    ButtonTaskAnimationUI* ClaimButton() const { return _claimButton.Get(); }
    void SetClaimButton(engine::Ref<ButtonTaskAnimationUI> button) { _claimButton = std::move(button); }
    engine::Text* RewardAmountText() const { return _rewardAmountText.Get(); }
    void SetRewardAmountText(engine::Ref<engine::Text> text) { _rewardAmountText = std::move(text); }
    engine::Image* RewardIconImage() const { return _rewardIconImage.Get(); }
    void SetRewardIconImage(engine::Ref<engine::Image> image) { _rewardIconImage = std::move(image); }
    /// Played once on a claim; its object is switched on for it, so it may wait switched off.
    engine::SkeletonAnimation* RewardAnimation() const { return _rewardAnimation.Get(); }
    void SetRewardAnimation(engine::Ref<engine::SkeletonAnimation> animation) { _rewardAnimation = std::move(animation); }

    game::TaskBase* Task() const { return _taskBase.get(); }
    TaskManager* Manager() const { return _taskManager.Get(); }
    /// A claim went through on this row.
    bool IsClaimed() const { return _isClaimed; }

    /// Shows `task`, listens to it and reports claims to `manager`; once per row.
    void Initialize(std::shared_ptr<game::TaskBase> task, TaskManager* manager);
    /// Amount text, fill and button from `task`: Claim when completed, Go when unfinished with a
    /// tutorial, else a claim that cannot be pressed (also once claimed).
    void UpdateData(const game::TaskBase& task);
    void UpdateData();
    void OnTaskProgressed(game::TaskBase& task);
    /// Shows the badge on the task button and refreshes.
    void OnTaskCompleted(game::TaskBase& task);
    /// The player's claim: pays the task's reward (its gems are the result's cost), then starts the
    /// claim animation. Refused, changing nothing, unless the row shows a completed task it has not
    /// claimed yet.
    ActionResult Claim();
    /// Takes the player to the task's station (buy and upgrade tasks).
    void Go();
    void Show();
    void Hide();
    /// Completes the task and destroys the row.
    void CompleteTask();

protected:
    void OnDestroy() override;

private:
    void ClaimFromButton();
    void OnRewardAnimationComplete(engine::TrackEntry& entry);
    void ShrinkAndHide();
    void OnClaimHidden();
    void Unsubscribe();

    engine::Ref<kit::CanvasGroupUtilities> _canvasGroup;
    engine::Ref<engine::Text> _taskNameText;
    engine::Ref<engine::Text> _taskAmountText;
    engine::Ref<engine::Image> _fillImage;
    std::shared_ptr<game::TaskBase> _taskBase;
    engine::Ref<ButtonTaskAnimationUI> _claimButton;
    engine::Ref<engine::Text> _rewardAmountText;
    engine::Ref<engine::Image> _rewardIconImage;
    engine::Ref<engine::SkeletonAnimation> _rewardAnimation;
    engine::Ref<TaskManager> _taskManager;
    bool _isClaimed = false;
    bool _listensToAnimation = false;
};

} // namespace civic::game
