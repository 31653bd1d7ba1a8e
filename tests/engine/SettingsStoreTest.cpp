#include "engine/SettingsStore.hpp"

#include "engine/Files.hpp"
#include "engine/Log.hpp"
#include "support/FaultyDisk.hpp"
#include "support/TestApp.hpp"
#include "support/Unprivileged.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <random>
#include <regex>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace civic::engine {
namespace {

namespace fs = std::filesystem;

class SettingsStoreFile : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    /// Files in the database's folder whose names start as a moved-aside copy of it.
    std::vector<fs::path> AsideFiles() const
    {
        std::vector<fs::path> found;
        for (auto& entry : fs::directory_iterator(_file.parent_path()))
            if (entry.path().filename().string().starts_with("settings.db.corrupt-"))
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    /// Rows as another process sees them, through its own connection.
    std::map<std::string, std::string> RowsSeenByOtherConnection() const
    {
        std::map<std::string, std::string> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(_file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* select = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &select, nullptr), SQLITE_OK);
        while (sqlite3_step(select) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        sqlite3_finalize(select);
        sqlite3_close(db);
        return rows;
    }

    void WriteBytes(const fs::path& path, const std::string& bytes) const
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    /// A save holding "old" = "value", closed cleanly (the database file alone) or, with `killed`, left by
    /// a process killed after committing "later" = "committed" (the last commit only in the -wal file).
    void MakeSave(bool killed)
    {
        {
            auto store = SettingsStore::Open(_file);
            store->SetString("old", "value");
        }
        if (!killed)
            return;
        fflush(stdout);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = SettingsStore::Open(_file);
            store->SetString("later", "committed");
            store->Commit();
            ::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_TRUE(fs::exists(_file.string() + "-wal"));
    }

    /// The bytes of the database and its companions, to show that nothing touched them.
    std::map<std::string, std::optional<std::string>> SaveFiles() const
    {
        std::map<std::string, std::optional<std::string>> files;
        for (const char* suffix : {"", "-wal"})
            files[suffix] = ReadFile(_file.string() + suffix);
        return files;
    }

    test::TempDir _temp;
    const fs::path _folder = _temp.Path();
    const fs::path _file = _folder / "prefs" / "settings.db";
};

TEST_F(SettingsStoreFile, ValuesSurviveCloseAndReopenWithTheirTypes)
{
    {
        auto store = SettingsStore::Open(_file);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("level", -42);
        store->SetFloat("volume", 0.1f);
        store->SetFloat("nothing", std::nanf(""));
        store->SetString("name", "Mayor");
        store->SetString("empty", "");
        store->SetInt("gone", 1);
        store->Commit();
        store->DeleteKey("gone");
        // Closing without an explicit commit: the destructor writes the deletion.
    }
    auto store = SettingsStore::Open(_file);
    EXPECT_EQ(store->GetInt("level"), -42);
    EXPECT_EQ(store->GetFloat("volume"), 0.1f);
    EXPECT_TRUE(std::isnan(store->GetFloat("nothing", 1)));
    EXPECT_EQ(store->GetString("name"), "Mayor");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_FALSE(store->IsDirty());
}

TEST(SettingsStore, ReadingAnotherTypeOrAMissingKeyGivesTheDefault)
{
    Log::SetConsoleEnabled(false);
    LogCapture log;
    auto store = SettingsStore::InMemory();
    store->SetInt("int", 7);
    store->SetFloat("float", 2.5f);
    store->SetString("string", "7");

    EXPECT_EQ(store->GetInt("int", -1), 7);
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetInt("string", -1), -1);
    EXPECT_EQ(store->GetInt("missing", -1), -1);
    EXPECT_EQ(store->GetFloat("float", -1), 2.5f);
    EXPECT_EQ(store->GetFloat("int", -1), -1);
    EXPECT_EQ(store->GetFloat("string", -1), -1);
    EXPECT_EQ(store->GetString("string", "d"), "7");
    EXPECT_EQ(store->GetString("int", "d"), "d");
    EXPECT_EQ(store->GetString("float", "d"), "d");

    // A value of the wrong type is reported by key, once per key however often it is read.
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "SettingsStore: the value under key 'float' is a float, not an int; reading the default instead"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "SettingsStore: the value under key 'int' is an int, not a float; reading the default instead"),
              1);
    EXPECT_EQ(log.Entries().size(), 3u) << "one line per key";
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "'missing'")) << "an absent key is not a wrong type";
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(log.Entries().size(), 3u);

    // A write replaces the type along with the value.
    store->SetString("int", "now text");
    EXPECT_EQ(store->GetInt("int", -1), -1);
    EXPECT_EQ(store->GetString("int"), "now text");
    Log::SetConsoleEnabled(true);
}

