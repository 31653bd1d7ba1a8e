#include "engine/DataFolderLock.hpp"

#include "engine/StringUtil.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace civic::engine {
namespace {

std::string ErrnoText(int error) { return std::system_category().message(error); }

/// The process id the holder wrote into the lock file, or empty.
std::string HolderOf(int fd)
{
    char buffer[32] = {};
    const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    return got > 0 ? std::string(Trim(std::string_view(buffer, static_cast<size_t>(got)))) : std::string();
}

} // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& refusal,
                                                        std::string& warning)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / FileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A read-only folder may still hold the file from an earlier run; a shared descriptor locks as well.
    if (fd < 0)
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        warning = fmt::format("cannot lock the data folder '{}': cannot create '{}': {}", folder.string(),
                              file.string(), ErrnoText(errno));
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            const std::string holder = HolderOf(fd);
            refusal = fmt::format("the data folder '{}' is in use by another copy of the game{}", folder.string(),
                                  holder.empty() ? std::string() : fmt::format(" (process {})", holder));
            ::close(fd);
            return nullptr;
        }
        warning = fmt::format("cannot lock the data folder '{}': {}", folder.string(), ErrnoText(error));
        ::close(fd);
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    // Only a courtesy for the refusal message: on a full disk the text may not fit, and the lock holds anyway.
    const std::string pid = std::to_string(::getpid());
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock()
{
    if (_fd >= 0)
        ::close(_fd);
}

} // namespace civic::engine
