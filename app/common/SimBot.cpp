#include "app/common/SimBot.hpp"

#include "game/gameplay/GameplayManager.hpp"
#include "game/offline/WelcomeBackMenu.hpp"
#include "game/widgets/ButtonAnimationUI.hpp"
#include "game/widgets/LongPressButtonAnimationUI.hpp"
#include "game/stations/StationData.hpp"
#include "game/tasks/TaskBase.hpp"
#include "game/tasks/TaskItemUI.hpp"
#include "game/tasks/TaskManager.hpp"
#include "game/stations/StationActions.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/stations/StationSlotItem.hpp"
#include "game/city/AreaPlacementUnlockData.hpp"
#include "game/city/UnlockAreaPlacement.hpp"
#include "game/city/UnlockAreas.hpp"
#include "game/city/LocationsManager.hpp"
#include "game/city/Zone.hpp"
#include "game/upgrades/CarsSpeedMultiplierItemData.hpp"
#include "game/upgrades/DetectProblemFasterItemData.hpp"
#include "game/upgrades/ProblemSolvingTimeItemData.hpp"
#include "game/upgrades/RevenueIncreaseItemData.hpp"
#include "game/upgrades/UpgradeItem.hpp"
#include "game/city/City.hpp"
#include "game/input/TouchableObject.hpp"
#include "game/media/VideoPanel.hpp"
#include "game/shop/UpgradesItemMenuUI.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/tasks/TaskPanelUI.hpp"
#include "game/tutorial/TutorialManager.hpp"
#include "game/tutorial/TutorialMayorPanelUI.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace civic::app {
namespace {

using game::GameplayManager;
using game::StationPlace;

GameplayManager* Gameplay() { return GameplayManager::HasInstance() ? GameplayManager::Instance() : nullptr; }

std::vector<StationPlace*> Stations()
{
    std::vector<StationPlace*> stations;
    if (auto* gameplay = Gameplay())
        for (const auto& zone : gameplay->Zones())
            if (zone && zone->StationPlace() && zone->StationPlace()->StationData())
                stations.push_back(zone->StationPlace());
    return stations;
}

/// Seconds one car needs for one job under the model, with `change`'s speed and loading bonuses.
double JobSeconds(const StationPlace& station, const SimBot::Change& change)
{
    double baseLoading = station.StationData()->StationBalanceData().LoadingTime();
    double loadingFactor = 1;
    double speed = 1;
    for (const auto& slot : station.StationSlotItem())
        if (slot) {
            baseLoading = slot->BaseLoadingTime();
            loadingFactor = slot->LoadingTimeReductionFactor();
            speed = slot->SpeedMultiplier();
            break;
        }
    loadingFactor += change.Loading;
    if (change.SpeedStation == &station)
        speed += change.Speed;
    return baseLoading / loadingFactor + station.RecycleTime() + SimBot::TravelSecondsEstimate / speed;
}

/// The detect factor every location shares (1 without a locations manager).
double DetectFactor()
{
    return game::LocationsManager::HasInstance() ? game::LocationsManager::Instance()->DetectReductionFactor() : 1.0;
}

int ActiveSlots(const StationPlace& station)
{
    const int slots = std::min<int>(station.SlotCount(), static_cast<int>(station.StationSlotItem().size()));
    return std::max(1, slots);
}

/// Better rating first; equal ratings go to the cheaper offer.
bool Better(const SimBot::Offer& a, const SimBot::Offer& b)
{
    if (a.Rating() != b.Rating())
        return a.Rating() > b.Rating();
    return a.Cost < b.Cost;
}

} // namespace

std::string_view ToString(SimStrategy strategy)
{
    switch (strategy) {
    case SimStrategy::Idle: return "idle";
    case SimStrategy::Greedy: return "greedy";
    }
    return "unknown";
}

double SimBot::ProjectedIncomePerMinute(const StationPlace* station, int level)
{
    return ProjectedIncomePerMinute(Change{.Station = station, .Level = level});
}