TEST(SettingsStore, InMemoryStoreTracksDirtinessWithoutAFile)
{
    auto store = SettingsStore::InMemory();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_FALSE(store->IsDirty());
    store->SetInt("a", 1);
    EXPECT_TRUE(store->IsDirty());
    store->Commit();
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(store->GetInt("a"), 1);
    store->DeleteAll();
    EXPECT_TRUE(store->IsDirty());
    EXPECT_FALSE(store->HasKey("a"));
}

TEST_F(SettingsStoreFile, CommitMakesEveryChangeVisibleToAnotherConnectionAtOnce)
{
    auto store = SettingsStore::Open(_file);
    store->SetString("old", "x");
    store->SetString("stays", "y");
    store->Commit();

    for (int i = 0; i < 100; ++i)
        store->SetString("key" + std::to_string(i), std::to_string(i));
    store->DeleteKey("old");
    EXPECT_EQ(RowsSeenByOtherConnection().size(), 2u) << "nothing reaches the file before Commit";

    store->Commit();
    auto rows = RowsSeenByOtherConnection();
    EXPECT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows.count("old"), 0u);
    EXPECT_EQ(rows["key99"], "99");
    EXPECT_FALSE(store->IsDirty());

    store->DeleteAll();
    store->SetString("after", "z");
    store->Commit();
    EXPECT_EQ(RowsSeenByOtherConnection(), (std::map<std::string, std::string>{{"after", "z"}}));
}

TEST_F(SettingsStoreFile, KeysAndValuesAreStoredVerbatim)
{
    const std::vector<std::string> texts = {
        "it's",
        "\"quoted\"",
        "a; b; c",
        "'); DROP TABLE settings; --",
        "?1 ?2 :name @x $y",
        "x' OR '1'='1",
        std::string("nul\0inside", 10),
        "Grün 市 🚓",
        "",
    };
    {
        auto store = SettingsStore::Open(_file);
        for (size_t i = 0; i < texts.size(); ++i) {
            store->SetString(texts[i], texts[(i + 1) % texts.size()]);
            store->SetInt("int" + texts[i], static_cast<int>(i));
        }
    }
    auto store = SettingsStore::Open(_file);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store->GetString(texts[i], "missing"), texts[(i + 1) % texts.size()]) << "key " << texts[i];
        EXPECT_EQ(store->GetInt("int" + texts[i], -1), static_cast<int>(i)) << "key int" << texts[i];
    }
}

struct Damage {
    const char* Name;
    /// Spoils the database file at the given path (which holds a good database with key "old").
    void (*Apply)(const fs::path& file);
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.Name; }

std::string GoodDatabaseBytes(const fs::path& file)
{
    return ReadFile(file).value_or("");
}

