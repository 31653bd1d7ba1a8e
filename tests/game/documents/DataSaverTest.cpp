#include "game/documents/DataSaver.hpp"

#include "engine/Files.hpp"
#include "game/documents/SavedDocuments.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace civic::game {
namespace {

using engine::LogLevel;

class DataSaverTest : public test::AppTest {
protected:
    std::string FileText(const std::filesystem::path& path)
    {
        auto text = engine::ReadFile(path);
        return text ? *text : std::string("<missing>");
    }
    /// Frames until the saver's queue is empty (each background write posts its end to a frame).
    void SettleWrites(DataSaver& saver)
    {
        for (int i = 0; i < 1000 && saver.IsSaving(); ++i) {
            Frames(1);
            if (saver.IsSaving())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(saver.IsSaving());
    }
};

TEST_F(DataSaverTest, ThreeRequestsInOneFrameAreWrittenInOrder)
{
    DataSaver saver(App(), "doc");
    EXPECT_EQ(saver.SaveFilePath(), app.DataFolder() / "doc.json");
    EXPECT_EQ(saver.TempFilePath(), app.DataFolder() / "doc_temp.json");
    saver.RequestSave(R"({"n":1})");
    saver.RequestSave(R"({"n":2})");
    saver.RequestSave(R"({"n":3})");
    EXPECT_TRUE(saver.IsSaving());
    SettleWrites(saver);

    EXPECT_EQ(FileText(saver.SaveFilePath()), R"({"n":3})");
    EXPECT_FALSE(std::filesystem::exists(saver.TempFilePath()));
    EXPECT_EQ(log.Count(LogLevel::Info, "Game saved successfully."), 3);
    EXPECT_EQ(saver.LoadData(), R"({"n":3})");
}

TEST_F(DataSaverTest, ALeftoverTemporaryFileIsIgnoredAndOverwritten)
{
    ASSERT_TRUE(engine::ReplaceFile(app.DataFolder() / "doc.json", "good"));
    ASSERT_TRUE(engine::ReplaceFile(app.DataFolder() / "doc_temp.json", "half a wri"));
    DataSaver saver(App(), "doc");
    EXPECT_EQ(saver.LoadData(), "good");

    saver.RequestSave("newer");
    SettleWrites(saver);
    EXPECT_EQ(FileText(saver.SaveFilePath()), "newer");
    EXPECT_FALSE(std::filesystem::exists(saver.TempFilePath()));
}

TEST_F(DataSaverTest, ANameNeverSavedLogsThatNoFileWasFound)
{
    DataSaver saver(App(), "never");
    EXPECT_EQ(saver.LoadData(), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Warning, "No save file found."), 1);
    EXPECT_EQ(saver.Read().What, DocumentRead::Outcome::Missing);
}

TEST_F(DataSaverTest, AFileThatCannotBeReadIsReportedAndNotMistakenForAMissingOne)
{
    std::filesystem::create_directories(app.DataFolder() / "doc.json");
    DataSaver saver(App(), "doc");
    EXPECT_EQ(saver.Read().What, DocumentRead::Outcome::Unreadable);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error loading game: "));
    EXPECT_EQ(log.Count(LogLevel::Warning, "No save file found."), 0);
}

TEST_F(DataSaverTest, AFailedWriteLeavesTheLastGoodFileAndTheQueueGoesOn)
{
    DataSaver saver(App(), "doc");
    saver.RequestSave("good");
    SettleWrites(saver);
    // A folder where the temporary file should go makes the staging write fail.
    std::filesystem::create_directories(saver.TempFilePath());
    saver.RequestSave("lost");
    SettleWrites(saver);
    EXPECT_EQ(FileText(saver.SaveFilePath()), "good");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error saving game: "));

    std::filesystem::remove(saver.TempFilePath());
    saver.RequestSave("next");
    SettleWrites(saver);
    EXPECT_EQ(FileText(saver.SaveFilePath()), "next");
}

// Every orderly stop writes the whole queue out before it returns, without another frame.
TEST_F(DataSaverTest, PauseFocusLossQuitAndDestructionWriteTheQueueAtOnce)
{
    struct Stop {
        const char* Name;
        std::function<void(engine::Application&)> Send;
    };
    const Stop stops[] = {
        {"pause", [](engine::Application& a) { a.SendPause(true); }},
        {"focus loss", [](engine::Application& a) { a.SendFocus(false); }},
        {"quit", [](engine::Application& a) { a.SendQuit(); }},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.Name);
        test::TestApp fresh;
        DataSaver saver(fresh.App(), "doc");
        saver.RequestSave("one");
        saver.RequestSave("two");
        stop.Send(fresh.App());
        EXPECT_FALSE(saver.IsSaving());
        EXPECT_EQ(FileText(saver.SaveFilePath()), "two");
        EXPECT_FALSE(std::filesystem::exists(saver.TempFilePath()));
    }

