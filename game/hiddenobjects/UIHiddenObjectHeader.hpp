#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "game/hiddenobjects/ClaimFlights.hpp"
#include "game/hiddenobjects/HiddenObjectName.hpp"

#include <string>
#include <vector>

namespace civic::engine {
class Image;
class Text;
} // namespace civic::engine

namespace civic::game {

/// The running event's header: the kind to find, how many are found ("2/5"), the time bar, the
/// seconds left ("10s"), and the icon into which found copies fly.
class UIHiddenObjectHeader : public engine::Component {
public:
    /// What the header shows for one kind.
    struct EventData {
        HiddenObjectName Name = HiddenObjectName::None;
        /// The picture in the header.
        std::string Icon;
        /// The picture of a flying copy.
        std::string ClaimIcon;
        /// Not shown.
        std::string Title;
    };

    /// The scene objects of the header; any may be absent.
    struct Elements {
        /// The tracked kind's picture; also where the flights land.
        engine::Ref<engine::Image> Icon;
        engine::Ref<engine::Text> ObjectsProgressionLabel;
        /// Filled by the share of the event's time left.
        engine::Ref<engine::Image> TimeRemainingFilledImage;
        engine::Ref<engine::Text> TimerLabel;
        /// The flights' root, icons, path bend and magnet.
        ClaimFlights::Stage Flights;
    };

    // Scene data.
    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& SceneElements() const { return _elements; }
    /// One per kind the event's templates can produce.
    void SetEventDatas(std::vector<EventData> datas) { _eventDatas = std::move(datas); }
    const EventData& CurrentData() const { return _currentData; }

    /// Shows the header for a new (or resumed) event of `hiddenObjectName` with nothing found yet.
    void Show(HiddenObjectName hiddenObjectName, int objectsToFind);
    /// Every frame of a running event: "count/objectsToFind", the time bar at `timeAlpha` (the share of
    /// the duration left) and the whole seconds left, rounded up ("10s" from 9.2 s).
    void UpdateData(int count, int objectsToFind, float timeAlpha, float timeRemaining);
    void Hide();
    bool IsShown() const;

    /// Flies a found copy from `worldPosition` into the header's icon; completes on arrival.
    engine::Task<> PlayClaimAnimationAsync(engine::Vec3 worldPosition);
    /// Flies the copies a magnet took from `positions` into the header's icon; completes on arrival.
    engine::Task<> PlayMagnetAnimationAsync(std::vector<engine::Vec3> positions);

    /// "{0}s" with the smallest whole number not below `timeRemaining`.
    static std::string TimerText(float timeRemaining);

private:
    engine::Ref<engine::RectTransform> Target() const;

    Elements _elements;
    std::vector<EventData> _eventDatas;
    EventData _currentData;
};

} // namespace civic::game
