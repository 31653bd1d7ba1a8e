#pragma once

#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/animation/SkeletonData.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SkeletonGraphic.hpp"
#include "engine/ui/UiFactory.hpp"

#include <memory>

namespace civic::game {

/// The animated art of the pop-ups' buttons: every skin the button widgets ask for ("food",
/// "warrior", "active", "pasive", "yellow", "grey", "green"), each one of the button pictures, and
/// the idle, press and hold animations they play.
class AnimatedButtonArt {
public:
    static std::shared_ptr<const engine::SkeletonData> Data();

    /// Puts `Widget` (a PressAnimatedButton or LongPressButtonAnimationUI) onto the button's object,
    /// where the pointer reaches it, wired while the object is inactive so that it wakes with its
    /// button. The button's own picture gives way to the animated art drawn beneath its labels; the
    /// button keeps catching the touches.
    template <class Widget>
    static Widget& Animate(engine::Button& button)
    {
        engine::GameObject& object = button.GetGameObject();
        const bool wasActive = object.ActiveSelf();
        object.SetActive(false);
        auto& face = *object.GetTransformAs<engine::RectTransform>();
        auto& artRect = engine::CreateRect(face, "Art", face.SizeDelta());
        artRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        artRect.SetPivot({0.5f, 0.5f});
        artRect.SetAnchoredPosition({0, 0});
        artRect.SetSiblingIndex(0);
        auto& graphic = artRect.GetGameObject().AddComponent<engine::SkeletonGraphic>();
        graphic.SetRaycastTarget(false);
        auto& art = artRect.GetGameObject().AddComponent<engine::SkeletonAnimation>();
        art.SetSkeletonData(Data());
        if (auto* image = button.GetComponent<engine::Image>())
            image->SetColor(engine::Color::Hex(0xFFFFFF, 0));
        auto& widget = object.AddComponent<Widget>();
        widget.SetButton(&button);
        widget.SetButtonArt(&art);
        object.SetActive(wasActive);
        return widget;
    }
};

} // namespace civic::game
