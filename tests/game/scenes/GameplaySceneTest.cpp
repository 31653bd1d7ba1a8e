/*
 * Builds the real gameplay scene from a content folder and checks it against that same content,
 * then plays it by touching stations and stepping frames. Start registers and loads the scene.
 * ExpectMatchesContent walks the city data and the live objects side by side, and
 * LinesAtLeastWarning reads the log at the end of a test. Progress that a test needs beforehand is
 * written through SaveManager before Start, since the checks that follow expect the scene to come
 * up with it.
 */
#include "support/TestApp.hpp"

#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/media/VideoPanel.hpp"
#include "engine/video/VideoClip.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/widgets/ButtonAnimationUI.hpp"
#include "game/widgets/LongPressButtonAnimationUI.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/stations/StationSlotItem.hpp"
#include "game/stations/Car.hpp"
#include "game/traffic/CarAnimationNames.hpp"
#include "game/traffic/Location.hpp"
#include "game/city/LocationsManager.hpp"
#include "game/traffic/RoadManager.hpp"
#include "game/traffic/RoadSegment.hpp"
#include "game/city/Zone.hpp"
#include "kit/pooling/ObjectsPoolManager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace civic;
using game::GameplayManager;

namespace {

// A failed load records a test failure with the first error and gives null, so a caller must check
// the pointer before reading the content.
std::shared_ptr<const game::ContentDatabase> LoadContent(const std::filesystem::path& folder)
{
    auto loaded = game::ContentLoader::LoadFolder(folder);
    EXPECT_TRUE(loaded.Succeeded()) << (loaded.Errors.empty() ? "" : loaded.Errors.front());
    if (!loaded.Succeeded())
        return nullptr;
    // The database is moved out of the load result, so `loaded` must not be read for it
    // afterwards.
    return std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database));
}

