/*
 * Builds the upgrade assets and the zones' catalogues of offers from one document and appends them
 * to the database. Upgrades are read first, because an offer finds its upgrade by id among those
 * already stored. The reader keeps sets and maps across the whole document, so repeated names,
 * zones claimed twice and upgrades offered twice are noticed wherever they occur. An entry is
 * stored only when its parts are good, and ids that were declared but failed to load are
 * remembered so that references to them do not cause follow-up errors.
 */
#include "game/content/UpgradesContentLoader.hpp"

#include "game/content/ContentLoadContext.hpp"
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

// Used in the messages for both upgrades and icon relations; keep it in step with IsKind.
constexpr std::string_view KindsText = "CarsSpeedMultiplier, ProblemSolvingTime, DetectProblemFaster or RevenueIncrease";

// A kind added here also needs its own branch in ReadEffect, whose last part treats whatever is
// left as CarsSpeedMultiplier.
bool IsKind(std::string_view kind)
{
    return kind == "CarsSpeedMultiplier" || kind == "ProblemSolvingTime" || kind == "DetectProblemFaster"
        || kind == "RevenueIncrease";
}

class UpgradesReader {
public:
    explicit UpgradesReader(ContentLoadContext& context) : _c(context) {}

    void Read(const JsonNode& root)
    {
        if (!root.ExpectContentRoot())
            return;
        // Both lists are requested before unknown fields are rejected, so that neither name counts
        // as unknown.
        auto upgrades = root.Field("upgrades").Elements();
        auto catalogues = root.Field("catalogues").Elements();
        root.RejectUnknownFields();
        // An unreadable list is marked as such, since its ids cannot be known and an offer's
        // reference cannot be judged against them.
        if (upgrades)
            for (const auto& node : *upgrades)
                ReadUpgrade(node);
        else
            _declaredUpgrades.MarkUnreadable();
        if (catalogues)
            for (const auto& node : *catalogues)
                ReadCatalogue(node);
    }

private:
    void ReadUpgrade(const JsonNode& node)
    {
        if (!node.ExpectObject()) {
            // The entry may have been meant to declare an id that some offer names, so the
            // declared ids are no longer a full list.
            _declaredUpgrades.MarkIdUnreadable();
            return;
        }
        // Recorded before the rest of the entry is judged. An offer naming an upgrade that fails
        // further down is then dropped without also being reported as unknown.
        auto id = _declaredUpgrades.Read(node.Field("id"), "upgrade id");
        auto guid = _c.ReadGuid(node.Field("guid"));
        UpgradeItemData::Texts texts;
        bool ok = true;
        // Offers are told apart in the shop by these three alone: each is the upgrade's own.
        Take(node.Field("name").AsUniqueName("upgrade name", _names), texts.Name, ok);
        Take(node.Field("icon").AsUniqueName("upgrade icon", _icons), texts.Icon, ok);
        Take(node.Field("description").AsUniqueName("upgrade description", _descriptions), texts.Description, ok);

        std::shared_ptr<const UpgradeItemData> asset;
        auto kindNode = node.Field("kind");
        auto kind = kindNode.AsName();
        // A missing GUID is replaced by a default one just so that the effect's fields are still
        // checked. The asset made with it is discarded, because storing requires the real GUID.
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
        // Each branch asks only for its own kind's field, which leaves a field belonging to
        // another kind to be reported as unknown by the caller.
        if (kind == "ProblemSolvingTime") {
            auto value = node.Field("loadingTimeReduction").AsPositiveFloat();
            return value ? std::make_shared<ProblemSolvingTimeItemData>(std::move(guid), std::move(texts), *value) : nullptr;
        }
        if (kind == "DetectProblemFaster") {
            auto value = node.Field("detectReduction").AsPositiveFloat();
            return value ? std::make_shared<DetectProblemFasterItemData>(std::move(guid), std::move(texts), *value) : nullptr;
        }
        if (kind == "RevenueIncrease") {
            auto value = node.Field("revenueMultiplier").AsPositiveFloat();
            return value ? std::make_shared<RevenueIncreaseItemData>(std::move(guid), std::move(texts), *value) : nullptr;
        }
        // Only CarsSpeedMultiplier is left, as the caller lets through no name that IsKind
        // refuses. The speed, index and fraction are all read before the result is decided, so
        // each can report its own error.
        auto speed = node.Field("speedMultiplier").AsPositiveFloat();
        auto indexNode = node.Field("stationIndex");
        auto index = indexNode.AsIntAtLeast(1);
        auto fractionNode = node.Field("fraction");
        std::shared_ptr<const FractionConfig> fraction;
        if (auto fractionId = fractionNode.AsName()) {
            fraction = _c.Database.FindFraction(*fractionId);
            if (!fraction && !_c.DeclaredFractions.Covers(*fractionId))
                fractionNode.Report(fmt::format("unknown fraction '{}'", *fractionId));
            // Needs both a loaded fraction and a valid index; if either is missing, the null
            // return below drops the upgrade.
            if (fraction && index && !HasStation(*fraction, *index)) {
                // With a station entry broken, it may be the one this upgrade means.
                if (_c.DeclaredStations.Complete())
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

    // Searches all loaded stations, not just those placed in the city, and matches the fraction by
    // address.
    bool HasStation(const FractionConfig& fraction, int index) const
    {
        for (const auto& station : _c.Database.Stations)
            if (station.Asset->FractionConfig().get() == &fraction && station.Asset->StationIndex() == index)
                return true;
        return false;
    }

    // Fills a catalogue object as it goes and stores it only if the id, GUID, zones, relations and
    // offers raised no failure in `ok`. Reading continues after a failure so that the remaining
    // entries are checked too.
    void ReadCatalogue(const JsonNode& node)
    {
        if (!node.ExpectObject())
            return;
        bool ok = true;
        auto id = node.Field("id").AsUniqueName("catalogue id", _catalogueIds);
        auto guid = _c.ReadGuid(node.Field("guid"));
        auto catalogue = std::make_shared<UpgradesItemDataContainer>(guid.value_or(kit::GUID()));

        std::vector<std::string> zones;
        // Whether `zones` holds every zone the catalogue names; an offer's zone is checked against it only then.
        bool zonesKnown = true;
        if (auto list = node.Field("zones").Elements())
            for (const auto& zoneNode : *list) {
                auto zone = ReadZoneName(zoneNode);
                if (!zone) {
                    ok = false;
                    zonesKnown = false;
                    continue;
                }
                // The map keeps the first claim, so the message points at the earlier entry. It
                // covers all catalogues and also catches a zone listed twice within one.
                if (auto [other, inserted] = _zoneCatalogues.emplace(*zone, zoneNode.Path()); !inserted) {
                    zoneNode.Report(fmt::format("zone '{}' already uses the catalogue at {}", *zone, other->second));
                    ok = false;
                    continue;
                }
                zones.push_back(*zone);
            }
        else
            ok = zonesKnown = false;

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
                    // Clearing the unknown kind lets the common test below refuse the relation,
                    // after its icon and stray fields have been checked as well.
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

        // ReadOffer stands on the left of && on purpose: with `ok` first, one bad offer would stop
        // the later ones from being read.
        if (auto items = node.Field("items").Elements())
            for (const auto& item : *items)
                ok = ReadOffer(item, zonesKnown ? &zones : nullptr, *catalogue) && ok;
        else
            ok = false;
        node.RejectUnknownFields();
        // The zones are moved only here, after the offers have been checked against them.
        if (ok && id && guid)
            _c.Database.UpgradeCatalogues.push_back({*id, std::move(catalogue), std::move(zones)});
    }

    // Empty both for an unreadable name and for an unknown zone; callers need no report of their
    // own.
    std::optional<std::string> ReadZoneName(const JsonNode& node) const
    {
        auto zone = node.AsName();
        if (zone && !_c.DeclaredZones.Covers(*zone)) {
            node.Report(fmt::format("unknown zone '{}'", *zone));
            return std::nullopt;
        }
        return zone;
    }

    /// `catalogueZones` is none when the catalogue's zone list could not be read whole.
    bool ReadOffer(const JsonNode& node, const std::vector<std::string>* catalogueZones, UpgradesItemDataContainer& catalogue)
    {
        if (!node.ExpectObject())
            return false;
        // The upgrade, zone and price are each checked even if an earlier one failed.
        bool ok = true;
        auto upgradeNode = node.Field("upgrade");
        std::shared_ptr<const UpgradeItemData> upgrade;
        if (auto upgradeId = upgradeNode.AsName()) {
            upgrade = _c.Database.FindUpgrade(*upgradeId);
            if (!upgrade && !_declaredUpgrades.Covers(*upgradeId))
                upgradeNode.Report(fmt::format("unknown upgrade '{}'", *upgradeId));
            if (upgrade) {
                // Only an upgrade that was found is entered, with the path of its first offer. If
                // two catalogues offer the same upgrade, the second offer is refused and its
                // message names the place of the first.
                if (auto [other, inserted] = _offered.emplace(*upgradeId, upgradeNode.Path()); !inserted) {
                    upgradeNode.Report(fmt::format("upgrade '{}' is already offered at {} (offers of one upgrade share its "
                                                   "bought flag)",
                                                   *upgradeId, other->second));
                    ok = false;
                }
            }
        }
        // Also fails, without a new message, for an upgrade that was declared but did not load.
        ok = ok && upgrade;

        auto zoneNode = node.Field("zone");
        auto zone = ReadZoneName(zoneNode);
        // Skipped when the zone list was not read whole, because the offer's zone may be the entry
        // that is missing.
        if (zone && catalogueZones && std::ranges::find(*catalogueZones, *zone) == catalogueZones->end()) {
            zoneNode.Report(fmt::format("zone '{}' does not use this catalogue, so the offer would never be sold", *zone));
            zone.reset();
        }
        ok = ok && zone;

        auto price = node.Field("price").AsNonNegative();
        ok = ok && price;
        node.RejectUnknownFields();
        // The offer goes into the catalogue at once. If a later one fails, the caller drops the
        // whole catalogue, so no partial one reaches the database. A price of zero is allowed.
        if (ok)
            catalogue.AddUpgradeItem(UpgradeItem(std::move(upgrade), std::move(*zone), *price));
        return ok;
    }

    ContentLoadContext& _c;
    JsonNode::SeenIds _names;
    JsonNode::SeenIds _icons;
    JsonNode::SeenIds _descriptions;
    // Includes the ids of upgrades that failed to load, unlike the database, which holds only the
    // good ones.
    DeclaredIds _declaredUpgrades;
    JsonNode::SeenIds _catalogueIds;
    // Zone name to the path of the list entry that claimed it first.
    std::map<std::string, std::string, std::less<>> _zoneCatalogues;
    // Upgrade id to the path of its first offer, across all catalogues.
    std::map<std::string, std::string, std::less<>> _offered;
};

} // namespace

void UpgradesContentLoader::Load(const nlohmann::json& document, ContentLoadContext& context)
{
    // The reader lives for this one call, so uniqueness is tracked per document.
    UpgradesReader(context).Read(JsonNode(document, File, context.Errors));
}

} // namespace civic::game
