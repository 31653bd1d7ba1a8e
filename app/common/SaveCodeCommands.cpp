#include "app/common/SaveCodeCommands.hpp"

#include "engine/Files.hpp"
#include "engine/IsoTime.hpp"
#include "engine/SaveBackups.hpp"
#include "engine/SaveCode.hpp"
#include "engine/SettingsStore.hpp"
#include "game/documents/SavedDocuments.hpp"
#include "game/save/DevicePreferences.hpp"

#include <fmt/core.h>

#include <chrono>
#include <system_error>

namespace civic::app {
namespace {

namespace fs = std::filesystem;

constexpr int ExitOk = 0;
constexpr int ExitError = 1;

fs::path SettingsFile(const fs::path& folder) { return folder / engine::SaveBackups::SettingsFileName; }

} // namespace

engine::SaveBackups SaveCodeCommands::BackupsOf(const fs::path& folder)
{
    engine::SaveBackups backups(folder);
    for (const auto& document : game::SavedDocuments::FileNames())
        backups.IncludeFile(document);
    return backups;
}

int SaveCodeCommands::Export(const fs::path& folder, const fs::path& file)
{
    std::error_code ec;
    if (!fs::exists(SettingsFile(folder), ec)) {
        fmt::print(stderr, "error: there is no saved progress in {} to export\n", folder.string());
        return ExitError;
    }
    const auto backups = BackupsOf(folder);
    const auto store = engine::SettingsStore::Open(SettingsFile(folder), &backups);
    const auto contents = engine::SaveCode::Gather(*store, &backups, game::DevicePreferences::IsDeviceKey);
    std::string error;
    if (!engine::ReplaceFile(file, engine::SaveCode::Encode(contents) + "\n", &error)) {
        fmt::print(stderr, "error: could not write the save code to {}: {}\n", file.string(), error);
        return ExitError;
    }
    fmt::print("Wrote the save code of {} to {} ({} values, {} files)\n", folder.string(), file.string(),
               contents.Keys.size(), contents.Files.size());
    return ExitOk;
}

int SaveCodeCommands::Import(const fs::path& folder, const fs::path& file)
{
    std::string error;
    const auto text = engine::ReadFile(file, &error);
    if (!text) {
        fmt::print(stderr, "error: could not read the save code {}: {}\n", file.string(), error);
        return ExitError;
    }
    auto backups = BackupsOf(folder);
    const auto decoded = engine::SaveCode::Decode(*text, &backups.IncludedFiles());
    if (!decoded.Save) {
        fmt::print(stderr, "error: {} Nothing was changed.\n", decoded.Error);
        return ExitError;
    }
    const auto store = engine::SettingsStore::Open(SettingsFile(folder), &backups);
    if (!engine::SaveCode::Apply(*decoded.Save, *store, backups, std::chrono::system_clock::now(),
                                 game::DevicePreferences::IsDeviceKey, &error)) {
        fmt::print(stderr, "error: {}\n", error);
        return ExitError;
    }
    if (const auto problem = store->Status().Problem; problem != engine::SaveProblem::None) {
        fmt::print(stderr, "error: the imported progress could not be saved: {}\n", engine::Describe(problem));
        return ExitError;
    }
    const auto made = backups.List();
    fmt::print("Imported the save code from {} into {}; the progress it replaced is in the backup of {}\n",
               file.string(), folder.string(), made.empty() ? std::string("now") : engine::IsoUtcText(made.front().Time));
    return ExitOk;
}

} // namespace civic::app
