/*
 * Builds the settings part of the HUD in one pass: a statistics tracker, a canvas holding a
 * settings sheet and a statistics sheet, and a button that opens the first. The helpers at the top
 * draw sheets, rows and buttons and hand back the pieces that need wiring; Build places them and
 * connects clicks to methods of the two panel components. Both panels share the one tracker, and
 * the settings panel is given the statistics panel. The canvas stays inactive during the work, and
 * the sheets and the confirmation are hidden before it is switched on.
 */
#include "game/scenes/SettingsLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/media/SoundToggle.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/scenes/SceneUi.hpp"
#include "game/settings/SettingsPanel.hpp"
#include "game/settings/StatisticsPanel.hpp"
#include "game/settings/StatisticsTracker.hpp"
#include "game/settings/VolumeSlider.hpp"
#include "game/widgets/TweenButtonAnimation.hpp"
#include "kit/CanvasGroupUtilities.hpp"

namespace civic::game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

/// Right of the music switch (at 30 from the left, 140 wide), on its line.
constexpr Vec2 ButtonPosition{190, -256};
// With a gap of 20 the next place on the line is 190 + 140 + 20 = 350, where SceneUpgradesLayout
// puts its button, so a wider button here means moving that one too.
constexpr Vec2 ButtonSize{140, 140};
constexpr Color ButtonBack = Color::Hex(0x0F1B2B, 0.7f);
// Shared by both sheets. Positions on a card are measured from its centre, so y runs from 750 at
// the top edge to -750 at the bottom.
constexpr Vec2 CardSize{940, 1500};
constexpr Vec2 HeaderSize{760, 180};
// The step from one settings row to the next. Row labels and switches are both 110 high, which
// leaves 20 between neighbours.
constexpr float RowHeight = 130;
constexpr Vec2 SliderSize{460, 60};
constexpr Vec2 SwitchSize{300, 110};
// Two of these at x -215 and 215 reach from -415 to 415 with 30 between them, inside the card's
// half width of 470.
constexpr Vec2 ActionSize{400, 130};
constexpr Color Backdrop = Color::Hex(0x0B1220, 0.6f);
constexpr Color Ink = Color::Hex(0x2B2F4A);
constexpr Color SoftInk = Color::Hex(0x5A6078);

/// Shows and hides the settings button with the music switch, which the first launch's tutorial
/// holds back until its fourth step.
class FollowActive : public engine::Component {
public:
    void SetLeader(engine::Ref<engine::GameObject> leader) { _leader = std::move(leader); }
    void SetFollower(engine::Ref<engine::GameObject> follower) { _follower = std::move(follower); }

protected:
    void LateUpdate() override
    {
        // Both references are looked up again on each call, and nothing changes while either of
        // them gives null.
        auto* leader = _leader.Get();
        auto* follower = _follower.Get();
        // Compares the objects' own flags, not a state inherited from parents, and calls SetActive
        // only on a difference. Whatever else switches the follower is overruled here at the next
        // LateUpdate.
        if (leader && follower && follower->ActiveSelf() != leader->ActiveSelf())
            follower->SetActive(leader->ActiveSelf());
    }

private:
    engine::Ref<engine::GameObject> _leader;
    engine::Ref<engine::GameObject> _follower;
};

/// A hidden, full-screen panel: a backdrop that keeps touches from the city and a card with a title.
struct Sheet {
    // Sits on the sheet's root, so hiding through it covers the backdrop and the card together;
    // Build adds the panel component to the same object.
    kit::CanvasGroupUtilities* Group = nullptr;
    RectTransform* Card = nullptr;
};

