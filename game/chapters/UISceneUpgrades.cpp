/*
 * Runs the chapter book: it restores the saved chapter, lays out its elements, sells them for
 * stars and moves on when the chapter is complete. _saveData holds the chapter index and the
 * unlocked positions within that chapter, so the list is cleared whenever the index advances. A
 * press on an element opens the dialog, and Unlock then pays, records and saves in one go before
 * PlayUnlockAsync shows the result. _unlocking keeps a second purchase out while that runs.
 */
#include "game/chapters/UISceneUpgrades.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/UiTweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/chapters/UISceneUpgradeElement.hpp"
#include "game/documents/SavedDocuments.hpp"
#include "game/economy/Wallets.hpp"
#include "game/rewards/Chest.hpp"
#include "game/widgets/UIChestClaim.hpp"
#include "game/widgets/SkeletonArt.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>

namespace civic::game {
namespace {

using Json = nlohmann::ordered_json;

// Raycasts and interaction are switched along with alpha, since a group that is merely transparent
// can still catch taps meant for what lies beneath.
void SetGroup(engine::CanvasGroup* group, bool shown)
{
    if (!group)
        return;
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
}

/// Runs `task` and counts it off `left` when it ends, so that several can be awaited together.
engine::Task<> CountOff(engine::Task<> task, std::shared_ptr<int> left)
{
    co_await task;
    // The counter is shared, so a button coroutine that outlives the one waiting for it still
    // writes to a live integer.
    --*left;
}

} // namespace

// Subscribes to the elements' requests, so calling it again with the same elements would add a
// second handler to them.
void UISceneUpgrades::SetElements(Elements elements)
{
    _elements = std::move(elements);
    for (const SceneData& scene : _elements.Scenes)
        for (const auto& element : scene.Elements)
            if (element)
                element->UpgradeRequested().Add(
                    engine::Delegate<void(UISceneUpgradeElement&)>(this, &UISceneUpgrades::OnUpgradeRequested));
}

// Gives null when the index matches no chapter, which includes a book without chapters (index 0,
// size 0); callers have to check.
const UISceneUpgrades::SceneData* UISceneUpgrades::CurrentScene() const
{
    if (_saveData.SceneIndex < 0 || _saveData.SceneIndex >= static_cast<int>(_elements.Scenes.size()))
        return nullptr;
    return &_elements.Scenes[static_cast<std::size_t>(_saveData.SceneIndex)];
}

// With three chapters, index 2 is the last: 2 + 1 >= 3.
bool UISceneUpgrades::IsLastScene() const
{
    return _saveData.SceneIndex + 1 >= static_cast<int>(_elements.Scenes.size());
}

int UISceneUpgrades::UnlockedCount() const { return static_cast<int>(_saveData.Unlocked.size()); }

// The second chapter with its first and third elements unlocked becomes
// {"SceneIndex":1,"Unlocked":[0,2]}.
std::string UISceneUpgrades::Serialize(const SaveData& data)
{
    Json document;
    document["SceneIndex"] = data.SceneIndex;
    document["Unlocked"] = data.Unlocked;
    return document.dump();
}

// Checks the text against the chapters in _elements, so those must be set first. A bad structure
// or chapter index rejects the whole document, while a bad element entry is dropped on its own.
std::optional<UISceneUpgrades::SaveData> UISceneUpgrades::Parse(const std::string& text) const
{
    // With exceptions turned off, malformed text comes back as a discarded value, tested on the
    // next line.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    auto index = document.find("SceneIndex");
    auto unlocked = document.find("Unlocked");
    if (index == document.end() || !index->is_number_integer() || unlocked == document.end() || !unlocked->is_array())
        return std::nullopt;
    // Read as 64 bits and range-checked before narrowing, so a large number cannot wrap into a
    // valid chapter index.
    const auto scene = index->get<std::int64_t>();
    if (scene < 0 || scene >= static_cast<std::int64_t>(_elements.Scenes.size()))
        return std::nullopt;
    SaveData data;
    data.SceneIndex = static_cast<int>(scene);
    const auto count = static_cast<std::int64_t>(_elements.Scenes[static_cast<std::size_t>(scene)].Elements.size());
    // The set finds duplicates and sorts. In a chapter of five elements, [3, 0, 3, 9] keeps 0 and
    // 3; the second 3 and the 9 are logged and dropped.
    std::set<int> kept;
    for (const Json& entry : *unlocked) {
        if (entry.is_number_integer() && entry.get<std::int64_t>() >= 0 && entry.get<std::int64_t>() < count
            && kept.insert(static_cast<int>(entry.get<std::int64_t>())).second)
            continue;
        engine::Log::Warning(fmt::format("[UISceneUpgrades] Dropped the saved unlocked element {}: not an element of "
                                         "chapter {} or listed twice", entry.dump(), scene));
    }
    data.Unlocked.assign(kept.begin(), kept.end());
    return data;
}

// Reads the saved book or falls back to a fresh one. An unreadable document is not overwritten
// here; it stays until the next Save.
void UISceneUpgrades::LoadData()
{
    if (!_saver)
        _saver.emplace(App(), SavedDocuments::SceneUpgrades);
    const DocumentRead read = _saver->Read();
    std::optional<SaveData> data = read.What == DocumentRead::Outcome::Read ? Parse(read.Text) : std::nullopt;
    if (read.What == DocumentRead::Outcome::Read && !data)
        engine::Log::Warning("[UISceneUpgrades] The saved chapters could not be read; the book starts afresh");
    _saveData = data.value_or(SaveData{});
    // A first start writes the fresh book, so that later starts find a document.
    if (read.What == DocumentRead::Outcome::Missing)
        Save();
    // Unlock saves a completed chapter before ShowFinalScreenAsync saves the move to the next one.
    // If the game ends between the two, the finished chapter is what gets loaded, and the step
    // forward is made here instead. The last chapter has no successor and stays complete.
    const SceneData* scene = CurrentScene();
    if (scene && _saveData.Unlocked.size() == scene->Elements.size() && !IsLastScene()) {
        ++_saveData.SceneIndex;
        _saveData.Unlocked.clear();
    }
}

void UISceneUpgrades::Show()
{
    LoadScene();
    if (_elements.Root)
        _elements.Root->SetActive(true);
    if (_elements.TopPanel)
        _elements.TopPanel->SetActive(false);
    // Has to follow LoadScene, which turns the back button on; while an unlock is still playing it
    // must stay hidden.
    if (_elements.BackButton)
        _elements.BackButton->SetActive(!_unlocking);
    _isOpen = true;
}

void UISceneUpgrades::Hide()
{
    if (_elements.Root)
        _elements.Root->SetActive(false);
    if (_elements.TopPanel)
        _elements.TopPanel->SetActive(true);
    _isOpen = false;
}

// Rebuilds the whole view from _saveData, including the elements' locked flags, and closes the
// dialog and the final screen. RebuildUnlocked later reads those flags back, so the chapter must
// be laid out here before anything in it is bought.
void UISceneUpgrades::LoadScene()
{
    for (std::size_t i = 0; i < _elements.Scenes.size(); ++i) {
        const SceneData& scene = _elements.Scenes[i];
        const bool current = static_cast<int>(i) == _saveData.SceneIndex;
        if (scene.Root)
            scene.Root->SetActive(current);
        if (!current)
            continue;
        for (std::size_t j = 0; j < scene.Elements.size(); ++j) {
            UISceneUpgradeElement* element = scene.Elements[j].Get();
            if (!element)
                continue;
            // Saved entries are positions in the chapter's element list, so reordering that list
            // would change which elements count as bought.
            const bool unlocked = std::find(_saveData.Unlocked.begin(), _saveData.Unlocked.end(), static_cast<int>(j))
                               != _saveData.Unlocked.end();
            if (unlocked)
                element->Show();
            else
                element->Hide();
        }
        if (_elements.HeaderTitle)
            _elements.HeaderTitle->SetText(scene.Title);
    }
    UpdateBar();
    SetGroup(_elements.UnlockPanel.Get(), false);
    SetGroup(_elements.FinalScreen.Get(), false);
    // Forgets the element chosen in the dialog, which may belong to the chapter just left.
    _elementToUnlock = nullptr;
    if (UIChestClaim* claim = _elements.ChestClaim.Get()) {
        const SceneData* scene = CurrentScene();
        // A complete chapter has no further step to show, so the claim widget is hidden and not
        // set up.
        const bool finished = !scene || UnlockedCount() >= static_cast<int>(scene->Elements.size());
        claim->GetGameObject().SetActive(!finished);
        if (!finished)
            claim->Setup(UnlockedCount());
    }
    if (_elements.BackButton)
        _elements.BackButton->SetActive(true);
}

// The bar shows the unlocked share: 3 of 6 elements fill it to 0.5. An empty chapter is skipped,
// as it would divide by zero.
void UISceneUpgrades::UpdateBar()
{
    const SceneData* scene = CurrentScene();
    if (!_elements.FilledImage || !scene || scene->Elements.empty())
        return;
    _elements.FilledImage->SetFillAmount(static_cast<float>(UnlockedCount())
                                         / static_cast<float>(scene->Elements.size()));
}

// Remembers the element for Unlock and opens the dialog with its price. Whether the stars suffice
// is not checked here; Unlock does that on confirmation.
void UISceneUpgrades::OnUpgradeRequested(UISceneUpgradeElement& element)
{
    if (_unlocking || !element.Locked())
        return;
    _elementToUnlock = &element;
    if (engine::CanvasGroup* dialog = _elements.UnlockPanel.Get()) {
        // The dialog takes input from the start of its fade, and its raycast blocking covers the
        // elements behind it.
        dialog->SetInteractable(true);
        dialog->SetBlocksRaycasts(true);
        engine::DOFade(*dialog, 1, DialogFadeDuration);
    }
    if (_elements.UnlockPanelText)
        _elements.UnlockPanelText->SetText(std::to_string(element.Price()));
}

void UISceneUpgrades::CloseUpgradePanel()
{
    _elementToUnlock = nullptr;
    // The opening fade may still be running, and would raise the alpha again after the group is
    // hidden.
    if (_elements.UnlockPanel)
        engine::Tweens::Kill(*_elements.UnlockPanel);
    SetGroup(_elements.UnlockPanel.Get(), false);
}

// Derives the list from the elements' flags, which gives ascending positions without duplicates.
// Elements start out locked, so calling this before LoadScene has applied the save would lose
// earlier unlocks.
void UISceneUpgrades::RebuildUnlocked()
{
    _saveData.Unlocked.clear();
    const SceneData* scene = CurrentScene();
    if (!scene)
        return;
    for (std::size_t j = 0; j < scene->Elements.size(); ++j)
        if (scene->Elements[j] && !scene->Elements[j]->Locked())
            _saveData.Unlocked.push_back(static_cast<int>(j));
}

// Buys the element chosen in the dialog. The refusals come before the first change, so a refused
// call leaves stars, elements and save as they were. On success the result carries the price paid.
ActionResult UISceneUpgrades::Unlock()
{
    if (_unlocking)
        return ActionResult::Refused(ActionRefusal::Busy);
    UISceneUpgradeElement* element = _elementToUnlock.Get();
    const SceneData* scene = CurrentScene();
    // The chosen element must still exist and belong to the current chapter, because its unlock is
    // recorded as a position in that chapter.
    if (!element || !scene
        || std::none_of(scene->Elements.begin(), scene->Elements.end(), [&](const auto& e) { return e.Get() == element; }))
        return ActionResult::Refused(ActionRefusal::NotFound);
    if (!element->Locked())
        return ActionResult::Refused(ActionRefusal::AlreadyDone);
    auto* wallets = Wallets::HasInstance() ? Wallets::Instance() : nullptr;
    if (!wallets)
        return ActionResult::Refused(ActionRefusal::Unavailable);
    const int price = element->Price();
    if (wallets->Stars().Amount() < price)
        return ActionResult::Refused(ActionRefusal::NotEnoughStars);

    // Everything the unlock changes happens here, saved together; the animations only show it.
    _unlocking = true;
    wallets->SubtractStars(price);
    // The flag must change before RebuildUnlocked reads it, and the count taken next then includes
    // this element.
    element->SetLocked(false);
    RebuildUnlocked();
    const int unlocked = UnlockedCount();
    const bool finished = unlocked == static_cast<int>(scene->Elements.size());
    // The reward index is the count less one: the third unlock pays entry 2.
    PayReward(unlocked - 1);
    // Tested for equality, so the chest is granted at that one count and not again for later
    // unlocks in the chapter.
    if (unlocked == UIChestClaim::ChestStars && _elements.Chest)
        _elements.Chest->Grant();
    // Comes after the unlock is recorded, so a restart during the animation finds the element
    // already bought.
    Save();

    _elementToUnlock = nullptr;
    if (_elements.UnlockPanel)
        engine::Tweens::Kill(*_elements.UnlockPanel);
    SetGroup(_elements.UnlockPanel.Get(), false);
    if (_elements.BackButton)
        _elements.BackButton->SetActive(false);
    StartCoroutine(PlayUnlockAsync(element, unlocked, finished));
    return ActionResult::Succeeded(price);
}

// Plays an unlock that is already recorded: buttons fade out, the picture appears, then the
// reward, bar and chest widget follow, and the remaining buttons return. References are tested
// again after the waits, since objects can be destroyed meanwhile.
engine::Task<> UISceneUpgrades::PlayUnlockAsync(engine::Ref<UISceneUpgradeElement> element, int unlocked, bool finished)
{
    // Collected up front, so the same buttons that fade out are the ones brought back at the end.
    std::vector<engine::Ref<UISceneUpgradeElement>> locked;
    if (const SceneData* scene = CurrentScene())
        for (const auto& other : scene->Elements)
            if (other && other->Locked())
                locked.push_back(other);

    // The bought element's price fades with the others' (it is unlocked already, so it is not
    // among them).
    std::vector<engine::Ref<UISceneUpgradeElement>> fading = locked;
    if (element)
        fading.push_back(element);
    // Each fade runs on its own element at the same time as the others; the counter lets this
    // coroutine wait for the slowest instead of playing them in turn.
    auto left = std::make_shared<int>(static_cast<int>(fading.size()));
    for (const auto& other : fading)
        other->StartCoroutine(CountOff(other->HideButtonAsync(), left));
    // Named awaiters here: GCC 12 destroys non-trivial temporaries of a co_await expression twice.
    engine::WaitAwaiter buttonsHidden = engine::Until([left, fading] {
        // An element gone with its coroutine would never count off.
        return *left <= 0 || std::any_of(fading.begin(), fading.end(), [](const auto& e) { return !e; });
    });
    co_await buttonsHidden;

    if (element)
        co_await element->PlayShowAnimation();
    PlayRewardAnimation(unlocked - 1);
    UpdateBar();
    if (UIChestClaim* claim = _elements.ChestClaim.Get())
        co_await claim->PlayRewardAnimationAsync(unlocked);

    for (const auto& other : locked)
        if (other)
            other->StartCoroutine(other->ShowButtonAsync());
    if (_elements.BackButton)
        _elements.BackButton->SetActive(true);
    // Purchases open again before the final screen, which may wait a long time for the chest to be
    // closed.
    _unlocking = false;
    if (finished)
        co_await ShowFinalScreenAsync();
}

engine::Task<> UISceneUpgrades::ShowFinalScreenAsync()
{
    // The chest of the seventh star comes first; the chapter's end follows once it is closed.
    engine::Ref<Chest> chest = _elements.Chest;
    if (chest && chest->IsOpen()) {
        engine::WaitAwaiter chestClosed = engine::Until([chest] { return !chest || !chest->IsOpen(); });
        co_await chestClosed;
    }
    // Looked up after the wait, so the texts come from the chapter that is current once the chest
    // has closed.
    const SceneData* scene = CurrentScene();
    if (!scene)
        co_return;
    // Must be taken before the index advances. With three chapters and index 1 finished it is
    // false; asked after the step to index 2 it would be true, and the new-chapter control would
    // be hidden.
    const bool last = IsLastScene();
    if (_elements.Title)
        _elements.Title->SetText(scene->Title);
    if (_elements.Description)
        _elements.Description->SetText(scene->Description);
    // The next chapter is current before the screen shows, so the new-chapter control can never
    // lay out the finished one again.
    if (!last) {
        ++_saveData.SceneIndex;
        _saveData.Unlocked.clear();
        Save();
    }
    // After the last chapter the way out is the back button; otherwise the new-chapter control
    // takes its place.
    if (_elements.BackButton)
        _elements.BackButton->SetActive(last);
    if (_elements.NewChapter)
        _elements.NewChapter->SetActive(!last);
    if (engine::CanvasGroup* screen = _elements.FinalScreen.Get()) {
        // Input is blocked from the start of the fade, so taps cannot reach the finished chapter
        // underneath.
        screen->SetInteractable(true);
        screen->SetBlocksRaycasts(true);
        if (_elements.FinalScreenGraphic)
            _elements.FinalScreenGraphic->AnimationState().SetAnimation(0, AppearAnimation, false);
        engine::TweenAwaiter shown = engine::DOFade(*screen, 1, FinalScreenFadeDuration).AwaitCompletion();
        co_await shown;
    }
    if (engine::SkeletonAnimation* graphic = _elements.FinalScreenGraphic.Get()) {
        engine::Ref<engine::SkeletonAnimation> art = graphic;
        // Ends when the appear animation completes, but also when the art is gone or plays
        // something else, so the wait cannot hang on an animation that was replaced.
        engine::WaitAwaiter appeared = engine::Until([art] {
            const engine::TrackEntry* current = art ? art->AnimationState().GetCurrent(0) : nullptr;
            return !current || current->AnimationName() != AppearAnimation || current->IsComplete();
        });
        co_await appeared;
        if (art)
            PlayArtAnimation(*art, IdleAnimation, true);
    }
}

// The index has already advanced in ShowFinalScreenAsync, so laying out the current chapter is
// enough; it also closes the final screen.
void UISceneUpgrades::ShowNewChapter() { LoadScene(); }

// The last entry is excluded: with seven entries, indexes 0 to 5 pay and the seventh unlock, index
// 6, pays nothing here.
void UISceneUpgrades::PayReward(int index)
{
    if (index < 0 || index >= static_cast<int>(_elements.RewardDatas.size()) - 1 || !Wallets::HasInstance())
        return;
    const RewardData& reward = _elements.RewardDatas[static_cast<std::size_t>(index)];
    switch (reward.Name) {
    case SceneUpgradeBook::RewardName::Money: Wallets::Instance()->AddMoney(reward.Count); break;
    case SceneUpgradeBook::RewardName::Gem: Wallets::Instance()->AddGems(reward.Count); break;
    }
}

// Uses the same index bounds as PayReward, so no icon rises for the entry that is not paid.
void UISceneUpgrades::PlayRewardAnimation(int index)
{
    if (index < 0 || index >= static_cast<int>(_elements.RewardDatas.size()) - 1)
        return;
    engine::Image* icon = _elements.RewardDatas[static_cast<std::size_t>(index)].RewardIcon.Get();
    if (!icon)
        return;
    // Held as a reference because the icon may be destroyed before the tween completes.
    engine::Ref<engine::Image> target = icon;
    icon->SetColor(icon->GetColor().WithAlpha(0));
    engine::DOFade(*icon, 1, RewardRiseDuration);
    engine::DOLocalMoveY(icon->GetTransform(), RewardRise, RewardRiseDuration)
        .SetEase(engine::Ease::InFlash)
        .OnComplete([target] {
            if (engine::Image* image = target.Get()) {
                // Made transparent and put back at its origin, so the next reward with this icon
                // rises from the same place.
                image->SetColor(image->GetColor().WithAlpha(0));
                image->GetTransform().SetLocalPosition({0, 0, 0});
            }
        });
}

// Creates the saver on demand, as LoadData does, so it can be called from either path.
void UISceneUpgrades::Save()
{
    if (!_saver)
        _saver.emplace(App(), SavedDocuments::SceneUpgrades);
    _saver->RequestSave(Serialize(_saveData));
}

void UISceneUpgrades::Start()
{
    // An existing saver means the book was already loaded; reading again would replace the
    // progress held in memory.
    if (!_saver)
        LoadData();
}

// PlayUnlockAsync clears the flag near its end. If disabling cuts that coroutine off, a flag left
// set would make Unlock answer Busy from then on.
void UISceneUpgrades::OnDisable() { _unlocking = false; }

} // namespace civic::game
