/*
 * Checks the purchase of a locked city area from offer to relaunch, in the real gameplay scene
 * loaded from a fixture city. A test describes the saved state with Save; Start writes it to the
 * store, loads the scene and steps past the opening camera pan. The static accessors then reach
 * the live objects through the GameplayManager singleton, and the tests drive them by cash
 * changes, station reports or purchases. Restart closes the application and opens another on the
 * same folder, so progress that survives came from the store.
 */
#include "game/city/UnlockAreaPlacement.hpp"

#include "support/TestApp.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/camera/WorldData.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/widgets/ButtonAnimationUI.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/city/AreaPlacementUnlockData.hpp"
#include "game/city/UnlockAreaUI.hpp"
#include "game/city/UnlockAreas.hpp"
#include "game/city/Zone.hpp"
#include "kit/CanvasGroupUtilities.hpp"
#include "kit/EventManager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace civic::game {
namespace {

const std::filesystem::path FixtureCity = std::filesystem::path(CIVIC_TEST_FIXTURES) / "city";

// The fixture city: Harbor (recycling_1, open from the start) → Hill (police_1) → Peak (recycling_2),
// Peak behind the area "gate" (price 100), which needs recycling_1 and police_1 at their maximum.
constexpr std::size_t Harbor = 0;
// The same index is used on the loaded content and on the running zone list, so both have to keep
// this order.
constexpr std::size_t Hill = 1;
constexpr std::size_t Peak = 2;
constexpr double GatePrice = 100;

// Reads the files again on each call, so a test may change its copy before Start. A failed load is
// recorded with EXPECT, as ASSERT needs a void function, and yields null for the caller to check.
std::shared_ptr<ContentDatabase> LoadFixture()
{
    auto loaded = ContentLoader::LoadFolder(FixtureCity);
    EXPECT_TRUE(loaded.Succeeded()) << (loaded.Errors.empty() ? "" : loaded.Errors.front());
    if (!loaded.Succeeded())
        return nullptr;
    return std::make_shared<ContentDatabase>(std::move(*loaded.Database));
}

/// Records the areas raised as unlocked while it lives.
class AreaUnlockLog {
public:
    AreaUnlockLog()
    {
        kit::EventManager::Instance()->AddListener(
            kit::EventDelegate<kit::GameEvents::AreaUnlocked>(this, &AreaUnlockLog::OnAreaUnlocked));
    }
    ~AreaUnlockLog()
    {
        kit::EventManager::RemoveListenerIfAlive(
            kit::EventDelegate<kit::GameEvents::AreaUnlocked>(this, &AreaUnlockLog::OnAreaUnlocked));
    }
    // The registered delegate is bound to this object's address, so a copy would receive nothing.
    AreaUnlockLog(const AreaUnlockLog&) = delete;
    AreaUnlockLog& operator=(const AreaUnlockLog&) = delete;

    std::vector<const AreaPlacementUnlockData*> Unlocked;

private:
    void OnAreaUnlocked(const kit::GameEvents::AreaUnlocked& e) { Unlocked.push_back(e.AreaPlacementUnlockData); }
};

/// What the save store holds when the gameplay scene starts.
struct Save {
    /// Levels of recycling_1 and police_1 (their maxima are 6 and 4).
    int HarborLevel = 1;
    int HillLevel = 1;
    // Tests fill the struct by position: {6, 3, 1000} is Harbor at its maximum, Hill one below it
    // and 1000 in cash.
    double Cash = 0;
    /// Hill bought (and so its zone unlocked), which makes Peak's station depend on the area only.
    bool HillOpen = true;
};

class UnlockAreaPlacementTest : public ::testing::Test {
protected:
    /// A later launch of the fixture city from `save`, run past the start-up camera pan.
    void Start(const Save& save, std::shared_ptr<ContentDatabase> content = LoadFixture())
    {
        ASSERT_TRUE(content);
        _content = content;
        // Captures content by reference, so it may only be called before the move into Register
        // below.
        const auto id = [&](std::size_t zone) { return content->City.Zones[zone].StationPlace.StationData->GUID().ID(); };
        SaveManager::SetStationBought(id(Harbor));
        SaveManager::SetStationLevel(id(Harbor), save.HarborLevel);
        SaveManager::SetStationLevel(id(Hill), save.HillLevel);
        if (save.HillOpen) {
            SaveManager::SetStationBought(id(Hill));
            // Writing the store runs none of the handling of a purchase, so the zone's unlocked
            // state has to be stored as well.
            SaveManager::SetZoneUnlocked(id(Hill));
        }
        SaveManager::UpdateCurrency(save.Cash);
        SaveManager::SetFirstTimePassed();
        GameplayScene::Register(App(), std::move(content));
        App().LoadSceneNow(GameplaySceneIndex);
        App().StepSeconds(GameplayManager::PreviewCameraDuration + 0.5);
    }

