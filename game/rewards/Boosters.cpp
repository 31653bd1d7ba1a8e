#include "game/rewards/Boosters.hpp"

#include "game/save/SaveManager.hpp"

#include <algorithm>
#include <limits>

namespace civic::game {
namespace {

int SaturatedSum(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

} // namespace

void Boosters::AddHints(int count) { SaveManager::SetHints(SaturatedSum(SaveManager::GetHints(), count)); }
void Boosters::AddMagnets(int count) { SaveManager::SetMagnets(SaturatedSum(SaveManager::GetMagnets(), count)); }
int Boosters::Hints() { return SaveManager::GetHints(); }
int Boosters::Magnets() { return SaveManager::GetMagnets(); }

} // namespace civic::game
