#include "engine/SettingsStore.hpp"

#include "engine/Files.hpp"
#include "engine/IsoTime.hpp"
#include "engine/Log.hpp"
#include "engine/SaveBackups.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <system_error>

namespace civic::engine {
namespace {

namespace fs = std::filesystem;

/// Stored in the `kind` column; the numbers are part of the file format.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

/// How long a write waits for another process to release the database. Short, because a commit runs
/// inside a frame; a commit that times out is simply retried on the next frame.
constexpr int BusyTimeoutMilliseconds = 250;
/// Commits between two attempts to open a database that could not be opened for writing: about twice a
/// second at 60 frames, so that saving resumes soon after space returns without an open every frame.
constexpr int CommitsBetweenReopens = 30;
/// Failed commits between two checkpoints made to find room, so that a disk that stays full costs one
/// cheap failed write per frame rather than a checkpoint per frame.
constexpr int FailuresBetweenCheckpoints = 30;
/// A write-ahead log holds its 32-byte header before the first frame.
constexpr std::uintmax_t WalHeaderBytes = 32;

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

/// A failure's SQLite result code, the system's error number behind it, whether it proves the file
/// damaged, and the text for the log.
struct Failure {
    int Code = SQLITE_OK;
    int SystemError = 0;
    bool Damaged = false;
    std::string Message;
};

/// The only codes that say the file's contents are bad. Everything else (no space, no permission, a
/// read-only file system, an I/O error, a lock held elsewhere) says nothing about the file, and moving
/// it aside for those would throw away a good save.
bool IsDamageCode(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Failure FailureOf(sqlite3* db, int code, std::string_view doing)
{
    return {code, db ? sqlite3_system_errno(db) : 0, IsDamageCode(code),
            fmt::format("{}: {}", doing, db ? sqlite3_errmsg(db) : sqlite3_errstr(code))};
}

SaveProblem ProblemOf(int code, int systemError)
{
    switch (code & 0xff) {
    case SQLITE_FULL: return SaveProblem::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return SaveProblem::InUse;
    case SQLITE_READONLY: return SaveProblem::ReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH: return SaveProblem::NoAccess;
    default: break;
    }
    switch (systemError) {
    case ENOSPC:
    case EDQUOT: return SaveProblem::DiskFull;
    case EROFS: return SaveProblem::ReadOnly;
    case EACCES:
    case EPERM: return SaveProblem::NoAccess;
    default: break;
    }
    // Growing the log's shared index is the first write a connection makes; it fails for want of space.
    if (code == SQLITE_IOERR_SHMSIZE)
        return SaveProblem::DiskFull;
    if ((code & 0xff) == SQLITE_CANTOPEN)
        return SaveProblem::NoAccess;
    return SaveProblem::IoError;
}

SaveProblem ProblemOf(const Failure& failure) { return ProblemOf(failure.Code, failure.SystemError); }

/// An SQLite URI for `file`, so that read-only and immutable views can be asked for.
std::string FileUri(const fs::path& file, std::string_view query)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    std::string uri = "file:";
    for (char c : (ec ? file : absolute).string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    if (!query.empty())
        uri.append("?").append(query);
    return uri;
}

/// Whether the database's write-ahead log holds frames that the database file alone lacks. A log that
/// cannot be looked at counts as holding some.
bool LogHasFrames(const fs::path& file)
{
    std::error_code ec;
    const fs::path wal = file.string() + "-wal";
    auto status = fs::status(wal, ec);
    if (status.type() == fs::file_type::not_found)
        return false;
    if (ec)
        return true;
    auto size = fs::file_size(wal, ec);
    return ec || size > WalHeaderBytes;
}

/// Whether `file` certainly does not exist (not merely that it cannot be seen).
bool IsAbsent(const fs::path& file)
{
    std::error_code ec;
    return fs::symlink_status(file, ec).type() == fs::file_type::not_found && !ec;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    // SQLITE_STATIC: every bound text outlives the step that reads it, and is unbound right after. A null
    // pointer would bind NULL rather than the empty text.
    sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column)
{
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}

/// Runs a statement that returns no rows, then makes it ready for the next use.
int Run(sqlite3_stmt* statement)
{
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

std::string_view KindName(const std::variant<int, float, std::string>& value)
{
    switch (value.index()) {
    case 0: return "an int";
    case 1: return "a float";
    default: return "a string";
    }
}

template <class T>
constexpr std::string_view KindName()
{
    if constexpr (std::is_same_v<T, int>)
        return "an int";
    else if constexpr (std::is_same_v<T, float>)
        return "a float";
    else
        return "a string";
}

} // namespace

/// How `TryOpen` looks at a file.
enum class SettingsStore::OpenMode {
    /// The store's own connection: creates the file and the table, switches to WAL.
    ReadWrite,
    /// Reads the database with its write-ahead log, without writing anything.
    ReadOnly,
    /// Reads the database file alone, taking no locks and ignoring any log: only correct while the log
    /// holds no frames.
    Snapshot,
    /// A backup: like a snapshot (backups are never written), with the full integrity check.
    Backup,
};

struct SettingsStore::Database {
    // Declared first so that it is closed after every statement below is finalized.
    Connection Db;
    Statement Begin, CommitTransaction, Rollback, Upsert, Delete, DeleteEverything;
};

struct SettingsStore::OpenAttempt {
    /// The connection, when the file was opened for writing.
    std::unique_ptr<Database> Opened;
    /// The values were read (into the table given), whether or not the file can be written.
    bool Loaded = false;
    Failure Failed;
};

namespace {

Failure Prepare(sqlite3* db, std::string_view sql, Statement& out)
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                                nullptr);
    out.reset(raw);
    return rc == SQLITE_OK ? Failure{} : FailureOf(db, rc, fmt::format("preparing '{}'", sql));
}

/// Runs a pragma or query and returns its first result text (empty when it returns no row).
Failure Pragma(sqlite3* db, std::string_view sql, std::string& result)
{
    Statement statement;
    if (auto failure = Prepare(db, sql, statement); failure.Code != SQLITE_OK)
        return failure;
    int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW)
        result = std::string(ColumnText(statement.get(), 0));
    else if (rc != SQLITE_DONE)
        return FailureOf(db, rc, fmt::format("running '{}'", sql));
    return {};
}

/// Moves a damaged database and its companion files to `<file>.corrupt-<stamp>`; `aside` receives the
/// new name of the database file.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error, int& systemError)
{
    const std::string base = file.string() + ".corrupt-" + UtcFileStamp(std::chrono::system_clock::now());
    aside = base;
    std::error_code ec;
    // Two damaged files within one second must not overwrite each other.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n)
        aside = fmt::format("{}-{}", base, n);

    // The companions keep SQLite's naming relative to the moved file, so the set can still be opened and
    // inspected; left behind, a stale -wal or -journal would be replayed into the fresh database.
    for (std::string_view suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path from = file.string() + std::string(suffix);
        if (!fs::exists(fs::symlink_status(from, ec)))
            continue;
        fs::rename(from, aside.string() + std::string(suffix), ec);
        if (ec) {
            error = fmt::format("cannot move '{}' aside: {}", from.string(), ec.message());
            systemError = ec.value();
            return false;
        }
    }
    return true;
}

/// Reads every row of the settings table into `values`, skipping (and counting) rows that do not hold a
/// value of their kind.
template <class Table>
Failure ReadRows(sqlite3* db, sqlite3_stmt* select, const fs::path& file, Table& values)
{
    values.clear();
    int unreadable = 0;
    std::string firstUnreadable;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(ColumnText(select, 0));
        int type = sqlite3_column_type(select, 2);
        bool read = true;
        switch (static_cast<Kind>(sqlite3_column_int(select, 1))) {
        case Kind::Int: {
            sqlite3_int64 value = sqlite3_column_int64(select, 2);
            read = type == SQLITE_INTEGER && value >= std::numeric_limits<int>::min() &&
                   value <= std::numeric_limits<int>::max();
            if (read)
                values.insert_or_assign(std::move(key), static_cast<int>(value));
            break;
        }
        case Kind::Float:
            // SQLite stores NaN as NULL, so NULL is how a NaN comes back.
            read = type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL;
            if (read)
                values.insert_or_assign(std::move(key), type == SQLITE_NULL
                                                            ? std::numeric_limits<float>::quiet_NaN()
                                                            : static_cast<float>(sqlite3_column_double(select, 2)));
            break;
        case Kind::String:
            read = type == SQLITE_TEXT;
            if (read)
                values.insert_or_assign(std::move(key), std::string(ColumnText(select, 2)));
            break;
        default: read = false;
        }
        if (!read && unreadable++ == 0)
            firstUnreadable = std::string(ColumnText(select, 0));
    }
    if (rc != SQLITE_DONE) {
        values.clear();
        return FailureOf(db, rc, "reading the settings");
    }
    if (unreadable > 0)
        Log::Warning(fmt::format("SettingsStore: ignored {} unreadable value(s) in '{}', the first under key '{}'",
                                 unreadable, file.string(), firstUnreadable));
    return {};
}

} // namespace