    /// A second launch on the same data folder.
    void Restart()
    {
        // The old application closes first, because make_unique builds the new one before the
        // assignment destroys the old, and both use one folder.
        _app->Close();
        _app = std::make_unique<test::TestApp>(engine::ApplicationOptions{}, _dir.Path());
        GameplayScene::Register(App(), _content);
        App().LoadSceneNow(GameplaySceneIndex);
        App().StepFrames(2);
    }

    static GameplayManager& Gameplay() { return *GameplayManager::Instance(); }
    static UnlockAreaPlacement& Gate() { return *Gameplay().UnlockAreas()->UnlockAreaPlacements().front().Get(); }
    static StationPlace& StationOf(std::size_t zone) { return *Gameplay().Zones()[zone]->StationPlace(); }
    static bool ButtonShown() { return Gate().Button()->GetGameObject().ActiveSelf(); }
    static bool ButtonInteractable() { return Gate().Button()->Button()->Interactable(); }
    static const std::string& Marker() { return Gate().SpriteRenderer()->Sprite(); }

    /// The station panel's report of a station's last upgrade.
    static void UpgradeToMax(std::size_t zone)
    {
        StationPlace& station = StationOf(zone);
        // The level changes before the event goes out, so a listener that compares levels already
        // sees the maximum.
        station.UpdateData(station.StationData()->MaxLevel());
        kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::StationMaxUpgraded(&station));
    }

    engine::Application& App() { return _app->App(); }

    engine::LogCapture log;
    // Declared ahead of _app, whose initializer uses its path, and therefore destroyed after it.
    test::TempDir _dir;
    std::unique_ptr<test::TestApp> _app = std::make_unique<test::TestApp>(engine::ApplicationOptions{}, _dir.Path());
    std::shared_ptr<const ContentDatabase> _content;
};

struct OfferCase {
    const char* Name;
    Save Start;
    bool Offered;
    bool Interactable;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const OfferCase& c, std::ostream* out) { *out << c.Name; }

class UnlockAreaPlacementOffer : public UnlockAreaPlacementTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(UnlockAreaPlacementOffer, MarkerAndButtonFollowTheRequiredStationsAndTheCash)
{
    const OfferCase& c = GetParam();
    Start(c.Start);
    EXPECT_EQ(Marker(), c.Offered ? "area_unlocked" : "area_locked");
    EXPECT_EQ(ButtonShown(), c.Offered);
    if (c.Offered) {
        EXPECT_EQ(ButtonInteractable(), c.Interactable);
        EXPECT_EQ(Gate().IsBuyable(), c.Interactable);
    } else {
        EXPECT_FALSE(Gate().IsBuyable());
    }
    EXPECT_EQ(Gate().CostText()->GetText(), "100");
}

