#pragma once

#include "engine/Coroutine.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"
#include "game/tutorial/TutorialMayorPicture.hpp"
#include "kit/Singleton.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace civic::engine {
class Button;
class Camera;
class GameObject;
class RectTransform;
class Transform;
} // namespace civic::engine

namespace civic::kit {
class CanvasGroupUtilities;
}

namespace civic::game {

class Fleet;
class StationPanelUI;
class StationPlace;
class TaskPanelUI;
class TouchableObject;
class TutorialMayorPanelUI;
class UpgradesItemMenuUI;
class VideoPanel;

/// Guides the player through the first launch in five steps, each introduced by the mayor: touch
/// the recycling station; touch it again after the first delivery; open the shop and buy an
/// upgrade; touch the police station; read the task panel. Gameplay notices start the steps (a
/// car's first and second unload, the tutorial station becoming affordable, the tutorial upgrade
/// bought) and the player's touches move them on. A request that comes too early is remembered and
/// replayed by the touch and click handlers.
///
/// Steps three to five are shown only when no pop-up is open: the station panel, the shop, the task
/// panel, a film or any other pop-up of the scene data. A step asked for while one is open waits,
/// checking every frame, until all are closed; so a step never puts its guidance behind a panel,
/// nor locks the screen behind one whose close the tutorial holds.
///
/// Only the first launch shows the tutorial: the start sequence hides the HUD (TurnOffUI) before
/// the intro and asks for the first step after it; touching the police station marks it passed in
/// the save (SaveManager::SetTutorialPassed), and closing the task panel after the fifth step ends
/// it (Passed). Nothing else is stored.
///
/// The tutorial stands above the systems it guides and reaches them through the notices they
/// raise: the fleet's WhenTutorialUnload, the stations' WhenTutorialStationAffordable, the shop's
/// OnTutorialUpgradeItemBuy and the panels' close events. It listens to them while enabled.
class TutorialManager : public kit::Singleton<TutorialManager> {
public:
    enum class TutorialState : std::int32_t { None = 0, First = 1, Second = 2, Third = 3, Fourth = 4, Fifth = 5 };

    static constexpr int Steps = 5;
    /// The camera's look-at pans of steps two and four, and the wait before the step goes on.
    static constexpr float CameraPanDuration = 0.25f;
    static constexpr float CameraPanWait = 0.251f;
    /// The fifth step follows the police station's touch after this much game time.
    static constexpr float FifthTutorialDelay = 70;

    /// The scene objects the steps show, hide and listen to; any may be missing, and what is
    /// missing is skipped.
    struct Elements {
        /// The overlay canvas the station pointer is placed on, and the main camera that sees the
        /// station (the one the application calls main when none is set).
        engine::Ref<engine::RectTransform> Canvas;
        engine::Ref<engine::Camera> MainCamera;
        engine::Ref<TutorialMayorPanelUI> MayorPanel;
        /// The mayor's picture and speech of steps 1 to 5.
        std::array<TutorialMayorPicture, Steps> Mayor;
        /// The HUD's bars and the elements switched together with them.
        engine::Ref<engine::GameObject> TopPanel;
        engine::Ref<engine::GameObject> BottomPanel;
        std::vector<engine::Ref<engine::GameObject>> TopPanelChildren;
        std::vector<engine::Ref<engine::GameObject>> TopPanelFirstTutorialChildren;
        std::vector<engine::Ref<engine::GameObject>> BottomPanelTutorialChildren;
        /// The task button, shown by the fifth step.
        engine::Ref<engine::GameObject> TaskObject;
        /// A HUD button hidden for the whole tutorial.
        engine::Ref<engine::GameObject> PolicyButton;
        /// The pointer over the recycling station: a child of Canvas anchored at its centre.
        engine::Ref<engine::RectTransform> RecycleLocationBuyPanel;
        /// The recycling station's touch target; the pointer is placed over its world position.
        engine::Ref<TouchableObject> RecycleLocationTouchPanel;
        /// The pointer over the shop button, and the button.
        engine::Ref<engine::GameObject> UpgradeButtonPanel;
        engine::Ref<engine::Button> UpgradeButton;
        /// Where the camera pans to in the fourth step, the arrow shown there and its touch target.
        engine::Ref<engine::Transform> PoliceStation;
        engine::Ref<engine::GameObject> PoliceArrow;
        engine::Ref<TouchableObject> PoliceLocationTouchableObject;
        /// What the fifth step shows beside the task button (a TaskHandPointerUI in it is shown
        /// with it, so that it bobs).
        engine::Ref<engine::GameObject> TaskPanel;

