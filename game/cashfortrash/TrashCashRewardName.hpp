#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace civic::game {

/// What a cash-for-trash item can hold.
enum class TrashCashRewardName : std::int32_t {
    Cash = 0,
    Gems = 1,
    Stars = 2,
};

/// "Cash", "Gems" or "Stars"; "" for another value.
std::string_view ToString(TrashCashRewardName name);
std::optional<TrashCashRewardName> ParseTrashCashRewardName(std::string_view text);

} // namespace civic::game
