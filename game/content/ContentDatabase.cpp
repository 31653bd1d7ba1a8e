#include "game/content/ContentDatabase.hpp"

namespace civic::game {
namespace {

template <class T>
std::shared_ptr<T> FindById(const std::vector<NamedAsset<T>>& assets, std::string_view id)
{
    for (const auto& entry : assets)
        if (entry.Id == id)
            return entry.Asset;
    return nullptr;
}

} // namespace

std::shared_ptr<const FractionConfig> ContentDatabase::FindFraction(std::string_view id) const
{
    return FindById(Fractions, id);
}

std::shared_ptr<const StationData> ContentDatabase::FindStation(std::string_view id) const
{
    return FindById(Stations, id);
}

std::shared_ptr<const UpgradeItemData> ContentDatabase::FindUpgrade(std::string_view id) const
{
    return FindById(Upgrades, id);
}

std::shared_ptr<const CardConfig> ContentDatabase::FindCard(std::string_view id) const { return FindById(Cards, id); }

std::shared_ptr<UpgradesItemDataContainer> ContentDatabase::FindUpgradesContainerOfZone(std::string_view zoneName) const
{
    for (const auto& catalogue : UpgradeCatalogues)
        for (const auto& zone : catalogue.Zones)
            if (zone == zoneName)
                return catalogue.Container;
    return nullptr;
}

} // namespace civic::game
