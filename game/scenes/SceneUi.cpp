#include "game/scenes/SceneUi.hpp"

#include "engine/Application.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace civic::game {
namespace {

engine::GameObject& Element(engine::Transform& parent, std::string name)
{
    return parent.GetGameObject().App().CreateGameObjectWith<engine::RectTransform>(std::move(name), &parent);
}

} // namespace

engine::GameObject& SceneUi::Canvas(engine::Application& app, std::string name, int sortingOrder)
{
    auto& root = app.CreateGameObjectWith<engine::RectTransform>(std::move(name));
    root.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
    return root;
}

engine::Image& SceneUi::Panel(engine::Transform& parent, std::string name, engine::Color color, engine::Vec2 anchorMin,
                              engine::Vec2 anchorMax, float inset)
{
    auto& object = Element(parent, std::move(name));
    auto* rect = object.GetTransformAs<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({-2 * inset, -2 * inset});
    rect->SetAnchoredPosition({0, 0});
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

engine::Image& SceneUi::Box(engine::Transform& parent, std::string name, engine::Color color, engine::Vec2 anchor,
                            engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size)
{
    auto& object = Element(parent, std::move(name));
    auto* rect = object.GetTransformAs<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

engine::Text& SceneUi::Label(engine::Transform& parent, std::string name, std::string text,
                             const LabelSettings& settings)
{
    auto& object = Element(parent, std::move(name));
    auto* rect = object.GetTransformAs<engine::RectTransform>();
    rect->SetAnchors(settings.Anchor, settings.Anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(settings.Size);
    rect->SetAnchoredPosition(settings.Position);
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(settings.FontSize);
    label.SetColor(settings.Color);
    label.SetBold(settings.Bold);
    label.SetWrap(true);
    label.SetRaycastTarget(false);
    return label;
}

} // namespace civic::game