/// World positions pass through parent transforms in single precision.
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected)
{
    // The tolerance is absolute. Between 64 and 128 neighbouring floats lie about 7.6e-6 apart, so
    // one step of rounding passes; from 128 up the step is about 1.5e-5 and only equal floats
    // pass.
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

const std::filesystem::path DefaultContent = CIVIC_CONTENT_DIR;
// Tests that pick zones 1 and 2 by index depend on this city's order: zone 0 is open at the start,
// zone 1 follows it, and zone 2 waits behind an area.
const std::filesystem::path FixtureCity = std::filesystem::path(CIVIC_TEST_FIXTURES) / "city";

class GameplaySceneTest : public test::AppTest {
protected:
    /// Loads the scene and runs the start sequence.
    void Start(const std::shared_ptr<const game::ContentDatabase>& content)
    {
        ASSERT_TRUE(content);
        // Kept because ExpectMatchesContent compares the scene with exactly the content it was
        // built from.
        _content = content;
        game::GameplayScene::Register(App(), content);
        App().LoadSceneNow(game::GameplaySceneIndex);
        Frames(2);
    }

    // Counts the entries of any level other than Info. Each one is also reported as a failure with
    // its text, so the test output names the message and not just a number.
    int LinesAtLeastWarning() const
    {
        int count = 0;
        for (const auto& entry : log.Entries())
            if (entry.Level != engine::LogLevel::Info) {
                ADD_FAILURE() << entry.Message;
                ++count;
            }
        return count;
    }

    // Valid only after Start has built the scene, and only for an index below the number of zones;
    // nothing here checks either.
    game::StationPlace& StationOf(std::size_t zone) { return *GameplayManager::Instance()->Zones()[zone]->StationPlace(); }

    /// The scene's objects match the content's city one for one and are wired as it says.
    void ExpectMatchesContent()
    {
        const game::CityMap& city = _content->City;
        auto* gameplay = GameplayManager::Instance();
        ASSERT_TRUE(gameplay);

        // Fatal on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(gameplay->Zones().size(), city.Zones.size());
        std::size_t locations = 0;
        std::size_t slots = 0;
        for (std::size_t i = 0; i < city.Zones.size(); ++i) {
            const auto& data = city.Zones[i];
            game::Zone* zone = gameplay->Zones()[i].Get();
            ASSERT_TRUE(zone);
            EXPECT_EQ(zone->ZoneName(), data.ZoneName) << "zones in content order";
            EXPECT_EQ(zone->Locations().size(), data.Locations.size()) << data.ZoneName;
            EXPECT_EQ(zone->RoadSegments().size(), data.RoadSegments.size()) << data.ZoneName;
            EXPECT_EQ(zone->HiddenObjectLocation().size(), data.HiddenObjectLocation.size()) << data.ZoneName;
            EXPECT_EQ(zone->CloudAnimation() != nullptr, data.CloudAnimation.has_value()) << data.ZoneName;
            // The prerequisite is an optional index into the zone list. What is tested is whether
            // it is present, so a prerequisite of zone 0 still counts.
            if (data.PrerequisiteZone)
                EXPECT_EQ(zone->PrerequisiteZone(), gameplay->Zones()[*data.PrerequisiteZone].Get()) << data.ZoneName;
            else
                EXPECT_EQ(zone->PrerequisiteZone(), nullptr) << data.ZoneName;
            EXPECT_EQ(zone->UnlockAreaPlacement() != nullptr, data.UnlockAreaPlacement.has_value()) << data.ZoneName;
            // Compares with the state at the start, so this helper suits only a run in which no
            // save or purchase has opened a further zone.
            EXPECT_EQ(zone->IsUnlocked(), data.IsUnlockedByStart) << data.ZoneName;
            for (std::size_t l = 0; l < data.Locations.size(); ++l) {
                const game::Location* location = zone->Locations()[l].Get();
                ASSERT_TRUE(location && location->CarStopPoint());
                ExpectNear(location->CarStopPoint()->Position(), data.Locations[l].CarStopPoint);
                EXPECT_FLOAT_EQ(location->ProblemDuration(), data.Locations[l].ProblemDuration);
                // A location has no lock setting of its own in the content; it is expected to
                // follow its zone.
                EXPECT_EQ(location->IsUnlocked(), zone->IsUnlocked());
            }
            locations += data.Locations.size();

            // Each station has one car per active slot, and its other slots are waiting without one.
            game::StationPlace* station = zone->StationPlace();
            ASSERT_TRUE(station);
            // Compares addresses: the station must point at the content's own data object, not at
            // an equal copy.
            EXPECT_EQ(station->StationData(), data.StationPlace.StationData.get());
            ASSERT_TRUE(station->BoxAppearSource() && station->BoxOpenSource()) << data.ZoneName;
            EXPECT_EQ(station->BoxAppearSource()->Clip(), _content->Media.BoxAppear);
            EXPECT_EQ(station->BoxOpenSource()->Clip(), _content->Media.BoxOpen);
            ASSERT_EQ(station->StationSlotItem().size(), data.StationPlace.StationSlotItem.size());
            for (std::size_t s = 0; s < station->StationSlotItem().size(); ++s) {
                const game::StationSlotItem* slot = station->StationSlotItem()[s].Get();
                ASSERT_TRUE(slot);
                // Active slots come first in the list. With a SlotCount of 1, slot 0 must be
                // unlocked and hold a car, while slot 1 and later ones must be locked and empty.
                const bool active = static_cast<int>(s) < station->SlotCount();
                EXPECT_EQ(slot->Car() != nullptr, active) << data.ZoneName << " slot " << s;
                EXPECT_EQ(slot->IsUnlocked(), active) << data.ZoneName << " slot " << s;
                const auto& slotData = data.StationPlace.StationSlotItem[s];
                EXPECT_EQ(slot->ConnectedRoadSegment()->GetGameObject().Name(),
                          city.RoadSegments[slotData.ConnectedRoadSegment].Id);
                ExpectNear(slot->CarStopPoint()->Position(), slotData.CarStopPoint);
                // A waiting slot has no car, so only active slots can be checked for a car parked
                // at the stop point.
                if (slot->Car()) {
                    ExpectNear(slot->Car()->GetTransform().Position(), slotData.CarStopPoint);
                }
            }
            slots += data.StationPlace.StationSlotItem.size();
        }
        // The totals summed over the zones must equal what a search of the whole scene finds, so
        // an object that belongs to no zone, or one left from an earlier load, fails here.
        EXPECT_EQ(App().FindObjectsOfType<game::Location>(true).size(), locations);
        EXPECT_EQ(game::LocationsManager::Instance()->Locations().size(), locations);
        EXPECT_EQ(App().FindObjectsOfType<game::StationSlotItem>(true).size(), slots);

        // Segments are looked up by object name, which must equal the content's Id. The search
        // order therefore does not matter.
        std::map<std::string, const game::RoadSegment*> segments;
        for (const game::RoadSegment* segment : App().FindObjectsOfType<game::RoadSegment>(true))
            segments[segment->GetGameObject().Name()] = segment;
        ASSERT_EQ(segments.size(), city.RoadSegments.size());
        for (const auto& data : city.RoadSegments) {
            // operator[] adds a null entry for an Id that no object carries, and the assertion
            // below turns that into a failure before the pointer is used.
            const game::RoadSegment* segment = segments[data.Id];
            ASSERT_TRUE(segment) << data.Id;
            ExpectNear(segment->Position(), data.Position);
            ASSERT_EQ(segment->Neighbors().size(), data.Neighbors.size()) << data.Id;
            // Neighbours are stored as indices into city.RoadSegments, so the expected object
            // takes two steps: index 2 gives RoadSegments[2].Id, and that name gives the scene's
            // segment.
            for (std::size_t n = 0; n < data.Neighbors.size(); ++n)
                EXPECT_EQ(segment->Neighbors()[n].Get(), segments[city.RoadSegments[data.Neighbors[n]].Id])
                    << data.Id << " leads to its neighbours in authored order";
        }
        for (std::size_t i = 0; i < city.Zones.size(); ++i)
            for (std::size_t s = 0; s < city.Zones[i].RoadSegments.size(); ++s)
                EXPECT_EQ(gameplay->Zones()[i]->RoadSegments()[s].Get(),
                          segments[city.RoadSegments[city.Zones[i].RoadSegments[s]].Id]);

        // Only zones open from the start add their roads. With an open zone of 3 roads and a
        // locked one of 4, the road manager must hold 3.
        std::size_t openSegments = 0;
        for (const auto& zone : city.Zones)
            if (zone.IsUnlockedByStart)
                openSegments += zone.RoadSegments.size();
        EXPECT_EQ(game::RoadManager::Instance()->RoadSegments().size(), openSegments)
            << "the road manager holds the roads of the open zones";

        // The panel exists from the start but must be closed and fully transparent until a station
        // is touched.
        auto* panel = gameplay->StationPanel();
        ASSERT_TRUE(panel);
        EXPECT_FALSE(panel->IsOpen());
        EXPECT_FLOAT_EQ(panel->GetElements().StationPlaceArea->Alpha(), 0);
    }

    std::shared_ptr<const game::ContentDatabase> _content;
};

TEST_F(GameplaySceneTest, DefaultCityBuildsCompleteWithoutWarnings)
{
    Start(LoadContent(DefaultContent));
    ExpectMatchesContent();
    EXPECT_EQ(LinesAtLeastWarning(), 0);
}

TEST_F(GameplaySceneTest, FixtureCityBuildsCompleteWithoutWarnings)
{
    Start(LoadContent(FixtureCity));
    ExpectMatchesContent();
    EXPECT_EQ(LinesAtLeastWarning(), 0);
}

TEST_F(GameplaySceneTest, LoadingTheSceneAgainBuildsItAfresh)
{
    auto content = LoadContent(FixtureCity);
    Start(content);
    // Start's registration is still in force, so the second load needs only the scene index.
    // Exactly one GameplayManager afterwards shows that the first scene's objects are gone.
    App().LoadSceneNow(game::GameplaySceneIndex);
    Frames(2);
    ExpectMatchesContent();
    EXPECT_EQ(App().FindObjectsOfType<GameplayManager>(true).size(), 1u);
    EXPECT_EQ(LinesAtLeastWarning(), 0) << "the surviving event bus is reused, not duplicated";
}

// Plays the chain in order: buy the first station, open its box, let its cars work, then buy the
// second. Each step relies on the state left by the one before, so they cannot be reordered.
TEST_F(GameplaySceneTest, BuyingFromTheStationPanelUnlocksZonesAlongTheChain)
{
    Start(LoadContent(FixtureCity));
    auto* gameplay = GameplayManager::Instance();
    game::StationPlace& harbor = StationOf(0);
    game::StationPlace& hill = StationOf(1);
    game::StationPlace& peak = StationOf(2);
    EXPECT_TRUE(hill.IsAccessible()) << "its prerequisite is open from the start";
    EXPECT_FALSE(peak.IsAccessible());

    harbor.OnStationTouched();
    auto* panel = gameplay->StationPanel();
    // The touch hands the station to the panel at once, while the panel opens only some frames
    // later; hence the two checks before the wait.
    EXPECT_EQ(panel->StationPlace(), &harbor);
    EXPECT_FALSE(panel->IsOpen()) << "the panel shows a moment after the touch";
    Frames(10);
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->GetElements().DescriptionText->GetText(), "Recycling station");
    ASSERT_TRUE(panel->GetElements().UnlockButton->Button()->IsInteractable()) << "the start cash buys the first station";
    // The handler is called directly, without a tap, and its result tells whether the purchase
    // went through.
    EXPECT_TRUE(panel->OnUnlockButtonPressed());
    EXPECT_TRUE(harbor.IsBought());
    EXPECT_FALSE(panel->IsOpen());

    harbor.OnStationTouched();
    EXPECT_FALSE(harbor.IsBoxMode()) << "the first touch after buying opens the gift box";
    Frames(600);
    EXPECT_GT(gameplay->CurrencyAmount(), 0) << "cars have brought in cash";

    // Adds the full price on top of whatever the cars earned, so the purchase does not depend on
    // how much that was.
    gameplay->AddMoney(hill.Price());
    // Taken before the purchase, so that the later comparison shows exactly the second zone's
    // roads being added: 4 roads before and 3 in the zone must give 7.
    const std::size_t roadsBefore = game::RoadManager::Instance()->RoadSegments().size();
    hill.OnStationTouched();
    Frames(10);
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->StationPlace(), &hill);
    EXPECT_TRUE(panel->OnUnlockButtonPressed());
    game::Zone& hillZone = *gameplay->Zones()[1];
    EXPECT_TRUE(hillZone.IsUnlocked());
    EXPECT_EQ(game::RoadManager::Instance()->RoadSegments().size(), roadsBefore + hillZone.RoadSegments().size());
    EXPECT_TRUE(hillZone.Locations()[0]->IsUnlocked());
    EXPECT_FALSE(peak.IsAccessible()) << "the zone behind the gate waits for its area";
    EXPECT_EQ(LinesAtLeastWarning(), 0);
}

