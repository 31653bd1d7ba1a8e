#pragma once

#include "engine/Coroutine.hpp"
#include "engine/Ref.hpp"
#include "game/cashfortrash/TrashCashRewardName.hpp"
#include "game/economy/ActionResult.hpp"
#include "kit/Singleton.hpp"

#include <string>
#include <vector>

namespace civic::engine {
class Button;
class GameObject;
class SkeletonAnimation;
class Text;
class Transform;
} // namespace civic::engine

namespace civic::game {

class UITrashCashItem;

/// The cash-for-trash panel: a run of StartMoves picks over a row of items, one more than there are
/// reward kinds. At each pick the items hold each kind once plus one extra slot; while at least
/// SafeMoves picks are left the extra slot repeats a random kind, so every pick wins, and from then
/// on it is the wrong item, which ends the run as a fail. What the picked item held goes to its pot:
/// 10 one-minute revenues of cash (at the time of the pick), or one gem, or one star. Using every
/// pick wins; the pots are paid once, as they stand or doubled after the rewarded video
/// "cash_for_trash_reward". After a fail one more pick costs the continue price in gems, or the
/// player gives up and the pots are lost.
///
/// One claim per run: a claim pays only while a won, unclaimed result shows, and the pots are
/// emptied as they are paid, so a plain claim made while the doubling video loads leaves the video's
/// reward nothing to pay. Picks are locked while a reveal runs and while any result shows.
///
/// The component stays on an active object (it is the scene's single instance and is reached by
/// the reward routing); its panel is a child object shown while a run is on.
class UITrashCash : public kit::Singleton<UITrashCash> {
public:
    using RewardName = TrashCashRewardName;

    static constexpr int StartMoves = 10;
    /// Picks made with at least this many left always win.
    static constexpr int SafeMoves = 5;
    /// One-minute revenues a cash pick adds, before the multiplier of the claim.
    static constexpr double CashRevenueMinutes = 10;
    /// The result's skins and the placement of the doubling video.
    static constexpr std::string_view WinSkin = "win";
    static constexpr std::string_view FailSkin = "fail";
    static constexpr std::string_view DoublePlacement = "cash_for_trash_reward";

    struct RewardData {
        RewardName Name = RewardName::Cash;
        /// The pot on the panel and on the result screen.
        engine::Ref<engine::Text> Label;
        engine::Ref<engine::Text> ResultLabel;
        /// Where the kind's icon flies when it is won.
        engine::Ref<engine::Transform> MovePoint;
        std::string Icon;
        /// The pot of this run: cash in money, gems and stars in pieces.
        double Count = 0;
    };

    /// What the result screen shows, if anything.
    enum class ResultState { None, Win, Fail };

    struct Elements {
        engine::Ref<engine::GameObject> Panel;
        std::vector<engine::Ref<UITrashCashItem>> Items;
        engine::Ref<engine::Text> MovesLabel;
        std::string WrongSprite;
        engine::Ref<engine::GameObject> Result;
        /// Skinned "win" or "fail".
        engine::Ref<engine::SkeletonAnimation> ResultSkeleton;
        std::string ResultApear;
        std::string ResultIdle;
        engine::Ref<engine::GameObject> ResultX2;
        engine::Ref<engine::GameObject> ResultClaim;
        engine::Ref<engine::GameObject> ResultContinue;
        engine::Ref<engine::GameObject> ResultGiveUp;
        /// The continue control, pressable only while the gems cover it.
        engine::Ref<engine::Button> ContinueButton;
    };

    // Scene data, set before the component wakes.
    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& SceneElements() const { return _elements; }
    void SetRewardDatas(std::vector<RewardData> datas) { _rewardDatas = std::move(datas); }
    const std::vector<RewardData>& RewardDatas() const { return _rewardDatas; }
    float ShakeDelay() const { return _shakeDelay; }
    void SetShakeDelay(float seconds) { _shakeDelay = seconds; }
    int ContinueCost() const { return _continueCost; }
    void SetContinueCost(int gems) { _continueCost = gems; }

    // State.
    int Moves() const { return _moves; }
    bool IsOpen() const;
    /// A reveal is running.
    bool IsLocked() const { return _lockInteraction; }
    ResultState Result() const { return _resultState; }
    double Pot(RewardName name) const;

    /// Starts a run: empty pots, StartMoves picks, the panel shown.
    void Show();
    void Reset();
    void Hide();
    /// One pick of `item`; the reveal runs on (not awaited).
    ActionResult OnItemSelected(UITrashCashItem& item);
    /// The result screen of a won or failed run.
    void ShowResult(bool win);
    /// The claim button: pays the pots once and closes.
    ActionResult ClaimClick();
    /// The doubling video's reward: pays twice the pots once and closes.
    ActionResult ClaimX2Click();
    /// The continue button after a fail: one more pick for the continue price in gems.
    ActionResult ContinueClick();
    /// The give-up button after a fail: closes, nothing paid.
    ActionResult GiveUpCLick();
    /// Pays every pot times `multiplier` (gems made whole, halves to even) and empties it; nothing
    /// without wallets.
    void Claim(int multiplier);
    /// The contents of the items for one pick, one entry per item; null is the wrong item.
    std::vector<const RewardData*> GetRandomData();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool CanContinue() const;
    ActionResult ClaimWon(int multiplier);
    void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
    void OnItemClicked(UITrashCashItem& item);
    engine::Task<> RevealAsync(int pick, std::vector<const RewardData*> data);
    engine::Task<> PlayResultIdleAsync();

    Elements _elements;
    std::vector<RewardData> _rewardDatas;
    float _shakeDelay = 0;
    int _continueCost = 0;
    int _moves = 0;
    float _shakeTimeRemaining = 0;
    bool _lockInteraction = false;
    ResultState _resultState = ResultState::None;
    bool _listens = false;
};

} // namespace civic::game
