/*
 * Turns the crate board's JSON document into a CrateBoardDesign and checks it against the
 * hidden-object kinds already in the database, so those must be loaded first. Past the opening
 * checks, one `ok` flag runs through the whole load: a problem clears it but reading mostly goes
 * on, so a single pass can report many. The design is stored only if the flag still holds at the
 * end; otherwise the database stays as it was. Pivots are read before crates because a crate's
 * copies are counted against them.
 */
#include "game/content/CratesContentLoader.hpp"

#include "game/content/ContentLoadContext.hpp"
#include "game/content/JsonNode.hpp"
#include "game/crates/CrateBoardDesign.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace civic::game {

void CratesContentLoader::Load(const nlohmann::json& document, ContentLoadContext& context)
{
    JsonNode root(document, File, context.Errors);
    if (!root.ExpectObject())
        return;
    root.CheckVersion();
    // RejectUnknownFields takes no list of names, so an object's fields are asked for before it is
    // called; a new field must be read above that call too.
    auto board = root.Field("board");
    auto cratesNode = root.Field("crates");
    auto crates = cratesNode.Elements();
    auto pivots = root.Field("pivots").Elements();
    root.RejectUnknownFields();
    // Without the kinds no spawn could be judged, so loading ends here. The check comes after the
    // top-level fields, so a problem found in them is still reported.
    if (!context.Database.HiddenObjects) {
        root.Report("the crate board needs hiddenobjects.json: its kinds are the board's templates");
        return;
    }
    const auto& kinds = context.Database.HiddenObjects->Kinds;

    bool ok = true;
    CrateBoardDesign design;
    if (board.ExpectObject()) {
        Take(board.Field("picture").AsName(), design.Picture, ok);
        Take(board.Field("area").AsRect(), design.Area, ok);
        auto camera = board.Field("camera");
        if (camera.ExpectObject()) {
            Take(camera.Field("minOrthographicSize").AsPositiveFloat(), design.MinOrthographicSize, ok);
            Take(camera.Field("maxOrthographicSize").AsPositiveFloat(), design.MaxOrthographicSize, ok);
            auto size = camera.Field("orthographicSize");
            Take(size.AsPositiveFloat(), design.OrthographicSize, ok);
            Take(camera.Field("worldLimit").AsRect(), design.WorldLimit, ok);
            Take(camera.Field("travelCameraPosition").AsPosition(), design.TravelCameraPosition, ok);
            camera.RejectUnknownFields();
            // Compared only while `ok` holds, since a size that could not be read would be
            // compared by whatever the design held before. The ends count as inside: with 3 and 8
            // as limits, 3, 5 and 8 pass and 9 is reported.
            if (ok && !(design.MinOrthographicSize <= design.OrthographicSize
                        && design.OrthographicSize <= design.MaxOrthographicSize)) {
                size.Report("must lie between minOrthographicSize and maxOrthographicSize");
                ok = false;
            }
        } else {
            ok = false;
        }
        board.RejectUnknownFields();
    } else {
        ok = false;
    }

    if (pivots)
        for (const auto& node : *pivots) {
            if (auto position = node.AsPosition())
                design.Pivots.push_back(*position);
            else
                ok = false;
        }
    else
        ok = false;

    // An empty list gets its own message here; one that could not be read just clears `ok` in the
    // last else below.
    if (crates && crates->empty()) {
        cratesNode.Report("must list at least one crate");
        ok = false;
    }
    // Lives outside the loop, so an id must be unique across all crates of the board.
    JsonNode::SeenIds ids;
    if (crates)
        for (const auto& node : *crates) {
            if (!node.ExpectObject()) {
                ok = false;
                continue;
            }
            CrateBoardDesign::Crate crate;
            Take(node.Field("id").AsUniqueName("crate id", ids), crate.Id, ok);
            Take(node.Field("position").AsPosition(), crate.Position, ok);
            auto spawnsNode = node.Field("spawns");
            auto spawns = spawnsNode.Elements();
            node.RejectUnknownFields();
            // Dropping the crate here loses nothing, as the cleared flag already keeps the design
            // from being stored.
            if (!spawns) {
                ok = false;
                continue;
            }
            if (spawns->empty()) {
                spawnsNode.Report("must list at least one kind");
                ok = false;
            }
            // Starts afresh for every crate: two crates may hold the same kind, but one crate may
            // not list it twice.
            std::set<HiddenObjectName> seen;
            int copies = 0;
            for (const auto& spawnNode : *spawns) {
                if (!spawnNode.ExpectObject()) {
                    ok = false;
                    continue;
                }
                CrateBoardDesign::Spawn spawn;
                auto kindNode = spawnNode.Field("kind");
                if (auto kind = kindNode.AsName()) {
                    auto name = ParseHiddenObjectName(*kind);
                    // The test of `name` comes first, so the lambda dereferences it only when the
                    // text was a known name.
                    const bool templated = name && std::any_of(kinds.begin(), kinds.end(),
                                                               [&](const auto& k) { return k.Name == *name; });
                    // The order of the branches matters: `insert` comes last, so a kind enters
                    // `seen` only once it is known and has a template. `None` is refused although
                    // it is a value of the enum.
                    if (!name || *name == HiddenObjectName::None) {
                        kindNode.Report(fmt::format("unknown hidden-object kind '{}'", *kind));
                        ok = false;
                    } else if (!templated) {
                        kindNode.Report(fmt::format("kind '{}' has no template: hiddenobjects.json does not list it", *kind));
                        ok = false;
                    } else if (!seen.insert(*name).second) {
                        kindNode.Report(fmt::format("kind '{}' is listed twice", *kind));
                        ok = false;
                    } else {
                        spawn.Kind = *name;
                    }
                } else {
                    ok = false;
                }
                Take(spawnNode.Field("count").AsIntAtLeast(1), spawn.Count, ok);
                spawnNode.RejectUnknownFields();
                copies += spawn.Count;
                crate.Spawns.push_back(spawn);
            }
            // The limit holds for each crate by itself, not for the board's sum. Counts of 3 and 4
            // make 7 copies, which fit 7 pivots but are reported with 6.
            if (copies > static_cast<int>(design.Pivots.size())) {
                spawnsNode.Report(fmt::format("{} copies, but the board has {} spawn points", copies, design.Pivots.size()));
                ok = false;
            }
            design.Crates.push_back(std::move(crate));
        }
    else
        ok = false;

    // Moved in as a whole, so the database never holds a partly read board.
    if (ok)
        context.Database.CrateBoard = std::move(design);
}

} // namespace civic::game
