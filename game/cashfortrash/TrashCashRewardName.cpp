#include "game/cashfortrash/TrashCashRewardName.hpp"

#include <array>
#include <utility>

namespace civic::game {
namespace {

constexpr std::array<std::pair<TrashCashRewardName, std::string_view>, 3> Names{{
    {TrashCashRewardName::Cash, "Cash"},
    {TrashCashRewardName::Gems, "Gems"},
    {TrashCashRewardName::Stars, "Stars"},
}};

} // namespace

std::string_view ToString(TrashCashRewardName name)
{
    for (const auto& [value, text] : Names)
        if (value == name)
            return text;
    return {};
}

std::optional<TrashCashRewardName> ParseTrashCashRewardName(std::string_view text)
{
    for (const auto& [value, name] : Names)
        if (name == text)
            return value;
    return std::nullopt;
}

} // namespace civic::game
