#pragma once

#include "engine/Application.hpp"
#include "engine/Component.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"
#include "game/economy/IHasGoldDependency.hpp"

namespace civic::engine {
class GameObject;
class ScrollView;
class Transform;
} // namespace civic::engine

namespace civic::kit {
class CanvasGroupUtilities;
}

namespace civic::game {

class UpgradeItem;

/// The upgrades shop: a pop-up with one card per offer of the gameplay manager's available list,
/// opened by the HUD's shop button. It also drives the shop button's badge, shown while some
/// available offer is affordable.
///
/// During the tutorial the first opening shows an arrow, and the panel refuses to close until an
/// upgrade is bought; that purchase hides the arrow, raises OnTutorialUpgradeItemBuy (the tutorial
/// listens) and closes the panel.
///
/// The list is built when the panel opens and not rebuilt after a purchase: the other cards stay and
/// keep following cash, the bought one goes when its animation ends. Every offer gets its card, in
/// list order (cheapest of the earliest zone first); the cards stand in a scroll view, which each
/// opening brings back to the first card.
///
/// While enabled it listens to cash (when a gameplay manager exists); from its creation it also
/// listens to the city's offers, so that the badge answers a zone's new offers at once.
class UpgradesItemMenuUI : public engine::Component, public IHasGoldDependency {
public:
    // Scene data.
    engine::Transform* UpgradeItemsParent() const { return _upgradeItemsParent.Get(); }
    void SetUpgradeItemsParent(engine::Ref<engine::Transform> parent) { _upgradeItemsParent = std::move(parent); }
    /// A card: its root (or a child) carries an UpgradeItemUI.
    const engine::Prefab& UpgradeItemUITemplate() const { return _upgradeItemUITemplate; }
    void SetUpgradeItemUITemplate(engine::Prefab card) { _upgradeItemUITemplate = std::move(card); }
    kit::CanvasGroupUtilities* CanvasGroup() const { return _canvasGroup.Get(); }
    void SetCanvasGroup(engine::Ref<kit::CanvasGroupUtilities> group) { _canvasGroup = std::move(group); }
    engine::GameObject* NotificationItem() const { return _notificationItem.Get(); }
    void SetNotificationItem(engine::Ref<engine::GameObject> badge) { _notificationItem = std::move(badge); }
    engine::GameObject* ArrowItem() const { return _arrowItem.Get(); }
    void SetArrowItem(engine::Ref<engine::GameObject> arrow) { _arrowItem = std::move(arrow); }
    /// Optional: the scroll view whose content is UpgradeItemsParent.
    engine::ScrollView* ScrollView() const { return _scrollView.Get(); }
    void SetScrollView(engine::Ref<engine::ScrollView> view) { _scrollView = std::move(view); }

    /// The panel is visible.
    bool IsOpen() const;
    bool IsArrowShown() const { return _isArrowShown; }
    /// Raised each time the panel hides.
    engine::Action<>& OnStationPanelClosedEvent() { return _onStationPanelClosedEvent; }
    /// Raised on the first purchase after the tutorial arrow was shown; the tutorial manager
    /// subscribes its OnTutorialUpgradeItemBuy here.
    engine::Action<>& OnTutorialUpgradeItemBuy() { return _onTutorialUpgradeItemBuy; }

    /// The shop button: shows the tutorial arrow on the first opening while the tutorial is not
    /// passed, shows the panel at once (interactable, blocking what lies below) and builds the cards.
    void ShowPanel();
    /// Nothing while the tutorial arrow is up. Otherwise gives the camera gestures back, hides the
    /// panel at once and raises OnStationPanelClosedEvent.
    void HidePanel();
    /// Destroys every card, then makes one per available offer in list order.
    void CreateUpgradeItems();
    /// A card's purchase: the offer leaves the available list; the first one after the arrow was
    /// shown also hides the arrow, tells the tutorial and closes the panel.
    void OnUpgradeItemBuy(UpgradeItem* upgradeItem);
    /// A purchase from code (the simulator's bot), the way a card buys: does nothing and answers
    /// false unless `upgradeItem` is on the available list, not bought and affordable; then buys and
    /// applies it and hands it to OnUpgradeItemBuy. An open panel rebuilds its cards.
    bool TryBuyUpgrade(UpgradeItem* upgradeItem);
    /// Shows the badge exactly when some available offer not bought yet costs no more than `amount`.
    void CheckForNotification(double amount);
    void OnCashAmountChanged(double amount) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnGameplayStarted();
    void OnAvailableUpgradesChanged();
    void RefreshNotification();

    engine::Ref<engine::Transform> _upgradeItemsParent;
    engine::Prefab _upgradeItemUITemplate;
    engine::Ref<kit::CanvasGroupUtilities> _canvasGroup;
    engine::Ref<engine::GameObject> _notificationItem;
    engine::Ref<engine::GameObject> _arrowItem;
    engine::Ref<engine::ScrollView> _scrollView;
    bool _isArrowShown = false;
    bool _arrowItemShown = false;
    bool _isListeningToCash = false;
    bool _isListeningToCity = false;
    engine::Action<> _onStationPanelClosedEvent;
    engine::Action<> _onTutorialUpgradeItemBuy;
};

} // namespace civic::game
