/*
 * Runs the game executable as a child process to check that progress can leave one data folder as
 * a save code and arrive in another. The fixture fills a source folder through the engine's own
 * store and file helpers, one process exports it to a text file, and another imports that file
 * into a destination folder. The tests then reopen the folders with the engine's classes and
 * compare. Stores are opened only for a moment, so the test holds none while a process works on
 * the same folder.
 */
#include "support/ProcessRun.hpp"
#include "support/TestApp.hpp"

#include "engine/Files.hpp"
#include "engine/SaveBackups.hpp"
#include "engine/SettingsStore.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace civic;

namespace {

namespace fs = std::filesystem;
using test::Quoted;

test::ProcessRun RunGame(const std::string& arguments) { return test::RunProcess(CIVIC_IDLE_EXE, arguments, 120); }

// The caller owns the store, so one used as a temporary is gone by the end of its statement.
std::unique_ptr<engine::SettingsStore> OpenStore(const fs::path& folder)
{
    return engine::SettingsStore::Open(folder / engine::SaveBackups::SettingsFileName);
}

/// Two data folders and a file for the code between them.
class SaveCodeCommandsTest : public ::testing::Test {
protected:
    test::TempDir from;
    test::TempDir to;
    test::TempDir work;
    // Members are initialised in the order they are declared, so work has to stay above this line.
    const fs::path code = work.Path() / "code.txt";

    void SetUp() override
    {
        auto store = OpenStore(from.Path());
        store->SetString("Currency", "123456.5");
        store->SetInt("Gems", 9);
        store->SetFloat("Stats.Ratio", 0.3f);
        store->SetInt("Settings.BatterySaver", 0); // the device's own, not progress
        store->Commit();
        // The mini-games' documents are progress too.
        ASSERT_TRUE(engine::ReplaceFile(from.Path() / "scene_upgrade.json", Book));
        ASSERT_TRUE(engine::ReplaceFile(from.Path() / "inventory.json", Cards));
    }

    static constexpr const char* Book = R"({"SceneIndex":1,"Unlocked":[0,2]})";
    static constexpr const char* Cards = R"({"Cards":[]})";

    test::ProcessRun Export() { return RunGame("--data-dir " + Quoted(from.Path()) + " --export-save " + Quoted(code)); }
    test::ProcessRun Import() { return RunGame("--data-dir " + Quoted(to.Path()) + " --import-save " + Quoted(code)); }
};

TEST_F(SaveCodeCommandsTest, ExportThenImportOnAFreshFolderGivesEveryValueBack)
{
    const auto exported = Export();
    ASSERT_EQ(exported.ExitCode, 0) << exported.Output;
    EXPECT_NE(exported.Output.find("Wrote the save code"), std::string::npos) << exported.Output;
    EXPECT_EQ(exported.Output.find("Seed:"), std::string::npos) << "no game was started";

    const auto imported = Import();
    ASSERT_EQ(imported.ExitCode, 0) << imported.Output;
    EXPECT_NE(imported.Output.find("Imported the save code"), std::string::npos) << imported.Output;

    auto source = OpenStore(from.Path())->Entries();
    // SetUp also stored Settings.BatterySaver, which must stay behind. Dropping that prefix leaves
    // Currency, Gems and Stats.Ratio, and comparing whole lists also shows that the import adds no
    // key of its own.
    std::erase_if(source, [](const auto& entry) { return entry.first.starts_with("Settings."); });
    EXPECT_EQ(OpenStore(to.Path())->Entries(), source);
    EXPECT_EQ(engine::ReadFile(to.Path() / "scene_upgrade.json"), Book);
    EXPECT_EQ(engine::ReadFile(to.Path() / "inventory.json"), Cards);
    // The replaced (empty) progress was backed up first.
    EXPECT_EQ(engine::SaveBackups(to.Path()).List().size(), 1u);
}

TEST_F(SaveCodeCommandsTest, RefusedCodesChangeNothing)
{
    ASSERT_EQ(Export().ExitCode, 0);
    std::string good = engine::ReadFile(code).value();
    {
        auto store = OpenStore(to.Path());
        store->SetInt("Gems", 1);
        store->Commit();
    }
    std::string damaged = good;
    // The new character always differs from the old one: an A turns into B, anything else into A.
    damaged[good.size() / 2] = damaged[good.size() / 2] == 'A' ? 'B' : 'A';
    struct Case {
        std::string Text;
        std::string Says;
    };
    // Each pass overwrites the code file, which is why the good code was read into memory first.
    // The destination is not reset, so a change made by one case would still show in the next.
    for (const Case& c : {Case{"just some words", "not a save code"}, Case{damaged, "damaged"},
                          Case{good.substr(0, good.size() / 3), "damaged"}}) {
        ASSERT_TRUE(engine::ReplaceFile(code, c.Text));
        const auto run = Import();
        EXPECT_EQ(run.ExitCode, 1) << run.Output;
        EXPECT_NE(run.Output.find(c.Says), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find("Nothing was changed."), std::string::npos) << run.Output;
        // The destination holds only Gems = 1 while the code carries Gems = 9 and other keys, so
        // even a partial import would show in the count or the value.
        const auto entries = OpenStore(to.Path())->Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].second, engine::SettingsStore::Value(1));
    }
    // A successful import leaves one backup, so an empty list shows that a refusal leaves no trace
    // there either.
    EXPECT_TRUE(engine::SaveBackups(to.Path()).List().empty());

    const auto missing = RunGame("--data-dir " + Quoted(to.Path()) + " --import-save " + Quoted(work.Path() / "none"));
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_NE(missing.Output.find("could not read the save code"), std::string::npos) << missing.Output;
    const auto nothing = RunGame("--data-dir " + Quoted(work.Path() / "empty") + " --export-save " + Quoted(code));
    EXPECT_EQ(nothing.ExitCode, 1);
    EXPECT_NE(nothing.Output.find("no saved progress"), std::string::npos) << nothing.Output;
}

} // namespace
