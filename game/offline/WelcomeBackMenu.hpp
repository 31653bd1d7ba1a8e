#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "game/offline/OfflineEarnings.hpp"

namespace civic::engine {
class HorizontalLayoutGroup;
class Image;
class Text;
} // namespace civic::engine

namespace civic::kit {
class CanvasGroupUtilities;
}

namespace civic::game {

/// The welcome-back pop-up: turns the offline-income calculator's record into a cash offer (the
/// capped minutes away × the city's one-minute revenue) and pays it once, either as it stands or
/// doubled after the rewarded video "claim_double_reward". Offers below 1 are not shown. The
/// gameplay manager's start sequence asks for the pop-up on every launch but the first, and every
/// resume from the background asks again (after the calculator has measured the new time away).
///
/// The offer is paid raw: the revenue multiplier does not apply to it.
class WelcomeBackMenu : public engine::Component {
public:
    /// The pop-up fades out this long after a claim.
    static constexpr float HideDuration = 0.5f;
    /// Hours of the cap, as the time text shows it.
    static constexpr int MaxOfflineHours = 3;

    // Scene data.
    engine::Text* TimeText() const { return _timeText.Get(); }
    void SetTimeText(engine::Ref<engine::Text> text) { _timeText = std::move(text); }
    engine::Image* TimeSlider() const { return _timeSlider.Get(); }
    /// An image with a fill amount: the time away as a share of the cap.
    void SetTimeSlider(engine::Ref<engine::Image> slider) { _timeSlider = std::move(slider); }
    engine::Text* EarnedMoneyText() const { return _earnedMoneyText.Get(); }
    void SetEarnedMoneyText(engine::Ref<engine::Text> text) { _earnedMoneyText = std::move(text); }
    /// Optional: under the offer, which stations earned it ("From Recycling 1.2k, Police 640").
    engine::Text* StationsText() const { return _stationsText.Get(); }
    void SetStationsText(engine::Ref<engine::Text> text) { _stationsText = std::move(text); }
    kit::CanvasGroupUtilities* Panel() const { return _panel.Get(); }
    void SetPanel(engine::Ref<kit::CanvasGroupUtilities> panel) { _panel = std::move(panel); }
    engine::HorizontalLayoutGroup* RewardGroup() const { return _rewardGroup.Get(); }
    /// The row of the cash icon and the amount, laid out again whenever the amount changes.
    void SetRewardGroup(engine::Ref<engine::HorizontalLayoutGroup> group) { _rewardGroup = std::move(group); }

    /// The current offer (0 before the first).
    double EarnedMoney() const { return _earnedMoney; }
    bool IsRewardClaimed() const { return _isRewardClaimed; }
    /// Shown with an offer that is not paid yet: what a player (or a bot) can claim now.
    bool IsOfferOpen() const;

    /// Called by the start sequence on later launches.
    void TryShowPopUp();
    /// Shows the current record's offer. Without one worth 1, an open offer not yet paid stays
    /// shown as it is (a short trip away must not take it), and one left open when the game last
    /// quit (kept in the save until it is paid) is shown again as it was; otherwise the pop-up hides.
    void UpdatePopUp();
    /// "45m/3h" below an hour, "1h/3h" from an hour on (whole hours, cut); the slider is the share
    /// of 180 minutes.
    void SetupTimeText(OfflineEarnings::Span timeAway);
    void SetupEarnedMoneyText(double earned);
    /// Each station's part of an offer of `totalMinutes` away, worked out as the offer is.
    void SetupStationsText(float totalMinutes);

    /// Pays the offer once; the pop-up fades and the login time is saved.
    void ClaimReward();
    /// Pays twice the offer once (the rewarded video's grant); the pop-up fades.
    void ClaimDoubleReward();

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void ShowOffer(double earned);
    void Hide();
    void RebuildRewardGroup();

    engine::Ref<engine::Text> _timeText;
    engine::Ref<engine::Image> _timeSlider;
    engine::Ref<engine::Text> _earnedMoneyText;
    engine::Ref<engine::Text> _stationsText;
    engine::Ref<kit::CanvasGroupUtilities> _panel;
    engine::Ref<engine::HorizontalLayoutGroup> _rewardGroup;
    double _earnedMoney = 0;
    bool _isRewardClaimed = false;
};

} // namespace civic::game
