#include "game/hud/LevelProgressBarUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Image.hpp"
#include "game/city/City.hpp"
#include "game/economy/Wallets.hpp"
#include "game/save/SaveManager.hpp"
#include "game/hud/CoinProgressBarUI.hpp"
#include "game/widgets/SkeletonArt.hpp"
#include "kit/EventManager.hpp"

namespace civic::game {
namespace {

using StationUpgradedHandler = kit::EventDelegate<kit::GameEvents::StationUpgraded>;

} // namespace

double LevelProgressBarUI::RewardFor(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < CoinRewards.size())
        return CoinRewards[static_cast<std::size_t>(index)];
    return LaterCoinReward;
}

float LevelProgressBarUI::Threshold(int index, int coinsCount)
{
    // In float, as the fill is: with 5 coins and 2 of 20 levels both read the same 0.1f.
    return (static_cast<float>(index) + 0.5f) / static_cast<float>(coinsCount);
}

std::vector<CoinProgressBarUI*> LevelProgressBarUI::Coins() const
{
    std::vector<CoinProgressBarUI*> coins;
    coins.reserve(_coins.size());
    for (const auto& coin : _coins)
        coins.push_back(coin.Get());
    return coins;
}

void LevelProgressBarUI::RefreshFill()
{
    // With no station levels at all the bar is left empty and no coin is ever passed.
    _fill = _maxUpgrades > 0 ? static_cast<float>(_currentUpgradesCount) / static_cast<float>(_maxUpgrades) : 0.0f;
    if (auto* image = _fillImage.Get())
        image->SetFillAmount(_fill);
}

void LevelProgressBarUI::DestroyCoins()
{
    for (const auto& coin : _coins) {
        if (auto* ui = coin.Get()) {
            engine::GameObject& object = ui->GetGameObject();
            object.SetActive(false);
            App().Destroy(&object);
        }
    }
    _coins.clear();
}

void LevelProgressBarUI::Initialize()
{
    City* manager = City::HasInstance() ? City::Instance() : nullptr;
    _maxUpgrades = manager ? manager->GetTotalUpgradesCount() : 0;
    _currentUpgradesCount = manager ? manager->GetCurrentUpgradesCount() : 0;
    RefreshFill();

    DestroyCoins();
    if (_coinTemplate.Build) {
        for (int i = 0; i < _coinsCount; ++i) {
            engine::GameObject& copy = App().Instantiate(_coinTemplate, _container.Get());
            // A copy without a coin keeps its place, so that indices stay those of the bar.
            auto* coin = copy.GetComponentInChildren<CoinProgressBarUI>(true);
            if (coin)
                coin->Set(_fill >= Threshold(i, _coinsCount));
            _coins.emplace_back(coin);
        }
    }

    kit::EventManager::Instance()->AddListener(StationUpgradedHandler(this, &LevelProgressBarUI::OnStationUpgraded));
    _isListening = true;
}

void LevelProgressBarUI::OnStationUpgraded(const kit::GameEvents::StationUpgraded& /*e*/) { UpdateOnUpgrade(); }

void LevelProgressBarUI::UpdateOnUpgrade()
{
    _currentUpgradesCount = City::HasInstance() ? City::Instance()->GetCurrentUpgradesCount() : 0;
    RefreshFill();
    for (std::size_t i = 0; i < _coins.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool passed = _fill >= Threshold(index, _coinsCount);
        CoinProgressBarUI* coin = _coins[i].Get();
        if (passed && coin && !coin->IsClaimed())
            Reward(index);
        if (coin)
            coin->Set(passed);
    }
}

void LevelProgressBarUI::Reward(int index)
{
    if (Wallets::HasInstance())
        Wallets::Instance()->AddMoney(RewardFor(index));
    if (auto* art = _rewardArt.Get())
        PlayArtAnimation(*art, RewardAnimationName, false);
}

void LevelProgressBarUI::OnDestroy()
{
    if (_isListening) {
        _isListening = false;
        kit::EventManager::RemoveListenerIfAlive(StationUpgradedHandler(this, &LevelProgressBarUI::OnStationUpgraded));
    }
    SaveManager::SetTutorialPassed();
}

} // namespace civic::game
