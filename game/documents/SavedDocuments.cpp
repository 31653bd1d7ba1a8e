/*
 * Derives the file names from the base names by adding the saver's own extension, so both lists
 * keep the same order.
 */
#include "game/documents/SavedDocuments.hpp"

#include "game/documents/DataSaver.hpp"

namespace civic::game {

std::vector<std::string_view> SavedDocuments::Names() { return {Inventory, CrateBoard, SceneUpgrades}; }

std::vector<std::string> SavedDocuments::FileNames()
{
    std::vector<std::string> files;
    for (std::string_view name : Names())
        files.push_back(std::string(name) + std::string(DataSaver::Extension));
    return files;
}

} // namespace civic::game
