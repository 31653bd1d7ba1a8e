#include "engine/Files.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace civic::engine {
namespace {

std::string ErrnoText(int error) { return std::system_category().message(error); }

bool Fail(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    return false;
}

/// Owns a POSIX descriptor so that every early return closes it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : _fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (_fd >= 0)
            ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return _fd; }
    bool Valid() const { return _fd >= 0; }
    /// Closes now and reports the result: on some file systems a write error only shows up at close.
    int Close()
    {
        int result = ::close(_fd);
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

bool WriteAll(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

std::filesystem::path DefaultDataFolder()
{
    constexpr const char* folderName = "civic-idle";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute())
            return base / folderName;
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / folderName;
    return std::filesystem::path(".") / "civic-idle-data";
}

namespace {

bool CreateParentFolder(const std::filesystem::path& folder, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return Fail(error, fmt::format("cannot create folder '{}': {}", folder.string(), ec.message()));
    return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& path)
{
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

/// Writes, flushes and closes an open descriptor; `name` is for the messages.
bool WriteAndFlush(FileDescriptor& file, std::string_view contents, const std::string& name, std::string* error)
{
    if (!WriteAll(file.Get(), contents))
        return Fail(error, fmt::format("cannot write '{}': {}", name, ErrnoText(errno)));
    if (::fsync(file.Get()) != 0)
        return Fail(error, fmt::format("cannot flush '{}' to disk: {}", name, ErrnoText(errno)));
    if (file.Close() != 0)
        return Fail(error, fmt::format("cannot close '{}': {}", name, ErrnoText(errno)));
    return true;
}

/// Without this a rename may be lost on power failure, bringing back the old contents.
bool FlushFolder(const std::filesystem::path& folder, const std::filesystem::path& target, std::string* error)
{
    std::string why;
    if (!SyncFolder(folder, &why))
        return Fail(error, fmt::format("replaced '{}' but {}", target.string(), why));
    return true;
}

} // namespace

bool ReplaceFile(const std::filesystem::path& target, std::string_view contents, std::string* error)
{
    const std::filesystem::path folder = FolderOf(target);
    if (!CreateParentFolder(folder, error))
        return false;

    // mkstemp gives a name no other writer (another saver, another instance) can be using at the same time.
    std::string pattern = (folder / (target.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    FileDescriptor file(::mkstemp(tempName.data()));
    if (!file.Valid())
        return Fail(error, fmt::format("cannot create a temporary file next to '{}': {}", target.string(),
                                       ErrnoText(errno)));
    const std::string tempPath(tempName.data());
    auto failAndClean = [&](std::string message) {
        ::unlink(tempPath.c_str());
        return Fail(error, std::move(message));
    };

    // mkstemp creates the file private to the user; a replaced file keeps the permissions it had.
    struct stat existing {};
    mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    if (::fchmod(file.Get(), mode) != 0)
        return failAndClean(fmt::format("cannot set permissions of '{}': {}", tempPath, ErrnoText(errno)));
    std::string message;
    if (!WriteAndFlush(file, contents, tempPath, &message))
        return failAndClean(std::move(message));

    if (::rename(tempPath.c_str(), target.c_str()) != 0)
        return failAndClean(
            fmt::format("cannot move '{}' over '{}': {}", tempPath, target.string(), ErrnoText(errno)));
    return FlushFolder(folder, target, error);
}

bool WriteFileDurably(const std::filesystem::path& path, std::string_view contents, std::string* error)
{
    if (!CreateParentFolder(FolderOf(path), error))
        return false;
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.Valid())
        return Fail(error, fmt::format("cannot create '{}': {}", path.string(), ErrnoText(errno)));
    return WriteAndFlush(file, contents, path.string(), error);
}

bool MoveFileDurably(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Fail(error, fmt::format("cannot move '{}' over '{}': {}", from.string(), to.string(), ErrnoText(errno)));
    return FlushFolder(FolderOf(to), to, error);
}

bool FileExists(const std::filesystem::path& path, std::string* error)
{
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (ec) {
        Fail(error, fmt::format("cannot look for '{}': {}", path.string(), ec.message()));
        return false;
    }
    return exists;
}

bool SyncFolder(const std::filesystem::path& folder, std::string* error)
{
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid() || ::fsync(dir.Get()) != 0)
        return Fail(error, fmt::format("cannot flush the folder '{}' to disk: {}", folder.string(), ErrnoText(errno)));
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) {
        Fail(error, fmt::format("cannot open '{}': {}", path.string(), ErrnoText(errno)));
        return std::nullopt;
    }
    std::string contents;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail(error, fmt::format("cannot read '{}': {}", path.string(), ErrnoText(errno)));
            return std::nullopt;
        }
        if (got == 0)
            break;
        contents.append(buffer, static_cast<size_t>(got));
    }
    return contents;
}

std::string UtcFileStamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    auto seconds = floor<std::chrono::seconds>(time);
    auto day = floor<days>(seconds);
    year_month_day date(day);
    hh_mm_ss clock(seconds - day);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count());
}

} // namespace civic::engine