SettingsStore::OpenAttempt SettingsStore::TryOpen(const fs::path& file, OpenMode mode, Table& values)
{
    const bool writable = mode == OpenMode::ReadWrite;
    // A snapshot ignores the log, so what it finds wrong may be a checkpoint the log would finish: that
    // is no proof of damage.
    const bool mayProveDamage = mode != OpenMode::Snapshot;
    auto fail = [&](Failure failure) {
        values.clear();
        failure.Damaged = failure.Damaged && mayProveDamage;
        OpenAttempt attempt;
        attempt.Failed = std::move(failure);
        return attempt;
    };

    const std::string uri = FileUri(file, mode == OpenMode::ReadOnly ? "mode=ro&readonly_shm=1"
                                          : writable                 ? ""
                                                                     : "immutable=1");
    const int access = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &raw, access | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK)
        return fail(FailureOf(db.get(), rc, "opening"));
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), BusyTimeoutMilliseconds);
    // Closing a connection normally folds the -wal into the database and deletes it. Until the file has
    // passed the checks below that must not happen, so that a damaged set is moved aside exactly as found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Opening is lazy: a file of garbage only shows itself here, as "file is not a database".
    std::string check;
    const char* checkSql = mode == OpenMode::Backup ? "PRAGMA integrity_check" : "PRAGMA quick_check";
    if (auto failure = Pragma(db.get(), checkSql, check); failure.Code != SQLITE_OK)
        return fail(std::move(failure));
    if (check != "ok")
        return fail({SQLITE_CORRUPT, 0, true, fmt::format("integrity check failed: {}", check)});

    // The file or its folder may be read-only even when writing was asked for: SQLite then opens it for
    // reading. Such a connection is used to read and then let go, like the read-only views.
    const bool canWrite = writable && sqlite3_db_readonly(db.get(), "main") == 0;
    std::string hasTable;
    if (canWrite) {
        char* message = nullptr;
        rc = sqlite3_exec(db.get(),
                          "CREATE TABLE IF NOT EXISTS settings "
                          "(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                          nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            Failure failure{rc, sqlite3_system_errno(db.get()), IsDamageCode(rc),
                            fmt::format("creating the settings table: {}", message ? message : sqlite3_errstr(rc))};
            sqlite3_free(message);
            return fail(std::move(failure));
        }
    } else {
        if (auto failure = Pragma(db.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'",
                                  hasTable);
            failure.Code != SQLITE_OK)
            return fail(std::move(failure));
        if (hasTable.empty()) {
            // A backup always holds the table; any other database without it holds no settings yet.
            if (mode == OpenMode::Backup)
                return fail({SQLITE_CORRUPT, 0, true, "the file holds no settings table"});
            values.clear();
            OpenAttempt attempt;
            attempt.Loaded = true;
            return attempt;
        }
    }

    // Preparing against the existing table doubles as the schema check: a table of the right name but
    // without these columns or without a unique key fails here, with a plain SQL error.
    auto database = std::make_unique<Database>();
    Statement select;
    const std::pair<std::string_view, Statement*> statements[] = {
        {"SELECT key, kind, value FROM settings", &select},
        {"BEGIN IMMEDIATE", &database->Begin},
        {"COMMIT", &database->CommitTransaction},
        {"ROLLBACK", &database->Rollback},
        {"INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
         &database->Upsert},
        {"DELETE FROM settings WHERE key = ?1", &database->Delete},
        {"DELETE FROM settings", &database->DeleteEverything},
    };
    for (auto [sql, statement] : statements) {
        if (auto failure = Prepare(db.get(), sql, *statement); failure.Code != SQLITE_OK) {
            failure.Damaged = failure.Damaged || (failure.Code & 0xff) == SQLITE_ERROR;
            return fail(std::move(failure));
        }
    }

    if (canWrite) {
        // Only now, with the file known to be ours, may its header change.
        std::string journal;
        if (auto failure = Pragma(db.get(), "PRAGMA journal_mode=WAL", journal); failure.Code != SQLITE_OK)
            return fail(std::move(failure));
        if (journal != "wal")
            Log::Warning(fmt::format("SettingsStore: '{}' cannot use write-ahead logging; using journal mode '{}'",
                                     file.string(), journal));
        // In WAL mode a commit has reached the operating system once COMMIT returns, and NORMAL only skips
        // the fsync at each commit: a crash of the game keeps every committed frame; only a power cut or
        // kernel crash may drop the last commits, and even then the database stays consistent. That is the
        // promise we make (progress survives a crash up to the last finished frame) without an fsync every
        // frame.
        std::string pageSize;
        std::string ignored;
        for (auto failure : {Pragma(db.get(), "PRAGMA synchronous=NORMAL", ignored),
                             Pragma(db.get(), fmt::format("PRAGMA wal_autocheckpoint={}", WalCheckpointPages), ignored),
                             Pragma(db.get(), "PRAGMA page_size", pageSize)}) {
            if (failure.Code != SQLITE_OK)
                return fail(std::move(failure));
        }
        const long long limit = WalCheckpointPages * std::max(1LL, std::atoll(pageSize.c_str()));
        if (auto failure = Pragma(db.get(), fmt::format("PRAGMA journal_size_limit={}", limit), ignored);
            failure.Code != SQLITE_OK)
            return fail(std::move(failure));
    }

    if (auto failure = ReadRows(db.get(), select.get(), file, values); failure.Code != SQLITE_OK)
        return fail(std::move(failure));
    select.reset();

    OpenAttempt attempt;
    attempt.Loaded = true;
    if (canWrite) {
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        database->Db = std::move(db);
        attempt.Opened = std::move(database);
    } else {
        attempt.Failed = {SQLITE_READONLY, 0, false, "the file or its folder is read-only"};
    }
    return attempt;
}

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() { Commit(); }

