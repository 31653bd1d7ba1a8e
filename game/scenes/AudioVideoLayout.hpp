#pragma once

namespace civic::engine {
class Application;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

class AudioManager;
class GameplayManager;
class SoundToggle;
class VideoPanel;
struct MediaContent;

/// The gameplay scene's sound and film objects: the audio manager (on the host's mixer, with a
/// source for the interface sounds and the three clips) beside the music, which loops on the mixer's
/// music group from the start of the scene; the music toggle on the HUD (top left, under the top bar
/// and the level bar); and the video panel, whose player draws on a full-screen surface over every
/// other canvas with a "Skip" control. The gameplay manager receives the panel.
class AudioVideoLayout {
public:
    /// Above the HUD and every pop-up canvas.
    static constexpr int VideoCanvasOrder = 1000;
    static constexpr const char* SkipLabel = "Skip";
    static constexpr const char* MusicOnSprite = "icon_music_on";
    static constexpr const char* MusicOffSprite = "icon_music_off";

    struct Built {
        AudioManager* Audio = nullptr;
        SoundToggle* Toggle = nullptr;
        VideoPanel* Videos = nullptr;
    };

    /// Builds into the current scene batch; `media` must outlive the scene.
    static Built Build(engine::Application& app, engine::RectTransform& hudCanvas, const MediaContent& media,
                       GameplayManager& gameplay);
};

} // namespace civic::game
