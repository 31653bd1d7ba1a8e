#include "game/scenes/BoostButtonLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/flow/AdsManager.hpp"
#include "game/flow/DoubleIncomeRewardButton.hpp"
#include "game/flow/LoadScene.hpp"
#include "game/flow/PlayButtonSound.hpp"
#include "game/flow/RewardedVideoButton.hpp"
#include "game/hud/TweenButtonAnimation.hpp"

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

engine::Image& Picture(RectTransform& parent, std::string name, std::string sprite, Vec2 position, Vec2 size,
                       Color color = Color::White())
{
    auto& image = engine::CreateImage(parent, std::move(name), color, std::move(sprite));
    auto& rect = *image.GetRectTransform();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    image.SetRaycastTarget(false);
    return image;
}

} // namespace

DoubleIncomeRewardButton& BoostButtonLayout::Build(engine::Application& app, RectTransform& hudCanvas)
{
    app.CreateGameObject("AdsManager").AddComponent<AdsManager>();

    auto& button = engine::CreateButton(hudCanvas, "BoostButton", "");
    button.GetGameObject().AddComponent<PlayButtonSound>();
    engine::GameObject& object = button.GetGameObject();
    // Wired while asleep, so that every component wakes with its references in place.
    object.SetActive(false);
    auto& rect = *object.GetTransformAs<RectTransform>();
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetPivot({1, 1});
    rect.SetSizeDelta(ButtonSize);
    rect.SetAnchoredPosition(ButtonOffset);
    if (auto* face = button.GetComponent<engine::Image>()) {
        face->SetSprite("boost_disc");
        face->SetPreserveAspect(true);
    }
    if (auto* label = button.GetComponentInChildren<engine::Text>(true))
        label->GetGameObject().SetActive(false);

    auto& ring = Picture(rect, "Fill", "boost_ring", {}, ButtonSize, RingColor);
    ring.SetFillMethod(engine::FillMethod::Radial360);
    ring.SetFillOrigin(RingOriginTop);
    ring.SetFillClockwise(true);
    ring.SetFillAmount(0);
    Picture(rect, "Badge", "reward_x2", BadgePosition, BadgeSize).SetPreserveAspect(true);
    auto& timer = engine::CreateText(rect, "TimerText", "", TimerFontSize);
    timer.GetRectTransform()->SetSizeDelta(TimerTextSize);
    timer.GetRectTransform()->SetAnchoredPosition(TimerTextPosition);
    timer.SetColor(Color::White());
    timer.SetBold(true);
    timer.SetRaycastTarget(false);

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
