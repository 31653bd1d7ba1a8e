#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class Image;
}

namespace civic::game {

/// The music on/off button: its icon shows the music's state, and a click (OnCLick, bound to the
/// button in the scene data) switches it.
class SoundToggle : public engine::Component {
public:
    // Scene data.
    engine::Image* Icon() const { return _icon.Get(); }
    void SetIcon(engine::Ref<engine::Image> icon) { _icon = std::move(icon); }
    const std::string& On() const { return _on; }
    void SetOn(std::string sprite) { _on = std::move(sprite); }
    const std::string& Off() const { return _off; }
    void SetOff(std::string sprite) { _off = std::move(sprite); }

    /// `_off` while the music is muted, `_on` otherwise.
    void UpdateData();
    void OnCLick();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Image> _icon;
    std::string _on;
    std::string _off;
    bool _listening = false;
};

} // namespace civic::game
