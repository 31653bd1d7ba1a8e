#pragma once

#include "app/common/SimResult.hpp"
#include "engine/Ref.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"

namespace civic::game {
class HiddenObjectsTutorial;
class UITrashCashButton;
} // namespace civic::game

namespace civic::app {

/// How the simulator's player plays the mini-games, through the operations a player's presses reach
/// (a copy's tap, the booster buttons, the lose panel's give-up, the lesson's buttons, the
/// cash-for-trash button, items and result buttons). It watches no videos.
///
/// Hidden objects: the player looks for one copy at a time and needs FindBaseSeconds plus
/// FindSecondsPerZone for every unlocked zone to find it (a bigger map takes longer to search), or
/// HintedSeconds for a copy a hint marks. When the copies left would take longer than the clock
/// has, it spends a magnet (while two or more copies are free), else a hint. A timed-out event is
/// given up after LoseReactionSeconds. The guided first event is followed step by step.
///
/// Cash for trash: the button is pressed when it is ready and no hidden-objects event is on; items
/// are picked in turn, PickPauseSeconds after each reveal; a win is claimed plainly; after a fail the
/// run is continued once while the player holds ContinueReserveRuns times the price in gems (gems
/// buy other things too), else given up.
class SimMiniGames {
public:
    static constexpr double FindBaseSeconds = 4;
    static constexpr double FindSecondsPerZone = 1.5;
    static constexpr double HintedSeconds = 2;
    static constexpr double LoseReactionSeconds = 1.5;
    static constexpr double ReactionSeconds = 1;
    static constexpr double PickPauseSeconds = 1;
    static constexpr int ContinueReserveRuns = 5;
    /// A reveal's length (the flying icon's arrival).
    static constexpr double RevealSeconds = 1.5;

    SimMiniGames() = default;
    ~SimMiniGames();
    SimMiniGames(const SimMiniGames&) = delete;
    SimMiniGames& operator=(const SimMiniGames&) = delete;

    /// Called after every frame; true while a mini-game holds the player's attention.
    bool Update(double now);

    /// Writes the events and runs played into the run's result.
    void Fill(SimResult& result) const;

private:
    bool PlayHiddenObjects(double now);
    void PlayLesson(double now, game::HiddenObjectsTutorial& tutorial);
    bool PlayCashForTrash(double now);
    void OnEventEnded(game::HiddenObjectsEventOutcome outcome);

    engine::Ref<game::HiddenObjectsEvent> _event;
    engine::Ref<game::UITrashCashButton> _trashButton;
    bool _lookedForTrashButton = false;
    double _nextAction = 0;
    /// When the copy being looked for is found; negative while no search runs.
    double _foundAt = -1;
    int _picks = 0;
    bool _continued = false;
    int _eventsWon = 0;
    int _eventsLost = 0;
    int _hintsUsed = 0;
    int _magnetsUsed = 0;
    int _trashRuns = 0;
    int _trashWon = 0;
    int _trashGivenUp = 0;
    int _trashContinues = 0;
    double _starsWon = 0;
    double _trashCashWon = 0;
};

} // namespace civic::app
