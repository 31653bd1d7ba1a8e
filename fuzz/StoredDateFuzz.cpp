// Dates are stored as text that anyone can edit: the last login (offline earnings) and the boost's quit
// time. Whatever the text, reading it and measuring the time away from it must be defined behaviour (the
// sanitizers stop at any overflow), and a date that parses prints and parses back as the same instant.
#include "engine/Clock.hpp"
#include "engine/IsoTime.hpp"
#include "engine/Log.hpp"
#include "engine/Settings.hpp"
#include "fuzz/InMemoryApp.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/offline/PassiveIncome.hpp"
#include "game/save/SaveManager.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace civic;
using TimePoint = engine::WallClock::TimePoint;

struct World {
    World()
        : App(fuzz::MakeInMemoryApp())
    {
        auto& flow = App->CreateGameObject("Flow");
        Income = &flow.AddComponent<game::PassiveIncome>();
        Ads = &flow.AddComponent<game::AdsManager>();
    }
    std::unique_ptr<engine::Application> App;
    game::PassiveIncome* Income = nullptr;
    game::AdsManager* Ads = nullptr;
};

World& TheWorld()
{
    static World world;
    return world;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Log::SetConsoleEnabled(false);
    TheWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    World& world = TheWorld();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto time = engine::ParseIsoTime(text)) {
        const auto again = engine::ParseIsoTime(engine::IsoUtcText(*time));
        if (!again || *again != *time)
            __builtin_trap();
        // The clock may stand anywhere in its range (a test or the simulator sets it).
        for (const TimePoint now : {TimePoint::min(), TimePoint(), TimePoint::max()}) {
            world.App->Wall().Set(now);
            world.Income->CalculateOfflineEarnings(*time);
        }
        world.App->Wall().Set(TimePoint());
    }

    engine::Settings::SetString(game::SaveManager::LastLoginTimeKey, text);
    world.Income->CalculateOfflineEarnings(game::SaveManager::GetLastLoginTime());
    // A stored boost of no time left: the quit time is read and measured, and no boost starts.
    engine::Settings::SetFloat(game::AdsManager::TimerKey, 0);
    engine::Settings::SetString(game::AdsManager::ExitTimeKey, text);
    world.Ads->LoadTimer();
    return 0;
}
