#include "game/hud/TopPanelUI.hpp"

#include "game/economy/Wallets.hpp"
#include "game/hud/CurrencyItemUI.hpp"

namespace civic::game {
namespace {

void Show(const engine::Ref<CurrencyItemUI>& item, double amount)
{
    if (auto* ui = item.Get())
        ui->SetCurrencyAmountText(amount);
}

} // namespace

void TopPanelUI::Start()
{
    if (!Wallets::HasInstance())
        return;
    Wallets& manager = *Wallets::Instance();
    manager.CashChanged().Add(CashHandler());
    manager.GemsChanged().Add(GemsHandler());
    manager.StarsChanged().Add(StarsHandler());
    _isListening = true;
    Refresh();
}

void TopPanelUI::Refresh()
{
    if (!Wallets::HasInstance())
        return;
    const Wallets& manager = *Wallets::Instance();
    OnCashAmountChanged(manager.Cash().Amount());
    OnGemsAmountChanged(manager.Gems().Amount());
    OnStarsAmountChanged(manager.Stars().Amount());
}

void TopPanelUI::OnDestroy()
{
    if (!_isListening || !Wallets::HasInstance())
        return;
    _isListening = false;
    Wallets& manager = *Wallets::Instance();
    manager.CashChanged().Remove(CashHandler());
    manager.GemsChanged().Remove(GemsHandler());
    manager.StarsChanged().Remove(StarsHandler());
}

void TopPanelUI::OnCashAmountChanged(double amount) { Show(_cashItemUI, amount); }

void TopPanelUI::OnGemsAmountChanged(double amount) { Show(_gemsItemUI, amount); }

void TopPanelUI::OnStarsAmountChanged(double amount)
{
    Show(_starsItemUI, amount);
    Show(_sceneStarsItemUI, amount);
}

} // namespace civic::game
