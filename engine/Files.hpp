#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace civic::engine {

/// The folder for saved progress: `$XDG_DATA_HOME/civic-idle`, else `$HOME/.local/share/civic-idle`,
/// else `./civic-idle-data`. A relative `$XDG_DATA_HOME` is ignored, as the XDG rules ask. The folder is
/// not created here.
std::filesystem::path DefaultDataFolder();

/// Replaces `target` with `contents` so that a crash or power loss at any moment leaves either the old or
/// the new file, never a mix: the bytes go to a temporary sibling that is flushed to disk, renamed over the
/// target, and then the folder entry itself is flushed. Missing parent folders are created. On failure the
/// target is left as it was, the temporary file is removed, and the reason goes to `error` when given.
bool ReplaceFile(const std::filesystem::path& target, std::string_view contents, std::string* error = nullptr);

/// The two halves of ReplaceFile, for writers that stage a file under a name of their own and swap it
/// in later (the JSON document saver writes in the background and swaps on the main thread).
/// WriteFileDurably creates or truncates `path`, writes `contents` and flushes them to disk before it
/// returns; missing parent folders are created. On failure the reason goes to `error` and a partial
/// file may remain at `path`.
bool WriteFileDurably(const std::filesystem::path& path, std::string_view contents, std::string* error = nullptr);
/// Renames `from` over `to` (replacing it at once, never leaving a moment without either) and then
/// flushes the folder entry, so that the rename itself survives a power cut. Both must be in one folder.
bool MoveFileDurably(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string* error = nullptr);
/// Whether something exists at `path`; false also when that cannot be told (the reason in `error`).
bool FileExists(const std::filesystem::path& path, std::string* error = nullptr);
/// Flushes a folder's entries (files created, renamed or removed in it) to disk.
bool SyncFolder(const std::filesystem::path& folder, std::string* error = nullptr);

/// The whole file as bytes, or nothing (with the reason in `error` when given).
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

/// `time` in UTC as "20261223T123456Z" (whole seconds), for naming files after the moment they were made.
std::string UtcFileStamp(std::chrono::system_clock::time_point time);

} // namespace civic::engine
