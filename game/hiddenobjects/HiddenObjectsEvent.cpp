/*
 * Runs a timed search for copies of one object kind placed on the city's hiding places. Update
 * counts down either the wait for the next event or the clock of the running one; StartEvent
 * builds the board, and taps and the magnet send copies through a flight before they count as
 * found. The board's state lives in `_runtimeData`, and flight coroutines keep their own shared
 * pointer to it, which lets them notice that their event has ended. A timed-out board stays in
 * place until it is given more time or StopEvent clears it.
 */
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Text.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/city/City.hpp"
#include "game/city/Zone.hpp"
#include "game/economy/Wallets.hpp"
#include "game/hiddenobjects/HiddenObject.hpp"
#include "game/hiddenobjects/HiddenObjectsTutorial.hpp"
#include "game/hiddenobjects/UIHiddenObjectHeader.hpp"
#include "game/hiddenobjects/UIHiddenObjectsAnimations.hpp"
#include "game/offline/OfflineEarningsTool.hpp"
#include "game/save/SaveManager.hpp"
#include "game/tutorial/TutorialManager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

namespace civic::game {
namespace {

// Compares the live pointers behind the references. A null `item` therefore matches entries whose
// object is gone.
template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item)
{
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& entry) { return entry.Get() == item; });
}

// A null `item` removes the entries whose object no longer exists.
template <class T>
void Erase(std::vector<engine::Ref<T>>& list, const T* item)
{
    std::erase_if(list, [item](const engine::Ref<T>& entry) { return entry.Get() == item; });
}

City* TheCity() { return City::HasInstance() ? City::Instance() : nullptr; }

WorldMapCameraPinchZoom* Camera()
{
    return WorldMapCameraPinchZoom::HasInstance() ? WorldMapCameraPinchZoom::Instance() : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (auto* o = object.Get())
        o->SetActive(active);
}

// Called every frame through UpdateBoosterStates, so the text is written only when the number has
// changed.
void SetLabel(const engine::Ref<engine::Text>& label, int count)
{
    auto* text = label.Get();
    if (!text)
        return;
    std::string shown = std::to_string(count);
    if (text->GetText() != shown)
        text->SetText(std::move(shown));
}

} // namespace

// --- runtime data -------------------------------------------------------------------------------

bool HiddenObjectsEvent::RuntimeData::IsPending(const HiddenObject* copy) const { return Contains(Pending, copy); }

// The copies that can still be tapped, hinted or pulled by the magnet, in board order. With three
// copies listed and one of them flying, this gives two.
std::vector<HiddenObject*> HiddenObjectsEvent::RuntimeData::FreeCopies() const
{
    std::vector<HiddenObject*> free;
    for (const auto& copy : HiddenObjects)
        if (HiddenObject* object = copy.Get(); object && !IsPending(object))
            free.push_back(object);
    return free;
}

// --- creation -----------------------------------------------------------------------------------

void HiddenObjectsEvent::SetHiddenObjectTemplates(std::vector<std::shared_ptr<const Template>> templates)
{
    _hiddenObjectTemplates = std::move(templates);
    // The cache holds raw pointers to the previous templates, which may be freed by the assignment
    // above, so the two must change together.
    _randomCache.clear();
}

void HiddenObjectsEvent::Awake()
{
    Singleton::Awake();
    // A second instance that did not become the singleton stops here and leaves the header, the
    // boosters and the counts alone.
    if (!HasInstance() || Instance() != this)
        return;
    if (auto* header = _elements.Header.Get())
        header->Hide();
    SetActive(_elements.Boosters, false);
    _pauseTimer = false;

    // The counts are read from the save once; after this the fields lead, and each change to them
    // is written back.
    _hintCount = SaveManager::GetHints();
    _magnetsCount = SaveManager::GetMagnets();
    UpdateBoosterStates();

    // A first launch killed during the main tutorial never saved it passed; every later launch
    // counts it as over, as the start sequence does.
    _firstTutorialPassed = SaveManager::IsTutorialPassed() || !SaveManager::IsFirstTime();
    _tutorialPassed = SaveManager::GetHiddenObjectsTutorialPassed();
    // Before the tutorial event has been played, the first wait has its own length and the two
    // extra buttons stay hidden until SetTutorialPassed reveals them.
    if (!_tutorialPassed) {
        _nextEventTimeRemaining = TutorialEventDelay;
        SetButtonsRevealed(false);
    }
}

