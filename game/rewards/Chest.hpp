#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Ref.hpp"
#include "engine/tween/Sequence.hpp"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace civic::engine {
class AudioSource;
class CanvasGroup;
class GameObject;
class SkeletonAnimation;
class Text;
class Transform;
} // namespace civic::engine

namespace civic::game {

class ChestItem;

/// The pop-up that opens when the chest-claim widget of the scene-upgrade panel takes its seventh
/// star. It grants crystals (gems) and either hints or magnets, then lets the player tap the items out
/// of the chest one by one; the result panel shows what was won, with the back button.
///
/// The rewards are granted at the moment they are won: the chapter's seventh unlock calls Grant in
/// the same step that charges the stars and saves the element, and SHow only shows that grant; so a
/// game killed while the star flies or the chest animates has lost nothing and pays nothing twice.
/// SHow without a grant waiting draws and grants at once, as the widget alone would. The pop-up is
/// this component's object.
class Chest : public engine::Component {
public:
    enum class ItemName { Crystals = 0, Hint = 1, Magnet = 2 };
    struct RewardData {
        ItemName Name = ItemName::Crystals;
        std::string Sprite;
        int Count = 0;
    };

    /// A draw of [0, DrawRange) at or above MagnetDrawFrom gives the magnet, below it the hint.
    static constexpr int DrawRange = 100;
    static constexpr int MagnetDrawFrom = 81;

    static constexpr std::string_view AppearAnimation = "appear";
    static constexpr std::string_view IdleClosedAnimation = "idle_closed";
    static constexpr std::string_view IdleOpenedAnimation = "idle_opened";
    static constexpr std::string_view OpenAnimation = "open";

    struct Elements {
        /// Items still in the chest.
        engine::Ref<engine::Text> Label;
        engine::Ref<engine::Transform> StartPoint;
        engine::Ref<engine::Transform> EndPoint;
        /// Plays the chest's animations (the names above).
        engine::Ref<engine::SkeletonAnimation> AnimationView;
        /// Fly out of the chest, one per reward.
        std::vector<engine::Ref<ChestItem>> GearItems;
        /// The slots of the result panel.
        std::vector<engine::Ref<ChestItem>> ResultItems;
        engine::Ref<engine::CanvasGroup> ResultPanel;
        engine::Ref<engine::GameObject> BackButton;
        /// Plays when the last item has flown out; optional.
        engine::Ref<engine::AudioSource> AudioSource;
    };

    // Scene data.
    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& GetElements() const { return _elements; }
    const std::vector<RewardData>& Datas() const { return _datas; }
    void SetDatas(std::vector<RewardData> datas) { _datas = std::move(datas); }

    /// The first Crystals entry and then the first Magnet entry (draw ≥ 81) or Hint entry (below).
    std::vector<RewardData> GetRewards(int draw) const;
    /// The same with a draw from the run's generator.
    std::vector<RewardData> GetRewards() const;
    /// Draws the rewards and grants them now (gems to the wallet, hints and magnets to the
    /// hidden-objects modes); the next SHow shows them.
    std::vector<RewardData> Grant();
    /// Opens the pop-up over the granted rewards (granting first when nothing waits) and plays the
    /// chest's appearance.
    void SHow();
    /// A tap on the chest: the next item flies out; a tap during a flight ends that flight at once.
    void Open();
    /// The back button.
    void Hide();

    bool IsOpen() const;
    /// Items still in the chest.
    int ItemsToOpen() const { return static_cast<int>(_itemsToOpen.size()); }
    /// The sprites of the rewards the pop-up shows.
    const std::vector<std::string>& RewardedSprites() const { return _rewardedSprites; }

private:
    static void GrantEach(const std::vector<RewardData>& rewards);
    engine::Task<> PlayAppearAsync();
    void OnItemFlown();

    Elements _elements;
    std::vector<RewardData> _datas;
    std::optional<std::vector<RewardData>> _granted;
    std::deque<engine::Ref<ChestItem>> _itemsToOpen;
    std::vector<std::string> _rewardedSprites;
    engine::Ref<ChestItem> _playingItem;
    engine::Sequence _playingSequence;
};

} // namespace civic::game
