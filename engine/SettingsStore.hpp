#pragma once

#include "engine/SaveStatus.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace civic::engine {

class SaveBackups;

/// The player's key-value settings: ints, floats and strings under string keys, kept in an SQLite
/// database (WAL mode) next to the rest of the saved progress.
///
/// Every value lives in memory; reads never touch the disk and writes only mark the key dirty. `Commit`
/// writes all dirty keys in one transaction, so after it returns the values survive a crash of the game.
/// The host commits at the end of every frame and flushes at pause, focus loss and quit; the destructor
/// commits what is left.
///
/// Only real damage (not a database, a failed integrity check, a table that is not ours) moves a file
/// aside (`<name>.corrupt-<UTC stamp>`, with its -wal/-shm files); the store then restores the newest
/// sound backup, or starts empty when there is none. A disk that is full, read-only or unreadable never
/// costs the file: the store reads what it can, keeps running in memory, reports the problem through
/// `Status`, and saves again as soon as the database can be written. No operation throws.
///
/// Main thread only: the in-memory table and the database connection have no lock.
class SettingsStore {
public:
    /// Opens or creates the database at `dbFile`, creating its folder, and reads every value. `backups`,
    /// when given, is where a damaged database is restored from; it must outlive this call only.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& dbFile,
                                               const SaveBackups* backups = nullptr);
    /// A store without a file, for tests and tools; `Commit` only clears the dirty marks.
    static std::unique_ptr<SettingsStore> InMemory();

    /// Empty when `dbFile` is a sound settings database (full integrity check, our table); otherwise what
    /// is wrong with it. Only reads: the file and its folder are never written.
    static std::optional<std::string> CheckFile(const std::filesystem::path& dbFile);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Reads return `defaultValue` when the key is absent or holds a value of another type; the latter is
    /// logged as a warning naming the key (once per key and run).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    /// Writes replace the value and its type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// A stored value with its type.
    using Value = std::variant<int, float, std::string>;
    /// Every key with its value, in key order (for moving a whole save elsewhere).
    std::vector<std::pair<std::string, Value>> Entries() const;
    /// Writes `value` under `key` with its own type.
    void SetValue(std::string_view key, Value value) { Set(key, std::move(value)); }

    /// Whether some change has not been written to the database yet.
    bool IsDirty() const;
    /// Writes every change since the last successful commit in one transaction. On failure (disk full, I/O
    /// error, the database locked by another process) the error is logged once per run of failures, the
    /// changes stay dirty so the next call tries again, and `Status` says why. A failure for lack of space
    /// first folds the write-ahead log into the database, which frees the log for reuse, and retries.
    void Commit();
    /// `Commit` now, retrying a database that could not be opened at once rather than on its schedule,
    /// then folds the write-ahead log into the database and truncates it. For pause, focus loss and quit:
    /// the moments after which the game may not run again.
    void Flush();
    /// Same as `Flush`; the name callers use when they want the write now (before quitting).
    void Save();

    /// Writes a consistent copy of the committed settings to `target` (SQLite's online backup), replacing
    /// a file of that name. False, with the reason in `error`, when there is no database or it fails.
    bool WriteCopy(const std::filesystem::path& target, std::string* error) const;

    /// Whether values reach a database file (false for `InMemory` and while the file cannot be written).
    bool IsPersistent() const;
    /// Why progress cannot be saved right now, and whether the save was restored from a backup.
    SaveStatus Status() const;
    /// The database file given to `Open` (empty for `InMemory`).
    const std::filesystem::path& Path() const;

    /// Longest the write-ahead log grows before it is folded into the database, in pages; the file is
    /// cut back to that size afterwards. Small, so that a nearly full disk still has room for it: a
    /// save with the statistics and the documents beside it commits several pages a frame.
    static constexpr int WalCheckpointPages = 16;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Table = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    struct Database;
    struct OpenAttempt;
    enum class OpenMode;

    SettingsStore();

    /// Opens `file` and reads its values into `values`; on failure says why and leaves no connection.
    static OpenAttempt TryOpen(const std::filesystem::path& file, OpenMode mode, Table& values);

    /// The database could not be opened for writing for a reason other than damage: keeps what can be
    /// read and runs in memory.
    void ReadWhatCan(OpenAttempt failed, const SaveBackups* backups);
    /// The database is damaged: moves it aside and restores the newest sound backup, or starts empty.
    void RecoverFromDamage(const std::string& problem, const SaveBackups* backups);
    /// Opens the database for writing again after it could not be; true when it now can be.
    bool TryReopen();
    /// Folds the write-ahead log into the database; `truncate` also cuts the log file to nothing.
    void Checkpoint(bool truncate);

    /// The value under `key` if it holds a T; a value of another type is reported (once) and not returned.
    template <class T>
    const T* FindAs(std::string_view key) const;
    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void MarkDirty(std::string_view key);
    void MarkEverythingDirty();
    /// Writes the dirty keys in one transaction; on failure returns the SQLite result code and the reason.
    int WriteDirty(std::string& error);

    std::filesystem::path _path;
    std::unique_ptr<Database> _database;
    Table _values;
    /// Keys changed or deleted since the last commit; a dirty key missing from `_values` is a deletion.
    KeySet _dirty;
    /// `DeleteAll` was called since the last commit: every stored row goes before the dirty keys are written.
    bool _clearAll = false;
    /// Failed commits in a row, so that a full disk is reported once rather than every frame.
    int _failedCommits = 0;
    /// Why the last attempt to write failed; None after a success.
    SaveProblem _problem = SaveProblem::None;
    /// The database could not be opened for writing, but the values in memory are what it holds (or it
    /// does not exist), so writing to it later loses nothing: `Commit` keeps trying to open it.
    bool _reopenable = false;
    /// Commits left until the next attempt to reopen, so that a failing open is not retried every frame.
    int _commitsUntilReopen = 0;
    std::optional<std::chrono::system_clock::time_point> _restoredFrom;
    /// Keys already reported as holding a value of another type.
    mutable KeySet _wrongTypeReported;
};

} // namespace civic::engine
