#pragma once

#include <filesystem>

namespace civic::engine {
class SaveBackups;
}

namespace civic::app {

/// The command line's save codes: writing the progress of a data folder as a code, and replacing it with
/// the progress of one, without a window. Both take the data folder's lock first (the caller holds it).
class SaveCodeCommands {
public:
    SaveCodeCommands() = delete;

    /// The backups of `folder` with every file the game keeps beside the settings store: the list the
    /// save codes carry too.
    static engine::SaveBackups BackupsOf(const std::filesystem::path& folder);

    /// Writes the code of `folder`'s progress to `file`. Exit code: 0, or 1 with a message.
    static int Export(const std::filesystem::path& folder, const std::filesystem::path& file);
    /// Reads a code from `file` and, when it is sound, backs up `folder`'s progress and replaces it; a
    /// refused code changes nothing. The option itself is the player's confirmation. Exit code: 0, or 1
    /// with a message.
    static int Import(const std::filesystem::path& folder, const std::filesystem::path& file);
};

} // namespace civic::app