double SimBot::ProjectedIncomePerMinute(const Change& change)
{
    auto* gameplay = Gameplay();
    if (!gameplay)
        return 0;
    struct Working {
        const StationPlace* Station;
        int Level;
    };
    std::vector<Working> working;
    double coefficient = 1;
    for (StationPlace* s : Stations()) {
        if (!s->IsBought() && s != change.Station)
            continue;
        working.push_back({s, s == change.Station ? change.Level : s->CurrentLevel()});
        coefficient *= s->StationData()->ProblemAppearCoefficient();
    }
    if (working.empty())
        return 0;
    const double problemsPerMinute = 60.0 * coefficient * (DetectFactor() + change.Detect) / MeanProblemInterval;
    const double share = problemsPerMinute / static_cast<double>(working.size());
    double income = 0;
    for (const Working& w : working) {
        const double capacity = ActiveSlots(*w.Station) * 60.0 / JobSeconds(*w.Station, change);
        income += std::min(share, capacity) * w.Station->CalculateCurrentRevenue(w.Level);
    }
    return income * (static_cast<double>(gameplay->RevenueMultiplier()) + change.Revenue);
}

namespace {

/// What buying `item` changes, in the model's terms.
SimBot::Change ChangeOf(const game::UpgradeItem& item)
{
    SimBot::Change change;
    const game::UpgradeItemData* data = item.UpgradeItemData();
    if (const auto* speed = dynamic_cast<const game::CarsSpeedMultiplierItemData*>(data)) {
        for (StationPlace* station : Stations())
            if (kit::UniqueDataAsset::AreEqual(station->Config(), speed->FractionConfig())
                && station->StationData()->StationIndex() == speed->StationIndex())
                change.SpeedStation = station;
        change.Speed = speed->SpeedMultiplier();
    } else if (const auto* loading = dynamic_cast<const game::ProblemSolvingTimeItemData*>(data)) {
        change.Loading = loading->LoadingTimeReduction();
    } else if (const auto* detect = dynamic_cast<const game::DetectProblemFasterItemData*>(data)) {
        change.Detect = detect->DetectReduction();
    } else if (const auto* revenue = dynamic_cast<const game::RevenueIncreaseItemData*>(data)) {
        change.Revenue = revenue->RevenueMultiplier();
    }
    return change;
}

} // namespace

std::vector<SimBot::Offer> SimBot::Offers()
{
    std::vector<Offer> offers;
    const double now = ProjectedIncomePerMinute();
    for (StationPlace* station : Stations()) {
        if (!station->IsBought() && station->IsAccessible())
            offers.push_back({.Station = station,
                              .IsPurchase = true,
                              .Cost = station->Price(),
                              .Gain = ProjectedIncomePerMinute(station, station->CurrentLevel()) - now});
        else if (station->IsBought() && !station->IsMaxLevel())
            offers.push_back({.Station = station,
                              .Cost = station->UpgradePrice(),
                              .Gain = ProjectedIncomePerMinute(station, station->CurrentLevel() + 1) - now});
    }
    if (auto* gameplay = Gameplay())
        for (game::UpgradeItem* item : gameplay->CurrentAvailableUpgrades())
            if (item && item->UpgradeItemData() && !item->UpgradeItemData()->IsPurchased())
                offers.push_back(
                    {.Upgrade = item, .Cost = item->Price(), .Gain = ProjectedIncomePerMinute(ChangeOf(*item)) - now});
    return offers;
}

SimBot::Offer SimBot::Choose(const std::vector<Offer>& offers, double cash, double incomePerMinute)
{
    const Offer* best = nullptr;
    const Offer* bestAffordable = nullptr;
    for (const Offer& offer : offers) {
        if (!best || Better(offer, *best))
            best = &offer;
        if (offer.Cost <= cash && (!bestAffordable || Better(offer, *bestAffordable)))
            bestAffordable = &offer;
    }
    if (!best)
        return {};
    if (best->Cost <= cash)
        return *best;
    if (incomePerMinute > 0 && (best->Cost - cash) / incomePerMinute <= SaveHorizonMinutes)
        return {};
    return bestAffordable ? *bestAffordable : Offer{};
}

namespace {

/// A press on `button` when a player could press it: shown, enabled and interactable.
bool Press(engine::Button* button)
{
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable())
        return false;
    button->OnClick().Invoke();
    return true;
}

