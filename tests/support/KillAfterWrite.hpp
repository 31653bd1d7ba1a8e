#pragma once

#include "game/documents/DataSaver.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <sys/types.h>
#include <sys/wait.h>

namespace civic::test {

/// In a forked child: lets the queued write of `document` land (a few frames at most), steps one more
/// frame and dies as a crash would, with whatever animation was playing cut short.
[[noreturn]] inline void KillOnceWritten(TestApp& app, std::string_view document)
{
    game::DataSaver saver(app.App(), document);
    for (int i = 0; i < 20 && saver.IsSaving(); ++i) {
        app->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    app->Step();
    ::raise(SIGKILL);
    std::abort(); // not reached
}

/// In the parent: the child ended by SIGKILL, and nothing else.
inline ::testing::AssertionResult WasKilled(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return ::testing::AssertionFailure() << "the child could not be waited for";
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        return ::testing::AssertionFailure() << "the child ended otherwise than by SIGKILL (status " << status << ")";
    return ::testing::AssertionSuccess();
}

} // namespace civic::test
