#pragma once

namespace civic::engine {
class Application;
}

namespace civic::game {

class WelcomeBackMenu;

/// The offline-earnings pop-up's scene data: the offline-income calculator, and on a canvas of its
/// own above the HUD a dimmed backdrop that holds back touches from the city, and a centred card
/// with the title "Welcome back!", the time away against the cap with its slider, the offer with
/// the cash icon, a "Claim" button and an "x2" button that plays the rewarded video
/// "claim_double_reward". The pop-up starts hidden.
class WelcomeBackLayout {
public:
    /// Above the HUD canvas and whatever stands on it.
    static constexpr int CanvasSortingOrder = 30;

    static WelcomeBackMenu& Build(engine::Application& app);
};

} // namespace civic::game