std::unique_ptr<SettingsStore> SettingsStore::InMemory() { return std::unique_ptr<SettingsStore>(new SettingsStore()); }

std::optional<std::string> SettingsStore::CheckFile(const fs::path& dbFile)
{
    Table scratch;
    auto attempt = TryOpen(dbFile, OpenMode::Backup, scratch);
    if (attempt.Loaded)
        return std::nullopt;
    return attempt.Failed.Message;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& dbFile, const SaveBackups* backups)
{
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore());
    store->_path = dbFile;

    std::error_code ec;
    if (dbFile.has_parent_path())
        fs::create_directories(dbFile.parent_path(), ec);
    if (ec) {
        store->_problem = ProblemOf(SQLITE_CANTOPEN, ec.value());
        store->_reopenable = IsAbsent(dbFile);
        Log::Error(fmt::format("SettingsStore: cannot create the folder '{}' for the settings database ({}); the "
                               "game goes on, but progress cannot be saved: {}",
                               dbFile.parent_path().string(), ec.message(), Describe(store->_problem)));
        return store;
    }

    auto attempt = TryOpen(dbFile, OpenMode::ReadWrite, store->_values);
    if (attempt.Opened) {
        store->_database = std::move(attempt.Opened);
        return store;
    }
    if (attempt.Failed.Damaged)
        store->RecoverFromDamage(attempt.Failed.Message, backups);
    else
        store->ReadWhatCan(std::move(attempt), backups);
    return store;
}

