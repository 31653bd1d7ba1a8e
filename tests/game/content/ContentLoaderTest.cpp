/*
 * Holds the content loader to its promises: the shipped and fixture cities load with their ids
 * resolved, and a broken document is refused with a line naming the file and the JSON path. The
 * fixture files are parsed into JSON documents, a test edits one value, and the documents are
 * written back to text and handed to ContentLoader::Parse; the returned LoadResult carries either
 * a database or error lines. The task, upgrade and general rules are tables of such edits run by
 * one shared helper. The remaining tests pass raw text, a folder on disk or a reader of their own,
 * for faults that a parsed document cannot hold.
 */
#include "game/content/ContentLoader.hpp"

#include "engine/Files.hpp"
#include "game/save/SaveManager.hpp"
#include "game/tasks/BuyStationPlaceTaskData.hpp"
#include "game/tasks/ResolveProblemTaskData.hpp"
#include "game/tasks/TaskDataContainer.hpp"
#include "game/tasks/UpgradeStationPlaceTaskData.hpp"
#include "game/upgrades/CarsSpeedMultiplierItemData.hpp"
#include "support/TestApp.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <typeinfo>
#include <string>
#include <vector>

namespace civic::game {
namespace {

using nlohmann::json;

// CIVIC_TEST_FIXTURES comes from the build, so the tests find the fixture whatever directory they
// are started in. The tests read from this folder and never write to it; a test that needs a
// folder with files left out builds its own temporary one.
const std::filesystem::path FixtureFolder = std::filesystem::path(CIVIC_TEST_FIXTURES) / "city";

// Records a failed read as a test failure that shows the reader's own message, then still returns
// a string. It cannot use ASSERT_TRUE, because a fatal gtest assertion returns without a value and
// so compiles only in functions returning void.
std::string ReadText(const std::filesystem::path& path)
{
    // Declared before the read because ReadFile writes the reason for a failure through this
    // pointer, and the expectation below prints it.
    std::string error;
    auto text = engine::ReadFile(path, &error);
    EXPECT_TRUE(text.has_value()) << error;
    return text.value_or("");
}

/// The fixture city as parsed documents, so that a test can break one thing and load the result.
struct FixtureDocuments {
    // These initialisers read and parse the files each time a FixtureDocuments is built, so two
    // objects share nothing and an edit to one cannot leak into the next. A file that is not valid
    // JSON makes json::parse throw here, before any loader code runs.
    json Fractions = json::parse(ReadText(FixtureFolder / "fractions.json"));
    json Abilities = json::parse(ReadText(FixtureFolder / "abilities.json"));
    json Stations = json::parse(ReadText(FixtureFolder / "stations.json"));
    json City = json::parse(ReadText(FixtureFolder / "city.json"));
    json Tasks = json::parse(ReadText(FixtureFolder / "tasks.json"));
    json Upgrades = json::parse(ReadText(FixtureFolder / "upgrades.json"));

