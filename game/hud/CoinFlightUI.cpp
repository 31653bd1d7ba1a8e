#include "game/hud/CoinFlightUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace civic::game {

engine::Camera* CoinFlightUI::MainCamera()
{
    if (!_camera)
        _camera = engine::Camera::MainOf(App());
    return _camera.Get();
}

int CoinFlightUI::CoinsInFlight() const
{
    return static_cast<int>(std::count_if(_inFlight.begin(), _inFlight.end(), [](const auto& coin) { return coin; }));
}

void CoinFlightUI::SendFrom(engine::Vec3 worldPosition)
{
    engine::RectTransform* layer = _elements.Layer.Get();
    engine::RectTransform* target = _elements.Target.Get();
    engine::Camera* camera = MainCamera();
    const engine::Canvas* canvas = layer ? layer->RootCanvas() : nullptr;
    if (!layer || !target || !camera || !canvas || !_elements.Coin.Build)
        return;
    const engine::Vec2 screen = camera->WorldToScreenPoint(worldPosition).XY();
    if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(camera->PixelWidth())
        || screen.y > static_cast<float>(camera->PixelHeight()))
        return;
    std::erase_if(_inFlight, [](const auto& coin) { return !coin; });

    const auto corners = target->WorldCorners();
    const engine::Vec3 landing = (corners[0] + corners[2]) * 0.5f;
    const engine::Vec3 start = canvas->ScreenToWorldPoint(screen);
    const int coins = std::min(CoinsPerPayout, MaxCoinsInFlight - CoinsInFlight());
    for (int i = 0; i < coins; ++i) {
        engine::GameObject& coin = App().Instantiate(_elements.Coin, layer);
        // Hidden under the amount until it leaves.
        coin.GetTransform().SetLocalScale({0, 0, 0});
        // Side by side at the start, each bowing out a little differently on its way up.
        const float side = static_cast<float>(i) - static_cast<float>(CoinsPerPayout - 1) / 2;
        const engine::Vec3 from = start + engine::Vec3{side * Spread, LiftOff, 0};
        coin.GetTransform().SetPosition(from);
        const engine::Vec3 bend = (from + landing) * 0.5f + engine::Vec3{(2 * side + 1) * Spread, -Spread, 0};
        engine::Ref<engine::GameObject> self(&coin);
        const float departure = LaunchDelay + Stagger * static_cast<float>(i);
        engine::DOScale(coin.GetTransform(), 1.0f, Stagger).SetDelay(departure).SetLink(*this);
        engine::DOPath(coin.GetTransform(), {bend, landing}, FlightDuration)
            .SetDelay(departure)
            .SetEase(engine::Ease::InQuad)
            .SetLink(*this)
            .OnComplete([this, self] {
                if (auto* landed = self.Get())
                    Land(*landed);
            });
        _inFlight.emplace_back(&coin);
    }
}

void CoinFlightUI::Land(engine::GameObject& coin)
{
    if (engine::RectTransform* target = _elements.Target.Get()) {
        engine::Tweens::Kill(*target, true);
        engine::DOPunchScale(*target, {LandingPunch, LandingPunch, 0}, LandingPunchDuration);
    }
    coin.SetActive(false);
    App().Destroy(&coin);
}

} // namespace civic::game
