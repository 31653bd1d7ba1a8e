#pragma once

#include "game/cards/AbilityCoefficientFloatValue.hpp"
#include "game/economy/CalculationExtensions.hpp"
#include "kit/UniqueDataAsset.hpp"

#include <cstdint>
#include <string>

namespace civic::game {

/// One card type: the ability it gives, its value curve over the card level and its prices in gems.
/// Saved holders refer to it by its GUID text.
class CardConfig : public kit::UniqueDataAsset {
public:
    struct Fields {
        std::string Name{};
        /// Art name of the card's picture.
        std::string Icon{};
        /// Gem price of the next level, over the current level (level ≥ 1).
        CoefficientDoubleValue Price{};
        AbilityCoefficientFloatValue Ability{};
        /// Gem price of going from level 0 to level 1.
        std::int32_t UnlockPrice = 0;
    };

    CardConfig(kit::GUID guid, Fields fields);

    const std::string& Name() const { return _fields.Name; }
    const std::string& Icon() const { return _fields.Icon; }
    const CoefficientDoubleValue& Price() const { return _fields.Price; }
    const AbilityCoefficientFloatValue& Ability() const { return _fields.Ability; }
    std::int32_t UnlockPrice() const { return _fields.UnlockPrice; }

    /// The gems the next level costs from `level`: the unlock price at 0, the price curve above.
    double LevelPrice(int level) const;
    /// The ability's value at `level`.
    float AbilityValue(int level) const;

private:
    Fields _fields;
};

} // namespace civic::game