void HiddenObjectsEvent::Start()
{
    // Every manager has registered by now, the tutorial's too.
    if (!_firstTutorialPassed && TutorialManager::HasInstance()) {
        TutorialManager::Instance()->Passed().Add({this, &HiddenObjectsEvent::OnMainTutorialPassed});
        // Remembered so that OnDestroy removes the listener only if it was added.
        _listensToTutorial = true;
    }
}

void HiddenObjectsEvent::OnDestroy()
{
    if (_listensToTutorial && TutorialManager::HasInstance())
        TutorialManager::Instance()->Passed().Remove({this, &HiddenObjectsEvent::OnMainTutorialPassed});
    _listensToTutorial = false;
    // The placed objects may outlive this frame's destruction order; none of them may call back.
    ForEachPlacedObject([this](HiddenObject& object) {
        object.Clicked().Remove({this, &HiddenObjectsEvent::OnObjectClicked});
    });
    Singleton::OnDestroy();
}

// Finds objects by walking the hiding places of all zones instead of reading the board's list, so
// it also reaches the decoys, which `_runtimeData` does not list. Without a city it does nothing.
void HiddenObjectsEvent::ForEachPlacedObject(const std::function<void(HiddenObject&)>& action) const
{
    City* city = TheCity();
    if (!city)
        return;
    for (const auto& zone : city->Zones()) {
        if (!zone)
            continue;
        for (const auto& place : zone->HiddenObjectLocation()) {
            if (!place || place->ChildCount() == 0)
                continue;
            for (HiddenObject* object : place->GetGameObject().GetComponentsInChildren<HiddenObject>(true))
                action(*object);
        }
    }
}

// --- every frame --------------------------------------------------------------------------------

bool HiddenObjectsEvent::PopUpsClosed() const { return !_popUpsClosed || _popUpsClosed(); }

// Flights use a counter because they can overlap. If a magnet takes all copies but one and the
// player taps that one, FlightPauses is 2, and the clock runs again only after both have landed.
// `_pauseTimer` is a separate switch that flights do not touch.
bool HiddenObjectsEvent::IsClockHeld() const
{
    return _pauseTimer || (_runtimeData && _runtimeData->FlightPauses > 0);
}

// The booster labels refresh even while time stands still. The checks after them stop both the
// clock of a running event and the wait for the next one.
void HiddenObjectsEvent::Update()
{
    UpdateBoosterStates();

    const auto* animations = _elements.Animations.Get();
    if ((animations && animations->IsLoseVisible()) || IsClockHeld() || !_firstTutorialPassed || !PopUpsClosed())
        return;

    const float delta = engine::Time::DeltaTime();
    if (RuntimeData* data = _runtimeData.get()) {
        if (data->TimedOut)
            return;
        // Checked before time is taken off, so the last positive value is still shown. With 0.01 s
        // left and a 0.02 s frame, the header shows 0.01, the clock falls to -0.01, and the next
        // frame times out.
        if (data->TimeRemaing <= 0) {
            TimeOut();
            if (auto* lose = _elements.Animations.Get())
                lose->ShowLose();
            PlayClip(_clips.Fail);
            return;
        }
        if (auto* header = _elements.Header.Get())
            header->UpdateData(data->Count, data->ObjectsToFind,
                               _eventDuration > 0 ? data->TimeRemaing / _eventDuration : 0, data->TimeRemaing);
        data->TimeRemaing -= delta;
        return;
    }
    if (_nextEventTimeRemaining > 0)
        _nextEventTimeRemaining -= delta;
    else
        StartEvent(false);
}

