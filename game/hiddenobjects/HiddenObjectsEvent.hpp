#pragma once

#include "engine/Application.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Delegate.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "game/economy/ActionResult.hpp"
#include "game/hiddenobjects/HiddenObjectName.hpp"
#include "kit/Singleton.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace civic::engine {
class AudioClip;
class AudioSource;
class GameObject;
class Text;
} // namespace civic::engine

namespace civic::game {

class HiddenObject;
class HiddenObjectsTutorial;
class UIHiddenObjectHeader;
class UIHiddenObjectsAnimations;

/// How a hidden-objects event left the map.
enum class HiddenObjectsEventOutcome {
    /// Every copy was found; the reward was paid.
    Won,
    /// The clock ran out and the lose panel ended the event (given up, or left alone).
    Lost,
    /// Stopped from outside before either (the crate board opening, a tutorial elsewhere).
    Stopped,
};

/// The timed hidden-objects event on the city map, and the owner of the hint and magnet counts that
/// both hidden-objects modes spend (the crate board reads and writes them through HintCount and
/// MagnetCount, saving them itself, and listens to BoosterUpdated).
///
/// At intervals it scatters one object over every hiding place of the unlocked zones (the kinds
/// repeating in turn) and asks the player to tap every copy of the first kind placed before the clock
/// runs out. A hint shows the first copy not yet claimed and pans the camera to it; a magnet collects
/// up to three such copies at once. Finding all copies pays 120 one-minute revenues through the
/// wallets (with the revenue multiplier); running out of time opens the lose panel, from which the
/// rewarded video "ho_failed" buys MoreTimeSeconds more. The first event of a save is the guided
/// tutorial (HiddenObjectsTutorial) with exactly three copies, and it waits for the main tutorial to
/// be over: saved as passed, or any launch but the first (a first launch killed mid-tutorial is over
/// on the next), or ended in this launch (TutorialManager::Passed).
///
/// A claimed copy (a tap or a magnet) is pending from the claim until its flight to the header ends:
/// hints and magnets skip pending copies, a magnet never runs twice at once, the clock stands still
/// while the last free copy flies, and the reward is paid once per event. A flight that ends after
/// its event was stopped or replaced only removes its own objects; claims, hints and magnets are
/// ignored while the event is timed out. Nothing of a running event is saved.
///
/// The scene data (elements, clips, templates, numbers, the pop-up query) is set before the object
/// wakes.
class HiddenObjectsEvent : public kit::Singleton<HiddenObjectsEvent> {
public:
    /// The wait before the tutorial event in a save that has not passed it.
    static constexpr float TutorialEventDelay = 240;
    /// What the "ho_failed" video buys.
    static constexpr float MoreTimeSeconds = 60;
    /// Kinds drawn for a board over one unlocked zone, and over more.
    static constexpr int OneZoneKinds = 4;
    static constexpr int ManyZonesKinds = 7;
    /// Copies the tutorial event tracks.
    static constexpr int TutorialCopies = 3;
    /// Copies one magnet collects at most.
    static constexpr int MagnetCopies = 3;
    static constexpr float HintPanDuration = 0.3f;
    /// Between a completed event's reward and the EventCompleted notice.
    static constexpr double CompletionNoticeDelay = 0.8;
    /// One-minute revenues the reward is worth (before the revenue multiplier).
    static constexpr double RewardRevenueMinutes = 120;

    /// A kind that can appear on a board and how to make one copy: the prefab's root (or a child)
    /// carries the HiddenObject, with a collider on the same object.
    struct Template {
        HiddenObjectName Name = HiddenObjectName::None;
        engine::Prefab Prefab;
    };

    /// The event on the map; exists only while one is there.
    struct RuntimeData {
        int Count = 0;
        int ObjectsToFind = 0;
        HiddenObjectName TrackingObjectName = HiddenObjectName::None;
        /// Seconds left on the clock (the name is the game's own).
        float TimeRemaing = 0;
        /// The tracked copies not found yet, in placement order, pending ones included. After every
        /// find Count = ObjectsToFind − HiddenObjects.size().
        std::vector<engine::Ref<HiddenObject>> HiddenObjects;
        /// Claimed copies still flying to the header.
        std::vector<engine::Ref<HiddenObject>> Pending;
        bool MagnetInFlight = false;
        /// Claims and magnets in flight that hold the clock.
        int FlightPauses = 0;
        bool TimedOut = false;
        bool Completed = false;

