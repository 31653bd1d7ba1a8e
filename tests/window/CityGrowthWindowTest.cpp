#include "support/WindowTestUtil.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/platform/sdl/PngImage.hpp"
#include "game/camera/WorldData.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/city/Zone.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace civic;
using engine::PngImage;

namespace {

constexpr int Width = test::WindowWidth;
constexpr int Height = test::WindowHeight;

/// The same two zones of a later launch, their stations bought: at their first level (a new city), or
/// at their maximum with every star and slot (a grown one); the grown save has bought the first area.
class CityGrowthWindow : public test::GameWindowTest {
protected:
    void SetUp() override { OpenWindow(); }

    void PrepareSave(bool grown)
    {
        const game::CityMap& city = content->City;
        // The zones up to the first area; a grown save has them all at their maximum.
        for (std::size_t z = 0; z < city.Zones.size() && !city.Zones[z].UnlockAreaPlacement; ++z) {
            if (!grown && z >= 2)
                break;
            const game::StationData& station = *city.Zones[z].StationPlace.StationData;
            const std::string id = station.GUID().ID();
            game::SaveManager::SetStationBought(id);
            game::SaveManager::SetZoneUnlocked(id);
            game::SaveManager::SetStationLevel(id, grown ? station.MaxLevel() : game::SaveManager::StartStationLevel);
            game::SaveManager::SetAcquiredStars(id, grown ? station.StarsEarnedAtLevel(station.MaxLevel()) : 0);
            game::SaveManager::SetStationSlotCount(
                id, grown ? static_cast<int>(city.Zones[z].StationPlace.StationSlotItem.size())
                          : game::SaveManager::StartStationSlotCount);
        }
        if (grown) {
            // The first area bought, and the zone it opened.
            game::SaveManager::SetAreaBought(city.AreaPlacements.front().Guid.ID());
            for (const auto& zone : city.Zones)
                if (zone.UnlockAreaPlacement == std::optional<std::size_t>(0))
                    game::SaveManager::SetZoneUnlocked(zone.StationPlace.StationData->GUID().ID());
        }
        game::SaveManager::SetFirstTimePassed();
    }

    /// Loads the scene and looks at `at` (world units) once the preview pan is over.
    std::optional<PngImage> Shot(engine::Vec3 at, const std::string& name)
    {
        app->LoadSceneNow(game::GameplaySceneIndex);
        app->StepSeconds(game::GameplayManager::PreviewCameraDuration + 1);
        auto* manager = game::GameplayManager::Instance();
        manager->MainWorldData()->TravelCameraPosition = {at.x, at.y, -10};
        app->StepSeconds(1);
        test::KeepScreenshot(*app, name);
        return test::Screenshot(*app, dir.Path() / name);
    }

    engine::Vec3 FirstStation() const { return content->City.Zones.front().StationPlace.Position; }
    engine::Vec3 View() const { return FirstStation() + engine::Vec3{2.25f, 3.5f, 0}; }

    /// Pixels within the window-pixel box around the first station that are near `rgb`.
    int NearStation(const PngImage& image, unsigned rgb, int tolerance)
    {
        const engine::Camera* camera = engine::Camera::MainOf(*app);
        const engine::Vec2 centre = camera->WorldToScreenPoint(FirstStation()).XY();
        int count = 0;
        for (int dy = -60; dy <= 60; ++dy)
            for (int dx = -60; dx <= 60; ++dx) {
                const int x = static_cast<int>(centre.x) + dx;
                const int y = Height - 1 - static_cast<int>(centre.y) + dy;
                if (x >= 0 && x < Width && y >= 0 && y < Height && test::NearColour(image.At(x, y), rgb, tolerance))
                    ++count;
            }
        return count;
    }
};

int Leaves(const PngImage& image)
{
    int leaves = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            leaves += test::NearColour(image.At(x, y), 0x5DB64C, 6) ? 1 : 0;
    return leaves;
}

TEST_F(CityGrowthWindow, AGrownCityBesideANewOne)
{
    ASSERT_TRUE(app);
    PrepareSave(false);
    const auto young = Shot(View(), "city-new.png");
    ASSERT_TRUE(young);
    // Only the recycling bins' yellow lid on a station without stars.
    const int youngGold = NearStation(*young, 0xFFC83D, 24);

    PrepareSave(true);
    const auto grown = Shot(View(), "city-grown.png");
    ASSERT_TRUE(grown);
    // The gold cornice, dome, flag and stars of a station with every star.
    EXPECT_GT(NearStation(*grown, 0xFFC83D, 24), 2 * youngGold + 50);
    EXPECT_GT(Leaves(*grown), Leaves(*young) + 1000) << "the zone's new trees and bushes";

    // Where the first area's barrier stood, the arch of the station it opened.
    const engine::Vec3 gate = content->City.AreaPlacements.front().Position;
    const auto area = Shot(gate, "area-opened.png");
    ASSERT_TRUE(area);
    const engine::Vec2 at = engine::Camera::MainOf(*app)->WorldToScreenPoint(gate).XY();
    int bunting = 0;
    for (int dy = -40; dy <= 40; ++dy)
        for (int dx = -40; dx <= 40; ++dx) {
            const int x = static_cast<int>(at.x) + dx;
            const int y = Height - 1 - static_cast<int>(at.y) + dy;
            if (x >= 0 && x < Width && y >= 0 && y < Height && test::NearColour(area->At(x, y), 0xDDE1E8, 10))
                ++bunting;
        }
    EXPECT_GT(bunting, 100) << "the arch's grey pillars where the barrier stood";
}

} // namespace
