#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace civic::test {

/// A disk with faults, as SQLite sees it: while an object lives, every SQLite connection opened in the
/// process goes through a VFS shim over the system's own, which can run out of space, refuse to open
/// chosen files, or fail reads, the way a real disk does (with SQLite's own result codes).
///
/// Space is modelled as a number of free bytes: writing past the end of a file, growing it by truncation
/// or growing the shared-memory index uses space; shrinking or deleting a file gives it back. The files
/// that exist when the object is made are taken as already paid for.
///
/// One object at a time; its setters may be called from the test while connections are open.
class FaultyDisk {
public:
    /// Unlimited space and no faults until told otherwise.
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    static constexpr std::int64_t Unlimited = INT64_MAX / 4;

    void SetFreeBytes(std::int64_t bytes);
    std::int64_t FreeBytes() const;
    /// Opening `file` fails as a file without read permission does (the errno is EACCES).
    void RefuseOpen(const std::filesystem::path& file);
    /// Every read of a file whose name starts with `prefix` fails with an I/O error.
    void FailReads(const std::filesystem::path& prefix);
    /// Writes that failed for lack of space so far.
    int RefusedWrites() const;

    /// What the shim's files call back into; not for tests.
    struct State;

private:
    std::unique_ptr<State> _state;
};

} // namespace civic::test
