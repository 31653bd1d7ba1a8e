/*
 * Checks that the city visibly fills out as stations level up and areas are bought. The layout
 * tests need no scene: they compute the detail spots from the city map and compare them with
 * roads, buildings and picture files. The scene tests save some progress, start the gameplay
 * scene, and then look at which sprites and objects are showing. Content and scene list zones in
 * the same order, so one index serves both, but the saves must be written before Start.
 */
#include "support/TestApp.hpp"

#include "engine/GameObject.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/city/AreaOpenedLook.hpp"
#include "game/city/UnlockAreaPlacement.hpp"
#include "game/city/UnlockAreas.hpp"
#include "game/city/Zone.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/CityGrowthLayout.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/stations/StationActions.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationGrowthArt.hpp"
#include "game/stations/StationPlace.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

using namespace civic;
using game::CityGrowthLayout;
using game::GameplayManager;

namespace {

const std::filesystem::path DefaultContent = CIVIC_CONTENT_DIR;

// Records a failure with the first load error and returns null, so callers assert on the pointer
// before using it.
std::shared_ptr<const game::ContentDatabase> LoadDefaultContent()
{
    auto loaded = game::ContentLoader::LoadFolder(DefaultContent);
    EXPECT_TRUE(loaded.Succeeded()) << (loaded.Errors.empty() ? "" : loaded.Errors.front());
    return loaded.Succeeded() ? std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database)) : nullptr;
}

