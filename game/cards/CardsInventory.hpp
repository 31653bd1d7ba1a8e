#pragma once

#include "engine/Delegate.hpp"
#include "game/cards/AbilitiesName.hpp"
#include "game/cards/CardHolder.hpp"
#include "game/documents/DataSaver.hpp"
#include "kit/Singleton.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace civic::game {

class CardConfig;

/// The player's card collection, kept in "inventory.json" in the data folder through the queued
/// document saver. It loads when the scene starts, adds every configured card the player does not own
/// yet at level 0, raises levels on request and writes the whole collection back after every change.
/// It charges nothing: the vaults take the gems (UIVaultItem, VaultActions).
///
/// Loading trusts nothing in the file: an entry whose card type is unknown (or that cannot be read as
/// a card) is kept as it stands and written back with the collection, after the known cards; a file
/// that exists but cannot be understood is moved aside (`inventory.json.corrupt-<UTC stamp>`) before
/// the start-up cards are written over it, and `LoadNotice` tells the player so. A file that cannot
/// be read at all (permissions, I/O) is left alone: the start-up cards are used without saving them.
class CardsInventory : public kit::Singleton<CardsInventory> {
public:
    // Scene data.
    /// Every card type, in the designers' order.
    const std::vector<std::shared_ptr<const CardConfig>>& CardConfigs() const { return _cardConfigs; }
    void SetCardConfigs(std::vector<std::shared_ptr<const CardConfig>> configs) { _cardConfigs = std::move(configs); }
    /// The collection of a new player, each with its identifier.
    const std::vector<CardHolder>& StartupCards() const { return _startupCards; }
    void SetStartupCards(std::vector<CardHolder> cards) { _startupCards = std::move(cards); }

    /// Raised once the inventory is ready, and after every later load.
    engine::Action<>& Loaded() { return _loaded; }
    /// Raised after a card was added or levelled up.
    engine::Action<>& Updated() { return _updated; }
    const std::vector<CardHolder>& CardHolders() const { return _cardHolders; }
    bool IsLoaded() const { return _isLoaded; }
    /// Set when the saved collection had to be set aside at load; the player should be told.
    const std::optional<std::string>& LoadNotice() const { return _loadNotice; }
    void DismissLoadNotice() { _loadNotice.reset(); }

    /// Reads the collection (see the class comment), completes it and raises Loaded.
    void LoadData();
    /// Appends a level-0 holder with a fresh identifier for every card type the collection lacks, in
    /// config order. Does not save.
    void UpdateNewCards();
    /// Queues the whole collection for writing.
    void SaveData();
    /// Raises the level of the holder with `cardHolder`'s identifier, saves and raises Updated, and
    /// returns the new holder; nothing (and nothing changes) when no holder has that identifier.
    std::optional<CardHolder> UpgradeCardLevel(const CardHolder& cardHolder);
    /// The holder of `config`'s type when one exists (nothing is saved); otherwise a new one at level
    /// 1, saved, with Updated raised.
    CardHolder AddCard(const std::shared_ptr<const CardConfig>& config);
    /// Designers' operation: the next load starts from the start-up cards.
    void ClearSave();
    /// The value of every unlocked card's ability at its level; a later holder of one ability wins.
    std::map<AbilitiesName, float> GetEquippedAbilities() const;

    /// The collection as the document stores it.
    std::string Serialize() const;

    /// A holder's identifier: 32 lowercase hexadecimal digits.
    static bool IsCardId(std::string_view text);

protected:
    void Start() override;

private:
    /// Fills the collection from the text; false when the text is not a collection at all.
    bool Parse(const std::string& text);
    std::string FreshId() const;
    bool IdInUse(const std::string& id) const;
    const std::shared_ptr<const CardConfig>* FindConfig(std::string_view guidText) const;

    std::vector<std::shared_ptr<const CardConfig>> _cardConfigs;
    std::vector<CardHolder> _cardHolders;
    /// Saved entries no card type of this build matches, kept as they were read.
    std::vector<nlohmann::ordered_json> _unknownItems;
    std::vector<CardHolder> _startupCards;
    std::optional<DataSaver> _saver;
    std::optional<std::string> _loadNotice;
    bool _isLoaded = false;
    engine::Action<> _loaded;
    engine::Action<> _updated;
};

} // namespace civic::game
