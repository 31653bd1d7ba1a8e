/*
 * Checks how game progress travels between the static SaveManager calls and the key/value settings
 * store beneath them. Most tests write through one side and read through the other, which pins
 * down both the key names and the stored form. Reading is forgiving: an absent key gives a default
 * in silence, while a damaged or out-of-range value gives a usable one plus a warning. The
 * fixture's `log` keeps growing during a test, so loops that count warnings clear it on each pass.
 * The restart test does without the fixture and runs two apps in turn over one folder.
 */
#include "game/save/SaveManager.hpp"

#include "engine/Application.hpp"
#include "engine/Settings.hpp"
#include "engine/SettingsStore.hpp"
#include "support/TestApp.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace civic::game {
namespace {

using engine::LogLevel;
using engine::Settings;
using namespace std::chrono;

/// Stands in for a data asset: anything whose GUID renders as its identifier text.
struct FakeAsset {
    // Mirrors the two calls that the asset overloads depend on, GUID() and then ID(), so no real
    // asset has to be loaded.
    struct Guid {
        std::string Text;
        const std::string& ID() const { return Text; }
    };
    Guid Id;
    const Guid& GUID() const { return Id; }
};

// Adds nothing to its base, which supplies App() and `log`; it gives these tests their suite name.
class SaveManagerTest : public test::AppTest {};

TEST_F(SaveManagerTest, FreshInstallStartsWithTheDocumentedDefaults)
{
    EXPECT_EQ(SaveManager::GetCurrency(), 3.0);
    EXPECT_EQ(SaveManager::GetStars(), 0.0);
    EXPECT_EQ(SaveManager::GetGems(), 0);
    EXPECT_EQ(SaveManager::GetHints(), 5);
    EXPECT_EQ(SaveManager::GetMagnets(), 5);
    // The second argument is the highest value the caller accepts. With nothing stored, level and
    // slot count start at 1 but acquired stars at 0, the low end of each range.
    EXPECT_EQ(SaveManager::GetStationLevel("s", 10), 1);
    EXPECT_EQ(SaveManager::GetStationSlotCount("s", 3), 1);
    EXPECT_EQ(SaveManager::GetAcquiredStars("s", 3), 0);
    EXPECT_FALSE(SaveManager::IsStationBought("s"));
    EXPECT_FALSE(SaveManager::IsZoneUnlocked("s"));
    EXPECT_FALSE(SaveManager::IsAreaBought("a"));
    EXPECT_FALSE(SaveManager::IsUpgradeItemPurchased("u"));
    EXPECT_FALSE(SaveManager::IsTaskCompleted("t"));
    EXPECT_EQ(SaveManager::GetTaskProgress("t"), 0);
    // The one flag in this list that reads true when absent, which is why passing the first launch
    // has to store a 0 and not a 1.
    EXPECT_TRUE(SaveManager::IsFirstTime());
    EXPECT_FALSE(SaveManager::IsTutorialPassed());
    EXPECT_FALSE(SaveManager::GetHiddenObjectsTutorialPassed());
    EXPECT_FALSE(SaveManager::IsMusicMuted());

    // An absent login time reads as the current time, so the clock is set by hand to make an exact
    // comparison possible.
    App().Wall().Set(sys_days(2026y / December / 23) + 12h);
    EXPECT_EQ(SaveManager::GetLastLoginTime(), App().Wall().UtcNow());

    // These two checks come last so that they cover all the reads above.
    EXPECT_TRUE(log.Entries().empty()) << "absent keys are not a problem worth reporting";
    EXPECT_FALSE(App().Settings().IsDirty()) << "reading writes nothing";
}

TEST_F(SaveManagerTest, EveryWriteLandsUnderItsKey)
{
    // The lambdas below hold this object by reference, so it must outlive the table.
    const FakeAsset asset{{"0123456789abcdef0123456789abcdef"}};
    const std::string guid = asset.Id.Text;
    struct Case {
        std::string Key;
        std::function<void()> Write;
        int Stored;
    };
    // Keys made of a prefix and an identifier appear with both plain text and asset identifiers.
    // In the Gems row the cast cuts 2.9 to 2 before SaveManager is called, so the 2 says nothing
    // about rounding inside it.
    const Case cases[] = {
        {"IsStationBought_st1", [] { SaveManager::SetStationBought("st1"); }, 1},
        {"StationLevel_st1", [] { SaveManager::SetStationLevel("st1", 7); }, 7},
        {"StationSlotCount_st1", [] { SaveManager::SetStationSlotCount("st1", 3); }, 3},
        {"AcquiredStars_st1", [] { SaveManager::SetAcquiredStars("st1", 4); }, 4},
        {"IsZoneUnlocked_st1", [] { SaveManager::SetZoneUnlocked("st1"); }, 1},
        {"UpgradeItemData_" + guid, [&] { SaveManager::SaveUpgradeItem(asset); }, 1},
        {"TaskData_" + guid, [&] { SaveManager::SaveTaskCompleted(asset); }, 1},
        {"TaskProgress_" + guid, [&] { SaveManager::SaveTaskProgress(asset, 12); }, 12},
        {"AreasKey_" + guid, [&] { SaveManager::SetAreaBought(asset); }, 1},
        {"Gems", [] { SaveManager::UpdateGems(static_cast<int>(2.9)); }, 2},
        {"IsFirstTime", [] { SaveManager::SetFirstTimePassed(); }, 0},
        {"IsMusicMuted", [] { SaveManager::SetMusicSettings(true); }, 1},
        {"IsTutorialPassed", [] { SaveManager::SetTutorialPassed(); }, 1},
        {"IsHiddenObjectsPassed", [] { SaveManager::SetHiddenObjectsTutorialPassed(); }, 1},
        {"HintKey", [] { SaveManager::SetHints(9); }, 9},
        {"MagnetKey", [] { SaveManager::SetMagnets(8); }, 8},
    };
    auto& store = App().Settings();
    for (const auto& c : cases) {
        // Emptying the store before each write proves that this row created the key, not an
        // earlier one.
        store.DeleteAll();
        c.Write();
        EXPECT_TRUE(store.HasKey(c.Key)) << c.Key;
        // No row expects -100, so a missing value cannot pass for a stored one.
        EXPECT_EQ(store.GetInt(c.Key, -100), c.Stored) << c.Key;
    }

    // The table covers only muting. Unmuting must store a 0 and not just leave the key out, and
    // the fallback of -1 tells the two apart.
    store.DeleteAll();
    SaveManager::SetMusicSettings(false);
    EXPECT_EQ(store.GetInt("IsMusicMuted", -1), 0);
}

TEST_F(SaveManagerTest, FlagsAreTrueOnlyWhenStoredAsOne)
{
    const FakeAsset asset{{"g"}};
    const std::pair<std::string, std::function<bool()>> flags[] = {
        {"IsStationBought_g", [] { return SaveManager::IsStationBought("g"); }},
        {"IsZoneUnlocked_g", [] { return SaveManager::IsZoneUnlocked("g"); }},
        {"UpgradeItemData_g", [&] { return SaveManager::IsUpgradeItemPurchased(asset); }},
        {"TaskData_g", [&] { return SaveManager::IsTaskCompleted(asset); }},
        {"AreasKey_g", [&] { return SaveManager::IsAreaBought(asset); }},
        {"IsFirstTime", [] { return SaveManager::IsFirstTime(); }},
        {"IsMusicMuted", [] { return SaveManager::IsMusicMuted(); }},
        {"IsTutorialPassed", [] { return SaveManager::IsTutorialPassed(); }},
        {"IsHiddenObjectsPassed", [] { return SaveManager::GetHiddenObjectsTutorialPassed(); }},
    };
    for (const auto& [key, read] : flags) {
        // Read before anything is stored under this key, because the default differs: IsFirstTime
        // gives true and the other flags false.
        const bool whenAbsent = read();
        // The values 2 and -1 rule out a reader that takes any non-zero number as true.
        for (int stored : {0, 1, 2, -1}) {
            Settings::SetInt(key, stored);
            EXPECT_EQ(read(), stored == 1) << key << " = " << stored;
        }
        // A value of another type counts as absent.
        Settings::SetString(key, "1");
        // For IsFirstTime the text reads as true and for the others as false, so the result
        // follows the default and not the text.
        EXPECT_EQ(read(), whenAbsent) << key << " holding the text \"1\"";
    }
}

TEST_F(SaveManagerTest, AmountsAreStoredAsShortestRoundTripText)
{
    // Each text is the shortest that reads back as the same double. 123456789012345678 has no
    // exact double; the nearest is 123456789012345680, hence that text. The last two rows are the
    // largest finite double and the smallest positive one.
    const std::pair<double, const char*> cases[] = {
        {3, "3"},
        {0, "0"},
        {0.1, "0.1"},
        {1e30, "1e+30"},
        {123456789012345678.0, "123456789012345680"},
        {1234567.0, "1234567"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
    };
    for (auto [amount, text] : cases) {
        SaveManager::UpdateCurrency(amount);
        SaveManager::UpdateStars(amount);
        // Stars are stored under "Keys", so a search for a key named after stars finds nothing.
        EXPECT_EQ(Settings::GetString("Currency"), text);
        EXPECT_EQ(Settings::GetString("Keys"), text);
        // Exact equality is intended here: a tolerance would hide a lost last digit.
        EXPECT_EQ(SaveManager::GetCurrency(), amount) << text;
        EXPECT_EQ(SaveManager::GetStars(), amount) << text;
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveManagerTest, StoredAmountTextIsReadInAnyStandardForm)
{
    // Spaces around the number, a leading plus, a missing leading digit and leading zeros are all
    // accepted, and "007" is decimal 7. "-0" compares equal to 0 and is not below it, so it brings
    // no range warning.
    const std::pair<const char*, double> readable[] = {
        {"1e+30", 1e30}, {"1E30", 1e30}, {"2.5e-3", 0.0025}, {" 42 ", 42}, {"+2", 2},
        {".5", 0.5},     {"-0", 0},      {"12.50", 12.5},   {"007", 7},
    };
    for (auto [text, amount] : readable) {
        Settings::SetString("Currency", text);
        EXPECT_EQ(SaveManager::GetCurrency(), amount) << text;
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveManagerTest, UnreadableAmountTextReadsAsTheDefaultWithAWarning)
{
    // The whole text must be a finite number: "1 2" and "3$" do not read as 1 or 3. "1e999" has
    // the right form but overflows a double, and the empty text counts as damaged, not as absent.
    for (const char* text : {"abc", "1,5", "", "1e999", "nan", "inf", "-inf", "0x10", "1 2", "+-1", "3$"}) {
        log.Clear();
        Settings::SetString("Currency", text);
        // Both keys get the same text because their fallbacks differ, 3 for currency and 0 for
        // stars.
        Settings::SetString("Keys", text);
        EXPECT_EQ(SaveManager::GetCurrency(), 3.0) << text;
        EXPECT_EQ(SaveManager::GetStars(), 0.0) << text;
        const auto warning = [&](const char* key, const char* fallback) {
            return fmt::format("SaveManager: stored value of '{}' is not a number: '{}'; using {}", key, text,
                               fallback);
        };
        EXPECT_EQ(log.Count(LogLevel::Warning, warning("Currency", "3")), 1) << text;
        EXPECT_EQ(log.Count(LogLevel::Warning, warning("Keys", "0")), 1) << text;
    }
}

TEST_F(SaveManagerTest, NumbersOutOfTheirRangeAreClampedWithAWarningNamingTheKey)
{
    struct Row {
        const char* Key;
        std::function<void()> Store;
        // Gives a double so that whole numbers and amounts can share one table; every int converts
        // exactly.
        std::function<double()> Read;
        double Expected;
        const char* Warning;
    };
    // The two amounts have only a lower limit, so their warning says "below 0", while whole
    // numbers name both ends of the range. The result is the nearest end, not the default: level
    // 999 with a maximum of 25 gives 25, and slot count 0 gives 1.
    const Row rows[] = {
        {"Currency", [] { Settings::SetString("Currency", "-0.5"); }, [] { return SaveManager::GetCurrency(); }, 0,
         "SaveManager: stored value of 'Currency' is -0.5, below 0; using 0"},
        {"Keys", [] { Settings::SetString("Keys", "-7"); }, [] { return SaveManager::GetStars(); }, 0,
         "SaveManager: stored value of 'Keys' is -7, below 0; using 0"},
        {"Gems", [] { Settings::SetInt("Gems", -3); }, [] { return double(SaveManager::GetGems()); }, 0,
         "SaveManager: stored value of 'Gems' is -3, outside 0 to 2147483647; using 0"},
        {"HintKey", [] { Settings::SetInt("HintKey", -1); }, [] { return double(SaveManager::GetHints()); }, 0,
         "SaveManager: stored value of 'HintKey' is -1, outside 0 to 2147483647; using 0"},
        {"MagnetKey", [] { Settings::SetInt("MagnetKey", -2); }, [] { return double(SaveManager::GetMagnets()); }, 0,
         "SaveManager: stored value of 'MagnetKey' is -2, outside 0 to 2147483647; using 0"},
        {"TaskProgress_t", [] { Settings::SetInt("TaskProgress_t", -4); },
         [] { return double(SaveManager::GetTaskProgress("t")); }, 0,
         "SaveManager: stored value of 'TaskProgress_t' is -4, outside 0 to 2147483647; using 0"},
        {"StationLevel_s", [] { Settings::SetInt("StationLevel_s", 999); },
         [] { return double(SaveManager::GetStationLevel("s", 25)); }, 25,
         "SaveManager: stored value of 'StationLevel_s' is 999, outside 1 to 25; using 25"},
        {"StationSlotCount_s", [] { Settings::SetInt("StationSlotCount_s", 0); },
         [] { return double(SaveManager::GetStationSlotCount("s", 3)); }, 1,
         "SaveManager: stored value of 'StationSlotCount_s' is 0, outside 1 to 3; using 1"},
        {"AcquiredStars_s", [] { Settings::SetInt("AcquiredStars_s", 7); },
         [] { return double(SaveManager::GetAcquiredStars("s", 2)); }, 2,
         "SaveManager: stored value of 'AcquiredStars_s' is 7, outside 0 to 2; using 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Key);
        log.Clear();
        row.Store();
        // The read must come before the count, since the bad value was stored straight through
        // Settings and SaveManager first meets it here.
        EXPECT_EQ(row.Read(), row.Expected);
        EXPECT_EQ(log.Count(LogLevel::Warning, row.Warning), 1);
    }
}

TEST_F(SaveManagerTest, NonFiniteAmountKeepsTheLastGoodValue)
{
    // A good value goes in first and differs from the default of 3, so a refused save can be told
    // from an erased one.
    SaveManager::UpdateCurrency(250);
    SaveManager::UpdateCurrency(std::numeric_limits<double>::quiet_NaN());
    SaveManager::UpdateStars(4);
    SaveManager::UpdateStars(std::numeric_limits<double>::infinity());
    EXPECT_EQ(SaveManager::GetCurrency(), 250);
    EXPECT_EQ(SaveManager::GetStars(), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not saving 'Currency'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not saving 'Keys'"));
}

TEST_F(SaveManagerTest, LastLoginTimeIsIsoUtcTextFromTheHostClock)
{
    const auto login = sys_days(2026y / December / 23) + 12h + 34min + 56s + 250ms;
    App().Wall().Set(login);
    SaveManager::SaveLastLoginTime();
    // The fraction drops its trailing zero: 250 ms becomes ".25".
    EXPECT_EQ(Settings::GetString("LastLoginTime"), "2026-12-23T12:34:56.25Z");

    // Moving the clock on by a day separates the stored time from the fallback, which would be the
    // current time.
    App().Wall().Set(login + 24h);
    EXPECT_EQ(SaveManager::GetLastLoginTime(), login);
    Settings::SetString("LastLoginTime", "2026-12-23T14:34:56+02:00");
    // 14:34:56 at two hours ahead is 12:34:56 UTC. That text has no fraction, so it lies 250 ms
    // before `login`.
    EXPECT_EQ(SaveManager::GetLastLoginTime(), login - 250ms);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveManagerTest, UnreadableLastLoginTimeReadsAsNowWithAWarning)
{
    const auto now = sys_days(2026y / December / 23) + 8h;
    App().Wall().Set(now);
    // The first is how a culture-dependent text form would have written it.
    for (const char* text : {"12/23/2026 12:34:56 PM", "", "2026-02-30T00:00:00Z"}) {
        log.Clear();
        Settings::SetString("LastLoginTime", text);
        EXPECT_EQ(SaveManager::GetLastLoginTime(), now) << text;
        EXPECT_EQ(log.Count(LogLevel::Warning,
                            fmt::format("SaveManager: stored value of 'LastLoginTime' is not a UTC date and time: "
                                        "'{}'; using the current time",
                                        text)),
                  1)
            << text;
    }
}

TEST(SaveManager, ProgressSurvivesARestartOfTheGame)
{
    // Declared outside the inner block so that the folder outlives both apps.
    test::TempDir folder;
    {
        test::TestApp app({}, folder.Path());
        SaveManager::UpdateCurrency(1e30);
        SaveManager::SetStationLevel("st1", 12);
        SaveManager::SetFirstTimePassed();
        // Only one frame runs after the writes, so they must reach the folder in that frame or as
        // the app closes.
        app->StepFrames(1);
    }
    test::TestApp app({}, folder.Path());
    EXPECT_EQ(SaveManager::GetCurrency(), 1e30);
    EXPECT_EQ(SaveManager::GetStationLevel("st1", 25), 12);
    // An absent key would read as true, so false shows that the stored 0 came back.
    EXPECT_FALSE(SaveManager::IsFirstTime());
}

} // namespace
} // namespace civic::game