TEST_F(GameplaySceneTest, AnAreaKeepsItsZoneLockedUntilItIsBought)
{
    auto content = LoadContent(FixtureCity);
    // Needed here because the content is read below, before Start makes its own check.
    ASSERT_TRUE(content);
    const auto& hillStation = *content->City.Zones[1].StationPlace.StationData;
    // The zone before the gated one is open from a save.
    game::SaveManager::SetZoneUnlocked(hillStation.GUID().ID());
    // Both flags are stored under the station data's GUID. The zone's unlock and the station's
    // purchase are separate entries, and both are set to stand for a zone already played.
    game::SaveManager::SetStationBought(hillStation.GUID().ID());
    Start(content);
    EXPECT_TRUE(GameplayManager::Instance()->Zones()[1]->IsUnlocked());
    EXPECT_FALSE(StationOf(2).IsAccessible()) << "the gate area has not been bought";
}

TEST_F(GameplaySceneTest, ABoughtAreaOpensTheZoneBehindIt)
{
    auto content = LoadContent(FixtureCity);
    ASSERT_TRUE(content);
    const auto& hillStation = *content->City.Zones[1].StationPlace.StationData;
    game::SaveManager::SetZoneUnlocked(hillStation.GUID().ID());
    game::SaveManager::SetStationBought(hillStation.GUID().ID());
    // The one difference from the test above: with the area also marked as bought, the third
    // station becomes accessible.
    game::SaveManager::SetAreaBought(content->City.AreaPlacements[0].Guid.ID());
    Start(content);
    EXPECT_TRUE(StationOf(2).IsAccessible());
}

