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
    NotEnoughGems,
    NotEnoughStars,
    /// The card, element or crate the action names is not (or no longer) there.
    NotFound,
    /// Another step of the same thing is still under way (an unlock's animation, a flight, a reveal, a
    /// result on screen).
    Busy,
    /// Already unlocked, opened or cleared.
    AlreadyDone,
    /// Not offered right now (an upgrade not in the shop, an area not offered yet).
    NotOffered,
    /// A task that is not completed, or already claimed.
    NotClaimable,
    /// No hint or magnet left to spend.
    NoBoostersLeft,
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
    case ActionRefusal::NotEnoughGems: return "not enough gems";
    case ActionRefusal::NotEnoughStars: return "not enough stars";
    case ActionRefusal::NotFound: return "not found";
    case ActionRefusal::Busy: return "busy";
    case ActionRefusal::AlreadyDone: return "already done";
    case ActionRefusal::NotOffered: return "not offered";
    case ActionRefusal::NotClaimable: return "not claimable";
    case ActionRefusal::NoBoostersLeft: return "no boosters left";
    }
    return "unknown";
}

} // namespace civic::game