    std::filesystem::path file;
    {
        DataSaver saver(App(), "owned");
        file = saver.SaveFilePath();
        saver.RequestSave("first");
        saver.RequestSave("last");
    }
    EXPECT_EQ(FileText(file), "last");
    // The notice the finished background write posted finds no queue and does nothing.
    Frames(2);
    EXPECT_EQ(FileText(file), "last");
}

TEST_F(DataSaverTest, TwoSaversOfOneFileShareOneQueue)
{
    DataSaver first(App(), "doc");
    DataSaver second(App(), "doc");
    first.RequestSave("a");
    second.RequestSave("b");
    first.RequestSave("c");
    EXPECT_TRUE(second.IsSaving());
    SettleWrites(first);
    EXPECT_EQ(FileText(first.SaveFilePath()), "c");
    EXPECT_EQ(log.Count(LogLevel::Info, "Game saved successfully."), 3);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Error saving game"));
}

TEST_F(DataSaverTest, MoveAsideKeepsTheDamagedFileUnderAStampedName)
{
    App().Wall().Set(engine::WallClock::TimePoint(std::chrono::sys_days{std::chrono::year{2026} / 12 / 23}));
    ASSERT_TRUE(engine::ReplaceFile(app.DataFolder() / "doc.json", "{broken"));
    DataSaver saver(App(), "doc");
    auto aside = saver.MoveAside();
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->filename(), "doc.json.corrupt-20261223T000000Z");
    EXPECT_EQ(FileText(*aside), "{broken");
    EXPECT_FALSE(std::filesystem::exists(saver.SaveFilePath()));
}

TEST(SavedDocuments, NamesTheThreeDocumentFiles)
{
    EXPECT_EQ(SavedDocuments::FileNames(),
              (std::vector<std::string>{"inventory.json", "newHo.json", "scene_upgrade.json"}));
}

// A process killed while it saves over and over leaves one whole snapshot on disk, never a mix or
// an empty file.
TEST(DataSaverKill, AKillMidSaveLeavesAWholeSnapshot)
{
    test::TempDir dir;
    const std::string block(64 * 1024, 'x');
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::ApplicationOptions options;
        options.DataFolder = dir.Path();
        engine::Application app(options, std::make_unique<engine::HeadlessPlatform>());
        DataSaver saver(app, "doc");
        for (int i = 0;; ++i) {
            if (!saver.IsSaving())
                saver.RequestSave(std::to_string(i % 10) + block + std::to_string(i % 10));
            app.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto text = engine::ReadFile(dir.Path() / "doc.json");
    ASSERT_TRUE(text) << "no snapshot finished in 300 ms";
    ASSERT_EQ(text->size(), block.size() + 2);
    EXPECT_EQ(text->front(), text->back());
    EXPECT_EQ(text->substr(1, block.size()), block);
}

} // namespace
} // namespace civic::game
