#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "game/cards/CardHolder.hpp"

#include <memory>
#include <optional>
#include <string>

namespace civic::engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace civic::engine

namespace civic::game {

class AbilityDescriptionConfig;

/// One card of the vaults panel: its picture, level, ability texts and the price of the next level
/// (the unlock price while locked), with the button that buys it (CardActions::BuyLevel). While
/// enabled it follows the gems: the button can be pressed exactly while they cover the price.
class UIVaultItem : public engine::Component {
public:
    struct Elements {
        std::shared_ptr<const game::AbilityDescriptionConfig> AbilityDescriptionConfig;
        engine::Ref<engine::Image> Background;
        std::string LockedBackground;
        std::string UnlockedBackground;
        /// Shown for unlocked cards.
        engine::Ref<engine::GameObject> UnlockesState;
        engine::Ref<engine::Text> LevelLabel;
        engine::Ref<engine::Image> IconImage;
        engine::Ref<engine::Text> DescriptionLabel;
        engine::Ref<engine::Text> CurrentValueLabel;
        engine::Ref<engine::Text> NextValueLabel;
        engine::Ref<engine::Text> UpgradePriceLabel;
        engine::Ref<engine::Button> UpgradeButton;
    };

    /// Wires the button to Upgrade; set once, before the item is used.
    void SetElements(Elements elements);
    const Elements& GetElements() const { return _elements; }

    /// The card shown; none before the first UpdateData.
    const std::optional<CardHolder>& Holder() const { return _cardHolder; }
    /// The gems the next level costs.
    double Price() const { return _price; }

    /// Shows `holder`: level, picture, background, ability values at this level and the next (taken
    /// up to the next whole number), price and whether it can be bought now.
    void UpdateData(const CardHolder& holder);
    /// Buys the next level when the gems cover it, then shows the new level.
    void Upgrade();
    /// The ability's value at `level`, as the labels show it: up to the next whole number.
    static int ShownValue(const CardHolder& holder, int level);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGemsChanged(double amount);
    void RefreshButton(double gems);

    Elements _elements;
    std::optional<CardHolder> _cardHolder;
    double _price = 0;
    bool _listening = false;
};

} // namespace civic::game
