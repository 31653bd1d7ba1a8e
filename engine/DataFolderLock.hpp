#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace civic::engine {

/// An exclusive lock on a data folder, held while the object lives, so that two copies of the game never
/// write the same save key by key over each other. It is the operating system's lock on the file
/// `civic-idle.lock` in the folder: it goes with the process, so a crash or kill never leaves the folder
/// locked. The file holds the holder's process id, for the refusal message.
class DataFolderLock {
public:
    static constexpr const char* FileName = "civic-idle.lock";

    /// Locks `folder`, creating it when missing. Null when another process holds the lock; `refusal` then
    /// says which folder is in use and by which process. A folder where no lock can be taken at all (a
    /// read-only one without a lock file, a file system without locks) is not refused: nobody can write a
    /// save there either, and the settings store reports that. `warning` then says why it is not locked.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& refusal,
                                                   std::string& warning);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Whether the lock is really held (false for a folder that could not be locked, see `Acquire`).
    bool IsHeld() const { return _fd >= 0; }

private:
    explicit DataFolderLock(int fd)
        : _fd(fd)
    {
    }

    int _fd;
};

} // namespace civic::engine