// Measures in the x-y plane and ignores z. `length` holds the squared length, which makes `t` the
// share of the way from a to b; clamping keeps the nearest point on the segment. With a at (0,0),
// b at (4,0) and p at (6,0), t is 24/16, cut to 1, and the distance is 2. If both ends coincide, t
// stays 0 and the distance is to that point.
float DistanceToSegment(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = dx * dx + dy * dy;
    const float t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

/// Whether the box a detail covers (standing on `spot`) keeps clear of the box from `x0, y0` to
/// `x1, y1` around `p`.
bool Clear(const CityGrowthLayout::Spot& spot, engine::Vec3 p, float x0, float y0, float x1, float y1)
{
    // A spot's position is the middle of its bottom edge, and its box is a square: size 1 at (5,
    // 2) covers x from 4.5 to 5.5 and y from 2 to 3.
    const float left = spot.Position.x - spot.Size / 2;
    const float right = spot.Position.x + spot.Size / 2;
    const float bottom = spot.Position.y;
    const float top = spot.Position.y + spot.Size;
    // Being apart on one side is enough to be clear, and boxes that merely touch count as clear.
    return right <= p.x + x0 || left >= p.x + x1 || top <= p.y + y0 || bottom >= p.y + y1;
}

TEST(CityGrowthLayout, EveryZoneGainsDetailsThatCoverNothingOfTheGame)
{
    const auto content = LoadDefaultContent();
    ASSERT_TRUE(content);
    const game::CityMap& city = content->City;
    const auto spots = CityGrowthLayout::Spots(city);
    ASSERT_EQ(spots.size(), city.Zones.size());
    for (std::size_t z = 0; z < city.Zones.size(); ++z) {
        const auto& zone = city.Zones[z];
        SCOPED_TRACE(zone.ZoneName);
        EXPECT_GE(spots[z].size(), 6u) << "a zone that visibly fills out";
        // Starts below the lowest level allowed, so the first spot passes the order check. Later
        // spots may share a level but may not go back to a lower one.
        int previous = 0;
        for (const auto& spot : spots[z]) {
            SCOPED_TRACE(spot.Sprite);
            EXPECT_GE(spot.FromLevel, 2) << "a station just bought keeps its zone's look";
            EXPECT_LE(spot.FromLevel, zone.StationPlace.StationData->MaxLevel());
            EXPECT_GE(spot.FromLevel, previous) << "nearest the station first";
            previous = spot.FromLevel;
            // Off the roads' paving (0.3 either side of the centre line), wherever they lead.
            engine::Vec3 middle{spot.Position.x, spot.Position.y + spot.Size / 2, 0};
            // Treats the detail as a circle around its middle: at size 0.8 the middle must be more
            // than 0.4 + 0.3 = 0.7 from the road's centre line. Neighbors holds indexes into
            // RoadSegments.
            for (const auto& segment : city.RoadSegments)
                for (std::size_t n : segment.Neighbors)
                    EXPECT_GT(DistanceToSegment(middle, segment.Position, city.RoadSegments[n].Position),
                              spot.Size / 2 + 0.3f);
            // What the game draws, as the scene builds it: the station's 2.4 picture, the 1.2 slot
            // buildings, the 1.1 houses standing on their spot with the problem marker above, the
            // hidden objects, and an area's marker with its price below and its button above.
            for (const auto& other : city.Zones) {
                // Every zone is checked, not just the spot's own, because a detail near a border
                // could cover something next door. The box reaches half of the 2.4 picture each
                // way.
                EXPECT_TRUE(Clear(spot, other.StationPlace.Position, -1.2f, -1.2f, 1.2f, 1.2f)) << "the station";
                for (const auto& slot : other.StationPlace.StationSlotItem)
                    EXPECT_TRUE(Clear(spot, slot.Position, -0.6f, -0.6f, 0.6f, 0.6f)) << "a slot building";
                // A house stands on its location, so its box starts at 0 and reaches upwards only,
                // unlike the centred boxes of stations and slots.
                for (const auto& location : other.Locations)
                    EXPECT_TRUE(Clear(spot, location.Position, -0.55f, 0, 0.55f, 1.9f)) << "a house with problems";
                for (const auto& hiding : other.HiddenObjectLocation)
                    EXPECT_TRUE(Clear(spot, hiding, -0.4f, -0.4f, 0.4f, 0.4f)) << "a hidden object's place";
            }
            for (const auto& area : city.AreaPlacements)
                EXPECT_TRUE(Clear(spot, area.Position, -1.5f, -1.6f, 1.5f, 2.1f)) << "an area placement";
        }
    }
    // Computes the layout a second time and samples one coordinate.
    EXPECT_EQ(CityGrowthLayout::Spots(city).front().front().Position.x, spots.front().front().Position.x)
        << "the same map gives the same spots";
}

// Sprites are named by plain text built from fraction identifiers, so a missing picture shows up
// only when the file itself is looked for.
TEST(CityGrowthLayout, EveryPictureItNamesIsInTheArt)
{
    const auto content = LoadDefaultContent();
    ASSERT_TRUE(content);
    const std::filesystem::path art = DefaultContent / "art";
    for (const auto& fraction : content->Fractions) {
        for (const auto& sprite : CityGrowthLayout::StationSprites(fraction.Id))
            EXPECT_TRUE(std::filesystem::exists(art / (sprite + ".svg"))) << sprite;
        EXPECT_TRUE(std::filesystem::exists(art / ("area_opened_" + fraction.Id + ".svg"))) << fraction.Id;
    }
    for (const auto& zone : CityGrowthLayout::Spots(content->City))
        for (const auto& spot : zone)
            EXPECT_TRUE(std::filesystem::exists(art / (spot.Sprite + ".svg"))) << spot.Sprite;
}

// Loads the content in SetUp but leaves the scene to Start, so a test can look up identifiers in
// the content and save progress under them in between.
class CityGrowthScene : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        _content = LoadDefaultContent();
        ASSERT_TRUE(_content);
    }

    void Start()
    {
        // Keeps the first-launch intro from playing over these tests.
        game::SaveManager::SetFirstTimePassed();
        game::GameplayScene::Register(App(), _content);
        App().LoadSceneNow(game::GameplaySceneIndex);
        Frames(2);
    }

    // Reads the content, so it works before Start; StationOf and the helpers built on it need the
    // running scene.
    const game::StationData& StationDataOf(std::size_t zone) { return *_content->City.Zones[zone].StationPlace.StationData; }
    game::StationPlace& StationOf(std::size_t zone) { return *GameplayManager::Instance()->Zones()[zone]->StationPlace(); }
    game::StationGrowthArt& GrowthOf(std::size_t zone)
    {
        auto* growth = StationOf(zone).GetGameObject().GetComponent<game::StationGrowthArt>();
        EXPECT_TRUE(growth);
        return *growth;
    }
    // Gives the sprite of the station's "Unlocked" child, or empty text after a recorded failure
    // if there is no such child.
    std::string BuildingSprite(std::size_t zone)
    {
        const engine::Transform* building = StationOf(zone).GetTransform().Find("Unlocked");
        EXPECT_TRUE(building);
        return building ? building->GetGameObject().GetComponent<engine::SpriteRenderer>()->Sprite() : "";
    }
    // Counts details whose object exists and is itself switched on.
    int DetailsStanding(std::size_t zone)
    {
        const auto& details = GrowthOf(zone).Details();
        return static_cast<int>(std::count_if(details.begin(), details.end(), [](const auto& d) {
            return d.Object && d.Object->ActiveSelf();
        }));
    }

    std::shared_ptr<const game::ContentDatabase> _content;
};

