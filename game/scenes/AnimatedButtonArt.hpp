#pragma once

#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/animation/SkeletonData.hpp"
#include "engine/ui/Button.hpp"

#include <memory>
#include <string>

namespace civic::game {

/// The animated art of the code-built scenes' buttons: every skin the button widgets ask for
/// ("food"/"warrior", "active"/"pasive", "yellow"/"grey"/"green"), each one of the button
/// pictures, and the idle, press and hold animations they play.
class AnimatedButtonArt {
public:
    static std::shared_ptr<const engine::SkeletonData> Data();

    /// One animation of a button's art, for art like this that a layout makes of its own.
    static engine::AnimationClip Clip(std::string name, float duration, engine::AnimationLook look, float amplitude);

    /// Puts the art (`data`, where a button has art of its own) under the button's face, drawn
    /// beneath its labels; the button's own picture turns transparent and keeps catching the touches.
    static engine::SkeletonAnimation& AddTo(engine::Button& button,
                                            std::shared_ptr<const engine::SkeletonData> data = Data());

    /// Adds the art and a button widget wired to it. The widget goes onto the button's object,
    /// where the pointer reaches it, and is wired while the object is inactive so that it wakes
    /// with its button.
    template <class Widget>
    static Widget& Animate(engine::Button& button)
    {
        engine::GameObject& object = button.GetGameObject();
        const bool wasActive = object.ActiveSelf();
        object.SetActive(false);
        auto& art = AddTo(button);
        auto& widget = object.AddComponent<Widget>();
        widget.SetButton(&button);
        widget.SetButtonArt(&art);
        object.SetActive(wasActive);
        return widget;
    }
};

} // namespace civic::game
