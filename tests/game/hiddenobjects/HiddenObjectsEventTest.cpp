/*
 * Plays the hidden-object event in a small test world and checks its countdown, board, boosters,
 * timeout and reward. A test adds zones with hiding places, wakes the world and then either starts
 * the event directly or lets the countdown start it. Tapped copies and those taken by a magnet
 * stay pending while they fly, and are counted when they land; landing the last one wins the
 * event. OutData is the running event's state and is null without an event, so it must be checked
 * before the board is read. Flights, notices and countdowns need stepped time.
 */
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"

#include "game/hiddenobjects/HiddenObjectsTestWorld.hpp"
#include "game/tutorial/TutorialManager.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace civic::game {
namespace {

using Outcome = HiddenObjectsEventOutcome;

// Each test gets its own world, built on the app of the base class, which is constructed first.
// Zones, stations and other scene parts are added before Wake.
class HiddenObjectsEventTest : public test::AppTest {
protected:
    test::HiddenObjectsTestWorld world{App()};

    HiddenObjectsEvent& Event() { return *world.event; }

    /// Seconds of game time in whole frames.
    void Seconds(double seconds) { App().StepSeconds(seconds); }

    // Filled only in tests that call Record, which has to happen before the event ends. An empty
    // list proves something just in those tests.
    std::vector<Outcome> outcomes;
    void Record() { Event().EventEnded().Add([this](Outcome o) { outcomes.push_back(o); }); }
};

// Kinds are dealt to the places in turn. With four kinds over ten places, the first kind gets
// places 0, 4 and 8, which are the three objects to find.
TEST_F(HiddenObjectsEventTest, ABoardOverTenPlacesOfOneZoneRepeatsFourKindsAndTracksTheFirst)
{
    world.AddZone(10);
    world.Wake();
    Event().StartEvent(false);

    const auto kinds = world.PlacedKinds();
    // Must stop the test on failure, since the loop below indexes the list by place.
    ASSERT_EQ(kinds.size(), 10u);
    EXPECT_EQ(std::set(kinds.begin(), kinds.end()).size(), 4u) << "one zone unlocked: four kinds";
    for (std::size_t i = 4; i < kinds.size(); ++i)
        EXPECT_EQ(kinds[i], kinds[i % 4]) << "the kinds repeat in turn, place " << i;
    const auto& data = world.Data();
    EXPECT_EQ(data.TrackingObjectName, kinds[0]);
    EXPECT_EQ(data.ObjectsToFind, 3);
    EXPECT_EQ(data.Count, 0);
    EXPECT_FLOAT_EQ(data.TimeRemaing, test::HiddenObjectsTestWorld::Duration);
}

// Place 12 gives the first kind a fourth copy. The tutorial asks for exactly three, so the extra
// one is taken off the map and 12 of the 13 objects remain.
TEST_F(HiddenObjectsEventTest, TheTutorialBoardKeepsExactlyThreeCopies)
{
    world.AddZone(13); // four kinds over 13 places: the first kind lands four times
    world.Wake(false);
    Event().StartEvent(false);
    Frames(1);

    EXPECT_EQ(world.Data().ObjectsToFind, 3);
    const auto kinds = world.PlacedKinds();
    EXPECT_EQ(kinds.size(), 12u) << "the fourth copy left the map";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), world.Data().TrackingObjectName), 3);
}

// Templates are drawn without repeats until all have been used. 38 templates give five draws of 7,
// which is 35, and a sixth draw of the remaining 3; a draw is not topped up from the next cycle.
TEST_F(HiddenObjectsEventTest, TheTemplateCacheCyclesWithoutRepeatsUntilItEmpties)
{
    world.AddZone(1);
    world.AddZone(1);
    Event().SetHiddenObjectTemplates(test::HiddenObjectTemplates(38));
    world.Wake();

    // Kept across all six draws, so a template that returns in a later draw is caught as well as a
    // repeat within one.
    std::set<const HiddenObjectsEvent::Template*> seen;
    for (std::size_t expected : {7u, 7u, 7u, 7u, 7u, 3u}) {
        const auto drawn = Event().GetRandom(7);
        ASSERT_EQ(drawn.size(), expected);
        for (const auto* t : drawn)
            EXPECT_TRUE(seen.insert(t).second) << "no kind repeats within a cycle";
    }
    EXPECT_TRUE(Event().RandomCache().empty()) << "every template used: the cache empties";
    EXPECT_EQ(Event().GetRandom(7).size(), 7u) << "the next board draws from all again";
}

