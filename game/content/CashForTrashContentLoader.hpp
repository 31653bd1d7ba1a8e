#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace civic::game {

class ContentLoadContext;

/// Reads cashfortrash.json, the pick game's tables, into the database. Checked beyond the fields and
/// their types: the rewards name each kind (Cash, Gems, Stars) exactly once, each with an icon; there
/// is exactly one item more than there are kinds (every item shows one kind, or the extra pick, at
/// each reveal), each with a picture; the cooldowns and the shake delay are not negative and the
/// continue price is a whole number of gems, at least 1.
class CashForTrashContentLoader {
public:
    static constexpr std::string_view File = "cashfortrash.json";
    static void Load(const nlohmann::json& document, ContentLoadContext& context);
};

} // namespace civic::game
