#pragma once

#include "engine/Coroutine.hpp"
#include "engine/Ref.hpp"
#include "kit/Singleton.hpp"

#include <span>
#include <string>
#include <string_view>

namespace civic::engine {
class Image;
class AdsService;
struct AdInfo;
enum class AdUnit;
} // namespace civic::engine

namespace civic::game {

/// The boot scene's controller: starts the ads service, fills the loading bar while it waits, loads
/// the gameplay scene once the service is ready and the minimum time has passed, and installs the
/// game's ad listeners. The reward, opened and closed listeners are plain functions that reach their
/// targets through single instances only, so they keep working, registered, for the whole run after
/// the boot scene is gone.
class LoadScene : public kit::Singleton<LoadScene> {
public:
    /// Where the loading time starts, so the bar is never empty while the ads service starts.
    static constexpr float InitialTime = 0.3f;

    // Rewarded-video placements the scenes' ad buttons ask for; compared exactly.
    static constexpr std::string_view ClaimDoubleRewardPlacement = "claim_double_reward";
    static constexpr std::string_view MultiplierTimerRewardPlacement = "multiplier_timer_reward";
    static constexpr std::string_view HoBoosterRewardPlacement = "ho_booster_reward";
    static constexpr std::string_view HoFailedPlacement = "ho_failed";
    static constexpr std::string_view AddKeysRewardPlacement = "rv_addKeys_reward";
    static constexpr std::string_view CashForTrashRewardPlacement = "cash_for_trash_reward";

    /// One line of the reward table: what a placement grants and the line logged when it did (empty
    /// for none). The grant answers whether its target was there to receive it.
    struct RewardRoute {
        std::string_view Placement;
        bool (*Grant)();
        std::string_view LogLine;
    };

    /// The game's reward table, in matching order.
    static std::span<const RewardRoute> RewardRoutes();
    /// Grants the first route whose placement equals `placement` and logs its line, or says that
    /// nothing was granted when the route's target is not in the scene; does nothing for a placement
    /// in no route.
    static void RouteReward(std::string_view placement, std::span<const RewardRoute> routes);

    // The game's three ad listeners (see the class comment).
    static void OnRewarded(const std::string& placement);
    static void OnAdOpened(engine::AdUnit unit, const engine::AdInfo& info);
    static void OnAdClosed(engine::AdUnit unit, const engine::AdInfo& info);

    // Scene data.
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    float Delay() const { return _delay; }
    void SetDelay(float delay) { _delay = delay; }
    engine::Image* FilledImage() const { return _filledImage.Get(); }
    void SetFilledImage(engine::Ref<engine::Image> image) { _filledImage = std::move(image); }

    void UpdateProgressBar();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnAdsSdkReady();
    engine::Task<> LoadNewScene();
    engine::AdsService* Ads() const;

    int _index = 0;
    float _delay = 0;
    engine::Ref<engine::Image> _filledImage;
    float _time = InitialTime;
};

} // namespace civic::game
