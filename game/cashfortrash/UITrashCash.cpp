#include "game/cashfortrash/UITrashCash.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/cashfortrash/UITrashCashItem.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/economy/Wallets.hpp"
#include "game/offline/OfflineEarningsTool.hpp"
#include "game/widgets/SkeletonArt.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace civic::game {

void UITrashCash::Awake()
{
    Singleton::Awake();
    if (!HasInstance() || Instance() != this)
        return;
    for (const auto& item : _elements.Items)
        if (auto* i = item.Get())
            i->Clicked().Add({this, &UITrashCash::OnItemClicked});
    _listens = true;
    SetShown(_elements.Result, false);
    SetShown(_elements.Panel, false);
}

void UITrashCash::OnDestroy()
{
    if (_listens)
        for (const auto& item : _elements.Items)
            if (auto* i = item.Get())
                i->Clicked().Remove({this, &UITrashCash::OnItemClicked});
    _listens = false;
    Singleton::OnDestroy();
}

void UITrashCash::SetShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (auto* o = object.Get(); o && o->ActiveSelf() != shown)
        o->SetActive(shown);
}

bool UITrashCash::IsOpen() const
{
    const auto* panel = _elements.Panel.Get();
    return panel && panel->ActiveSelf();
}

double UITrashCash::Pot(RewardName name) const
{
    for (const auto& data : _rewardDatas)
        if (data.Name == name)
            return data.Count;
    return 0;
}

bool UITrashCash::CanContinue() const
{
    return Wallets::HasInstance() && Wallets::Instance()->Gems().Amount() >= _continueCost;
}

// --- a run --------------------------------------------------------------------------------------

void UITrashCash::Reset()
{
    for (auto& data : _rewardDatas)
        data.Count = 0;
    _moves = StartMoves;
    _lockInteraction = false;
    _shakeTimeRemaining = _shakeDelay;
    _resultState = ResultState::None;
}

void UITrashCash::Show()
{
    Reset();
    SetShown(_elements.Result, false);
    SetShown(_elements.Panel, true);
    for (const auto& item : _elements.Items)
        if (auto* i = item.Get())
            i->PlayIdle();
}

void UITrashCash::Hide()
{
    SetShown(_elements.Result, false);
    SetShown(_elements.Panel, false);
}

void UITrashCash::Update()
{
    if (!IsOpen())
        return;
    if (_shakeTimeRemaining > 0) {
        _shakeTimeRemaining -= engine::Time::DeltaTime();
    } else {
        for (const auto& item : _elements.Items)
            if (auto* i = item.Get())
                i->PlayShake();
        _shakeTimeRemaining = _shakeDelay;
    }
    for (const auto& data : _rewardDatas) {
        const std::string text = NumberFormatter::StringFormat(data.Count);
        for (const auto& label : {data.Label, data.ResultLabel})
            if (auto* l = label.Get(); l && l->GetText() != text)
                l->SetText(text);
    }
    if (auto* moves = _elements.MovesLabel.Get()) {
        std::string text = std::to_string(_moves);
        if (moves->GetText() != text)
            moves->SetText(std::move(text));
    }
    if (auto* button = _elements.ContinueButton.Get(); button && _resultState == ResultState::Fail)
        if (button->Interactable() != CanContinue())
            button->SetInteractable(CanContinue());
}

std::vector<const UITrashCash::RewardData*> UITrashCash::GetRandomData()
{
    std::vector<const RewardData*> data;
    for (const auto& reward : _rewardDatas)
        data.push_back(&reward);
    auto& random = App().Rng();
    if (_moves >= SafeMoves && !_rewardDatas.empty())
        data.push_back(&_rewardDatas[static_cast<std::size_t>(random.Range(0, static_cast<int>(_rewardDatas.size())))]);
    else
        data.push_back(nullptr);
    std::vector<std::pair<double, const RewardData*>> keyed;
    for (const RewardData* entry : data)
        keyed.emplace_back(random.NextDouble(), entry);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        data[i] = keyed[i].second;
    return data;
}

void UITrashCash::OnItemClicked(UITrashCashItem& item) { OnItemSelected(item); }

ActionResult UITrashCash::OnItemSelected(UITrashCashItem& item)
{
    if (!IsOpen())
        return ActionResult::Refused(ActionRefusal::Unavailable);
    if (_moves <= 0 || _lockInteraction || _resultState != ResultState::None)
        return ActionResult::Refused(ActionRefusal::Busy);
    const auto found = std::find_if(_elements.Items.begin(), _elements.Items.end(),
                                    [&](const engine::Ref<UITrashCashItem>& entry) { return entry.Get() == &item; });
    if (found == _elements.Items.end())
        return ActionResult::Refused(ActionRefusal::Unavailable);
    _lockInteraction = true;
    _shakeTimeRemaining = _shakeDelay;
    item.PlayOpen();
    StartCoroutine(RevealAsync(static_cast<int>(found - _elements.Items.begin()), GetRandomData()));
    return ActionResult::Succeeded(0);
}