const Damage Damages[] = {
    {"RandomBytes",
     [](const fs::path& file) {
         std::mt19937 random(7);
         std::string garbage(8192, '\0');
         for (char& c : garbage)
             c = static_cast<char>(random());
         std::ofstream(file, std::ios::binary | std::ios::trunc) << garbage;
         // A stale log beside the garbage must leave with it, not be replayed into the fresh file.
         std::ofstream(file.string() + "-wal", std::ios::binary | std::ios::trunc) << garbage.substr(0, 4096);
     }},
    {"TruncatedHeader",
     [](const fs::path& file) {
         std::string bytes = GoodDatabaseBytes(file);
         std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, 40);
     }},
    {"TruncatedAfterHeader",
     [](const fs::path& file) {
         std::string bytes = GoodDatabaseBytes(file);
         std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, 100);
     }},
    {"OverwrittenPages",
     [](const fs::path& file) {
         std::string bytes = GoodDatabaseBytes(file);
         for (size_t i = 100; i < bytes.size(); i += 7)
             bytes[i] = static_cast<char>(0xA5);
         std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
     }},
    {"ForeignSchema",
     [](const fs::path& file) {
         fs::remove(file);
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE settings (name TEXT, payload BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

class SettingsStoreDamage : public SettingsStoreFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(SettingsStoreDamage, DamagedFileIsMovedAsideAndTheStoreStartsFresh)
{
    {
        auto store = SettingsStore::Open(_file);
        store->SetString("old", "value");
        store->Commit();
    }
    ASSERT_FALSE(fs::exists(_file.string() + "-wal")) << "a clean close leaves the whole database in one file";
    GetParam().Apply(_file);
    const std::string damaged = ReadFile(_file).value();
    const std::optional<std::string> damagedWal = ReadFile(_file.string() + "-wal");

    LogCapture log;
    auto store = SettingsStore::Open(_file);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("old"));

    auto aside = AsideFiles();
    ASSERT_FALSE(aside.empty());
    const fs::path moved = aside.front();
    EXPECT_TRUE(std::regex_match(moved.filename().string(), std::regex(R"(settings\.db\.corrupt-\d{8}T\d{6}Z)")))
        << moved;
    EXPECT_TRUE(ReadFile(moved) == damaged) << "the damaged file is kept as it was";
    for (auto& file : aside)
        EXPECT_TRUE(file == moved || file.string().starts_with(moved.string() + "-")) << file;
    if (damagedWal) {
        EXPECT_TRUE(ReadFile(moved.string() + "-wal") == damagedWal) << "the log leaves with its database";
    }

    auto entries = log.Entries();
    auto error = std::find_if(entries.begin(), entries.end(), [](auto& e) { return e.Level == LogLevel::Error; });
    ASSERT_NE(error, entries.end());
    EXPECT_NE(error->Message.find(_file.string()), std::string::npos) << error->Message;
    EXPECT_NE(error->Message.find(moved.string()), std::string::npos) << error->Message;

    store->SetInt("fresh", 1);
    store.reset();
    EXPECT_EQ(SettingsStore::Open(_file)->GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Damages, SettingsStoreDamage, ::testing::ValuesIn(Damages),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SettingsStoreFile, EveryDamagedFileKeepsItsOwnCopy)
{
    for (int i = 0; i < 2; ++i) {
        WriteBytes(_file, "not a database, attempt " + std::to_string(i) + std::string(600, 'x'));
        SettingsStore::Open(_file);
    }
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadFile(aside[0]), ReadFile(aside[1]));
}

TEST_F(SettingsStoreFile, UnreadableRowsAreSkippedWithAWarning)
{
    SettingsStore::Open(_file)->SetInt("good", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(_file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES ('textAsInt', 0, 'abc'), ('tooBig', 0, 5000000000), "
                           "('unknownKind', 9, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    auto store = SettingsStore::Open(_file);
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->HasKey("textAsInt"));
    EXPECT_FALSE(store->HasKey("tooBig"));
    EXPECT_FALSE(store->HasKey("unknownKind"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ignored 3 unreadable value(s)"));
    EXPECT_TRUE(AsideFiles().empty()) << "one bad row is no reason to give up the others";
}

TEST_F(SettingsStoreFile, UnusableFolderKeepsSettingsInMemory)
{
    // A plain file where the folder should be: nothing can be created below it, even as root.
    WriteBytes(_folder / "blocked", "file");
    const fs::path file = _folder / "blocked" / "settings.db";

    LogCapture log;
    auto store = SettingsStore::Open(file);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, (_folder / "blocked").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "progress cannot be saved"));
    EXPECT_NE(store->Status().Problem, SaveProblem::None);

    store->SetInt("still", 3);
    store->Flush();
    EXPECT_TRUE(store->IsDirty()) << "nothing was written";
    EXPECT_EQ(store->GetInt("still"), 3);
}

TEST_F(SettingsStoreFile, FailedCommitKeepsTheChangesAndRetries)
{
    auto store = SettingsStore::Open(_file);
    store->SetInt("a", 1);
    store->Commit();

    // Another process holding the write lock makes our commits fail until it lets go.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    store->SetInt("a", 2);
    store->SetString("b", "x");
    store->Commit();
    store->Commit();
    EXPECT_TRUE(store->IsDirty());
    auto entries = log.Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](auto& e) { return e.Level == LogLevel::Error; }), 1)
        << "a run of failures is reported once";
    EXPECT_TRUE(log.Contains(LogLevel::Error, _file.string()));

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store->Commit();
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(RowsSeenByOtherConnection(), (std::map<std::string, std::string>{{"a", "2"}, {"b", "x"}}));
}

TEST_F(SettingsStoreFile, CommittedValueSurvivesAKilledProcess)
{
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SettingsStore::Open(_file);
        store->SetInt("committed", 7);
        store->Commit();
        store->SetInt("uncommitted", 8);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The value is only in the write-ahead log: the killed process never got to checkpoint it.
    EXPECT_TRUE(fs::exists(_file.string() + "-wal"));

    LogCapture log;
    auto store = SettingsStore::Open(_file);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("committed"), 7);
    EXPECT_FALSE(store->HasKey("uncommitted"));
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(log.Entries().empty());
}