// A start that finds nothing to track must clean up and wait a whole interval. Leaving the
// countdown at zero would start another attempt on the next frame.
TEST_F(HiddenObjectsEventTest, ABoardWithNothingToTrackIsRemovedAndRetriedAfterAFullInterval)
{
    struct Case {
        const char* name;
        int places;
        bool tutorialPassed;
    };
    // Eight places shared by four kinds give two copies of each, one short of the three that the
    // tutorial needs.
    for (const Case c : {Case{"no hiding place", 0, true}, Case{"tutorial, no kind reaches three", 8, false}}) {
        SCOPED_TRACE(c.name);
        // Each case runs in its own app with its own log capture, so objects and warnings of one
        // case cannot count in the other.
        test::TestApp fresh;
        engine::LogCapture capture;
        test::HiddenObjectsTestWorld small(fresh.App());
        small.AddZone(c.places);
        small.event->SetNextEventTimeRemaining(0);
        small.Wake(c.tutorialPassed);
        // The countdown is set to zero again after Wake in the tutorial case, so that the event is
        // due at once in both cases.
        if (!c.tutorialPassed)
            small.event->SetNextEventTimeRemaining(0);
        // Three frames give a repeated attempt the chance to show itself: one try per frame would
        // log three warnings.
        fresh->StepFrames(3);

        EXPECT_EQ(small.event->OutData(), nullptr);
        EXPECT_TRUE(small.PlacedKinds().empty()) << "what was placed is gone";
        // The few frames stepped take far less than a second, so a countdown that was reset to the
        // full interval is still within one second of it.
        EXPECT_GT(small.event->NextEventTimeRemaining(), test::HiddenObjectsTestWorld::Interval - 1);
        int warnings = 0;
        for (const auto& entry : capture.Entries())
            warnings += entry.Level == engine::LogLevel::Warning;
        EXPECT_EQ(warnings, 1) << "one try, not one per frame";
    }
}

// One tapped copy plus the two drawn by the magnet make three. The event must end once, although
// two copies arrive through a single magnet.
TEST_F(HiddenObjectsEventTest, AMagnetWithTwoCopiesLeftCompletesTheEventAndPaysOnce)
{
    world.AddZone(10);
    world.AddHeader();
    world.Wake();
    Record();
    Event().StartEvent(false);
    Frames(1);
    int completed = 0;
    Event().EventCompleted().Add([&] { ++completed; });

    Event().OnObjectClicked(*world.Copies()[0]);
    // Long enough for the tapped copy to land; it counts only then, not at the tap.
    Seconds(2);
    ASSERT_EQ(world.Data().Count, 1);
    const int magnets = Event().MagnetCount();
    ASSERT_TRUE(Event().ShowMagnet());
    // A magnet costs one from the stock however many copies it draws.
    EXPECT_EQ(Event().MagnetCount(), magnets - 1);
    EXPECT_EQ(SaveManager::GetMagnets(), magnets - 1) << "saved at once";
    Seconds(4);

    EXPECT_EQ(Event().OutData(), nullptr) << "both copies collected: the event is over";
    EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Won});
    EXPECT_EQ(completed, 1);
}

