#pragma once

#include "engine/Application.hpp"
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

#include <vector>

namespace civic::engine {
class Camera;
class GameObject;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

/// Sends a few coins from a payout's place on the map to the cash counter of the top panel, so that
/// the player sees where the money goes. The coins are images on the HUD's canvas: they leave one
/// after the other from around the screen point of the payout, fly a curve to the counter's icon
/// and vanish there, each landing with a short punch of the icon.
///
/// A payout whose place is off the screen sends none, and at most MaxCoinsInFlight coins fly at
/// once (a busy city would otherwise bury the HUD in coins); the coins spread by their order, not by
/// the game's random generator, so runs with and without a window stay alike.
class CoinFlightUI : public engine::Component {
public:
    static constexpr int CoinsPerPayout = 3;
    static constexpr int MaxCoinsInFlight = 12;
    static constexpr float FlightDuration = 0.6f;
    /// The amount is read alone first; then the coins leave it.
    static constexpr float LaunchDelay = 0.35f;
    /// Between the start of one coin's flight and the next one's.
    static constexpr float Stagger = 0.08f;
    /// How far apart, in screen pixels, the coins of one payout start.
    static constexpr float Spread = 28;
    /// The coins appear this many screen pixels above the payout, clear of its amount.
    static constexpr float LiftOff = 40;
    static constexpr float LandingPunch = 0.25f;
    static constexpr float LandingPunchDuration = 0.2f;

    /// The scene objects; any may be missing, and then no coin flies.
    struct Elements {
        /// Where the coins fly: a rectangle over the HUD's canvas.
        engine::Ref<engine::RectTransform> Layer;
        /// The cash counter's icon the coins land on.
        engine::Ref<engine::RectTransform> Target;
        /// A coin: an image the size it flies at.
        engine::Prefab Coin;
    };

    const Elements& GetElements() const { return _elements; }
    void SetElements(Elements elements) { _elements = std::move(elements); }

    /// Sends CoinsPerPayout coins (fewer when the air is full) from the world point as the main
    /// camera shows it.
    void SendFrom(engine::Vec3 worldPosition);
    /// Coins still flying.
    int CoinsInFlight() const;

private:
    engine::Camera* MainCamera();
    void Land(engine::GameObject& coin);

    Elements _elements;
    engine::Ref<engine::Camera> _camera;
    std::vector<engine::Ref<engine::GameObject>> _inFlight;
};

} // namespace civic::game
