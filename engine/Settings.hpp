#pragma once

#include "engine/SaveStatus.hpp"

#include <string>
#include <string_view>

namespace civic::engine {

/// The running application's settings store, for game code (the player's saved flags and counters).
/// Every call forwards to `Application::Current()->Settings()`; see `SettingsStore` for the meaning of
/// each operation. Without a running application a call logs an error and reads the default (writes are
/// dropped), so a misplaced call shows up in the log instead of crashing.
///
/// Main thread only, like the store.
class Settings {
public:
    Settings() = delete;

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    /// Writes every change to disk now instead of at the end of the frame.
    static void Save();
    /// Whether progress can be saved right now and whether it was restored from a backup at start;
    /// nothing wrong without a running application.
    static SaveStatus Status();
};

} // namespace civic::engine
