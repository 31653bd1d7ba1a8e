#pragma once

#include <string_view>

namespace civic::game {

/// How amounts are written on screen.
enum class NumberNotation {
    /// The game's abbreviated amounts: 1.5k, 12m, 3.07b.
    Abbreviated = 0,
    /// Scientific from a million up: 1.23e9 (smaller amounts as abbreviated).
    Scientific = 1,
};

/// The player's preferences of this device, in the host's settings store beside the progress: the
/// music and sound volumes, the battery saver, reduced motion and the number notation. They belong to
/// the device, not to the progress, so a save code neither carries nor replaces them (`IsDeviceKey`).
///
/// Reads without a running application give the defaults. Stored values are read into their range.
class DevicePreferences {
public:
    DevicePreferences() = delete;

    static constexpr std::string_view KeyPrefix = "Settings.";
    static constexpr std::string_view MusicVolumeKey = "Settings.MusicVolume";
    static constexpr std::string_view SoundVolumeKey = "Settings.SoundVolume";
    static constexpr std::string_view BatterySaverKey = "Settings.BatterySaver";
    static constexpr std::string_view ReducedMotionKey = "Settings.ReducedMotion";
    static constexpr std::string_view NotationKey = "Settings.Notation";

    /// True for the keys above (and any later preference under the same prefix).
    static bool IsDeviceKey(std::string_view key);

    /// 0 (silent) to 1 (full level); 1 when never set.
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static float SoundVolume();
    static void SetSoundVolume(float volume);
    /// On when never set.
    static bool BatterySaver();
    static void SetBatterySaver(bool on);
    /// Off when never set.
    static bool ReducedMotion();
    static void SetReducedMotion(bool on);
    static NumberNotation Notation();
    static void SetNotation(NumberNotation notation);
};

} // namespace civic::game