// A copy is claimed at the moment it is tapped or drawn, not when it lands. Hints and magnets look
// just at the free ones, so no copy can be counted twice.
TEST_F(HiddenObjectsEventTest, ACopyInFlightIsTakenOnce)
{
    world.AddZone(10);
    world.AddHeader();
    world.Wake();
    Event().StartEvent(false);
    Frames(1);
    auto copies = world.Copies();
    ASSERT_EQ(copies.size(), 3u);

    // A tapped copy is skipped by the hint, which marks the next one.
    Event().OnObjectClicked(*copies[0]);
    ASSERT_TRUE(Event().ShowHint());
    EXPECT_FALSE(copies[0]->IsHintShown());
    EXPECT_TRUE(copies[1]->IsHintShown());

    // One magnet takes the two free copies; a second press while it flies is ignored.
    const int magnets = Event().MagnetCount();
    ASSERT_TRUE(Event().ShowMagnet());
    // Refused as Busy because a magnet is still flying. The refusal comes without a charge, as the
    // count below shows.
    EXPECT_EQ(Event().ShowMagnet().Refusal, ActionRefusal::Busy);
    EXPECT_EQ(Event().MagnetCount(), magnets - 1);
    // The tapped copy and the two drawn by the magnet, all still in the air.
    EXPECT_EQ(world.Data().Pending.size(), 3u);

    // Nothing free is left: a hint spends nothing and the clock holds.
    const int hints = Event().HintCount();
    // NotOffered and not Busy: there is no free copy left to point at.
    EXPECT_EQ(Event().ShowHint().Refusal, ActionRefusal::NotOffered);
    EXPECT_EQ(Event().HintCount(), hints);
    const double cash = world.wallets->CashAmount();
    Seconds(5);
    EXPECT_EQ(Event().OutData(), nullptr);
    EXPECT_EQ(world.wallets->CashAmount(), cash) << "no revenue in this city: the reward is 0, paid once";
}

// With all copies tapped, the magnet has nothing to draw and must be refused without a charge, and
// the event must still end in a single win.
TEST_F(HiddenObjectsEventTest, TheLastCopyTappedThenAMagnetPaysTheRewardOnce)
{
    world.AddZone(10);
    world.AddHeader();
    world.Wake();
    Record();
    Event().StartEvent(false);
    Frames(1);
    for (HiddenObject* copy : world.Copies())
        Event().OnObjectClicked(*copy);
    // Read right after the last tap, before any time is stepped, so the comparison below shows
    // that the clock stopped at the tap and not at the landing.
    const float clock = world.Data().TimeRemaing;
    const int magnets = Event().MagnetCount();
    EXPECT_EQ(Event().ShowMagnet().Refusal, ActionRefusal::NotOffered) << "every copy is already flying";
    EXPECT_EQ(Event().MagnetCount(), magnets);
    // Shorter than the flight: the event still runs, and its data can be read.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(world.Data().TimeRemaing, clock) << "the last free copy holds the clock";
    Seconds(2);
    EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Won});
}

// Flights outlive the event they began in. When they land, they must not raise the count, end the
// event or release a pause of whichever event is running by then.
TEST_F(HiddenObjectsEventTest, AFlightThatLandsAfterItsEventStoppedLeavesTheNextEventAlone)
{
    world.AddZone(10);
    world.AddHeader();
    world.Wake();
    Event().StartEvent(false);
    Frames(1);
    for (HiddenObject* copy : world.Copies())
        Event().OnObjectClicked(*copy); // the last one holds the clock
    ASSERT_TRUE(Event().IsRunning());

    // The crate board opens: the event stops and the board holds the clock.
    Event().StopEvent();
    // The pause is set before StartEvent on purpose, so the test also shows that starting an event
    // clears it.
    Event().PauseTimer();
    Event().StartEvent(false);
    Frames(1);
    const auto* next = Event().OutData();
    // The new event's state is read through this pointer below, so the test cannot go on without
    // it.
    ASSERT_NE(next, nullptr);
    // Time enough for the three old flights to land while the new event is running.
    Seconds(3);

    EXPECT_EQ(Event().OutData(), next) << "the old flights did not complete the new event";
    EXPECT_EQ(next->Count, 0);
    EXPECT_EQ(next->HiddenObjects.size(), 3u);
    EXPECT_EQ(next->FlightPauses, 0);
    EXPECT_FALSE(Event().IsTimerPaused()) << "StartEvent cleared the board's pause; no flight touched it";
    // A pause set after the landings has to last as well, which shows that no late release from
    // the old flights is outstanding.
    Event().PauseTimer();
    Seconds(1);
    EXPECT_TRUE(Event().IsTimerPaused());
}

// The magnet pauses the clock for its own event. Once that event has stopped, its landing must not
// lift a pause that something else set in the meantime.
TEST_F(HiddenObjectsEventTest, AMagnetLandingAfterItsEventStoppedKeepsThePauseItDidNotSet)
{
    world.AddZone(10);
    world.AddHeader();
    world.Wake();
    Event().StartEvent(false);
    ASSERT_TRUE(Event().ShowMagnet());
    // The crate board opens while the magnet flies: it stops the event and holds the clock.
    Event().StopEvent();
    Event().PauseTimer();
    Seconds(4);
    EXPECT_TRUE(Event().IsTimerPaused()) << "the magnet's landing leaves the board's pause alone";
    EXPECT_EQ(Event().OutData(), nullptr);
    EXPECT_TRUE(world.PlacedKinds().empty()) << "its copies are gone with the rest of the board";
}

