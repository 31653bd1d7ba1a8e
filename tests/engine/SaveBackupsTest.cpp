/*
 * Checks how copies of the settings database and its companion documents are made, listed, looked
 * up, thinned out and put back. Tests commit values to a store, back it up at chosen times, and
 * then open the copies or the restored files as separate stores to see what is really on disk.
 * Damage is simulated by overwriting bytes of a closed file. The last test goes through a whole
 * application to see when it makes backups by itself.
 */
#include "engine/SaveBackups.hpp"

#include "engine/Files.hpp"
#include "engine/IsoTime.hpp"
#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <regex>

namespace civic::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using TimePoint = std::chrono::system_clock::time_point;

// A fixed base for all backup times, so the folder names and the lookups can be compared exactly.
// The dereference relies on the text being a valid time.
const TimePoint Noon = *ParseIsoTime("2026-12-23T12:00:00Z");

class SaveBackupsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    /// Opens the settings database of the data folder, with the backups to restore from.
    std::unique_ptr<SettingsStore> OpenStore() { return SettingsStore::Open(_file, &_backups); }

    /// The value `key` has in a backup's copy of the settings.
    static int ValueIn(const SaveBackups::Backup& backup, std::string_view key)
    {
        // Opened without backups, so the value can only come from this copy and not from a
        // restore. A missing key reads as -1, which no test stores.
        return SettingsStore::Open(backup.Folder / SaveBackups::SettingsFileName)->GetInt(key, -1);
    }

    /// A save whose cash went through `backedUp` (each value backed up an hour after the one before, from
    /// noon) and then became `last`, closed.
    void SaveWithBackups(std::initializer_list<int> backedUp, int last)
    {
        // The store lives only as long as this function. The last value has no Commit of its own:
        // closing the store writes it, so the files can be damaged or replaced afterwards with
        // nothing holding them open.
        auto store = OpenStore();
        TimePoint time = Noon;
        for (int cash : backedUp) {
            store->SetInt("Cash", cash);
            store->Commit();
            ASSERT_TRUE(_backups.Make(*store, time));
            time += 1h;
        }
        store->SetInt("Cash", last);
    }

    // Overwrites every seventh byte from offset 100 on and keeps the length, so the file is
    // damaged inside rather than cut short. A file of 100 bytes or fewer would come out unchanged.
    static void Spoil(const fs::path& file)
    {
        std::string bytes = ReadFile(file).value();
        for (size_t i = 100; i < bytes.size(); i += 7)
            bytes[i] = static_cast<char>(0xA5);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    // The members below are initialised in the order of declaration and each needs an earlier one,
    // so the temporary folder must stay first. It is also destroyed last.
    test::TempDir _temp;
    const fs::path _folder = _temp.Path();
    const fs::path _file = _folder / SaveBackups::SettingsFileName;
    SaveBackups _backups{_folder};
};

TEST_F(SaveBackupsTest, KeepsTheNewestFiveCompleteBackups)
{
    auto store = OpenStore();
    // Seven backups with room for five: hours 0 and 1 are dropped. The backup of hour 7 further
    // down pushes out hour 2, which leaves 7, 6, 5, 4 and 3, newest first.
    for (int hour = 0; hour < 7; ++hour) {
        store->SetInt("Hour", hour);
        store->Commit();
        ASSERT_TRUE(_backups.Make(*store, Noon + std::chrono::hours(hour)));
    }
    // What a crash in the middle of a backup leaves: never listed, removed by the next backup.
    fs::create_directories(_backups.Folder() / "20261224T000000Z.partial");
    std::ofstream(_backups.Folder() / "20261224T000000Z.partial" / "settings.db") << "half";
    EXPECT_EQ(_backups.List().size(), 5u);

    store->SetInt("Hour", 7);
    store->Commit();
    ASSERT_TRUE(_backups.Make(*store, Noon + 7h));
    auto backups = _backups.List();
    ASSERT_EQ(backups.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(backups[i].Time, Noon + std::chrono::hours(7 - i));
        EXPECT_EQ(ValueIn(backups[i], "Hour"), 7 - i);
    }
    EXPECT_EQ(backups.front().Stamp, "20261223T190000Z");
    EXPECT_FALSE(fs::exists(_backups.Folder() / "20261224T000000Z.partial"));
}

TEST_F(SaveBackupsTest, BackupsWithinOneSecondAreKeptInOrder)
{
    auto store = OpenStore();
    for (int i = 1; i <= 3; ++i) {
        store->SetInt("Try", i);
        store->Commit();
        // The times differ by 100 ms but fall in the same second, and a stamp holds whole seconds.
        // The first backup gets the plain stamp and the later ones "-2" and "-3", so the sequence
        // number keeps them apart and in order.
        ASSERT_TRUE(_backups.Make(*store, Noon + std::chrono::milliseconds(100 * i)));
    }
    auto backups = _backups.List();
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_EQ(backups[0].Stamp, "20261223T120000Z-3");
    EXPECT_EQ(ValueIn(backups[0], "Try"), 3);
    EXPECT_EQ(backups[2].Stamp, "20261223T120000Z");

    // A full stamp names exactly one backup, and one without a suffix means sequence 1. An ISO
    // time names a second, so it gives the newest of the three, and an offset is converted first:
    // 13:00 at +01:00 is 12:00 UTC.
    EXPECT_EQ(_backups.Find("20261223T120000Z")->Sequence, 1);
    EXPECT_EQ(_backups.Find("20261223T120000Z-2")->Sequence, 2);
    EXPECT_EQ(_backups.Find("2026-12-23T12:00:00Z")->Sequence, 3) << "a plain time finds the newest of its second";
    EXPECT_EQ(_backups.Find("2026-12-23T13:00:00+01:00")->Sequence, 3);
    for (const char* unknown : {"2026-12-23T12:00:01Z", "20261223T120000Z-4", "yesterday", ""})
        EXPECT_FALSE(_backups.Find(unknown)) << unknown;
}

