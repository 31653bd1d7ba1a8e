#pragma once

#include "app/common/SimMiniGames.hpp"
#include "app/common/SimResult.hpp"
#include "engine/Ref.hpp"
#include "game/hud/GameplayUI.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace civic::game {
class StationPlace;
class UpgradeItem;
} // namespace civic::game

namespace civic::app {

enum class SimStrategy {
    /// Touches nothing and buys nothing: the city as it runs on its own.
    Idle,
    /// Plays like a person who spends on the best offer per cash, see SimBot.
    Greedy,
};

std::string_view ToString(SimStrategy strategy);

/// The simulator's player. It acts only through the operations a player's presses reach: the station
/// actions (`StationActions::Buy` and `Upgrade`, which the station panel's buttons call), the city's
/// `BuyUpgrade` (the shop's cards), an area's `Buy`, a task row's `Claim` and the welcome-back claim.
/// Touching a station (`OnStationTouched`) is left for the gift box of a station just bought. Like a
/// player, it acts on a station `ReactionDelay` after choosing it: as long as the station panel takes
/// to appear after a touch.
///
/// On a save that shows the first-launch tutorial, the greedy bot first follows it to its end and
/// does nothing else meanwhile: every `TutorialReactionDelay` it does the one thing the screen asks
/// for, in this order: it waits while a film plays; closes the mayor once the mayor's close button
/// shows; buys the station of an open station panel when it can, else closes the panel; buys the
/// shop's first offer when the shop is open; closes the task panel once it has been open for
/// `TaskPanelReadingTime`; opens the box of a station just bought; and otherwise touches what a
/// pointer points at (the recycling station, the shop button, the police station, the task button).
///
/// Greedy play, after the tutorial, every `DecisionInterval` simulated seconds:
/// 0. An open welcome-back offer is claimed (the plain claim: the bot watches no videos).
/// 1. Every task row that can be claimed is claimed (the row's Claim button).
/// 2. A station waiting in box mode is touched to open its box.
/// 3. An area on offer (its required stations at maximum) is bought with its button as soon as the
///    button can be pressed; while the model's income earns the shortfall within
///    `AreaSaveHorizonMinutes` the bot saves for it and spends on nothing else.
/// 4. Otherwise every offer is rated: buying an accessible station, or upgrading a bought one below
///    its maximum level, or buying an upgrade the shop lists. Its rating is the income per minute it adds, per unit of cash it costs,
///    under a simple model of the city (`ProjectedIncomePerMinute`).
/// 5. The best offer is taken when affordable. When it is not, the bot saves for it as long as the
///    model's income earns the shortfall within `SaveHorizonMinutes`; otherwise it takes the best
///    offer it can afford. Ties in rating go to the cheaper offer.
/// 6. After an upgrade the bot upgrades again (`RepeatPressDelay` apart) for as long as upgrading this
///    station stays its choice, the way a player holds the long-press button.
///
/// Before any of that, the mini-games (SimMiniGames): while a hidden-objects event or the
/// cash-for-trash panel is on, the bot plays it and does nothing else, as a player would.
///
/// The model: problems come every 5 s on average (the middle of the 4–6 s interval), divided by the
/// problem-appear coefficient of every bought station; they are shared out evenly among the bought
/// stations (the fraction draw cycles through them); a station serves at most its slot count × 60 ÷
/// (loading + recycle time + `TravelSecondsEstimate` ÷ the cars' speed multiplier) jobs a minute
/// (the detect factor of the shop's upgrades multiplies the problem rate); each job pays its revenue at
/// the station's level (with its current star multiplier) times the global revenue multiplier.
/// Star rewards gained by an upgrade, the travel distances of the real map and time-outs are left out.
class SimBot {
public:
    static constexpr double DecisionInterval = 3;
    static constexpr double SaveHorizonMinutes = 5;
    static constexpr double AreaSaveHorizonMinutes = 30;
    static constexpr double RepeatPressDelay = 0.3;
    static constexpr double ReactionDelay = game::GameplayUI::ShowDelay;
    static constexpr double MeanProblemInterval = 5;
    static constexpr double TravelSecondsEstimate = 8;
    /// How long the bot takes to do what a tutorial step asks, and to read the task panel.
    static constexpr double TutorialReactionDelay = 1;
    static constexpr double TaskPanelReadingTime = 3;

