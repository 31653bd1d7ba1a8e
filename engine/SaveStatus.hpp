#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace civic::engine {

/// Why the player's progress cannot be written right now.
enum class SaveProblem {
    None,
    /// No space left on the disk (or the user's quota).
    DiskFull,
    /// The data folder, the save file or the whole file system is read-only.
    ReadOnly,
    /// The save file or its folder cannot be opened or read (permissions).
    NoAccess,
    /// Another program holds the save file's lock.
    InUse,
    /// The disk reported an error.
    IoError,
};

/// The words of the player's message after "Progress can't be saved: ", e.g. "the disk is full".
std::string_view Describe(SaveProblem problem);

/// What the settings store tells the player about their saved progress.
struct SaveStatus {
    SaveProblem Problem = SaveProblem::None;
    /// When the save was found damaged at start and brought back from a backup: that backup's time.
    std::optional<std::chrono::system_clock::time_point> RestoredFrom;
};

} // namespace civic::engine
