#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace civic::game {

/// The kinds of hidden object, shared by both hidden-objects modes (the timed event on the city map
/// and the crate board). The values are fixed: content and saved boards name kinds by them. `None`
/// stands for no kind (a board that could track nothing).
enum class HiddenObjectName : std::int32_t {
    None = 0,
    Pizza = 1,
    Ball = 2,
    Dog = 3,
    Flowerpot = 4,
    Granny = 5,
    Hobo = 6,
    PalmTree = 7,
    Police = 8,
    Suitcase = 9,
    Shoes = 10,
    Flower = 11,
    Hat = 12,
    Duck = 13,
    Cat = 14,
    Ball2 = 15,
    Belka = 16,
    Bird = 17,
    Bird2 = 18,
    Bottle = 19,
    Cake = 20,
    Cake2 = 21,
    Can2 = 22,
    Cat2 = 23,
    Colo = 24,
    GreenApple = 25,
    Hat2 = 26,
    IceCream = 27,
    IceaCream2 = 28,
    Leaf = 29,
    Leave = 30,
    Macaroon = 31,
    Rat = 32,
    RedApple = 33,
    Scuns = 34,
    Shoe2 = 35,
    Shoe3 = 36,
    Turle = 37,
    Wrap = 38,
};

/// Every kind but `None`, in value order.
const std::array<HiddenObjectName, 38>& AllHiddenObjectNames();

/// The enumerator's own name ("IceaCream2"), as content files write it; "" for a value outside the
/// list.
std::string_view ToString(HiddenObjectName name);
/// The kind whose enumerator name is `text` (`None` included); none for any other text.
std::optional<HiddenObjectName> ParseHiddenObjectName(std::string_view text);

} // namespace civic::game
