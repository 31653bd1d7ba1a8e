/*
 * Exercises how LocationsManager chooses the fraction of the next problem and how long it waits
 * before showing one. Build turns a list of entries into a small traffic world, stores the bought
 * stations and then starts the world, after which a test calls the manager directly or lets frames
 * run. Results come back through the shared event log and the manager's timer and bounds. The
 * relaunch test drops the world before closing its application, then calls Build again on the same
 * data folder.
 */
#include "game/city/LocationsManager.hpp"

#include "game/traffic/TrafficTestWorld.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace civic::game {
namespace {

using engine::Vec3;

struct ZoneEntry {
    std::string Fraction;
    std::string StationGuid;
    float Coefficient = 1;
    bool Bought = true;
};

/// One zone per entry, each unlocked from the start with a station of its own fraction, a slot and
/// a road segment; the first zone holds `locations` locations.
class LocationsManagerTest : public test::AppTest {
protected:
    // Fraction names have to be keys of the table in Guid. Purchases are stored before Start, so
    // the manager meets them as saved state rather than as purchases made during play. Zones with
    // Bought false are unlocked all the same.
    void Build(engine::Application& app, const std::vector<ZoneEntry>& entries, int locations = 6,
               bool locationsUnlocked = true)
    {
        world = std::make_unique<test::TrafficTestWorld>(app);
        zones.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& entry = entries[i];
            auto fraction = Fraction(app, entry.Fraction);
            auto& segment = world->Segment({static_cast<float>(i) * 10, 0});
            auto& zone = world->AddZone(entry.Fraction,
                                        test::MakeStation(fraction, entry.StationGuid, {.ProblemAppearCoefficient = entry.Coefficient}),
                                        {&segment}, true);
            world->AddSlot(zone, {static_cast<float>(i) * 10, -1}, &segment);
            if (entry.Bought)
                SaveManager::SetStationBought(entry.StationGuid);
            zones.push_back(&zone);
        }
        if (locationsUnlocked) {
            for (int i = 0; i < locations; ++i)
                world->AddLocation(*zones.front(), {static_cast<float>(i), 5});
        } else {
            // A zone nobody can reach yet: its locations stay locked.
            auto& locked = world->AddZone("Locked", test::MakeStation(Fraction(app, "trash"), LockedGuid), {});
            for (int i = 0; i < locations; ++i)
                world->AddLocation(locked, {static_cast<float>(i), 5});
        }
        world->Start();
        manager = world->Locations();
    }

