#pragma once

#include "app/common/SimResult.hpp"

namespace civic::app {

/// The simulator's player of the book, the vaults and the crate board, the way a person spends stars
/// and gems and opens a full chest: when
/// the stars cover the cheapest element still locked in the current chapter, it opens the book, taps
/// that element's price and the dialog's unlock button, waits for the unlock to play, taps every item
/// out of a chest that opens, collects it, moves on to the next chapter from the final screen, and
/// closes the book when nothing more is affordable; when the gems cover the cheapest next level of a
/// card, it opens the vaults, buys it there and closes them; when the crate board's chest is full, it
/// opens the board, taps the crate and then the objects it releases, one every `FindObjectSeconds`,
/// and closes the board once the crate's reward has played. Each press comes `PressDelay` after the
/// one before. While a pop-up of its own is open it is busy, and the rest of the bot waits, since
/// the pop-ups cover the city.
class SimCollector {
public:
    static constexpr double PressDelay = 0.6;
    /// Seconds to spot one object on the board.
    static constexpr double FindObjectSeconds = 3;
    /// The board's fill after a tap on the crate, and a cleared crate's coin spray.
    static constexpr double BoardFillSeconds = 1.5;
    static constexpr double CrateRewardSeconds = 3;

    /// Called after every frame; true while one of its pop-ups is open.
    bool Update(double now);
    /// Opens the book or the vaults when something in them is affordable; true when it did.
    bool Start(double now);

    /// Adds its counters to `result`.
    void Fill(SimResult& result) const;

private:
    enum class Phase { Idle, BookOpen, Unlocking, Chest, VaultsOpen, CrateBoard };

    void PlayBook(double now);
    void PlayVaults(double now);
    void CloseBook();
    void PlayCrateBoard(double now);

    Phase _phase = Phase::Idle;
    double _next = 0;
    int _elementsUnlocked = 0;
    int _chaptersFinished = 0;
    double _starsSpent = 0;
    int _chestsOpened = 0;
    int _cardLevelsBought = 0;
    double _gemsSpentOnCards = 0;
    int _cratesOpened = 0;
    int _cratesCleared = 0;
    int _crateObjectsFound = 0;
    /// When the board is to be closed after a cleared crate's reward; negative when not planned.
    double _closeAt = -1;
    /// The crate the board had open; negative when none.
    int _openedCrate = -1;
};

} // namespace civic::app
