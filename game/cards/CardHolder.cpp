#include "game/cards/CardHolder.hpp"

#include "game/cards/CardConfig.hpp"

#include <algorithm>
#include <cctype>

namespace civic::game {

CardHolder::Data CardHolder::GetData() const { return {ID, Config ? Config->GUID().ID() : std::string(), Level}; }

bool CardHolder::IsValid() const
{
    const bool blank = std::all_of(ID.begin(), ID.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    return !blank && Config != nullptr;
}

} // namespace civic::game
