#include "game/widgets/UIRotateImageUnscaledTime.hpp"

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

namespace civic::game {
namespace {

using RotatingImage = test::AppTest;

TEST_F(RotatingImage, TurnsOneDegreePerStepInRealTimeEvenWhilePaused)
{
    struct Row {
        float speed;
        float timeScale;
        float degreesIn3s;
    };
    for (const Row row : {Row{1, 1, 3}, Row{2, 1, 6}, Row{2, 0, 6}}) {
        SCOPED_TRACE(row.speed);
        engine::Time::SetTimeScale(row.timeScale);
        auto& object = App().CreateGameObject("Spinner");
        object.SetActive(false);
        object.AddComponent<UIRotateImageUnscaledTime>().SetRotationSpeed(row.speed);
        object.SetActive(true);
        Frames(180 + 1);
        // Each step waits from the frame the previous one landed in, so it may slip by a frame.
        EXPECT_NEAR(object.GetTransform().LocalEulerAngles().z, row.degreesIn3s, 1.0f);
        App().Destroy(&object);
    }
}

} // namespace
} // namespace civic::game
