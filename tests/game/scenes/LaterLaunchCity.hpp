#pragma once

#include "support/RecordingRenderer.hpp"
#include "support/TestApp.hpp"

#include "engine/Application.hpp"
#include "game/camera/WorldData.hpp"
#include "game/city/Zone.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace civic::test {

inline std::shared_ptr<const game::ContentDatabase> DefaultContent()
{
    static const auto content = [] {
        auto loaded = game::ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
        EXPECT_TRUE(loaded.Succeeded());
        return loaded.Succeeded() ? std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database)) : nullptr;
    }();
    return content;
}

/// Where the camera stands, and how far it is zoomed, when a station's panel is asked for.
struct CameraStart {
    const char* Name;
    /// Zoom: 0 the closest, 1 the farthest.
    float Zoom;
    /// The station's height on the screen before the panel opens, as a share of the view from the
    /// bottom; none leaves the camera where the start pan put it.
    std::optional<float> StationAt;
};

/// The default city on a later launch, every zone and area open and every station bought, in a
/// window of the given size (a recording renderer: no pixels, only the layout).
class LaterLaunchCity : public ::testing::TestWithParam<engine::Vec2> {
protected:
    void SetUp() override
    {
        engine::ApplicationOptions options;
        options.DataFolder = _dir.Path();
        options.Seed = 1;
        _app = std::make_unique<engine::Application>(options, std::make_unique<RecordingPlatform>(GetParam()));
        const auto content = DefaultContent();
        ASSERT_TRUE(content);
        for (const auto& zone : content->City.Zones) {
            const std::string id = zone.StationPlace.StationData->GUID().ID();
            game::SaveManager::SetStationBought(id);
            game::SaveManager::SetZoneUnlocked(id);
        }
        for (const auto& area : content->City.AreaPlacements)
            game::SaveManager::SetAreaBought(area.Data->GUID().ID());
        game::SaveManager::SetFirstTimePassed();
        game::RegisterGameScenes(*_app, content);
        _app->LoadSceneNow(game::GameplaySceneIndex);
        _app->StepSeconds(game::GameplayManager::PreviewCameraDuration + 1);
    }

    RecordingRenderer& Recorder() { return static_cast<RecordingPlatform&>(_app->Display()).Recorder(); }
    game::GameplayManager& Gameplay() { return *game::GameplayManager::Instance(); }

    /// Points the camera as `start` says (the station `station` on screen at its share of the view).
    void PointCamera(const CameraStart& start, const game::StationPlace& station)
    {
        game::WorldData& world = *Gameplay().MainWorldData();
        world.OrthographicSize = engine::Lerp(world.MinOrthographicSize, world.MaxOrthographicSize, start.Zoom);
        if (start.StationAt) {
            const engine::Vec3 at = station.GetTransform().Position();
            world.TravelCameraPosition.x = at.x;
            world.TravelCameraPosition.y = at.y - (*start.StationAt - 0.5f) * 2 * world.OrthographicSize;
        }
        _app->StepFrames(3);
    }

    TempDir _dir;
    std::unique_ptr<engine::Application> _app;
};

} // namespace civic::test
