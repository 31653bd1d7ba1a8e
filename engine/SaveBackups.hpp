#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace civic::engine {

class SettingsStore;

/// Rolling backups of the saved progress in `<data folder>/backups`: each backup is a folder named after
/// its UTC time ("20261223T123456Z") holding a copy of the settings database and of every data-folder
/// file named with `IncludeFile` (the JSON documents of the game). A backup is written into a temporary
/// folder and renamed into place when complete, so a crash mid-way never leaves a half backup that looks
/// whole; leftovers of such a crash are removed by the next `Make`. The newest `Kept` are kept.
///
/// The settings store restores its database from here when it finds it damaged (the newest backup that
/// passes the integrity check); `Restore` puts a chosen backup back as a whole, for the player's
/// `--restore-backup`.
class SaveBackups {
public:
    static constexpr int Kept = 5;
    static constexpr std::string_view FolderName = "backups";
    static constexpr std::string_view SettingsFileName = "settings.db";

    struct Backup {
        std::chrono::system_clock::time_point Time;
        /// The folder name: the backup's UTC time as "20261223T123456Z", followed by "-2", "-3", … for the
        /// second and later backups made within one second.
        std::string Stamp;
        /// 1 for the first backup of its second, 2 for the next, …
        int Sequence = 1;
        std::filesystem::path Folder;
    };

    explicit SaveBackups(std::filesystem::path dataFolder);

    /// Adds a file of the data folder (a name, no folders) to every later backup and restore.
    void IncludeFile(std::string fileName);
    const std::vector<std::string>& IncludedFiles() const { return _files; }

    const std::filesystem::path& Folder() const { return _folder; }
    /// The data folder whose files the backups copy.
    const std::filesystem::path& DataFolder() const { return _dataFolder; }

    /// Complete backups, newest first.
    std::vector<Backup> List() const;
    /// The backup of a given time: its stamp ("20261223T123456Z", or "…Z-2" for a later one of that second)
    /// or the same instant as ISO-8601 text ("2026-12-23T12:34:56Z", which finds the newest of that second).
    std::optional<Backup> Find(std::string_view time) const;

    /// Backs up `store` and the included files now, named after `now`, then keeps only the newest `Kept`.
    /// False, with the reason, on failure (which leaves the older backups as they were).
    bool Make(const SettingsStore& store, std::chrono::system_clock::time_point now, std::string* error = nullptr);

    /// Puts `backup` back in the data folder while no store has it open: the settings database (after a
    /// full integrity check) and every included file the backup holds. What it replaces is moved aside as
    /// `<name>.before-restore-<stamp>` first, so nothing is lost. False, with the reason, on failure.
    bool Restore(const Backup& backup, std::chrono::system_clock::time_point now, std::string* error = nullptr) const;

private:
    std::filesystem::path _dataFolder;
    std::filesystem::path _folder;
    std::vector<std::string> _files;
};

} // namespace civic::engine
