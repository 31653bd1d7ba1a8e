#include "engine/DataFolderLock.hpp"

#include "support/TestApp.hpp"
#include "support/Unprivileged.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace civic::engine {
namespace {

namespace fs = std::filesystem;

/// Whether another process can take the lock of `folder`; `refusal` receives what it was told.
bool OtherProcessCanLock(const fs::path& folder, std::string* refusal = nullptr)
{
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        std::string why, warning;
        auto lock = DataFolderLock::Acquire(folder, why, warning);
        [[maybe_unused]] ssize_t written = ::write(pipe[1], why.data(), why.size());
        ::_exit(lock && lock->IsHeld() ? 0 : 1);
    }
    ::close(pipe[1]);
    char buffer[512];
    std::string text;
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (refusal)
        *refusal = text;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DataFolderLock, SecondCopyIsRefusedWithTheFolderAndTheHolder)
{
    test::TempDir dir;
    const fs::path folder = dir.Path() / "data";
    std::string refusal, warning;
    auto lock = DataFolderLock::Acquire(folder, refusal, warning);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->IsHeld());
    EXPECT_TRUE(warning.empty()) << warning;

    std::string told;
    EXPECT_FALSE(OtherProcessCanLock(folder, &told));
    EXPECT_NE(told.find("'" + folder.string() + "' is in use by another copy of the game"), std::string::npos) << told;
    EXPECT_NE(told.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << told;

    lock.reset();
    EXPECT_TRUE(OtherProcessCanLock(folder));
}

TEST(DataFolderLock, AKilledHolderLeavesTheFolderFree)
{
    test::TempDir dir;
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        std::string refusal, warning;
        auto lock = DataFolderLock::Acquire(dir.Path(), refusal, warning);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string refusal, warning;
    auto lock = DataFolderLock::Acquire(dir.Path(), refusal, warning);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->IsHeld()) << refusal << warning;
}

TEST(DataFolderLock, AFolderThatCannotBeLockedIsNotRefused)
{
    test::TempDir dir;
    fs::permissions(dir.Path(), fs::perms(0555));
    EXPECT_TRUE(test::RunUnprivileged([&] {
        std::string refusal, warning;
        auto lock = DataFolderLock::Acquire(dir.Path(), refusal, warning);
        ASSERT_TRUE(lock) << refusal;
        EXPECT_FALSE(lock->IsHeld());
        EXPECT_NE(warning.find(dir.Path().string()), std::string::npos) << warning;
    }));
    fs::permissions(dir.Path(), fs::perms(0755));
}

} // namespace
} // namespace civic::engine
