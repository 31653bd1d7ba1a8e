/*
 * Checks when a zone opens, what opens with it, and when the station of the next zone can be
 * bought. Build sets up four zones with different mixes of prerequisite zone and area, and the
 * tests then buy stations or raise area events and look at the results. An unlock is followed
 * through to the road segment, location, cloud, event and stored state. Being accessible and being
 * unlocked are separate: the first concerns whether a station may be bought, the second follows
 * from a purchase or from the start setting.
 */
#include "game/city/Zone.hpp"

#include "game/traffic/TrafficTestWorld.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace civic::game {
namespace {

using engine::Vec3;

/// Records the zones raised as unlocked while it lives.
class ZoneUnlockLog {
public:
    ZoneUnlockLog()
    {
        kit::EventManager::Instance()->AddListener(
            kit::EventDelegate<kit::GameEvents::ZoneUnlocked>(this, &ZoneUnlockLog::OnZoneUnlocked));
    }
    // Tests keep the log on the stack, so it has to leave the event manager before the object is
    // gone.
    ~ZoneUnlockLog()
    {
        kit::EventManager::RemoveListenerIfAlive(
            kit::EventDelegate<kit::GameEvents::ZoneUnlocked>(this, &ZoneUnlockLog::OnZoneUnlocked));
    }
    ZoneUnlockLog(const ZoneUnlockLog&) = delete;
    ZoneUnlockLog& operator=(const ZoneUnlockLog&) = delete;

    std::vector<const Zone*> Unlocked;

private:
    void OnZoneUnlocked(const kit::GameEvents::ZoneUnlocked& e) { Unlocked.push_back(e.Zone.Get()); }
};

/// The chain First (unlocked by start) → Second → Third, where Third also sits behind an area that
/// is not bought, and a Side zone with no prerequisite behind another unbought area.
class ZoneTest : public test::AppTest {
protected:
    // Plain pointers to objects of the current world: null until Build has run, and not to be used
    // once that world is reset.
    struct Built {
        game::Zone* Part;
        RoadSegment* Segment;
        game::Location* Place;
    };

    void Build(engine::Application& app)
    {
        fraction = test::MakeFraction(app, "trash", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
        world = std::make_unique<test::TrafficTestWorld>(app, false);
        // Each zone takes a pointer to its prerequisite, so the chain is added in order, and Start
        // runs only once the areas are attached too.
        first = Add("First", FirstGuid, 0, true, nullptr);
        second = Add("Second", SecondGuid, 1, false, first.Part);
        third = Add("Third", ThirdGuid, 2, false, second.Part);
        side = Add("Side", SideGuid, 3, false, nullptr);
        thirdArea = &world->AddArea(*third.Part, false);
        world->AddArea(*side.Part, false);
        world->Start();
    }

    Built Add(const std::string& name, const char* guid, int index, bool byStart, Zone* prerequisite)
    {
        const float x = static_cast<float>(index) * 10;
        auto& segment = world->Segment({x, 0});
        auto& zone = world->AddZone(name, test::MakeStation(fraction, guid), {&segment}, byStart, prerequisite);
        auto& location = world->AddLocation(zone, {x, 1});
        return {&zone, &segment, &location};
    }

    // Counts instead of searching, because a segment listed twice has to be told from one listed
    // once.
    int TimesListed(const RoadSegment* segment) const
    {
        const auto& list = world->Roads().RoadSegments();
        return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const auto& s) { return s.Get() == segment; }));
    }
    static std::string CloudPlaying(const Zone& zone)
    {
        auto* entry = zone.CloudAnimation()->AnimationState().GetCurrent(0);
        return entry ? entry->AnimationName() : std::string("(none)");
    }
    static bool CloudShown(const Zone& zone) { return zone.CloudAnimation()->GetGameObject().ActiveSelf(); }
    // Tells whether the renderer is enabled, which is independent of the object being active: at
    // the start the first zone's cloud is hidden through its object while the renderer stays on.
    static bool CloudDrawn(const Zone& zone)
    {
        return zone.CloudAnimation()->GetComponent<engine::SkeletonRenderer>()->Enabled();
    }
    static bool Accessible(const Built& b) { return b.Part->StationPlace()->IsAccessible(); }

    static constexpr const char* FirstGuid = "11111111111111111111111111111111";
    static constexpr const char* SecondGuid = "22222222222222222222222222222222";
    static constexpr const char* ThirdGuid = "33333333333333333333333333333333";
    static constexpr const char* SideGuid = "44444444444444444444444444444444";

    std::shared_ptr<FractionConfig> fraction;
    std::unique_ptr<test::TrafficTestWorld> world;
    Built first{}, second{}, third{}, side{};
    test::TestAreaPlacement* thirdArea = nullptr;
};

TEST_F(ZoneTest, AtStartOnlyTheFirstZoneIsOpenAndEachStationIsAccessibleByItsChain)
{
    Build(App());
    EXPECT_TRUE(first.Part->IsUnlocked());
    EXPECT_TRUE(first.Segment->IsUnlocked());
    EXPECT_TRUE(first.Place->IsUnlocked());
    EXPECT_FALSE(CloudShown(*first.Part));
    EXPECT_EQ(TimesListed(first.Segment), 1);
    EXPECT_TRUE(SaveManager::IsZoneUnlocked(FirstGuid));

    for (const Built* b : {&first, &second, &third, &side})
        EXPECT_TRUE(CloudDrawn(*b->Part));
    for (const Built* b : {&second, &third, &side}) {
        SCOPED_TRACE(b->Part->ZoneName());
        EXPECT_FALSE(b->Part->IsUnlocked());
        EXPECT_FALSE(b->Segment->IsUnlocked());
        EXPECT_FALSE(b->Place->IsUnlocked());
        EXPECT_TRUE(CloudShown(*b->Part));
        EXPECT_EQ(CloudPlaying(*b->Part), "IDLE");
        EXPECT_EQ(TimesListed(b->Segment), 0);
    }

    EXPECT_TRUE(Accessible(first));
    EXPECT_TRUE(Accessible(second));  // its prerequisite is open
    EXPECT_FALSE(Accessible(third));  // its prerequisite is locked
    EXPECT_TRUE(Accessible(side));    // no prerequisite: the unbought area does not matter
}

