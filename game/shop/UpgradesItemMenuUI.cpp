/*
 * Runs the upgrades shop panel: it builds cards for the available offers when the panel is shown,
 * has bought offers taken off the city's list and keeps a badge lit while some offer can be paid
 * for. Both ways to buy, a card's click and TryBuyUpgrade, end in OnUpgradeItemBuy. The badge is
 * worked out again when cash or the offers change and when the game starts. During the tutorial an
 * arrow is shown, and it blocks closing until a purchase hides it.
 */
#include "game/shop/UpgradesItemMenuUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/city/City.hpp"
#include "game/economy/Wallets.hpp"
#include "game/save/SaveManager.hpp"
#include "game/upgrades/UpgradeItem.hpp"
#include "game/upgrades/UpgradeItemData.hpp"
#include "game/shop/UpgradeItemUI.hpp"
#include "kit/CanvasGroupUtilities.hpp"


namespace civic::game {
namespace {

// Looked up again on each use; null when there is no city, which the callers check for.
City* Gameplay() { return City::HasInstance() ? City::Instance() : nullptr; }

} // namespace

void UpgradesItemMenuUI::Awake()
{
    _isArrowShown = false;
    if (auto* arrow = _arrowItem.Get())
        arrow->SetActive(false);
    // The arrow flag must be cleared first, since HidePanel refuses to close while a shown arrow
    // is active. This first hide raises the closed event too.
    HidePanel();
    // The badge's first answer waits for the start sequence, which restores cash and fills the list.
    if (auto* gameplay = Gameplay()) {
        gameplay->WhenStart().Add(engine::Delegate<void()>(this, &UpgradesItemMenuUI::OnGameplayStarted));
        gameplay->WhenAvailableUpgradesChanged().Add(
            engine::Delegate<void()>(this, &UpgradesItemMenuUI::OnAvailableUpgradesChanged));
        _isListeningToCity = true;
    }
}

void UpgradesItemMenuUI::OnDestroy()
{
    // The city's listeners last from Awake to OnDestroy, while the cash subscription follows
    // OnEnable and OnDisable, so a disabled menu still hears about changed offers.
    if (!_isListeningToCity)
        return;
    _isListeningToCity = false;
    if (auto* gameplay = Gameplay()) {
        gameplay->WhenStart().Remove(engine::Delegate<void()>(this, &UpgradesItemMenuUI::OnGameplayStarted));
        gameplay->WhenAvailableUpgradesChanged().Remove(
            engine::Delegate<void()>(this, &UpgradesItemMenuUI::OnAvailableUpgradesChanged));
    }
}

void UpgradesItemMenuUI::OnEnable()
{
    if (Wallets::HasInstance()) {
        Wallets::Instance()->SubscribeCash(*this);
        _isListeningToCash = true;
    }
}

void UpgradesItemMenuUI::OnDisable()
{
    if (!_isListeningToCash)
        return;
    _isListeningToCash = false;
    if (Wallets::HasInstance())
        Wallets::Instance()->UnsubscribeCash(*this);
}

void UpgradesItemMenuUI::OnGameplayStarted() { RefreshNotification(); }

void UpgradesItemMenuUI::OnAvailableUpgradesChanged() { RefreshNotification(); }

void UpgradesItemMenuUI::RefreshNotification()
{
    if (Wallets::HasInstance())
        CheckForNotification(Wallets::Instance()->CashAmount());
}

bool UpgradesItemMenuUI::IsOpen() const
{
    auto* group = _canvasGroup.Get();
    return group && group->IsVisible();
}

void UpgradesItemMenuUI::ShowPanel()
{
    // The flag is not reset after Awake, so the arrow is brought up at most once, and only before
    // the tutorial is passed.
    if (auto* arrow = _arrowItem.Get(); arrow && !_isArrowShown && !SaveManager::IsTutorialPassed()) {
        arrow->SetActive(true);
        _isArrowShown = true;
    }
    if (auto* group = _canvasGroup.Get())
        group->ShowGroup(true, true);
    CreateUpgradeItems();
    if (auto* view = _scrollView.Get())
        view->ScrollToStart();
}

void UpgradesItemMenuUI::HidePanel()
{
    // While the tutorial arrow is up the panel stays open, the camera zoom is not activated and
    // the closed event is not raised.
    if (auto* arrow = _arrowItem.Get(); arrow && _isArrowShown && arrow->ActiveSelf())
        return;
    if (WorldMapCameraPinchZoom::HasInstance())
        WorldMapCameraPinchZoom::Instance()->Activate();
    if (auto* group = _canvasGroup.Get())
        group->HideGroup();
    _onStationPanelClosedEvent.Invoke();
}

void UpgradesItemMenuUI::CreateUpgradeItems()
{
    engine::Transform* parent = _upgradeItemsParent.Get();
    if (!parent)
        return;
    const auto children = parent->Children();
    for (engine::Transform* child : children) {
        engine::GameObject& object = child->GetGameObject();
        // Out of the layout at once; gone at the end of the frame.
        object.SetActive(false);
        object.App().Destroy(&object);
    }
    auto* gameplay = Gameplay();
    // The old cards are already on their way out here, so without a city or a usable template the
    // list ends up empty.
    if (!gameplay || !_upgradeItemUITemplate.Build)
        return;
    for (UpgradeItem* offer : gameplay->CurrentAvailableUpgrades()) {
        engine::GameObject& card = App().Instantiate(_upgradeItemUITemplate, parent);
        auto* ui = card.GetComponentInChildren<UpgradeItemUI>(true);
        if (!ui)
            continue;
        ui->Initialize(offer);
        ui->AddButtonEvent(UpgradeItemUI::BuyHandler(this, &UpgradesItemMenuUI::OnUpgradeItemBuy));
    }
}

void UpgradesItemMenuUI::OnUpgradeItemBuy(UpgradeItem* upgradeItem)
{
    // Only the offer is taken off the list; a clicked card destroys itself once its press
    // animation ends.
    if (auto* gameplay = Gameplay())
        gameplay->TryRemoveUpgrade(upgradeItem);
    auto* arrow = _arrowItem.Get();
    // The second flag lets the tutorial's purchase event be raised only once, by the first
    // purchase made after the arrow appeared.
    if (arrow && _isArrowShown && !_arrowItemShown) {
        _arrowItemShown = true;
        // The arrow has to be inactive before HidePanel is called, which would otherwise return
        // early and leave the panel open.
        arrow->SetActive(false);
        _onTutorialUpgradeItemBuy.Invoke();
        HidePanel();
    }
}

bool UpgradesItemMenuUI::TryBuyUpgrade(UpgradeItem* upgradeItem)
{
    auto* gameplay = Gameplay();
    if (!gameplay || !upgradeItem || !upgradeItem->UpgradeItemData())
        return false;
    if (!gameplay->BuyUpgrade(*upgradeItem))
        return false;
    OnUpgradeItemBuy(upgradeItem);
    // A card of the offer would otherwise stay for sale.
    if (IsOpen())
        CreateUpgradeItems();
    return true;
}

void UpgradesItemMenuUI::CheckForNotification(double amount)
{
    auto* badge = _notificationItem.Get();
    if (!badge)
        return;
    bool affordable = false;
    if (auto* gameplay = Gameplay())
        for (const UpgradeItem* offer : gameplay->CurrentAvailableUpgrades()) {
            const UpgradeItemData* data = offer ? offer->UpgradeItemData() : nullptr;
            // With offers at 500 and 200, a cash amount of 200 lights the badge, as an equal price
            // counts. A null offer or one without data is passed over.
            if (data && offer->Price() <= amount && !data->IsPurchased()) {
                affordable = true;
                break;
            }
        }
    // This runs on each cash change, so the object is touched only when the answer differs from
    // what is shown.
    if (badge->ActiveSelf() != affordable)
        badge->SetActive(affordable);
}

void UpgradesItemMenuUI::OnCashAmountChanged(double amount) { CheckForNotification(amount); }

} // namespace civic::game