/// Conditions of the disk that say nothing about the save file itself.
struct DiskCondition {
    const char* Name;
    void (*Apply)(test::FaultyDisk& disk, const fs::path& file);
    SaveProblem Expected;
    /// Whether the values can still be read under it.
    bool Readable;
};

void PrintTo(const DiskCondition& condition, std::ostream* out) { *out << condition.Name; }

const DiskCondition DiskConditions[] = {
    {"DiskFull", [](test::FaultyDisk& disk, const fs::path&) { disk.SetFreeBytes(0); }, SaveProblem::DiskFull, true},
    {"ReadsFail", [](test::FaultyDisk& disk, const fs::path& file) { disk.FailReads(file); }, SaveProblem::IoError,
     false},
    {"CannotOpen", [](test::FaultyDisk& disk, const fs::path& file) { disk.RefuseOpen(file); }, SaveProblem::NoAccess,
     false},
};

class SettingsStoreDiskCondition : public SettingsStoreFile, public ::testing::WithParamInterface<DiskCondition> {};

TEST_P(SettingsStoreDiskCondition, KeepsTheFileWhereItIsAndSaysWhy)
{
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "left by a killed process" : "closed cleanly");
        fs::remove_all(_file.parent_path());
        MakeSave(killed);
        const auto before = SaveFiles();
        {
            std::optional<test::FaultyDisk> disk(std::in_place);
            GetParam().Apply(*disk, _file);
            LogCapture log;
            auto store = SettingsStore::Open(_file);
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_EQ(store->Status().Problem, GetParam().Expected);
            EXPECT_TRUE(log.Contains(LogLevel::Error, _file.string()));
            EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(Describe(GetParam().Expected))));
            if (GetParam().Readable) {
                EXPECT_EQ(store->GetString("old"), "value");
                EXPECT_EQ(store->GetString("later", "lost"), killed ? "committed" : "lost");
            }
            store->SetString("new", "unsaved");
            store->Flush();
            EXPECT_TRUE(store->IsDirty());
            EXPECT_TRUE(AsideFiles().empty());
        }
        EXPECT_TRUE(AsideFiles().empty());
        EXPECT_TRUE(fs::exists(_file));
        auto store = SettingsStore::Open(_file);
        EXPECT_EQ(store->GetString("old"), "value") << "the save is still there once the disk is well";
        EXPECT_EQ(store->GetString("later", "lost"), killed ? "committed" : "lost");
        if (!GetParam().Readable) {
            EXPECT_FALSE(store->HasKey("new")) << "a save that could not be read is never written over";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Conditions, SettingsStoreDiskCondition, ::testing::ValuesIn(DiskConditions),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SettingsStoreFile, FullDiskAtStartSavesOnceSpaceReturns)
{
    MakeSave(false);
    test::FaultyDisk disk;
    disk.SetFreeBytes(0);
    {
        auto store = SettingsStore::Open(_file);
        EXPECT_EQ(store->GetString("old"), "value");
        EXPECT_EQ(store->Status().Problem, SaveProblem::DiskFull);
        store->SetString("new", "made while full");
        store->Commit();
        EXPECT_TRUE(store->IsDirty());

        disk.SetFreeBytes(test::FaultyDisk::Unlimited);
        for (int frame = 0; frame < 60 && store->IsDirty(); ++frame)
            store->Commit();
        EXPECT_FALSE(store->IsDirty()) << "saving resumes within a second of frames";
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->Status().Problem, SaveProblem::None);
    }
    auto store = SettingsStore::Open(_file);
    EXPECT_EQ(store->GetString("old"), "value");
    EXPECT_EQ(store->GetString("new"), "made while full");
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SettingsStoreFile, NearlyFullDiskKeepsEveryCommit)
{
    test::FaultyDisk disk;
    auto store = SettingsStore::Open(_file);
    for (int i = 0; i < 50; ++i)
        store->SetString("key" + std::to_string(i), std::string(40, 'x'));
    store->Commit();
    // Less room than the log would take if it grew unchecked, more than one commit needs.
    disk.SetFreeBytes(40 * 1024);
    int failed = 0;
    constexpr int Commits = 3000;
    for (int i = 0; i < Commits; ++i) {
        store->SetString("Currency", std::to_string(i) + ".5");
        store->SetInt("Counter", i);
        store->Commit();
        failed += store->IsDirty() ? 1 : 0;
    }
    EXPECT_EQ(failed, 0);
    EXPECT_GT(disk.RefusedWrites(), 0) << "the log did reach the end of the free space";
    EXPECT_EQ(store->Status().Problem, SaveProblem::None);
    store.reset();
    EXPECT_EQ(SettingsStore::Open(_file)->GetInt("Counter"), Commits - 1);
}

