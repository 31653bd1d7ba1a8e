#include "support/TestApp.hpp"
#include "support/UiTestUtil.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/widgets/ButtonTaskAnimationUI.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/scenes/TaskPanelLayout.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/tasks/BuyStationPlaceTaskData.hpp"
#include "game/tasks/ResolveProblemTaskData.hpp"
#include "game/tasks/TaskBase.hpp"
#include "game/tasks/TaskDataContainer.hpp"
#include "game/tasks/TaskItemUI.hpp"
#include "game/tasks/TaskManager.hpp"
#include "game/tasks/TaskPanelUI.hpp"
#include "game/tasks/UpgradeStationPlaceTaskData.hpp"
#include "game/traffic/Location.hpp"
#include "game/city/Zone.hpp"
#include "kit/EventManager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace civic::game {
namespace {

const std::filesystem::path FixtureCity = std::filesystem::path(CIVIC_TEST_FIXTURES) / "city";

std::shared_ptr<const ContentDatabase> FixtureContent()
{
    static const auto content = [] {
        auto loaded = ContentLoader::LoadFolder(FixtureCity);
        EXPECT_TRUE(loaded.Succeeded()) << (loaded.Errors.empty() ? "" : loaded.Errors.front());
        return loaded.Succeeded() ? std::make_shared<const ContentDatabase>(std::move(*loaded.Database)) : nullptr;
    }();
    return content;
}

/// The fixture chain's task data by id: buy_recycling, upgrade_recycling_3, resolve_recycling_3,
/// buy_police, resolve_police_2.
const TaskData& FixtureTask(std::size_t index) { return *FixtureContent()->Tasks->Tasks().at(index); }

/// How long a claimed row takes to leave: the reward burst, then the shrink.
constexpr double ClaimSeconds = 1.3;

/// The gameplay scene of the fixture city, its start sequence run.
class TaskChain : public test::AppTest {
protected:
    void Start(engine::Application& application)
    {
        auto content = FixtureContent();
        ASSERT_TRUE(content && content->Tasks);
        GameplayScene::Register(application, content);
        application.LoadSceneNow(GameplaySceneIndex);
        application.StepFrames(2);
    }
    void Start() { Start(App()); }

    static GameplayManager& Gameplay() { return *GameplayManager::Instance(); }
    static TaskManager& Tasks() { return *Gameplay().TaskManager(); }
    static TaskPanelUI& Panel() { return *Tasks().TaskPanelUI(); }
    static StationPlace& Station(std::size_t zone) { return *Gameplay().Zones()[zone]->StationPlace(); }
    static bool BadgeShown() { return Panel().NotificationObject()->ActiveSelf(); }

    /// Task names of the rows, top to bottom.
    static std::vector<std::string> Rows()
    {
        std::vector<std::string> names;
        for (const auto& row : Tasks().TaskItemUIs())
            names.push_back(row ? row->Task()->Name() : "<gone>");
        return names;
    }
    static TaskItemUI& Row(std::size_t index) { return *Tasks().TaskItemUIs().at(index); }
    static ButtonState StateOf(std::size_t index) { return Row(index).ClaimButton()->CurrentState(); }

    /// Buys the station through its panel, as a player's tap does: StationBought, then StationUpgraded.
    static void Buy(StationPlace& station)
    {
        StationPanelUI& panel = *Gameplay().StationPanel();
        Gameplay().AddMoney(station.Price());
        panel.SetData(station, false);
        ASSERT_TRUE(panel.OnUnlockButtonPressed());
    }
    static void Upgrade(StationPlace& station)
    {
        StationPanelUI& panel = *Gameplay().StationPanel();
        Gameplay().AddMoney(station.UpgradePrice());
        panel.SetData(station, false);
        ASSERT_TRUE(panel.OnUpgradeButtonPressed());
    }
    /// A problem of `fraction` shown and served at the first location of the first zone.
    static void Resolve(const FractionConfig* fraction)
    {
        Location& location = *Gameplay().Zones()[0]->Locations().front();
        if (fraction)
            location.TryShowProblem(fraction);
        location.ResolveProblem();
    }