    explicit SimBot(SimStrategy strategy) : _strategy(strategy) {}

    /// Called after every frame with the simulated seconds since the start.
    void Update(double now);

    int Purchases() const { return _purchases; }
    int Upgrades() const { return _upgrades; }
    int BoxesOpened() const { return _boxesOpened; }
    int OfflineClaims() const { return _offlineClaims; }
    double OfflineEarned() const { return _offlineEarned; }
    int TasksClaimed() const { return _tasksClaimed; }
    int AreasBought() const { return _areasBought; }
    int UpgradeItemsBought() const { return _upgradeItemsBought; }
    /// Areas and shop upgrades bought, in time order.
    const std::vector<SimPurchase>& Marked() const { return _marked; }
    /// Areas, shop upgrades and task rewards got, in time order.
    const std::vector<SimPurchase>& NewThings() const { return _newThings; }
    /// The run showed the first-launch tutorial.
    bool TutorialShown() const { return _tutorialShown; }
    /// Simulated seconds at which the tutorial ended; none while it has not.
    std::optional<double> TutorialEndedAt() const { return _tutorialEndedAt; }
    const SimMiniGames& MiniGames() const { return _miniGames; }

    /// A change to the city the model can rate: a station bought or at another level, or the effect
    /// of a shop upgrade.
    struct Change {
        const game::StationPlace* Station = nullptr;
        int Level = 0;
        /// Added to the speed multiplier of the cars of `SpeedStation` only.
        const game::StationPlace* SpeedStation = nullptr;
        float Speed = 0;
        /// Added to every station's loading-time reduction factor.
        float Loading = 0;
        /// Added to the locations' detect factor.
        float Detect = 0;
        /// Added to the revenue multiplier.
        float Revenue = 0;
    };

    /// One offer the bot may take: a station to buy or upgrade, or a shop upgrade.
    struct Offer {
        game::StationPlace* Station = nullptr;
        game::UpgradeItem* Upgrade = nullptr;
        bool IsPurchase = false;
        double Cost = 0;
        /// Income per minute the offer adds under the model.
        double Gain = 0;
        double Rating() const { return Cost > 0 ? Gain / Cost : Gain; }
    };

    /// The model's income per minute of the city with `station` bought at `level` (or as it is, for
    /// none).
    static double ProjectedIncomePerMinute(const game::StationPlace* station = nullptr, int level = 0);
    /// The model's income per minute with `change` made.
    static double ProjectedIncomePerMinute(const Change& change);
    /// Every offer of the city now, in zone order.
    static std::vector<Offer> Offers();
    /// The offer to take now, or one with no station to wait (or when there is nothing to do).
    static Offer Choose(const std::vector<Offer>& offers, double cash, double incomePerMinute);

private:
    enum class Phase { Deciding, Acting, Holding };

    /// Notes whether the tutorial shows and when it ends; true while it runs.
    bool ObserveTutorial(double now);
    /// Does the one thing the tutorial's screen asks for; false when it asks for nothing yet.
    bool TutorialAction(double now);
    void Decide(double now);
    /// Buys an offered area when its button can be pressed; true while the bot saves for one.
    bool TakeArea(double now, double cash);
    void Act(double now);
    void Hold(double now);
    /// Buys or upgrades the target; false when the operation refused.
    bool Operate();

    SimStrategy _strategy;
    SimMiniGames _miniGames;
    Phase _phase = Phase::Deciding;
    double _nextDecision = 0;
    double _deadline = 0;
    engine::Ref<game::StationPlace> _target;
    bool _targetIsPurchase = false;
    int _purchases = 0;
    int _upgrades = 0;
    int _boxesOpened = 0;
    int _offlineClaims = 0;
    double _offlineEarned = 0;
    int _tasksClaimed = 0;
    int _areasBought = 0;
    int _upgradeItemsBought = 0;
    std::vector<SimPurchase> _marked;
    std::vector<SimPurchase> _newThings;
    bool _tutorialShown = false;
    std::optional<double> _tutorialEndedAt;
    double _nextTutorialAction = 0;
    std::optional<double> _taskPanelOpenedAt;
};

} // namespace civic::app