// Running out of time freezes the board without ending the event: its data stays, taps and
// boosters are refused, and AddMoreTime brings the same board back.
TEST_F(HiddenObjectsEventTest, ATimedOutEventIgnoresTapsAndBoostersUntilItGetsMoreTime)
{
    world.AddZone(10);
    world.Wake();
    Record();
    Event().AddMoreTime();
    EXPECT_EQ(Event().OutData(), nullptr) << "more time without a timed-out event does nothing";

    Event().StartEvent(false);
    Frames(1);
    const auto* board = Event().OutData();
    // Half a second beyond the duration, so that the timeout has been reached whatever the
    // rounding to whole frames.
    Seconds(test::HiddenObjectsTestWorld::Duration + 0.5);
    ASSERT_TRUE(Event().IsTimedOut());

    const int hints = Event().HintCount();
    const int magnets = Event().MagnetCount();
    // The tap leaves no trace: Pending stays empty, so nothing can land and count later.
    Event().OnObjectClicked(*world.Copies()[0]);
    EXPECT_FALSE(Event().ShowHint());
    EXPECT_FALSE(Event().ShowMagnet());
    EXPECT_EQ(world.Data().Pending.size(), 0u);
    EXPECT_EQ(Event().HintCount(), hints);
    EXPECT_EQ(Event().MagnetCount(), magnets);

    Event().AddMoreTime();
    EXPECT_EQ(Event().OutData(), board) << "the same board comes back";
    // The clock is set to the extra time and was at its end before, so nothing is carried over.
    EXPECT_FLOAT_EQ(world.Data().TimeRemaing, HiddenObjectsEvent::MoreTimeSeconds);
    Seconds(10);
    EXPECT_TRUE(Event().IsRunning());
    // The tolerance covers time advancing in whole frames and the rounding of a float that is
    // reduced frame by frame.
    EXPECT_NEAR(world.Data().TimeRemaing, HiddenObjectsEvent::MoreTimeSeconds - 10, 0.1);
    // A timeout that was followed by more time is not reported as an outcome.
    EXPECT_TRUE(outcomes.empty());
}

// The countdown is held back just when this is the first launch and the tutorial is not passed. On
// a later launch it runs even if the save still lacks the tutorial flag, or a player who quit
// early would never see an event.
TEST_F(HiddenObjectsEventTest, TheCountdownWaitsForTheMainTutorialReadFromTheSave)
{
    struct Case {
        const char* name;
        bool tutorialPassed;
        bool firstLaunch;
        bool runs;
    };
    for (const Case c : {Case{"first launch, tutorial running", false, true, false},
                         Case{"first launch, tutorial passed", true, true, true},
                         Case{"a later launch after a killed first run", false, false, true}}) {
        SCOPED_TRACE(c.name);
        test::TestApp fresh;
        // Written after the fresh app is up and before Wake, so the event finds it in the save
        // when it wakes.
        if (!c.firstLaunch)
            SaveManager::SetFirstTimePassed();
        test::HiddenObjectsTestWorld small(fresh.App());
        small.AddZone(10);
        small.event->SetNextEventTimeRemaining(1);
        small.Wake(true, c.tutorialPassed);
        // The countdown is 1 second, so 2 seconds start the event unless something holds it.
        fresh->StepSeconds(2);
        EXPECT_EQ(small.event->OutData() != nullptr, c.runs);
    }
}

TEST_F(HiddenObjectsEventTest, TheMainTutorialsEndStartsTheCountdown)
{
    world.AddZone(10);
    // Created before Wake, so the tutorial manager is already in the scene when the event wakes.
    auto& tutorial = App().CreateGameObject("TutorialManager").AddComponent<TutorialManager>();
    Event().SetNextEventTimeRemaining(1);
    world.Wake(true, false);
    Seconds(3);
    EXPECT_EQ(Event().OutData(), nullptr) << "the first launch's tutorial is on";
    // The 3 seconds before this did not use up the 1-second countdown; closing the tutorial sets
    // it going without a new launch.
    tutorial.OnTaskTutorialClosed();
    Seconds(2);
    EXPECT_NE(Event().OutData(), nullptr);
}

