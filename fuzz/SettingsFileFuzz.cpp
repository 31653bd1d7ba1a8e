// The settings database is a file on the player's disk that anything may damage. Whatever its bytes, the
// store opens without crashing, and once it says a value is saved, the next start reads it back.
#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "civic-fuzz-settings-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            __builtin_trap();
        return fs::path(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    civic::engine::Log::SetConsoleEnabled(false);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(Folder(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using civic::engine::SettingsStore;
    for (const auto& entry : fs::directory_iterator(Folder()))
        fs::remove_all(entry.path());
    const fs::path file = Folder() / "settings.db";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    bool saved = false;
    {
        auto store = SettingsStore::Open(file);
        store->SetInt("Probe", 42);
        store->Commit();
        saved = store->IsPersistent() && !store->IsDirty();
    }
    if (saved && SettingsStore::Open(file)->GetInt("Probe") != 42)
        __builtin_trap();
    return 0;
}
