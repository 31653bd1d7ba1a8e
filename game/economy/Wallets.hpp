#pragma once

#include "engine/Delegate.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/Gems.hpp"
#include "game/economy/Stars.hpp"
#include "kit/Singleton.hpp"

namespace civic::game {

/// Owner of the three wallets (cash, gems and stars, saved as "Keys") and of the global revenue
/// multiplier that every station payout passes through. It is the only writer of the wallets and
/// saves every change at once; everyone else reads the amounts or listens to them.
///
/// It lives on the gameplay manager's object (the manager adds it when it wakes), so a scene without a
/// gameplay manager has no wallets and every payment in it does nothing. The amounts are read from the
/// save store by `Load`, which the start sequence calls; the multiplier is never saved and is rebuilt
/// from the bought upgrades at every start. Spending more than a wallet holds leaves it at 0: callers
/// check affordability first.
class Wallets : public kit::Singleton<Wallets> {
public:
    const game::Currency& Cash() const { return _currency; }
    const game::Gems& Gems() const { return _gems; }
    const game::Stars& Stars() const { return _stars; }
    double CashAmount() const { return _currency.Amount(); }
    float RevenueMultiplier() const { return _revenueMultiplier; }

    /// Listener lists; a handler may remove itself while being called.
    engine::MulticastDelegate<void(double)>& CashChanged() { return _currency.AmountChanged(); }
    engine::MulticastDelegate<void(double)>& GemsChanged() { return _gems.AmountChanged(); }
    engine::MulticastDelegate<void(double)>& StarsChanged() { return _stars.AmountChanged(); }
    void SubscribeCash(IHasGoldDependency& subscriber) { _currency.Subscribe(subscriber); }
    void UnsubscribeCash(IHasGoldDependency& subscriber) { _currency.Unsubscribe(subscriber); }

    /// Adds the saved amounts to the wallets (the start sequence's first step).
    void Load();

    /// Adds revenue multiplier × `price` (made whole) to cash; returns the product before it was made
    /// whole, for the floating coin text.
    double AddMoney(double price);
    /// Adds `price` without the multiplier.
    void AddRawMoney(double price);
    void SubtractMoney(double price);
    /// Sets cash outright (debugging tools and test set-ups); saved like every change.
    void SetCashAmount(double amount);
    void AddStars(double amount);
    void SubtractStars(double amount);
    /// Clamped at 0; saved whole.
    void AddGems(int amount);
    void SubtractGems(double amount);

    void AddRevenueMultiplier(float value);
    /// Never below 1, however much is removed.
    void RemoveRevenueMultiplier(float value);

    /// Debugging actions of the editing tools: they change the wallets without saving.
    void AddUnsavedCash(double amount) { _currency.Add(amount); }
    void AddUnsavedGems(double amount) { _gems.Add(amount); }
    void AddUnsavedStars(double amount) { _stars.Add(amount); }

private:
    void SaveCurrency() const;
    void SaveGems() const;
    void SaveStars() const;

    game::Currency _currency;
    game::Gems _gems;
    game::Stars _stars;
    float _revenueMultiplier = 1;
};

} // namespace civic::game