        bool IsPending(const HiddenObject* copy) const;
        /// The copies of HiddenObjects not pending, in placement order.
        std::vector<HiddenObject*> FreeCopies() const;
    };

    /// The scene objects the event drives; any may be absent.
    struct Elements {
        /// Revealed once the hidden-objects tutorial is passed, hidden until then.
        engine::Ref<engine::GameObject> TrashCashButton;
        engine::Ref<engine::GameObject> NewHOChestButton;
        /// The hint and magnet buttons.
        engine::Ref<engine::GameObject> Boosters;
        engine::Ref<UIHiddenObjectsAnimations> Animations;
        engine::Ref<UIHiddenObjectHeader> Header;
        engine::Ref<HiddenObjectsTutorial> Tutorial;
        engine::Ref<engine::AudioSource> AudioSource;
        engine::Ref<engine::Text> HintCountLabel;
        engine::Ref<engine::Text> MagnetsCountLabel;
        /// Turn a booster button into its watch-a-video variant while its count is 0.
        engine::Ref<engine::GameObject> HintAdsState;
        engine::Ref<engine::GameObject> MagnetAdsState;
    };

    struct Clips {
        std::shared_ptr<const engine::AudioClip> Start;
        std::shared_ptr<const engine::AudioClip> Claim;
        std::shared_ptr<const engine::AudioClip> Hint;
        std::shared_ptr<const engine::AudioClip> Magnet;
        std::shared_ptr<const engine::AudioClip> Success;
        std::shared_ptr<const engine::AudioClip> Fail;
    };

    // Scene data.
    const Elements& SceneElements() const { return _elements; }
    void SetElements(Elements elements) { _elements = std::move(elements); }
    void SetClips(Clips clips) { _clips = std::move(clips); }
    /// One per kind that can appear, in their starting order (reordered at random before each board).
    const std::vector<std::shared_ptr<const Template>>& HiddenObjectTemplates() const { return _hiddenObjectTemplates; }
    void SetHiddenObjectTemplates(std::vector<std::shared_ptr<const Template>> templates);
    float EventInterval() const { return _eventInterval; }
    /// Seconds from the end of one event to the start of the next.
    void SetEventInterval(float seconds) { _eventInterval = seconds; }
    float EventDuration() const { return _eventDuration; }
    void SetEventDuration(float seconds) { _eventDuration = seconds; }
    /// The countdown to the next event; set before waking, it is the wait before the first event.
    float NextEventTimeRemaining() const { return _nextEventTimeRemaining; }
    void SetNextEventTimeRemaining(float seconds) { _nextEventTimeRemaining = seconds; }
    /// Whether no pop-up covers the map (the countdowns stand still while one does); all closed
    /// when unset.
    void SetPopUpsClosedQuery(std::function<bool()> query) { _popUpsClosed = std::move(query); }

    // State.
    /// The event on the map, or null.
    const RuntimeData* OutData() const { return _runtimeData.get(); }
    /// The same, shared: a holder can tell later whether this event is still the one on the map.
    std::shared_ptr<const RuntimeData> OutDataHandle() const { return _runtimeData; }
    bool IsRunning() const { return _runtimeData && !_runtimeData->TimedOut; }
    bool IsTimedOut() const { return _runtimeData && _runtimeData->TimedOut; }
    bool IsTimerPaused() const { return _pauseTimer; }
    bool IsFirstTutorialPassed() const { return _firstTutorialPassed; }
    bool IsTutorialPassed() const { return _tutorialPassed; }
    /// The shared booster counts, read and written without saving (the crate board saves them).
    int HintCount() const { return _hintCount; }
    void SetHintCount(int count) { _hintCount = count; }
    int MagnetCount() const { return _magnetsCount; }
    void SetMagnetCount(int count) { _magnetsCount = count; }
    /// The templates used since the cache was last emptied.
    const std::vector<const Template*>& RandomCache() const { return _randomCache; }

    // Notices.
    /// Raised whenever hints or magnets are added.
    engine::Action<>& BoosterUpdated() { return _boosterUpdated; }
    /// Raised CompletionNoticeDelay seconds after a completed event's reward was paid, once per event
    /// (the crate-board chest button adds a step of progress on it).
    engine::Action<>& EventCompleted() { return _eventCompleted; }
    /// Raised whenever an event leaves the map, with how it ended.
    engine::Action<HiddenObjectsEventOutcome>& EventEnded() { return _eventEnded; }