void HiddenObjectsEvent::UpdateBoosterStates()
{
    SetLabel(_elements.HintCountLabel, _hintCount);
    SetLabel(_elements.MagnetsCountLabel, _magnetsCount);
    // The ads state is on exactly while the count is 0. Comparing first avoids switching the
    // object every frame.
    if (auto* ads = _elements.HintAdsState.Get(); ads && ads->ActiveSelf() != (_hintCount == 0))
        ads->SetActive(_hintCount == 0);
    if (auto* ads = _elements.MagnetAdsState.Get(); ads && ads->ActiveSelf() != (_magnetsCount == 0))
        ads->SetActive(_magnetsCount == 0);
}

// --- the event's course -------------------------------------------------------------------------

void HiddenObjectsEvent::ShuffleTemplates()
{
    // Gives each template one random key and sorts by it; a comparison that drew new numbers on
    // each call would break the order that sorting relies on. Only the shared pointers move, so
    // the raw pointers in `_randomCache` stay valid.
    auto& random = App().Rng();
    std::vector<std::pair<double, std::shared_ptr<const Template>>> keyed;
    keyed.reserve(_hiddenObjectTemplates.size());
    for (auto& t : _hiddenObjectTemplates)
        keyed.emplace_back(random.NextDouble(), std::move(t));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        _hiddenObjectTemplates[i] = std::move(keyed[i].second);
}

// Starts a new event or resumes the present one: a board is built only when there is none.
// AddMoreTime relies on this, passing true to skip the shuffle and the start animation.
void HiddenObjectsEvent::StartEvent(bool ignoreAnimation)
{
    // Until the tutorial is passed the templates keep their given order, so the draw for the
    // tutorial board is not random.
    if (!ignoreAnimation && _tutorialPassed)
        ShuffleTemplates();
    if (!_runtimeData) {
        _runtimeData = BuildNewBoard();
        if (!_runtimeData) {
            // Rebuilding every frame would only place and remove the same objects again.
            _nextEventTimeRemaining = _eventInterval;
            engine::Log::Warning(fmt::format("HiddenObjectsEvent: no kind can be tracked on the unlocked zones' hiding "
                                             "places; the next try is in {} s",
                                             _eventInterval),
                                 this);
            return;
        }
    }
    RuntimeData& data = *_runtimeData;
    // Together with clearing `_pauseTimer` below, this undoes what TimeOut set when a lost event
    // goes on.
    data.TimedOut = false;
    if (!ignoreAnimation)
        if (auto* animations = _elements.Animations.Get())
            animations->PlayEventStartAnimation(data.TrackingObjectName);
    if (auto* header = _elements.Header.Get()) {
        header->Show(data.TrackingObjectName, data.ObjectsToFind);
        // The clock shows from the start, also while a lesson holds it.
        header->UpdateData(data.Count, data.ObjectsToFind,
                           _eventDuration > 0 ? data.TimeRemaing / _eventDuration : 0, data.TimeRemaing);
    }
    SetActive(_elements.Boosters, true);
    PlayClip(_clips.Start);
    // Cleared before the tutorial starts, so that a hold taken by the lesson is not undone here.
    _pauseTimer = false;
    if (!_tutorialPassed)
        if (auto* tutorial = _elements.Tutorial.Get())
            tutorial->StartTutorial();
}

// Draws templates that have not been used since the cache was last emptied, in their current
// order. With five templates and a count of 3, the first call gives three and the second only the
// remaining two, after which the cache is full and is cleared. Callers must accept fewer than
// `count`, and none when there are no templates.
std::vector<const HiddenObjectsEvent::Template*> HiddenObjectsEvent::GetRandom(int count)
{
    std::vector<const Template*> taken;
    for (const auto& t : _hiddenObjectTemplates) {
        if (static_cast<int>(taken.size()) >= count)
            break;
        if (std::find(_randomCache.begin(), _randomCache.end(), t.get()) == _randomCache.end())
            taken.push_back(t.get());
    }
    _randomCache.insert(_randomCache.end(), taken.begin(), taken.end());
    if (_randomCache.size() >= _hiddenObjectTemplates.size())
        _randomCache.clear();
    return taken;
}

