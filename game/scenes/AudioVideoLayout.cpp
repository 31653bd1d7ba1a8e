#include "game/scenes/AudioVideoLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "engine/video/VideoSurface.hpp"
#include "game/content/MediaContent.hpp"
#include "game/media/AudioManager.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/media/SoundToggle.hpp"
#include "game/media/VideoPanel.hpp"
#include "game/widgets/TweenButtonAnimation.hpp"
#include "game/scenes/LayoutShapes.hpp"

namespace civic::game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

/// Under the top bar (150) and the level bar (190 to 234), clear of both.
constexpr Vec2 TogglePosition{30, -256};
constexpr Vec2 ToggleSize{140, 140};
constexpr Vec2 ToggleIconSize{104, 104};
constexpr Color ToggleBack = Color::Hex(0x0F1B2B, 0.7f);
constexpr Vec2 SkipSize{240, 100};
constexpr Vec2 SkipMargin{40, 60};
constexpr Color SkipBack = Color::Hex(0x000000, 0.45f);
constexpr Color SkipInk = Color::Hex(0xFFFFFF, 0.9f);
constexpr float SkipFontSize = 50;

AudioManager& BuildAudio(engine::Application& app, const MediaContent& media)
{
    engine::GameObject& object = app.CreateGameObject("AudioManager");
    auto& effects = object.AddComponent<engine::AudioSource>();
    effects.SetOutputAudioMixerGroup(engine::AudioGroup::Effects);

    auto& music = app.CreateGameObject("Music", &object.GetTransform()).AddComponent<engine::AudioSource>();
    music.SetClip(media.Music);
    music.SetLoop(true);
    music.SetOutputAudioMixerGroup(engine::AudioGroup::Music);
    music.SetPlayOnAwake(true);

    auto& audio = object.AddComponent<AudioManager>();
    if (auto* system = app.GetSystem<engine::AudioSystem>())
        audio.SetMusicMixer(&system->Mixer());
    audio.SetAudioSource(&effects);
    audio.SetButtonAudioClip(media.ButtonClick);
    audio.SetCoinsAudioClip(media.Coins);
    audio.SetGemsAudioClip(media.Gems);
    return audio;
}

SoundToggle& BuildToggle(RectTransform& hudCanvas)
{
    auto& button = LayoutShapes::PictureButton(hudCanvas, "SoundToggle", "button_blue");
    auto& rect = LayoutShapes::Pinned(LayoutShapes::RectOf(button), {0, 1}, TogglePosition, ToggleSize);
    if (auto* back = button.GetComponent<engine::Image>())
        back->SetColor(ToggleBack);
    auto& icon = LayoutShapes::Box(rect, "Icon", Color::White(), {}, ToggleIconSize, AudioVideoLayout::MusicOnSprite);
    icon.SetPreserveAspect(true);

    engine::GameObject& object = button.GetGameObject();
    auto& toggle = object.AddComponent<SoundToggle>();
    toggle.SetIcon(&icon);
    toggle.SetOn(AudioVideoLayout::MusicOnSprite);
    toggle.SetOff(AudioVideoLayout::MusicOffSprite);
    button.OnClick().Add(engine::Delegate<void()>(&toggle, &SoundToggle::OnCLick));
    object.AddComponent<PlayButtonSound>();
    object.AddComponent<TweenButtonAnimation>().SetLabel(&icon.GetTransform());
    return toggle;
}

VideoPanel& BuildVideoPanel(engine::Application& app, const MediaContent& media)
{
    auto& canvas = engine::CreateCanvas(app, "VideoCanvas", AudioVideoLayout::VideoCanvasOrder);
    auto& canvasRect = *canvas.GetRectTransform();
    engine::GameObject& panelObject = app.CreateGameObject("VideoPanel", &canvasRect);
    auto& player = panelObject.AddComponent<engine::VideoPlayer>();

    // The surface is what shows and hides; the player stays on its own, always active, object.
    auto& surfaceRect = engine::CreateRect(canvasRect, "VideoSurface");
    engine::StretchToParent(surfaceRect);
    auto& surface = surfaceRect.GetGameObject().AddComponent<engine::VideoSurface>();
    surface.SetPlayer(&player);

    auto& panel = panelObject.AddComponent<VideoPanel>();
    panel.SetVideoPlayer(&player);
    panel.SetRenderTextureObject(&surfaceRect.GetGameObject());
    panel.SetIntroVideo(media.IntroVideo);
    panel.SetData(media.UnlockVideos);

    auto& skip =
        LayoutShapes::LabelledButton(surfaceRect, "SkipButton", AudioVideoLayout::SkipLabel, SkipFontSize, SkipInk);
    LayoutShapes::Pinned(LayoutShapes::RectOf(skip), {1, 0}, {-SkipMargin.x, SkipMargin.y}, SkipSize);
    if (auto* back = skip.GetComponent<engine::Image>()) {
        back->SetSprite("button_grey");
        back->SetColor(SkipBack);
    }
    skip.OnClick().Add(engine::Delegate<void()>(&panel, &VideoPanel::StopVideo));
    skip.GetGameObject().AddComponent<PlayButtonSound>();
    return panel;
}

} // namespace

AudioVideoLayout::Built AudioVideoLayout::Build(engine::Application& app, RectTransform& hudCanvas,
                                                const MediaContent& media, GameplayManager& gameplay)
{
    Built built;
    built.Videos = &BuildVideoPanel(app, media);
    gameplay.SetVideoPanel(built.Videos);
    built.Audio = &BuildAudio(app, media);
    built.Toggle = &BuildToggle(hudCanvas);
    return built;
}

} // namespace civic::game
