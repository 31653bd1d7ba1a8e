/*
 * Reads the stations document into the database, after the fractions, which each station refers
 * to. Load goes through a station's fields, with ReadBalance and ReadStars for the nested parts,
 * and reads on after a mistake so that the others are reported as well. Rules that span several
 * fields are tested only once those fields have been read. A station is built and stored only when
 * its fields, id and guid are good and each of its upgrades shows the player a change.
 */
#include "game/content/StationsContentLoader.hpp"

#include "game/content/ContentLoadContext.hpp"
#include "game/content/JsonNode.hpp"
#include "game/content/StationUpgradeCheck.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace civic::game {
namespace {

std::optional<StationBalanceData> ReadBalance(const JsonNode& node)
{
    if (!node.ExpectObject())
        return std::nullopt;
    // One flag gathers the outcome of all the fields, so several bad values can be reported at
    // once, and a single failure refuses the whole balance.
    bool ok = true;
    StationBalanceData::Fields fields;
    Take(node.Field("buyPrice").AsNonNegative(), fields.BuyPrice, ok);
    Take(node.Field("baseRevenue").AsNonNegative(), fields.BaseRevenue, ok);
    Take(node.Field("coefficientRevenue").AsPositiveFloat(), fields.CoefficientRevenue, ok);
    Take(node.Field("baseUpgradePrice").AsNonNegative(), fields.BaseUpgradePrice, ok);
    Take(node.Field("coefficientUpgradePrice").AsPositiveFloat(), fields.CoefficientUpgradePrice, ok);
    Take(node.Field("recycleTime").AsNonNegativeFloat(), fields.RecycleTime, ok);
    Take(node.Field("recycleTimeReduce").AsNonNegativeFloat(), fields.RecycleTimeReduce, ok);
    Take(node.Field("loadingTime").AsNonNegativeFloat(), fields.LoadingTime, ok);
    node.RejectUnknownFields();
    if (!ok)
        return std::nullopt;
    return StationBalanceData(fields);
}

// An empty list and an empty result differ: a station without the field has no stars and is fine,
// while an empty result means that some star or reward was refused.
std::optional<std::vector<StarDataContainer>> ReadStars(const JsonNode& node, ContentLoadContext& context)
{
    std::vector<StarDataContainer> stars;
    if (!node.Present())
        return stars;
    auto list = node.Elements();
    if (!list)
        return std::nullopt;
    bool ok = true;
    for (const auto& star : *list) {
        if (!star.ExpectObject()) {
            ok = false;
            continue;
        }
        auto rewardsNode = star.Field("rewards");
        auto rewards = rewardsNode.Elements();
        star.RejectUnknownFields();
        if (!rewards) {
            ok = false;
            continue;
        }
        // The loop carries on after this report, and the star is still appended below, but the
        // cleared flag refuses the whole list at the end.
        if (rewards->empty()) {
            rewardsNode.Report("a star must grant at least one reward");
            ok = false;
        }
        std::vector<std::shared_ptr<StarData>> rewardData;
        for (const auto& reward : *rewards) {
            if (!reward.ExpectObject()) {
                ok = false;
                continue;
            }
            auto guid = context.ReadGuid(reward.Field("guid"));
            auto typeNode = reward.Field("type");
            std::optional<StarRewardType> type;
            if (auto name = typeNode.AsName()) {
                type = ParseStarRewardType(*name);
                if (!type)
                    typeNode.Report(fmt::format("unknown reward type '{}' (expected Gem, StationSlot or x2Revenue)", *name));
            }
            auto iconNode = reward.Field("icon");
            // Icon, count and text may be left out and default to "", 1 and "". An empty optional
            // here therefore stands for a bad value, not a missing one.
            std::optional<std::string> icon = iconNode.Present() ? iconNode.AsString() : std::string();
            auto countNode = reward.Field("count");
            std::optional<int> count = countNode.Present() ? countNode.AsIntAtLeast(1) : 1;
            auto textNode = reward.Field("text");
            std::optional<std::string> text = textNode.Present() ? textNode.AsString() : std::string();
            reward.RejectUnknownFields();
            if (guid && type && icon && count && text)
                rewardData.push_back(std::make_shared<StarData>(*guid, *type, *icon, *count, *text));
            else
                ok = false;
        }
        stars.emplace_back(std::move(rewardData));
    }
    if (!ok)
        return std::nullopt;
    return stars;
}

} // namespace

