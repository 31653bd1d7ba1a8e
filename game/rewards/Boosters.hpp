#pragma once

namespace civic::game {

/// The hints and magnets of the two hidden-objects modes, one pair for both, as rewards give them.
class Boosters {
public:
    /// Adds to the saved count at once.
    static void AddHints(int count);
    static void AddMagnets(int count);
    static int Hints();
    static int Magnets();
};

} // namespace civic::game
