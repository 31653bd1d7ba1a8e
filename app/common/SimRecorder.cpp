/*
 * Turns wallet changes and game events into counters, a list of new things and a timeline with one
 * row per simulated minute. Attach takes the starting state and then subscribes; from there the
 * handlers update the counters between calls of Update, which moves the clock and takes the
 * samples due. Handlers have no time of their own and stamp entries with _now, the time of the
 * latest Update or of Attach. Fill reads the zones from the live gameplay manager, so it has to
 * run while that still exists, though it may follow Detach.
 */
#include "app/common/SimRecorder.hpp"

#include "game/gameplay/GameplayManager.hpp"
#include "game/city/Zone.hpp"
#include "game/stations/StationPlace.hpp"
#include "kit/EventManager.hpp"

#include <fmt/format.h>

#include <cmath>

namespace civic::app {
namespace {

using game::GameplayManager;
using kit::GameEvents::LocationProblemAppear;
using kit::GameEvents::LocationProblemDisappear;
using kit::GameEvents::LocationProblemResolved;
using kit::GameEvents::StationBought;
using kit::GameEvents::StationUpgraded;
using kit::GameEvents::ZoneUnlocked;

GameplayManager* Gameplay() { return GameplayManager::HasInstance() ? GameplayManager::Instance() : nullptr; }

} // namespace

SimRecorder::~SimRecorder() { Detach(); }

// Does nothing when already attached or when there is no gameplay manager yet, so it can be called
// again until it takes hold.
void SimRecorder::Attach(double now)
{
    auto* gameplay = Gameplay();
    if (_attached || !gameplay)
        return;
    _attached = true;
    _now = now;
    // The first sample falls on the next whole minute after now: attaching at 90 gives 120, and
    // attaching at exactly 60 also gives 120. The tiny addend keeps a time a rounding error short
    // of a minute from yielding that same minute.
    _nextSample = (std::floor(now / SampleInterval + 1e-9) + 1) * SampleInterval;
    // Taken before subscribing, so the cash already held is the baseline and not an earning.
    _lastCash = gameplay->CurrencyAmount();
    _earnedHistory.emplace_back(now, 0.0);
    for (const auto& zone : gameplay->Zones()) {
        // A null zone gets an entry too, because OnZoneUnlocked and Fill match this list to the
        // manager's zones by index.
        _unlockedAt.push_back(zone && zone->IsUnlocked() ? std::optional<double>(0.0) : std::nullopt);
        // Stars already held are noted here, so the first upgrade afterwards doesn't report them
        // as new.
        if (const game::StationPlace* station = zone ? zone->StationPlace() : nullptr)
            _stars[station] = station->StarsAcquired();
    }

    gameplay->CashChanged() += engine::Delegate<void(double)>(this, &SimRecorder::OnCashChanged);
    auto* bus = kit::EventManager::Instance();
    bus->AddListener<LocationProblemAppear>({this, &SimRecorder::OnAppear});
    bus->AddListener<LocationProblemResolved>({this, &SimRecorder::OnResolved});
    bus->AddListener<LocationProblemDisappear>({this, &SimRecorder::OnTimedOut});
    bus->AddListener<ZoneUnlocked>({this, &SimRecorder::OnZoneUnlocked});
    bus->AddListener<StationBought>({this, &SimRecorder::OnStationBought});
    bus->AddListener<StationUpgraded>({this, &SimRecorder::OnStationUpgraded});
}

// May be called twice, as happens when the destructor follows an explicit call: the flag makes the
// second one return at once. The figures gathered so far stay.
void SimRecorder::Detach()
{
    if (!_attached)
        return;
    _attached = false;
    if (auto* gameplay = Gameplay())
        gameplay->CashChanged() -= engine::Delegate<void(double)>(this, &SimRecorder::OnCashChanged);
    // These pairs must mirror the ones in Attach; a listener added there and left out here would
    // keep pointing at this object after it is destroyed.
    kit::EventManager::RemoveListenerIfAlive<LocationProblemAppear>({this, &SimRecorder::OnAppear});
    kit::EventManager::RemoveListenerIfAlive<LocationProblemResolved>({this, &SimRecorder::OnResolved});
    kit::EventManager::RemoveListenerIfAlive<LocationProblemDisappear>({this, &SimRecorder::OnTimedOut});
    kit::EventManager::RemoveListenerIfAlive<ZoneUnlocked>({this, &SimRecorder::OnZoneUnlocked});
    kit::EventManager::RemoveListenerIfAlive<StationBought>({this, &SimRecorder::OnStationBought});
    kit::EventManager::RemoveListenerIfAlive<StationUpgraded>({this, &SimRecorder::OnStationUpgraded});
}

// Searches the zones by pointer and gives an empty name when none matches. Pass a real station, as
// both callers do: null would match the first zone that has no station.
std::string SimRecorder::ZoneNameOf(const game::StationPlace* station) const
{
    if (auto* gameplay = Gameplay())
        for (const auto& zone : gameplay->Zones())
            if (zone && zone->StationPlace() == station)
                return zone->ZoneName();
    return {};
}

void SimRecorder::OnStationBought(const StationBought& e)
{
    if (const game::StationPlace* station = e.StationPlace.Get())
        _newThings.push_back({SimPurchase::Kind::Station, _now, "the " + ZoneNameOf(station) + " station"});
}

void SimRecorder::OnStationUpgraded(const StationUpgraded& e)
{
    const game::StationPlace* station = e.StationPlace.Get();
    if (!station)
        return;
    int& stars = _stars[station];
    // An upgrade that brings no star adds nothing to the list. Going from 1 star to 2 adds one
    // entry for star 2; a jump of two stars in one upgrade would also add one, naming the higher.
    if (station->StarsAcquired() > stars)
        _newThings.push_back({SimPurchase::Kind::Star, _now,
                              fmt::format("star {} of {} (level {})", station->StarsAcquired(), ZoneNameOf(station),
                                          station->CurrentLevel())});
    stars = station->StarsAcquired();
}

// From 100, a rise to 250 earns 150, a fall to 50 earns nothing and a rise to 80 earns 30, which
// makes 180. The last amount has to follow falls as well, or that final rise would be missed.
void SimRecorder::OnCashChanged(double amount)
{
    // Spending lowers the wallet; only rises are earnings.
    if (amount > _lastCash)
        _earned += amount - _lastCash;
    _lastCash = amount;
}

void SimRecorder::OnAppear(const LocationProblemAppear& /*e*/) { ++_appeared; }

void SimRecorder::OnResolved(const LocationProblemResolved& /*e*/) { ++_resolved; }

void SimRecorder::OnTimedOut(const LocationProblemDisappear& /*e*/) { ++_timedOut; }

void SimRecorder::OnZoneUnlocked(const ZoneUnlocked& e)
{
    auto* gameplay = Gameplay();
    if (!gameplay)
        return;
    const auto& zones = gameplay->Zones();
    // Only the first unlock sets the time; a repeated event, or one for a zone open since Attach,
    // leaves it alone. The second bound covers zones added to the manager after Attach.
    for (std::size_t i = 0; i < zones.size() && i < _unlockedAt.size(); ++i)
        if (zones[i] == e.Zone && !_unlockedAt[i])
            _unlockedAt[i] = _now;
}

void SimRecorder::Update(double now)
{
    _now = now;
    // A small margin so that a minute's last frame, summed from float steps, still counts.
    while (_attached && now + 1e-6 >= _nextSample) {
        Sample(_nextSample);
        _nextSample += SampleInterval;
    }
}

void SimRecorder::Sample(double at)
{
    auto* gameplay = Gameplay();
    SimTimelineRow row;
    row.Seconds = at;
    row.Cash = gameplay ? gameplay->CurrencyAmount() : 0;
    row.IncomePerMinute = (_earned - _earnedAtLastSample) * 60.0 / SampleInterval;
    row.TotalLevels = gameplay ? gameplay->GetCurrentUpgradesCount() : 0;
    row.ZonesUnlocked = gameplay ? static_cast<int>(gameplay->GetUnlockedZones().size()) : 0;
    row.Resolved = _resolved;
    row.TimedOut = _timedOut;
    _timeline.push_back(row);
    _earnedAtLastSample = _earned;
    _earnedHistory.emplace_back(at, _earned);
    // Drops the front only while the next entry is itself old enough to open the window. At 720
    // the window starts at 120, so the entry for 60 goes and the one for 120 stays.
    while (_earnedHistory.size() > 2 && _earnedHistory[1].first <= at - IncomeWindowSeconds)
        _earnedHistory.pop_front();
}

double SimRecorder::IncomePerMinute(double now, double* windowMinutes) const
{
    if (_earnedHistory.empty()) {
        if (windowMinutes)
            *windowMinutes = 0;
        return 0;
    }
    // The latest sample at or before the window's start, else the earliest there is.
    auto start = _earnedHistory.front();
    // Entries are in time order, so the last match is the latest. At 750 the window should start
    // at 150, but the entry for 120 is used, and the divisor is the true span of 10.5 minutes, not
    // 10.
    for (const auto& sample : _earnedHistory)
        if (sample.first <= now - IncomeWindowSeconds + 1e-6)
            start = sample;
    const double minutes = (now - start.first) / 60.0;
    if (windowMinutes)
        *windowMinutes = minutes;
    // Asked at the very second of Attach, the span is zero and the rate is reported as 0 instead
    // of dividing by it.
    return minutes > 0 ? (_earned - start.second) / minutes : 0;
}

void SimRecorder::Fill(SimResult& result, double now) const
{
    result.Earned = _earned;
    result.IncomePerMinute = IncomePerMinute(now, &result.IncomeWindowMinutes);
    result.Appeared = _appeared;
    result.Resolved = _resolved;
    result.TimedOut = _timedOut;
    result.Timeline = _timeline;
    // Appended, unlike the other figures, so entries already in the result are kept. Filling the
    // same result twice would therefore list these things twice.
    result.NewThings.insert(result.NewThings.end(), _newThings.begin(), _newThings.end());
    result.Zones.clear();
    if (auto* gameplay = Gameplay()) {
        const auto& zones = gameplay->Zones();
        for (std::size_t i = 0; i < zones.size(); ++i)
            result.Zones.push_back(
                {zones[i] ? zones[i]->ZoneName() : std::string(), i < _unlockedAt.size() ? _unlockedAt[i] : std::nullopt});
    }
}

} // namespace civic::app
