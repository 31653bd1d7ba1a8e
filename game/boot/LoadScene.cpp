#include "game/boot/LoadScene.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/ads/AdsService.hpp"
#include "engine/ui/Image.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/cashfortrash/UITrashCash.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"

#include <fmt/format.h>

#include <array>

namespace civic::game {
namespace {

// Each grant reaches its target through the target's single instance and does nothing while that
// instance is absent (a reward that arrives during shutdown, or before the gameplay scene exists).

/// Stars granted by the rewarded video "rv_addKeys_reward".
constexpr double AddKeysRewardStars = 5;
/// Boosters granted by the rewarded video "ho_booster_reward".
constexpr int HoBoosterRewardHints = 2;
constexpr int HoBoosterRewardMagnets = 1;

static_assert(LoadScene::CashForTrashRewardPlacement == UITrashCash::DoublePlacement);

HiddenObjectsEvent* HiddenObjects()
{
    return HiddenObjectsEvent::HasInstance() ? HiddenObjectsEvent::Instance() : nullptr;
}

bool GrantDoubleReward()
{
    if (!GameplayManager::HasInstance())
        return false;
    GameplayManager::Instance()->ClaimDoubleReward();
    return true;
}
bool GrantMultiplierTimerReward()
{
    if (!AdsManager::HasInstance())
        return false;
    AdsManager::Instance()->MultiplierTimerReward();
    return true;
}
bool GrantHoBoosterReward()
{
    auto* event = HiddenObjects();
    if (!event)
        return false;
    event->AddHints(HoBoosterRewardHints);
    event->AddMagnetsCount(HoBoosterRewardMagnets);
    return true;
}
bool GrantHoFailedReward()
{
    auto* event = HiddenObjects();
    if (!event || !event->IsTimedOut())
        return false;
    event->AddMoreTime();
    return true;
}
bool GrantAddKeysReward()
{
    if (!GameplayManager::HasInstance())
        return false;
    GameplayManager::Instance()->AddStars(AddKeysRewardStars);
    return true;
}
bool GrantCashForTrashReward()
{
    return UITrashCash::HasInstance() && UITrashCash::Instance()->ClaimX2Click();
}

constexpr std::array<LoadScene::RewardRoute, 6> Routes{{
    {LoadScene::ClaimDoubleRewardPlacement, &GrantDoubleReward, "ADS REWARD: Double Reward"},
    {LoadScene::MultiplierTimerRewardPlacement, &GrantMultiplierTimerReward, "ADS REWARD: Boost"},
    {LoadScene::HoBoosterRewardPlacement, &GrantHoBoosterReward, "ADS REWARD: 2 hints and 1 magnet"},
    {LoadScene::HoFailedPlacement, &GrantHoFailedReward, "ADS REWARD: 60 more seconds"},
    {LoadScene::AddKeysRewardPlacement, &GrantAddKeysReward, ""},
    {LoadScene::CashForTrashRewardPlacement, &GrantCashForTrashReward, "ADS REWARD: cash for trash doubled"},
}};

} // namespace

std::span<const LoadScene::RewardRoute> LoadScene::RewardRoutes() { return Routes; }

void LoadScene::RouteReward(std::string_view placement, std::span<const RewardRoute> routes)
{
    for (const RewardRoute& route : routes) {
        if (route.Placement != placement)
            continue;
        const bool granted = !route.Grant || route.Grant();
        if (!granted)
            engine::Log::Info(fmt::format("ADS REWARD: nothing granted for '{}', nothing in the scene takes it", placement));
        else if (!route.LogLine.empty())
            engine::Log::Info(route.LogLine);
        return;
    }
}

void LoadScene::OnRewarded(const std::string& placement)
{
    // The game resumes even if the closed notice never comes.
    engine::Time::SetTimeScale(1);
    RouteReward(placement, RewardRoutes());
}

void LoadScene::OnAdOpened(engine::AdUnit unit, const engine::AdInfo& /*info*/)
{
    if (unit != engine::AdUnit::RewardedVideo)
        return;
    engine::Time::SetTimeScale(0);
    engine::Log::Info("Rewarded Video Ad Opened");
}

void LoadScene::OnAdClosed(engine::AdUnit unit, const engine::AdInfo& /*info*/)
{
    if (unit != engine::AdUnit::RewardedVideo)
        return;
    engine::Time::SetTimeScale(1);
    engine::Log::Info("Rewarded Video Ad Closed");
}

engine::AdsService* LoadScene::Ads() const { return App().GetSystem<engine::AdsService>(); }

void LoadScene::Start()
{
    if (auto* ads = Ads()) {
        ads->AddReadyListener({this, &LoadScene::OnAdsSdkReady});
        ads->Initialize();
    } else {
        engine::Log::Error("LoadScene: the application has no ads service, the game cannot start", this);
    }
    _time = InitialTime;
    UpdateProgressBar();
}

void LoadScene::OnDestroy()
{
    // The ready listener is bound to this object; the service outlives it.
    if (auto* ads = Ads())
        ads->RemoveReadyListener({this, &LoadScene::OnAdsSdkReady});
    Singleton::OnDestroy();
}

void LoadScene::UpdateProgressBar()
{
    if (!_filledImage)
        return;
    _filledImage->SetFillAmount(_delay > 0 ? _time / _delay : 1);
}

void LoadScene::OnAdsSdkReady()
{
    auto* ads = Ads();
    ads->RemoveReadyListener({this, &LoadScene::OnAdsSdkReady});
    StartCoroutine(LoadNewScene());
    ads->AddRewardedListener(&LoadScene::OnRewarded);
    ads->AddAdClosedListener(&LoadScene::OnAdClosed);
    ads->AddAdOpenedListener(&LoadScene::OnAdOpened);
}

engine::Task<> LoadScene::LoadNewScene()
{
    for (;;) {
        if (_time >= _delay) {
            App().LoadScene(_index);
            co_return;
        }
        _time += engine::Time::DeltaTime();
        UpdateProgressBar();
        co_await engine::EndOfFrame();
    }
}

} // namespace civic::game
