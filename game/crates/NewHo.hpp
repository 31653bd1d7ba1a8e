#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"
#include "game/documents/DataSaver.hpp"
#include "game/economy/ActionResult.hpp"
#include "game/hiddenobjects/ClaimFlights.hpp"
#include "game/hiddenobjects/HiddenObjectName.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace civic::engine {
class AudioClip;
class AudioSource;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace civic::engine

namespace civic::game {

class Crate;
class CurrencyItemUI;
class HiddenObject;
class UICrateProgress;
class UINewHOItem;
class UIRewardAnimation;
struct WorldData;

/// The crate board: a second hidden-objects mode on a board of its own beside the city, with a row of
/// crates that open one after another. Every won hidden-objects event adds a step of progress (the
/// chest button, NewHOChestButton); at ReadyProgress steps the current crate can be opened, which
/// scatters a fixed set of hidden objects over the board's spawn points; the player taps them all
/// (every object counts), with the hints and magnets the event keeps. A cleared crate pays two hours
/// of revenue and makes the next one current. The state is the document "newHo.json".
///
/// Every change is saved when it happens: an opened crate with its objects, a claimed object once its
/// flight lands, a progress step, and a cleared crate together with its payment, before the reward's
/// animation plays; so a game killed during an animation has lost nothing and pays nothing twice.
/// After the last crate no crate is current: progress stops, the camera stays, and the board says it
/// is finished.
///
/// Loading trusts nothing: an item whose spawn point or template is out of range, whose spawn point
/// is taken already, or whose kind the open crate does not release is dropped with a warning; the
/// crate index and progress are clamped into range; an open crate left with no valid item goes back
/// to ready. Claimed objects are pending until their flight ends: the hint marks the first object not
/// pending, and a magnet with only pending objects left spends nothing.
class NewHo : public engine::Component {
public:
    /// Won events that make a crate ready.
    static constexpr int ReadyProgress = 5;
    /// Copies one magnet collects at most.
    static constexpr int MagnetCopies = 3;
    static constexpr float CameraPanDuration = 0.3f;
    static constexpr float BoardFillDuration = 0.5f;
    static constexpr double BoardFillWait = 1.0;
    static constexpr double CrateHideDelay = 0.333;
    static constexpr double TutorialPause = 0.6;

    /// The saved state.
    struct Data {
        struct ItemData {
            int PivotIndex = 0;
            int ItemIndex = 0;
            /// Not saved.
            engine::Ref<game::HiddenObject> HiddenObject;
            /// Claimed and flying to the UI; not saved.
            bool PendingToDestroy = false;
        };
        int CrateIndex = 0;
        bool Opened = false;
        int Progress = 0;
        std::vector<ItemData> Items;
        bool TutorialPassed = false;
    };

    struct SpawnData {
        HiddenObjectName Name = HiddenObjectName::None;
        int Count = 0;
        /// The kind's icon in the list and in flight.
        std::string Sprite;
    };

    struct CrateData {
        engine::Ref<game::Crate> Crate;
        std::vector<SpawnData> SpawnDatas;
    };

    struct Elements {
        /// The board in the world, shown while the board is open.
        engine::Ref<engine::GameObject> Board;
        /// The board's own screen (list, boosters, back button), shown with it.
        engine::Ref<engine::GameObject> Screen;
        std::vector<CrateData> CrateDatas;
        /// One per kind the board can release.
        std::vector<std::shared_ptr<const HiddenObjectsEvent::Template>> HiddenObjects;
        std::vector<engine::Ref<engine::Transform>> Pivots;
        int SortingLayer = 0;
        int SortingOrder = 0;
        /// The board's camera record.
        std::shared_ptr<game::WorldData> WorldData;
        /// Gives the city its camera back.
        std::function<void()> RestoreCityCamera;
        /// Hidden while the board is open (the city's HUD).
        std::vector<engine::Ref<engine::GameObject>> Canvases;
        engine::Ref<engine::Text> EmptyText;
        engine::Ref<engine::Image> ProgreesBar;
        std::vector<engine::Ref<UICrateProgress>> UiCrates;
        std::vector<engine::Ref<UINewHOItem>> UiItems;
        /// The tutorial's pointer at the current crate.
        engine::Ref<engine::GameObject> Tutorial;
        engine::Ref<engine::GameObject> BackButton;
        engine::Ref<engine::GameObject> Boosters;
        engine::Ref<engine::Text> HintCountLabel;
        engine::Ref<engine::Text> MagnetsCountLabel;
        engine::Ref<engine::GameObject> HintAdsState;
        engine::Ref<engine::GameObject> MagnetAdsState;
        ClaimFlights::Stage Flights;
        engine::Ref<UIRewardAnimation> RewardAnimation;
        engine::Ref<CurrencyItemUI> CurrencyItem;
        engine::Ref<engine::AudioSource> AudioSource;
        std::shared_ptr<const engine::AudioClip> MagnetSound;
        /// What a cleared crate pays before the revenue multiplier; two hours of the city's revenue
        /// (HiddenObjectsEvent::RewardAmount) when unset.
        std::function<double()> Reward;
    };