TEST_F(GameplaySceneTest, AnUpgradeTakesACashExplosionThatReturnsToItsPool)
{
    Start(LoadContent(FixtureCity));
    auto* gameplay = GameplayManager::Instance();
    auto* panel = gameplay->StationPanel();
    game::StationPlace& harbor = StationOf(0);
    harbor.OnStationTouched();
    Frames(10);
    ASSERT_TRUE(panel->OnUnlockButtonPressed());
    harbor.OnStationTouched(); // opens the box

    // Finds the pool by name and gives its number of free objects. A missing pool gives -1, which
    // cannot be mistaken for an empty one.
    auto available = [] {
        for (const kit::IPoolInfo* info : kit::ObjectsPoolManager::Instance()->PoolsInfo())
            if (info->PoolName() == game::StationPanelUI::CashExplosionPoolName)
                return info->AvailableObjectsCount();
        return -1;
    };
    // The pool must be full before the upgrade, so that the drop by one below can be put down to
    // the upgrade alone.
    ASSERT_EQ(available(), game::GameplayScene::CashExplosionPoolSize);

    gameplay->AddMoney(harbor.UpgradePrice());
    harbor.OnStationTouched();
    Frames(10);
    ASSERT_TRUE(panel->IsOpen());
    ASSERT_TRUE(panel->GetElements().UpgradeButton->Button()->IsInteractable());
    ASSERT_TRUE(panel->OnUpgradeButtonPressed());
    EXPECT_EQ(harbor.CurrentLevel(), 2);
    // Read in the same frame as the upgrade, while the effect is still out of the pool.
    EXPECT_EQ(available(), game::GameplayScene::CashExplosionPoolSize - 1);
    Frames(60);
    EXPECT_EQ(available(), game::GameplayScene::CashExplosionPoolSize) << "the effect went back after playing";
    EXPECT_EQ(LinesAtLeastWarning(), 0);
}

} // namespace