// Fills every hiding place of the unlocked zones with the drawn kinds in turn, then picks the kind
// to search for from what was placed. Returns null, with nothing left on the map, when no kind
// qualifies.
std::shared_ptr<HiddenObjectsEvent::RuntimeData> HiddenObjectsEvent::BuildNewBoard()
{
    City* city = TheCity();
    if (!city)
        return nullptr;
    const auto unlocked = city->GetUnlockedZones().size();
    const std::vector<const Template*> drawn = GetRandom(unlocked == 1 ? OneZoneKinds : ManyZonesKinds);
    if (drawn.empty())
        return nullptr;

    std::vector<HiddenObject*> placed;
    std::size_t index = 0;
    for (const auto& zone : city->Zones()) {
        if (!zone || !zone->IsUnlocked())
            continue;
        for (const auto& place : zone->HiddenObjectLocation()) {
            engine::Transform* parent = place.Get();
            if (!parent)
                continue;
            const Template& kind = *drawn[index];
            // Kinds alternate across zone borders: two kinds over five places give 0, 1, 0, 1, 0,
            // so three copies of the first and two of the second.
            index = (index + 1) % drawn.size();
            engine::GameObject& object = App().Instantiate(kind.Prefab, parent);
            engine::Transform& transform = object.GetTransform();
            // The place alone decides where the object stands; any offset, turn or scale of the
            // prefab's root is reset.
            transform.SetLocalPosition({});
            transform.SetLocalEulerAngles({});
            transform.SetLocalScale({1, 1, 1});
            auto* hidden = object.GetComponent<HiddenObject>();
            if (!hidden) {
                engine::Log::Error("HiddenObjectsEvent: a template makes no HiddenObject on its root", this);
                // The place stays empty, and the next place gets the next kind because the index
                // has already moved on.
                App().Destroy(&object);
                continue;
            }
            hidden->Clicked().Add({this, &HiddenObjectsEvent::OnObjectClicked});
            placed.push_back(hidden);
        }
    }

    auto data = std::make_shared<RuntimeData>();
    // The kind of the first placed object wins. During the tutorial, kinds with fewer than
    // TutorialCopies copies are passed over until one has enough.
    for (HiddenObject* first : placed) {
        std::vector<HiddenObject*> copies;
        for (HiddenObject* other : placed)
            if (other->ObjectName() == first->ObjectName())
                copies.push_back(other);
        if (!_tutorialPassed) {
            if (static_cast<int>(copies.size()) < TutorialCopies)
                continue;
            // The tutorial teaches exactly three copies; the others of the kind leave the map.
            for (std::size_t i = TutorialCopies; i < copies.size(); ++i) {
                // This invalidates the iterators of the loop over `placed`, which works only
                // because this pass ends in the `break` below. Keep that break if the branch
                // changes.
                std::erase(placed, copies[i]);
                App().Destroy(&copies[i]->GetGameObject());
            }
            copies.resize(TutorialCopies);
        }
        data->TrackingObjectName = first->ObjectName();
        for (HiddenObject* copy : copies)
            data->HiddenObjects.emplace_back(copy);
        break;
    }
    // Reached when nothing was placed or, in the tutorial, when no kind has enough copies. The
    // placed objects are removed, since there will be no event to clear them later.
    if (data->TrackingObjectName == HiddenObjectName::None) {
        for (HiddenObject* object : placed)
            App().Destroy(&object->GetGameObject());
        return nullptr;
    }
    // Stays fixed for the whole event; progress is worked out from it as the list of copies
    // shrinks.
    data->ObjectsToFind = static_cast<int>(data->HiddenObjects.size());
    data->Count = 0;
    data->TimeRemaing = _eventDuration;
    return data;
}

// Ends play but keeps the board and its progress, so that AddMoreTime can continue from here.
// `_pauseTimer` stays set until StartEvent or StopEvent clears it.
void HiddenObjectsEvent::TimeOut()
{
    RuntimeData* data = _runtimeData.get();
    if (!data)
        return;
    data->TimedOut = true;
    HideHints(*data);
    if (auto* header = _elements.Header.Get())
        header->Hide();
    SetActive(_elements.Boosters, false);
    _pauseTimer = true;
}

