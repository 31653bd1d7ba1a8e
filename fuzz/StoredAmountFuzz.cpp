// Cash and stars are stored as text that anyone can edit. Whatever the text, the wallet reads a finite
// amount, and that amount written back reads back exactly.
#include "engine/Log.hpp"
#include "engine/Settings.hpp"
#include "fuzz/InMemoryApp.hpp"
#include "game/save/SaveManager.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

using namespace civic;

engine::Application& App()
{
    static const auto app = fuzz::MakeInMemoryApp();
    return *app;
}

void Check(std::string_view key, double (*read)(), void (*write)(double), std::string_view text)
{
    engine::Settings::SetString(key, text);
    const double amount = read();
    if (!std::isfinite(amount))
        __builtin_trap();
    write(amount);
    if (read() != amount)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Log::SetConsoleEnabled(false);
    App();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(game::SaveManager::CurrencyKey, game::SaveManager::GetCurrency, game::SaveManager::UpdateCurrency, text);
    Check(game::SaveManager::KeysKey, game::SaveManager::GetStars, game::SaveManager::UpdateStars, text);
    return 0;
}