TEST_F(CityGrowthScene, ANewStationKeepsItsFirstLookAndItsZoneIsAsItWas)
{
    const auto& first = StationDataOf(0);
    // No level is saved, so the station opens at level 1, and details start at level 2 at the
    // earliest.
    game::SaveManager::SetStationBought(first.GUID().ID());
    Start();
    EXPECT_EQ(BuildingSprite(0), "station_recycling");
    for (std::size_t z = 0; z < _content->City.Zones.size(); ++z)
        EXPECT_EQ(DetailsStanding(z), 0) << _content->City.Zones[z].ZoneName;
}

TEST_F(CityGrowthScene, ASavedGrownStationOpensGrownAndGrowsFurtherAsItLevelsUp)
{
    const auto& first = StationDataOf(0);
    game::SaveManager::SetStationBought(first.GUID().ID());
    // Just below the second star.
    const int level = 2 * first.LevelsPerStar() - 1;
    // If a star took 25 levels, this would save level 49, one short of the second star at 50.
    // Level and stars are stored separately, so both are written to agree with each other.
    game::SaveManager::SetStationLevel(first.GUID().ID(), level);
    game::SaveManager::SetAcquiredStars(first.GUID().ID(), first.StarsEarnedAtLevel(level));
    // Ample money, so that no upgrade on the way to the maximum fails for want of it.
    game::SaveManager::UpdateCurrency(1e12);
    Start();
    game::StationPlace& station = StationOf(0);
    ASSERT_EQ(station.CurrentLevel(), level);
    // Copied before the upgrade, which changes the station's own count.
    const int stars = station.StarsAcquired();
    // The list is indexed by stars: entry 0 is the look of a new station.
    EXPECT_EQ(BuildingSprite(0), CityGrowthLayout::StationSprites("recycling")[static_cast<std::size_t>(stars)]);
    EXPECT_EQ(DetailsStanding(0), GrowthOf(0).DetailsShownAt(level));
    // Without this the comparison above would also pass with no details at all.
    EXPECT_GT(DetailsStanding(0), 0);

    ASSERT_TRUE(game::StationActions::Upgrade(station));
    // Lets a frame pass before the looks are checked.
    Frames(1);
    EXPECT_EQ(station.StarsAcquired(), stars + 1);
    EXPECT_EQ(BuildingSprite(0), "station_recycling_star" + std::to_string(stars + 1));
    EXPECT_EQ(DetailsStanding(0), GrowthOf(0).DetailsShownAt(level + 1));
    // The assertion also ends the loop: a refused upgrade fails the test instead of repeating for
    // ever.
    while (!station.IsMaxLevel())
        ASSERT_TRUE(game::StationActions::Upgrade(station));
    Frames(1);
    EXPECT_EQ(DetailsStanding(0), static_cast<int>(GrowthOf(0).Details().size())) << "all of them at the maximum";
}

TEST_F(CityGrowthScene, ABoughtAreaShowsTheArchOfWhatItOpened)
{
    Start();
    const auto looks = App().FindObjectsOfType<game::AreaOpenedLook>(true);
    ASSERT_EQ(looks.size(), _content->City.AreaPlacements.size());
    for (const auto* look : looks) {
        ASSERT_TRUE(look->Look());
        EXPECT_FALSE(look->Look()->ActiveSelf()) << "nothing bought yet";
    }
    game::UnlockAreaPlacement* placement =
        GameplayManager::Instance()->UnlockAreas()->UnlockAreaPlacements().front().Get();
    ASSERT_TRUE(placement);
    // Buys through the live placement, while the next test reaches the same look from the save
    // alone.
    placement->Buy();
    Frames(1);
    const auto& area = _content->City.AreaPlacements.front();
    int shown = 0;
    for (const auto* look : looks)
        if (look->Look()->ActiveSelf()) {
            ++shown;
            const auto* sprite = look->Look()->GetComponent<engine::SpriteRenderer>();
            ASSERT_TRUE(sprite);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(sprite->Sprite().rfind("area_opened_", 0), 0u);
            EXPECT_NEAR(look->Look()->GetTransform().Position().y, area.Position.y, 1e-4f);
        }
    // Exactly one arch: buying one area must leave the others as they were.
    EXPECT_EQ(shown, 1);
}

TEST_F(CityGrowthScene, AnAreaBoughtInAnEarlierSessionShowsItsArchAtOnce)
{
    // Saved under the placement's identifier before the scene exists, so the arch has to come from
    // the stored flag, without a purchase.
    game::SaveManager::SetAreaBought(_content->City.AreaPlacements.front().Guid.ID());
    Start();
    int shown = 0;
    for (const auto* look : App().FindObjectsOfType<game::AreaOpenedLook>(true))
        shown += look->Look()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

} // namespace