// Goes through each fraction in four directions and checks two things: the skeleton picks the
// expected sprite name, and the default content has an art file of that name.
TEST_F(GameplaySceneTest, CarsShowTheirFractionsVehicleFromTheSideTheyDrive)
{
    auto content = LoadContent(DefaultContent);
    Start(content);
    const auto data = App().Resources().LoadAll<const engine::SkeletonData>(
        engine::SkeletonResourcePath(content->City.Car.Template));
    // Exactly one skeleton must match the template; front() below relies on it.
    ASSERT_EQ(data.size(), 1u);
    auto& car = App().CreateGameObject("car").AddComponent<engine::SkeletonAnimation>();
    car.SetSkeletonData(data.front());
    for (const auto& fraction : content->Fractions) {
        // The skin selects the fraction's vehicle and the animation selects the side it is seen
        // from, so the sprite name depends on both.
        car.Skeleton().SetSkin(fraction.Asset->SkinCarName());
        for (std::string_view facing : {game::CarAnimationNames::Right, game::CarAnimationNames::Left,
                                        game::CarAnimationNames::Front, game::CarAnimationNames::Back}) {
            car.AnimationState().SetAnimation(0, facing, true);
            // A fraction "x" facing "y" must give "car_x_y", drawn from art/car_x_y.svg. The
            // facing is turned into a string first because it is a string_view.
            const std::string expected = "car_" + fraction.Id + "_" + std::string(facing);
            EXPECT_EQ(car.SpriteName(), expected);
            EXPECT_TRUE(std::filesystem::exists(DefaultContent / "art" / (expected + ".svg"))) << expected;
        }
    }
}

