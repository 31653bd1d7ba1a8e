#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Ref.hpp"
#include "game/economy/ActionResult.hpp"
#include "game/economy/IHasGoldDependency.hpp"
#include "game/city/IUnlockAreaPlacement.hpp"
#include "kit/GameEvents.hpp"

#include <memory>
#include <string>
#include <vector>

namespace civic::engine {
class GameObject;
class SpriteRenderer;
class Text;
} // namespace civic::engine

namespace civic::game {

class AreaPlacementUnlockData;
class ButtonAnimationUI;
class StationPlace;
class UnlockAreaUI;
class UnlockAreas;
class WorldMapCameraController;
class WorldMapCameraPinchZoom;

/// An area purchase on the map: a marker with a price and a buy button. It is offered once every
/// required station has reached its maximum level (marker: the unlocked icon, button shown and
/// interactable while the cash covers the price); until then it shows the locked icon and no
/// button, but says what it still needs. Buying it stores the purchase, spends the price, raises AreaUnlocked (the zones behind it
/// re-check their prerequisites), plays the "unlocked" banner, moves the camera to the new area's
/// station and hides the placement, for good: a bought placement stays hidden after restarts.
///
/// Scene data is set before the start sequence calls Initialize; from then on it listens to
/// StationMaxUpgraded (until bought or disabled) and, once offered, to the cash wallet (until bought
/// or destroyed).
class UnlockAreaPlacement : public engine::Component, public IUnlockAreaPlacement, public IHasGoldDependency {
public:
    /// The wait after the banner's animation before the camera sets off.
    static constexpr float BannerFadeDuration = 0.25f;
    static constexpr float CameraMoveDuration = 2;
    static constexpr const char* MissingRequirementsPrefix = "Max level: ";

    // Scene data.
    game::StationPlace* StationPlaceToGo() const { return _stationPlaceToGo.Get(); }
    void SetStationPlaceToGo(engine::Ref<game::StationPlace> station) { _stationPlaceToGo = std::move(station); }
    /// Empty entries are skipped; an empty list is offered from the start.
    const std::vector<engine::Ref<game::StationPlace>>& RequiredStationPlaces() const { return _requiredStationPlaces; }
    void SetRequiredStationPlaces(std::vector<engine::Ref<game::StationPlace>> stations)
    {
        _requiredStationPlaces = std::move(stations);
    }
    const std::shared_ptr<const game::AreaPlacementUnlockData>& AreaPlacementUnlockData() const
    {
        return _areaPlacementUnlockData;
    }
    void SetAreaPlacementUnlockData(std::shared_ptr<const game::AreaPlacementUnlockData> data)
    {
        _areaPlacementUnlockData = std::move(data);
    }
    engine::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.Get(); }
    void SetSpriteRenderer(engine::Ref<engine::SpriteRenderer> renderer) { _spriteRenderer = std::move(renderer); }
    engine::Text* CostText() const { return _costText.Get(); }
    void SetCostText(engine::Ref<engine::Text> text) { _costText = std::move(text); }
    /// Shown while the area is not offered, and the text in it that says what the area still needs
    /// (MissingRequirementsText).
    engine::GameObject* RequirementPanel() const { return _requirementPanel.Get(); }
    engine::Text* RequirementText() const { return _requirementText.Get(); }
    void SetRequirement(engine::Ref<engine::GameObject> panel, engine::Ref<engine::Text> text)
    {
        _requirementPanel = std::move(panel);
        _requirementText = std::move(text);
    }
    ButtonAnimationUI* Button() const { return _button.Get(); }
    /// The buy button; its clicks should call TryBuy.
    void SetButton(engine::Ref<ButtonAnimationUI> button) { _button = std::move(button); }

    /// Stored purchase of the area; false without data.
    bool IsBought() const override;
    /// The buy button is shown and can be pressed: what a player (or a bot) needs before Buy.
    bool IsBuyable() const;

    /// Start-up, from UnlockAreas: takes the banner and the cameras, writes the price, and hides the
    /// placement if the area is bought; otherwise starts listening and shows the offered or locked
    /// state.
    void Initialize(UnlockAreas& unlockAreas);
    /// Every required station place that exists is at its maximum level.
    bool IsAllRequiredStationPlacesAreMaxUpgraded() const;
    /// "Max level: " and the required stations still below their maximum, by fraction name (with
    /// the station index from 2 on: "Recycling 2"), in list order; "" when none is.
    std::string MissingRequirementsText() const;
    void OnCashAmountChanged(double amount) override;
    /// Buys the area. Affordability is the button's business (it is interactable only while the
    /// cash covers the price); a second call once bought does nothing.
    void Buy();
    /// The player's action: refused unless the area has data, is not bought, is offered (every
    /// required station at its maximum level) and cash covers its price; then Buy.
    ActionResult TryBuy();
    /// The buy button's click.
    void BuyFromButton() { TryBuy(); }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnStationMaxUpgraded(const kit::GameEvents::StationMaxUpgraded& e);
    /// Marker, button and cash listening for the required stations' state; subscribes to cash
    /// only once however often it is offered.
    void Refresh();
    void ShowOffered();
    void ShowLocked();
    void SubscribeToCash();
    void UnsubscribeFromCash();
    double CurrentCash() const;
    double Cost() const;
    engine::Task<> OpeningSequence();

    engine::Ref<game::StationPlace> _stationPlaceToGo;
    std::vector<engine::Ref<game::StationPlace>> _requiredStationPlaces;
    std::shared_ptr<const game::AreaPlacementUnlockData> _areaPlacementUnlockData;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::Text> _costText;
    engine::Ref<engine::GameObject> _requirementPanel;
    engine::Ref<engine::Text> _requirementText;
    engine::Ref<ButtonAnimationUI> _button;
    engine::Ref<UnlockAreaUI> _unlockAreaUI;
    engine::Ref<WorldMapCameraController> _worldMapCameraController;
    engine::Ref<WorldMapCameraPinchZoom> _worldMapCameraPinchZoom;
    bool _isSubscribed = false;
};

} // namespace civic::game