    // Writes the documents back to text so that an edit passes through the same parsing as a real
    // file. dump() without arguments puts the whole document on one line and json keeps its keys
    // sorted, so positions in the fixture files are lost: tests that use this expect JSON paths,
    // not line numbers. A key given twice cannot be expressed this way either, as a json object
    // holds one value per key.
    LoadResult Load() const
    {
        // The texts are matched to files by position alone: fractions, abilities, stations, city,
        // tasks, upgrades. Swapping two would still compile and would report faults under the
        // wrong file name. The audio and video texts come after these and are not passed; the
        // unchanged fixture has to load without them.
        return ContentLoader::Parse(
            {Fractions.dump(), Abilities.dump(), Stations.dump(), City.dump(), Tasks.dump(), Upgrades.dump()});
    }
};

// Puts a line break and an indent before each line instead of between lines, so the list can be
// appended straight to a message such as "got" and starts on a line of its own. No errors add
// nothing to the message.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += "\n  " + line;
    return text;
}

// Looks for the expected text as one complete line anywhere among the errors. Order does not
// matter and further lines are allowed, so a test built on this proves that a fault is reported,
// not that it is reported alone.
bool HasLine(const LoadResult& result, const std::string& expected)
{
    return std::ranges::any_of(result.Errors, [&](const std::string& line) { return line == expected; });
}

// The looser form, for lines whose tail the test does not want to fix, such as a parser's wording
// after "syntax error". As with HasLine, other errors may stand beside the match.
bool HasLineStartingWith(const LoadResult& result, const std::string& prefix)
{
    return std::ranges::any_of(result.Errors, [&](const std::string& line) { return line.starts_with(prefix); });
}

// Pins what the rest of the game assumes about the shipped content. Editing the data can break
// this test without any change to the code, for instance by reordering the first two fractions or
// zones.
TEST(ContentLoader, DefaultContentLoadsWithoutErrors)
{
    const LoadResult result = ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
    // This must be fatal: the lines below dereference Database, which is there to use only when
    // the load succeeded.
    ASSERT_TRUE(result.Succeeded()) << Joined(result.Errors);
    EXPECT_TRUE(result.Errors.empty());

    const ContentDatabase& content = *result.Database;
    const CityMap& city = content.City;
    // Also fatal, since the next two lines index the first two fractions. The same guard stands
    // before the zones are indexed.
    ASSERT_GE(content.Fractions.size(), 2u);
    EXPECT_EQ(content.Fractions[0].Id, "recycling");
    EXPECT_EQ(content.Fractions[1].Id, "police");
    ASSERT_GE(city.Zones.size(), 2u);
    // The tutorial tops the cash up to the price of the second zone's station: it must be the police.
    EXPECT_EQ(city.Zones[1].StationPlace.StationData->FractionConfig(), content.FindFraction("police"));
    // Compares pointers, not names: the station must refer to the very fraction object that the
    // database hands out for this id, not to an equal copy.
    EXPECT_EQ(city.Zones[0].StationPlace.StationData->FractionConfig(), content.FindFraction("recycling"));
    EXPECT_TRUE(city.Zones[0].IsUnlockedByStart);
    EXPECT_TRUE(city.Zones[0].StationPlace.IsTutorialStation);
    // A new player has to be able to afford the first station, or the game could not begin. A
    // price exactly equal to the starting cash is still allowed.
    EXPECT_LE(city.Zones[0].StationPlace.StationData->StationBalanceData().BuyPrice(), SaveManager::StartCurrency);
}

// Each zone's station must cost strictly more than that of the zone before it in the list; two
// equal prices in a row fail. The loader's own rule for this price is just that it is not
// negative, so this is a demand on the shipped data and not on content in general.
TEST(ContentLoader, DefaultCityPricesGrowAlongTheChain)
{
    const LoadResult result = ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
    ASSERT_TRUE(result.Succeeded()) << Joined(result.Errors);
    const auto& zones = result.Database->City.Zones;
    // Starts at the second zone because each step looks back at z - 1, which would wrap round to a
    // huge index for an unsigned zero.
    for (std::size_t z = 1; z < zones.size(); ++z)
        EXPECT_GT(zones[z].StationPlace.StationData->StationBalanceData().BuyPrice(),
                  zones[z - 1].StationPlace.StationData->StationBalanceData().BuyPrice())
            << zones[z].ZoneName;
}

// Checks that the ids written in the files come out as pointers and indices that lead to the right
// objects, and that fields left out get their defaults. The expected values are copies of the
// fixture files, so an edit there has to be repeated here.
TEST(ContentLoader, FixtureLoadsWithReferencesResolved)
{
    const LoadResult result = ContentLoader::LoadFolder(FixtureFolder);
    ASSERT_TRUE(result.Succeeded()) << Joined(result.Errors);
    const ContentDatabase& content = *result.Database;
    const CityMap& city = content.City;

    auto recycling = content.FindFraction("recycling");
    ASSERT_TRUE(recycling);
    EXPECT_EQ(recycling->GUID().ID(), "f1000000000000000000000000000001");
    EXPECT_EQ(recycling->Name(), "Recycling");
    EXPECT_EQ(recycling->SkinCarName(), "garbage_truck");
    // An id that no fraction has gives a null pointer rather than an error, so callers have to
    // test the result before using it.
    EXPECT_EQ(content.FindFraction("fire"), nullptr);

    auto police = content.FindStation("police_1");
    ASSERT_TRUE(police);
    // Another check of identity: the station must hold the database's own fraction object, which
    // the loader looked up from the id in stations.json.
    EXPECT_EQ(police->FractionConfig(), content.FindFraction("police"));
    EXPECT_EQ(police->StationIndex(), 1) << "left out, the index is 1";
    EXPECT_FLOAT_EQ(police->ProblemAppearCoefficient(), 1.0f) << "left out, the coefficient is 1";
    EXPECT_EQ(police->StarsData()[0].StarsData()[0]->RewardIcon(), "") << "a reward without an icon is not shown";
    EXPECT_EQ(content.FindStation("recycling_1")->StarsData()[2].StarsData()[0]->RewardCount(), 1);
    EXPECT_EQ(content.FindStation("recycling_1")->Test().BuyPriceConverted(), "3");

    ASSERT_EQ(city.Zones.size(), 3u);
    // Prerequisites are stored as indices into city.Zones, not as names. The three zones form a
    // chain, Harbor 0, Hill 1 and Peak 2, so Hill holds 0 and Peak holds 1. Harbor has none, which
    // is an empty optional; an index of 0 would mean that it needs itself.
    EXPECT_EQ(city.Zones[0].PrerequisiteZone, std::nullopt);
    EXPECT_EQ(city.Zones[1].PrerequisiteZone, 0u);
    EXPECT_EQ(city.Zones[2].PrerequisiteZone, 1u);
    EXPECT_EQ(city.Zones[2].UnlockAreaPlacement, 0u);
    // The zone open from the start has no cloud, while a locked zone must have one; the mutation
    // table below removes Hill's cloud and expects an error. The check for Hill is fatal because
    // the next line reads through the optional.
    EXPECT_FALSE(city.Zones[0].CloudAnimation.has_value());
    ASSERT_TRUE(city.Zones[1].CloudAnimation.has_value());
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // without them the comma in {6, 3} would split the value into two macro arguments.
    EXPECT_EQ(city.Zones[1].CloudAnimation->Size, (engine::Vec2{6, 3}));
    EXPECT_EQ(city.Zones[2].StationPlace.StationData, content.FindStation("recycling_2"));

    const auto& area = city.AreaPlacements.at(0);
    EXPECT_EQ(area.Guid.ID(), "a0000000000000000000000000000001");
    // A station named by id in the file becomes the index of the zone whose place holds it. The
    // area leads to recycling_2, which stands in zone 2, hence 2; the required stations are those
    // of zones 0 and 1, in the order the file lists them.
    EXPECT_EQ(area.StationPlaceToGo, 2u);
    EXPECT_EQ(area.RequiredStationPlaces, (std::vector<std::size_t>{0, 1}));
    ASSERT_TRUE(area.Data);
    // The area's data object carries the same GUID as the placement itself, so either of them can
    // be used to identify the area.
    EXPECT_EQ(area.Data->GUID(), area.Guid);
    EXPECT_DOUBLE_EQ(area.Data->Cost(), 100);
    EXPECT_EQ(area.Data->ConvertedCost(), "100");
    EXPECT_EQ(area.Data->LockedIcon(), "area_locked");
    EXPECT_EQ(area.Data->UnlockedIcon(), "area_unlocked");

    const auto& slot = city.Zones[0].StationPlace.StationSlotItem.at(1);
    // ConnectedRoadSegment is an index into the list of segments for the whole city, not into the
    // zone's own list, so it has to be looked up in city.RoadSegments.
    EXPECT_EQ(city.RoadSegments.at(slot.ConnectedRoadSegment).Id, "h1");
    EXPECT_EQ(slot.StationAnimationType, StationAnimationType::Station2);
    EXPECT_EQ(slot.CarStopPoint, (engine::Vec3{1.8f, 0.7f, 0}));

    // Two lookups in a row: the zone's list gives the city-wide index of its third segment, and
    // that index gives the segment. Using the zone's position 2 directly on the city's list would
    // be right only by luck, for zones whose segments happen to come first.
    const auto& h2 = city.RoadSegments.at(city.Zones[0].RoadSegments.at(2));
    ASSERT_EQ(h2.Neighbors.size(), 2u);
    EXPECT_EQ(city.RoadSegments[h2.Neighbors[0]].Id, "h1");
    EXPECT_EQ(city.RoadSegments[h2.Neighbors[1]].Id, "k0");
    // The segment k0 belongs to the next zone, so h2 points forward to something that comes later
    // in city.json. Neighbour ids can therefore be resolved only after the segments of the later
    // zones are known.
    EXPECT_EQ(city.RoadSegments[h2.Neighbors[1]].Zone, 1u);

    EXPECT_FLOAT_EQ(city.Zones[0].Locations[0].ProblemDuration, 30.0f) << "left out, a problem waits 30 s";
    EXPECT_FLOAT_EQ(city.Zones[0].Locations[1].ProblemDuration, 20.0f);
    EXPECT_EQ(city.Camera.PreviewCameraStart, (engine::Vec3{2, 8, -10}));
    EXPECT_EQ(city.Camera.BigWorldLimit, (engine::Rect{-2, -2, 8, 12}));
    EXPECT_FLOAT_EQ(city.Car.InitialSpeed, 5.0f);
}

// One edit of the otherwise valid fixture and the error it must cause.
struct Mutation {
    // Shown when a case fails. The expectations sit in a shared helper, so gtest's own file and
    // line would not tell which case it was.
    const char* What;
    // Receives all the documents, not just the one it breaks, because a fault can span files: one
    // upgrade case copies its GUID out of the stations document.
    std::function<void(FixtureDocuments&)> Apply;
    // The complete error line, or just its beginning when the table is run with Match::Start.
    std::string Expected;
};

// Whole is the default and the stricter choice, as it also fixes the wording that follows the
// path. Start accepts any ending.
enum class Match { Whole, Start };

/// Each mutation of the fixture fails to load and reports its line (whole, or as its start).
void ExpectEachProblem(const std::vector<Mutation>& cases, Match match = Match::Whole)
{
    // The checks in this loop are non-fatal on purpose, so that one run shows every case that went
    // wrong and not merely the first.
    for (const auto& c : cases) {
        // Built anew for each case, which costs six file reads but keeps the edits of earlier
        // cases out. With a shared object the faults would pile up, and a later case could pass or
        // fail because of an older edit.
        FixtureDocuments documents;
        c.Apply(documents);
        const LoadResult result = documents.Load();
        EXPECT_FALSE(result.Succeeded()) << c.What;
        // Success is checked apart from the message: a loader that reported the line but still
        // returned a database would fail on the line above, and one that refused the content for
        // some other reason fails here.
        const bool found = match == Match::Whole ? HasLine(result, c.Expected) : HasLineStartingWith(result, c.Expected);
        EXPECT_TRUE(found) << c.What << ": expected\n  " << c.Expected << "\ngot" << Joined(result.Errors);
    }
}

// Indices in the expected paths count from zero, as in the edits themselves: changing
// zones[1].roadSegments[0] must be reported under exactly that path. A change to the wording of a
// loader message has to be made here too, because whole lines are compared.
TEST(ContentLoader, ReportsEachProblemWithFileAndPath)
{
    // Indexing a json object with a new key adds that key, which is how the misspelt-field cases
    // work; a typing mistake in any other edit would likewise add a field instead of failing. An
    // empty list is spelt json::array() because empty braces do not produce an array. Some edits
    // appear twice: giving zones[2] the station police_1 both places that station twice and leaves
    // recycling_2 without a place, and one load must report both.
    const std::vector<Mutation> cases = {
        // references
        {"slot road", [](auto& d) { d.City["zones"][0]["stationPlace"]["slots"][1]["road"] = "r_9_9"; },
         "city.json: zones[0].stationPlace.slots[1].road: unknown road segment 'r_9_9'"},
        {"neighbour", [](auto& d) { d.City["zones"][1]["roadSegments"][0]["neighbors"][0] = "zz"; },
         "city.json: zones[1].roadSegments[0].neighbors[0]: unknown road segment 'zz'"},
        {"neighbour to itself", [](auto& d) { d.City["zones"][1]["roadSegments"][0]["neighbors"][0] = "k0"; },
         "city.json: zones[1].roadSegments[0].neighbors[0]: a segment cannot lead to itself"},
        {"neighbour twice", [](auto& d) { d.City["zones"][0]["roadSegments"][1]["neighbors"] = {"h0", "h2", "h0"}; },
         "city.json: zones[0].roadSegments[1].neighbors[2]: 'h0' is listed twice"},
        {"silent upgrade",
         [](auto& d) { d.Stations["stations"][1]["balance"]["coefficientRevenue"] = 1.01; },
         "stations.json: stations[1].balance: the upgrade from level 2 to 3 changes nothing the station panel shows (the "
         "revenue per job reads the same and no star is earned); raise baseRevenue or coefficientRevenue"},
        {"station fraction", [](auto& d) { d.Stations["stations"][1]["fraction"] = "fire"; },
         "stations.json: stations[1].fraction: unknown fraction 'fire'"},
        {"place station", [](auto& d) { d.City["zones"][2]["stationPlace"]["station"] = "fire_1"; },
         "city.json: zones[2].stationPlace.station: unknown station 'fire_1'"},
        {"prerequisite", [](auto& d) { d.City["zones"][2]["prerequisite"] = "Valley"; },
         "city.json: zones[2].prerequisite: unknown zone 'Valley'"},
        {"prerequisite order", [](auto& d) { d.City["zones"][1]["prerequisite"] = "Peak"; },
         "city.json: zones[1].prerequisite: prerequisite zone 'Peak' must come before this zone in the list"},
        {"own prerequisite", [](auto& d) { d.City["zones"][1]["prerequisite"] = "Hill"; },
         "city.json: zones[1].prerequisite: a zone cannot be its own prerequisite"},
        {"area of a zone", [](auto& d) { d.City["zones"][2]["unlockAreaPlacement"] = "bridge"; },
         "city.json: zones[2].unlockAreaPlacement: unknown area placement 'bridge'"},
        {"required station", [](auto& d) { d.City["areaPlacements"][0]["requiredStationPlaces"][1] = "nope"; },
         "city.json: areaPlacements[0].requiredStationPlaces[1]: unknown station 'nope'"},
        {"station placed twice",
         [](auto& d) { d.City["zones"][2]["stationPlace"]["station"] = "police_1"; },
         "city.json: zones[2].stationPlace.station: station 'police_1' already has a station place in zones[1]"},
        {"station without a place",
         [](auto& d) { d.City["zones"][2]["stationPlace"]["station"] = "police_1"; },
         "city.json: areaPlacements[0].stationPlaceToGo: station 'recycling_2' has no station place in this city"},
        // identifiers
        {"duplicate GUID", [](auto& d) { d.Stations["stations"][1]["guid"] = "5a000000000000000000000000000001"; },
         "stations.json: stations[1].guid: duplicate GUID '5a000000000000000000000000000001' (also at stations.json: "
         "stations[0].guid)"},
        {"GUID shared across files", [](auto& d) { d.City["areaPlacements"][0]["guid"] = "f1000000000000000000000000000001"; },
         "city.json: areaPlacements[0].guid: duplicate GUID 'f1000000000000000000000000000001' (also at fractions.json: "
         "fractions[0].guid)"},
        {"star GUID", [](auto& d) { d.Stations["stations"][2]["stars"][0]["rewards"][0]["guid"] = "5b000000000000000000000000000001"; },
         "stations.json: stations[2].stars[0].rewards[0].guid: duplicate GUID '5b000000000000000000000000000001' (also at "
         "stations.json: stations[0].stars[0].rewards[0].guid)"},
        {"upper-case GUID", [](auto& d) { d.Fractions["fractions"][1]["guid"] = "F1000000000000000000000000000002"; },
         "fractions.json: fractions[1].guid: malformed GUID 'F1000000000000000000000000000002' (expected 32 lowercase "
         "hexadecimal digits)"},
        {"GUID with hyphens", [](auto& d) { d.Abilities["abilityDescriptions"]["guid"] = "ab000000-0000-0000-0000-000000000001"; },
         "abilities.json: abilityDescriptions.guid: malformed GUID 'ab000000-0000-0000-0000-000000000001' (expected 32 "
         "lowercase hexadecimal digits)"},
        {"duplicate zone", [](auto& d) { d.City["zones"][1]["name"] = "Harbor"; },
         "city.json: zones[1].name: duplicate zone name 'Harbor' (also at zones[0].name)"},
        {"duplicate segment", [](auto& d) { d.City["zones"][1]["roadSegments"][1]["id"] = "h0"; },
         "city.json: zones[1].roadSegments[1].id: duplicate road segment id 'h0' (also at zones[0].roadSegments[0].id)"},
        {"duplicate location", [](auto& d) { d.City["zones"][2]["locations"][0]["id"] = "harbor_2"; },
         "city.json: zones[2].locations[0].id: duplicate location id 'harbor_2' (also at zones[0].locations[1].id)"},
        {"duplicate station index", [](auto& d) { d.Stations["stations"][2]["stationIndex"] = 1; },
         "stations.json: stations[2].stationIndex: fraction 'recycling' already has a station with index 1 (stations[0])"},
        // numbers in range
        {"negative price", [](auto& d) { d.Stations["stations"][0]["balance"]["buyPrice"] = -3; },
         "stations.json: stations[0].balance.buyPrice: must not be negative"},
        {"negative time", [](auto& d) { d.Stations["stations"][1]["balance"]["loadingTime"] = -0.5; },
         "stations.json: stations[1].balance.loadingTime: must not be negative"},
        {"negative area cost", [](auto& d) { d.City["areaPlacements"][0]["cost"] = -100; },
         "city.json: areaPlacements[0].cost: must not be negative"},
        {"area needs a station behind it", [](auto& d) { d.City["areaPlacements"][0]["requiredStationPlaces"][1] = "recycling_2"; },
         "city.json: areaPlacements[0].requiredStationPlaces[1]: station 'recycling_2' stands behind this area placement "
         "and could never reach its maximum level before the area is bought"},
        {"zero coefficient", [](auto& d) { d.Stations["stations"][0]["balance"]["coefficientRevenue"] = 0; },
         "stations.json: stations[0].balance.coefficientRevenue: must be positive"},
        {"problem duration", [](auto& d) { d.City["zones"][0]["locations"][1]["problemDuration"] = 0; },
         "city.json: zones[0].locations[1].problemDuration: must be positive"},
        {"station index", [](auto& d) { d.Stations["stations"][0]["stationIndex"] = 0; },
         "stations.json: stations[0].stationIndex: must be at least 1"},
        {"problem coefficient", [](auto& d) { d.Stations["stations"][0]["problemAppearCoefficient"] = 0.5; },
         "stations.json: stations[0].problemAppearCoefficient: must be at least 1"},
        {"reward count", [](auto& d) { d.Stations["stations"][0]["stars"][1]["rewards"][0]["count"] = 0; },
         "stations.json: stations[0].stars[1].rewards[0].count: must be at least 1"},
        {"max level", [](auto& d) { d.Stations["stations"][0]["maxLevel"] = 0; },
         "stations.json: stations[0].maxLevel: must be at least 1"},
        {"more stars than levels", [](auto& d) { d.Stations["stations"][0]["maxLevel"] = 2; },
         "stations.json: stations[0].stars: 3 stars need a maximum level of at least 3 (with fewer levels every star is "
         "earned at once)"},
        {"car speed", [](auto& d) { d.City["car"]["initialSpeed"] = 0; }, "city.json: car.initialSpeed: must be positive"},
        {"zoom above its range", [](auto& d) { d.City["camera"]["world"]["orthographicSize"] = 10; },
         "city.json: camera.world.orthographicSize: must lie between minOrthographicSize and maxOrthographicSize"},
        {"empty limit", [](auto& d) { d.City["camera"]["bigWorldLimit"]["width"] = 0; },
         "city.json: camera.bigWorldLimit.width: must be positive"},
        // roads
        {"stop point off the road", [](auto& d) { d.City["zones"][1]["locations"][0]["carStopPoint"] = {4, 4.5}; },
         "city.json: zones[1].locations[0].carStopPoint: not on a road: the nearest segment of this zone or the zones it needs "
         "first, 'k0', is 0.50 away"},
        {"stop point on a later zone's road", [](auto& d) { d.City["zones"][0]["locations"][0]["carStopPoint"] = {2, 4}; },
         "city.json: zones[0].locations[0].carStopPoint: not on a road: the nearest segment of this zone or the zones it needs "
         "first, 'h1', is 4.00 away"},
        {"slot far from its road", [](auto& d) { d.City["zones"][0]["stationPlace"]["slots"][1]["road"] = "k1"; },
         "city.json: zones[0].stationPlace.slots[1].road: road segment 'k1' is 3.31 away from the car stop point (at most 2.5)"},
        {"location out of reach", [](auto& d) { d.City["zones"][1]["roadSegments"][1]["neighbors"] = {"h1"}; },
         "city.json: zones[0].stationPlace.slots[0]: no route from road segment 'h0' (nearest the car stop point) to location "
         "'peak_1' of zone 'Peak'"},
        {"no way home", [](auto& d) { d.City["zones"][2]["roadSegments"][0]["neighbors"] = json::array(); },
         "city.json: zones[0].stationPlace.slots[0]: no route back to its road segment 'h0' from location 'peak_1' of zone 'Peak'"},
        {"later station cut off from earlier zones", [](auto& d) { d.City["zones"][2]["roadSegments"][0]["neighbors"] = json::array(); },
         "city.json: zones[2].stationPlace.slots[0]: no route from road segment 'p0' (nearest the car stop point) to locations "
         "'harbor_1', 'harbor_2', 'harbor_3' of zone 'Harbor'"},
        {"one-way dead end", [](auto& d) { d.City["zones"][1]["roadSegments"][0]["neighbors"] = json::array(); },
         "city.json: zones[0].stationPlace.slots[0]: no route back to its road segment 'h0' from location 'hill_1' of zone 'Hill'"},
        {"too few slots", [](auto& d) { d.City["zones"][1]["stationPlace"]["slots"].erase(1); },
         "city.json: zones[1].stationPlace.slots: the station can have up to 2 slots (one plus its slot rewards) but only 1 is "
         "placed"},
        {"no slot", [](auto& d) { d.City["zones"][2]["stationPlace"]["slots"] = json::array(); },
         "city.json: zones[2].stationPlace.slots: a station place needs at least one slot"},
        {"animation type", [](auto& d) { d.City["zones"][0]["stationPlace"]["slots"][0]["animationType"] = "Station4"; },
         "city.json: zones[0].stationPlace.slots[0].animationType: unknown animation type 'Station4' (expected Station1, "
         "Station2 or Station3)"},
        // zones
        {"cloud", [](auto& d) { d.City["zones"][1].erase("cloud"); },
         "city.json: zones[1].cloud: missing (every zone that is not unlocked by start is covered by a cloud)"},
        {"no start zone", [](auto& d) { d.City["zones"][0]["unlockedByStart"] = false; },
         "city.json: zones: no zone is unlocked by start"},
        {"area without prerequisite", [](auto& d) { d.City["zones"][2].erase("prerequisite"); },
         "city.json: zones[2].unlockAreaPlacement: has no effect on a zone without a prerequisite zone, which is always "
         "accessible"},
        {"two tutorial stations", [](auto& d) { d.City["zones"][1]["stationPlace"]["isTutorialStation"] = true; },
         "city.json: zones[1].stationPlace.isTutorialStation: only one station place can be the tutorial station (also "
         "zones[0].stationPlace.isTutorialStation)"},
        // form
        {"missing field", [](auto& d) { d.City["zones"][1]["stationPlace"].erase("position"); },
         "city.json: zones[1].stationPlace.position: missing"},
        {"wrong type", [](auto& d) { d.City["car"]["initialSpeed"] = "fast"; },
         "city.json: car.initialSpeed: expected a number, found a string"},
        {"fraction where a whole number belongs", [](auto& d) { d.Stations["stations"][0]["maxLevel"] = 2.5; },
         "stations.json: stations[0].maxLevel: expected a whole number, found a number"},
        {"misspelt field", [](auto& d) { d.City["zones"][0]["roadSegments"][0]["neighbours"] = json::array(); },
         "city.json: zones[0].roadSegments[0].neighbours: unknown field"},
        {"bad position", [](auto& d) { d.City["zones"][0]["hiddenObjectLocations"][0] = {1, 2, 3, 4}; },
         "city.json: zones[0].hiddenObjectLocations[0]: expected a position [x, y] or [x, y, z], found 4 values"},
        {"empty name", [](auto& d) { d.Fractions["fractions"][0]["name"] = ""; }, "fractions.json: fractions[0].name: must not be empty"},
        {"version", [](auto& d) { d.Fractions["version"] = 2; },
         "fractions.json: version: unsupported version 2 (this game reads version 1)"},
        {"reward type", [](auto& d) { d.Stations["stations"][0]["stars"][0]["rewards"][0]["type"] = "Key"; },
         "stations.json: stations[0].stars[0].rewards[0].type: unknown reward type 'Key' (expected Gem, StationSlot or x2Revenue)"},
        {"star without reward", [](auto& d) { d.Stations["stations"][2]["stars"][0]["rewards"] = json::array(); },
         "stations.json: stations[2].stars[0].rewards: a star must grant at least one reward"},
        // abilities
        {"ability name", [](auto& d) { d.Abilities["abilityDescriptions"]["datas"][0]["name"] = "FlyingCars"; },
         "abilities.json: abilityDescriptions.datas[0].name: unknown ability 'FlyingCars'"},
        {"ability described twice", [](auto& d) { d.Abilities["abilityDescriptions"]["datas"][1]["name"] = "MoreRevenueFromRecycling"; },
         "abilities.json: abilityDescriptions.datas[1].name: ability 'MoreRevenueFromRecycling' is already described at "
         "abilityDescriptions.datas[0].name (only the first record is used)"},
        {"ability placeholder", [](auto& d) { d.Abilities["abilityDescriptions"]["datas"][0]["stringFormat"] = "+{1}%"; },
         "abilities.json: abilityDescriptions.datas[0].stringFormat: unknown placeholder '{1}' (only {0} is filled in)"},
    };

    // Whole lines are compared here, so the measured values count as well: moving Hill's stop
    // point to {4, 4.5} must read "0.50 away" from k0, with two decimals.
    ExpectEachProblem(cases);
}

// The task chain is checked against the other files as well as itself: fractions, stations, and
// which stations the city actually places.
TEST(ContentLoader, ReportsEachTaskProblem)
{
    // The same field can break different rules. With stationIndex 2, the police task fails because
    // the city has no such police station, while the first recycling task fails although a second
    // recycling station exists, as buy and upgrade tasks follow the first one. In the same way a
    // maxAmount of 0 is below the minimum of 1, and 7 is above that station's top level of 6.
    const std::vector<Mutation> cases = {
        {"unknown fraction", [](auto& d) { d.Tasks["taskChain"]["tasks"][2]["fraction"] = "fire"; },
         "tasks.json: taskChain.tasks[2].fraction: unknown fraction 'fire'"},
        {"negative reward", [](auto& d) { d.Tasks["taskChain"]["tasks"][0]["reward"] = -1; },
         "tasks.json: taskChain.tasks[0].reward: must not be negative"},
        {"target below 1", [](auto& d) { d.Tasks["taskChain"]["tasks"][2]["maxAmount"] = 0; },
         "tasks.json: taskChain.tasks[2].maxAmount: must be at least 1"},
        {"duplicate GUID", [](auto& d) { d.Tasks["taskChain"]["tasks"][1]["guid"] = "7a000000000000000000000000000001"; },
         "tasks.json: taskChain.tasks[1].guid: duplicate GUID '7a000000000000000000000000000001' (also at tasks.json: "
         "taskChain.tasks[0].guid)"},
        {"GUID of another file", [](auto& d) { d.Tasks["taskChain"]["guid"] = "f1000000000000000000000000000001"; },
         "tasks.json: taskChain.guid: duplicate GUID 'f1000000000000000000000000000001' (also at fractions.json: "
         "fractions[0].guid)"},
        {"duplicate id", [](auto& d) { d.Tasks["taskChain"]["tasks"][4]["id"] = "buy_police"; },
         "tasks.json: taskChain.tasks[4].id: duplicate task id 'buy_police' (also at taskChain.tasks[3].id)"},
        {"unknown kind", [](auto& d) { d.Tasks["taskChain"]["tasks"][0]["kind"] = "Wait"; },
         "tasks.json: taskChain.tasks[0].kind: unknown task kind 'Wait' (expected BuyStationPlace, UpgradeStationPlace "
         "or ResolveProblem)"},
        {"no such station", [](auto& d) { d.Tasks["taskChain"]["tasks"][3]["stationIndex"] = 2; },
         "tasks.json: taskChain.tasks[3].stationIndex: fraction 'police' has no station with index 2 in the city"},
        {"a later station", [](auto& d) { d.Tasks["taskChain"]["tasks"][0]["stationIndex"] = 2; },
         "tasks.json: taskChain.tasks[0].stationIndex: buy and upgrade tasks follow the first 'recycling' station of "
         "the city (index 1), not index 2"},
        {"level out of reach", [](auto& d) { d.Tasks["taskChain"]["tasks"][1]["maxAmount"] = 7; },
         "tasks.json: taskChain.tasks[1].maxAmount: target level 7 is above the station's maximum level 6"},
        {"go without a station", [](auto& d) { d.Tasks["taskChain"]["tasks"][2]["hasTutorial"] = true; },
         "tasks.json: taskChain.tasks[2].hasTutorial: a ResolveProblem task has nowhere to go; hasTutorial must be false"},
        {"misspelt field", [](auto& d) { d.Tasks["taskChain"]["tasks"][0]["rewards"] = 1; },
         "tasks.json: taskChain.tasks[0].rewards: unknown field"},
    };
    ExpectEachProblem(cases);
}

// Guards the design of the shipped chain rather than the loader: it must open with buying the
// station of the first zone, with the tutorial on, and must contain each of the three kinds of
// task.
TEST(ContentLoader, DefaultTaskChainTeachesTheLoopFirst)
{
    const LoadResult result = ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
    ASSERT_TRUE(result.Succeeded()) << Joined(result.Errors);
    const ContentDatabase& content = *result.Database;
    ASSERT_TRUE(content.Tasks);
    const auto& tasks = content.Tasks->Tasks();
    ASSERT_GE(tasks.size(), 15u);
    // The list holds tasks through their base type, so the cast is what reveals the kind. It gives
    // null for a task of another kind, which the fatal check on the next line catches before the
    // pointer is used.
    const auto* first = dynamic_cast<const BuyStationPlaceTaskData*>(tasks[0].get());
    ASSERT_TRUE(first) << "the chain opens with buying the first station";
    EXPECT_EQ(first->FractionConfig(), content.City.Zones[0].StationPlace.StationData->FractionConfig());
    EXPECT_TRUE(first->HasTutorial());
    int buys = 0, upgrades = 0, resolves = 0;
    for (const auto& task : tasks) {
        // The comparison yields true or false, which adds 1 or 0, so each counter ends as the
        // number of tasks of its kind.
        buys += dynamic_cast<const BuyStationPlaceTaskData*>(task.get()) != nullptr;
        upgrades += dynamic_cast<const UpgradeStationPlaceTaskData*>(task.get()) != nullptr;
        resolves += dynamic_cast<const ResolveProblemTaskData*>(task.get()) != nullptr;
        // Stricter than the loader, whose message for this field is "must not be negative": in the
        // shipped chain a reward of zero is a mistake as well.
        EXPECT_GT(task->Reward(), 0) << task->Name();
    }
    EXPECT_GT(buys, 0);
    EXPECT_GT(upgrades, 0);
    EXPECT_GT(resolves, 0);
}

// Upgrades lean on stations, fractions and zones, so several of these cases leave the upgrade
// itself well-formed and break only what it refers to.
TEST(ContentLoader, ReportsEachUpgradeProblem)
{
    // Effects and prices have different limits: a multiplier of 0 is refused with "must be
    // positive", a price only when it is below zero. The push_back case adds Harbor as the second
    // zone of catalogue 1, hence zones[1] in its path, and the line points back to the catalogue
    // that already has it. The recycling fraction has stations 1 and 2, so index 3 names none.
    const std::vector<Mutation> cases = {
        {"kind", [](auto& d) { d.Upgrades["upgrades"][1]["kind"] = "FasterEverything"; },
         "upgrades.json: upgrades[1].kind: unknown upgrade kind 'FasterEverything' (expected CarsSpeedMultiplier, "
         "ProblemSolvingTime, DetectProblemFaster or RevenueIncrease)"},
        {"fraction", [](auto& d) { d.Upgrades["upgrades"][0]["fraction"] = "fire"; },
         "upgrades.json: upgrades[0].fraction: unknown fraction 'fire'"},
        {"station index", [](auto& d) { d.Upgrades["upgrades"][0]["stationIndex"] = 3; },
         "upgrades.json: upgrades[0].stationIndex: fraction 'recycling' has no station with index 3, so the upgrade "
         "would speed up no car"},
        {"zero effect", [](auto& d) { d.Upgrades["upgrades"][3]["revenueMultiplier"] = 0; },
         "upgrades.json: upgrades[3].revenueMultiplier: must be positive"},
        {"negative effect", [](auto& d) { d.Upgrades["upgrades"][0]["speedMultiplier"] = -0.25; },
         "upgrades.json: upgrades[0].speedMultiplier: must be positive"},
        {"field of another kind", [](auto& d) { d.Upgrades["upgrades"][2]["speedMultiplier"] = 0.5; },
         "upgrades.json: upgrades[2].speedMultiplier: unknown field"},
        {"negative price", [](auto& d) { d.Upgrades["catalogues"][0]["items"][1]["price"] = -1; },
         "upgrades.json: catalogues[0].items[1].price: must not be negative"},
        {"offer zone", [](auto& d) { d.Upgrades["catalogues"][1]["items"][0]["zone"] = "Valley"; },
         "upgrades.json: catalogues[1].items[0].zone: unknown zone 'Valley'"},
        {"offer of a zone using another catalogue", [](auto& d) { d.Upgrades["catalogues"][1]["items"][0]["zone"] = "Harbor"; },
         "upgrades.json: catalogues[1].items[0].zone: zone 'Harbor' does not use this catalogue, so the offer would "
         "never be sold"},
        {"catalogue zone", [](auto& d) { d.Upgrades["catalogues"][0]["zones"][0] = "harbor"; },
         "upgrades.json: catalogues[0].zones[0]: unknown zone 'harbor'"},
        {"zone in two catalogues", [](auto& d) { d.Upgrades["catalogues"][1]["zones"].push_back("Harbor"); },
         "upgrades.json: catalogues[1].zones[1]: zone 'Harbor' already uses the catalogue at catalogues[0].zones[0]"},
        {"unknown upgrade", [](auto& d) { d.Upgrades["catalogues"][0]["items"][0]["upgrade"] = "rocket"; },
         "upgrades.json: catalogues[0].items[0].upgrade: unknown upgrade 'rocket'"},
        {"upgrade offered twice", [](auto& d) { d.Upgrades["catalogues"][1]["items"][1]["upgrade"] = "hill_detect"; },
         "upgrades.json: catalogues[1].items[1].upgrade: upgrade 'hill_detect' is already offered at "
         "catalogues[1].items[0].upgrade (offers of one upgrade share its bought flag)"},
        {"icon kind", [](auto& d) { d.Upgrades["catalogues"][0]["iconRelations"][0]["upgradeItemType"] = "Speed"; },
         "upgrades.json: catalogues[0].iconRelations[0].upgradeItemType: unknown upgrade kind 'Speed' (expected "
         "CarsSpeedMultiplier, ProblemSolvingTime, DetectProblemFaster or RevenueIncrease)"},
        // The shop tells its offers apart by these three alone.
        {"name of another upgrade", [](auto& d) { d.Upgrades["upgrades"][3]["name"] = "Radio dispatch"; },
         "upgrades.json: upgrades[3].name: duplicate upgrade name 'Radio dispatch' (also at upgrades[2].name)"},
        {"icon of another upgrade", [](auto& d) { d.Upgrades["upgrades"][2]["icon"] = "upgrade_loading"; },
         "upgrades.json: upgrades[2].icon: duplicate upgrade icon 'upgrade_loading' (also at upgrades[1].icon)"},
        {"description of another upgrade",
         [](auto& d) { d.Upgrades["upgrades"][3]["description"] = "Problems show up twice as often"; },
         "upgrades.json: upgrades[3].description: duplicate upgrade description 'Problems show up twice as often' (also "
         "at upgrades[2].description)"},
        {"guid shared with a station", [](auto& d) { d.Upgrades["upgrades"][1]["guid"] = d.Stations["stations"][0]["guid"]; },
         "upgrades.json: upgrades[1].guid: duplicate GUID"},
    };
    // Matches by the start of the line because the last case takes its GUID from the stations
    // document and leaves the value, and the place it was first used, out of the expected text.
    ExpectEachProblem(cases, Match::Start);
}

// First follows one fixture offer from its catalogue down to the typed upgrade data, then applies
// rules for balance to the shipped city.
TEST(ContentLoader, UpgradesLoadIntoZoneCatalogues)
{
    const LoadResult fixture = ContentLoader::LoadFolder(FixtureFolder);
    ASSERT_TRUE(fixture.Succeeded()) << Joined(fixture.Errors);
    const ContentDatabase& content = *fixture.Database;
    auto harbor = content.FindUpgradesContainerOfZone("Harbor");
    ASSERT_TRUE(harbor);
    EXPECT_EQ(content.FindUpgradesContainerOfZone("Peak"), nullptr) << "a zone without a catalogue sells nothing";
    // Fatal, because the next line takes a reference to the first offer and an empty list would
    // make that undefined behaviour.
    ASSERT_EQ(harbor->UpgradeItems().size(), 2u);
    const UpgradeItem& speed = *harbor->UpgradeItems()[0];
    EXPECT_EQ(speed.Zone(), "Harbor");
    EXPECT_DOUBLE_EQ(speed.Price(), 10);
    // An offer exposes its upgrade through a base pointer. The cast confirms that the kind written
    // in the file produced the matching class, which alone gives access to the speed multiplier.
    auto* data = dynamic_cast<const CarsSpeedMultiplierItemData*>(speed.UpgradeItemData());
    ASSERT_TRUE(data);
    // The upgrade returns a plain pointer where the database returns an owning one, hence the
    // get(). The check is again that both lead to the same object.
    EXPECT_EQ(data->FractionConfig(), content.FindFraction("recycling").get());
    EXPECT_EQ(data->StationIndex(), 1);
    EXPECT_FLOAT_EQ(data->SpeedMultiplier(), 0.25f);
    EXPECT_EQ(data->Name(), "Faster trucks");
    EXPECT_EQ(harbor->UpgradeIconRelations().size(), 1u);

    // The shipped city: every zone has a catalogue of several offers, every kind is sold, and each
    // zone's offers get dearer down its list.
    const LoadResult shipped = ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
    ASSERT_TRUE(shipped.Succeeded()) << Joined(shipped.Errors);
    // Collects type names over all zones together, since a single zone need not sell every kind. A
    // set keeps each name once however many offers share it.
    std::set<std::string> kinds;
    for (const auto& zone : shipped.Database->City.Zones) {
        auto catalogue = shipped.Database->FindUpgradesContainerOfZone(zone.ZoneName);
        ASSERT_TRUE(catalogue) << zone.ZoneName;
        EXPECT_GE(catalogue->GetLockedItemsData(zone.ZoneName).size(), 3u) << zone.ZoneName;
        // Starts at the second offer to compare each with the one before it. Equal prices fail,
        // and a catalogue with a single offer would pass untested if the count above did not ask
        // for at least three.
        for (std::size_t i = 1; i < catalogue->UpgradeItems().size(); ++i)
            EXPECT_GT(catalogue->UpgradeItems()[i]->Price(), catalogue->UpgradeItems()[i - 1]->Price()) << zone.ZoneName;
        // typeid on the dereferenced pointer gives the actual class of the object, not the base.
        // What name() returns differs between compilers, so the names are only counted and never
        // compared with fixed text.
        for (const auto& item : catalogue->UpgradeItems())
            kinds.insert(typeid(*item->UpgradeItemData()).name());
    }
    // Four is the number of upgrade kinds the loader lists in its message for an unknown kind.
    // Adding a kind means raising this number and selling the new one somewhere in the shipped
    // city.
    EXPECT_EQ(kinds.size(), 4u);
}

// Takes the same way through parsing and dump() as the mutations do, which loading the fixture
// folder directly does not. If this fails, a failure in the mutation tables says nothing about the
// edit made there.
TEST(ContentLoader, UnchangedFixtureDocumentsLoad)
{
    // The mutation table relies on the untouched documents being valid.
    const LoadResult result = FixtureDocuments().Load();
    EXPECT_TRUE(result.Succeeded()) << Joined(result.Errors);
}

TEST(ContentLoader, BadJsonReportsLineAndColumn)
{
    FixtureDocuments documents;
    // The broken city is written by hand because a json value cannot hold a syntax error. The
    // other five documents stay valid, so the fault can come only from the city text.
    ContentTexts texts{documents.Fractions.dump(), documents.Abilities.dump(), documents.Stations.dump(),
                       "{\n  \"version\": 1,\n  \"car\": }\n", documents.Tasks.dump(), documents.Upgrades.dump()};
    const LoadResult result = ContentLoader::Parse(texts);
    EXPECT_FALSE(result.Succeeded());
    // The position can be counted in the text above. After two line breaks the third line is two
    // spaces, "car" with its quotes up to column 7, the colon at 8 and a space at 9, so the stray
    // brace stands at column 10.
    EXPECT_TRUE(HasLineStartingWith(result, "city.json: line 3, column 10: syntax error")) << Joined(result.Errors);
}

// The limit has to act while the text is being read. A check made on the finished document would
// come too late, after the memory for all the levels was already spent.
TEST(ContentLoader, DeepNestingIsRefusedBeforeItIsParsed)
{
    FixtureDocuments documents;
    // Ten million brackets once took hundreds of megabytes before the error; now the 257th level stops it.
    const std::string brackets = "{\"version\": 1, \"zones\": " + std::string(10'000'000, '[');
    const LoadResult result = ContentLoader::Parse({documents.Fractions.dump(), documents.Abilities.dump(),
                                                    documents.Stations.dump(), brackets, documents.Tasks.dump(),
                                                    documents.Upgrades.dump()});
    EXPECT_FALSE(result.Succeeded());
    // The column follows from the limit. The text before the brackets is 24 characters long and
    // its opening brace is level 1, so the first bracket, at column 25, is level 2. Level 257 is
    // then the 256th bracket, at column 24 + 256 = 280. Changing that opening text moves the
    // column.
    EXPECT_TRUE(HasLineStartingWith(result, "city.json: line 1, column 280: arrays and objects nested deeper than 256"))
        << Joined(result.Errors);
}

// Separates text that cannot be parsed, which is reported with a line and column, from valid JSON
// of the wrong shape, which is reported by what was found. The last case has the right version and
// an object at the top, so its error is about the field.
TEST(ContentLoader, EmptyAndNonObjectDocumentsAreReported)
{
    FixtureDocuments documents;
    const struct {
        std::string Text;
        std::string Expected;
    } cases[] = {
        {"", "city.json: line 1, column 1: syntax error"},
        {"[]", "city.json: expected an object, found an array"},
        {"null", "city.json: expected an object, found null"},
        {"{\"version\": 1, \"zones\": 5}", "city.json: zones: expected an array, found a number"},
    };
    // The city text is the one thing that changes between rounds; the other documents are never
    // edited, so a single FixtureDocuments can serve the whole loop.
    for (const auto& c : cases) {
        const LoadResult result =
            ContentLoader::Parse({documents.Fractions.dump(), documents.Abilities.dump(), documents.Stations.dump(), c.Text,
                                  documents.Tasks.dump(), documents.Upgrades.dump()});
        EXPECT_FALSE(result.Succeeded()) << c.Text;
        EXPECT_TRUE(HasLineStartingWith(result, c.Expected)) << c.Text << Joined(result.Errors);
    }
}

// Covers both ways a file can be absent: not on disk when a folder is loaded, and not supplied
// when the texts are passed in directly.
TEST(ContentLoader, MissingFilesAreReported)
{
    test::TempDir folder;
    // One file is really there, so that the test can also show that a present file is not blamed
    // for the absent ones.
    std::filesystem::copy_file(FixtureFolder / "fractions.json", folder.Path() / "fractions.json");
    const LoadResult fromDisk = ContentLoader::LoadFolder(folder.Path());
    EXPECT_FALSE(fromDisk.Succeeded());
    // Only the beginning is compared, up to the quoted path, which leaves open whatever the
    // message adds after it. The path is built from the temporary folder because that differs
    // between runs.
    EXPECT_TRUE(HasLineStartingWith(fromDisk, "city.json: cannot open '" + (folder.Path() / "city.json").string() + "'"))
        << Joined(fromDisk.Errors);
    // Fractions refer to nothing that is missing here, so a line about them would be a follow-on
    // error that sends the designer to the wrong file.
    EXPECT_FALSE(HasLineStartingWith(fromDisk, "fractions.json")) << Joined(fromDisk.Errors);

    // With texts there is no path that could fail to open, so the wording is the plain "missing
    // file" instead of "cannot open".
    const LoadResult fromTexts = ContentLoader::Parse({std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_TRUE(HasLine(fromTexts, "abilities.json: missing file")) << Joined(fromTexts.Errors);
}

// Shows that LoadFolder gets its files through the function it is given: the folder "/virtual"
// need not exist, and the reader serves the fixture's files in its place.
TEST(ContentLoader, ReadsThroughTheGivenReader)
{
    std::vector<std::filesystem::path> asked;
    // Has the same form as engine::ReadFile: the text on success, or no value and a reason written
    // through the pointer. It captures by reference so that the requested paths can be inspected
    // after the load.
    const auto reader = [&](const std::filesystem::path& path, std::string* error) -> std::optional<std::string> {
        asked.push_back(path);
        // Fails this one file with a text that no real file system would give, so finding it in
        // the result proves that the reader's own reason is passed on behind the file name.
        if (path.filename() == "stations.json") {
            *error = "the disk is on fire";
            return std::nullopt;
        }
        // Keeps just the file name and looks it up in the fixture. A request for a name the
        // fixture lacks would fail the test through the check inside ReadText.
        return ReadText(FixtureFolder / path.filename());
    };
    const LoadResult result = ContentLoader::LoadFolder("/virtual", reader);
    EXPECT_TRUE(HasLine(result, "stations.json: the disk is on fire")) << Joined(result.Errors);
    // The full path must have been asked for, which shows that the folder and the file name are
    // joined before the reader is called. It also shows that the failing stations file does not
    // keep the city from being read, whichever of them comes first.
    EXPECT_NE(std::ranges::find(asked, std::filesystem::path("/virtual/city.json")), asked.end());
}

} // namespace
} // namespace civic::game
