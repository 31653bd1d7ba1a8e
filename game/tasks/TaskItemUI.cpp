#include "game/tasks/TaskItemUI.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutRebuilder.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/media/AudioManager.hpp"
#include "game/widgets/ButtonTaskAnimationUI.hpp"
#include "game/tasks/TaskBase.hpp"
#include "game/tasks/TaskManager.hpp"
#include "game/tasks/TaskPanelUI.hpp"
#include "kit/CanvasGroupUtilities.hpp"

#include <fmt/format.h>

#include <utility>

namespace civic::game {
namespace {

using TaskHandler = engine::Delegate<void(TaskBase&)>;
using CompleteHandler = engine::Delegate<void(engine::TrackEntry&)>;

} // namespace

void TaskItemUI::Initialize(std::shared_ptr<game::TaskBase> task, TaskManager* manager)
{
    Unsubscribe();
    _taskBase = std::move(task);
    _taskManager = manager;
    if (!_taskBase)
        return;
    if (auto* name = _taskNameText.Get())
        name->SetText(_taskBase->Name());
    _taskBase->TaskProgressed().Add(TaskHandler(this, &TaskItemUI::OnTaskProgressed));
    _taskBase->TaskCompleted().Add(TaskHandler(this, &TaskItemUI::OnTaskCompleted));
    if (auto* icon = _rewardIconImage.Get())
        icon->SetSprite(_taskBase->RewardIcon());
    if (auto* reward = _rewardAmountText.Get())
        reward->SetText(NumberFormatter::StringFormat(_taskBase->Reward()) + " \n");
    UpdateData(*_taskBase);
    if (auto* rect = GetGameObject().GetTransformAs<engine::RectTransform>())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void TaskItemUI::UpdateData()
{
    if (_taskBase)
        UpdateData(*_taskBase);
}

void TaskItemUI::UpdateData(const game::TaskBase& task)
{
    // A task can be completed with its count short of the target (a buy task whose station was
    // bought before the task existed keeps the count it loaded): beside a live Claim it reads done.
    const int shown = task.IsCompleted() ? task.MaxAmount() : task.CurrentAmount();
    if (auto* amount = _taskAmountText.Get())
        amount->SetText(fmt::format("{}/{}", shown, task.MaxAmount()));
    if (auto* fill = _fillImage.Get())
        fill->SetFillAmount(task.MaxAmount() > 0 ? static_cast<float>(shown) / static_cast<float>(task.MaxAmount())
                                                 : 0.0f);
    auto* button = _claimButton.Get();
    if (!button)
        return;
    if (_isClaimed)
        button->SetState(ButtonState::ClaimUnavailable, {});
    else if (task.IsCompleted())
        button->SetState(ButtonState::ClaimAvailable, engine::Delegate<void()>(this, &TaskItemUI::ClaimFromButton));
    else if (task.HasTutorial())
        button->SetState(ButtonState::Go, engine::Delegate<void()>(this, &TaskItemUI::Go));
    else
        button->SetState(ButtonState::ClaimUnavailable, {});
}

void TaskItemUI::OnTaskProgressed(game::TaskBase& task) { UpdateData(task); }

void TaskItemUI::OnTaskCompleted(game::TaskBase& task)
{
    if (auto* manager = _taskManager.Get())
        if (auto* panel = manager->TaskPanelUI())
            panel->ShowNotifications();
    UpdateData(task);
}

void TaskItemUI::ClaimFromButton() { Claim(); }

ActionResult TaskItemUI::Claim()
{
    if (_isClaimed || !_taskBase || !_taskBase->IsCompleted())
        return ActionResult::Refused(ActionRefusal::NotClaimable);
    const auto claimed = ActionResult::Succeeded(_taskBase->Reward());
    _isClaimed = true;
    _taskBase->RewardPlayer();
    if (auto* button = _claimButton.Get())
        button->SetState(ButtonState::ClaimUnavailable, {});
    if (AudioManager::HasInstance())
        AudioManager::Instance()->PlayGemCollect();

    auto* art = _rewardAnimation.Get();
    if (art) {
        art->GetGameObject().SetActive(true);
        art->AnimationState().Complete().Add(CompleteHandler(this, &TaskItemUI::OnRewardAnimationComplete));
        _listensToAnimation = true;
        if (art->AnimationState().SetAnimation(0, RewardAnimationName, false))
            return claimed;
        art->AnimationState().Complete().Remove(CompleteHandler(this, &TaskItemUI::OnRewardAnimationComplete));
        _listensToAnimation = false;
    }
    // Without its animation the row still has to leave, or the chain would stall behind it.
    ShrinkAndHide();
    return claimed;
}

void TaskItemUI::OnRewardAnimationComplete(engine::TrackEntry& /*entry*/)
{
    if (auto* art = _rewardAnimation.Get())
        art->AnimationState().Complete().Remove(CompleteHandler(this, &TaskItemUI::OnRewardAnimationComplete));
    _listensToAnimation = false;
    ShrinkAndHide();
}

void TaskItemUI::ShrinkAndHide()
{
    auto* group = _canvasGroup.Get();
    if (!group) {
        OnClaimHidden();
        return;
    }
    engine::DOScale(group->GetTransform(), 0.0f, HideDuration).SetEase(engine::Ease::InBack);
    group->HideGroup(HideDuration, [this] { OnClaimHidden(); });
}

void TaskItemUI::OnClaimHidden()
{
    if (auto* manager = _taskManager.Get())
        if (_taskBase)
            manager->CompleteTask(*_taskBase);
    App().Destroy(&GetGameObject());
}

void TaskItemUI::Go()
{
    if (_taskBase)
        _taskBase->Go();
}

void TaskItemUI::Show()
{
    if (auto* group = _canvasGroup.Get())
        group->ShowGroup(ShowDuration);
}

void TaskItemUI::Hide()
{
    if (auto* group = _canvasGroup.Get())
        group->HideGroup();
}

void TaskItemUI::CompleteTask()
{
    if (_taskBase)
        _taskBase->Complete();
    App().Destroy(&GetGameObject());
}

void TaskItemUI::Unsubscribe()
{
    if (!_taskBase)
        return;
    _taskBase->TaskProgressed().Remove(TaskHandler(this, &TaskItemUI::OnTaskProgressed));
    _taskBase->TaskCompleted().Remove(TaskHandler(this, &TaskItemUI::OnTaskCompleted));
}

void TaskItemUI::OnDestroy()
{
    Unsubscribe();
    if (_listensToAnimation)
        if (auto* art = _rewardAnimation.Get())
            art->AnimationState().Complete().Remove(CompleteHandler(this, &TaskItemUI::OnRewardAnimationComplete));
}

} // namespace civic::game
