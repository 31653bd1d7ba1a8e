#pragma once

#include "engine/Application.hpp"
#include "engine/Component.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"
#include "game/economy/IHasGoldDependency.hpp"

namespace civic::engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace civic::engine

namespace civic::game {

class ButtonAnimationUI;
class LongPressButtonAnimationUI;
class StationPlace;

/// The pop-up over a touched station. For a station not yet bought it shows the fraction's icon,
/// the buy price and the buy button; for a bought one the level, the star row with the bar towards
/// the next star, the recycle time, the revenue per car, the upgrade price and button (or the
/// maximum-level note) and the next star's reward icons. Beside the revenue and the recycle time it
/// shows what the upgrade makes of them, so that every level's gain can be seen before it is paid.
///
/// Buying and upgrading happen here: the panel spends the cash through the gameplay manager, then
/// tells the station. Filling the panel for a station is also what grants a newly reached star.
/// The buttons are live only when the cash suffices; the two operations still check before they
/// change anything, since the simulator's bot and the tests call them directly.
/// While a station is shown the panel listens to cash, until it hides.
class StationPanelUI : public engine::Component, public IHasGoldDependency {
public:
    static constexpr float ShowDuration = 0.25f;
    static constexpr const char* CashExplosionPoolName = "CashExplosionAnimation";
    /// Leads the figures the upgrade would bring.
    static constexpr const char* NextArrow = "\u2192 ";
    static constexpr const char* NextStarFormat = "Next star at level {}";

    /// The panel's scene objects; any may be missing, and what is missing is skipped.
    struct Elements {
        /// The root placed over the station.
        engine::Ref<engine::Transform> StationPlaceUI;
        /// Shows or hides the whole panel.
        engine::Ref<engine::CanvasGroup> StationPlaceArea;
        /// Scales in when shown.
        engine::Ref<engine::Transform> StationPlacePopUp;
        engine::Ref<engine::GameObject> LockedPanel;
        engine::Ref<engine::Image> UnlockPopUpIcon;
        engine::Ref<ButtonAnimationUI> UnlockButton;
        engine::Ref<engine::Text> UnlockPriceText;
        engine::Ref<engine::GameObject> UnlockedPanel;
        engine::Ref<engine::Text> TitleText;
        engine::Ref<engine::Text> DescriptionText;
        /// A star icon: its root carries the StarIconUI that shows it filled or empty.
        engine::Prefab StarTemplate;
        engine::Ref<engine::Transform> StarContainer;
        engine::Ref<engine::Image> FillBar;
        engine::Ref<engine::Text> RevenueText;
        /// "→ " and the revenue per job after the upgrade; hidden at the maximum level.
        engine::Ref<engine::Text> NextRevenueText;
        engine::Ref<engine::Text> RecycleTimeText;
        /// "→ " and the recycle time after the upgrade, shown when the upgrade earns a star that
        /// shortens it.
        engine::Ref<engine::Text> NextRecycleTimeText;
        /// "Next star at level {0}" over the next star's reward icons; hidden once every star is
        /// earned.
        engine::Ref<engine::Text> NextStarText;
        /// A tap upgrades once; holding it repeats the upgrade at the widget's repeat timing.
        engine::Ref<LongPressButtonAnimationUI> UpgradeButton;
        engine::Ref<engine::Text> UpgradePriceText;
        engine::Ref<engine::GameObject> UpgradePricePanel;
        engine::Ref<engine::GameObject> MaxLevelPanel;
        engine::Ref<engine::Transform> BonusItemsContainer;
        /// Its root (or a child) carries a PanelBonusItemUI.
        engine::Prefab BonusItemTemplate;
        engine::Ref<engine::Transform> ExtraPopUpContainer;
        /// A floating reward text: its ExtraUpgradePopUpUI is initialised with the reward text
        /// (without one, the first Text under its root receives it).
        engine::Prefab ExtraUpgradePopUpTemplate;
    };

    const Elements& GetElements() const { return _elements; }
    /// Wires the buttons to the buy and upgrade operations; set once, before the panel is used.
    void SetElements(Elements elements);

    bool IsOpen() const { return _isOpen; }
    game::StationPlace* StationPlace() const { return _stationPlace.Get(); }
    /// Stars already shown as earned while this panel shows the station.
    int FilledStars() const { return _filledStars; }
    /// Raised each time the panel hides.
    engine::Action<>& OnStationPanelClosedEvent() { return _onStationPanelClosedEvent; }

    /// Fills the panel for `station` and listens to cash. `showHand` is the HUD's; the panel does
    /// not use it.
    void SetData(game::StationPlace& station, bool showHand);
    /// Places the root at local (x, y, 0) and asks the camera adjuster to frame it in the part of
    /// the screen the HUD leaves free.
    void UpdatePosition(float x, float y);
    /// Places the root at local (x, y, 0), then moves it into the free part of the screen as far as
    /// the camera (held by the world's limits) left it outside.
    void UpdateDirectPosition(float x, float y);
    /// Visible, interactable and blocking; the pop-up scales in from 0 to its scale over 0.25 s
    /// with an out-back ease.
    void Show();
    /// Invisible, not interactable, not blocking; floating reward texts destroyed; stops listening
    /// to cash; raises OnStationPanelClosedEvent.
    void Hide();

    /// Buy: spends the buy price, buys the station (which raises StationBought), refreshes, hides,
    /// then raises StationUpgraded. Does nothing and answers false unless a station is shown that
    /// is accessible, not bought and affordable.
    bool OnUnlockButtonPressed();
    /// Upgrade: spends the upgrade price, raises the level and refreshes (which may grant a star);
    /// raises StationMaxUpgraded on reaching the maximum, shows the cash effect, then raises
    /// StationUpgraded. Does nothing and answers false unless a bought station below its maximum
    /// level is shown and the upgrade is affordable.
    bool OnUpgradeButtonPressed();
    void OnCashAmountChanged(double amount) override;

protected:
    void OnDestroy() override;

private:
    engine::RectTransform* RootRect() const;
    void UpdateUpgradeData(game::StationPlace& station);
    void UpdateNextLevelFigures(game::StationPlace& station);
    void InstantiateStars(game::StationPlace& station, int level);
    void FitStarRow();
    void UpdateFillBarProgress(int level);
    void UpdateUpgradeButton();
    void UpdateNextRewardItems();
    void SubscribeToCash();
    void UnsubscribeFromCash();
    void SpawnCashExplosion();
    void WireButtons(bool add);
    void OnUnlockButtonPressedFromButton();
    void OnUpgradeButtonPressedFromButton();

    Elements _elements;
    bool _isOpen = false;
    engine::Action<> _onStationPanelClosedEvent;
    engine::Ref<game::StationPlace> _stationPlace;
    int _filledStars = 0;
    bool _isListeningToCash = false;
};

} // namespace civic::game
