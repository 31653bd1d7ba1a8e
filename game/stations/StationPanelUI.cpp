#include "game/stations/StationPanelUI.hpp"

#include "game/media/AudioManager.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/camera/CameraAdjuster.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/economy/Wallets.hpp"
#include "game/stations/StationActions.hpp"
#include "game/widgets/ButtonAnimationUI.hpp"
#include "game/widgets/LongPressButtonAnimationUI.hpp"
#include "game/widgets/StarIconUI.hpp"
#include "game/stations/PanelBonusItemUI.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/widgets/ExtraUpgradePopUpUI.hpp"
#include "kit/EventManager.hpp"
#include "kit/pooling/ObjectsPoolManager.hpp"

#include <fmt/format.h>

#include <cmath>

namespace civic::game {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value)
{
    if (text)
        text->SetText(std::move(value));
}

/// Children leave the layout at once and are destroyed at the end of the frame.
void DestroyChildren(const engine::Ref<engine::Transform>& container)
{
    if (!container)
        return;
    const auto children = container->Children();
    for (engine::Transform* child : children) {
        engine::GameObject& object = child->GetGameObject();
        object.SetActive(false);
        object.App().Destroy(&object);
    }
}

/// "{0:0.0}s": one decimal, a midpoint rounded away from zero (0.25 s reads "0.3s").
std::string FormatSeconds(float seconds)
{
    const double tenths = std::floor(static_cast<double>(seconds) * 10.0 + 0.5);
    return fmt::format("{:.1f}s", tenths / 10.0);
}

/// Shows the text with `value()` written into it, or hides it.
template <typename MakeText>
void SetTextShown(const engine::Ref<engine::Text>& text, bool shown, MakeText value)
{
    if (!text)
        return;
    text->GetGameObject().SetActive(shown);
    if (shown)
        text->SetText(value());
}

/// The figures stand side by side in a row that centres them, so each is as wide as its text.
void FitWidthToText(const engine::Ref<engine::Text>& text)
{
    if (!text)
        return;
    if (auto* rect = text->GetGameObject().GetTransformAs<engine::RectTransform>())
        rect->SetSizeDelta({text->PreferredSize().x, rect->SizeDelta().y});
}

double CurrentCash()
{
    return Wallets::HasInstance() ? Wallets::Instance()->CashAmount() : 0.0;
}

} // namespace

void StationPanelUI::SetElements(Elements elements)
{
    WireButtons(false);
    _elements = std::move(elements);
    WireButtons(true);
}

void StationPanelUI::WireButtons(bool add)
{
    const engine::Delegate<void()> buy(this, &StationPanelUI::OnUnlockButtonPressedFromButton);
    const engine::Delegate<void()> upgrade(this, &StationPanelUI::OnUpgradeButtonPressedFromButton);
    if (auto* button = _elements.UnlockButton.Get()) {
        if (engine::Action<>* onClick = button->OnClick())
            add ? onClick->Add(buy) : static_cast<void>(onClick->Remove(buy));
    }
    // The press and the repeats of a hold upgrade, not the click: a tap would otherwise upgrade twice.
    if (auto* button = _elements.UpgradeButton.Get()) {
        for (engine::Action<>* action : {&button->OnPress(), &button->OnLongPress()})
            add ? action->Add(upgrade) : static_cast<void>(action->Remove(upgrade));
    }
}

void StationPanelUI::OnUnlockButtonPressedFromButton() { OnUnlockButtonPressed(); }

void StationPanelUI::OnUpgradeButtonPressedFromButton() { OnUpgradeButtonPressed(); }

void StationPanelUI::OnDestroy()
{
    UnsubscribeFromCash();
    WireButtons(false);
}

void StationPanelUI::SubscribeToCash()
{
    if (_isListeningToCash || !Wallets::HasInstance())
        return;
    Wallets::Instance()->SubscribeCash(*this);
    _isListeningToCash = true;
}

