/*
 * Counts frame time towards a randomly drawn interval and, when it runs out, tries to show one
 * problem at an available location before drawing the next interval. Waking clears the locations'
 * problems and draws the first interval; from then on Update drives the cycle. Stations bought
 * before the start are counted by Setup and later ones by the StationBought event, both by
 * dividing the same two bounds. A changed bound takes effect at the next draw, since the running
 * interval is left as it is.
 */
#include "game/city/LocationsManager.hpp"

#include "engine/Application.hpp"
#include "engine/Time.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/city/City.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/traffic/Location.hpp"
#include "game/city/Zone.hpp"
#include "kit/EventManager.hpp"

#include <memory>

namespace civic::game {

float LocationsManager::ProblemMinAppearTime() const
{
    return _problemMinDuration <= 0 ? MinimumDuration : _problemMinDuration;
}

float LocationsManager::ProblemMaxAppearTime() const
{
    return _problemMaxDuration <= 0 ? MinimumDuration : _problemMaxDuration;
}

float LocationsManager::DetectReductionFactor() const
{
    // The first reference that still resolves decides; empty ones before it are skipped.
    for (const auto& location : _locations)
        if (auto* l = location.Get())
            return l->DetectReductionFactor();
    return 1;
}

void LocationsManager::Setup(std::span<const engine::Ref<Zone>> zones)
{
    for (const auto& zone : zones) {
        auto* station = zone ? zone->StationPlace() : nullptr;
        if (station && station->IsBought() && station->StationData())
            DivideBounds(station->StationData()->ProblemAppearCoefficient());
    }
}

void LocationsManager::DivideBounds(float coefficient)
{
    // Divisions compound: a coefficient of 2 turns the bounds 4 and 6 into 2 and 3, and a second
    // one of 2 into 1 and 1.5. The coefficient has to be positive, and one below 1 lengthens the
    // interval.
    _problemMinDuration /= coefficient;
    _problemMaxDuration /= coefficient;
}

void LocationsManager::SetupTimer()
{
    // Unlike the two getters, this writes the floor back into the fields, so later divisions start
    // from it.
    if (_problemMinDuration <= 0)
        _problemMinDuration = MinimumDuration;
    if (_problemMaxDuration <= 0)
        _problemMaxDuration = MinimumDuration;
    _problemTimer = App().Rng().Range(_problemMinDuration, _problemMaxDuration);
    // Detect upgrades only ever add to the factor; a factor that is not positive would stop the clock.
    if (const float factor = DetectReductionFactor(); factor > 0)
        _problemTimer /= factor;
    _currentProblemAppearTime = 0;
}

const FractionConfig* LocationsManager::DrawFraction()
{
    std::vector<const FractionConfig*> available;
    if (auto* gameplay = City::Instance())
        for (const auto& fraction : gameplay->GetAvailableFractions())
            available.push_back(std::to_address(fraction));
    if (available.empty())
        return nullptr;
    if (available.size() == 1) {
        // Dropping the cycle here makes the next draw with several fractions start from the full
        // list.
        _unusedFractions.clear();
        return available.front();
    }
    // The cycle is a copy taken when the last one ran out, so a fraction that becomes available
    // halfway through waits for the next cycle.
    if (_unusedFractions.empty())
        _unusedFractions = available;
    const int index = App().Rng().Range(0, static_cast<int>(_unusedFractions.size()));
    const FractionConfig* fraction = _unusedFractions[static_cast<size_t>(index)];
    _unusedFractions.erase(_unusedFractions.begin() + index);
    return fraction;
}

void LocationsManager::TryShowProblem()
{
    std::vector<Location*> candidates;
    for (const auto& location : _locations)
        if (auto* l = location.Get(); l && l->IsAvailable())
            candidates.push_back(l);

    // A fraction is drawn only once a location can take it, so a full city does not use up the
    // cycle.
    if (!candidates.empty())
        if (const FractionConfig* fraction = DrawFraction()) {
            const int index = App().Rng().Range(0, static_cast<int>(candidates.size()));
            candidates[static_cast<size_t>(index)]->TryShowProblem(fraction);
        }
    // The timer restarts even if nothing was shown; otherwise Update would try again on every
    // frame.
    SetupTimer();
}

void LocationsManager::ClearAllProblems()
{
    for (const auto& location : _locations)
        if (auto* l = location.Get())
            l->ClearProblem(true);
}

void LocationsManager::FindAllSceneLocations()
{
    for (auto* location : App().FindObjectsOfType<Location>(true))
        _locations.emplace_back(location);
}

void LocationsManager::Awake()
{
    Singleton::Awake();
    // A duplicate instance must stop here, before it clears the problems that the surviving one
    // manages.
    if (IsThisInstanceDestroyed())
        return;
    ClearAllProblems();
    SetupTimer();
}

void LocationsManager::OnEnable()
{
    kit::EventManager::Instance()->AddListener(
        kit::EventDelegate<kit::GameEvents::StationBought>(this, &LocationsManager::OnStationBought));
}

void LocationsManager::OnDisable()
{
    kit::EventManager::RemoveListenerIfAlive(
        kit::EventDelegate<kit::GameEvents::StationBought>(this, &LocationsManager::OnStationBought));
}

void LocationsManager::Update()
{
    _currentProblemAppearTime += engine::Time::DeltaTime();
    if (_problemTimer <= _currentProblemAppearTime)
        TryShowProblem();
}

void LocationsManager::OnStationBought(const kit::GameEvents::StationBought& e)
{
    auto* station = e.StationPlace.Get();
    if (station && station->IsBought() && station->StationData())
        DivideBounds(station->StationData()->ProblemAppearCoefficient());
}

} // namespace civic::game
