#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <chrono>
#include <string>
#include <string_view>

namespace civic::engine {
class GameObject;
class Text;
} // namespace civic::engine

namespace civic::game {

/// One line at the foot of the gameplay screen about the player's saved progress. While progress cannot
/// be saved it says so and why ("Progress can't be saved: the disk is full"), gone with the first save
/// that succeeds; after a start that found the save damaged and restored it from a backup it says from
/// when ("Progress was restored from the backup of 2026-12-23 12:34 UTC") for `RestoredNoticeSeconds`.
/// The warning wins when both apply. It reads the settings store's status every frame.
class SaveWarningUI : public engine::Component {
public:
    /// Real seconds the restore notice stays (it must be read even while a video holds game time).
    static constexpr float RestoredNoticeSeconds = 10;

    static std::string CannotSaveText(std::string_view reason);
    static std::string RestoredText(std::chrono::system_clock::time_point backupTime);

    struct Elements {
        /// Shown while there is something to say; a child of this component's object.
        engine::Ref<engine::GameObject> Panel;
        engine::Ref<engine::Text> Label;
    };
    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& GetElements() const { return _elements; }
    /// What the line says now, empty when hidden.
    const std::string& ShownText() const { return _shown; }

protected:
    void Start() override;
    void Update() override;

private:
    std::string CurrentText() const;
    void Show(std::string text);

    Elements _elements;
    std::string _shown;
    float _restoredNoticeLeft = 0;
    std::string _restoredText;
};

} // namespace civic::game