engine::Task<> UITrashCash::RevealAsync(int pick, std::vector<const RewardData*> data)
{
    std::vector<engine::Task<>> reveals;
    for (std::size_t i = 0; i < _elements.Items.size() && i < data.size(); ++i) {
        UITrashCashItem* item = _elements.Items[i].Get();
        if (!item)
            continue;
        if (!data[i])
            reveals.push_back(item->PreviewAsync(_elements.WrongSprite));
        else if (static_cast<int>(i) == pick)
            reveals.push_back(item->RewardAsync(data[i]->Icon, data[i]->MovePoint));
        else
            reveals.push_back(item->PreviewAsync(data[i]->Icon));
    }
    for (auto& reveal : reveals)
        co_await reveal;

    _lockInteraction = false;
    --_moves;
    const RewardData* won = static_cast<std::size_t>(pick) < data.size() ? data[static_cast<std::size_t>(pick)] : nullptr;
    if (!won) {
        ShowResult(false);
        co_return;
    }
    for (auto& pot : _rewardDatas)
        if (&pot == won)
            pot.Count += pot.Name == RewardName::Cash
                             ? OfflineEarningsTool::CalculateOneMinuteRevenue() * CashRevenueMinutes
                             : 1;
    if (_moves <= 0)
        ShowResult(true);
}

void UITrashCash::ShowResult(bool win)
{
    _resultState = win ? ResultState::Win : ResultState::Fail;
    if (auto* art = _elements.ResultSkeleton.Get()) {
        SetArtSkin(*art, win ? WinSkin : FailSkin, this);
        art->Skeleton().SetSlotsToSetupPose();
        PlayArtAnimation(*art, _elements.ResultApear, false);
    }
    SetShown(_elements.Result, true);
    SetShown(_elements.ResultX2, win);
    SetShown(_elements.ResultClaim, win);
    SetShown(_elements.ResultGiveUp, !win);
    SetShown(_elements.ResultContinue, !win);
    if (auto* button = _elements.ContinueButton.Get())
        button->SetInteractable(CanContinue());
    StartCoroutine(PlayResultIdleAsync());
}

engine::Task<> UITrashCash::PlayResultIdleAsync()
{
    auto* art = _elements.ResultSkeleton.Get();
    if (!art)
        co_return;
    engine::Ref<engine::SkeletonAnimation> view(art);
    const void* appear = art->AnimationState().GetCurrent(0);
    engine::WaitAwaiter done = engine::Until([view, appear] {
        auto* alive = view.Get();
        const engine::TrackEntry* current = alive ? alive->AnimationState().GetCurrent(0) : nullptr;
        return !alive || current != appear || current->IsComplete();
    });
    co_await done;
    if (auto* alive = view.Get(); alive && _resultState != ResultState::None)
        PlayArtAnimation(*alive, _elements.ResultIdle, true);
}

// --- the result's controls ----------------------------------------------------------------------

ActionResult UITrashCash::ClaimWon(int multiplier)
{
    if (_resultState != ResultState::Win)
        return ActionResult::Refused(ActionRefusal::NotClaimable);
    Claim(multiplier);
    _resultState = ResultState::None;
    Hide();
    return ActionResult::Succeeded(0);
}

ActionResult UITrashCash::ClaimClick() { return ClaimWon(1); }

ActionResult UITrashCash::ClaimX2Click() { return ClaimWon(2); }

ActionResult UITrashCash::ContinueClick()
{
    if (_resultState != ResultState::Fail)
        return ActionResult::Refused(ActionRefusal::NotOffered);
    if (!CanContinue())
        return ActionResult::Refused(ActionRefusal::NotEnoughGems);
    Wallets::Instance()->SubtractGems(_continueCost);
    ++_moves;
    _resultState = ResultState::None;
    SetShown(_elements.Result, false);
    return ActionResult::Succeeded(_continueCost);
}

ActionResult UITrashCash::GiveUpCLick()
{
    if (_resultState != ResultState::Fail)
        return ActionResult::Refused(ActionRefusal::NotOffered);
    for (auto& pot : _rewardDatas)
        pot.Count = 0;
    _resultState = ResultState::None;
    Hide();
    return ActionResult::Succeeded(0);
}

void UITrashCash::Claim(int multiplier)
{
    if (!Wallets::HasInstance())
        return;
    Wallets& wallets = *Wallets::Instance();
    for (auto& pot : _rewardDatas) {
        const double amount = pot.Count * multiplier;
        // Emptied as it is paid: a second claim of this run finds nothing.
        pot.Count = 0;
        switch (pot.Name) {
        case RewardName::Cash: wallets.AddRawMoney(amount); break;
        case RewardName::Gems: wallets.AddGems(static_cast<int>(std::nearbyint(amount))); break;
        case RewardName::Stars: wallets.AddStars(amount); break;
        }
    }
}

} // namespace civic::game
