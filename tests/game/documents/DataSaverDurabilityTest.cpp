#include "game/documents/DataSaver.hpp"

#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// What reaches the disk cannot be seen from inside the process: a snapshot that was never flushed
// reads back whole until the power goes. So this binary puts itself between the game and the system's
// fsync and rename and, while a test asks, writes down every call in order. Outside such a test the
// calls pass straight through.
namespace {

std::atomic<bool> recording{false};

struct Recorded {
    std::mutex Lock;
    std::vector<std::string> Calls;
};

Recorded& Record()
{
    static Recorded record;
    return record;
}

void Note(std::string call)
{
    Recorded& record = Record();
    std::lock_guard lock(record.Lock);
    record.Calls.push_back(std::move(call));
}

std::string PathOf(int fd)
{
    std::error_code ec;
    auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    return ec ? "fd " + std::to_string(fd) : target.string();
}

} // namespace

extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    if (recording)
        Note("fsync " + PathOf(fd));
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    if (recording && result == 0)
        Note(std::string("rename ") + from + " -> " + to);
    return result;
}

namespace civic::game {
namespace {

class DataSaverDurabilityTest : public test::AppTest {
protected:
    void TearDown() override { recording = false; }

    std::vector<std::string> Calls()
    {
        Recorded& record = Record();
        std::lock_guard lock(record.Lock);
        return record.Calls;
    }
};

// Each snapshot is on the disk before it takes the document's name, and the new name is on the disk
// before the write counts as done: a power cut then leaves the old document or the new one, never an
// empty file. The same holds for a write in the background and for the queue written out at a pause.
TEST_F(DataSaverDurabilityTest, TheSnapshotIsFlushedBeforeItsRenameAndTheFolderAfterIt)
{
    const std::string folder = std::filesystem::canonical(app.DataFolder()).string();
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "written out at a pause" : "written in the background");
        DataSaver saver(App(), "doc");
        {
            std::lock_guard lock(Record().Lock);
            Record().Calls.clear();
        }
        recording = true;
        saver.RequestSave("snapshot");
        if (paused)
            App().SendPause(true);
        for (int i = 0; i < 1000 && saver.IsSaving(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        recording = false;
        if (paused)
            App().SendPause(false);
        ASSERT_FALSE(saver.IsSaving());

        const std::vector<std::string> expected = {
            "fsync " + folder + "/doc_temp.json",
            "rename " + saver.TempFilePath().string() + " -> " + saver.SaveFilePath().string(),
            "fsync " + folder,
        };
        EXPECT_EQ(Calls(), expected);
    }
}

} // namespace
} // namespace civic::game