void SettingsStore::ReadWhatCan(OpenAttempt failed, const SaveBackups* backups)
{
    _problem = ProblemOf(failed.Failed);
    _commitsUntilReopen = CommitsBetweenReopens;
    std::string outcome;
    if (failed.Loaded) {
        _reopenable = true;
    } else {
        auto readOnly = TryOpen(_path, OpenMode::ReadOnly, _values);
        if (readOnly.Failed.Damaged) {
            RecoverFromDamage(readOnly.Failed.Message, backups);
            return;
        }
        if (readOnly.Loaded) {
            _reopenable = true;
        } else if (!LogHasFrames(_path)) {
            // Without frames in the log the database file alone is the whole save.
            auto snapshot = TryOpen(_path, OpenMode::Snapshot, _values);
            _reopenable = snapshot.Loaded || IsAbsent(_path);
            if (!snapshot.Loaded && !IsAbsent(_path))
                outcome = fmt::format("; it cannot be read either ({}), so the game starts with empty settings "
                                      "and leaves the file as it is",
                                      snapshot.Failed.Message);
        } else {
            outcome = fmt::format("; it cannot be read either ({}), so the game starts with empty settings and "
                                  "leaves the file as it is",
                                  readOnly.Failed.Message);
        }
    }
    if (outcome.empty())
        outcome = IsAbsent(_path) ? std::string("; the game starts with empty settings")
                                  : fmt::format("; read its {} saved value(s)", _values.size());
    Log::Error(fmt::format("SettingsStore: cannot write the settings database '{}' ({}){}. The game goes on, but "
                           "progress cannot be saved: {}{}",
                           _path.string(), failed.Failed.Message, outcome, Describe(_problem),
                           _reopenable ? "; it is saved as soon as the file can be written" : ""));
}