TEST_F(SettingsStoreFile, WriteAheadLogStaysSmall)
{
    auto store = SettingsStore::Open(_file);
    std::uintmax_t largest = 0;
    for (int i = 0; i < 3000; ++i) {
        store->SetString("Currency", std::to_string(i));
        store->SetString("key" + std::to_string(i % 300), std::string(100, 'y'));
        store->Commit();
        largest = std::max(largest, fs::file_size(_file.string() + "-wal"));
    }
    // The limit, plus the frames of the commit that crossed it.
    EXPECT_LE(largest, (SettingsStore::WalCheckpointPages + 8) * 4096u);
}

TEST_F(SettingsStoreFile, FailingSavesAreReportedUntilTheFirstSuccess)
{
    test::FaultyDisk disk;
    auto store = SettingsStore::Open(_file);
    store->SetInt("a", 1);
    store->Flush();
    disk.SetFreeBytes(0);

    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        store->SetInt("a", 2 + frame);
        store->Commit();
        EXPECT_TRUE(store->IsDirty());
        EXPECT_EQ(store->Status().Problem, SaveProblem::DiskFull);
    }
    auto entries = log.Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](auto& e) { return e.Level == LogLevel::Error; }), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the disk is full"));

    disk.SetFreeBytes(test::FaultyDisk::Unlimited);
    store->Commit();
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(store->Status().Problem, SaveProblem::None);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "again after 3 failed attempt(s)"));
}

TEST_F(SettingsStoreFile, ShortSpaceAtQuitStillKeepsTheNewestState)
{
    {
        test::FaultyDisk disk;
        auto store = SettingsStore::Open(_file);
        for (int i = 0; i < 20; ++i) {
            store->SetInt("Counter", i);
            store->Commit();
        }
        // The log holds the last commits; its room is all the disk has left.
        disk.SetFreeBytes(0);
        store->SetInt("Counter", 99);
    }
    EXPECT_EQ(SettingsStore::Open(_file)->GetInt("Counter"), 99);
}

using test::RunUnprivileged;

TEST_F(SettingsStoreFile, ReadOnlyFolderIsReadAndNeverWritten)
{
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "left by a killed process" : "closed cleanly");
        fs::remove_all(_file.parent_path());
        MakeSave(killed);
        for (auto& entry : fs::directory_iterator(_file.parent_path()))
            fs::permissions(entry.path(), fs::perms(0444));
        fs::permissions(_file.parent_path(), fs::perms(0555));
        const auto before = SaveFiles();

        EXPECT_TRUE(RunUnprivileged([&] {
            LogCapture log;
            auto store = SettingsStore::Open(_file);
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_EQ(store->Status().Problem, SaveProblem::ReadOnly);
            EXPECT_EQ(store->GetString("old"), "value");
            EXPECT_EQ(store->GetString("later", "lost"), killed ? "committed" : "lost");
            EXPECT_TRUE(log.Contains(LogLevel::Error, "the save folder is read-only"));
            EXPECT_FALSE(log.Contains(LogLevel::Error, "damaged"));
            store->SetString("new", "unsaved");
            store->Flush();
            EXPECT_TRUE(store->IsDirty());
        }));
        fs::permissions(_file.parent_path(), fs::perms(0755));
        EXPECT_TRUE(AsideFiles().empty());
        EXPECT_EQ(SaveFiles(), before);
    }
}

TEST_F(SettingsStoreFile, UnreadableFileIsLeftWhereItIs)
{
    MakeSave(false);
    fs::permissions(_file, fs::perms::none);
    // Anyone may write the folder: moving the file aside or replacing it would be possible.
    fs::permissions(_file.parent_path(), fs::perms(0777));
    const auto bytes = ReadFile(_file);

    EXPECT_TRUE(RunUnprivileged([&] {
        LogCapture log;
        auto store = SettingsStore::Open(_file);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->Status().Problem, SaveProblem::NoAccess);
        EXPECT_FALSE(log.Contains(LogLevel::Error, "damaged"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the file as it is"));
        store->SetString("new", "unsaved");
        store->Flush();
    }));
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(ReadFile(_file), bytes);
    fs::permissions(_file, fs::perms(0644));
    EXPECT_EQ(SettingsStore::Open(_file)->GetString("old"), "value");
}

} // namespace
} // namespace civic::engine