void StationPanelUI::UnsubscribeFromCash()
{
    if (!_isListeningToCash)
        return;
    _isListeningToCash = false;
    if (Wallets::HasInstance())
        Wallets::Instance()->UnsubscribeCash(*this);
}

void StationPanelUI::SetData(game::StationPlace& station, bool /*showHand*/)
{
    _stationPlace = &station;
    SubscribeToCash();
    _filledStars = station.StarsAcquired();

    const FractionConfig* fraction = station.Config();
    if (station.IsBought()) {
        SetShown(_elements.LockedPanel, false);
        SetShown(_elements.UnlockedPanel, true);
        SetText(_elements.UpgradePriceText, NumberFormatter::StringFormat(station.UpgradePrice()));
        UpdateUpgradeData(station);
    } else {
        SetShown(_elements.LockedPanel, true);
        SetShown(_elements.UnlockedPanel, false);
        if (_elements.UnlockPopUpIcon && fraction)
            _elements.UnlockPopUpIcon->SetSprite(fraction->UnlockPopUpIcon());
        SetText(_elements.UnlockPriceText, NumberFormatter::StringFormat(station.Price()));
        if (_elements.UnlockButton)
            _elements.UnlockButton->SetInteractable(CurrentCash() >= station.Price());
    }
    SetText(_elements.DescriptionText, (fraction ? fraction->Name() : std::string()) + " station");
}

void StationPanelUI::UpdateUpgradeData(game::StationPlace& station)
{
    DestroyChildren(_elements.StarContainer);
    InstantiateStars(station, station.CurrentLevel());
    SetText(_elements.TitleText, fmt::format("Level {}", station.CurrentLevel()));
    SetText(_elements.RecycleTimeText, FormatSeconds(station.RecycleTime()));
    SetText(_elements.RevenueText, NumberFormatter::StringFormat(station.TotalRevenue()));
    UpdateNextLevelFigures(station);
    UpdateUpgradeButton();
}

void StationPanelUI::UpdateNextLevelFigures(game::StationPlace& station)
{
    const bool atMax = station.IsMaxLevel();
    SetTextShown(_elements.NextRevenueText, !atMax, [&] {
        return std::string(NextArrow) + NumberFormatter::StringFormat(station.NextLevelRevenue());
    });
    const bool faster = !atMax && station.NextLevelEarnsAStar()
                     && FormatSeconds(station.NextLevelRecycleTime()) != FormatSeconds(station.RecycleTime());
    SetTextShown(_elements.NextRecycleTimeText, faster,
                 [&] { return std::string(NextArrow) + FormatSeconds(station.NextLevelRecycleTime()); });
    const int starLevel = station.NextStarLevel();
    SetTextShown(_elements.NextStarText, !atMax && starLevel > 0,
                 [&] { return fmt::format(NextStarFormat, starLevel); });
    for (const auto& text : {_elements.RevenueText, _elements.NextRevenueText, _elements.RecycleTimeText,
                             _elements.NextRecycleTimeText})
        FitWidthToText(text);
}

void StationPanelUI::InstantiateStars(game::StationPlace& station, int level)
{
    const game::StationData* data = station.StationData();
    if (!data)
        return;
    const int per = data->LevelsPerStar();
    int filled = 0;
    for (int k = 1; k <= data->StarsCount(); ++k) {
        const bool isFilled = level >= k * per;
        if (isFilled)
            ++filled;
        if (!_elements.StarTemplate.Build || !_elements.StarContainer)
            continue;
        engine::GameObject& star = App().Instantiate(_elements.StarTemplate, _elements.StarContainer.Get());
        if (auto* icon = star.GetComponent<StarIconUI>())
            icon->Initialize(isFilled);
    }

    FitStarRow();
    station.UpdateStars(filled);

    if (_filledStars < filled) {
        _filledStars = filled;
        const auto& stars = data->StarsData();
        const auto index = static_cast<std::size_t>(filled - 1);
        if (index < stars.size() && _elements.ExtraUpgradePopUpTemplate.Build && _elements.ExtraPopUpContainer) {
            for (const auto& reward : stars[index].StarsData()) {
                if (!reward)
                    continue;
                engine::GameObject& popUp
                    = App().Instantiate(_elements.ExtraUpgradePopUpTemplate, _elements.ExtraPopUpContainer.Get());
                if (auto* animated = popUp.GetComponentInChildren<ExtraUpgradePopUpUI>(true))
                    animated->Initialize(reward->GetRewardText());
                else if (auto* text = popUp.GetComponentInChildren<engine::Text>(true))
                    text->SetText(reward->GetRewardText());
            }
        }
    }

    UpdateFillBarProgress(level);
}

