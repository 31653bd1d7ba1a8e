#include "engine/SaveBackups.hpp"

#include "engine/Files.hpp"
#include "engine/IsoTime.hpp"
#include "engine/SettingsStore.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

namespace civic::engine {
namespace {

namespace fs = std::filesystem;
using TimePoint = std::chrono::system_clock::time_point;

/// A backup being written; renamed to its stamp once complete.
constexpr std::string_view PartialSuffix = ".partial";

constexpr std::size_t StampLength = 16;

struct Stamp {
    TimePoint Time;
    int Sequence = 1;
};

/// The time and sequence a folder named "20261223T123456Z" or "20261223T123456Z-2" stands for; nothing for
/// any other name.
std::optional<Stamp> ParseStamp(std::string_view name)
{
    if (name.size() < StampLength || name[8] != 'T' || name[15] != 'Z')
        return std::nullopt;
    int sequence = 1;
    if (name.size() > StampLength) {
        const std::string_view suffix = name.substr(StampLength);
        if (suffix.size() < 2 || suffix.size() > 6 || suffix[0] != '-' || suffix[1] == '0')
            return std::nullopt;
        sequence = 0;
        for (char c : suffix.substr(1)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            sequence = sequence * 10 + (c - '0');
        }
        if (sequence < 2)
            return std::nullopt;
    }
    const std::string iso = fmt::format("{}-{}-{}T{}:{}:{}Z", name.substr(0, 4), name.substr(4, 2), name.substr(6, 2),
                                        name.substr(9, 2), name.substr(11, 2), name.substr(13, 2));
    auto time = ParseIsoTime(iso);
    if (!time)
        return std::nullopt;
    return Stamp{*time, sequence};
}

bool Fail(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    return false;
}

/// Copies `from` to `to` through a flushed temporary file (so `to` is whole or absent).
bool CopyFile(const fs::path& from, const fs::path& to, std::string* error)
{
    auto contents = ReadFile(from, error);
    return contents && ReplaceFile(to, *contents, error);
}

} // namespace

SaveBackups::SaveBackups(fs::path dataFolder)
    : _dataFolder(std::move(dataFolder))
    , _folder(_dataFolder / FolderName)
{
}

void SaveBackups::IncludeFile(std::string fileName)
{
    if (std::find(_files.begin(), _files.end(), fileName) == _files.end())
        _files.push_back(std::move(fileName));
}

std::vector<SaveBackups::Backup> SaveBackups::List() const
{
    std::vector<Backup> found;
    std::error_code ec;
    for (fs::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        auto stamp = ParseStamp(name);
        std::error_code unreadable;
        if (!stamp || !fs::is_regular_file(it->path() / SettingsFileName, unreadable))
            continue;
        found.push_back({stamp->Time, name, stamp->Sequence, it->path()});
    }
    std::sort(found.begin(), found.end(), [](const Backup& a, const Backup& b) {
        return a.Time != b.Time ? a.Time > b.Time : a.Sequence > b.Sequence;
    });
    return found;
}

std::optional<SaveBackups::Backup> SaveBackups::Find(std::string_view time) const
{
    const auto backups = List();
    for (auto& backup : backups)
        if (backup.Stamp == time)
            return backup;
    auto wanted = ParseIsoTime(time);
    if (!wanted)
        return std::nullopt;
    const auto second = std::chrono::floor<std::chrono::seconds>(*wanted);
    for (auto& backup : backups)
        if (backup.Time == second)
            return backup;
    return std::nullopt;
}

bool SaveBackups::Make(const SettingsStore& store, TimePoint now, std::string* error)
{
    std::string stamp = UtcFileStamp(now);
    std::error_code ec;
    for (int sequence = 2; fs::exists(_folder / stamp, ec); ++sequence)
        stamp = fmt::format("{}-{}", UtcFileStamp(now), sequence);
    const fs::path complete = _folder / stamp;
    fs::create_directories(_folder, ec);
    if (ec)
        return Fail(error, fmt::format("cannot create the backup folder '{}': {}", _folder.string(), ec.message()));

    // Left by a crash in the middle of an earlier backup.
    for (fs::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().ends_with(PartialSuffix)) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }

    const fs::path partial = _folder / (stamp + std::string(PartialSuffix));
    auto failAndClean = [&](std::string message) {
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        return Fail(error, std::move(message));
    };
    fs::create_directory(partial, ec);
    if (ec)
        return failAndClean(fmt::format("cannot create '{}': {}", partial.string(), ec.message()));
    std::string why;
    if (!store.WriteCopy(partial / SettingsFileName, &why))
        return failAndClean(fmt::format("cannot back up the settings: {}", why));
    for (const std::string& file : _files) {
        // A document the game has not written yet has nothing to back up.
        if (!fs::exists(_dataFolder / file, ec))
            continue;
        if (!CopyFile(_dataFolder / file, partial / file, &why))
            return failAndClean(fmt::format("cannot back up '{}': {}", file, why));
    }
    if (!SyncFolder(partial, &why))
        return failAndClean(why);
    fs::rename(partial, complete, ec);
    if (ec)
        return failAndClean(fmt::format("cannot move '{}' into place: {}", partial.string(), ec.message()));
    SyncFolder(_folder);

    auto backups = List();
    for (std::size_t i = Kept; i < backups.size(); ++i) {
        std::error_code ignored;
        fs::remove_all(backups[i].Folder, ignored);
    }
    return true;
}

bool SaveBackups::Restore(const Backup& backup, TimePoint now, std::string* error) const
{
    const fs::path settings = backup.Folder / SettingsFileName;
    if (auto problem = SettingsStore::CheckFile(settings))
        return Fail(error, fmt::format("the backup '{}' is not sound: {}", settings.string(), *problem));

    const std::string asideSuffix = ".before-restore-" + UtcFileStamp(now);
    std::error_code moveError;
    auto moveAside = [&](const fs::path& file) {
        if (!fs::exists(fs::symlink_status(file, moveError)))
            return true;
        fs::rename(file, file.string() + asideSuffix, moveError);
        return !moveError;
    };
    // The database's companions go with it: a stale log must not be replayed into the restored file.
    for (std::string_view suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path file = (_dataFolder / SettingsFileName).string() + std::string(suffix);
        if (!moveAside(file))
            return Fail(error, fmt::format("cannot move '{}' aside: {}", file.string(), moveError.message()));
    }
    std::string why;
    if (!CopyFile(settings, _dataFolder / SettingsFileName, &why))
        return Fail(error, why);

    std::error_code ec;
    for (fs::directory_iterator it(backup.Folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (name == SettingsFileName || !it->is_regular_file())
            continue;
        if (!moveAside(_dataFolder / name))
            return Fail(error, fmt::format("cannot move '{}' aside: {}", (_dataFolder / name).string(),
                                           moveError.message()));
        if (!CopyFile(it->path(), _dataFolder / name, &why))
            return Fail(error, why);
    }
    if (ec)
        return Fail(error, fmt::format("cannot read the backup '{}': {}", backup.Folder.string(), ec.message()));
    return true;
}

} // namespace civic::engine
