/*
 * Owns the offers and filters them by zone and bought flag, reading the flag afresh on each query.
 * The designers' operations work on the same list: sorting changes the order that later queries
 * return, and swapping changes which asset an offer sells. Queries hand out plain pointers that
 * stay owned by the catalogue.
 */
#include "game/upgrades/UpgradesItemDataContainer.hpp"

#include "engine/Log.hpp"
#include "game/upgrades/UpgradeItemData.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace civic::game {

UpgradeItem& UpgradesItemDataContainer::AddUpgradeItem(UpgradeItem item)
{
    // Each offer has its own heap allocation, so the returned reference stays valid when the
    // vector grows.
    _upgradeItems.push_back(std::make_unique<UpgradeItem>(std::move(item)));
    return *_upgradeItems.back();
}

std::vector<UpgradeItem*> UpgradesItemDataContainer::ItemsOf(std::string_view zoneName, bool purchased) const
{
    // A snapshot: an offer bought later stays in a list returned earlier, so callers must query
    // again or remove it themselves.
    std::vector<UpgradeItem*> items;
    for (const auto& item : _upgradeItems) {
        const UpgradeItemData* data = item->UpgradeItemData();
        // An offer without data sells nothing: it is neither bought nor for sale.
        if (data && item->Zone() == zoneName && data->IsPurchased() == purchased)
            items.push_back(item.get());
    }
    return items;
}

std::vector<UpgradeItem*> UpgradesItemDataContainer::GetUnlockedUpgradeItemsData(std::string_view zoneName) const
{
    return ItemsOf(zoneName, true);
}

std::vector<UpgradeItem*> UpgradesItemDataContainer::GetLockedItemsData(std::string_view zoneName) const
{
    return ItemsOf(zoneName, false);
}

void UpgradesItemDataContainer::OrderUpgradeItemsData()
{
    // Only the owning pointers change places, so pointers to offers handed out before the sort
    // still reach the same offers.
    std::ranges::stable_sort(_upgradeItems, [](const auto& a, const auto& b) { return a->Price() < b->Price(); });
}

int UpgradesItemDataContainer::CheckForDuplicateGuidsAndDebug() const
{
    // Grouped in first-seen order, so the messages follow the catalogue.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const UpgradeItemData*>> groups;
    for (const auto& item : _upgradeItems) {
        const UpgradeItemData* data = item->UpgradeItemData();
        if (!data)
            continue;
        // Grouping goes by GUID text, not by address, so two different assets with the same GUID
        // are reported too. Offers selling GUIDs A, B, A give groups of 2 and 1: one message, and
        // the answer is 1.
        const std::string& id = data->GUID().ID();
        auto& group = groups[id];
        // An empty group means this GUID is new, which puts it into the order list exactly once.
        if (group.empty())
            order.push_back(id);
        group.push_back(data);
    }
    int reported = 0;
    for (const std::string& id : order) {
        const auto& group = groups[id];
        if (group.size() < 2)
            continue;
        std::string names;
        for (const UpgradeItemData* data : group)
            names += (names.empty() ? "" : ", ") + data->Name();
        engine::Log::Error(fmt::format("Duplicate GUID found: {}. Items: {}", id, names));
        ++reported;
    }
    return reported;
}

void UpgradesItemDataContainer::SetReplaceOperands(std::shared_ptr<const UpgradeItemData> first,
                                                   std::shared_ptr<const UpgradeItemData> second)
{
    _firstUpgradeItemData = std::move(first);
    _secondUpgradeItemData = std::move(second);
}

void UpgradesItemDataContainer::ReplaceUpgradeItemData()
{
    if (!_firstUpgradeItemData || !_secondUpgradeItemData)
        return;
    for (const auto& item : _upgradeItems) {
        // The else matters: a second independent test would see the asset just assigned and swap
        // it straight back. Price and zone stay with the offer; only the asset changes.
        if (item->UpgradeItemData() == _firstUpgradeItemData.get())
            item->SetUpgradeItemData(_secondUpgradeItemData);
        else if (item->UpgradeItemData() == _secondUpgradeItemData.get())
            item->SetUpgradeItemData(_firstUpgradeItemData);
    }
}

void UpgradesItemDataContainer::OnValidate()
{
    for (const auto& item : _upgradeItems)
        item->RefreshPriceTransformed();
}

} // namespace civic::game
