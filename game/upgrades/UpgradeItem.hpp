#pragma once

#include <memory>
#include <string>

namespace civic::game {

class IUpgradeTarget;
class UpgradeItemData;

/// One offer of a zone's upgrade catalogue: what is sold, the name of the zone that sells it
/// (matched to the zone's name exactly, case included) and its cash price.
class UpgradeItem {
public:
    UpgradeItem() = default;
    /// Sets the data and the price only; the zone stays empty.
    UpgradeItem(std::shared_ptr<const game::UpgradeItemData> upgradeItemData, double price);
    UpgradeItem(std::shared_ptr<const game::UpgradeItemData> upgradeItemData, std::string zone, double price);

    const game::UpgradeItemData* UpgradeItemData() const { return _upgradeItemData.get(); }
    const std::string& Zone() const { return _zone; }
    double Price() const { return _price; }
    /// The price as the shop writes it; refreshed by the catalogue when designers edit it.
    const std::string& PriceTransformed() const { return _priceTransformed; }
    void RefreshPriceTransformed();

    void SetUpgradeItemData(std::shared_ptr<const game::UpgradeItemData> upgradeItemData);

    /// Stores the bought flag, takes the price from cash (when there are wallets) and applies the
    /// effect to `target`. It does not check that cash covers the price (the city's `BuyUpgrade`
    /// does) and leaves the list of available offers to its caller. Nothing without data.
    void PurchaseAndApply(IUpgradeTarget& target) const;
    /// The effect only, for replaying bought upgrades at start.
    void Apply(IUpgradeTarget& target) const;

private:
    std::shared_ptr<const game::UpgradeItemData> _upgradeItemData;
    std::string _zone;
    double _price = 0;
    std::string _priceTransformed;
};

} // namespace civic::game
