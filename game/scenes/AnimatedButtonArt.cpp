/*
 * Supplies the skeleton description shared by the code-built buttons and attaches it to a button.
 * `Data` builds the description on first use, and `AddTo` hangs an art object under the button and
 * hides the button's own picture. `Animate` in the header calls `AddTo` before it adds the widget,
 * so the widget can be handed finished art.
 */
#include "game/scenes/AnimatedButtonArt.hpp"

#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/animation/SkeletonData.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SkeletonGraphic.hpp"
#include "engine/ui/UiFactory.hpp"

#include <utility>

namespace civic::game {

engine::AnimationClip AnimatedButtonArt::Clip(std::string name, float duration, engine::AnimationLook look,
                                              float amplitude)
{
    engine::AnimationClip clip;
    clip.Name = std::move(name);
    clip.Duration = duration;
    clip.Look = look;
    clip.Amplitude = amplitude;
    return clip;
}

std::shared_ptr<const engine::SkeletonData> AnimatedButtonArt::Data()
{
    // Built once and then shared by its callers, hence const; a button that needs other art passes
    // its own data to `AddTo`.
    static const auto data = [] {
        auto art = std::make_shared<engine::SkeletonData>();
        art->Name = "panel_button";
        art->Sprite = "button_blue";
        art->Animations = {
            Clip("idle", 1.0f, engine::AnimationLook::None, 0),
            Clip("press", 0.2f, engine::AnimationLook::Squash, 0.08f),
            Clip("long_press", 0.4f, engine::AnimationLook::Pulse, 0.05f),
        };
        // These names are the strings the widgets ask for, "pasive" included, so respelling one
        // here alone would break its lookup. Several names share a picture.
        const std::pair<const char*, const char*> skins[] = {
            {"food", "button_green"},    {"warrior", "button_grey"}, {"active", "button_yellow"},
            {"pasive", "button_grey"},   {"yellow", "button_yellow"}, {"grey", "button_grey"},
            {"green", "button_green"},
        };
        for (const auto& [skin, sprite] : skins)
            art->Skins.push_back({.Name = skin, .Sprite = sprite});
        return art;
    }();
    return data;
}

engine::SkeletonAnimation& AnimatedButtonArt::AddTo(engine::Button& button,
                                                    std::shared_ptr<const engine::SkeletonData> data)
{
    auto& face = *button.GetGameObject().GetTransformAs<engine::RectTransform>();
    auto& artRect = engine::CreateRect(face, "Art", face.SizeDelta());
    artRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    artRect.SetPivot({0.5f, 0.5f});
    // The size is copied once and the anchors don't stretch, so the button must have its final
    // size before this runs.
    artRect.SetSizeDelta(face.SizeDelta());
    artRect.SetAnchoredPosition({0, 0});
    artRect.SetSiblingIndex(0);
    auto& graphic = artRect.GetGameObject().AddComponent<engine::SkeletonGraphic>();
    graphic.SetRaycastTarget(false);
    auto& art = artRect.GetGameObject().AddComponent<engine::SkeletonAnimation>();
    art.SetSkeletonData(std::move(data));
    // Zero alpha hides the picture but leaves the component in place as the touch surface, which
    // the art has just given up.
    if (auto* image = button.GetComponent<engine::Image>())
        image->SetColor(engine::Color::Hex(0xFFFFFF, 0));
    return art;
}

} // namespace civic::game
