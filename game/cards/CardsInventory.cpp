#include "game/cards/CardsInventory.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "game/cards/CardConfig.hpp"
#include "game/documents/SavedDocuments.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>

namespace civic::game {
namespace {

using Json = nlohmann::ordered_json;

bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

bool CardsInventory::IsCardId(std::string_view text)
{
    return text.size() == 32
        && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void CardsInventory::Start() { LoadData(); }

const std::shared_ptr<const CardConfig>* CardsInventory::FindConfig(std::string_view guidText) const
{
    for (const auto& config : _cardConfigs)
        if (config && config->GUID().ID() == guidText)
            return &config;
    return nullptr;
}

bool CardsInventory::Parse(const std::string& text)
{
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return false;
    auto items = document.find("Items");
    if (items == document.end() || !items->is_array())
        return false;
    for (const Json& item : *items) {
        const std::shared_ptr<const CardConfig>* config = nullptr;
        if (item.is_object()) {
            auto id = item.find("ID");
            auto cardId = item.find("CardID");
            auto level = item.find("Level");
            const bool readable = id != item.end() && id->is_string() && cardId != item.end() && cardId->is_string()
                               && level != item.end() && level->is_number_integer()
                               && level->get<std::int64_t>() >= 0
                               && level->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (readable && (config = FindConfig(cardId->get<std::string>()))) {
                _cardHolders.push_back({id->get<std::string>(), *config, level->get<std::int32_t>()});
                continue;
            }
        }
        engine::Log::Warning(fmt::format("[CardsInventory] Kept a saved card this game does not know: {}", item.dump()));
        _unknownItems.push_back(item);
    }
    return true;
}

void CardsInventory::LoadData()
{
    _cardHolders.clear();
    _unknownItems.clear();
    _loadNotice.reset();
    if (!_saver)
        _saver.emplace(App(), SavedDocuments::Inventory);

    const DocumentRead read = _saver->Read();
    const bool parsed = read.What == DocumentRead::Outcome::Read && Parse(read.Text);
    if (parsed) {
        UpdateNewCards();
    } else {
        _cardHolders.clear();
        _unknownItems.clear();
        if (read.What == DocumentRead::Outcome::Read && !IsBlank(read.Text)) {
            std::string error;
            if (auto aside = _saver->MoveAside(&error)) {
                engine::Log::Error(fmt::format("[CardsInventory] The card collection could not be read and was moved to '{}'",
                                               aside->string()));
                _loadNotice = "Your card collection could not be read. It was kept aside and you start again with the "
                              "starter cards.";
            } else {
                engine::Log::Error("[CardsInventory] The card collection could not be read or moved aside: " + error);
                _loadNotice = "Your card collection could not be read; you start again with the starter cards.";
            }
        }
        _cardHolders = _startupCards;
        UpdateNewCards();
        // A file that is there but cannot be opened is left for the player to rescue.
        if (read.What != DocumentRead::Outcome::Unreadable)
            SaveData();
    }
    _isLoaded = true;
    _loaded();
}

bool CardsInventory::IdInUse(const std::string& id) const
{
    if (std::any_of(_cardHolders.begin(), _cardHolders.end(), [&](const CardHolder& h) { return h.ID == id; }))
        return true;
    return std::any_of(_unknownItems.begin(), _unknownItems.end(), [&](const Json& item) {
        auto found = item.is_object() ? item.find("ID") : item.end();
        return found != item.end() && found->is_string() && found->get<std::string>() == id;
    });
}

std::string CardsInventory::FreshId() const
{
    // Drawn from the run's generator, so that a seed replays; a run may start from the same seed
    // over a save made by an earlier one, hence the check against the identifiers already held.
    for (;;) {
        auto& random = App().Rng();
        std::string id = fmt::format("{:016x}{:016x}", random.NextU64(), random.NextU64());
        if (!IdInUse(id))
            return id;
    }
}

void CardsInventory::UpdateNewCards()
{
    // Appended as found: the walk is in config order, as the collection's new tail must be.
    for (const auto& config : _cardConfigs) {
        if (!config)
            continue;
        const bool held = std::any_of(_cardHolders.begin(), _cardHolders.end(), [&](const CardHolder& h) {
            return h.Config && h.Config->GUID() == config->GUID();
        });
        if (!held)
            _cardHolders.push_back({FreshId(), config, 0});
    }
}

std::string CardsInventory::Serialize() const
{
    Json items = Json::array();
    for (const CardHolder& holder : _cardHolders) {
        const CardHolder::Data data = holder.GetData();
        Json item;
        item["ID"] = data.ID;
        item["CardID"] = data.CardID;
        item["Level"] = data.Level;
        items.push_back(std::move(item));
    }
    for (const Json& item : _unknownItems)
        items.push_back(item);
    Json document;
    document["Items"] = std::move(items);
    return document.dump();
}

void CardsInventory::SaveData()
{
    if (!_saver)
        _saver.emplace(App(), SavedDocuments::Inventory);
    _saver->RequestSave(Serialize());
}

std::optional<CardHolder> CardsInventory::UpgradeCardLevel(const CardHolder& cardHolder)
{
    auto found = std::find_if(_cardHolders.begin(), _cardHolders.end(),
                              [&](const CardHolder& h) { return h.ID == cardHolder.ID; });
    if (found == _cardHolders.end()) {
        engine::Log::Warning("[CardsInventory] No card with the identifier '" + cardHolder.ID + "' to level up");
        return std::nullopt;
    }
    if (found->Level == std::numeric_limits<std::int32_t>::max())
        return *found;
    ++found->Level;
    CardHolder upgraded = *found;
    SaveData();
    _updated();
    return upgraded;
}

CardHolder CardsInventory::AddCard(const std::shared_ptr<const CardConfig>& config)
{
    for (const CardHolder& holder : _cardHolders)
        if (config && holder.Config && holder.Config->GUID() == config->GUID())
            return holder;
    CardHolder holder{FreshId(), config, 1};
    _cardHolders.push_back(holder);
    SaveData();
    _updated();
    return holder;
}

void CardsInventory::ClearSave()
{
    // A saver of the same file joins this inventory's queue, so the empty text lands after every
    // snapshot already requested.
    DataSaver(App(), SavedDocuments::Inventory).RequestSave("");
}

std::map<AbilitiesName, float> CardsInventory::GetEquippedAbilities() const
{
    std::map<AbilitiesName, float> abilities;
    for (const CardHolder& holder : _cardHolders)
        if (holder.Level > 0 && holder.Config)
            abilities[holder.Config->Ability().Ability] = holder.Config->AbilityValue(holder.Level);
    return abilities;
}

} // namespace civic::game
