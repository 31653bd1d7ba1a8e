#pragma once

#include <string_view>

namespace civic::game {

/// Why a player action changed nothing.
enum class ActionRefusal {
    None,
    /// The action's system, target or data is missing from the scene.
    Unavailable,
    /// The station is not reachable yet (its zone is locked).
    NotAccessible,
    AlreadyBought,
    NotBought,
    AtMaxLevel,
    NotEnoughCash,
    /// Not offered right now (an upgrade not in the shop, an area not offered yet).
    NotOffered,
    /// A task that is not completed, or already claimed.
    NotClaimable,
    /// No hint or magnet left to spend.
    NoBoostersLeft,
    NotEnoughGems,
    /// Another step of the same thing is still under way (a flight, a reveal, a result on screen).
    Busy,
};

/// What a player action did: done with its cost, or refused with the reason. Every action checks
/// first and changes nothing when it refuses.
struct ActionResult {
    bool Done = false;
    double Cost = 0;
    ActionRefusal Refusal = ActionRefusal::Unavailable;

    static ActionResult Succeeded(double cost) { return {true, cost, ActionRefusal::None}; }
    static ActionResult Refused(ActionRefusal why) { return {false, 0, why}; }
    explicit operator bool() const { return Done; }
};

constexpr std::string_view RefusalText(ActionRefusal refusal)
{
    switch (refusal) {
    case ActionRefusal::None: return "done";
    case ActionRefusal::Unavailable: return "unavailable";
    case ActionRefusal::NotAccessible: return "not accessible";
    case ActionRefusal::AlreadyBought: return "already bought";
    case ActionRefusal::NotBought: return "not bought";
    case ActionRefusal::AtMaxLevel: return "at maximum level";
    case ActionRefusal::NotEnoughCash: return "not enough cash";
    case ActionRefusal::NotOffered: return "not offered";
    case ActionRefusal::NotClaimable: return "not claimable";
    case ActionRefusal::NoBoostersLeft: return "no boosters left";
    case ActionRefusal::NotEnoughGems: return "not enough gems";
    case ActionRefusal::Busy: return "busy";
    }
    return "unknown";
}

} // namespace civic::game
