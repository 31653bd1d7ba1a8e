#include "game/content/UpgradesContentLoader.hpp"

#include "game/content/JsonNode.hpp"
#include "game/upgrades/CarsSpeedMultiplierItemData.hpp"
#include "game/upgrades/DetectProblemFasterItemData.hpp"
#include "game/upgrades/ProblemSolvingTimeItemData.hpp"
#include "game/upgrades/RevenueIncreaseItemData.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace civic::game {
namespace {

using nlohmann::json;

constexpr std::string_view KindsText = "CarsSpeedMultiplier, ProblemSolvingTime, DetectProblemFaster or RevenueIncrease";

bool IsKind(std::string_view kind)
{
    return kind == "CarsSpeedMultiplier" || kind == "ProblemSolvingTime" || kind == "DetectProblemFaster"
        || kind == "RevenueIncrease";
}

std::optional<float> ReadPositive(const JsonNode& node)
{
    auto value = node.AsFloat();
    if (value && *value <= 0) {
        node.Report("must be positive");
        return std::nullopt;
    }
    return value;
}

class UpgradesReader {
public:
    explicit UpgradesReader(const UpgradesContentLoader::Context& context) : _c(context) {}

    void Read(const JsonNode& root)
    {
        if (auto version = root.Field("version").AsInt(); version && *version != 1)
            root.Field("version").Report(fmt::format("unsupported version {} (this game reads version 1)", *version));
        auto upgrades = root.Field("upgrades").Elements();
        auto catalogues = root.Field("catalogues").Elements();
        root.RejectUnknownFields();
        if (upgrades)
            for (const auto& node : *upgrades)
                ReadUpgrade(node);
        if (catalogues)
            for (const auto& node : *catalogues)
                ReadCatalogue(node);
    }

private:
    void ReadUpgrade(const JsonNode& node)
    {
        if (!node.ExpectObject())
            return;
        auto idNode = node.Field("id");
        auto id = idNode.AsName();
        if (id) {
            _declaredUpgrades.insert(*id);
            if (auto [other, inserted] = _upgradeIds.emplace(*id, idNode.Path()); !inserted) {
                idNode.Report(fmt::format("duplicate upgrade id '{}' (also at {})", *id, other->second));
                id.reset();
            }
        }
        auto guid = _c.ReadGuid(node.Field("guid"));
        UpgradeItemData::Texts texts;
        bool ok = true;
        if (auto name = node.Field("name").AsName())
            texts.Name = *name;
        else
            ok = false;
        if (auto icon = node.Field("icon").AsName())
            texts.Icon = *icon;
        else
            ok = false;
        if (auto description = node.Field("description").AsName())
            texts.Description = *description;
        else
            ok = false;

        std::shared_ptr<const UpgradeItemData> asset;
        auto kindNode = node.Field("kind");
        auto kind = kindNode.AsName();
        if (kind && !IsKind(*kind))
            kindNode.Report(fmt::format("unknown upgrade kind '{}' (expected {})", *kind, KindsText));
        else if (kind)
            asset = ReadEffect(node, *kind, guid.value_or(kit::GUID()), std::move(texts));
        node.RejectUnknownFields();
        if (ok && id && guid && asset)
            _c.Database.Upgrades.push_back({*id, std::move(asset)});
    }

    /// The kind's own fields; none (reported) when one is wrong.
    std::shared_ptr<const UpgradeItemData> ReadEffect(const JsonNode& node, std::string_view kind, kit::GUID guid,
                                                      UpgradeItemData::Texts texts)
    {
        if (kind == "ProblemSolvingTime") {
            auto value = ReadPositive(node.Field("loadingTimeReduction"));
            return value ? std::make_shared<ProblemSolvingTimeItemData>(std::move(guid), std::move(texts), *value) : nullptr;
        }
        if (kind == "DetectProblemFaster") {
            auto value = ReadPositive(node.Field("detectReduction"));
            return value ? std::make_shared<DetectProblemFasterItemData>(std::move(guid), std::move(texts), *value) : nullptr;
        }
        if (kind == "RevenueIncrease") {
            auto value = ReadPositive(node.Field("revenueMultiplier"));
            return value ? std::make_shared<RevenueIncreaseItemData>(std::move(guid), std::move(texts), *value) : nullptr;
        }
        auto speed = ReadPositive(node.Field("speedMultiplier"));
        auto indexNode = node.Field("stationIndex");
        auto index = indexNode.AsInt();
        if (index && *index < 1) {
            indexNode.Report("must be at least 1");
            index.reset();
        }
        auto fractionNode = node.Field("fraction");
        std::shared_ptr<const FractionConfig> fraction;
        if (auto fractionId = fractionNode.AsName()) {
            fraction = _c.Database.FindFraction(*fractionId);
            if (!fraction && !_c.DeclaredFractions.contains(*fractionId))
                fractionNode.Report(fmt::format("unknown fraction '{}'", *fractionId));
            if (fraction && index && !HasStation(*fraction, *index)) {
                indexNode.Report(fmt::format("fraction '{}' has no station with index {}, so the upgrade would speed up no car",
                                             *fractionId, *index));
                return nullptr;
            }
        }
        if (!speed || !index || !fraction)
            return nullptr;
        return std::make_shared<CarsSpeedMultiplierItemData>(std::move(guid), std::move(texts), std::move(fraction), *speed,
                                                             *index);
    }