void StationPanelUI::FitStarRow()
{
    // A station with many stars keeps its row on the card: the row shrinks as a whole, so the stars
    // keep their shape and spacing.
    auto* row = _elements.StarContainer ? dynamic_cast<engine::RectTransform*>(_elements.StarContainer.Get()) : nullptr;
    if (!row)
        return;
    const auto* layout = row->GetGameObject().GetComponent<engine::HorizontalLayoutGroup>();
    float length = 0;
    int count = 0;
    for (const engine::Transform* child : row->Children())
        if (const auto* star = dynamic_cast<const engine::RectTransform*>(child);
            star && star->GetGameObject().ActiveSelf()) {
            length += star->SizeDelta().x;
            ++count;
        }
    if (layout && count > 1)
        length += layout->Spacing() * static_cast<float>(count - 1);
    const float width = row->Rect().width;
    const float scale = length > width && length > 0 ? width / length : 1.0f;
    row->SetLocalScale({scale, scale, 1});
}

void StationPanelUI::UpdateFillBarProgress(int level)
{
    if (!_elements.FillBar || !_stationPlace || !_stationPlace->StationData())
        return;
    const int per = _stationPlace->StationData()->LevelsPerStar();
    // Progress within the current star step: empty on a star level, full without stars.
    const float fill = per == 0 ? 1.0f : static_cast<float>(level % per) / static_cast<float>(per);
    _elements.FillBar->SetFillAmount(fill);
}

void StationPanelUI::UpdateUpgradeButton()
{
    game::StationPlace* station = _stationPlace.Get();
    if (!station)
        return;
    const bool atMax = station->IsMaxLevel();
    SetShown(_elements.UpgradePricePanel, !atMax);
    SetShown(_elements.MaxLevelPanel, atMax);
    if (auto* button = _elements.UpgradeButton.Get())
        button->SetAvailable(!atMax && CurrentCash() >= station->UpgradePrice());
    UpdateNextRewardItems();
}

void StationPanelUI::UpdateNextRewardItems()
{
    DestroyChildren(_elements.BonusItemsContainer);
    game::StationPlace* station = _stationPlace.Get();
    if (!station || !station->StationData() || station->IsMaxLevel())
        return;
    const auto& stars = station->StationData()->StarsData();
    const auto next = static_cast<std::size_t>(std::max(0, station->StarsAcquired()));
    if (next >= stars.size() || !_elements.BonusItemTemplate.Build || !_elements.BonusItemsContainer)
        return;
    for (const auto& reward : stars[next].StarsData()) {
        if (!reward || reward->RewardIcon().empty())
            continue;
        engine::GameObject& item = App().Instantiate(_elements.BonusItemTemplate, _elements.BonusItemsContainer.Get());
        if (auto* bonus = item.GetComponentInChildren<PanelBonusItemUI>(true))
            bonus->Initialize(reward->RewardIcon(), reward->GetRewardText());
    }
}