// Covers both clocks: the countdown to the next event and the time left in a running one. The
// query is asked again as time passes, so flipping the local flag takes effect without another
// call.
TEST_F(HiddenObjectsEventTest, TheCountdownsStandStillWhileAPopUpIsOpen)
{
    world.AddZone(10);
    bool closed = false;
    Event().SetPopUpsClosedQuery([&] { return closed; });
    Event().SetNextEventTimeRemaining(1);
    world.Wake();
    Seconds(3);
    EXPECT_EQ(Event().OutData(), nullptr);
    closed = true;
    Seconds(2);
    ASSERT_NE(Event().OutData(), nullptr);
    // The pop-up opens again while the event is running; its remaining time must not change in the
    // 2 seconds that follow.
    closed = false;
    const float clock = world.Data().TimeRemaing;
    Seconds(2);
    EXPECT_FLOAT_EQ(world.Data().TimeRemaing, clock);
}

// Works without an event or even a zone. The notice is raised once for each call and not for each
// booster: two hints and one magnet make two notices.
TEST_F(HiddenObjectsEventTest, BoosterRewardsAreSavedAndAnnounced)
{
    world.Wake();
    int announced = 0;
    Event().BoosterUpdated().Add([&] { ++announced; });
    const int hints = Event().HintCount();
    const int magnets = Event().MagnetCount();
    Event().AddHints(2);
    Event().AddMagnetsCount(1);
    EXPECT_EQ(SaveManager::GetHints(), hints + 2);
    EXPECT_EQ(SaveManager::GetMagnets(), magnets + 1);
    EXPECT_EQ(announced, 2);
}

// An event is running and copies are free, so the empty stock is the one reason to refuse. The
// hint count must stay at 0 and not go below it.
TEST_F(HiddenObjectsEventTest, HintsAndMagnetsWithNoneLeftSpendNothing)
{
    world.AddZone(10);
    world.Wake();
    Event().StartEvent(false);
    Event().SetHintCount(0);
    Event().SetMagnetCount(0);
    EXPECT_EQ(Event().ShowHint().Refusal, ActionRefusal::NoBoostersLeft);
    EXPECT_EQ(Event().ShowMagnet().Refusal, ActionRefusal::NoBoostersLeft);
    EXPECT_EQ(Event().HintCount(), 0);
    EXPECT_TRUE(world.Data().Pending.empty());
}

} // namespace
} // namespace civic::game

namespace civic::game {
namespace {

// The reward is 11 / 10 = 1.1 a minute, times 120 = 132, times the multiplier 1 + 0.5 = 198.
// Payment and notice are separate steps, and each must happen once.
TEST_F(HiddenObjectsEventTest, TheRewardIs120OneMinuteRevenuesWithTheMultiplierPaidOnceBeforeTheNotice)
{
    Zone& zone = world.AddZone(10);
    world.AddStation(zone, 10); // 11 a job at level 1: a one-minute revenue of 1.1
    world.AddHeader();
    world.Wake();
    world.wallets->AddRevenueMultiplier(0.5f);
    Event().StartEvent(false);
    int notices = 0;
    Event().EventCompleted().Add([&] { ++notices; });
    // The wallet is not assumed to be empty, so the reward is measured against the amount held
    // before the first tap.
    const double before = world.wallets->CashAmount();

    for (HiddenObject* copy : world.Copies())
        Event().OnObjectClicked(*copy);
    // The last copy has landed by now but less than 0.8 s ago, so this moment falls between the
    // payment and the notice. Changing the flight time or the delay would move that window.
    Seconds(1.5);
    EXPECT_DOUBLE_EQ(world.wallets->CashAmount(), before + 1.1 * 120 * 1.5) << "198, paid as the last copy lands";
    EXPECT_EQ(notices, 0) << "the notice waits 0.8 s";
    Seconds(1);
    EXPECT_EQ(notices, 1);
    // Well past the notice, to catch a second payment or a repeated notice.
    Seconds(5);
    EXPECT_DOUBLE_EQ(world.wallets->CashAmount(), before + 198) << "once";
    EXPECT_EQ(notices, 1);
}

} // namespace
} // namespace civic::game
