/*
 * Static calls pass through one lookup that fetches the current application's store afresh each
 * time, so no pointer is kept here between calls. When the lookup yields null it has already
 * logged the operation, and the caller only has to pick its fallback.
 */
#include "engine/Settings.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"

#include <fmt/format.h>

namespace civic::engine {
namespace {

// The pointer is borrowed from the application; callers must test it for null.
SettingsStore* Store(std::string_view operation, std::string_view key)
{
    if (auto* app = Application::Current())
        return &app->Settings();
    // Save and Status pass no key, so their message leaves it out; a read or write under an empty
    // key logs this short form too.
    if (key.empty())
        Log::Error(fmt::format("Settings: {} without a running application", operation));
    else
        Log::Error(fmt::format("Settings: {} '{}' without a running application", operation, key));
    return nullptr;
}

} // namespace

int Settings::GetInt(std::string_view key, int defaultValue)
{
    auto* store = Store("GetInt", key);
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void Settings::SetInt(std::string_view key, int value)
{
    if (auto* store = Store("SetInt", key))
        store->SetInt(key, value);
}

float Settings::GetFloat(std::string_view key, float defaultValue)
{
    auto* store = Store("GetFloat", key);
    return store ? store->GetFloat(key, defaultValue) : defaultValue;
}

void Settings::SetFloat(std::string_view key, float value)
{
    if (auto* store = Store("SetFloat", key))
        store->SetFloat(key, value);
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue)
{
    auto* store = Store("GetString", key);
    // Both branches yield an owned string, so the result does not depend on the lifetime of
    // `defaultValue`.
    return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void Settings::SetString(std::string_view key, std::string_view value)
{
    if (auto* store = Store("SetString", key))
        store->SetString(key, value);
}

bool Settings::HasKey(std::string_view key)
{
    auto* store = Store("HasKey", key);
    // False can mean a missing key or no application; only the log tells them apart.
    return store && store->HasKey(key);
}

void Settings::DeleteKey(std::string_view key)
{
    if (auto* store = Store("DeleteKey", key))
        store->DeleteKey(key);
}

void Settings::Save()
{
    if (auto* store = Store("Save", {}))
        store->Save();
}

SaveStatus Settings::Status()
{
    auto* store = Store("Status", {});
    return store ? store->Status() : SaveStatus{};
}

} // namespace civic::engine
