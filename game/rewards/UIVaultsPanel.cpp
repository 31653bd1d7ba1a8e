/*
 * Runs the vaults pop-up and the alert for a waiting load notice. Show, and each inventory update
 * while the pop-up is open, lay the cards out through UpdateData, which works on a sorted local
 * list. The alert follows the inventory's notice: it is checked on subscribing and on every load,
 * and Hide dismisses the notice and checks again.
 */
#include "game/rewards/UIVaultsPanel.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/cards/CardConfig.hpp"
#include "game/cards/CardsInventory.hpp"
#include "game/rewards/UIVaultItem.hpp"

#include <algorithm>

namespace civic::game {

void UIVaultsPanel::ShowAlert()
{
    const bool waiting = CardsInventory::HasInstance() && CardsInventory::Instance()->LoadNotice();
    if (_elements.Alert)
        _elements.Alert->SetActive(waiting);
}

void UIVaultsPanel::Show()
{
    if (_elements.Root)
        _elements.Root->SetActive(true);
    // Updates that arrived while the pop-up was closed were skipped, so the cards are laid out
    // afresh here.
    UpdateData();
    _isOpen = true;
}

void UIVaultsPanel::Hide()
{
    if (_elements.Root)
        _elements.Root->SetActive(false);
    _isOpen = false;
    // Seen once, the notice has done its work.
    if (CardsInventory::HasInstance() && CardsInventory::Instance()->LoadNotice()) {
        // Dismissed on closing, so the notice line stays readable while the pop-up is open.
        // ShowAlert reads the notice again and therefore has to follow the dismissal.
        CardsInventory::Instance()->DismissLoadNotice();
        ShowAlert();
    }
}

void UIVaultsPanel::UpdateData()
{
    std::vector<CardHolder> holders;
    auto* inventory = CardsInventory::HasInstance() ? CardsInventory::Instance() : nullptr;
    if (inventory)
        holders = inventory->CardHolders();
    // Unlock prices 300, 100, 300 become 100, 300, 300 with the first 300 still ahead of the
    // second. A card without a config counts as price 0.
    std::stable_sort(holders.begin(), holders.end(), [](const CardHolder& a, const CardHolder& b) {
        return (a.Config ? a.Config->UnlockPrice() : 0) < (b.Config ? b.Config->UnlockPrice() : 0);
    });
    for (std::size_t i = 0; i < _elements.Items.size(); ++i) {
        UIVaultItem* item = _elements.Items[i].Get();
        if (!item)
            continue;
        // With five items and three cards, items 0 to 2 are filled and 3 and 4 hidden. Cards
        // beyond the last item are not shown, and without an inventory every item is hidden.
        const bool used = i < holders.size();
        item->GetGameObject().SetActive(used);
        if (used)
            item->UpdateData(holders[i]);
    }
    if (_elements.NoticeLabel) {
        const std::optional<std::string> notice = inventory ? inventory->LoadNotice() : std::nullopt;
        _elements.NoticeLabel->GetGameObject().SetActive(notice.has_value());
        if (notice)
            _elements.NoticeLabel->SetText(*notice);
    }
}

void UIVaultsPanel::OnEnable()
{
    if (!_listening && CardsInventory::HasInstance()) {
        auto* inventory = CardsInventory::Instance();
        inventory->Updated().Add(engine::Delegate<void()>(this, &UIVaultsPanel::OnInventoryChanged));
        inventory->Loaded().Add(engine::Delegate<void()>(this, &UIVaultsPanel::ShowAlert));
        _listening = true;
        // Catches a notice from a load that finished before this subscription, for which Loaded
        // will not be heard.
        ShowAlert();
    }
}

void UIVaultsPanel::OnDisable()
{
    if (_listening && CardsInventory::HasInstance()) {
        auto* inventory = CardsInventory::Instance();
        inventory->Updated().Remove(engine::Delegate<void()>(this, &UIVaultsPanel::OnInventoryChanged));
        inventory->Loaded().Remove(engine::Delegate<void()>(this, &UIVaultsPanel::ShowAlert));
    }
    _listening = false;
}

void UIVaultsPanel::OnInventoryChanged()
{
    // Nothing is lost by skipping this while closed, since Show lays the cards out anyway.
    if (_isOpen)
        UpdateData();
}

} // namespace civic::game
