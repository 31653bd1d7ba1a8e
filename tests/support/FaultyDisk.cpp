#include "support/FaultyDisk.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <stdexcept>
#include <system_error>

namespace civic::test {

namespace fs = std::filesystem;

struct FaultyDisk::State {
    sqlite3_vfs* Real = nullptr;
    sqlite3_vfs Shim{};
    mutable std::mutex Mutex;
    std::int64_t Free = Unlimited;
    std::set<std::string> Refused;
    std::set<std::string> FailingReads;
    int RefusedWrites = 0;

    bool ReadsFail(const std::string& path) const
    {
        std::lock_guard lock(Mutex);
        return std::any_of(FailingReads.begin(), FailingReads.end(),
                           [&](const std::string& prefix) { return path.starts_with(prefix); });
    }

    /// Takes `bytes` of space, or says there is not enough.
    bool Take(std::int64_t bytes)
    {
        std::lock_guard lock(Mutex);
        if (bytes <= 0)
            return true;
        if (bytes > Free) {
            ++RefusedWrites;
            return false;
        }
        Free -= bytes;
        return true;
    }

    void GiveBack(std::int64_t bytes)
    {
        std::lock_guard lock(Mutex);
        if (bytes > 0)
            Free = std::min(Unlimited, Free + bytes);
    }
};

namespace {

std::int64_t SizeOnDisk(const fs::path& path)
{
    std::error_code error;
    auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

struct ShimFile {
    sqlite3_file Base; // first: SQLite sees this struct as a sqlite3_file
    FaultyDisk::State* Disk;
    std::string* Path;
    sqlite3_file* Real;
};

ShimFile& Shim(sqlite3_file* file) { return *reinterpret_cast<ShimFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return Shim(file).Real; }

int Close(sqlite3_file* file)
{
    auto& shim = Shim(file);
    int rc = shim.Real->pMethods ? shim.Real->pMethods->xClose(shim.Real) : SQLITE_OK;
    delete shim.Path;
    shim.Path = nullptr;
    return rc;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    auto& shim = Shim(file);
    if (shim.Disk->ReadsFail(*shim.Path)) {
        errno = EIO;
        return SQLITE_IOERR_READ;
    }
    return shim.Real->pMethods->xRead(shim.Real, buffer, amount, offset);
}

std::int64_t CurrentSize(sqlite3_file* real)
{
    sqlite3_int64 size = 0;
    return real->pMethods->xFileSize(real, &size) == SQLITE_OK ? size : 0;
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    auto& shim = Shim(file);
    const std::int64_t growth = offset + amount - CurrentSize(shim.Real);
    if (!shim.Disk->Take(growth)) {
        errno = ENOSPC;
        return SQLITE_FULL;
    }
    int rc = shim.Real->pMethods->xWrite(shim.Real, buffer, amount, offset);
    if (rc != SQLITE_OK)
        shim.Disk->GiveBack(growth);
    return rc;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    auto& shim = Shim(file);
    const std::int64_t growth = size - CurrentSize(shim.Real);
    if (!shim.Disk->Take(growth)) {
        errno = ENOSPC;
        return SQLITE_FULL;
    }
    int rc = shim.Real->pMethods->xTruncate(shim.Real, size);
    if (rc == SQLITE_OK && growth < 0)
        shim.Disk->GiveBack(-growth);
    return rc;
}

int Sync(sqlite3_file* file, int flags) { return Real(file)->pMethods->xSync(Real(file), flags); }
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out)
{
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg)
{
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }

int ShmMap(sqlite3_file* file, int region, int regionSize, int extend, void volatile** out)
{
    auto& shim = Shim(file);
    const fs::path shm = *shim.Path + "-shm";
    std::int64_t growth = 0;
    if (extend) {
        growth = static_cast<std::int64_t>(region + 1) * regionSize - SizeOnDisk(shm);
        if (!shim.Disk->Take(growth)) {
            errno = ENOSPC;
            *out = nullptr;
            return SQLITE_IOERR_SHMSIZE;
        }
    }
    int rc = shim.Real->pMethods->xShmMap(shim.Real, region, regionSize, extend, out);
    if (rc != SQLITE_OK)
        shim.Disk->GiveBack(growth);
    return rc;
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }

int ShmUnmap(sqlite3_file* file, int deleteFlag)
{
    auto& shim = Shim(file);
    const fs::path shm = *shim.Path + "-shm";
    const std::int64_t before = SizeOnDisk(shm);
    int rc = shim.Real->pMethods->xShmUnmap(shim.Real, deleteFlag);
    std::error_code error;
    if (deleteFlag && !fs::exists(shm, error))
        shim.Disk->GiveBack(before);
    return rc;
}

// Version 2: no memory-mapped reads, so that every read passes through Read.
const sqlite3_io_methods ShimMethods = {
    2,       Close,      Read,        Write,      Truncate,      Sync,
    FileSize, Lock,      Unlock,      CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr,
};

FaultyDisk::State& DiskOf(sqlite3_vfs* vfs) { return *static_cast<FaultyDisk::State*>(vfs->pAppData); }

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto& disk = DiskOf(vfs);
    auto& shim = Shim(file);
    shim.Base.pMethods = nullptr;
    shim.Disk = &disk;
    shim.Real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(ShimFile));
    shim.Real->pMethods = nullptr;
    const std::string path = name ? name : "";
    {
        std::lock_guard lock(disk.Mutex);
        if (disk.Refused.count(path) > 0) {
            errno = EACCES;
            return SQLITE_CANTOPEN;
        }
    }
    int rc = disk.Real->xOpen(disk.Real, name, shim.Real, flags, outFlags);
    if (shim.Real->pMethods) {
        shim.Path = new std::string(path);
        shim.Base.pMethods = &ShimMethods;
    }
    return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    auto& disk = DiskOf(vfs);
    const std::int64_t size = SizeOnDisk(name);
    int rc = disk.Real->xDelete(disk.Real, name, syncDir);
    if (rc == SQLITE_OK)
        disk.GiveBack(size);
    return rc;
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    return DiskOf(vfs).Real->xAccess(DiskOf(vfs).Real, name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return DiskOf(vfs).Real->xFullPathname(DiskOf(vfs).Real, name, size, out);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) { return DiskOf(vfs).Real->xRandomness(DiskOf(vfs).Real, size, out); }
int Sleep(sqlite3_vfs* vfs, int microseconds) { return DiskOf(vfs).Real->xSleep(DiskOf(vfs).Real, microseconds); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return DiskOf(vfs).Real->xCurrentTime(DiskOf(vfs).Real, out); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out)
{
    return DiskOf(vfs).Real->xGetLastError(DiskOf(vfs).Real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out)
{
    return DiskOf(vfs).Real->xCurrentTimeInt64(DiskOf(vfs).Real, out);
}

} // namespace

FaultyDisk::FaultyDisk()
    : _state(std::make_unique<State>())
{
    _state->Real = sqlite3_vfs_find(nullptr);
    if (!_state->Real)
        throw std::runtime_error("no default SQLite VFS");
    sqlite3_vfs& shim = _state->Shim;
    shim.iVersion = 2;
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + _state->Real->szOsFile;
    shim.mxPathname = _state->Real->mxPathname;
    shim.zName = "civic-faulty-disk";
    shim.pAppData = _state.get();
    shim.xOpen = Open;
    shim.xDelete = Delete;
    shim.xAccess = Access;
    shim.xFullPathname = FullPathname;
    shim.xRandomness = Randomness;
    shim.xSleep = Sleep;
    shim.xCurrentTime = CurrentTime;
    shim.xGetLastError = GetLastError;
    shim.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&shim, 1);
}

FaultyDisk::~FaultyDisk()
{
    sqlite3_vfs_unregister(&_state->Shim);
    sqlite3_vfs_register(_state->Real, 1);
}

void FaultyDisk::SetFreeBytes(std::int64_t bytes)
{
    std::lock_guard lock(_state->Mutex);
    _state->Free = bytes;
}

std::int64_t FaultyDisk::FreeBytes() const
{
    std::lock_guard lock(_state->Mutex);
    return _state->Free;
}

void FaultyDisk::RefuseOpen(const fs::path& file)
{
    std::lock_guard lock(_state->Mutex);
    _state->Refused.insert(file.string());
}

void FaultyDisk::FailReads(const fs::path& prefix)
{
    std::lock_guard lock(_state->Mutex);
    _state->FailingReads.insert(prefix.string());
}

int FaultyDisk::RefusedWrites() const
{
    std::lock_guard lock(_state->Mutex);
    return _state->RefusedWrites;
}

} // namespace civic::test