void StationsContentLoader::Load(const nlohmann::json& document, ContentLoadContext& context)
{
    auto list = JsonNode(document, File, context.Errors).VersionedList("stations", "station");
    // A list without entries is treated like one that could not be read: it declares no station
    // ids, and the mark records that.
    if (!list || list->empty()) {
        context.DeclaredStations.MarkUnreadable();
        return;
    }
    // Maps a fraction and station index to the path of the first station that claimed them, so
    // that a clash can name the other station.
    std::map<std::pair<std::string, int>, std::string> indices;
    for (const auto& node : *list) {
        if (!node.ExpectObject()) {
            context.DeclaredStations.MarkIdUnreadable();
            continue;
        }
        bool ok = true;
        auto id = context.DeclaredStations.Read(node.Field("id"), "station id");
        auto guid = context.ReadGuid(node.Field("guid"));

        StationData::Fields fields;
        auto fractionNode = node.Field("fraction");
        auto fractionId = fractionNode.AsName();
        if (fractionId) {
            fields.FractionConfig = context.Database.FindFraction(*fractionId);
            if (!fields.FractionConfig && !context.DeclaredFractions.Covers(*fractionId))
                fractionNode.Report(fmt::format("unknown fraction '{}'", *fractionId));
        }
        // A fraction that is declared but did not load fails here without a second report.
        ok = ok && fields.FractionConfig;

        auto indexNode = node.Field("stationIndex");
        // Two stations of one fraction that both leave the index out both get 1, and the second is
        // then reported as a clash.
        Take(indexNode.Present() ? indexNode.AsIntAtLeast(1) : 1, fields.StationIndex, ok);
        Take(node.Field("maxLevel").AsIntAtLeast(1), fields.MaxLevel, ok);
        auto coefficientNode = node.Field("problemAppearCoefficient");
        Take(coefficientNode.Present() ? coefficientNode.AsFloatAtLeast(1) : 1.0f, fields.ProblemAppearCoefficient, ok);

        auto balance = ReadBalance(node.Field("balance"));
        if (balance)
            fields.StationBalanceData = *balance;
        else
            ok = false;

        auto starsNode = node.Field("stars");
        Take(ReadStars(starsNode, context), fields.StarsData, ok);
        node.RejectUnknownFields();

        const int starCount = static_cast<int>(fields.StarsData.size());
        // Tested only if the fields are good, as both numbers must have been read. With a maximum
        // level of 3, three stars pass and four are refused.
        if (ok && starCount > fields.MaxLevel) {
            starsNode.Report(fmt::format("{} stars need a maximum level of at least {} (with fewer levels every star is earned at once)",
                                         starCount, starCount));
            ok = false;
        }
        // A station with a bad field does not claim its index. The id and guid are not asked for
        // yet, so a station that lacks only those still claims it.
        if (ok && fractionId) {
            auto [other, inserted] = indices.emplace(std::pair{*fractionId, fields.StationIndex}, node.Path());
            if (!inserted) {
                (indexNode.Present() ? indexNode : node)
                    .Report(fmt::format("fraction '{}' already has a station with index {} ({})", *fractionId,
                                        fields.StationIndex, other->second));
                ok = false;
            }
        }
        if (ok && id && guid) {
            auto station = std::make_shared<StationData>(*guid, std::move(fields));
            station->Validate();
            // The check needs a built station, because it works from the revenue and stars at each
            // level. It runs before the station is stored, and its message points at the balance,
            // where the values to raise are found.
            if (auto silent = StationUpgradeCheck::Describe(StationUpgradeCheck::SilentUpgrades(*station));
                !silent.empty()) {
                node.Field("balance").Report(silent);
                continue;
            }
            context.Database.Stations.push_back({*id, std::move(station)});
        } else {
            context.DeclaredStations.MarkBroken();
        }
    }
}

} // namespace civic::game
