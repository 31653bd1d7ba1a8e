/*
 * Checks the pop-up that offers money for the time since the last saved login. The launch helpers
 * store a login time, set the wall clock, build a one-station city with its manager and menu, and
 * step a single frame, in which the offer is worked out. Tests then read the menu, claim, or move
 * the clock between a pause and a resume to get the next offer. Several tests run a row of apps on
 * one data folder, so the login time, the open offer and the cash pass from launch to launch
 * through the save. A revenue of 100 stands for 10 a minute throughout.
 */
#include "game/offline/WelcomeBackMenu.hpp"

#include "engine/Clock.hpp"
#include "engine/GameObject.hpp"
#include "engine/IsoTime.hpp"
#include "engine/Settings.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/boot/LoadScene.hpp"
#include "game/offline/OfflineEarningsTool.hpp"
#include "game/offline/PassiveIncome.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/WelcomeBackLayout.hpp"
#include "game/stations/StationTestWorld.hpp"
#include "game/city/Zone.hpp"
#include "kit/CanvasGroupUtilities.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace civic::game {
namespace {

using namespace std::chrono_literals;
using Span = OfflineEarnings::Span;
using TimePoint = engine::WallClock::TimePoint;

// A fixed instant: spans away are exact differences from it, so no expected amount depends on the
// machine's own clock.
const TimePoint Now = TimePoint(std::chrono::sys_days(std::chrono::year{2026} / 3 / 29)) + 1h + 30min;

/// An unlocked zone whose station pays `revenue` per job (a one-minute revenue of `revenue` ÷ 10);
/// `id` tells the stations of one city apart.
Zone& MakeCity(engine::Application& app, double revenue, int id = 1)
{
    test::StationDesign design;
    // The id is appended as decimal text, so a one-digit id keeps the guid's length, and two
    // stations given the same id would share one guid.
    design.Guid = "5a00000000000000000000000000000" + std::to_string(id);
    design.Fraction = test::MakeFraction("Recycling", "f1000000000000000000000000000001");
    design.Balance.BaseRevenue = revenue;
    design.Balance.CoefficientRevenue = 1;
    auto& station = test::MakeStation(app, test::MakeStationData(design));
    auto& zone = app.CreateGameObject("Zone").AddComponent<Zone>();
    zone.SetStationPlace(&station);
    zone.SetIsUnlockedByStart(true);
    return zone;
}

/// A later launch of the game at `now` on the save as it is, with the scene's pop-up. The gameplay
/// manager is made before the offline-income calculator, which must start first all the same.
WelcomeBackMenu& LaunchAt(engine::Application& app, double revenue, TimePoint now)
{
    SaveManager::SetFirstTimePassed();
    // The clock must stand at `now` before the frame below, because the time away is measured in
    // that frame.
    app.Wall().Set(now);

    Zone& zone = MakeCity(app, revenue);
    auto& manager = test::MakeGameplayManager(app);
    // Zones and menu have to reach the manager before the first frame: the revenue is summed over
    // these zones, and the offer is opened on this menu.
    manager.SetZones({&zone});
    WelcomeBackMenu& menu = WelcomeBackLayout::Build(app);
    manager.SetWelcomeBackMenu(&menu);
    // One frame runs the start sequence, so the returned menu already has its offer open or has
    // turned it down.
    app.StepFrames(1);
    return menu;
}

/// A later launch `away` after the last saved login.
WelcomeBackMenu& LaunchAfterLogin(engine::Application& app, double revenue, std::string_view storedLogin)
{
    // The login goes in as raw text, past the save manager, so a test can store a time that
    // playing would not produce, such as one centuries old or in the future.
    engine::Settings::SetString(SaveManager::LastLoginTimeKey, storedLogin);
    return LaunchAt(app, revenue, Now);
}

// A negative `away` puts the login after Now: -24h stores a time one day ahead, which is how a
// clock set back looks to the game.
WelcomeBackMenu& Launch(engine::Application& app, double revenue, Span away)
{
    return LaunchAfterLogin(app, revenue,
                            engine::IsoUtcText(Now - std::chrono::duration_cast<TimePoint::duration>(away)));
}

// Shown means all three flags at once: a panel that is visible but not interactable, or that lets
// raycasts through, could not take the tap that claims the offer.
bool PanelShown(WelcomeBackMenu& menu)
{
    kit::CanvasGroupUtilities* panel = menu.Panel();
    return panel->IsVisible() && panel->IsInteractable() && panel->IsBlockingRaycasts();
}

// Offer = minutes away, at most 180, times the one-minute revenue: 45 × 10 = 450 and a fill of 45
// / 180 = 0.25, while 5 hours count as 180 minutes and make 1800. Two conditions hold an offer
// back: too short a time (2 minutes, though it would be worth 20) and too small a sum (0.5). From
// an hour up the text gives whole hours, so 90 minutes read "1h".
TEST(WelcomeBackMenu, OfferFollowsTheTimeAwayAndTheCitysRevenue)
{
    struct Row {
        const char* name;
        double revenue; // per job; the one-minute revenue is a tenth of it
        Span away;
        bool shown;
        double offer;
        const char* text;
        float fill;
    };
    const Row rows[] = {
        {"2 minutes away", 100, 2min, false, 0, "", 0},
        {"4 minutes at 10 a minute", 100, 4min, true, 40, "4m/3h", 4.0f / 180},
        {"45 minutes", 100, 45min, true, 450, "45m/3h", 0.25f},
        {"90 minutes", 100, 90min, true, 900, "1h/3h", 0.5f},
        {"5 hours, capped at 3", 100, 5h, true, 1800, "3h/3h", 1},
        {"0.1 a minute for 5 minutes makes 0.5", 1, 5min, false, 0, "", 0},
        {"clock set back a day", 100, -24h, false, 0, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::LogCapture log;
        test::TestApp app;
        WelcomeBackMenu& menu = Launch(app.App(), row.revenue, row.away);

        EXPECT_EQ(PanelShown(menu), row.shown);
        EXPECT_EQ(menu.IsOfferOpen(), row.shown);
        // For hidden rows the offer, text and fill columns are not compared. The flags are checked
        // one by one here because PanelShown is false as soon as a single one is off.
        if (!row.shown) {
            EXPECT_FALSE(menu.Panel()->IsVisible());
            EXPECT_FALSE(menu.Panel()->IsBlockingRaycasts()) << "a hidden pop-up lets touches through";
            continue;
        }
        EXPECT_DOUBLE_EQ(menu.EarnedMoney(), row.offer);
        EXPECT_EQ(menu.TimeText()->GetText(), row.text);
        EXPECT_FLOAT_EQ(menu.TimeSlider()->FillAmount(), row.fill);
        // The expected text comes from the same formatter, so this line ties the label to the
        // amount and stays valid if the number format changes.
        EXPECT_EQ(menu.EarnedMoneyText()->GetText(), NumberFormatter::StringFormat(row.offer));
    }
}

// With one station in the city the line names its fraction and gives it the whole offer, 45 × 10 =
// 450.
TEST(WelcomeBackMenu, UnderTheOfferSaysWhichStationsEarnedIt)
{
    engine::LogCapture log;
    test::TestApp app;
    WelcomeBackMenu& menu = Launch(app.App(), 100, 45min);
    ASSERT_TRUE(menu.StationsText());
    EXPECT_EQ(menu.StationsText()->GetText(), "From Recycling 450");
}

// Each message has to appear exactly once per launch, so a second calculation in the start
// sequence would fail here. The total is 4 minutes × 10 = 40.
TEST(WelcomeBackMenu, LogsTheTimeAwayAndTheOffer)
{
    engine::LogCapture log;
    test::TestApp app;
    Launch(app.App(), 100, 4min);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Welcome back menu awake"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Time Since Last Login: 00:04:00"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Total income: 40 with one second income of 10 and total minutes of 4"),
              1);
    // The sign stands once in front of the whole span, and a day part with a dot appears when the
    // span reaches a day; four minutes above print without one.
    EXPECT_EQ(PassiveIncome::SpanText(-(24h + 2min + 3s)), "-1.00:02:03");
}

// Two paths lead to the same offer: the menu's own claim pays 40, the routed reward pays 2 × 40 =
// 80. Whichever runs first closes the offer, and the other must then add nothing.
TEST(WelcomeBackMenu, AnOfferIsPaidOnceWhicheverClaimComesFirst)
{
    struct Row {
        const char* name;
        bool doubledFirst;
        double paid;
    };
    for (const Row& row : {Row{"claim, then a late doubled reward", false, 40}, Row{"doubled, then claim", true, 80}}) {
        SCOPED_TRACE(row.name);
        engine::LogCapture log;
        test::TestApp app;
        WelcomeBackMenu& menu = Launch(app.App(), 100, 4min);
        auto* manager = GameplayManager::Instance();
        // The offer is paid raw: a running boost does not raise it.
        manager->AddRevenueMultiplier(1);
        // Read after the launch, so the test does not depend on how much cash a game starts with.
        const double cash = manager->CurrencyAmount();
        // Moves the clock away from the time saved at launch, so the check at the end can tell a
        // login time saved by the claim from the earlier one.
        app->Wall().Advance(10s);

        auto claim = [&] { menu.ClaimReward(); };
        // The doubled reward comes in by placement name through the route table, with no reference
        // to this menu, so the route itself has to find the open offer.
        auto doubled = [&] { LoadScene::RouteReward(LoadScene::ClaimDoubleRewardPlacement, LoadScene::RewardRoutes()); };
        if (row.doubledFirst) {
            doubled();
            claim();
        } else {
            claim();
            doubled();
        }
        EXPECT_DOUBLE_EQ(manager->CurrencyAmount(), cash + row.paid);
        // No frame has run since the claims, so the saved amount must be written by the payment
        // itself.
        EXPECT_DOUBLE_EQ(SaveManager::GetCurrency(), cash + row.paid);
        EXPECT_TRUE(menu.IsRewardClaimed());
        // The offer counts as closed at once, while the panel is still fading; a late claim during
        // the fade therefore finds nothing to pay.
        EXPECT_FALSE(menu.IsOfferOpen());

        // The extra tenth of a second carries the fade past its last step, so rounding of frame
        // times cannot leave the panel just visible.
        app->StepSeconds(WelcomeBackMenu::HideDuration + 0.1);
        EXPECT_FALSE(menu.Panel()->IsVisible()) << "faded out";
        EXPECT_FALSE(menu.Panel()->IsBlockingRaycasts());
        if (!row.doubledFirst) {
            EXPECT_EQ(SaveManager::GetLastLoginTime(), engine::Clock::UtcNow()) << "the normal claim saves the time";
        }
    }
}

// The stored login lies a day ahead, so the span is minus one day. It is logged as it is but
// recorded as zero, and no offer opens. The ten minutes that follow must then count in full: 10 ×
// 10 = 100.
TEST(WelcomeBackMenu, AClockSetBackGivesNoOfferAndLeavesTheNextOneWhole)
{
    engine::LogCapture log;
    test::TestApp app;
    WelcomeBackMenu& menu = Launch(app.App(), 100, -24h);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Time Since Last Login: -1.00:00:00"), 1);
    EXPECT_FALSE(menu.IsOfferOpen());
    const OfflineEarnings& record = PassiveIncome::Instance()->OfflineEarnings();
    EXPECT_FALSE(record.ShouldBeShown);
    EXPECT_EQ(record.TimeSinceLastLogin.count(), 0) << "no negative span is kept";
    EXPECT_EQ(SaveManager::GetLastLoginTime(), Now) << "the start saves the clock's time in place of the future one";

    app->SendPause(true);
    app->Wall().Advance(10min);
    // The resume alone recalculates and opens the offer; no frame is stepped before the checks.
    app->SendPause(false);
    EXPECT_TRUE(menu.IsOfferOpen());
    EXPECT_EQ(menu.TimeText()->GetText(), "10m/3h");
    EXPECT_DOUBLE_EQ(menu.EarnedMoney(), 100);
}

// Each stored time fits a nanosecond count from 1970 by itself; it is the difference to Now, some
// 326 or 348 years, that overflows. A wrapped difference would be negative and pass for a clock
// set back, giving no offer, whereas the right answer is the cap of 180 minutes.
TEST(WelcomeBackMenu, ALoginCenturiesAgoCountsAsTheCap)
{
    // More than 292 years before now: the span in nanoseconds does not fit in 64 bits.
    for (const char* stored : {"1700-01-01T00:00:00Z", "1677-09-22T00:12:44Z"}) {
        SCOPED_TRACE(stored);
        test::TestApp app;
        WelcomeBackMenu& menu = LaunchAfterLogin(app.App(), 100, stored);
        EXPECT_TRUE(menu.IsOfferOpen());
        EXPECT_EQ(menu.TimeText()->GetText(), "3h/3h");
        EXPECT_DOUBLE_EQ(menu.EarnedMoney(), 180 * 10);
    }
}

TEST(WelcomeBackMenu, AnOpenOfferOutlivesAShortTripAwayAndALongerOneReplacesIt)
{
    engine::LogCapture log;
    test::TestApp app;
    WelcomeBackMenu& menu = Launch(app.App(), 100, 45min);
    ASSERT_TRUE(menu.IsOfferOpen());
    const double cash = GameplayManager::Instance()->CurrencyAmount();

    // Going to the background saves the login time: after a minute there is no new offer, and the
    // open one, unpaid, must not be lost with it.
    app->SendPause(true);
    app->Wall().Advance(1min);
    app->SendPause(false);
    EXPECT_TRUE(menu.IsOfferOpen());
    EXPECT_DOUBLE_EQ(menu.EarnedMoney(), 450);
    EXPECT_EQ(menu.TimeText()->GetText(), "45m/3h");

    // This pause saves a new login time, so the next span is 20 minutes and not 21. The new offer
    // of 200 takes the place of the 450 and is not added to it.
    app->SendPause(true);
    app->Wall().Advance(20min);
    app->SendPause(false);
    EXPECT_TRUE(menu.IsOfferOpen());
    EXPECT_DOUBLE_EQ(menu.EarnedMoney(), 200) << "a trip long enough for an offer of its own replaces it";
    EXPECT_EQ(menu.TimeText()->GetText(), "20m/3h");
    menu.ClaimReward();
    EXPECT_DOUBLE_EQ(GameplayManager::Instance()->CurrencyAmount(), cash + 200);

    // Once paid, a short trip brings nothing back.
    app->StepSeconds(WelcomeBackMenu::HideDuration + 0.1);
    app->SendPause(true);
    app->Wall().Advance(1min);
    app->SendPause(false);
    EXPECT_FALSE(menu.IsOfferOpen());
    EXPECT_FALSE(menu.Panel()->IsVisible());
}

TEST(WelcomeBackMenu, AnOfferLeftOpenAtQuitIsShownAgainAtARelaunchSoonAfterAndPaidOnce)
{
    engine::LogCapture log;
    // Declared outside the blocks, the folder outlives each app, and the next launch reads what
    // the last one saved.
    test::TempDir data;
    double cash = 0;
    {
        test::TestApp app({}, data.Path());
        WelcomeBackMenu& menu = Launch(app.App(), 100, 45min);
        ASSERT_TRUE(menu.IsOfferOpen());
        ASSERT_DOUBLE_EQ(menu.EarnedMoney(), 450);
        cash = GameplayManager::Instance()->CurrencyAmount();
    } // quit with the offer open: the quit saves the login time

    // Two minutes later there is no new offer: the one left open comes back as it was shown.
    {
        test::TestApp app({}, data.Path());
        // LaunchAt leaves the stored login alone. Launch would overwrite the time saved at the
        // quit, and the two minutes away could not be measured.
        WelcomeBackMenu& menu = LaunchAt(app.App(), 100, Now + 2min);
        ASSERT_TRUE(menu.IsOfferOpen());
        EXPECT_TRUE(PanelShown(menu));
        EXPECT_DOUBLE_EQ(menu.EarnedMoney(), 450);
        EXPECT_EQ(menu.TimeText()->GetText(), "45m/3h");
        EXPECT_FLOAT_EQ(menu.TimeSlider()->FillAmount(), 0.25f);
        EXPECT_EQ(menu.EarnedMoneyText()->GetText(), NumberFormatter::StringFormat(450));
        // The capture spans all launches of this test, so the count of one also shows that the
        // first launch did not report a leftover offer.
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Welcome back offer of 450 left open since the last session"), 1);
        menu.ClaimReward();
        // The second claim must find the offer closed, or the cash below would be 900 up and not
        // 450.
        menu.ClaimReward();
        EXPECT_DOUBLE_EQ(GameplayManager::Instance()->CurrencyAmount(), cash + 450);
        // The end of a frame commits the save, with both the payment and the closed offer in it.
        app->StepFrames(1);
    }

    // Paid, it never comes back.
    {
        test::TestApp app({}, data.Path());
        WelcomeBackMenu& menu = LaunchAt(app.App(), 100, Now + 3min);
        EXPECT_FALSE(menu.IsOfferOpen());
        EXPECT_FALSE(menu.Panel()->IsVisible());
        EXPECT_DOUBLE_EQ(GameplayManager::Instance()->CurrencyAmount(), cash + 450);
    }
}

// Offers replace one another across launches: 450 is left open, a 20-minute absence puts 200 in
// its place, and the third launch, a minute later, restores the 200. Doubled, that pays 2 × 200 =
// 400, and the last launch finds nothing open.
TEST(WelcomeBackMenu, AnOfferLeftOpenGivesWayToTheOfferOfALongerTripAndDoubledIsPaidOnce)
{
    test::TempDir data;
    {
        test::TestApp app({}, data.Path());
        ASSERT_TRUE(Launch(app.App(), 100, 45min).IsOfferOpen());
    }
    double cash = 0;
    {
        // Away long enough for an offer of its own, which replaces the old one as a resume does.
        test::TestApp app({}, data.Path());
        WelcomeBackMenu& menu = LaunchAt(app.App(), 100, Now + 20min);
        ASSERT_TRUE(menu.IsOfferOpen());
        EXPECT_DOUBLE_EQ(menu.EarnedMoney(), 200);
        EXPECT_EQ(menu.TimeText()->GetText(), "20m/3h");
        cash = GameplayManager::Instance()->CurrencyAmount();
    }
    {
        test::TestApp app({}, data.Path());
        WelcomeBackMenu& menu = LaunchAt(app.App(), 100, Now + 21min);
        ASSERT_TRUE(menu.IsOfferOpen());
        EXPECT_DOUBLE_EQ(menu.EarnedMoney(), 200) << "the newer offer is the one kept";
        LoadScene::RouteReward(LoadScene::ClaimDoubleRewardPlacement, LoadScene::RewardRoutes());
        EXPECT_DOUBLE_EQ(GameplayManager::Instance()->CurrencyAmount(), cash + 400);
        app->StepFrames(1);
    }
    test::TestApp app({}, data.Path());
    EXPECT_FALSE(LaunchAt(app.App(), 100, Now + 22min).IsOfferOpen());
}

/// The menu is made first and the offline-income calculator last, the order in which creation
/// alone would have the menu read a stale record at launch and at resume.
TEST(WelcomeBackMenu, CalculatorRunsBeforeTheStartSequenceAndBeforeTheMenuOnResume)
{
    engine::LogCapture log;
    test::TestApp app;
    // The clock is set back just to save a login time through the normal call; returning it to Now
    // makes 30 minutes away, worth 30 × 10 = 300.
    app->Wall().Set(Now - 30min);
    SaveManager::SaveLastLoginTime();
    SaveManager::SetFirstTimePassed();
    app->Wall().Set(Now);

    engine::GameObject& menuObject = app->CreateGameObject("WelcomeBackMenu");
    // Kept inactive until the panel is set, so the menu never becomes active without it. The texts
    // and the slider are left unset here, and the menu has to cope with that.
    menuObject.SetActive(false);
    menuObject.AddComponent<engine::CanvasGroup>();
    auto& panel = menuObject.AddComponent<kit::CanvasGroupUtilities>();
    auto& menu = menuObject.AddComponent<WelcomeBackMenu>();
    menu.SetPanel(&panel);
    menuObject.SetActive(true);
    Zone& zone = MakeCity(app.App(), 100);
    auto& manager = test::MakeGameplayManager(app.App());
    manager.SetZones({&zone});
    manager.SetWelcomeBackMenu(&menu);
    app->CreateGameObject("PassiveIncome").AddComponent<PassiveIncome>();

    app->StepFrames(1);
    ASSERT_TRUE(menu.IsOfferOpen()) << "the launch offer";
    EXPECT_DOUBLE_EQ(menu.EarnedMoney(), 300);
    menu.ClaimReward();
    app->StepSeconds(1);

    app->SendPause(true);
    // The pause saved the login time, so these 20 minutes make an offer of 20 × 10 = 200.
    app->Wall().Advance(20min);
    app->SendPause(false);
    ASSERT_TRUE(menu.IsOfferOpen()) << "the resume offer";
    EXPECT_DOUBLE_EQ(menu.EarnedMoney(), 200);

    // Focus loss saves the time as pause does.
    app->Wall().Advance(5min);
    // The clock has moved five minutes since the resume, so the equality below holds only if
    // losing focus wrote the time anew.
    app->SendFocus(false);
    EXPECT_EQ(SaveManager::GetLastLoginTime(), engine::Clock::UtcNow());
}

TEST(OfflineEarningsTool, OneMinuteRevenueIsATenthOfTheUnlockedStationsRevenue)
{
    test::TestApp app;
    EXPECT_EQ(OfflineEarningsTool::CalculateOneMinuteRevenue(), 0) << "no gameplay manager";
    Zone& unlocked = MakeCity(app.App(), 100);
    // The second id keeps the two stations' guids apart. Were this locked zone counted, the result
    // would be (100 + 50) / 10 = 15 and not 10.
    Zone& locked = MakeCity(app.App(), 50, 2);
    locked.SetIsUnlockedByStart(false);
    auto& manager = test::MakeGameplayManager(app.App());
    manager.SetZones({&unlocked, &locked});
    app->StepFrames(1);
    EXPECT_DOUBLE_EQ(OfflineEarningsTool::CalculateOneMinuteRevenue(), 10) << "bought or not, locked zones aside";
}

} // namespace
} // namespace civic::game
