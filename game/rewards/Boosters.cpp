#include "game/rewards/Boosters.hpp"

#include "game/hiddenobjects/HiddenObjectsEvent.hpp"
#include "game/save/SaveManager.hpp"

#include <algorithm>
#include <limits>

namespace civic::game {
namespace {

HiddenObjectsEvent* Event() { return HiddenObjectsEvent::HasInstance() ? HiddenObjectsEvent::Instance() : nullptr; }

int SaturatedSum(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

} // namespace

// The event owns the counts while it exists (it keeps them, saves them and tells its buttons); a
// scene without it has only the saved counts.
void Boosters::AddHints(int count)
{
    if (auto* event = Event())
        event->AddHints(count);
    else
        SaveManager::SetHints(SaturatedSum(SaveManager::GetHints(), count));
}

void Boosters::AddMagnets(int count)
{
    if (auto* event = Event())
        event->AddMagnetsCount(count);
    else
        SaveManager::SetMagnets(SaturatedSum(SaveManager::GetMagnets(), count));
}

int Boosters::Hints() { return Event() ? Event()->HintCount() : SaveManager::GetHints(); }
int Boosters::Magnets() { return Event() ? Event()->MagnetCount() : SaveManager::GetMagnets(); }

} // namespace civic::game