// The sheet comes back still visible: the caller fills the card and then calls Hide. The root gets
// its CanvasGroup before the utilities component that works on it, and the backdrop is created
// before the card so that it lies beneath.
Sheet BuildSheet(RectTransform& canvas, std::string name, std::string title, Vec2 size)
{
    auto& root = engine::CreateRect(canvas, name);
    engine::StretchToParent(root);
    root.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& group = root.GetGameObject().AddComponent<kit::CanvasGroupUtilities>();
    auto& backdrop = engine::CreateImage(root, "Backdrop", Backdrop);
    engine::StretchToParent(*backdrop.GetRectTransform());
    auto& card = LayoutShapes::Rect(root, "Card", {0, 0}, size);
    LayoutShapes::Box(card, "Frame", Color::White(), {0, 0}, size, "panel");
    // Centred 20 below the card's top edge and 180 high, the header rises 70 above the card: 730 +
    // 90 = 820 against 750.
    LayoutShapes::Box(card, "Header", Color::White(), {0, size.y / 2 - 20}, HeaderSize, "panel_header");
    LayoutShapes::Label(card, "Title", std::move(title),
                        {.FontSize = 76, .Color = Color::White(), .Position = {0, size.y / 2 - 6},
                         .Size = {HeaderSize.x - 40, 110}});
    return {&group, &card};
}

// Alpha alone would leave an unseen panel still catching touches, so interaction and raycasts are
// switched off with it. A group without a CanvasGroup is left as it is.
void Hide(kit::CanvasGroupUtilities& group)
{
    if (auto* canvasGroup = group.CanvasGroup()) {
        canvasGroup->SetAlpha(0);
        canvasGroup->SetInteractable(false);
        canvasGroup->SetBlocksRaycasts(false);
    }
}

// Makes a picture button with a caption, a click sound and a press animation. The click handler is
// left to the caller; `labelText`, when given, receives the caption so that its words can be
// changed later.
engine::Button& ActionButton(RectTransform& parent, std::string name, std::string label, std::string sprite,
                             Vec2 position, Vec2 size = ActionSize, engine::Text** labelText = nullptr)
{
    auto& button = LayoutShapes::PictureButton(parent, std::move(name), std::move(sprite), position, size);
    auto& text = LayoutShapes::Label(LayoutShapes::RectOf(button), "Caption", std::move(label),
                                     {.FontSize = 40, .Color = Color::White(), .Position = {0, 6},
                                      .Size = {size.x - 30, size.y - 20}});
    if (labelText)
        *labelText = &text;
    button.GetGameObject().AddComponent<PlayButtonSound>();
    button.GetGameObject().AddComponent<TweenButtonAnimation>();
    return button;
}

void RowLabel(RectTransform& card, std::string name, std::string text, float y)
{
    LayoutShapes::Label(card, std::move(name), std::move(text),
                        {.FontSize = 50, .Color = Ink, .Position = {-230, y}, .Size = {380, RowHeight - 20},
                         .Alignment = engine::TextAnchor::MiddleLeft});
}

// The slider component sits on the track and is handed the fill, a child of the same size whose
// visible part is set by the horizontal fill method.
VolumeSlider& Slider(RectTransform& card, std::string name, float y)
{
    auto& track = LayoutShapes::Box(card, name, Color::White(), {200, y}, SliderSize, "bar_back");
    // The track carries the VolumeSlider, so it has to be a raycast target for touches to reach
    // it.
    track.SetRaycastTarget(true);
    auto& fill = LayoutShapes::Box(LayoutShapes::RectOf(track), "Fill", Color::White(), {0, 0}, SliderSize, "bar_fill");
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    auto& slider = track.GetGameObject().AddComponent<VolumeSlider>();
    slider.SetFill(&fill);
    return slider;
}

/// A switch row: the label, and a button whose text says the state.
engine::Text& Switch(RectTransform& card, std::string name, std::string label, float y, engine::Button*& button)
{
    RowLabel(card, name + "Label", std::move(label), y);
    // ActionButton writes this pointer whenever it is given an address, so the dereference below
    // is valid. The caption starts empty and is passed to the panel, which words the state.
    engine::Text* text = nullptr;
    button = &ActionButton(card, name, "", "button_blue", {260, y}, SwitchSize, &text);
    return *text;
}

} // namespace

