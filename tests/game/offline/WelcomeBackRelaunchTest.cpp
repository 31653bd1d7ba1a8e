// The welcome-back offer across launches of the whole gameplay scene on the shipped content, each
// launch ended by SIGKILL: no quit notice saves anything, only what the frames committed.
#include "engine/IsoTime.hpp"
#include "engine/Settings.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/offline/WelcomeBackMenu.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace civic::game {
namespace {

using namespace std::chrono_literals;
using TimePoint = engine::WallClock::TimePoint;

const TimePoint Now = TimePoint(std::chrono::sys_days(std::chrono::year{2026} / 6 / 2)) + 9h;

/// What a launch saw, sent to the test through a pipe before the launch is killed.
struct Seen {
    bool Reached = false;
    bool OfferOpen = false;
    double Offer = 0;
    char TimeText[32] = {};
    double CashBefore = 0;
    double CashAfter = 0;
};

std::shared_ptr<const ContentDatabase> DefaultContent()
{
    auto loaded = ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
    EXPECT_TRUE(loaded.Succeeded()) << (loaded.Errors.empty() ? "" : loaded.Errors.front());
    return loaded.Succeeded() ? std::make_shared<const ContentDatabase>(std::move(*loaded.Database)) : nullptr;
}

/// Launches the gameplay scene on `data` at `now` in a child process, lets `play` look and act, steps
/// two frames (the end of a frame commits the save) and kills the child. What it saw, or nothing when
/// the child did not get as far as the kill.
std::optional<Seen> LaunchAndKill(const std::filesystem::path& data, const std::shared_ptr<const ContentDatabase>& content,
                                  TimePoint now, const std::function<void(engine::Application&, WelcomeBackMenu&, Seen&)>& play)
{
    int channel[2];
    if (pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        close(channel[0]);
        Seen seen;
        {
            test::TestApp app({}, data);
            app->Wall().Set(now);
            GameplayScene::Register(app.App(), content);
            app->LoadSceneNow(GameplaySceneIndex);
            app->StepFrames(2);
            if (auto* menu = GameplayManager::HasInstance() ? GameplayManager::Instance()->WelcomeBackMenu() : nullptr) {
                seen.Reached = true;
                seen.OfferOpen = menu->IsOfferOpen();
                seen.Offer = menu->EarnedMoney();
                std::strncpy(seen.TimeText, menu->TimeText()->GetText().c_str(), sizeof seen.TimeText - 1);
                seen.CashBefore = GameplayManager::Instance()->CurrencyAmount();
                play(app.App(), *menu, seen);
                seen.CashAfter = GameplayManager::Instance()->CurrencyAmount();
            }
            app->StepFrames(2);
            if (write(channel[1], &seen, sizeof seen) != static_cast<ssize_t>(sizeof seen))
                _exit(3);
            raise(SIGKILL);
        }
        _exit(4); // not reached
    }
    close(channel[1]);
    Seen seen;
    const ssize_t got = read(channel[0], &seen, sizeof seen);
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL ||
        got != static_cast<ssize_t>(sizeof seen))
        return std::nullopt;
    return seen;
}

void Look(engine::Application&, WelcomeBackMenu&, Seen&) {}

TEST(WelcomeBackRelaunch, AKilledGameShowsTheOpenOfferAgainAndAClaimPaysItOnce)
{
    const auto content = DefaultContent();
    ASSERT_TRUE(content);
    test::TempDir data;
    {
        // A save of a player who last played an hour ago.
        test::TestApp app({}, data.Path());
        SaveManager::SetFirstTimePassed();
        SaveManager::SetTutorialPassed();
        engine::Settings::SetString(SaveManager::LastLoginTimeKey, engine::IsoUtcText(Now - 1h));
    }

    const auto first = LaunchAndKill(data.Path(), content, Now, Look);
    ASSERT_TRUE(first && first->Reached);
    ASSERT_TRUE(first->OfferOpen) << "an hour away offers an hour of revenue";
    EXPECT_STREQ(first->TimeText, "1h/3h");
    ASSERT_GE(first->Offer, 1);

    // A minute later: no offer of its own, and the one killed on screen is back as it was.
    const auto second = LaunchAndKill(data.Path(), content, Now + 1min, [](engine::Application&, WelcomeBackMenu& menu, Seen&) {
        menu.ClaimReward();
        menu.ClaimReward();
    });
    ASSERT_TRUE(second && second->Reached);
    EXPECT_TRUE(second->OfferOpen);
    EXPECT_EQ(second->Offer, first->Offer);
    EXPECT_STREQ(second->TimeText, first->TimeText);
    EXPECT_EQ(second->CashBefore, first->CashBefore) << "nothing paid while it was open";
    EXPECT_DOUBLE_EQ(second->CashAfter, second->CashBefore + first->Offer);

    // Killed after the claim's frame: the cash stays paid, once, and the offer stays closed.
    const auto third = LaunchAndKill(data.Path(), content, Now + 2min, Look);
    ASSERT_TRUE(third && third->Reached);
    EXPECT_FALSE(third->OfferOpen);
    EXPECT_DOUBLE_EQ(third->CashBefore, first->CashBefore + first->Offer);
}

} // namespace
} // namespace civic::game
