#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Ref.hpp"
#include "game/chapters/SceneUpgradeBook.hpp"
#include "game/documents/DataSaver.hpp"
#include "game/economy/ActionResult.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace civic::engine {
class CanvasGroup;
class GameObject;
class Image;
class SkeletonAnimation;
class Text;
} // namespace civic::engine

namespace civic::game {

class Chest;
class UIChestClaim;
class UISceneUpgradeElement;

/// The scene-upgrade book: one chapter (a picture made of elements) at a time, each element bought
/// with stars. An unlock fades the element in, pays a small cash or gem reward, flies a star into the
/// chest-claim widget (the seventh opens a chest) and fills the chapter's bar; when every element is
/// unlocked a final screen (after the chest, once it is closed) shows the chapter's title and
/// description and the next chapter becomes current. The state lives in "scene_upgrade.json" through the queued document saver. While the
/// panel is open the hidden-objects clock stands still (the gameplay manager counts it as a pop-up).
///
/// An unlock charges the stars, records the element, pays its reward, grants the chest of a seventh
/// star and saves, all in the step that accepted the tap; only then do the animations play. A game
/// killed during them has lost nothing and pays nothing twice: the finished chapter it saved moves on
/// to the next at load, and the final screen makes the next chapter current (and saves it) as it
/// begins to show. One unlock runs at a time: the dialog stops taking taps when pressed, and
/// Unlock refuses while one runs and for an element already unlocked.
///
/// Loading trusts nothing: an unreadable document or a chapter index outside the book starts the book
/// afresh; unlocked entries outside the chapter or repeated are dropped (with a warning) before a
/// finished chapter moves on.
class UISceneUpgrades : public engine::Component {
public:
    static constexpr float DialogFadeDuration = 0.3f;
    static constexpr float FinalScreenFadeDuration = 0.3f;
    static constexpr float RewardRiseDuration = 0.4f;
    static constexpr float RewardRise = 100;
    static constexpr std::string_view AppearAnimation = "appear";
    static constexpr std::string_view IdleAnimation = "idle";

    /// The saved state.
    struct SaveData {
        int SceneIndex = 0;
        /// Indices into the current chapter's elements, ascending.
        std::vector<int> Unlocked;
    };

    struct RewardData {
        SceneUpgradeBook::RewardName Name = SceneUpgradeBook::RewardName::Money;
        /// Rises when the reward is paid.
        engine::Ref<engine::Image> RewardIcon;
        int Count = 0;
    };

    struct SceneData {
        std::string Title;
        std::string Description;
        /// Holds the chapter's picture.
        engine::Ref<engine::GameObject> Root;
        std::vector<engine::Ref<UISceneUpgradeElement>> Elements;
    };

    struct Elements {
        /// The pop-up.
        engine::Ref<engine::GameObject> Root;
        engine::Ref<engine::Image> FilledImage;
        engine::Ref<UIChestClaim> ChestClaim;
        /// The chest the seventh star opens (the widget raises WhenChestOpens for it).
        engine::Ref<game::Chest> Chest;
        std::vector<RewardData> RewardDatas;
        engine::Ref<engine::CanvasGroup> UnlockPanel;
        engine::Ref<engine::Text> UnlockPanelText;
        engine::Ref<engine::CanvasGroup> FinalScreen;
        engine::Ref<engine::SkeletonAnimation> FinalScreenGraphic;
        engine::Ref<engine::Text> HeaderTitle;
        engine::Ref<engine::Text> Title;
        engine::Ref<engine::Text> Description;
        std::vector<SceneData> Scenes;
        /// The HUD's top panel, hidden while the book is open.
        engine::Ref<engine::GameObject> TopPanel;
        engine::Ref<engine::GameObject> BackButton;
        engine::Ref<engine::GameObject> NewChapter;
    };

    /// Wires every element's request; set once, before the panel is used.
    void SetElements(Elements elements);
    const Elements& GetElements() const { return _elements; }

    bool IsOpen() const { return _isOpen; }
    /// An unlock's animations are playing.
    bool IsUnlocking() const { return _unlocking; }
    const SaveData& Data() const { return _saveData; }
    UISceneUpgradeElement* ElementToUnlock() const { return _elementToUnlock.Get(); }

    /// Creates the saver and restores the state (see the class comment); at start, before the first Show.
    void LoadData();
    void Show();
    void Hide();
    /// Lays out the current chapter.
    void LoadScene();
    /// Opens the unlock dialog for `element` with its price.
    void OnUpgradeRequested(UISceneUpgradeElement& element);
    void CloseUpgradePanel();
    /// Buys the chosen element (see the class comment); refused without one, with too few stars,
    /// while an unlock runs, or for an element already unlocked.
    ActionResult Unlock();
    /// The new-chapter control of the final screen: lays out the chapter that is now current.
    void ShowNewChapter();
    void UpdateBar();
    /// Pays reward `index` (the (index + 1)-th unlock of a chapter); the last entry is never paid.
    void PayReward(int index);
    /// The paid reward's icon rises and fades in, then goes back.
    void PlayRewardAnimation(int index);
    void Save();

    /// The current chapter, or none when the book has no chapters.
    const SceneData* CurrentScene() const;
    int UnlockedCount() const;
    /// The document's text for `data`.
    static std::string Serialize(const SaveData& data);

protected:
    /// The book loads when the scene starts, unless someone loaded it already.
    void Start() override;
    void OnDisable() override;

private:
    engine::Task<> PlayUnlockAsync(engine::Ref<UISceneUpgradeElement> element, int unlocked, bool finished);
    engine::Task<> ShowFinalScreenAsync();
    std::optional<SaveData> Parse(const std::string& text) const;
    void RebuildUnlocked();
    bool IsLastScene() const;

    Elements _elements;
    bool _isOpen = false;
    bool _unlocking = false;
    engine::Ref<UISceneUpgradeElement> _elementToUnlock;
    SaveData _saveData;
    std::optional<DataSaver> _saver;
};

} // namespace civic::game