void HiddenObjectsEvent::StopEvent()
{
    if (!_runtimeData)
        return;
    // Read before the data is dropped below. Completion is tested first, so a finished board
    // counts as won whatever its other flags say.
    const HiddenObjectsEventOutcome outcome = _runtimeData->Completed  ? HiddenObjectsEventOutcome::Won
                                              : _runtimeData->TimedOut ? HiddenObjectsEventOutcome::Lost
                                                                       : HiddenObjectsEventOutcome::Stopped;
    HideHints(*_runtimeData);
    ClearBoard();
    // Flights still under way hold their own pointer to the old data; once `_runtimeData` differs
    // from it, they stop without counting anything.
    _runtimeData.reset();
    _nextEventTimeRemaining = _eventInterval;
    if (auto* header = _elements.Header.Get())
        header->Hide();
    SetActive(_elements.Boosters, false);
    _pauseTimer = false;
    // Raised last, so listeners find the board gone, the next wait set and the clock released.
    _eventEnded.Invoke(outcome);
}

void HiddenObjectsEvent::ClearBoard()
{
    ForEachPlacedObject([this](HiddenObject& object) {
        // The object may stay around until the end of the frame, so it is cut off from this event
        // first.
        object.Clicked().Remove({this, &HiddenObjectsEvent::OnObjectClicked});
        // Gone from sight now; removed with the frame.
        object.GetGameObject().SetActive(false);
        App().Destroy(&object.GetGameObject());
    });
}

void HiddenObjectsEvent::HideHints(const RuntimeData& data)
{
    for (const auto& copy : data.HiddenObjects)
        if (auto* object = copy.Get())
            object->HideHint();
}

void HiddenObjectsEvent::AddMoreTime()
{
    if (!IsTimedOut())
        return;
    // A reward that arrives with the panel shown again (the video closed first) takes it away.
    if (auto* animations = _elements.Animations.Get(); animations && animations->IsLoseVisible())
        animations->HideLose();
    // The board still exists after a timeout, so this resumes it with the copies found so far. The
    // new time is set afterwards and replaces the old value, which had run down to zero or below.
    StartEvent(true);
    _runtimeData->TimeRemaing = MoreTimeSeconds;
}

// --- claims and boosters ------------------------------------------------------------------------

void HiddenObjectsEvent::OnObjectClicked(HiddenObject& hiddenObject)
{
    std::shared_ptr<RuntimeData> data = _runtimeData;
    // Wrong kinds (decoys), taps without an event or while it is timed out cost nothing.
    if (!data || data->TimedOut || hiddenObject.ObjectName() != data->TrackingObjectName)
        return;
    // Refuses a copy that is already flying, so two quick taps cannot claim it twice.
    if (!Contains(data->HiddenObjects, &hiddenObject) || data->IsPending(&hiddenObject))
        return;
    // Must come before FreeCopies is asked below, so that this copy no longer counts as free. For
    // the last of three copies the list is then empty and the claim holds the clock.
    data->Pending.emplace_back(&hiddenObject);
    // The last free copy holds the clock while it flies, so the event cannot time out when found.
    const bool holdsClock = data->FreeCopies().empty();
    if (holdsClock)
        ++data->FlightPauses;
    // Passed to the coroutine by value, so the flight does not need the object to stay alive.
    const engine::Vec3 position = hiddenObject.GetTransform().Position();
    hiddenObject.GetGameObject().SetActive(false);
    PlayClip(_clips.Claim);
    StartCoroutine(ClaimAsync(&hiddenObject, std::move(data), holdsClock, position));
}

// Waits for the icon to land, then removes the copy and counts it. Without a header there is no
// flight and the claim lands at once. The parameters are held by value because the coroutine
// outlives the call that started it.
engine::Task<> HiddenObjectsEvent::ClaimAsync(engine::Ref<HiddenObject> copy, std::shared_ptr<RuntimeData> data,
                                              bool holdsClock, engine::Vec3 position)
{
    if (auto* header = _elements.Header.Get()) {
        // A named local: GCC 12 mishandles non-trivial temporaries inside a co_await expression.
        engine::Task<> flight = header->PlayClaimAnimationAsync(position);
        co_await flight;
    }
    // Destroyed before the check on the event, so the copy goes away even when its event is over.
    HiddenObject* object = copy.Get();
    if (object)
        App().Destroy(&object->GetGameObject());
    // The event this claim belonged to was stopped or replaced while it flew.
    if (_runtimeData != data)
        co_return;
    Erase(data->HiddenObjects, object);
    Erase(data->Pending, object);
    // Copies that vanished in some other way leave the list too and count as found; otherwise the
    // event could never be completed.
    std::erase_if(data->HiddenObjects, [](const engine::Ref<HiddenObject>& entry) { return !entry; });
    // Derived from the list instead of counted up: with three to find and one still listed, Count
    // is 2. Copies in flight stay listed until they land.
    data->Count = data->ObjectsToFind - static_cast<int>(data->HiddenObjects.size());
    // Only the claim that raised the counter lowers it; the early return above needs no such step,
    // since its data no longer drives a clock.
    if (holdsClock)
        --data->FlightPauses;
    CheckForEventCompleted();
}

