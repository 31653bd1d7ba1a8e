/*
 * Maps each device preference to one key of the settings store. The getters share helpers that
 * give the default when no application is running and bring odd stored values back into range, so
 * callers need no checks of their own. Volumes are limited on writing as well as on reading.
 */
#include "game/save/DevicePreferences.hpp"

#include "engine/Application.hpp"
#include "engine/Settings.hpp"

#include <algorithm>
#include <cmath>

namespace civic::game {
namespace {

using engine::Settings;

bool Running() { return engine::Application::Current() != nullptr; }

float ReadVolume(std::string_view key)
{
    if (!Running())
        return 1;
    const float stored = Settings::GetFloat(key, 1);
    // Finiteness is tested first because clamp would let NaN through. A stored 1.7 reads as 1 and
    // -0.2 as 0, while NaN and both infinities read as full volume.
    return std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : 1.0f;
}

void WriteVolume(std::string_view key, float volume)
{
    Settings::SetFloat(key, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
}

bool ReadSwitch(std::string_view key, bool defaultOn)
{
    // Only a stored 1 means on; any other number reads as off, even for a switch that defaults to
    // on.
    return Running() ? Settings::GetInt(key, defaultOn ? 1 : 0) == 1 : defaultOn;
}

} // namespace

bool DevicePreferences::IsDeviceKey(std::string_view key) { return key.starts_with(KeyPrefix); }

float DevicePreferences::MusicVolume() { return ReadVolume(MusicVolumeKey); }
void DevicePreferences::SetMusicVolume(float volume) { WriteVolume(MusicVolumeKey, volume); }
float DevicePreferences::SoundVolume() { return ReadVolume(SoundVolumeKey); }
void DevicePreferences::SetSoundVolume(float volume) { WriteVolume(SoundVolumeKey, volume); }

bool DevicePreferences::BatterySaver() { return ReadSwitch(BatterySaverKey, true); }
void DevicePreferences::SetBatterySaver(bool on) { Settings::SetInt(BatterySaverKey, on ? 1 : 0); }
bool DevicePreferences::ReducedMotion() { return ReadSwitch(ReducedMotionKey, false); }
void DevicePreferences::SetReducedMotion(bool on) { Settings::SetInt(ReducedMotionKey, on ? 1 : 0); }

NumberNotation DevicePreferences::Notation()
{
    // An unknown stored number, such as 5, falls back to the abbreviated form.
    return Running() && Settings::GetInt(NotationKey, 0) == static_cast<int>(NumberNotation::Scientific)
               ? NumberNotation::Scientific
               : NumberNotation::Abbreviated;
}

void DevicePreferences::SetNotation(NumberNotation notation)
{
    // The enumerator's number is what gets stored, so renumbering NumberNotation would change the
    // meaning of saved settings.
    Settings::SetInt(NotationKey, static_cast<int>(notation));
}

} // namespace civic::game
