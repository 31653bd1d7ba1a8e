#pragma once

#include "app/common/SimResult.hpp"

namespace civic::app {

/// The simulator's player of the book and the vaults, the way a person spends stars and gems: when
/// the stars cover the cheapest element still locked in the current chapter, it opens the book, taps
/// that element's price and the dialog's unlock button, waits for the unlock to play, taps every item
/// out of a chest that opens, collects it, moves on to the next chapter from the final screen, and
/// closes the book when nothing more is affordable; when the gems cover the cheapest next level of a
/// card, it opens the vaults, buys it there and closes them. Each press comes `PressDelay` after the
/// one before. While a pop-up of its own is open it is busy, and the rest of the bot waits, since
/// the pop-ups cover the city.
class SimCollector {
public:
    static constexpr double PressDelay = 0.6;

    /// Called after every frame; true while one of its pop-ups is open.
    bool Update(double now);
    /// Opens the book or the vaults when something in them is affordable; true when it did.
    bool Start(double now);

    /// Adds its counters to `result`.
    void Fill(SimResult& result) const;

private:
    enum class Phase { Idle, BookOpen, Unlocking, Chest, VaultsOpen };

    void PlayBook(double now);
    void PlayVaults(double now);
    void CloseBook();

    Phase _phase = Phase::Idle;
    double _next = 0;
    int _elementsUnlocked = 0;
    int _chaptersFinished = 0;
    double _starsSpent = 0;
    int _chestsOpened = 0;
    int _cardLevelsBought = 0;
    double _gemsSpentOnCards = 0;
};

} // namespace civic::app