// All refusals come before the hint is spent. On success the count is saved before the marker
// appears and the camera moves.
ActionResult HiddenObjectsEvent::ShowHint()
{
    RuntimeData* data = _runtimeData.get();
    if (!data || data->TimedOut)
        return ActionResult::Refused(ActionRefusal::Unavailable);
    if (_hintCount <= 0)
        return ActionResult::Refused(ActionRefusal::NoBoostersLeft);
    const std::vector<HiddenObject*> free = data->FreeCopies();
    if (free.empty())
        return ActionResult::Refused(ActionRefusal::NotOffered);
    --_hintCount;
    UpdateBoosterStates();
    SaveManager::SetHints(_hintCount);
    // The first free copy in board order, so a second hint points at the same copy until that one
    // is taken.
    HiddenObject& copy = *free.front();
    copy.ShowHint();
    if (auto* camera = Camera()) {
        camera->LookAtPositionSmooth(copy.GetTransform().Position(), HintPanDuration, engine::Ease::OutFlash);
        camera->Focus();
    }
    PlayClip(_clips.Hint);
    return ActionResult::Succeeded(1);
}

// Takes up to MagnetCopies free copies off the map in one go and lets MagnetAsync count them when
// they land. Nothing is spent when it refuses.
ActionResult HiddenObjectsEvent::ShowMagnet()
{
    std::shared_ptr<RuntimeData> data = _runtimeData;
    if (!data || data->TimedOut)
        return ActionResult::Refused(ActionRefusal::Unavailable);
    if (_magnetsCount <= 0)
        return ActionResult::Refused(ActionRefusal::NoBoostersLeft);
    // The copies of a running magnet are still listed until it lands; a second one waits for it.
    if (data->MagnetInFlight)
        return ActionResult::Refused(ActionRefusal::Busy);
    std::vector<HiddenObject*> free = data->FreeCopies();
    if (free.empty())
        return ActionResult::Refused(ActionRefusal::NotOffered);
    if (free.size() > static_cast<std::size_t>(MagnetCopies))
        free.resize(MagnetCopies);

    data->MagnetInFlight = true;
    // A magnet holds the clock for its whole flight, even when other copies remain, unlike a
    // claim, which does so only for the last free copy.
    ++data->FlightPauses;
    --_magnetsCount;
    SaveManager::SetMagnets(_magnetsCount);
    UpdateBoosterStates();

    std::vector<engine::Ref<HiddenObject>> taken;
    std::vector<engine::Vec3> positions;
    for (HiddenObject* copy : free) {
        // Marking the copies as pending keeps taps and hints away from them while they fly.
        data->Pending.emplace_back(copy);
        taken.emplace_back(copy);
        positions.push_back(copy->GetTransform().Position());
        copy->HideHint();
        copy->GetGameObject().SetActive(false);
    }
    PlayClip(_clips.Magnet);
    StartCoroutine(MagnetAsync(std::move(taken), std::move(data), std::move(positions)));
    return ActionResult::Succeeded(1);
}