    void TapClaim(std::size_t row)
    {
        auto* rect = Row(row).ClaimButton()->GetGameObject().GetTransformAs<engine::RectTransform>();
        test::Tap(App(), test::ScreenPointOf(*rect));
    }
};

const FractionConfig* Recycling() { return FixtureContent()->FindFraction("recycling").get(); }
const FractionConfig* Police() { return FixtureContent()->FindFraction("police").get(); }

TEST_F(TaskChain, ConstructionRestoresSavedProgressAndTheStationState)
{
    Start();
    // The fixture's recycling station is bought and at level 2; the police station is not bought.
    Buy(Station(0));
    Upgrade(Station(0));
    ASSERT_EQ(Station(0).CurrentLevel(), 2);

    struct Case {
        const char* What;
        std::size_t Task;
        int Saved;
        int Amount;
        bool Completed;
    };
    const Case cases[] = {
        {"a resolve task starts from its saved count", 2, 2, 2, false},
        {"a count at the target starts completed", 2, 3, 3, true},
        {"a count above the target starts completed with a full amount", 2, 9, 3, true},
        {"a buy task for a station already bought starts completed, its amount as saved", 0, 0, 0, true},
        {"a buy task for a station not bought waits", 3, 0, 0, false},
        {"an upgrade task starts from the station's level", 1, 0, 2, false},
        {"an upgrade task's stale count gives way to the station's level", 1, 1, 2, false},
    };
    for (const auto& c : cases) {
        const TaskData& data = FixtureTask(c.Task);
        SaveManager::SaveTaskProgress(data, c.Saved);
        auto task = data.GetRuntimeTask();
        ASSERT_TRUE(task);
        EXPECT_EQ(task->CurrentAmount(), c.Amount) << c.What;
        EXPECT_EQ(task->IsCompleted(), c.Completed) << c.What;
        EXPECT_EQ(task->Reward(), data.Reward()) << c.What;
    }
    // The upgrade task saves the level it starts from at once, so a restart continues from it.
    SaveManager::SaveTaskProgress(FixtureTask(1), 0);
    auto upgrade = FixtureTask(1).GetRuntimeTask();
    EXPECT_EQ(SaveManager::GetTaskProgress(FixtureTask(1)), 2);

    // A station at the target level completes an upgrade task at construction.
    Upgrade(Station(0));
    EXPECT_TRUE(FixtureTask(1).GetRuntimeTask()->IsCompleted());
}

TEST_F(TaskChain, ThreeRowsOfFivePendingAndAClaimBringsTheFourth)
{
    Start();
    EXPECT_EQ(Tasks().AllTasks().size(), 5u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Buy the recycling station", "Recycling to level 3", "Collect 3 bags"}));
    EXPECT_FALSE(BadgeShown());
    // Nothing is claimable yet: the tasks with a tutorial offer Go, the others a dead claim.
    EXPECT_EQ(StateOf(0), ButtonState::Go);
    EXPECT_EQ(StateOf(1), ButtonState::Go);
    EXPECT_EQ(StateOf(2), ButtonState::ClaimUnavailable);
    EXPECT_FALSE(Row(2).Claim());
    EXPECT_EQ(Gameplay().Gems().GetIntAmount(), 0);

    Buy(Station(0));
    EXPECT_EQ(StateOf(0), ButtonState::ClaimAvailable);
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(Panel().ButtonImage()->Sprite(), TaskPanelLayout::CompletedIcon);

    ASSERT_TRUE(Row(0).Claim());
    App().StepSeconds(ClaimSeconds);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Recycling to level 3", "Collect 3 bags", "Buy the police station"}));
    EXPECT_EQ(App().FindObjectsOfType<TaskItemUI>(true).size(), 3u) << "the claimed row is destroyed";
    EXPECT_EQ(Gameplay().Gems().GetIntAmount(), FixtureTask(0).Reward());
}

TEST_F(TaskChain, PressingClaimTwiceQuicklyPaysOnce)
{
    Start();
    Buy(Station(0));
    Panel().ShowPanel();
    App().StepSeconds(0.5);
    ASSERT_TRUE(Panel().IsOpen());
    ASSERT_EQ(StateOf(0), ButtonState::ClaimAvailable);

    TapClaim(0);
    TapClaim(0);
    EXPECT_TRUE(Row(0).IsClaimed());
    EXPECT_FALSE(Row(0).Claim()) << "a claimed row refuses code too";
    EXPECT_EQ(StateOf(0), ButtonState::ClaimUnavailable);
    // Reopening the panel while the reward plays leaves the claimed row disabled.
    Panel().UpdateTasksVisuals();
    EXPECT_EQ(StateOf(0), ButtonState::ClaimUnavailable);
    App().StepSeconds(ClaimSeconds);
    EXPECT_EQ(Gameplay().Gems().GetIntAmount(), FixtureTask(0).Reward());
    EXPECT_EQ(SaveManager::GetGems(), FixtureTask(0).Reward());
    EXPECT_TRUE(SaveManager::IsTaskCompleted(FixtureTask(0)));
}

TEST_F(TaskChain, ACompletedTaskAmongTheFirstThreeIsClaimableAtOnceUntilThePanelOpens)
{
    SaveManager::SaveTaskProgress(FixtureTask(2), 3);
    Start();
    EXPECT_EQ(StateOf(2), ButtonState::ClaimAvailable);
    EXPECT_EQ(Row(2).TaskAmountText()->GetText(), "3/3");
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(Panel().ButtonImage()->Sprite(), TaskPanelLayout::CompletedIcon);

    // Opening the panel clears the badge and the icon, though the row is still claimable.
    Panel().ShowPanel();
    EXPECT_FALSE(BadgeShown());
    EXPECT_EQ(Panel().ButtonImage()->Sprite(), TaskPanelLayout::DefaultIcon);
    EXPECT_EQ(StateOf(2), ButtonState::ClaimAvailable);
    App().StepSeconds(0.5);
    EXPECT_TRUE(Tasks().IsPopUpOpen());
    EXPECT_FALSE(Gameplay().AreAllPopUpClosed());

    // Taking the player to a station hides the panel at once.
    Row(0).Go();
    EXPECT_FALSE(Tasks().IsPopUpOpen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Instant Hide Task Panel 1"));
}

TEST_F(TaskChain, ATaskCompletedBeforeItWasCreatedShowsItsTargetReached)
{
    // Bought in an earlier session, before the buy task existed: its saved count is still 0.
    const auto& recycling = *FixtureContent()->City.Zones.front().StationPlace.StationData;
    SaveManager::SetStationBought(recycling.GUID().ID());
    Start();
    ASSERT_EQ(Row(0).Task()->CurrentAmount(), 0);
    EXPECT_EQ(StateOf(0), ButtonState::ClaimAvailable);
    EXPECT_EQ(Row(0).TaskAmountText()->GetText(), "1/1");
    EXPECT_FLOAT_EQ(Row(0).FillImage()->FillAmount(), 1);
}

TEST_F(TaskChain, WithEveryTaskClaimedThereIsNoRowAndNoBadge)
{
    for (const auto& data : FixtureContent()->Tasks->Tasks())
        SaveManager::SaveTaskCompleted(*data);
    Start();
    EXPECT_TRUE(Tasks().AllTasks().empty());
    EXPECT_TRUE(Tasks().TaskItemUIs().empty());
    EXPECT_TRUE(App().FindObjectsOfType<TaskItemUI>(true).empty());
    EXPECT_FALSE(BadgeShown());
    EXPECT_EQ(Panel().ButtonImage()->Sprite(), TaskPanelLayout::DefaultIcon);
}

TEST_F(TaskChain, AnUpgradeTaskFollowsTheStationsRealLevel)
{
    Start();
    TaskBase& upgrade = *Row(1).Task();
    ASSERT_EQ(upgrade.MaxAmount(), 3);
    // The station stands at level 1 before it is bought, but no level of it has been reached.
    EXPECT_EQ(upgrade.CurrentAmount(), 0);
    EXPECT_EQ(Row(1).TaskAmountText()->GetText(), "0/3");

    // The purchase raises StationUpgraded: the station's first level counts from then on.
    Buy(Station(0));
    EXPECT_EQ(upgrade.CurrentAmount(), 1);
    EXPECT_EQ(Row(1).TaskAmountText()->GetText(), "1/3");
    Upgrade(Station(0));
    EXPECT_EQ(upgrade.CurrentAmount(), 2);
    EXPECT_EQ(Row(1).TaskAmountText()->GetText(), "2/3");
    // A repeated notice of the same station (a press at the maximum raises one too) moves nothing.
    kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::StationUpgraded(&Station(0)));
    EXPECT_EQ(upgrade.CurrentAmount(), 2);
    EXPECT_FALSE(upgrade.IsCompleted());
    EXPECT_EQ(StateOf(1), ButtonState::Go);
    // Another fraction's station does not count.
    Buy(Station(1));
    EXPECT_EQ(upgrade.CurrentAmount(), 2);

    Upgrade(Station(0));
    EXPECT_TRUE(upgrade.IsCompleted());
    EXPECT_EQ(upgrade.CurrentAmount(), 3);
    EXPECT_EQ(SaveManager::GetTaskProgress(FixtureTask(1)), 3);
    EXPECT_EQ(StateOf(1), ButtonState::ClaimAvailable);
    // Completed, it no longer listens: more levels leave it at its target.
    Upgrade(Station(0));
    EXPECT_EQ(upgrade.CurrentAmount(), 3);
}

TEST_F(TaskChain, AResolveTaskCountsOnlyItsFractionAndSavesEveryStep)
{
    Start();
    TaskBase& resolve = *Row(2).Task();
    ASSERT_EQ(resolve.MaxAmount(), 3);

    Resolve(nullptr); // a location that never had a problem has no fraction
    Resolve(Police());
    EXPECT_EQ(resolve.CurrentAmount(), 0);
    Resolve(Recycling());
    Resolve(Recycling());
    EXPECT_EQ(resolve.CurrentAmount(), 2);
    EXPECT_EQ(SaveManager::GetTaskProgress(FixtureTask(2)), 2);
    EXPECT_EQ(Row(2).TaskAmountText()->GetText(), "2/3");
    EXPECT_FLOAT_EQ(Row(2).FillImage()->FillAmount(), 2.0f / 3.0f);
    for (int i = 0; i < 3; ++i)
        Resolve(Recycling());
    EXPECT_TRUE(resolve.IsCompleted());
    EXPECT_EQ(resolve.CurrentAmount(), 3) << "never past the target";
    EXPECT_EQ(SaveManager::GetTaskProgress(FixtureTask(2)), 3);
}

TEST_F(TaskChain, ATaskCompletedWithoutARowIsSkippedUntilTheNextRun)
{
    Start();
    // The police task has no row yet; it completes in the background.
    Buy(Station(1));
    TaskBase& police = *Tasks().AllTasks()[3];
    EXPECT_TRUE(police.IsCompleted());
    Buy(Station(0));
    ASSERT_TRUE(Row(0).Claim());
    App().StepSeconds(ClaimSeconds);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Recycling to level 3", "Collect 3 bags", "Answer 2 police calls"}));
}

TEST(TaskChainRestart, AClaimedTaskIsNeverCreatedAgainAndProgressCarriesOver)
{
    test::TempDir data;
    auto content = FixtureContent();
    ASSERT_TRUE(content);
    {
        test::TestApp first({}, data.Path());
        GameplayScene::Register(first.App(), content);
        first->LoadSceneNow(GameplaySceneIndex);
        first->StepFrames(2);
        TaskManager& tasks = *GameplayManager::Instance()->TaskManager();
        StationPanelUI& panel = *GameplayManager::Instance()->StationPanel();
        StationPlace& station = *GameplayManager::Instance()->Zones()[0]->StationPlace();
        panel.SetData(station, false);
        ASSERT_TRUE(panel.OnUnlockButtonPressed());
        Location& location = *GameplayManager::Instance()->Zones()[0]->Locations().front();
        location.TryShowProblem(Recycling());
        location.ResolveProblem();
        ASSERT_TRUE(tasks.TaskItemUIs().front()->Claim());
        first->StepSeconds(ClaimSeconds);
        first.Close();
    }
    test::TestApp second({}, data.Path());
    GameplayScene::Register(second.App(), content);
    second->LoadSceneNow(GameplaySceneIndex);
    second->StepFrames(2);
    TaskManager& tasks = *GameplayManager::Instance()->TaskManager();
    ASSERT_EQ(tasks.AllTasks().size(), 4u);
    for (const auto& task : tasks.AllTasks())
        EXPECT_NE(task->TaskData(), &FixtureTask(0));
    ASSERT_EQ(tasks.TaskItemUIs().size(), 3u);
    EXPECT_EQ(tasks.TaskItemUIs()[0]->Task()->Name(), "Recycling to level 3");
    EXPECT_EQ(tasks.TaskItemUIs()[1]->TaskAmountText()->GetText(), "1/3") << "the resolved problem still counts";
    EXPECT_EQ(GameplayManager::Instance()->Gems().GetIntAmount(), FixtureTask(0).Reward());
}

TEST(TaskChainContent, AMissingChainLogsAndRunsWithoutTasks)
{
    engine::LogCapture log;
    auto content = std::make_shared<ContentDatabase>(*FixtureContent());
    content->Tasks = nullptr;
    test::TestApp app;
    GameplayScene::Register(app.App(), content);
    app->LoadSceneNow(GameplaySceneIndex);
    app->StepFrames(2);
    EXPECT_TRUE(log.Count(engine::LogLevel::Error, "TaskDataContainer is null, continue without tasks") == 1);
    EXPECT_TRUE(GameplayManager::Instance()->TaskManager()->TaskItemUIs().empty());
    EXPECT_TRUE(GameplayManager::Instance()->AreAllPopUpClosed());
}

} // namespace
} // namespace civic::game
