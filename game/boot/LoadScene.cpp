#include "game/boot/LoadScene.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/ads/AdsService.hpp"
#include "engine/ui/Image.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/gameplay/GameplayManager.hpp"

#include <array>

namespace civic::game {
namespace {

// Each grant reaches its target through the target's single instance and does nothing while that
// instance is absent (a reward that arrives during shutdown, or before the gameplay scene exists).
// The targets come with their own systems; until a system exists its reward has nowhere to go.

/// Stars granted by the rewarded video "rv_addKeys_reward".
constexpr double AddKeysRewardStars = 5;

void GrantDoubleReward()
{
    if (GameplayManager::HasInstance())
        GameplayManager::Instance()->ClaimDoubleReward();
}
void GrantMultiplierTimerReward()
{
    if (AdsManager::HasInstance())
        AdsManager::Instance()->MultiplierTimerReward();
}
void GrantHoBoosterReward() {}    // hidden-objects event: AddHints(2), then AddMagnetsCount(1)
void GrantHoFailedReward() {}     // hidden-objects event: AddMoreTime()
void GrantAddKeysReward()
{
    if (GameplayManager::HasInstance())
        GameplayManager::Instance()->AddStars(AddKeysRewardStars);
}
void GrantCashForTrashReward() {} // cash-for-trash panel: ClaimX2Click()

constexpr std::array<LoadScene::RewardRoute, 6> Routes{{
    {LoadScene::ClaimDoubleRewardPlacement, &GrantDoubleReward, "ADS REWARD: Double Reward"},
    {LoadScene::MultiplierTimerRewardPlacement, &GrantMultiplierTimerReward, "ADS REWARD: Boost"},
    {LoadScene::HoBoosterRewardPlacement, &GrantHoBoosterReward, "ADS REWARD: Gems"},
    {LoadScene::HoFailedPlacement, &GrantHoFailedReward, "ADS REWARD: Speed"},
    {LoadScene::AddKeysRewardPlacement, &GrantAddKeysReward, ""},
    {LoadScene::CashForTrashRewardPlacement, &GrantCashForTrashReward, ""},
}};

} // namespace

std::span<const LoadScene::RewardRoute> LoadScene::RewardRoutes() { return Routes; }

void LoadScene::RouteReward(std::string_view placement, std::span<const RewardRoute> routes)
{
    for (const RewardRoute& route : routes) {
        if (route.Placement != placement)
            continue;
        if (route.Grant)
            route.Grant();
        if (!route.LogLine.empty())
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