// The magnet's counterpart of ClaimAsync: one wait for the whole group, then all its copies are
// removed and counted together. The references and positions are owned by the coroutine, since the
// board may be cleared during the flight.
engine::Task<> HiddenObjectsEvent::MagnetAsync(std::vector<engine::Ref<HiddenObject>> copies,
                                               std::shared_ptr<RuntimeData> data, std::vector<engine::Vec3> positions)
{
    if (auto* header = _elements.Header.Get()) {
        engine::Task<> flight = header->PlayMagnetAnimationAsync(std::move(positions));
        co_await flight;
    }
    for (const auto& copy : copies)
        if (HiddenObject* object = copy.Get())
            App().Destroy(&object->GetGameObject());
    // The flags of an ended event are left as they are, because a new board starts with data of
    // its own.
    if (_runtimeData != data)
        co_return;
    for (const auto& copy : copies) {
        Erase(data->HiddenObjects, copy.Get());
        Erase(data->Pending, copy.Get());
    }
    std::erase_if(data->HiddenObjects, [](const engine::Ref<HiddenObject>& entry) { return !entry; });
    data->Count = data->ObjectsToFind - static_cast<int>(data->HiddenObjects.size());
    // Both holds are released before the completion check, which may end the event and drop the
    // data.
    data->MagnetInFlight = false;
    --data->FlightPauses;
    CheckForEventCompleted();
}

// Called after every landing. It acts only when the number of found copies equals the number set
// at the start, and the Completed flag keeps the reward from being paid twice.
void HiddenObjectsEvent::CheckForEventCompleted()
{
    RuntimeData* data = _runtimeData.get();
    if (!data || data->Completed || data->Count != data->ObjectsToFind)
        return;
    // Must be set before StopEvent, which reads it to report a win. StopEvent also lets go of
    // `_runtimeData`, so `data` is not used after that call.
    data->Completed = true;
    StopEvent();
    if (auto* animations = _elements.Animations.Get())
        animations->PlayEventCompleted();
    PlayClip(_clips.Success);
    if (Wallets::HasInstance())
        Wallets::Instance()->AddMoney(RewardAmount());
    // The money is added at once, while listeners of `_eventCompleted` hear about it only after
    // CompletionNoticeDelay seconds.
    StartCoroutine(CompletionNoticeAsync());
}

engine::Task<> HiddenObjectsEvent::CompletionNoticeAsync()
{
    co_await engine::Seconds(CompletionNoticeDelay);
    _eventCompleted.Invoke();
}

// Worked out when it is asked for, so the reward follows the city's revenue at that moment: a
// revenue of 50 per minute gives 50 times RewardRevenueMinutes.
double HiddenObjectsEvent::RewardAmount()
{
    return OfflineEarningsTool::CalculateOneMinuteRevenue() * RewardRevenueMinutes;
}

// Saves and refreshes the labels before listeners hear of it, so they see the new count. Spending
// a hint does not raise this notice.
void HiddenObjectsEvent::AddHints(int count)
{
    _hintCount += count;
    SaveManager::SetHints(_hintCount);
    UpdateBoosterStates();
    _boosterUpdated.Invoke();
}

void HiddenObjectsEvent::AddMagnetsCount(int count)
{
    _magnetsCount += count;
    SaveManager::SetMagnets(_magnetsCount);
    UpdateBoosterStates();
    _boosterUpdated.Invoke();
}

// --- tutorial and buttons -----------------------------------------------------------------------

void HiddenObjectsEvent::SetTutorialPassed()
{
    // Set before the save is written; from here on StartEvent shuffles the templates and boards
    // are no longer cut to the tutorial's copies.
    _tutorialPassed = true;
    SetButtonsRevealed(true);
    SaveManager::SetHiddenObjectsTutorialPassed();
}

void HiddenObjectsEvent::SetButtonsRevealed(bool revealed)
{
    SetActive(_elements.NewHOChestButton, revealed);
    SetActive(_elements.TrashCashButton, revealed);
}

// Marks the tutorial as passed first, so the start below neither trims the board for a lesson nor
// opens one. A board that already exists is kept and shown again.
void HiddenObjectsEvent::ForceStartEvent()
{
    SetTutorialPassed();
    StartEvent(false);
}

// Without an audio source the event simply runs silently.
void HiddenObjectsEvent::PlayClip(const std::shared_ptr<const engine::AudioClip>& clip)
{
    if (auto* source = _elements.AudioSource.Get())
        source->PlayOneShot(clip);
}

} // namespace civic::game