        /// The pop-ups a step waits for.
        engine::Ref<StationPanelUI> StationPanel;
        engine::Ref<UpgradesItemMenuUI> UpgradesMenu;
        /// The task panel: its close after the fifth step ends the tutorial.
        engine::Ref<TaskPanelUI> TasksPanel;
        engine::Ref<VideoPanel> Videos;
        std::vector<engine::Ref<kit::CanvasGroupUtilities>> OtherPopUps;
        /// Stations whose WhenTutorialStationAffordable asks for the fourth step.
        std::vector<engine::Ref<StationPlace>> Stations;
        /// Whose WhenTutorialUnload asks for the second and third steps.
        engine::Ref<game::Fleet> Fleet;
    };

    const Elements& GetElements() const { return _elements; }
    /// Set once, before the manager is enabled (it subscribes to what they name when enabled).
    void SetElements(Elements elements) { _elements = std::move(elements); }
    const TutorialMayorPicture& MayorPicture(int step) const;

    TutorialState State() const { return _currentState; }
    /// This launch shows the tutorial and its end has not come yet: from the start sequence's
    /// TurnOffUI on a first launch (or the first step) until Passed is raised.
    bool IsRunning() const { return _isRunning; }
    /// Passed has been raised in this launch.
    bool HasEnded() const { return _hasEnded; }
    /// Raised once, when the task panel closes after the fifth step: the end of the tutorial.
    engine::Action<>& Passed() { return _passed; }

    bool IsRecycleLocationTouched() const { return _recycleLocationTouched; }
    bool IsSecondTutorialRequested() const { return _secondTutorialRequested; }
    bool IsThirdTutorialRequested() const { return _thirdTutorialRequested; }
    bool IsFourthTutorialRequested() const { return _fourthTutorialRequested; }
    bool IsTutorialUpgradeItemBought() const { return _isTutorialUpgradeItemBought; }
    bool IsSecondTutorialShowed() const { return _isSecondTutorialShowed; }
    /// Some pop-up a step waits for is open.
    bool IsAnyPopUpOpen() const;

    /// Every start: the mayor hidden at once; the pointers, the police arrow and the task hint off.
    void TurnOff();
    /// First start, before the intro: the HUD's bars, the task button, the policy button and the
    /// three child lists off.
    void TurnOffUI();
    /// The bars, the policy button and both top lists on (not the bottom list, not the task button).
    void TurnOnUI();

    void ShowFirstTutorial();
    void ShowSecondTutorial();
    void ShowThirdTutorial();
    void ShowFourthTutorial();
    void ShowFifthTutorial();
    /// The shop's purchase while its tutorial arrow was up.
    void OnTutorialUpgradeItemBuy();
    /// The task panel's close after the fifth step: raises Passed.
    void OnTaskTutorialClosed();
    /// State None, the touched and request flags cleared, then TurnOff().
    void ResetTutorialState();

    void OnRecycleLocationTouch();
    void OnUpgradeButtonClicked();
    void OnPoliceLocationTouch();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Camera* MainCamera();
    void ShowMayor(int step);
    /// Places the station pointer over the recycling station, shows it and listens to the touch.
    void SetupStationPointer();
    void StartSecondTutorialSequence();
    engine::Task<> SecondTutorialSequence();
    /// The bottom bar and its tutorial list, the mayor and the shop pointer.
    void PresentThirdTutorial();
    engine::Task<> FourthTutorialSequence();
    void OpenFifthTutorial();
    engine::Task<> FifthTutorialAfterDelay();
    /// Waits until no pop-up is open, then runs `next`.
    engine::Task<> AfterPopUpsClose(void (TutorialManager::*next)());
    /// Runs `next` at once when no pop-up is open, else once they all are closed.
    void WhenPopUpsClosed(void (TutorialManager::*next)());
    void StartFourthTutorialSequence();
    void OnCarUnloaded(int loopsBefore);
    /// The notices that ask for steps: the fleet's unloads, the stations' and the shop's.
    void Listen(bool listen);
    /// The handlers a step subscribed and has not removed yet.
    void StopStepHandlers();

    Elements _elements;
    TutorialState _currentState = TutorialState::None;
    bool _recycleLocationTouched = false;
    bool _secondTutorialRequested = false;
    bool _thirdTutorialRequested = false;
    bool _fourthTutorialRequested = false;
    bool _isTutorialUpgradeItemBought = false;
    bool _isSecondTutorialShowed = false;
    bool _isRunning = false;
    bool _hasEnded = false;
    bool _listening = false;
    engine::Action<> _passed;
};

} // namespace civic::game