bool IsShown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

/// A tap on a world object, when it takes taps.
bool Touch(game::TouchableObject* touch)
{
    if (!touch || !touch->CanBeTouched())
        return false;
    touch->CustomForcedTouch();
    return true;
}

} // namespace

bool SimBot::ObserveTutorial(double now)
{
    auto* tutorial = game::TutorialManager::HasInstance() ? game::TutorialManager::Instance() : nullptr;
    if (!tutorial)
        return false;
    if (tutorial->HasEnded() && !_tutorialEndedAt)
        _tutorialEndedAt = now;
    if (tutorial->IsRunning())
        _tutorialShown = true;
    return tutorial->IsRunning();
}

bool SimBot::TutorialAction(double now)
{
    auto* gameplay = Gameplay();
    const auto& tutorial = game::TutorialManager::Instance()->GetElements();
    if (const auto* films = tutorial.Videos.Get(); films && films->IsPlaying())
        return false;

    if (auto* mayor = tutorial.MayorPanel.Get(); mayor && mayor->IsShowing())
        return Press(mayor->GetElements().CloseButton.Get());

    if (auto* panel = tutorial.StationPanel.Get(); panel && panel->IsOpen()) {
        StationPlace* station = panel->StationPlace();
        if (station && !station->IsBought() && panel->OnUnlockButtonPressed()) {
            ++_purchases;
            return true;
        }
        panel->Hide();
        return true;
    }

    if (auto* shop = tutorial.UpgradesMenu.Get(); shop && shop->IsOpen() && gameplay) {
        const auto& offers = gameplay->CurrentAvailableUpgrades();
        game::UpgradeItem* first = offers.empty() ? nullptr : offers.front();
        const std::string name = first && first->UpgradeItemData() ? first->UpgradeItemData()->Name() : std::string();
        if (first && shop->TryBuyUpgrade(first)) {
            ++_upgradeItemsBought;
            _marked.push_back({SimPurchase::Kind::ShopUpgrade, now, name});
        }
        return true;
    }

    if (auto* tasks = tutorial.TasksPanel.Get(); tasks && tasks->IsVisible()) {
        if (!_taskPanelOpenedAt)
            _taskPanelOpenedAt = now;
        if (now - *_taskPanelOpenedAt < TaskPanelReadingTime)
            return false;
        tasks->HidePanel();
        _taskPanelOpenedAt.reset();
        return true;
    }

    for (StationPlace* station : Stations())
        if (station->IsBoxMode() && station->IsAccessible()) {
            station->OnStationTouched();
            ++_boxesOpened;
            return true;
        }

    if (auto* pointer = tutorial.RecycleLocationBuyPanel.Get(); pointer && IsShown(&pointer->GetGameObject()))
        return Touch(tutorial.RecycleLocationTouchPanel.Get());
    if (IsShown(tutorial.UpgradeButtonPanel.Get()))
        return Press(tutorial.UpgradeButton.Get());
    if (IsShown(tutorial.PoliceArrow.Get()))
        return Touch(tutorial.PoliceLocationTouchableObject.Get());
    if (IsShown(tutorial.TaskPanel.Get()))
        if (auto* button = tutorial.TaskObject.Get())
            return Press(button->GetComponent<engine::Button>());
    return false;
}

void SimBot::Update(double now)
{
    const bool tutorialRunning = ObserveTutorial(now);
    if (_strategy == SimStrategy::Idle)
        return;
    if (tutorialRunning) {
        if (now >= _nextTutorialAction && TutorialAction(now))
            _nextTutorialAction = now + TutorialReactionDelay;
        return;
    }
    if (_miniGames.Update(now))
        return;
    switch (_phase) {
    case Phase::Deciding: Decide(now); break;
    case Phase::Acting: Act(now); break;
    case Phase::Holding: Hold(now); break;
    }
}

