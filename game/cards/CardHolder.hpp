#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace civic::game {

class CardConfig;

/// The player's copy of a card: a random identifier, the card type and the level (0 = owned but
/// locked). A value: copies are independent, and the inventory's list holds the live ones.
struct CardHolder {
    /// The stored form: the card type by its GUID text.
    struct Data {
        std::string ID;
        std::string CardID;
        std::int32_t Level = 0;
    };

    /// 32 lowercase hexadecimal digits.
    std::string ID;
    std::shared_ptr<const CardConfig> Config;
    std::int32_t Level = 0;

    Data GetData() const;
    /// An identifier that is not blank, and a card type.
    bool IsValid() const;
};

} // namespace civic::game