void SettingsStore::RecoverFromDamage(const std::string& problem, const SaveBackups* backups)
{
    _values.clear();
    fs::path aside;
    std::string moveError;
    int systemError = 0;
    if (!MoveAside(_path, aside, moveError, systemError)) {
        // The damaged file stays where it is; writing into it is no way to save.
        _problem = ProblemOf(SQLITE_CANTOPEN, systemError);
        _reopenable = false;
        Log::Error(fmt::format("SettingsStore: the settings database '{}' is damaged ({}) and {}; the game starts "
                               "with empty settings that cannot be saved",
                               _path.string(), problem, moveError));
        return;
    }

    std::string restoredFrom;
    if (backups) {
        for (const auto& backup : backups->List()) {
            const fs::path copy = backup.Folder / SaveBackups::SettingsFileName;
            auto attempt = TryOpen(copy, OpenMode::Backup, _values);
            if (!attempt.Loaded) {
                Log::Warning(fmt::format("SettingsStore: the backup '{}' cannot be used: {}", copy.string(),
                                         attempt.Failed.Message));
                continue;
            }
            _restoredFrom = backup.Time;
            restoredFrom = copy.string();
            break;
        }
    }
    if (_restoredFrom)
        Log::Error(fmt::format("SettingsStore: the settings database '{}' is damaged ({}); moved it to '{}' and "
                               "restored the settings from the backup '{}' of {}",
                               _path.string(), problem, aside.string(), restoredFrom, IsoUtcText(*_restoredFrom)));
    else
        Log::Error(fmt::format("SettingsStore: the settings database '{}' is damaged ({}); moved it to '{}' and "
                               "starting with empty settings",
                               _path.string(), problem, aside.string()));

    // The new file receives everything in memory, now or once it can be created.
    MarkEverythingDirty();
    Table none;
    auto fresh = TryOpen(_path, OpenMode::ReadWrite, none);
    if (!fresh.Opened) {
        _problem = ProblemOf(fresh.Failed);
        _reopenable = true;
        _commitsUntilReopen = CommitsBetweenReopens;
        Log::Error(fmt::format("SettingsStore: cannot create a new settings database '{}' ({}); progress is kept in "
                               "memory and saved as soon as the file can be written",
                               _path.string(), fresh.Failed.Message));
        return;
    }
    _database = std::move(fresh.Opened);
    Commit();
}

