/*
 * Creates panel elements with the engine's factories and puts them in place. The positioning done
 * here ends in Pinned: Centred calls it with the middle of the parent, and Rect, Box, Label and
 * the placed PictureButton go through Centred. No state is kept between calls, and the element
 * made or moved is returned for further settings.
 */
#include "game/scenes/LayoutShapes.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"

#include <utility>

namespace civic::game {

using engine::RectTransform;
using engine::Vec2;

RectTransform& LayoutShapes::Centred(RectTransform& rect, Vec2 position, Vec2 size)
{
    return Pinned(rect, {0.5f, 0.5f}, position, size);
}

// With both anchors on one point the size delta is the full size, and the pivot on that point
// makes position run between like points: {0.5, 1} with {0, -262} puts the upper edge 262 below
// the parent's.
RectTransform& LayoutShapes::Pinned(RectTransform& rect, Vec2 point, Vec2 position, Vec2 size)
{
    rect.SetAnchors(point, point);
    rect.SetPivot(point);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// Meant for components on interface objects, whose transform is a RectTransform; the cast's result
// is dereferenced directly.
RectTransform& LayoutShapes::RectOf(engine::Component& component)
{
    return *component.GetGameObject().GetTransformAs<RectTransform>();
}

RectTransform& LayoutShapes::Rect(RectTransform& parent, std::string name, Vec2 position, Vec2 size)
{
    return Centred(engine::CreateRect(parent, std::move(name), size), position, size);
}

engine::Image& LayoutShapes::Box(RectTransform& parent, std::string name, engine::Color color, Vec2 position,
                                 Vec2 size, std::string sprite)
{
    auto& image = engine::CreateImage(parent, std::move(name), color, std::move(sprite));
    Centred(RectOf(image), position, size);
    image.SetRaycastTarget(false);
    return image;
}

engine::Text& LayoutShapes::Label(RectTransform& parent, std::string name, std::string text,
                                  const LabelSettings& settings)
{
    auto& label = engine::CreateText(parent, std::move(name), std::move(text), settings.FontSize);
    Centred(RectOf(label), settings.Position, settings.Size);
    label.SetColor(settings.Color);
    label.SetBold(settings.Bold);
    label.SetAlignment(settings.Alignment);
    label.SetRaycastTarget(false);
    return label;
}

engine::Button& LayoutShapes::PictureButton(RectTransform& parent, std::string name, std::string sprite,
                                            bool preserveAspect)
{
    auto& button = engine::CreateButton(parent, std::move(name), "");
    // The sprite goes on the button's own image, so that picture and touch area share one
    // rectangle.
    if (auto* image = button.GetComponent<engine::Image>()) {
        image->SetSprite(std::move(sprite));
        image->SetPreserveAspect(preserveAspect);
    }
    // The factory's label is switched off, not removed, so the object stays among the button's
    // children.
    if (auto* label = button.GetComponentInChildren<engine::Text>(true))
        label->GetGameObject().SetActive(false);
    return button;
}

engine::Button& LayoutShapes::PictureButton(RectTransform& parent, std::string name, std::string sprite,
                                            Vec2 position, Vec2 size, bool preserveAspect)
{
    auto& button = PictureButton(parent, std::move(name), std::move(sprite), preserveAspect);
    Centred(RectOf(button), position, size);
    return button;
}

engine::Button& LayoutShapes::LabelledButton(RectTransform& parent, std::string name, std::string label,
                                             float fontSize, engine::Color color)
{
    auto& button = engine::CreateButton(parent, std::move(name), std::move(label));
    // The factory makes the text; its size, weight and colour are overridden here.
    if (auto* text = button.GetComponentInChildren<engine::Text>(true)) {
        text->SetFontSize(fontSize);
        text->SetBold(true);
        text->SetColor(color);
        text->SetRaycastTarget(false);
    }
    return button;
}

} // namespace civic::game