void SimBot::Decide(double now)
{
    if (now < _nextDecision)
        return;
    _nextDecision = now + DecisionInterval;
    auto* gameplay = Gameplay();
    if (!gameplay)
        return;

    if (auto* welcome = gameplay->WelcomeBackMenu(); welcome && welcome->IsOfferOpen()) {
        _offlineEarned += welcome->EarnedMoney();
        ++_offlineClaims;
        welcome->ClaimReward();
        return;
    }

    if (auto* tasks = gameplay->TaskManager()) {
        // A copy: a claimed row leaves the list when its animation ends, never inside Claim.
        const auto rows = tasks->TaskItemUIs();
        for (const auto& row : rows)
            if (row && row->Task() && row->Task()->IsCompleted() && !row->IsClaimed()) {
                const std::string name = row->Task()->Name();
                if (row->Claim()) {
                    ++_tasksClaimed;
                    _newThings.push_back({SimPurchase::Kind::TaskReward, now, "the reward of \"" + name + "\""});
                }
            }
    }

    for (StationPlace* station : Stations()) {
        if (station->IsBoxMode() && station->IsAccessible()) {
            station->OnStationTouched();
            ++_boxesOpened;
            return;
        }
    }

    if (TakeArea(now, gameplay->CurrencyAmount()))
        return;

    const Offer offer = Choose(Offers(), gameplay->CurrencyAmount(), ProjectedIncomePerMinute());
    if (offer.Upgrade) {
        const std::string name = offer.Upgrade->UpgradeItemData()->Name();
        if (gameplay->City().BuyUpgrade(*offer.Upgrade)) {
            ++_upgradeItemsBought;
            _marked.push_back({SimPurchase::Kind::ShopUpgrade, now, name});
            _newThings.push_back({SimPurchase::Kind::ShopUpgrade, now, "the shop's " + name});
        }
        return;
    }
    if (!offer.Station)
        return;
    _target = offer.Station;
    _targetIsPurchase = offer.IsPurchase;
    _phase = Phase::Acting;
    _deadline = now + ReactionDelay;
}

bool SimBot::TakeArea(double now, double cash)
{
    auto* gameplay = Gameplay();
    auto* areas = gameplay ? gameplay->UnlockAreas() : nullptr;
    if (!areas)
        return false;
    const double income = ProjectedIncomePerMinute();
    for (const auto& placement : areas->UnlockAreaPlacements()) {
        if (!placement || placement->IsBought() || !placement->AreaPlacementUnlockData())
            continue;
        if (placement->TryBuy()) {
            ++_areasBought;
            _marked.push_back({SimPurchase::Kind::Area, now, placement->GetGameObject().Name()});
            _newThings.push_back({SimPurchase::Kind::Area, now, "the " + placement->GetGameObject().Name()});
            return true;
        }
        const bool offered = placement->Button() && placement->Button()->GetGameObject().ActiveInHierarchy();
        const double shortfall = placement->AreaPlacementUnlockData()->Cost() - cash;
        if (offered && income > 0 && shortfall / income <= AreaSaveHorizonMinutes)
            return true;
    }
    return false;
}

void SimBot::Act(double now)
{
    if (_target.Get() && now < _deadline)
        return;
    if (!_target.Get() || !Operate() || _targetIsPurchase) {
        _phase = Phase::Deciding;
        return;
    }
    _phase = Phase::Holding;
    _deadline = now + RepeatPressDelay;
}

void SimBot::Hold(double now)
{
    if (now < _deadline)
        return;
    auto* gameplay = Gameplay();
    StationPlace* target = _target.Get();
    if (gameplay && target) {
        const Offer next = Choose(Offers(), gameplay->CurrencyAmount(), ProjectedIncomePerMinute());
        if (next.Station == target && !next.IsPurchase && Operate()) {
            _deadline = now + RepeatPressDelay;
            return;
        }
    }
    _phase = Phase::Deciding;
    _nextDecision = now + DecisionInterval;
}

bool SimBot::Operate()
{
    StationPlace* target = _target.Get();
    if (!target)
        return false;
    if (_targetIsPurchase) {
        if (!game::StationActions::Buy(*target))
            return false;
        ++_purchases;
    } else {
        if (!game::StationActions::Upgrade(*target))
            return false;
        ++_upgrades;
    }
    return true;
}

} // namespace civic::app