bool SettingsStore::TryReopen()
{
    Table scratch;
    auto attempt = TryOpen(_path, OpenMode::ReadWrite, scratch);
    if (!attempt.Opened) {
        _problem = ProblemOf(attempt.Failed);
        return false;
    }
    // What memory holds is what the file held when it was read, plus every change since: only the changes
    // need writing, and the file's rows (read again into `scratch`) are not needed.
    _database = std::move(attempt.Opened);
    _reopenable = false;
    Log::Info(fmt::format("SettingsStore: the settings database '{}' can be written again", _path.string()));
    return true;
}

template <class T>
const T* SettingsStore::FindAs(std::string_view key) const
{
    const Value* value = Find(key);
    if (!value)
        return nullptr;
    if (const T* typed = std::get_if<T>(value))
        return typed;
    if (_wrongTypeReported.find(key) == _wrongTypeReported.end()) {
        _wrongTypeReported.emplace(key);
        Log::Warning(fmt::format("SettingsStore: the value under key '{}' is {}, not {}; reading the default instead",
                                 key, KindName(*value), KindName<T>()));
    }
    return nullptr;
}

const SettingsStore::Value* SettingsStore::Find(std::string_view key) const
{
    auto found = _values.find(key);
    return found == _values.end() ? nullptr : &found->second;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const
{
    const int* number = FindAs<int>(key);
    return number ? *number : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    const float* number = FindAs<float>(key);
    return number ? *number : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const std::string* text = FindAs<std::string>(key);
    return text ? *text : std::string(defaultValue);
}

void SettingsStore::Set(std::string_view key, Value value)
{
    auto found = _values.find(key);
    if (found == _values.end())
        _values.emplace(std::string(key), std::move(value));
    else
        found->second = std::move(value);
    MarkDirty(key);
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void SettingsStore::DeleteKey(std::string_view key)
{
    if (auto found = _values.find(key); found != _values.end())
        _values.erase(found);
    // Marked even when absent from memory: the file may hold a row under this key that could not be read.
    MarkDirty(key);
}

std::vector<std::pair<std::string, SettingsStore::Value>> SettingsStore::Entries() const
{
    std::vector<std::pair<std::string, Value>> entries(_values.begin(), _values.end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

void SettingsStore::DeleteAll()
{
    _values.clear();
    _dirty.clear();
    _clearAll = true;
}

void SettingsStore::MarkDirty(std::string_view key)
{
    if (_dirty.find(key) == _dirty.end())
        _dirty.emplace(key);
}

void SettingsStore::MarkEverythingDirty()
{
    _clearAll = true;
    for (const auto& [key, value] : _values)
        MarkDirty(key);
}

bool SettingsStore::IsDirty() const { return _clearAll || !_dirty.empty(); }

int SettingsStore::WriteDirty(std::string& error)
{
    sqlite3* db = _database->Db.get();
    auto failed = [&](int rc, std::string_view doing) {
        error = FailureOf(db, rc, doing).Message;
        if (!sqlite3_get_autocommit(db))
            Run(_database->Rollback.get());
        return rc;
    };

    if (int rc = Run(_database->Begin.get()); rc != SQLITE_DONE)
        return failed(rc, "starting a transaction");
    if (_clearAll) {
        if (int rc = Run(_database->DeleteEverything.get()); rc != SQLITE_DONE)
            return failed(rc, "deleting all settings");
    }
    for (const std::string& key : _dirty) {
        const Value* value = Find(key);
        sqlite3_stmt* statement = value ? _database->Upsert.get() : _database->Delete.get();
        BindText(statement, 1, key);
        if (value) {
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>) {
                        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
                        sqlite3_bind_int(statement, 3, v);
                    } else if constexpr (std::is_same_v<T, float>) {
                        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
                        sqlite3_bind_double(statement, 3, static_cast<double>(v));
                    } else {
                        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String));
                        BindText(statement, 3, v);
                    }
                },
                *value);
        }
        if (int rc = Run(statement); rc != SQLITE_DONE)
            return failed(rc, fmt::format("writing key '{}'", key));
    }
    if (int rc = Run(_database->CommitTransaction.get()); rc != SQLITE_DONE)
        return failed(rc, "committing");
    return SQLITE_OK;
}

