/*
 * Maps hidden object kinds to their text names and back through one constant table, which also
 * supplies the list of real kinds. A new kind needs a row here and larger array sizes.
 */
#include "game/hiddenobjects/HiddenObjectName.hpp"

#include <utility>

namespace civic::game {
namespace {

using enum HiddenObjectName;

// `None` must stay in the first row, because MakeKinds skips that row by position.
constexpr std::array<std::pair<HiddenObjectName, std::string_view>, 39> Names{{
    {None, "None"},
    {Pizza, "Pizza"},
    {Ball, "Ball"},
    {Dog, "Dog"},
    {Flowerpot, "Flowerpot"},
    {Granny, "Granny"},
    {Hobo, "Hobo"},
    {PalmTree, "PalmTree"},
    {Police, "Police"},
    {Suitcase, "Suitcase"},
    {Shoes, "Shoes"},
    {Flower, "Flower"},
    {Hat, "Hat"},
    {Duck, "Duck"},
    {Cat, "Cat"},
    {Ball2, "Ball2"},
    {Belka, "Belka"},
    {Bird, "Bird"},
    {Bird2, "Bird2"},
    {Bottle, "Bottle"},
    {Cake, "Cake"},
    {Cake2, "Cake2"},
    {Can2, "Can2"},
    {Cat2, "Cat2"},
    {Colo, "Colo"},
    {GreenApple, "GreenApple"},
    {Hat2, "Hat2"},
    {IceCream, "IceCream"},
    {IceaCream2, "IceaCream2"},
    {Leaf, "Leaf"},
    {Leave, "Leave"},
    {Macaroon, "Macaroon"},
    {Rat, "Rat"},
    {RedApple, "RedApple"},
    {Scuns, "Scuns"},
    {Shoe2, "Shoe2"},
    {Shoe3, "Shoe3"},
    {Turle, "Turle"},
    {Wrap, "Wrap"},
}};

// Copies rows 1 to 38 at compile time: kinds[0] is Pizza from Names[1], and kinds[37] is Wrap from
// Names[38].
constexpr std::array<HiddenObjectName, 38> MakeKinds()
{
    std::array<HiddenObjectName, 38> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        kinds[i] = Names[i + 1].first;
    return kinds;
}

constexpr std::array<HiddenObjectName, 38> Kinds = MakeKinds();

} // namespace

const std::array<HiddenObjectName, 38>& AllHiddenObjectNames() { return Kinds; }

std::string_view ToString(HiddenObjectName name)
{
    for (const auto& [value, text] : Names)
        if (value == name)
            return text;
    return {};
}

// The comparison is exact, including case: "pizza" gives no kind, while "None" gives a value and
// not an empty optional.
std::optional<HiddenObjectName> ParseHiddenObjectName(std::string_view text)
{
    for (const auto& [value, name] : Names)
        if (name == text)
            return value;
    return std::nullopt;
}

} // namespace civic::game