    // Caches one config per name, so entries with the same fraction share an object and tests can
    // compare fractions by address.
    std::shared_ptr<FractionConfig> Fraction(engine::Application& app, const std::string& name)
    {
        auto& f = fractions[name];
        if (!f)
            f = test::MakeFraction(app, name, Guid(name));
        return f;
    }
    static std::string Guid(const std::string& name)
    {
        static const std::map<std::string, std::string> guids = {
            {"trash", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
            {"police", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
            {"fire", "cccccccccccccccccccccccccccccccc"},
        };
        return guids.at(name);
    }

    /// The fractions of the problems shown by `attempts` attempts.
    std::vector<const FractionConfig*> Attempt(int attempts)
    {
        // The log grows for the whole test, so only entries past this index belong to the present
        // call. An attempt that shows nothing adds none, which can leave the result shorter than
        // the number of attempts.
        const std::size_t before = events.Appeared.size();
        for (int i = 0; i < attempts; ++i)
            manager->TryShowProblem();
        std::vector<const FractionConfig*> shown;
        for (std::size_t i = before; i < events.Appeared.size(); ++i)
            shown.push_back(events.Appeared[i]->FractionConfig());
        return shown;
    }

    static constexpr const char* LockedGuid = "99999999999999999999999999999999";
    std::map<std::string, std::shared_ptr<FractionConfig>> fractions;
    test::LocationEventLog events;
    std::unique_ptr<test::TrafficTestWorld> world;
    std::vector<Zone*> zones;
    LocationsManager* manager = nullptr;
};

const std::vector<ZoneEntry> ThreeFractions = {
    {"trash", "11111111111111111111111111111111"},
    {"police", "22222222222222222222222222222222"},
    {"fire", "33333333333333333333333333333333"},
};

TEST_F(LocationsManagerTest, EveryFractionIsDrawnOncePerCycle)
{
    // Two cycles of three make six problems, which matches the six default locations, so no
    // location has to be used twice.
    Build(App(), ThreeFractions);
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        const auto shown = Attempt(3);
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(std::set<const FractionConfig*>(shown.begin(), shown.end()).size(), 3u);
        EXPECT_TRUE(manager->UnusedFractions().empty());
    }
}

TEST_F(LocationsManagerTest, ASingleBoughtStationGivesEveryProblemItsFraction)
{
    // Police has an unlocked zone but no bought station, so only trash may be drawn.
    Build(App(), {ThreeFractions[0], {"police", "22222222222222222222222222222222", 1, false}});
    for (const auto* fraction : Attempt(4))
        EXPECT_EQ(fraction, fractions["trash"].get());
    EXPECT_TRUE(manager->UnusedFractions().empty());
}

TEST_F(LocationsManagerTest, WithoutABoughtStationNoProblemIsShown)
{
    Build(App(), {{"trash", "11111111111111111111111111111111", 1, false}});
    EXPECT_TRUE(Attempt(3).empty());
}

TEST_F(LocationsManagerTest, BoughtStationsDivideTheBoundsAndARestartStartsAgainFromFourAndSix)
{
    const std::vector<ZoneEntry> entries = {
        {"trash", "11111111111111111111111111111111", 2, true},
        {"police", "22222222222222222222222222222222", 4, false},
    };
    // Only trash is bought, so its coefficient 2 divides the starting bounds: 4 / 2 = 2 and 6 / 2
    // = 3.
    Build(App(), entries);
    EXPECT_FLOAT_EQ(manager->ProblemMinAppearTime(), 2);
    EXPECT_FLOAT_EQ(manager->ProblemMaxAppearTime(), 3);
    for (int i = 0; i < 20; ++i) {
        manager->SetupTimer();
        EXPECT_GE(manager->ProblemTimer(), 2);
        EXPECT_LE(manager->ProblemTimer(), 3);
    }

    // Police brings coefficient 4, and the divisions accumulate: 2 / 4 = 0.5 and 3 / 4 = 0.75.
    zones[1]->StationPlace()->Buy();
    EXPECT_FLOAT_EQ(manager->ProblemMinAppearTime(), 0.5f);
    EXPECT_FLOAT_EQ(manager->ProblemMaxAppearTime(), 0.75f);

    App().Step(); // the store keeps what the frame wrote
    const auto folder = app.DataFolder();
    world.reset();
    app.Close();
    test::TestApp again({}, folder);
    // The cached configs were made for the first application, and Fraction would hand them out
    // again instead of making new ones.
    fractions.clear();
    // The entries still say that police is not bought, so its share of the division can only come
    // from the store.
    Build(again.App(), entries);
    EXPECT_FLOAT_EQ(manager->ProblemMinAppearTime(), 0.5f);
    EXPECT_FLOAT_EQ(manager->ProblemMaxAppearTime(), 0.75f);
    // The local application is destroyed before the fixture's members, so the world built on it
    // has to go first.
    world.reset();
}

TEST_F(LocationsManagerTest, TheDetectFactorShortensEveryNewInterval)
{
    Build(App(), {{"trash", "11111111111111111111111111111111", 2, true}});
    // The factor starts at 1 and the upgrade adds 1, so a draw between 2 and 3 becomes one between
    // 1 and 1.5, while the bounds themselves stay as they were.
    world->Gameplay().AddUpgradeDetectReductionFactor(1);
    EXPECT_FLOAT_EQ(manager->DetectReductionFactor(), 2);
    for (int i = 0; i < 20; ++i) {
        manager->SetupTimer();
        EXPECT_GE(manager->ProblemTimer(), 1);
        EXPECT_LE(manager->ProblemTimer(), 1.5f);
    }
    EXPECT_FLOAT_EQ(manager->ProblemMinAppearTime(), 2);
}

TEST_F(LocationsManagerTest, AProblemAppearsWhenTheDrawnIntervalHasPassed)
{
    Build(App(), {ThreeFractions[0]}, 1);
    const float dt = 1.0f / 60;
    // The cast rounds down: with 4.99 s left, 299.4 frames become 299. After 298 frames the
    // problem is not yet due, and two more make 300, or 5 s, which is past it.
    const int frames = static_cast<int>((manager->ProblemTimer() - manager->CurrentProblemAppearTime()) / dt);
    Frames(frames - 1);
    EXPECT_TRUE(events.Appeared.empty());
    Frames(2);
    ASSERT_EQ(events.Appeared.size(), 1u);
    EXPECT_LT(manager->CurrentProblemAppearTime(), 2 * dt);
}

TEST_F(LocationsManagerTest, WithNoUnlockedLocationTheClockKeepsDrawing)
{
    Build(App(), {ThreeFractions[0]}, 3, false);
    float longest = 0;
    // Thirty seconds hold several intervals of at most 6 s, so a clock that did not restart after
    // a fruitless attempt would climb past the limit checked below.
    for (int i = 0; i < 30 * 60; ++i) {
        Frames(1);
        longest = std::max(longest, manager->CurrentProblemAppearTime());
    }
    EXPECT_TRUE(events.Appeared.empty());
    EXPECT_LE(longest, LocationsManager::DefaultProblemMaxDuration + 1.0f / 30);
}

} // namespace
} // namespace civic::game
