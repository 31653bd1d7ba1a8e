#include "game/widgets/NotificationIconUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace civic::game {
namespace {

class NotificationIcon : public test::AppTest {
protected:
    void SetUp() override
    {
        auto& object = App().CreateGameObject("Badge");
        icon = &App().CreateGameObject("Icon", &object.GetTransform()).GetTransform();
        object.SetActive(false);
        badge = &object.AddComponent<NotificationIconUI>();
        badge->SetIcon(icon);
        object.SetActive(true);
    }

    /// Times (from now) at which a wobble starts to move the icon, over `seconds`.
    std::vector<double> WobbleStarts(double seconds)
    {
        const double start = engine::Time::TimeSinceStart();
        std::vector<double> starts;
        bool moving = false;
        while (engine::Time::TimeSinceStart() - start < seconds) {
            App().Step();
            const bool nowMoving = icon->LocalScale().x > 1.0001f;
            if (nowMoving && !moving)
                starts.push_back(engine::Time::TimeSinceStart() - start);
            moving = nowMoving;
            peakScale = std::max(peakScale, icon->LocalScale().x);
            lowestAngle = std::min(lowestAngle, icon->LocalEulerAngles().z);
        }
        return starts;
    }

    engine::Transform* icon = nullptr;
    NotificationIconUI* badge = nullptr;
    float peakScale = 0;
    float lowestAngle = 0;
};

TEST_F(NotificationIcon, WobblesEveryNotificationTimeWhileEnabled)
{
    const auto starts = WobbleStarts(5.5);
    ASSERT_EQ(starts.size(), 3u);
    // The wobble is made in the frame the countdown runs out and moves from the next one; the
    // countdown restarts whole, so each period ends on the first frame at or past 1.5 s.
    EXPECT_NEAR(starts[0], 1.5, 2.5 / 60);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 1.5 - 1e-6) << "wobble " << i;
        EXPECT_LE(starts[i] - starts[i - 1], 1.5 + 1.0 / 60 + 1e-6) << "wobble " << i;
    }
    EXPECT_NEAR(peakScale, NotificationIconUI::WobbleScale, 1e-3f);
    EXPECT_NEAR(lowestAngle, NotificationIconUI::WobbleAngle, 1e-2f);
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1) << "settled between wobbles";
    EXPECT_FLOAT_EQ(icon->LocalEulerAngles().z, 0);
}

TEST_F(NotificationIcon, EnablingAgainRestartsTheCountdown)
{
    Frames(60); // 1 s into the first countdown
    badge->SetEnabled(false);
    EXPECT_TRUE(WobbleStarts(2).empty()) << "no wobble while disabled";
    badge->SetEnabled(true);
    EXPECT_FLOAT_EQ(badge->CurrentNotificationTime(), NotificationIconUI::DefaultNotificationTime);
    const auto starts = WobbleStarts(2);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts.front(), 1.5, 2.5 / 60);
}

} // namespace
} // namespace civic::game