    bool HasStation(const FractionConfig& fraction, int index) const
    {
        for (const auto& station : _c.Database.Stations)
            if (station.Asset->FractionConfig().get() == &fraction && station.Asset->StationIndex() == index)
                return true;
        return false;
    }

    void ReadCatalogue(const JsonNode& node)
    {
        if (!node.ExpectObject())
            return;
        bool ok = true;
        auto idNode = node.Field("id");
        auto id = idNode.AsName();
        if (id) {
            if (auto [other, inserted] = _catalogueIds.emplace(*id, idNode.Path()); !inserted) {
                idNode.Report(fmt::format("duplicate catalogue id '{}' (also at {})", *id, other->second));
                ok = false;
            }
        }
        auto guid = _c.ReadGuid(node.Field("guid"));
        auto catalogue = std::make_shared<UpgradesItemDataContainer>(guid.value_or(kit::GUID()));

        std::vector<std::string> zones;
        if (auto list = node.Field("zones").Elements())
            for (const auto& zoneNode : *list) {
                auto zone = ReadZoneName(zoneNode);
                if (!zone) {
                    ok = false;
                    continue;
                }
                if (auto [other, inserted] = _zoneCatalogues.emplace(*zone, zoneNode.Path()); !inserted) {
                    zoneNode.Report(fmt::format("zone '{}' already uses the catalogue at {}", *zone, other->second));
                    ok = false;
                    continue;
                }
                zones.push_back(*zone);
            }
        else
            ok = false;

        auto relationsNode = node.Field("iconRelations");
        if (relationsNode.Present()) {
            std::vector<UpgradeIconRelation> relations;
            if (auto list = relationsNode.Elements())
                for (const auto& relation : *list) {
                    if (!relation.ExpectObject()) {
                        ok = false;
                        continue;
                    }
                    auto typeNode = relation.Field("upgradeItemType");
                    auto type = typeNode.AsName();
                    if (type && !IsKind(*type)) {
                        typeNode.Report(fmt::format("unknown upgrade kind '{}' (expected {})", *type, KindsText));
                        type.reset();
                    }
                    auto icon = relation.Field("icon").AsName();
                    relation.RejectUnknownFields();
                    if (type && icon)
                        relations.emplace_back(*type, *icon);
                    else
                        ok = false;
                }
            catalogue->SetUpgradeIconRelations(std::move(relations));
        }

        if (auto items = node.Field("items").Elements())
            for (const auto& item : *items)
                ok = ReadOffer(item, zones, *catalogue) && ok;
        else
            ok = false;
        node.RejectUnknownFields();
        if (ok && id && guid)
            _c.Database.UpgradeCatalogues.push_back({*id, std::move(catalogue), std::move(zones)});
    }

    std::optional<std::string> ReadZoneName(const JsonNode& node) const
    {
        auto zone = node.AsName();
        if (zone && !_c.DeclaredZones.contains(*zone)) {
            node.Report(fmt::format("unknown zone '{}'", *zone));
            return std::nullopt;
        }
        return zone;
    }

    bool ReadOffer(const JsonNode& node, const std::vector<std::string>& catalogueZones, UpgradesItemDataContainer& catalogue)
    {
        if (!node.ExpectObject())
            return false;
        bool ok = true;
        auto upgradeNode = node.Field("upgrade");
        std::shared_ptr<const UpgradeItemData> upgrade;
        if (auto upgradeId = upgradeNode.AsName()) {
            upgrade = _c.Database.FindUpgrade(*upgradeId);
            if (!upgrade && !_declaredUpgrades.contains(*upgradeId))
                upgradeNode.Report(fmt::format("unknown upgrade '{}'", *upgradeId));
            if (upgrade) {
                if (auto [other, inserted] = _offered.emplace(*upgradeId, upgradeNode.Path()); !inserted) {
                    upgradeNode.Report(fmt::format("upgrade '{}' is already offered at {} (offers of one upgrade share its "
                                                   "bought flag)",
                                                   *upgradeId, other->second));
                    ok = false;
                }
            }
        }
        ok = ok && upgrade;

        auto zoneNode = node.Field("zone");
        auto zone = ReadZoneName(zoneNode);
        if (zone && std::ranges::find(catalogueZones, *zone) == catalogueZones.end()) {
            zoneNode.Report(fmt::format("zone '{}' does not use this catalogue, so the offer would never be sold", *zone));
            zone.reset();
        }
        ok = ok && zone;

        auto priceNode = node.Field("price");
        auto price = priceNode.AsNumber();
        if (price && *price < 0) {
            priceNode.Report("must not be negative");
            price.reset();
        }
        ok = ok && price;
        node.RejectUnknownFields();
        if (ok)
            catalogue.AddUpgradeItem(UpgradeItem(std::move(upgrade), std::move(*zone), *price));
        return ok;
    }

    const UpgradesContentLoader::Context& _c;
    std::map<std::string, std::string, std::less<>> _upgradeIds;
    std::set<std::string, std::less<>> _declaredUpgrades;
    std::map<std::string, std::string, std::less<>> _catalogueIds;
    std::map<std::string, std::string, std::less<>> _zoneCatalogues;
    std::map<std::string, std::string, std::less<>> _offered;
};

} // namespace

void UpgradesContentLoader::Load(const json& document, const Context& context)
{
    JsonNode root(document, File, context.Errors);
    if (!root.ExpectObject())
        return;
    UpgradesReader(context).Read(root);
}

} // namespace civic::game
