/*
 * Runs the crate board, from loading its saved state to paying for a cleared crate. Progress steps
 * fill the current crate; a tap on the full crate scatters its objects over random spawn points,
 * and taps or magnets then claim them until none is left, which pays the reward and moves on to
 * the next crate. The state lives in _data, where an item is known by its spawn point, and changes
 * to it are saved before the animation that shows them or once a claim's flight has landed. The
 * elements must be set before the state is loaded, because loading checks the saved indices
 * against them.
 */
#include "game/crates/NewHo.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/world/Collider2D.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/crates/Crate.hpp"
#include "game/crates/UICrateProgress.hpp"
#include "game/crates/UINewHOItem.hpp"
#include "game/documents/SavedDocuments.hpp"
#include "game/economy/Wallets.hpp"
#include "game/hiddenobjects/HiddenObject.hpp"
#include "game/hud/CurrencyItemUI.hpp"
#include "game/input/EventSystemIntreruption.hpp"
#include "game/rewards/UIRewardAnimation.hpp"
#include "game/save/SaveManager.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace civic::game {
namespace {

using Json = nlohmann::ordered_json;

// Null when the event has no instance, so callers test the result and fall back to saved counts or
// skip the step.
HiddenObjectsEvent* Event() { return HiddenObjectsEvent::HasInstance() ? HiddenObjectsEvent::Instance() : nullptr; }
WorldMapCameraPinchZoom* Gestures()
{
    return WorldMapCameraPinchZoom::HasInstance() ? WorldMapCameraPinchZoom::Instance() : nullptr;
}

// Gives nothing for a missing key, a non-integer such as 3.0 or "3", or a number that does not fit
// an int, so the caller can tell a bad value from a real zero.
std::optional<int> IntOf(const Json& object, const char* key)
{
    auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    // Read as 64 bits first: 2147483648 is then seen to be too large and refused, where a direct
    // read as int would narrow it to some other number.
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// Accepts only a JSON true or false; 0 and 1 count as unreadable.
std::optional<bool> BoolOf(const Json& object, const char* key)
{
    auto found = object.find(key);
    if (found == object.end() || !found->is_boolean())
        return std::nullopt;
    return found->get<bool>();
}

} // namespace

// Needed before LoadData: with no crates listed, Sanitize would clamp any saved index to 0 and
// take the board as finished. Entries without a crate object are passed over here but still count
// as a step of the board.
void NewHo::SetElements(Elements elements)
{
    _elements = std::move(elements);
    for (const CrateData& data : _elements.CrateDatas)
        if (data.Crate)
            data.Crate->Clicked().Add(engine::Delegate<void(Crate&)>(this, &NewHo::OnCrateClicked));
}

void NewHo::Awake()
{
    if (auto* event = Event())
        event->BoosterUpdated().Add(engine::Delegate<void()>(this, &NewHo::UpdateBoosterStates));
    if (_elements.RewardAnimation)
        _elements.RewardAnimation->GetGameObject().SetActive(false);
}

void NewHo::Start()
{
    // LoadData creates the saver, so one that exists means the board was already put to use before
    // this start; reading again would free and respawn its objects.
    if (!_saver)
        LoadData();
}

// The event may outlive this component, so the delegate holding its pointer has to go. The input
// restriction is lifted too, in case a magnet's flight was still under way and MagnetAsync never
// reached its end.
void NewHo::OnDestroy()
{
    if (auto* event = Event())
        event->BoosterUpdated().Remove(engine::Delegate<void()>(this, &NewHo::UpdateBoosterStates));
    if (EventSystemIntreruption::HasInstance())
        EventSystemIntreruption::Instance()->RemoveRestriction(*this);
}

// An index equal to the number of crates means that all are done: with four crates, 3 is the last
// one and 4 is finished. A board without crates is finished from the start.
bool NewHo::IsFinished() const { return _data.CrateIndex >= static_cast<int>(_elements.CrateDatas.size()); }

// Full but not yet opened. This and IsCurrentCrateOpen are never true together, and both are false
// while the crate is still filling.
bool NewHo::IsCurrentCrateReady() const { return !IsFinished() && !_data.Opened && _data.Progress >= ReadyProgress; }

bool NewHo::IsCurrentCrateOpen() const { return !IsFinished() && _data.Opened; }

// Null once the board is finished. The pointer leads into the crate list, so it holds only as long
// as the elements are not replaced.
const NewHo::CrateData* NewHo::CurrentCrate() const
{
    return IsFinished() || _data.CrateIndex < 0 ? nullptr : &_elements.CrateDatas[static_cast<std::size_t>(_data.CrateIndex)];
}

// The index found here also picks the kind's row in UiItems, since rows and spawn data share one
// order. It is -1 when there is no current crate or the crate does not release that kind.
int NewHo::SpawnIndexOf(HiddenObjectName name) const
{
    const CrateData* crate = CurrentCrate();
    if (!crate)
        return -1;
    for (std::size_t i = 0; i < crate->SpawnDatas.size(); ++i)
        if (crate->SpawnDatas[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

// --- saved state -------------------------------------------------------------------------------

std::string NewHo::Serialize(const Data& data)
{
    // Only the two indices of an item are written. The live object and its PendingToDestroy mark
    // are not, so an object whose claim was cut short in flight is back on its spawn point after
    // the next load.
    Json items = Json::array();
    for (const auto& item : data.Items) {
        Json entry;
        entry["PivotIndex"] = item.PivotIndex;
        entry["ItemIndex"] = item.ItemIndex;
        items.push_back(std::move(entry));
    }
    Json document;
    document["CrateIndex"] = data.CrateIndex;
    document["Opened"] = data.Opened;
    document["Progress"] = data.Progress;
    document["Items"] = std::move(items);
    document["TutorialPassed"] = data.TutorialPassed;
    return document.dump();
}

// Strict about the document and lenient about its items: a missing or mistyped top-level field
// rejects the whole text, while a bad item is dropped alone. Ranges are not checked here; that is
// left to Sanitize.
std::optional<NewHo::Data> NewHo::Parse(const std::string& text) const
{
    // With the last argument false, malformed text gives a discarded value instead of throwing,
    // which the next line tests.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    auto crate = IntOf(document, "CrateIndex");
    auto opened = BoolOf(document, "Opened");
    auto progress = IntOf(document, "Progress");
    auto tutorial = BoolOf(document, "TutorialPassed");
    auto items = document.find("Items");
    if (!crate || !opened || !progress || !tutorial || items == document.end() || !items->is_array())
        return std::nullopt;
    Data data;
    data.CrateIndex = *crate;
    data.Opened = *opened;
    data.Progress = *progress;
    data.TutorialPassed = *tutorial;
    for (const Json& entry : *items) {
        auto pivot = entry.is_object() ? IntOf(entry, "PivotIndex") : std::nullopt;
        auto item = entry.is_object() ? IntOf(entry, "ItemIndex") : std::nullopt;
        if (pivot && item)
            data.Items.push_back({*pivot, *item, nullptr, false});
        else
            engine::Log::Warning("[NewHo] Dropped a saved item that is not a spawn point and a template: " + entry.dump());
    }
    return data;
}

// Brings a parsed state back within the rules the rest of the class relies on: the index and
// progress in range, items only on an open crate, no two items on one spawn point, and item
// indices that are valid in their lists. Spawn and UpdateUIItems index without checking, so this
// has to run before them.
void NewHo::Sanitize(Data& data) const
{
    const int crates = static_cast<int>(_elements.CrateDatas.size());
    // The upper bound is the count itself, not the last index, because that value stands for a
    // finished board. With four crates, a saved 7 is read as 4.
    const int clampedCrate = std::clamp(data.CrateIndex, 0, crates);
    const int clampedProgress = std::clamp(data.Progress, 0, ReadyProgress);
    if (clampedCrate != data.CrateIndex || clampedProgress != data.Progress)
        engine::Log::Warning(fmt::format("[NewHo] Saved crate {} with progress {} read as crate {} with progress {}",
                                         data.CrateIndex, data.Progress, clampedCrate, clampedProgress));
    data.CrateIndex = clampedCrate;
    data.Progress = clampedProgress;
    // A finished board has no crate that could be open or filling.
    if (data.CrateIndex == crates) {
        data.Opened = false;
        data.Progress = 0;
    }
    if (!data.Opened) {
        if (!data.Items.empty())
            engine::Log::Warning("[NewHo] Dropped the saved items of a crate that is not open");
        data.Items.clear();
        return;
    }
    // A crate can be opened only when full, so an open one saved with less progress is raised to
    // full. If it is closed again below for want of items, this also leaves it ready to be tapped.
    data.Progress = ReadyProgress;
    const auto& spawns = _elements.CrateDatas[static_cast<std::size_t>(data.CrateIndex)].SpawnDatas;
    std::set<int> pivots;
    std::vector<Data::ItemData> kept;
    for (const auto& item : data.Items) {
        const bool pivotInRange = item.PivotIndex >= 0 && item.PivotIndex < static_cast<int>(_elements.Pivots.size());
        const bool itemInRange = item.ItemIndex >= 0 && item.ItemIndex < static_cast<int>(_elements.HiddenObjects.size());
        const auto* made = itemInRange ? _elements.HiddenObjects[static_cast<std::size_t>(item.ItemIndex)].get() : nullptr;
        // The template must also be of a kind the crate lists; otherwise the item would have no
        // row to be counted in.
        const bool released = made && std::any_of(spawns.begin(), spawns.end(), [&](const SpawnData& s) {
                                  return s.Name == made->Name;
                              });
        // The insert comes last so that a rejected item does not occupy its spawn point. With
        // items at points 2, 2 and 5, all of valid kinds, the first 2 and the 5 are kept and the
        // second 2 is dropped.
        if (pivotInRange && released && pivots.insert(item.PivotIndex).second) {
            kept.push_back(item);
            continue;
        }
        engine::Log::Warning(fmt::format("[NewHo] Dropped the saved item at spawn point {} of template {}: out of "
                                         "range, on a spawn point taken already, or of a kind this crate does not "
                                         "release",
                                         item.PivotIndex, item.ItemIndex));
    }
    data.Items = std::move(kept);
    // An open crate with nothing left to find could never be cleared; it waits to be opened again.
    if (data.Items.empty())
        data.Opened = false;
}

// Replaces the whole state with the saved one, or with a fresh board when the document is missing
// or unreadable. It can be called again later, as the objects of the earlier state are destroyed
// first.
void NewHo::LoadData()
{
    if (!_saver)
        _saver.emplace(App(), SavedDocuments::CrateBoard);
    // Must come before _data is replaced, since its items hold the only references by which the
    // old objects are found.
    FreeBoard();
    const DocumentRead read = _saver->Read();
    std::optional<Data> data = read.What == DocumentRead::Outcome::Read ? Parse(read.Text) : std::nullopt;
    if (read.What == DocumentRead::Outcome::Read && !data)
        engine::Log::Warning("[NewHo] The saved crate board could not be read; it starts afresh");
    _data = data.value_or(Data{});
    Sanitize(_data);
    // A first start writes the fresh board, so that later starts find a document.
    if (read.What == DocumentRead::Outcome::Missing)
        SaveData();
    // Comes after Sanitize, because Spawn trusts both indices. Loaded objects go straight to their
    // spawn points, without the flight out of the crate.
    for (auto& item : _data.Items)
        item.HiddenObject = Spawn(item.ItemIndex, item.PivotIndex, true);
}

void NewHo::SaveData()
{
    // The saver is created on demand, so a save may come before the first load.
    if (!_saver)
        _saver.emplace(App(), SavedDocuments::CrateBoard);
    _saver->RequestSave(Serialize(_data));
}

// Returns whether the step counted. Nothing is added when the board is finished, the crate is open
// or it is already full, so progress never passes ReadyProgress and surplus wins do not carry over
// to the next crate.
bool NewHo::AddProgress()
{
    if (IsFinished() || _data.Opened || _data.Progress >= ReadyProgress)
        return false;
    ++_data.Progress;
    SaveData();
    // A closed board needs no redraw, as Show refreshes both parts itself.
    if (_isOpen) {
        UpdateData();
        UpdateUIItems();
    }
    return true;
}

// --- objects -----------------------------------------------------------------------------------

HiddenObject* NewHo::Spawn(int itemIndex, int pivotIndex, bool atPivot)
{
    // Neither index is checked, so callers must pass valid ones. An empty template or spawn point
    // gives null.
    const auto& made = _elements.HiddenObjects[static_cast<std::size_t>(itemIndex)];
    engine::Transform* pivot = _elements.Pivots[static_cast<std::size_t>(pivotIndex)].Get();
    if (!made || !pivot)
        return nullptr;
    engine::GameObject& root = App().Instantiate(made->Prefab, pivot);
    // The component may sit on the prefab's root or on one of its children.
    auto* object = root.GetComponent<HiddenObject>();
    if (!object)
        object = root.GetComponentInChildren<HiddenObject>(true);
    if (!object)
        return nullptr;
    object->Clicked().Add(engine::Delegate<void(HiddenObject&)>(this, &NewHo::OnHiddenObjectClicked));
    object->UpdateSortingLayer(_elements.SortingLayer, _elements.SortingOrder);
    const CrateData* crate = CurrentCrate();
    // The object is a child of its spawn point either way. For a freshly opened crate it is placed
    // at the crate's world position, so that PlayBoardFill can bring it home by moving its local
    // position to zero.
    if (atPivot || !crate || !crate->Crate)
        root.GetTransform().SetLocalPosition({0, 0, 0});
    else
        root.GetTransform().SetPosition(crate->Crate->GetTransform().Position());
    return object;
}

// Destroys the objects but keeps the item entries, so callers must clear or replace the items
// afterwards.
void NewHo::FreeBoard()
{
    for (auto& item : _data.Items)
        if (auto* object = item.HiddenObject.Get())
            App().Destroy(&object->GetGameObject());
}

// The spawn point serves as an item's key because no two items share one. Unlike a pointer or a
// position in the list, it stays right while other claims erase entries during a flight.
void NewHo::RemoveItem(int pivot)
{
    auto& items = _data.Items;
    items.erase(std::remove_if(items.begin(), items.end(), [&](const Data::ItemData& i) { return i.PivotIndex == pivot; }),
                items.end());
}

// --- showing -----------------------------------------------------------------------------------

void NewHo::SetBoardCamera()
{
    if (auto* gestures = Gestures())
        gestures->ResetAlll();
    if (WorldMapCameraController::HasInstance() && _elements.WorldData)
        WorldMapCameraController::Instance()->SetupWorld(_elements.WorldData);
}

// Falls back to the world's origin when there is no current crate or it has no object.
engine::Vec3 NewHo::CrateCameraTarget() const
{
    const CrateData* crate = CurrentCrate();
    return crate && crate->Crate ? crate->Crate->GetTransform().Position() : engine::Vec3{};
}

// Stops the running event and its timer, swaps the city's canvases for the board, then either
// starts the lesson, writes it off or pans to a crate that is ready. The crate marks and texts are
// refreshed before the board is turned on.
void NewHo::Show()
{
    if (auto* event = Event()) {
        event->StopEvent();
        event->PauseTimer();
    }
    UpdateData();
    UpdateUIItems();
    if (_elements.Board)
        _elements.Board->SetActive(true);
    if (_elements.Screen)
        _elements.Screen->SetActive(true);
    for (const auto& canvas : _elements.Canvases)
        if (canvas)
            canvas->SetActive(false);
    // From here on AddProgress redraws the board as well as saving.
    _isOpen = true;
    SetBoardCamera();
    if (_elements.CurrencyItem && Wallets::HasInstance())
        _elements.CurrencyItem->SetCurrencyAmountText(Wallets::Instance()->CashAmount());

    if (!_data.TutorialPassed) {
        // The lesson points at a crate waiting to be opened; without one it has nothing to teach.
        if (IsCurrentCrateReady() && !_tutorialRunning) {
            // The _tutorialRunning test above keeps a second lesson from starting beside one still
            // waiting for its tap.
            StartCoroutine(PlayTutorial());
        } else if (!IsCurrentCrateReady()) {
            // Covers a crate that is already open, one still filling and a finished board. The
            // lesson is then counted as passed for good, even if a later crate is ready on the
            // next visit.
            _data.TutorialPassed = true;
            SaveData();
        }
    } else if (IsCurrentCrateReady()) {
        if (auto* gestures = Gestures())
            gestures->LookAtPositionSmooth(CrateCameraTarget(), CameraPanDuration, engine::Ease::OutFlash);
    }
    UpdateBoosterStates();
    // PlayBoardFill turns an opened crate's object off, so crates are turned on again at each
    // showing, with the look UpdateData has just given them.
    for (const CrateData& data : _elements.CrateDatas)
        if (data.Crate)
            data.Crate->GetGameObject().SetActive(true);
}

// Undoes what Show switched and lets the event's timer run on. The restriction is lifted here too,
// since the board may be closed while a magnet's flight still holds it.
void NewHo::Hide()
{
    if (auto* event = Event())
        event->UnPauseTimer();
    if (_elements.Board)
        _elements.Board->SetActive(false);
    if (_elements.Screen)
        _elements.Screen->SetActive(false);
    for (const auto& canvas : _elements.Canvases)
        if (canvas)
            canvas->SetActive(true);
    _isOpen = false;
    if (_elements.RestoreCityCamera)
        _elements.RestoreCityCamera();
    if (EventSystemIntreruption::HasInstance())
        EventSystemIntreruption::Instance()->RemoveRestriction(*this);
}

// With CrateIndex 2, crates 0 and 1 look passed and 3 onwards locked. Crate 2 looks locked while
// filling, current when full and passed as soon as it has been opened, even with objects still to
// find.
void NewHo::UpdateData()
{
    for (std::size_t i = 0; i < _elements.CrateDatas.size(); ++i) {
        Crate* crate = _elements.CrateDatas[i].Crate.Get();
        if (!crate)
            continue;
        const int index = static_cast<int>(i);
        if (index < _data.CrateIndex)
            crate->SetPassed();
        else if (index == _data.CrateIndex && _data.Progress >= ReadyProgress && _data.Opened)
            crate->SetPassed();
        else if (index == _data.CrateIndex && _data.Progress >= ReadyProgress)
            crate->SetCurrent();
        else
            crate->SetLocked();
    }
}

// Redraws the panel from _data alone, so it can be called after any change. The text shows only
// while no items are on the board; the boosters show only while there are some.
void NewHo::UpdateUIItems()
{
    const bool empty = _data.Items.empty();
    if (engine::Text* text = _elements.EmptyText.Get()) {
        text->GetGameObject().SetActive(empty);
        if (IsFinished())
            text->SetText("Every crate is open!");
        else if (IsCurrentCrateReady())
            text->SetText("Tap the crate to open it");
        else
            text->SetText(fmt::format("Win hidden-objects events to fill the chest: {}/{}", _data.Progress, ReadyProgress));
    }
    if (_elements.Boosters)
        _elements.Boosters->SetActive(!empty);

    for (std::size_t i = 0; i < _elements.UiCrates.size(); ++i) {
        UICrateProgress* mark = _elements.UiCrates[i].Get();
        if (!mark)
            continue;
        const int index = static_cast<int>(i);
        // Unlike the crates in UpdateData, the mark of the current crate does not depend on its
        // progress.
        if (index < _data.CrateIndex)
            mark->SetPassed();
        else if (index == _data.CrateIndex)
            mark->SetCurrent();
        else
            mark->SetLocked();
    }
    const int crates = static_cast<int>(_elements.CrateDatas.size());
    // The current crate counts as reached: with four crates, index 0 fills 1/4 and index 3 fills
    // 4/4. The min keeps a finished board, where index + 1 would be 5, at 4/4.
    if (_elements.ProgreesBar && crates > 0)
        _elements.ProgreesBar->SetFillAmount(static_cast<float>(std::min(_data.CrateIndex + 1, crates))
                                             / static_cast<float>(crates));

    // Null unless the crate is open, which hides all the rows below.
    const CrateData* crate = IsCurrentCrateOpen() ? CurrentCrate() : nullptr;
    for (std::size_t i = 0; i < _elements.UiItems.size(); ++i) {
        UINewHOItem* row = _elements.UiItems[i].Get();
        if (!row)
            continue;
        const bool used = crate && i < crate->SpawnDatas.size();
        row->GetGameObject().SetActive(used);
        if (!used)
            continue;
        const SpawnData& spawn = crate->SpawnDatas[i];
        // The rows show how many were found, as the total less those still listed: a count of 3
        // with one item left gives 2. An object in flight is still listed, so the number rises
        // when it lands, not when it is tapped.
        const auto left = std::count_if(_data.Items.begin(), _data.Items.end(), [&](const Data::ItemData& item) {
            const auto& made = _elements.HiddenObjects[static_cast<std::size_t>(item.ItemIndex)];
            return made && made->Name == spawn.Name;
        });
        row->Setup(spawn.Sprite, spawn.Count - static_cast<int>(left), spawn.Count);
    }
}

// The event's counts are preferred while it exists; otherwise the saved ones are shown. The ad
// offer replaces a booster at exactly zero.
void NewHo::UpdateBoosterStates()
{
    auto* event = Event();
    const int hints = event ? event->HintCount() : SaveManager::GetHints();
    const int magnets = event ? event->MagnetCount() : SaveManager::GetMagnets();
    if (_elements.HintCountLabel)
        _elements.HintCountLabel->SetText(std::to_string(hints));
    if (_elements.MagnetsCountLabel)
        _elements.MagnetsCountLabel->SetText(std::to_string(magnets));
    if (_elements.HintAdsState)
        _elements.HintAdsState->SetActive(hints == 0);
    if (_elements.MagnetAdsState)
        _elements.MagnetAdsState->SetActive(magnets == 0);
}

// --- the tutorial and opening --------------------------------------------------------------------

engine::Task<> NewHo::PlayTutorial()
{
    _tutorialRunning = true;
    // Cleared so that a tap on an earlier crate does not end this lesson at once.
    _crateTapped = false;
    const CrateData* current = CurrentCrate();
    engine::Ref<Crate> crate = current ? current->Crate : nullptr;
    engine::Ref<engine::Collider2D> collider = crate ? crate->Collider() : nullptr;
    if (_elements.BackButton)
        _elements.BackButton->SetActive(false);
    // The crate cannot be tapped until the pan and the pause are over, so the pointer is in place
    // before the tap it asks for.
    if (collider)
        collider->SetEnabled(false);
    if (auto* gestures = Gestures()) {
        engine::Task<> pan = gestures->LookAtPositionSmoothAsync(CrateCameraTarget(), CameraPanDuration,
                                                                  engine::Ease::OutFlash);
        co_await pan;
    }
    co_await engine::Seconds(TutorialPause);
    if (collider)
        collider->SetEnabled(true);
    if (auto* pointer = _elements.Tutorial.Get()) {
        // The crate is tested again because it is held by reference across the waits above.
        if (crate)
            pointer->GetTransform().SetPosition(crate->GetTransform().Position());
        pointer->SetActive(true);
    }
    // OnCrateClicked sets the flag only for the current crate when it is ready, so a tap on
    // another crate leaves the lesson waiting.
    engine::WaitAwaiter tapped = engine::Until([this] { return _crateTapped; });
    co_await tapped;
    // Marked only after the tap: if the game is closed while the pointer is showing, the lesson
    // plays again on a later visit.
    _data.TutorialPassed = true;
    if (_elements.Tutorial)
        _elements.Tutorial->SetActive(false);
    if (_elements.BackButton)
        _elements.BackButton->SetActive(true);
    SaveData();
    _tutorialRunning = false;
}

void NewHo::OnCrateClicked(Crate& crate)
{
    const CrateData* current = CurrentCrate();
    // Only the current crate opens, and only once its events are won.
    if (!current || current->Crate.Get() != &crate || !IsCurrentCrateReady())
        return;
    _crateTapped = true;
    // The objects are destroyed while the items still refer to them; clearing the list first would
    // leave them on the board.
    FreeBoard();
    _data.Opened = true;
    _data.Progress = ReadyProgress;
    _data.Items.clear();

    // The spawn points not yet taken. Each draw removes one, which keeps them unique: from 0, 1,
    // 2, 3, drawing position 1 takes point 1 and leaves 0, 2, 3; drawing position 1 again takes
    // point 2.
    std::vector<int> free;
    for (std::size_t i = 0; i < _elements.Pivots.size(); ++i)
        free.push_back(static_cast<int>(i));
    for (const SpawnData& spawn : current->SpawnDatas) {
        // A kind without a template is skipped. The template's place in the list is what gets
        // saved, so reordering that list changes what saved items mean.
        const auto made = std::find_if(_elements.HiddenObjects.begin(), _elements.HiddenObjects.end(),
                                       [&](const auto& t) { return t && t->Name == spawn.Name; });
        if (made == _elements.HiddenObjects.end())
            continue;
        const int itemIndex = static_cast<int>(made - _elements.HiddenObjects.begin());
        // Stops early when the spawn points run out, so kinds listed first are served first.
        for (int copy = 0; copy < spawn.Count && !free.empty(); ++copy) {
            const int drawn = App().Rng().Range(0, static_cast<int>(free.size()));
            const int pivot = free[static_cast<std::size_t>(drawn)];
            free.erase(free.begin() + drawn);
            _data.Items.push_back({pivot, itemIndex, Spawn(itemIndex, pivot, false), false});
        }
    }
    UpdateUIItems();
    SaveData();
    // Started after the save: a restart during the flight finds the crate open with the same
    // objects on the same points.
    StartCoroutine(PlayBoardFill(&crate));
}

engine::Task<> NewHo::PlayBoardFill(engine::Ref<Crate> crate)
{
    // Local zero is the spawn point itself, as each object is its child.
    for (const auto& item : _data.Items)
        if (auto* object = item.HiddenObject.Get())
            engine::DOLocalMove(object->GetGameObject().GetTransform(), {0, 0, 0}, BoardFillDuration)
                .SetEase(engine::Ease::OutFlash);
    co_await engine::Seconds(CrateHideDelay);
    if (crate)
        crate->GetGameObject().SetActive(false);
    // The second wait is shortened by the first, so the crates are redrawn BoardFillWait seconds
    // after the fill began.
    co_await engine::Seconds(BoardFillWait - CrateHideDelay);
    UpdateData();
}

// --- claims ------------------------------------------------------------------------------------

void NewHo::OnHiddenObjectClicked(HiddenObject& hiddenObject)
{
    auto found = std::find_if(_data.Items.begin(), _data.Items.end(),
                              [&](const Data::ItemData& item) { return item.HiddenObject.Get() == &hiddenObject; });
    // The mark makes a second tap on the same object do nothing, so it cannot start two claims.
    if (found == _data.Items.end() || found->PendingToDestroy)
        return;
    found->PendingToDestroy = true;
    // Position and kind are read before the object is destroyed, and the spawn point is passed on
    // instead of the iterator, which would not survive another claim erasing an item.
    const int pivot = found->PivotIndex;
    const engine::Vec3 position = hiddenObject.GetTransform().Position();
    const int spawn = SpawnIndexOf(hiddenObject.ObjectName());
    App().Destroy(&hiddenObject.GetGameObject());
    StartCoroutine(ClaimAsync(pivot, position, spawn));
}

engine::Task<> NewHo::ClaimAsync(int pivot, engine::Vec3 position, int spawn)
{
    const CrateData* crate = CurrentCrate();
    // A kind with no place in the crate's list (-1) skips the flight, but the item is still
    // removed below, so it cannot keep the crate from being cleared.
    if (crate && spawn >= 0 && static_cast<std::size_t>(spawn) < crate->SpawnDatas.size()) {
        UINewHOItem* row = static_cast<std::size_t>(spawn) < _elements.UiItems.size()
                               ? _elements.UiItems[static_cast<std::size_t>(spawn)].Get()
                               : nullptr;
        // Named: GCC 12 destroys non-trivial temporaries of a co_await expression twice.
        engine::Task<> flight = ClaimFlights::PlayClaimAnimationAsync(
            _elements.Flights, position, crate->SpawnDatas[static_cast<std::size_t>(spawn)].Sprite,
            row ? row->Icon() : nullptr);
        co_await flight;
    }
    RemoveItem(pivot);
    // With several claims in flight, each landing removes its own item, and the one that empties
    // the list clears the crate. Until then the crate index stays put.
    if (!_data.Items.empty()) {
        UpdateUIItems();
        SaveData();
        co_return;
    }
    OnCrateCleared(false);
}

// The parameter only sets whether listeners hear of the cleared crate before or after the reward
// animation is started; by then the state has been saved and the money added in either case.
void NewHo::OnCrateCleared(bool notifyFirst)
{
    // Read before ClearCrate pays, because the animation takes the balance from before the payment
    // as its start.
    const double before = Wallets::HasInstance() ? Wallets::Instance()->CashAmount() : 0;
    const double paid = ClearCrate();
    UpdateData();
    UpdateUIItems();
    if (notifyFirst)
        _crateDone();
    StartCoroutine(RewardAsync(before, paid));
    if (!notifyFirst)
        _crateDone();
}

// Moves on to the next crate with empty progress and returns what the wallet reports for the
// payment, or 0 without a wallet. After the last crate the index equals the crate count, which is
// the finished state.
double NewHo::ClearCrate()
{
    ++_data.CrateIndex;
    _data.Opened = false;
    _data.Progress = 0;
    _data.Items.clear();
    SaveData();
    // Paid with the save, before the animation: a kill during it has lost nothing.
    const double money = _elements.Reward ? _elements.Reward() : HiddenObjectsEvent::RewardAmount();
    return Wallets::HasInstance() ? Wallets::Instance()->AddMoney(money) : 0;
}

// Only shows the reward, as ClearCrate has already paid it; without an animation object nothing is
// lost.
engine::Task<> NewHo::RewardAsync(double startMoney, double money)
{
    UIRewardAnimation* reward = _elements.RewardAnimation.Get();
    if (!reward)
        co_return;
    reward->GetGameObject().SetActive(true);
    engine::Task<> spray = reward->PlayRewardAnimationAsync(startMoney, money, _elements.CurrencyItem);
    co_await spray;
    // Looked up again after the wait, since the object may have been destroyed meanwhile.
    if (_elements.RewardAnimation)
        _elements.RewardAnimation->GetGameObject().SetActive(false);
}

// The hint is spent only once a target has been found, so a refusal costs nothing.
ActionResult NewHo::ShowHint()
{
    auto* event = Event();
    const int hints = event ? event->HintCount() : SaveManager::GetHints();
    if (hints <= 0)
        return ActionResult::Refused(ActionRefusal::NoBoostersLeft);
    // The first object not already flying to the list: a flying one has nothing left to mark.
    auto target = std::find_if(_data.Items.begin(), _data.Items.end(),
                               [](const Data::ItemData& item) { return !item.PendingToDestroy && item.HiddenObject; });
    if (target == _data.Items.end())
        return ActionResult::Refused(ActionRefusal::NotFound);
    // The lowered count goes to the event, when there is one, and to the save, so both sources
    // that UpdateBoosterStates may read agree.
    if (event)
        event->SetHintCount(hints - 1);
    SaveManager::SetHints(hints - 1);
    UpdateBoosterStates();
    HiddenObject* object = target->HiddenObject.Get();
    object->ShowHint();
    if (auto* gestures = Gestures()) {
        gestures->Focus();
        gestures->LookAtPositionSmooth(object->GetTransform().Position(), CameraPanDuration, engine::Ease::OutFlash);
    }
    return ActionResult::Succeeded(1);
}

// Claims up to MagnetCopies objects of one kind at once. Both refusals come before the count is
// lowered, and input stays restricted until the flight has landed.
ActionResult NewHo::ShowMagnet()
{
    auto* event = Event();
    const int magnets = event ? event->MagnetCount() : SaveManager::GetMagnets();
    const CrateData* crate = CurrentCrate();
    if (magnets <= 0)
        return ActionResult::Refused(ActionRefusal::NoBoostersLeft);
    if (!crate || _data.Items.empty())
        return ActionResult::Refused(ActionRefusal::NotFound);

    // The kind with the most objects not already flying (up to three each); ties to the earlier kind.
    int best = -1;
    // These point into _data.Items, so no item may be added or erased until the loop below has
    // copied what it needs.
    std::vector<Data::ItemData*> chosen;
    for (std::size_t s = 0; s < crate->SpawnDatas.size(); ++s) {
        std::vector<Data::ItemData*> collected;
        for (auto& item : _data.Items) {
            if (static_cast<int>(collected.size()) >= MagnetCopies)
                break;
            const auto& made = _elements.HiddenObjects[static_cast<std::size_t>(item.ItemIndex)];
            if (!item.PendingToDestroy && item.HiddenObject && made && made->Name == crate->SpawnDatas[s].Name)
                collected.push_back(&item);
        }
        // The cap applies before the comparison: with 2, 5 and 4 objects of three kinds, the
        // counts compared are 2, 3 and 3, and the second kind wins because the third is not
        // strictly larger.
        if (collected.size() > chosen.size()) {
            chosen = std::move(collected);
            best = static_cast<int>(s);
        }
    }
    if (chosen.empty())
        return ActionResult::Refused(ActionRefusal::NotFound);

    if (EventSystemIntreruption::HasInstance())
        EventSystemIntreruption::Instance()->AddRestriction(*this);
    if (event)
        event->SetMagnetCount(magnets - 1);
    SaveManager::SetMagnets(magnets - 1);
    UpdateBoosterStates();
    std::vector<int> pivots;
    std::vector<engine::Vec3> positions;
    for (Data::ItemData* item : chosen) {
        // The mark keeps hints, taps and further magnets off these objects during the flight. They
        // are hidden now and destroyed by MagnetAsync once it lands.
        item->PendingToDestroy = true;
        HiddenObject* object = item->HiddenObject.Get();
        positions.push_back(object->GetTransform().Position());
        object->GetGameObject().SetActive(false);
        pivots.push_back(item->PivotIndex);
    }
    if (_elements.AudioSource && _elements.MagnetSound)
        _elements.AudioSource->PlayOneShot(_elements.MagnetSound);
    StartCoroutine(MagnetAsync(std::move(pivots), std::move(positions), best));
    return ActionResult::Succeeded(1);
}

engine::Task<> NewHo::MagnetAsync(std::vector<int> pivots, std::vector<engine::Vec3> positions, int spawn)
{
    const CrateData* crate = CurrentCrate();
    if (crate) {
        UINewHOItem* row = static_cast<std::size_t>(spawn) < _elements.UiItems.size()
                               ? _elements.UiItems[static_cast<std::size_t>(spawn)].Get()
                               : nullptr;
        engine::Task<> flight = ClaimFlights::PlayMagnetAnimationAsync(
            _elements.Flights, positions, crate->SpawnDatas[static_cast<std::size_t>(spawn)].Sprite,
            row ? row->Icon() : nullptr);
        co_await flight;
    }
    // Items are looked up afresh by spawn point, because the list may have shifted during the
    // flight. The object is destroyed before its entry goes, as the entry holds the reference to
    // it.
    for (int pivot : pivots) {
        auto found = std::find_if(_data.Items.begin(), _data.Items.end(),
                                  [&](const Data::ItemData& item) { return item.PivotIndex == pivot; });
        if (found != _data.Items.end() && found->HiddenObject)
            App().Destroy(&found->HiddenObject->GetGameObject());
        RemoveItem(pivot);
    }
    if (!_data.Items.empty()) {
        UpdateUIItems();
        SaveData();
    } else {
        OnCrateCleared(true);
    }
    // Lifted last, after the board has been updated or the crate cleared, so no input arrives in
    // between.
    if (EventSystemIntreruption::HasInstance())
        EventSystemIntreruption::Instance()->RemoveRestriction(*this);
}

} // namespace civic::game