    /// Subscribes the crates; set once, before the board is used.
    void SetElements(Elements elements);
    const Elements& GetElements() const { return _elements; }

    /// Raised when a crate has been cleared (after its reward's animation).
    engine::Action<>& CrateDone() { return _crateDone; }
    const Data& OUtData() const { return _data; }
    bool IsOpen() const { return _isOpen; }
    /// No crate left: every crate is passed.
    bool IsFinished() const;
    /// The current crate is ready to open (its events are won, it is not open yet).
    bool IsCurrentCrateReady() const;
    /// The current crate is open with its objects on the board.
    bool IsCurrentCrateOpen() const;

    /// Creates the saver and restores the board (see the class comment); once at start, before the
    /// board or the chest button reads the data.
    void LoadData();
    void SaveData();
    /// A won event's step: false (nothing changes) when the current crate is full already or no crate
    /// is left; otherwise the step is saved at once.
    bool AddProgress();
    void Show();
    void Hide();
    void UpdateData();
    void UpdateUIItems();
    void UpdateBoosterStates();
    /// A tap on a crate: opens it when it is the current crate and ready.
    void OnCrateClicked(Crate& crate);
    /// A tap on an object of the board: claims it unless it is claimed already.
    void OnHiddenObjectClicked(HiddenObject& hiddenObject);
    ActionResult ShowHint();
    ActionResult ShowMagnet();
    /// Destroys every live object of the items.
    void FreeBoard();

    /// The document's text for `data`.
    static std::string Serialize(const Data& data);

    /// Before the chest button, which reads the board when it starts.
    int ExecutionOrder() const override { return -1; }

protected:
    void Awake() override;
    /// The board loads when the scene starts, unless someone loaded it already.
    void Start() override;
    void OnDestroy() override;

private:
    std::optional<Data> Parse(const std::string& text) const;
    /// Drops what the board cannot hold; see the class comment.
    void Sanitize(Data& data) const;
    HiddenObject* Spawn(int itemIndex, int pivotIndex, bool atPivot);
    const CrateData* CurrentCrate() const;
    int SpawnIndexOf(HiddenObjectName name) const;
    /// The crate is cleared: the next one is current, the state saved and the reward paid; returns the
    /// amount paid.
    double ClearCrate();
    engine::Task<> PlayTutorial();
    engine::Task<> PlayBoardFill(engine::Ref<Crate> crate);
    /// Items are named by their spawn point, which no two share.
    engine::Task<> ClaimAsync(int pivot, engine::Vec3 position, int spawn);
    engine::Task<> MagnetAsync(std::vector<int> pivots, std::vector<engine::Vec3> positions, int spawn);
    engine::Task<> RewardAsync(double startMoney, double money);
    void RemoveItem(int pivot);
    /// After the last object of a crate has landed.
    void OnCrateCleared(bool notifyFirst);
    void SetBoardCamera();
    engine::Vec3 CrateCameraTarget() const;

    Elements _elements;
    Data _data;
    std::optional<DataSaver> _saver;
    bool _isOpen = false;
    bool _tutorialRunning = false;
    bool _crateTapped = false;
    engine::Action<> _crateDone;
};

} // namespace civic::game
