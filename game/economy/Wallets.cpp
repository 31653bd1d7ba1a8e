#include "game/economy/Wallets.hpp"

#include "game/save/SaveManager.hpp"

#include <algorithm>

namespace civic::game {

void Wallets::SaveCurrency() const { SaveManager::UpdateCurrency(_currency.Amount()); }

void Wallets::SaveGems() const { SaveManager::UpdateGems(_gems.GetIntAmount()); }

void Wallets::SaveStars() const { SaveManager::UpdateStars(_stars.Amount()); }

void Wallets::Load()
{
    _currency.Add(SaveManager::GetCurrency());
    _gems.Add(SaveManager::GetGems());
    _stars.Add(SaveManager::GetStars());
}

double Wallets::AddMoney(double price)
{
    const double amount = static_cast<double>(_revenueMultiplier) * price;
    _currency.Add(amount);
    SaveCurrency();
    return amount;
}

void Wallets::AddRawMoney(double price)
{
    _currency.Add(price);
    SaveCurrency();
}

void Wallets::SubtractMoney(double price)
{
    _currency.Subtract(price);
    SaveCurrency();
}

void Wallets::SetCashAmount(double amount)
{
    _currency.SetAmount(amount);
    SaveCurrency();
}

void Wallets::AddStars(double amount)
{
    _stars.Add(amount);
    SaveStars();
}

void Wallets::SubtractStars(double amount)
{
    _stars.Subtract(amount);
    SaveStars();
}

void Wallets::AddGems(int amount)
{
    _gems.Add(amount);
    SaveGems();
}

void Wallets::SubtractGems(double amount)
{
    _gems.Subtract(amount);
    SaveGems();
}

void Wallets::AddRevenueMultiplier(float value) { _revenueMultiplier += value; }

void Wallets::RemoveRevenueMultiplier(float value)
{
    _revenueMultiplier = std::max(1.0f, _revenueMultiplier - value);
}

} // namespace civic::game