    // Operations.
    /// Starts an event (building a board when none is on the map) or, with `ignoreAnimation`, resumes
    /// the timed-out one without reshuffling or the start animation. A board on which no kind can be
    /// tracked is removed again, the next try waits a full interval and a warning is logged.
    void StartEvent(bool ignoreAnimation);
    /// Ends the event without reward and clears every hidden object off the map; nothing without one.
    void StopEvent();
    /// Freezes the event whose clock ran out, so that it can be resumed.
    void TimeOut();
    /// The "ho_failed" reward: the timed-out event comes back with MoreTimeSeconds on its clock.
    /// Does nothing unless an event is timed out.
    void AddMoreTime();
    /// Adds, saves, refreshes the buttons and raises BoosterUpdated.
    void AddHints(int count);
    void AddMagnetsCount(int count);
    /// The hint button: spends a hint to mark the first copy not yet claimed and pan the camera to it.
    ActionResult ShowHint();
    /// The magnet button: spends a magnet to collect up to MagnetCopies copies not yet claimed.
    ActionResult ShowMagnet();
    void PauseTimer() { _pauseTimer = true; }
    void UnPauseTimer() { _pauseTimer = false; }
    /// Marks the hidden-objects tutorial passed, reveals its buttons and saves the flag.
    void SetTutorialPassed();
    /// The booster labels show their counts; each video variant shows while its count is 0.
    void UpdateBoosterStates();
    /// The main tutorial's end (TutorialManager::Passed): from now on the countdowns run.
    void OnMainTutorialPassed() { _firstTutorialPassed = true; }
    /// Developer buttons.
    void ForceStartEvent();
    void ForceAddHints() { AddHints(1); }
    void ForceAddMagnets() { AddMagnetsCount(1); }
    /// A tap on a placed object: claims it when it is a tracked copy not yet claimed.
    void OnObjectClicked(HiddenObject& hiddenObject);
    /// Places a board over the unlocked zones and picks the tracked kind; none (with the placed
    /// objects removed) when no kind can be tracked.
    std::shared_ptr<RuntimeData> BuildNewBoard();
    /// The first `count` templates (in the current order) not used since the cache was last emptied.
    std::vector<const Template*> GetRandom(int count);
    /// The cash a completed event pays before the revenue multiplier.
    static double RewardAmount();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool PopUpsClosed() const;
    bool IsClockHeld() const;
    void PlayClip(const std::shared_ptr<const engine::AudioClip>& clip);
    void ShuffleTemplates();
    void SetButtonsRevealed(bool revealed);
    void HideHints(const RuntimeData& data);
    /// Destroys every hidden object under the zones' hiding places.
    void ClearBoard();
    /// Every hidden object under a hiding place of any zone, locked or not.
    void ForEachPlacedObject(const std::function<void(HiddenObject&)>& action) const;
    void CheckForEventCompleted();
    engine::Task<> ClaimAsync(engine::Ref<HiddenObject> copy, std::shared_ptr<RuntimeData> data, bool holdsClock,
                              engine::Vec3 position);
    engine::Task<> MagnetAsync(std::vector<engine::Ref<HiddenObject>> copies, std::shared_ptr<RuntimeData> data,
                               std::vector<engine::Vec3> positions);
    engine::Task<> CompletionNoticeAsync();

    Elements _elements;
    Clips _clips;
    std::vector<std::shared_ptr<const Template>> _hiddenObjectTemplates;
    float _eventInterval = 0;
    float _eventDuration = 0;
    float _nextEventTimeRemaining = 0;
    std::function<bool()> _popUpsClosed;

    std::shared_ptr<RuntimeData> _runtimeData;
    bool _pauseTimer = false;
    int _hintCount = 0;
    int _magnetsCount = 0;
    std::vector<const Template*> _randomCache;
    bool _firstTutorialPassed = false;
    bool _listensToTutorial = false;
    bool _tutorialPassed = false;
    engine::Action<> _boosterUpdated;
    engine::Action<> _eventCompleted;
    engine::Action<HiddenObjectsEventOutcome> _eventEnded;
};

} // namespace civic::game