TEST_F(ZoneTest, BuyingAStationOpensItsZoneAndTheNextWaitsForItsArea)
{
    Build(App());
    ZoneUnlockLog unlocks;
    second.Part->StationPlace()->Buy();

    EXPECT_EQ(unlocks.Unlocked, std::vector<const Zone*>{second.Part});
    EXPECT_TRUE(second.Part->IsUnlocked());
    EXPECT_TRUE(SaveManager::IsZoneUnlocked(SecondGuid));
    EXPECT_TRUE(second.Segment->IsUnlocked());
    EXPECT_TRUE(second.Place->IsUnlocked());
    EXPECT_EQ(TimesListed(second.Segment), 1);
    // The text has to match the animation's own name, spelling included.
    EXPECT_EQ(CloudPlaying(*second.Part), "disapear");

    EXPECT_FALSE(Accessible(third)); // the prerequisite is open but the area is not bought
    // Setting the flag raises nothing, so the event is sent by hand. It carries no area, which
    // means the zone cannot learn from it which area was bought and has to look at its own.
    thirdArea->Bought = true;
    kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::AreaUnlocked(nullptr));
    EXPECT_TRUE(Accessible(third));
    EXPECT_FALSE(third.Part->IsUnlocked());
}

TEST_F(ZoneTest, AnAreaBoughtFirstOpensTheStationWhenThePrerequisiteUnlocks)
{
    Build(App());
    // The same two conditions in the other order: the area event alone opens nothing while Second
    // is locked.
    thirdArea->Bought = true;
    kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::AreaUnlocked(nullptr));
    EXPECT_FALSE(Accessible(third));
    second.Part->StationPlace()->Buy();
    EXPECT_TRUE(Accessible(third));
}

TEST_F(ZoneTest, ARestartRestoresABoughtZoneFromTheSaveStoreAlone)
{
    Build(App());
    second.Part->StationPlace()->Buy();
    // A frame has to pass so that the store keeps the purchase before the application closes.
    App().Step();
    const auto folder = app.DataFolder();
    world.reset();
    app.Close();

    test::TestApp again({}, folder);
    // Build marks no station as bought, so Second can only be open because of the store.
    Build(again.App());
    EXPECT_TRUE(second.Part->IsUnlocked());
    EXPECT_TRUE(second.Part->StationPlace()->IsBought());
    EXPECT_TRUE(second.Segment->IsUnlocked());
    EXPECT_TRUE(second.Place->IsUnlocked());
    EXPECT_EQ(TimesListed(second.Segment), 1);
    EXPECT_FALSE(CloudShown(*second.Part));
    EXPECT_FALSE(third.Part->IsUnlocked());
    EXPECT_FALSE(Accessible(third));
    // The world was built on the local application, which is destroyed before the fixture's
    // members.
    world.reset();
}

TEST_F(ZoneTest, BuyingTheFirstZonesStationUnlocksItOnceMore)
{
    Build(App());
    ZoneUnlockLog unlocks;
    // The start unlocked the zone without a purchase, so buying its station unlocks it again: the
    // event is raised and the segment's count goes from 1 to 2.
    first.Part->StationPlace()->Buy();
    EXPECT_EQ(unlocks.Unlocked, std::vector<const Zone*>{first.Part});
    EXPECT_EQ(TimesListed(first.Segment), 2);

    // The zone was already unlocked, so it stopped listening for its station's purchase.
    first.Part->StationPlace()->Buy();
    EXPECT_EQ(unlocks.Unlocked.size(), 1u);
}

TEST_F(ZoneTest, UpgradeHooksReachTheStationAndTheLocations)
{
    Build(App());
    auto* slotless = first.Part->StationPlace();
    // Factors start at 1 and additions go on top: 1 + 0.5 = 1.5 for the location of this zone,
    // while Second's stays at 1.
    first.Part->AddDetectReductionFactor(0.5f);
    EXPECT_FLOAT_EQ(first.Place->DetectReductionFactor(), 1.5f);
    EXPECT_FLOAT_EQ(second.Place->DetectReductionFactor(), 1);

    auto& slotObject = App().CreateGameObject("Slot", &slotless->GetTransform());
    auto& slot = slotObject.AddComponent<StationSlotItem>();
    // Build adds no slot, so one is attached before the two hooks that reach it through the
    // station: 1 + 0.25 = 1.25 and 1 + 1 = 2.
    slotless->SetStationSlotItem({&slot});
    first.Part->AddSpeedMultiplier(0.25f);
    first.Part->AddLoadingTimeReductionFactor(1);
    EXPECT_FLOAT_EQ(slot.SpeedMultiplier(), 1.25f);
    EXPECT_FLOAT_EQ(slot.LoadingTimeReductionFactor(), 2);
}

} // namespace
} // namespace civic::game