void SettingsStore::Checkpoint(bool truncate)
{
    if (!_database)
        return;
    // One that cannot finish (a reader elsewhere, no room for the database to grow) is simply tried again
    // at the next occasion; the log stays valid either way.
    sqlite3_wal_checkpoint_v2(_database->Db.get(), nullptr,
                              truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void SettingsStore::Commit()
{
    if (!IsDirty())
        return;
    if (!_database) {
        if (_path.empty()) {
            // In memory by design: there is nothing to write to.
            _dirty.clear();
            _clearAll = false;
            return;
        }
        if (!_reopenable || _commitsUntilReopen-- > 0)
            return;
        _commitsUntilReopen = CommitsBetweenReopens;
        if (!TryReopen())
            return;
    }

    std::string error;
    int rc = WriteDirty(error);
    int systemError = rc == SQLITE_OK ? 0 : sqlite3_system_errno(_database->Db.get());
    if (rc != SQLITE_OK && ProblemOf(rc, systemError) == SaveProblem::DiskFull &&
        _failedCommits % FailuresBetweenCheckpoints == 0) {
        // The log only grows until it is folded into the database; folded, it is reused from its start,
        // and truncated it gives its space back.
        Checkpoint(true);
        rc = WriteDirty(error);
        systemError = rc == SQLITE_OK ? 0 : sqlite3_system_errno(_database->Db.get());
    }
    if (rc != SQLITE_OK) {
        _problem = ProblemOf(rc, systemError);
        if (_failedCommits++ == 0)
            Log::Error(fmt::format("SettingsStore: cannot save settings to '{}' ({}): {}; keeping the changes to try "
                                   "again",
                                   _path.string(), error, Describe(_problem)));
        return;
    }
    if (_failedCommits > 0)
        Log::Info(fmt::format("SettingsStore: saved settings to '{}' again after {} failed attempt(s)",
                              _path.string(), _failedCommits));
    _failedCommits = 0;
    _problem = SaveProblem::None;
    _dirty.clear();
    _clearAll = false;
}

void SettingsStore::Flush()
{
    _commitsUntilReopen = 0;
    Commit();
    Checkpoint(true);
}

void SettingsStore::Save() { Flush(); }

bool SettingsStore::WriteCopy(const fs::path& target, std::string* error) const
{
    auto fail = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    if (!_database)
        return fail("the settings are not kept in a database");
    std::error_code ec;
    fs::remove(target, ec);

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(FileUri(target, "").c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection copy(raw);
    if (rc != SQLITE_OK)
        return fail(FailureOf(copy.get(), rc, fmt::format("creating '{}'", target.string())).Message);
    // The copy is a new file that nothing reads until it is complete: a journal would only cost space.
    sqlite3_exec(copy.get(), "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", _database->Db.get(), "main");
    if (!backup)
        return fail(FailureOf(copy.get(), sqlite3_errcode(copy.get()), "starting the backup").Message);
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return fail(FailureOf(copy.get(), rc, fmt::format("copying into '{}'", target.string())).Message);
    return true;
}

bool SettingsStore::IsPersistent() const { return _database != nullptr; }

SaveStatus SettingsStore::Status() const { return {_problem, _restoredFrom}; }

const fs::path& SettingsStore::Path() const { return _path; }

} // namespace civic::engine