// Cash equal to the price is enough, while 99 shows a button that cannot be pressed. The locked
// cases carry 1000 in cash, so only the levels can hold them back. The case names become part of
// the test names, where GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(
    States, UnlockAreaPlacementOffer,
    ::testing::Values(OfferCase{"BothAtMaxAndThePrice", {6, 4, GatePrice}, true, true},
                      OfferCase{"BothAtMaxShortOfThePrice", {6, 4, GatePrice - 1}, true, false},
                      OfferCase{"OneBelowMax", {6, 3, 1000}, false, false},
                      OfferCase{"NeitherAtMax", {1, 1, 1000}, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A locked area says what it still needs, beside its price: the required stations below their
// maximum level, as the player knows them.
TEST_F(UnlockAreaPlacementTest, ALockedAreaSaysWhatItNeeds)
{
    Start({1, 1, 1000});
    // Gives empty text for an inactive panel, so one comparison covers both what is written and
    // whether the panel is switched on.
    const auto shown = [] { return Gate().RequirementPanel()->ActiveSelf() ? Gate().RequirementText()->GetText() : ""; };
    EXPECT_EQ(shown(), "Max level: Recycling, Police");
    EXPECT_EQ(Gate().CostText()->GetText(), "100");
    UpgradeToMax(Harbor);
    EXPECT_EQ(shown(), "Max level: Police") << "what is done leaves the list";
    UpgradeToMax(Hill);
    EXPECT_EQ(shown(), "") << "offered: the buy button takes its place";
    EXPECT_TRUE(ButtonShown());
}

TEST_F(UnlockAreaPlacementTest, AnEmptyRequiredListIsOfferedFromTheStart)
{
    auto content = LoadFixture();
    ASSERT_TRUE(content);
    // With both stations at level 1 the fixture's own list would keep the area locked; an empty
    // one leaves nothing unmet.
    content->City.AreaPlacements[0].RequiredStationPlaces.clear();
    Start({1, 1, GatePrice}, content);
    EXPECT_EQ(Marker(), "area_unlocked");
    EXPECT_TRUE(Gate().IsBuyable());
}

TEST_F(UnlockAreaPlacementTest, TheButtonFollowsTheCashOnceOffered)
{
    // 90 + 10 reaches the price of 100 exactly, and taking 1 away leaves 99, just short of it.
    Start({6, 4, GatePrice - 10});
    ASSERT_TRUE(ButtonShown());
    EXPECT_FALSE(ButtonInteractable());
    Gameplay().AddRawMoney(10);
    EXPECT_TRUE(ButtonInteractable()) << "interactable as soon as the cash reaches the price";
    Gameplay().SubtractMoney(1);
    EXPECT_FALSE(ButtonInteractable()) << "and not again once it drops below";
}

TEST_F(UnlockAreaPlacementTest, TheLastRequiredStationReachingItsMaximumOffersTheArea)
{
    // The area is still locked after loading, so the offer has to come from the upgrade event
    // during play.
    Start({6, 3, 1000});
    ASSERT_FALSE(ButtonShown());
    UpgradeToMax(Hill);
    EXPECT_EQ(Marker(), "area_unlocked");
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(ButtonInteractable());
    // 1000 - 950 leaves 50, and the 50 added later brings the cash to exactly 100.
    Gameplay().SubtractMoney(950);
    EXPECT_FALSE(ButtonInteractable()) << "the offer listens to the cash from then on";
    UpgradeToMax(Hill);
    Gameplay().AddRawMoney(50);
    EXPECT_TRUE(ButtonInteractable()) << "a repeated report subscribes once; the cash still reaches it";
}

TEST_F(UnlockAreaPlacementTest, BuyingStoresSpendsOpensTheZonePlaysTheBannerAndMovesTheCamera)
{
    // 120 less the price of 100 leaves the 20 expected below, both in the running game and in the
    // store.
    Start({6, 4, GatePrice + 20});
    AreaUnlockLog unlocks;
    ASSERT_FALSE(StationOf(Peak).IsAccessible());
    UnlockAreaUI* banner = Gameplay().UnlockAreas()->UnlockAreaUI();
    ASSERT_TRUE(banner);
    engine::CanvasGroup& group = *banner->CanvasGroup()->CanvasGroup();
    EXPECT_FLOAT_EQ(group.Alpha(), 0) << "the banner waits hidden";

    // Through the button, as a player would.
    Gate().Button()->Button()->OnClick().Invoke();
    EXPECT_TRUE(SaveManager::IsAreaBought(*Gate().AreaPlacementUnlockData()));
    EXPECT_TRUE(Gate().IsBought());
    EXPECT_DOUBLE_EQ(Gameplay().CurrencyAmount(), 20);
    EXPECT_DOUBLE_EQ(SaveManager::GetCurrency(), 20);
    ASSERT_EQ(unlocks.Unlocked.size(), 1u);
    EXPECT_EQ(unlocks.Unlocked.front(), Gate().AreaPlacementUnlockData().get());
    EXPECT_TRUE(StationOf(Peak).IsAccessible()) << "the zone behind the area can be bought now";
    EXPECT_FALSE(ButtonShown()) << "no second press while the banner plays";
    Gate().Buy();
    EXPECT_DOUBLE_EQ(Gameplay().CurrencyAmount(), 20) << "buying again charges nothing";
    EXPECT_EQ(unlocks.Unlocked.size(), 1u);

    // The banner fades in over 0.25 s, then plays "unlocked" once.
    App().StepSeconds(UnlockAreaPlacement::BannerFadeDuration + 0.1);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    const engine::TrackEntry* playing = banner->Animation()->AnimationState().GetCurrent(0);
    ASSERT_TRUE(playing);
    EXPECT_EQ(playing->AnimationName(), UnlockAreaUI::AnimationName);
    // Read from the running track, so the next wait follows the length of the fixture's animation.
    const float bannerLength = playing->Animation().Duration;
    EXPECT_TRUE(Gate().GetGameObject().ActiveSelf()) << "the placement stays while the banner shows";

    // Then the camera pans to the area's station over 2 s and the placement goes.
    App().StepSeconds(bannerLength + 0.1);
    auto* gestures = WorldMapCameraPinchZoom::Instance();
    EXPECT_TRUE(gestures->IsAnimating());
    EXPECT_FALSE(Gate().GetGameObject().ActiveSelf());
    App().StepSeconds(UnlockAreaPlacement::CameraMoveDuration + 0.1);
    EXPECT_FALSE(gestures->IsAnimating());
    EXPECT_FLOAT_EQ(group.Alpha(), 0) << "the banner faded out after its animation";
    const engine::Vec3 station = StationOf(Peak).GetTransform().Position();
    const engine::Vec3 camera = Gameplay().MainWorldData()->TravelCameraPosition;
    EXPECT_NEAR(camera.x, station.x, 1e-4f);
    // The station ends up one unit above the centre, unless the city's top edge stops the camera first.
    EXPECT_NEAR(camera.y, std::min(station.y - 1, WorldMapCameraController::Instance()->GetMaxY()), 1e-4f);

    // banner, group and gestures belong to the application closed here and must not be used after
    // this line; the accessors find the new objects.
    Restart();
    EXPECT_FALSE(Gate().GetGameObject().ActiveSelf()) << "a bought placement is not shown again";
    EXPECT_TRUE(StationOf(Peak).IsAccessible());
    EXPECT_DOUBLE_EQ(Gameplay().CurrencyAmount(), 20);
}

TEST_F(UnlockAreaPlacementTest, AnAreaBoughtBeforeItsPrerequisiteZoneWaitsForThatZone)
{
    // Hill is at its maximum level in the store but neither bought nor unlocked, so the area can
    // be bought while the zone before Peak is still closed.
    Start({6, 4, GatePrice, false});
    Gate().Buy();
    EXPECT_FALSE(StationOf(Peak).IsAccessible()) << "Hill is not unlocked yet";
    // The area is already bought, so Hill's purchase meets the last condition and opens Peak's
    // station without another area event.
    StationOf(Hill).Buy();
    EXPECT_TRUE(StationOf(Peak).IsAccessible());
}

TEST_F(UnlockAreaPlacementTest, TheStartGivesTheCameraTheBigWorldLimit)
{
    auto content = LoadFixture();
    ASSERT_TRUE(content);
    // Copied before Start, so a later change to the shared content cannot alter the expected
    // value.
    const engine::Rect big = content->City.Camera.BigWorldLimit;
    ASSERT_NE(content->City.Camera.WorldLimit, big) << "the fixture starts the record with another limit";
    Start({}, content);
    EXPECT_EQ(Gameplay().MainWorldData()->WorldLimit, big);
    EXPECT_EQ(Gameplay().UnlockAreas()->BigWorldLimit(), big);
}

} // namespace
} // namespace civic::game