// `links` is taken by value because its names and callbacks are moved into the components. After
// those moves only the plain MusicToggle pointer is still read.
SettingsLayout::Built SettingsLayout::Build(engine::Application& app, RectTransform& hudCanvas, Links links)
{
    Built built;
    // Made first, as both panels need it, and on an object of its own outside the settings canvas.
    auto& tracker = app.CreateGameObject("StatisticsTracker").AddComponent<StatisticsTracker>();
    tracker.SetGameplay(links.Gameplay);
    tracker.SetFractionNames(std::move(links.FractionNames));
    built.Tracker = &tracker;

    auto& canvas = *SceneUi::Canvas(app, "SettingsCanvas", CanvasSortingOrder).GetTransformAs<RectTransform>();
    // Keeps half-built panels from being active in the scene; it is undone only after the
    // references are set and the Hide calls have run.
    canvas.GetGameObject().SetActive(false);

    // --- the settings panel --------------------------------------------------------------------
    const Sheet settings = BuildSheet(canvas, "SettingsPanel", "Settings", CardSize);
    RectTransform& card = *settings.Card;
    auto& panel = settings.Group->GetGameObject().AddComponent<SettingsPanel>();
    panel.SetPanel(settings.Group);
    panel.SetTracker(&tracker);
    panel.SetRestart(std::move(links.Restart));
    panel.SetNotationChanged(std::move(links.NotationChanged));

    // `y` walks down the card, one RowHeight per row: music at 520, sound 390, battery saver 260,
    // reduced motion 130 and numbers 0. A row added here pushes down what follows, except the
    // confirmation, which is placed from the card's bottom edge.
    float y = CardSize.y / 2 - 230;
    RowLabel(card, "MusicLabel", "Music", y);
    panel.SetMusicSlider(&Slider(card, "MusicSlider", y));
    y -= RowHeight;
    RowLabel(card, "SoundLabel", "Sound", y);
    panel.SetSoundSlider(&Slider(card, "SoundSlider", y));
    y -= RowHeight;
    engine::Button* saver = nullptr;
    panel.SetBatterySaverText(&Switch(card, "BatterySaver", "Battery saver", y, saver));
    saver->OnClick().Add({&panel, &SettingsPanel::ToggleBatterySaver});
    y -= RowHeight;
    engine::Button* motion = nullptr;
    panel.SetReducedMotionText(&Switch(card, "ReducedMotion", "Reduced motion", y, motion));
    motion->OnClick().Add({&panel, &SettingsPanel::ToggleReducedMotion});
    y -= RowHeight;
    engine::Button* notation = nullptr;
    panel.SetNotationText(&Switch(card, "Notation", "Numbers", y, notation));
    notation->OnClick().Add({&panel, &SettingsPanel::ToggleNotation});

    // The extra 20 sets the actions apart from the rows: the code buttons land at -150 and the
    // next pair at -310.
    y -= RowHeight + 20;
    ActionButton(card, "CopyCodeButton", "Copy save code", "button_green", {-215, y})
        .OnClick()
        .Add({&panel, &SettingsPanel::CopySaveCode});
    ActionButton(card, "PasteCodeButton", "Paste save code", "button_yellow", {215, y})
        .OnClick()
        .Add({&panel, &SettingsPanel::PasteSaveCode});
    y -= ActionSize.y + 30;
    ActionButton(card, "StatisticsButton", "Statistics", "button_blue", {-215, y})
        .OnClick()
        .Add({&panel, &SettingsPanel::OpenStatistics});
    ActionButton(card, "CloseButton", "Close", "button_grey", {215, y}).OnClick().Add({&panel, &SettingsPanel::Close});
    // Puts the message's centre at -495. With a height of 200 it ends at -595, above the card's
    // edge at -750.
    y -= ActionSize.y / 2 + 120;
    auto& message = LayoutShapes::Label(card, "Message", "",
                                        {.FontSize = 40, .Color = SoftInk, .Position = {0, y}, .Size = {820, 200},
                                         .Bold = false});
    message.SetWrap(true);
    panel.SetMessageText(&message);

    // --- the import confirmation, over the panel's actions ----------------------------------------
    auto& confirmRoot = engine::CreateRect(card, "ImportConfirmation");
    // Centred at -420 and 560 high, it spans -140 to -700 and covers the Statistics and Close
    // buttons and the message.
    LayoutShapes::Centred(confirmRoot, {0, -CardSize.y / 2 + 330}, {900, 560});
    confirmRoot.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& confirm = confirmRoot.GetGameObject().AddComponent<kit::CanvasGroupUtilities>();
    LayoutShapes::Box(confirmRoot, "Back", Color::White(), {0, 0}, {900, 560}, "panel");
    LayoutShapes::Label(confirmRoot, "Question", std::string(SettingsPanel::ImportQuestion),
                        {.FontSize = 44, .Color = Ink, .Position = {0, 110}, .Size = {800, 240}, .Bold = false})
        .SetWrap(true);
    ActionButton(confirmRoot, "ReplaceButton", "Replace", "button_green", {-215, -150})
        .OnClick()
        .Add({&panel, &SettingsPanel::ConfirmImport});
    ActionButton(confirmRoot, "CancelButton", "Cancel", "button_grey", {215, -150})
        .OnClick()
        .Add({&panel, &SettingsPanel::CancelImport});
    panel.SetConfirmation(&confirm);

    // --- the statistics panel ------------------------------------------------------------------
    const Sheet statsSheet = BuildSheet(canvas, "StatisticsPanel", "Statistics", CardSize);
    auto& statistics = statsSheet.Group->GetGameObject().AddComponent<StatisticsPanel>();
    statistics.SetPanel(statsSheet.Group);
    statistics.SetTracker(&tracker);
    std::vector<engine::Ref<engine::Text>> values;
    const auto lines = statistics.Lines();
    // Lines are 100 high until they no longer fit in 1020: ten keep 100, twelve shrink to 85. The
    // max avoids a division by zero when there are no lines.
    const float lineHeight = std::min(100.0f, (CardSize.y - 480) / static_cast<float>(std::max<std::size_t>(1, lines.size())));
    float lineY = CardSize.y / 2 - 220;
    for (std::size_t i = 0; i < lines.size(); ++i, lineY -= lineHeight) {
        const std::string index = std::to_string(i);
        LayoutShapes::Label(*statsSheet.Card, "Label" + index, lines[i].Label,
                            {.FontSize = 42, .Color = SoftInk, .Position = {-170, lineY}, .Size = {500, lineHeight},
                             .Bold = false, .Alignment = engine::TextAnchor::MiddleLeft});
        // Value texts are collected in the order of Lines(), one for each line, so the index ties
        // a text to its figure.
        values.emplace_back(&LayoutShapes::Label(*statsSheet.Card, "Value" + index, lines[i].Value,
                                                 {.FontSize = 44, .Color = Ink, .Position = {250, lineY},
                                                  .Size = {340, lineHeight}, .Alignment = engine::TextAnchor::MiddleRight}));
    }
    statistics.SetValueTexts(std::move(values));
    ActionButton(*statsSheet.Card, "BackButton", "Back", "button_grey", {0, -CardSize.y / 2 + 130})
        .OnClick()
        .Add({&statistics, &StatisticsPanel::Close});
    panel.SetStatistics(&statistics);

    // All three groups must be hidden before the canvas is activated, or they would show at start.
    Hide(*settings.Group);
    Hide(confirm);
    Hide(*statsSheet.Group);
    canvas.GetGameObject().SetActive(true);
    built.Panel = &panel;
    built.Statistics = &statistics;

    // --- the HUD button ------------------------------------------------------------------------
    auto& button = LayoutShapes::LabelledButton(hudCanvas, "SettingsButton", std::string(ButtonLabel), 96,
                                                Color::White());
    LayoutShapes::Pinned(LayoutShapes::RectOf(button), {0, 1}, ButtonPosition, ButtonSize);
    // The styling is skipped if the button's object has no Image.
    if (auto* back = button.GetComponent<engine::Image>()) {
        back->SetSprite("button_blue");
        back->SetColor(ButtonBack);
    }
    button.GetGameObject().AddComponent<PlayButtonSound>();
    button.GetGameObject().AddComponent<TweenButtonAnimation>();
    button.OnClick().Add({&panel, &SettingsPanel::Open});
    if (links.MusicToggle) {
        // Added to the tracker's object rather than to the button, because a component on the
        // button would be switched off with it and could not bring it back.
        auto& follow = tracker.GetGameObject().AddComponent<FollowActive>();
        follow.SetLeader(&links.MusicToggle->GetGameObject());
        follow.SetFollower(&button.GetGameObject());
        // Copies the state at once, so the button does not wait for the first LateUpdate to match.
        // Without a music toggle the button is left as it was created.
        button.GetGameObject().SetActive(links.MusicToggle->GetGameObject().ActiveSelf());
    }
    built.Button = &button;
    return built;
}

} // namespace civic::game
