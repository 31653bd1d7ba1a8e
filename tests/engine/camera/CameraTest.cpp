#include "engine/camera/Camera.hpp"

#include "support/UiTestUtil.hpp"
#include "engine/world/WorldTestUtil.hpp"

#include <gtest/gtest.h>

namespace civic::engine {
namespace {

using test::CreateMainCamera;
using test::UiTest;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ViewCase {
    Vec2 Output;
    float Size;
    Vec2 Centre;
};

const ViewCase views[] = {
    {{1080, 1920}, 5, {0, 0}},
    {{1000, 1000}, 5, {2, -3}},
    {{1920, 1080}, 3, {4, -2}},
    {{750, 1334}, 7.5f, {-3, 10}},
};

class CameraConversions : public UiTest {};

TEST_F(CameraConversions, ScreenCentreIsTheCameraAndPixelsScaleWithSize)
{
    Camera& camera = CreateMainCamera(App());
    for (const auto& c : views) {
        SCOPED_TRACE(testing::Message() << c.Output.x << "x" << c.Output.y << " size " << c.Size);
        Resize(c.Output);
        camera.SetOrthographicSize(c.Size);
        camera.GetTransform().SetPosition({c.Centre, -10});

        EXPECT_EQ(camera.PixelWidth(), static_cast<int>(c.Output.x));
        EXPECT_EQ(camera.PixelHeight(), static_cast<int>(c.Output.y));
        EXPECT_FLOAT_EQ(camera.Aspect(), c.Output.x / c.Output.y);

        const Vec3 middle{c.Output.x / 2, c.Output.y / 2, 10};
        ExpectNear(camera.ScreenToWorldPoint(middle), {c.Centre, 0});
        // Ten pixels of finger travel are 2·size/height world units on either axis.
        const float tenPixels = 10 * 2 * c.Size / c.Output.y;
        ExpectNear(camera.ScreenToWorldPoint(middle + Vec3{10, 0, 0}), {c.Centre + Vec2{tenPixels, 0}, 0});
        ExpectNear(camera.ScreenToWorldPoint(middle + Vec3{0, -10, 0}), {c.Centre - Vec2{0, tenPixels}, 0});

        const Vec2 half{c.Size * c.Output.x / c.Output.y, c.Size};
        ExpectNear(camera.ScreenToWorldPoint({0, 0, 0}), {c.Centre - half, -10});
        ExpectNear(camera.ViewportToWorldPoint({1, 1, 0}), {c.Centre + half, -10});
        ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 10}), {c.Centre, 0});
        const Rect view = camera.ViewRect();
        EXPECT_NEAR(view.x, c.Centre.x - half.x, 1e-3f);
        EXPECT_NEAR(view.y, c.Centre.y - half.y, 1e-3f);
        EXPECT_NEAR(view.width, 2 * half.x, 1e-3f);
        EXPECT_NEAR(view.height, 2 * c.Size, 1e-3f);
    }
}

TEST_F(CameraConversions, PointsRoundTripThroughEverySpace)
{
    Camera& camera = CreateMainCamera(App());
    const Vec3 worldPoints[] = {{0, 0, 0}, {1.5f, -2.25f, 0}, {-7, 12, 3}, {100, 50, -4}};
    for (const auto& c : views) {
        SCOPED_TRACE(testing::Message() << c.Output.x << "x" << c.Output.y << " size " << c.Size);
        Resize(c.Output);
        camera.SetOrthographicSize(c.Size);
        camera.GetTransform().SetPosition({c.Centre, -10});
        for (const Vec3& world : worldPoints) {
            const Vec3 screen = camera.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, world.z + 10, 1e-4f);
            ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);
            const Vec3 viewport = camera.WorldToViewportPoint(world);
            ExpectNear(viewport, {screen.x / c.Output.x, screen.y / c.Output.y, screen.z}, 1e-4f);
            ExpectNear(camera.ScreenToViewportPoint(screen), viewport, 1e-4f);
            ExpectNear(camera.ViewportToWorldPoint(viewport), world, 1e-3f);
        }
    }
}

TEST_F(CameraConversions, FollowsTheOutputWhenItResizes)
{
    Camera& camera = CreateMainCamera(App(), {1, 1});
    Resize({1080, 1920});
    const Vec3 before = camera.WorldToScreenPoint({2, 1, 0});
    Resize({540, 960});
    const Vec3 after = camera.WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(after.x - 270, (before.x - 540) / 2, 1e-3f);
    EXPECT_NEAR(after.y, 480, 1e-3f);
}

class MainCamera : public UiTest {};

TEST_F(MainCamera, IsTheFirstActiveEnabledCameraTaggedMain)
{
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& untagged = App().CreateGameObject("Untagged").AddComponent<Camera>();
    EXPECT_EQ(untagged.Tag(), Camera::UntaggedTag);
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera& first = CreateMainCamera(App());
    Camera& second = CreateMainCamera(App());
    EXPECT_EQ(Camera::Main(), &first);

    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &first);

    // Re-enabling the second does not make it first: creation order decides.
    second.GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), &first);
    App().Destroy(&first.GetGameObject());
    Frames(1);
    EXPECT_EQ(Camera::Main(), &second);
}

} // namespace
} // namespace civic::engine