TEST_F(GameplaySceneTest, StationPanelOpensInViewOverAStationAtTheEdgeAndAnswersTaps)
{
    auto content = LoadContent(DefaultContent);
    game::SaveManager::SetFirstTimePassed();
    Start(content);
    // A launch after the first (whose tutorial covers the city with its mayor): the preview pan.
    App().StepSeconds(GameplayManager::PreviewCameraDuration + 1);
    game::StationPlace& first = StationOf(0);
    first.OnStationTouched();
    Frames(30);
    auto* panel = GameplayManager::Instance()->StationPanel();
    ASSERT_TRUE(panel->IsOpen());

    const auto* camera = engine::Camera::MainOf(App());
    ASSERT_TRUE(camera);
    auto* root = panel->GetElements().StationPlaceUI->GetGameObject().GetTransformAs<engine::RectTransform>();
    // Viewport coordinates run from 0 at the left and bottom edges to 1 at the right and top, so
    // all corners within that range mean the panel's rectangle is wholly in view.
    for (const engine::Vec3& corner : root->WorldCorners()) {
        const engine::Vec3 viewport = camera->WorldToViewportPoint(corner);
        EXPECT_GE(viewport.x, 0);
        EXPECT_LE(viewport.x, 1);
        EXPECT_GE(viewport.y, 0);
        EXPECT_LE(viewport.y, 1);
    }

    const engine::Vec2 unlock
        = camera->WorldToScreenPoint(panel->GetElements().UnlockButton->GetTransform().Position()).XY();
    // Press and release are fed at the same point with frames between them, so the button is
    // reached through the input system like a real tap.
    App().Inputs().FeedDown(0, unlock);
    Frames(2);
    App().Inputs().FeedUp(0, unlock);
    Frames(2);
    EXPECT_TRUE(first.IsBought());
    // The fraction's unlock film covers the screen until it ends.
    auto* films = GameplayManager::Instance()->VideoPanel();
    ASSERT_TRUE(films && films->IsPlaying());
    // Waits for the film to end, but for 600 frames at most, so a film that never stops fails the
    // assertion below and does not hang the test.
    for (int frame = 0; frame < 600 && films->IsPlaying(); ++frame)
        Frames(1);
    ASSERT_FALSE(films->IsPlaying());

    // A tap on the upgrade button upgrades once (the first touch after buying opens the box).
    GameplayManager::Instance()->AddMoney(first.UpgradePrice() * 10);
    // Two touches at most: the first may only open the box, and the loop stops as soon as the
    // panel is open, so an open panel is not touched again.
    for (int touch = 0; touch < 2 && !panel->IsOpen(); ++touch) {
        first.OnStationTouched();
        Frames(30);
    }
    ASSERT_TRUE(panel->IsOpen());
    const engine::Vec2 upgrade
        = camera->WorldToScreenPoint(panel->GetElements().UpgradeButton->GetTransform().Position()).XY();
    App().Inputs().FeedDown(0, upgrade);
    Frames(2);
    App().Inputs().FeedUp(0, upgrade);
    Frames(2);
    // The money added above is ten times the upgrade price, so a tap that counted twice could pay
    // for a second upgrade and would show here as level 3.
    EXPECT_EQ(first.CurrentLevel(), 2);
}
