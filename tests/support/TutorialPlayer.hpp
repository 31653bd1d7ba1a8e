#pragma once

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/city/Zone.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/input/TouchableObject.hpp"
#include "game/media/VideoPanel.hpp"
#include "game/shop/UpgradeItemUI.hpp"
#include "game/shop/UpgradesItemMenuUI.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/tasks/TaskPanelUI.hpp"
#include "game/tutorial/TutorialManager.hpp"
#include "game/tutorial/TutorialMayorPanelUI.hpp"
#include "game/widgets/ButtonAnimationUI.hpp"
#include "support/UiTestUtil.hpp"

#include <algorithm>
#include <functional>
#include <string_view>

namespace civic::test {

/// Plays the first-launch tutorial of the loaded gameplay scene the way a player does: by taps on
/// the screen points of what each step shows, waiting in game time between them. Each step's play
/// answers false (with the test failed) when what it waits for never comes.
class TutorialPlayer {
public:
    explicit TutorialPlayer(engine::Application& app) : _app(app) {}

    game::TutorialManager& Tutorial() const { return *game::TutorialManager::Instance(); }
    game::GameplayManager& Gameplay() const { return *game::GameplayManager::Instance(); }
    const game::TutorialManager::Elements& Parts() const { return Tutorial().GetElements(); }
    game::TutorialMayorPanelUI& Mayor() const { return *Parts().MayorPanel; }

    /// Frames until `done` holds, for at most `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double seconds, std::string_view what)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame)
            _app.Step();
        if (done())
            return true;
        ADD_FAILURE() << "never came: " << what;
        return false;
    }

    /// A finger down on `point` for two frames, then up for one.
    void Tap(engine::Vec2 point)
    {
        _app.Inputs().FeedDown(0, point);
        _app.StepFrames(2);
        _app.Inputs().FeedUp(0, point);
        _app.StepFrames(1);
    }
    void TapOn(const engine::GameObject& element) { Tap(ScreenPointOf(*element.GetTransformAs<engine::RectTransform>())); }
    void TapOn(const engine::Component& element) { TapOn(element.GetGameObject()); }
    /// A station's touch area reaches inside the view even when the station stands at its edge.
    void TapOnStation(const game::StationPlace& station)
    {
        const engine::Camera* camera = engine::Camera::MainOf(_app);
        engine::Vec2 point = camera->WorldToScreenPoint(station.GetTransform().Position()).XY();
        const engine::Vec2 size{static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
        point.x = std::clamp(point.x, 4.0f, size.x - 4.0f);
        point.y = std::clamp(point.y, 4.0f, size.y - 4.0f);
        Tap(point);
    }

    /// The mayor stands with the words of `step` and its close button shown.
    bool MayorStands(int step) const
    {
        const auto* close = Mayor().GetElements().CloseButton.Get();
        return Mayor().IsShowing() && !Mayor().IsMoving() && close && close->GetGameObject().ActiveInHierarchy()
            && Mayor().GetElements().Speech->GetText() == Tutorial().MayorPicture(step).Speech;
    }
    bool WaitForMayor(int step, double seconds)
    {
        return RunUntil([this, step] { return MayorStands(step); }, seconds, "the mayor of the step");
    }
    bool DismissMayor()
    {
        TapOn(*Mayor().GetElements().CloseButton);
        return RunUntil([this] { return !Mayor().IsShowing() && !Mayor().IsMoving(); }, 1, "the mayor gone");
    }

    /// The station panel opens, scaled in to its full size.
    bool WaitForStationPanel()
    {
        if (!RunUntil([this] { return StationPanel().IsOpen(); }, 1, "the station panel"))
            return false;
        _app.StepSeconds(game::StationPanelUI::ShowDuration + 0.05);
        return true;
    }

    game::StationPlace& StationOf(std::size_t zone) const { return *Gameplay().Zones()[zone]->StationPlace(); }
    game::StationPanelUI& StationPanel() const { return *Parts().StationPanel; }

    /// Taps the station, buys it from its panel, sits out its film and opens its box.
    bool BuyAndOpen(game::StationPlace& station)
    {
        TapOnStation(station);
        if (!WaitForStationPanel())
            return false;
        TapOn(*StationPanel().GetElements().UnlockButton);
        if (!RunUntil([&station] { return station.IsBought(); }, 1, "the station bought"))
            return false;
        const auto* films = Parts().Videos.Get();
        if (!RunUntil([films] { return !films || !films->IsPlaying(); }, 10, "the film's end"))
            return false;
        TapOnStation(station);
        return RunUntil([&station] { return !station.IsBoxMode(); }, 1, "the box opened");
    }

    /// The first step: the mayor, then the recycling station bought and opened.
    bool PlayFirstStep()
    {
        return WaitForMayor(1, 30) && DismissMayor() && BuyAndOpen(StationOf(0));
    }
    /// The second: after the first delivery, the station touched again and its panel closed.
    bool PlaySecondStep()
    {
        if (!WaitForMayor(2, 60) || !DismissMayor())
            return false;
        TapOnStation(StationOf(0));
        if (!WaitForStationPanel())
            return false;
        TapOn(*ChildNamed(StationPanel().GetGameObject(), "CloseButton"));
        return RunUntil([this] { return !StationPanel().IsOpen(); }, 1, "the panel closed");
    }
    /// The third: the shop opened from its button and its first offer bought.
    bool PlayThirdStep()
    {
        if (!WaitForMayor(3, 60) || !DismissMayor())
            return false;
        TapOn(*Parts().UpgradeButton);
        game::UpgradesItemMenuUI& shop = *Parts().UpgradesMenu;
        if (!RunUntil([&shop] { return shop.IsOpen(); }, 1, "the shop"))
            return false;
        _app.StepFrames(2); // the cards are laid out
        auto* card = shop.UpgradeItemsParent()->GetGameObject().GetComponentInChildren<game::UpgradeItemUI>();
        if (!card) {
            ADD_FAILURE() << "the shop shows no offer";
            return false;
        }
        TapOn(*card->UpgradeButton());
        return RunUntil([&shop] { return !shop.IsOpen(); }, 2, "the shop closed by the purchase");
    }
    /// The fourth: the police station bought and opened.
    bool PlayFourthStep() { return WaitForMayor(4, 10) && DismissMayor() && BuyAndOpen(StationOf(1)); }
    /// The fifth, 70 s later: the task panel opened from its button and closed.
    bool PlayFifthStep()
    {
        if (!WaitForMayor(5, game::TutorialManager::FifthTutorialDelay + 10) || !DismissMayor())
            return false;
        TapOn(*Parts().TaskObject->GetComponent<engine::Button>());
        game::TaskPanelUI& tasks = *Parts().TasksPanel;
        if (!RunUntil([&tasks] { return tasks.IsOpen(); }, 2, "the task panel"))
            return false;
        TapOn(*ChildNamed(tasks.GetGameObject(), "CloseButton"));
        return RunUntil([this] { return Tutorial().HasEnded(); }, 1, "the tutorial's end");
    }

    /// The first object named `name` under `root`.
    static engine::GameObject* ChildNamed(engine::GameObject& root, std::string_view name)
    {
        if (root.Name() == name)
            return &root;
        for (engine::Transform* child : root.GetTransform().Children())
            if (auto* found = ChildNamed(child->GetGameObject(), name))
                return found;
        return nullptr;
    }

private:
    engine::Application& _app;
};

} // namespace civic::test
