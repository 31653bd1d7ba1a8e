#include "game/scenes/BoostButtonLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/ads/DoubleIncomeRewardButton.hpp"
#include "game/boot/LoadScene.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/ads/RewardedVideoButton.hpp"
#include "game/widgets/TweenButtonAnimation.hpp"
#include "game/scenes/LayoutShapes.hpp"

#include <string>

namespace civic::game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr Color RingColor = Color::Hex(0xFFC83D);
constexpr Vec2 BadgeSize{92, 92};
constexpr engine::Vec2 BadgePosition{0, 18};
constexpr Vec2 TimerTextSize{130, 44};
constexpr engine::Vec2 TimerTextPosition{0, -36};
constexpr float TimerFontSize = 36;
/// Radial fill origin at the top, so the ring empties clockwise from twelve o'clock.
constexpr int RingOriginTop = 2;

} // namespace

DoubleIncomeRewardButton& BoostButtonLayout::Build(engine::Application& app, RectTransform& hudCanvas)
{
    app.CreateGameObject("AdsManager").AddComponent<AdsManager>();

    auto& button = LayoutShapes::PictureButton(hudCanvas, "BoostButton", "boost_disc", true);
    button.GetGameObject().AddComponent<PlayButtonSound>();
    engine::GameObject& object = button.GetGameObject();
    // Wired while asleep, so that every component wakes with its references in place.
    object.SetActive(false);
    auto& rect = LayoutShapes::Pinned(LayoutShapes::RectOf(button), {1, 1}, ButtonOffset, ButtonSize);

    auto& ring = LayoutShapes::Box(rect, "Fill", RingColor, {}, ButtonSize, "boost_ring");
    ring.SetFillMethod(engine::FillMethod::Radial360);
    ring.SetFillOrigin(RingOriginTop);
    ring.SetFillClockwise(true);
    ring.SetFillAmount(0);
    LayoutShapes::Box(rect, "Badge", Color::White(), BadgePosition, BadgeSize, "reward_x2").SetPreserveAspect(true);
    auto& timer =
        LayoutShapes::Label(rect, "TimerText", "",
                            {.FontSize = TimerFontSize, .Color = Color::White(), .Position = TimerTextPosition,
                             .Size = TimerTextSize});

    object.AddComponent<TweenButtonAnimation>();
    auto& video = object.AddComponent<RewardedVideoButton>();
    video.SetPlacement(std::string(LoadScene::MultiplierTimerRewardPlacement));
    video.SetButton(&button);
    auto& countdown = object.AddComponent<DoubleIncomeRewardButton>();
    countdown.SetTimerText(&timer);
    countdown.SetFillImage(&ring);

    object.SetActive(true);
    return countdown;
}

} // namespace civic::game
