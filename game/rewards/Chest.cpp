/*
 * Draws a chest's rewards, pays them and plays their reveal item by item. Grant pays at once and
 * may run ahead of SHow, which then shows that same draw instead of paying for another. SHow
 * resets the view and queues the gear items, each Open takes one off the queue and flies it out,
 * and OnItemFlown brings up the result panel and the back button once the queue is empty. The
 * reveal is display only, so cutting a flight short or hiding the chest takes no reward back.
 */
#include "game/rewards/Chest.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/UiTweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/Wallets.hpp"
#include "game/rewards/Boosters.hpp"
#include "game/rewards/ChestItem.hpp"
#include "game/widgets/SkeletonArt.hpp"

#include <algorithm>

namespace civic::game {
namespace {

// Times are in seconds. The growth outlasts the flight by 0.1, so it decides when the hold begins.
constexpr float FlightDuration = 0.4f;
constexpr float GrowDuration = 0.5f;
constexpr float GrownScale = 1.5f;
constexpr float HoldDuration = 0.3f;
constexpr float FadeDuration = 0.2f;
constexpr float ResultFadeDuration = 0.4f;

// Points into `datas`, so the result holds only while that vector is unchanged. Null when no entry
// has the name; later entries with the same name are ignored.
const Chest::RewardData* FirstOf(const std::vector<Chest::RewardData>& datas, Chest::ItemName name)
{
    auto found = std::find_if(datas.begin(), datas.end(), [&](const Chest::RewardData& d) { return d.Name == name; });
    return found == datas.end() ? nullptr : &*found;
}

} // namespace

// Gives at most two rewards, the crystals ahead of the booster, and leaves out a kind that
// `_datas` lacks. One draw picks the booster: a magnet from MagnetDrawFrom up, a hint below it.
std::vector<Chest::RewardData> Chest::GetRewards(int draw) const
{
    std::vector<RewardData> rewards;
    if (const RewardData* crystals = FirstOf(_datas, ItemName::Crystals))
        rewards.push_back(*crystals);
    if (const RewardData* booster = FirstOf(_datas, draw >= MagnetDrawFrom ? ItemName::Magnet : ItemName::Hint))
        rewards.push_back(*booster);
    return rewards;
}

std::vector<Chest::RewardData> Chest::GetRewards() const { return GetRewards(App().Rng().Range(0, DrawRange)); }

void Chest::GrantEach(const std::vector<RewardData>& rewards)
{
    for (const RewardData& reward : rewards) {
        switch (reward.Name) {
        case ItemName::Crystals:
            if (Wallets::HasInstance())
                Wallets::Instance()->AddGems(reward.Count);
            break;
        case ItemName::Hint: Boosters::AddHints(reward.Count); break;
        case ItemName::Magnet: Boosters::AddMagnets(reward.Count); break;
        }
    }
}

std::vector<Chest::RewardData> Chest::Grant()
{
    std::vector<RewardData> rewards = GetRewards();
    GrantEach(rewards);
    // Held for the next SHow. Another Grant before that pays again and replaces the held draw.
    _granted = rewards;
    return rewards;
}

bool Chest::IsOpen() const { return GetGameObject().ActiveSelf(); }

void Chest::SHow()
{
    GetGameObject().SetActive(true);
    if (_elements.BackButton)
        _elements.BackButton->SetActive(false);
    // A flight left from an earlier showing must not complete into the new queue, where
    // OnItemFlown would act on items it does not belong to.
    if (_playingSequence.IsActive())
        _playingSequence.Kill();
    _playingSequence = {};
    _playingItem = nullptr;
    _itemsToOpen.clear();
    _rewardedSprites.clear();
    if (_elements.ResultPanel) {
        _elements.ResultPanel->SetAlpha(0);
        _elements.ResultPanel->SetInteractable(false);
        _elements.ResultPanel->SetBlocksRaycasts(false);
    }

    std::vector<RewardData> rewards = _granted ? std::move(*_granted) : Grant();
    // Drops the held draw, and also the copy that Grant has just stored when it was called here;
    // otherwise the next SHow would replay this draw without paying a new one.
    _granted.reset();
    for (std::size_t i = 0; i < _elements.GearItems.size(); ++i) {
        ChestItem* item = _elements.GearItems[i].Get();
        if (!item)
            continue;
        if (i < rewards.size()) {
            item->UpdateData(rewards[i].Sprite);
            item->GetGameObject().SetActive(true);
            // The items are reused, so the position, scale and alpha left by an earlier flight are
            // set back.
            if (_elements.StartPoint)
                item->GetTransform().SetPosition(_elements.StartPoint->Position());
            item->GetTransform().SetLocalScale({1, 1, 1});
            if (item->Image())
                item->Image()->SetColor(item->Image()->GetColor().WithAlpha(1));
            _itemsToOpen.emplace_back(item);
            // Kept apart from the queue, which Open empties, because the result panel needs the
            // sprites of all queued items at the end.
            _rewardedSprites.push_back(rewards[i].Sprite);
        } else {
            item->GetGameObject().SetActive(false);
        }
    }
    if (_elements.Label)
        _elements.Label->SetText(std::to_string(_itemsToOpen.size()));
    StartCoroutine(PlayAppearAsync());
}

engine::Task<> Chest::PlayAppearAsync()
{
    co_await PlayArtAnimationOnceAsync(_elements.AnimationView, std::string(AppearAnimation));
    if (_elements.AnimationView)
        PlayArtAnimation(*_elements.AnimationView, IdleClosedAnimation, true);
}

void Chest::Open()
{
    // With the queue empty, the last item may still be flying. Returning here lets it finish, and
    // its completion brings up the results.
    if (_itemsToOpen.empty())
        return;
    // A call during a flight cuts it short. The item is hidden by hand because the killed sequence
    // no longer fades it out.
    if (_playingSequence.IsActive()) {
        _playingSequence.Kill();
        if (_playingItem)
            _playingItem->GetGameObject().SetActive(false);
    }
    ChestItem* item = _itemsToOpen.front().Get();
    _itemsToOpen.pop_front();
    if (_elements.Label)
        _elements.Label->SetText(std::to_string(_itemsToOpen.size()));
    if (_elements.AnimationView) {
        _elements.AnimationView->AnimationState().SetAnimation(0, OpenAnimation, false);
        // Queued behind the opening on the same track, so the idle loop follows it.
        _elements.AnimationView->AnimationState().AddAnimation(0, IdleOpenedAnimation, true);
    }
    // An item that is gone has nothing to fly but still counts as flown, so the results appear
    // even if it was the last.
    if (!item) {
        OnItemFlown();
        return;
    }
    item->GetTransform().SetLocalScale({1, 1, 1});
    if (item->Image())
        item->Image()->SetColor(item->Image()->GetColor().WithAlpha(1));
    _playingItem = item;
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    if (_elements.EndPoint)
        sequence.Append(engine::DOMove(item->GetTransform(), _elements.EndPoint->Position(), FlightDuration)
                            .SetEase(engine::Ease::OutFlash));
    // Joined to the move, so both start together. With an end point and an image, the move ends at
    // 0.4 s, the growth at 0.5, the hold at 0.8 and the fade at 1.0.
    sequence.Join(engine::DOScale(item->GetTransform(), GrownScale, GrowDuration).SetEase(engine::Ease::OutBounce));
    sequence.AppendInterval(HoldDuration);
    if (item->Image())
        sequence.Append(engine::DOFade(*item->Image(), 0, FadeDuration));
    // The completion callback captures this chest, so the sequence is tied to the chest's
    // lifetime.
    sequence.SetLink(*this);
    sequence.OnComplete([this] { OnItemFlown(); });
    _playingSequence = sequence;
}

void Chest::OnItemFlown()
{
    _playingSequence = {};
    _playingItem = nullptr;
    // While items remain, nothing more happens until the next Open.
    if (!_itemsToOpen.empty())
        return;
    if (_elements.AudioSource)
        _elements.AudioSource->Play();
    for (std::size_t i = 0; i < _elements.ResultItems.size(); ++i) {
        ChestItem* slot = _elements.ResultItems[i].Get();
        if (!slot)
            continue;
        const bool used = i < _rewardedSprites.size();
        slot->GetGameObject().SetActive(used);
        if (used)
            slot->UpdateData(_rewardedSprites[i]);
    }
    if (_elements.ResultPanel) {
        // The panel takes input from the start of its fade-in, not from the end.
        _elements.ResultPanel->SetInteractable(true);
        _elements.ResultPanel->SetBlocksRaycasts(true);
        engine::DOFade(*_elements.ResultPanel, 1, ResultFadeDuration);
    }
    if (_elements.BackButton)
        _elements.BackButton->SetActive(true);
}

void Chest::Hide() { GetGameObject().SetActive(false); }

} // namespace civic::game