TEST_F(SaveBackupsTest, DamagedStoreIsRestoredFromTheNewestSoundBackup)
{
    // Leaves a backup with 100 at noon, one with 200 an hour later, and 300 in the live file.
    SaveWithBackups({100, 200}, 300);
    const fs::path newest = _backups.List().front().Folder / SaveBackups::SettingsFileName;
    // With the newest backup damaged too, the restore has to pass over 200 and fall back to 100.
    // The warning that names this file shows that it was tried.
    Spoil(newest);
    Spoil(_file);

    LogCapture log;
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("Cash"), 100);
    EXPECT_EQ(store->Status().RestoredFrom, Noon);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->IsDirty()) << "the restored values are in the new file at once";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, newest.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "restored the settings from the backup"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "2026-12-23T12:00:00Z"));
    store.reset();

    // Opened without backups this time, so 100 must come from the repaired file itself and not
    // from a second restore.
    EXPECT_EQ(SettingsStore::Open(_file)->GetInt("Cash"), 100);
    int aside = 0;
    for (auto& entry : fs::directory_iterator(_folder))
        aside += std::regex_match(entry.path().filename().string(),
                                  std::regex(R"(settings\.db\.corrupt-\d{8}T\d{6}Z)"));
    EXPECT_EQ(aside, 1) << "the damaged file is kept";
}

TEST_F(SaveBackupsTest, RestorePutsABackupBackAndKeepsWhatItReplaced)
{
    // Must come before the backup is made: only listed files are copied along with the settings.
    _backups.IncludeFile("inventory.json");
    ASSERT_TRUE(ReplaceFile(_folder / "inventory.json", "{\"cards\": 1}"));
    SaveWithBackups({1}, 2);
    ASSERT_TRUE(ReplaceFile(_folder / "inventory.json", "{\"cards\": 2}"));
    const auto backup = _backups.Find("2026-12-23T12:00:00Z");
    ASSERT_TRUE(backup);
    EXPECT_EQ(ReadFile(backup->Folder / "inventory.json"), "{\"cards\": 1}");

    std::string error;
    // Two hours after noon is 14:00, and that time ends up in the names of the files set aside.
    // The replaced settings (Cash 2) and document stay readable under those names.
    ASSERT_TRUE(_backups.Restore(*backup, Noon + 2h, &error)) << error;
    EXPECT_EQ(SettingsStore::Open(_file)->GetInt("Cash"), 1);
    EXPECT_EQ(ReadFile(_folder / "inventory.json"), "{\"cards\": 1}");
    EXPECT_EQ(ReadFile(_folder / "inventory.json.before-restore-20261223T140000Z"), "{\"cards\": 2}");
    EXPECT_EQ(SettingsStore::Open(_folder / "settings.db.before-restore-20261223T140000Z")->GetInt("Cash"), 2);
}

TEST_F(SaveBackupsTest, RestoringADamagedBackupChangesNothing)
{
    SaveWithBackups({1}, 2);
    const auto backup = _backups.List().front();
    Spoil(backup.Folder / SaveBackups::SettingsFileName);
    std::string error;
    // The backup is checked before anything is replaced, so a refusal leaves the live value at 2.
    EXPECT_FALSE(_backups.Restore(backup, Noon + 1h, &error));
    EXPECT_NE(error.find("not sound"), std::string::npos) << error;
    EXPECT_EQ(SettingsStore::Open(_file)->GetInt("Cash"), 2);
}

TEST(ApplicationBackups, BackUpAtStartAndAfterEveryHourOfPlay)
{
    Log::SetConsoleEnabled(false);
    test::TestApp app;
    SaveBackups* backups = app->Backups();
    ASSERT_NE(backups, nullptr);
    EXPECT_EQ(backups->List().size(), 1u);

    // Half an hour of play adds nothing to the backup made at the start; the second half completes
    // the hour and adds one. Five more hours would make seven in all, but the list stops at the
    // number kept.
    app->Step(1800);
    EXPECT_EQ(backups->List().size(), 1u);
    app->Step(1800);
    EXPECT_EQ(backups->List().size(), 2u);
    for (int hour = 0; hour < 5; ++hour)
        app->Step(3600);
    EXPECT_EQ(backups->List().size(), static_cast<size_t>(SaveBackups::Kept));
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace civic::engine