void StationPanelUI::UpdatePosition(float x, float y)
{
    // Over the station as it stands: the camera moves to make room, and the panel with it.
    if (_elements.StationPlaceUI)
        _elements.StationPlaceUI->SetLocalPosition({x, y, 0});
    if (CameraAdjuster::HasInstance())
        CameraAdjuster::Instance()->AdjustCameraToFitPopup(RootRect());
}

void StationPanelUI::UpdateDirectPosition(float x, float y)
{
    if (_elements.StationPlaceUI)
        _elements.StationPlaceUI->SetLocalPosition({x, y, 0});
    // Near the world's edges the camera cannot pan far enough; the panel then gives way itself.
    if (CameraAdjuster::HasInstance())
        CameraAdjuster::Instance()->KeepPopupInFreeArea(RootRect());
}

engine::RectTransform* StationPanelUI::RootRect() const
{
    engine::Transform* root = _elements.StationPlaceUI.Get();
    return root ? root->GetGameObject().GetTransformAs<engine::RectTransform>() : nullptr;
}

void StationPanelUI::Show()
{
    engine::Log::Info("Show", this);
    if (auto* popUp = _elements.StationPlacePopUp.Get()) {
        // A show still scaling in would otherwise hand its mid-way scale on as the new target.
        engine::Tweens::Kill(*popUp, true);
        const engine::Vec3 target = popUp->LocalScale();
        popUp->SetLocalScale({0, 0, 0});
        engine::DOScale(*popUp, target, ShowDuration).SetEase(engine::Ease::OutBack);
    }
    if (auto* area = _elements.StationPlaceArea.Get()) {
        area->SetAlpha(1);
        area->SetInteractable(true);
        area->SetBlocksRaycasts(true);
    }
    _isOpen = true;
}

void StationPanelUI::Hide()
{
    if (auto* area = _elements.StationPlaceArea.Get()) {
        area->SetAlpha(0);
        area->SetInteractable(false);
        area->SetBlocksRaycasts(false);
    }
    DestroyChildren(_elements.ExtraPopUpContainer);
    if (WorldMapCameraPinchZoom::HasInstance())
        WorldMapCameraPinchZoom::Instance()->Activate();
    UnsubscribeFromCash();
    _isOpen = false;
    _onStationPanelClosedEvent.Invoke();
}

bool StationPanelUI::OnUnlockButtonPressed()
{
    game::StationPlace* station = _stationPlace.Get();
    if (!station)
        return false;
    return StationActions::Buy(*station, [this, station] {
        SetData(*station, false);
        Hide();
    }).Done;
}

bool StationPanelUI::OnUpgradeButtonPressed()
{
    game::StationPlace* station = _stationPlace.Get();
    if (!station)
        return false;
    return StationActions::Upgrade(*station, [this, station] {
        SetData(*station, false);
        SpawnCashExplosion();
        if (AudioManager::HasInstance())
            AudioManager::Instance()->PlayBuyCoins();
    }).Done;
}

void StationPanelUI::SpawnCashExplosion()
{
    if (!kit::ObjectsPoolManager::HasInstance())
        return;
    auto* pools = kit::ObjectsPoolManager::Instance();
    bool hasPool = false;
    for (const kit::IPoolInfo* info : pools->PoolsInfo())
        hasPool = hasPool || (info && info->PoolName() == CashExplosionPoolName);
    if (!hasPool)
        return;
    const engine::Vec3 position
        = _elements.UpgradeButton ? _elements.UpgradeButton->GetTransform().Position() : engine::Vec3{};
    if (engine::GameObject* effect = pools->GetObjectFromPool(CashExplosionPoolName, position))
        effect->GetTransform().SetLocalScale({1, 1, 1});
}

void StationPanelUI::OnCashAmountChanged(double amount)
{
    game::StationPlace* station = _stationPlace.Get();
    if (!station)
        return;
    if (station->IsBought())
        UpdateUpgradeButton();
    else if (_elements.UnlockButton)
        _elements.UnlockButton->SetInteractable(amount >= station->Price());
}

} // namespace civic::game
