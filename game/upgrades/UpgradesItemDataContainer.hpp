#pragma once

#include "game/upgrades/UpgradeIconRelation.hpp"
#include "game/upgrades/UpgradeItem.hpp"
#include "kit/UniqueDataAsset.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace civic::game {

class UpgradeItemData;

/// A zone's upgrade catalogue: every offer in the designers' order. Zones refer to it and ask it
/// for their bought and not yet bought offers by zone name.
///
/// The offers live as long as the catalogue and keep their addresses (the shop's list of available
/// offers points at them), also when the designers' operations reorder or re-point them.
class UpgradesItemDataContainer : public kit::UniqueDataAsset {
public:
    UpgradesItemDataContainer() = default;
    explicit UpgradesItemDataContainer(kit::GUID guid) : UniqueDataAsset(std::move(guid)) {}

    const std::vector<UpgradeIconRelation>& UpgradeIconRelations() const { return _upgradeIconRelations; }
    void SetUpgradeIconRelations(std::vector<UpgradeIconRelation> relations) { _upgradeIconRelations = std::move(relations); }
    const std::vector<std::unique_ptr<UpgradeItem>>& UpgradeItems() const { return _upgradeItems; }
    /// Appends an offer and returns it.
    UpgradeItem& AddUpgradeItem(UpgradeItem item);

    /// Offers of `zoneName` whose data is bought, in catalogue order.
    std::vector<UpgradeItem*> GetUnlockedUpgradeItemsData(std::string_view zoneName) const;
    /// Offers of `zoneName` whose data is not bought yet, in catalogue order.
    std::vector<UpgradeItem*> GetLockedItemsData(std::string_view zoneName) const;

    // Designers' operations.
    /// Sorts the offers by price, cheapest first; equal prices keep their order.
    void OrderUpgradeItemsData();
    /// Logs "Duplicate GUID found: {guid}. Items: {names}" once for every data asset that more than
    /// one offer sells (offers sharing an asset share its bought flag). Answers how many it logged.
    int CheckForDuplicateGuidsAndDebug() const;
    /// The operands of ReplaceUpgradeItemData.
    void SetReplaceOperands(std::shared_ptr<const UpgradeItemData> first, std::shared_ptr<const UpgradeItemData> second);
    /// Swaps the two operands in every offer: offers of the first sell the second and offers of the
    /// second sell the first. A swap loses nothing, so running it twice restores the catalogue.
    /// Nothing unless both operands are set.
    void ReplaceUpgradeItemData();
    /// Refreshes every offer's display copy of its price, as after an edit.
    void OnValidate();

private:
    std::vector<UpgradeItem*> ItemsOf(std::string_view zoneName, bool purchased) const;

    std::vector<UpgradeIconRelation> _upgradeIconRelations;
    std::vector<std::unique_ptr<UpgradeItem>> _upgradeItems;
    std::shared_ptr<const UpgradeItemData> _firstUpgradeItemData;
    std::shared_ptr<const UpgradeItemData> _secondUpgradeItemData;
};

} // namespace civic::game
