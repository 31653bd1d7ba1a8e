#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace civic::game {

/// The JSON documents the game keeps in its persistent data folder beside the settings store, each
/// written through its DataSaver. Anything that copies or restores the player's progress as a whole
/// (backups) takes the file names from here.
class SavedDocuments {
public:
    /// The card collection (CardsInventory).
    static constexpr std::string_view Inventory = "inventory";
    /// The crate board (NewHo).
    static constexpr std::string_view CrateBoard = "newHo";
    /// The scene-upgrade chapters (UISceneUpgrades).
    static constexpr std::string_view SceneUpgrades = "scene_upgrade";

    /// The base names above, in that order.
    static std::vector<std::string_view> Names();
    /// Their file names in the data folder: "inventory.json", "newHo.json", "scene_upgrade.json".
    static std::vector<std::string> FileNames();
};

} // namespace civic::game
