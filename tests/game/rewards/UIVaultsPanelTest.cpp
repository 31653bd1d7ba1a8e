/*
 * Checks the panel that lists ability cards and sells their unlocks and upgrades for gems. The
 * fixture fills an inventory with three cards out of price order and gives the panel four places,
 * and Show assigns cards to places by unlock price. A purchase goes from the item to the wallet
 * and the inventory, whose notice makes the panel lay its places out again. Tests therefore look
 * items up by place after a purchase. Adding gems must also refresh the buy buttons, with no new
 * call to Show.
 */
#include "game/rewards/UIVaultsPanel.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/cards/AbilityDescriptionConfig.hpp"
#include "game/cards/CardConfig.hpp"
#include "game/cards/CardsInventory.hpp"
#include "game/economy/Wallets.hpp"
#include "game/rewards/UIVaultItem.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

namespace civic::game {
namespace {

std::shared_ptr<const CardConfig> Card(const std::string& guid, AbilitiesName ability, int unlockPrice, float perLevel)
{
    CardConfig::Fields fields;
    fields.Icon = "card_" + guid.substr(0, 4);
    fields.UnlockPrice = unlockPrice;
    fields.Price = {20, 1.5f, CalculationMethod::Coefficient};
    fields.Ability = {{0, perLevel, CalculationMethod::Linear}, ability};
    return std::make_shared<const CardConfig>(kit::GUID(guid), std::move(fields));
}

/// The vaults over an inventory whose cards come in the order dear, cheap, middle.
class UIVaultsPanelTest : public test::AppTest {
protected:
    void SetUp() override
    {
        wallets = &App().CreateGameObject("Wallets").AddComponent<Wallets>();
        auto& object = App().CreateGameObject("Inventory");
        // The inventory is activated only after its cards are set, so it does not come up with an
        // empty list.
        object.SetActive(false);
        inventory = &object.AddComponent<CardsInventory>();
        inventory->SetCardConfigs({dear, cheap, middle});
        object.SetActive(true);

        // Each ability has a short form for the value labels and a sentence for the description;
        // {0} takes the rounded value, so 3 gives "+3" and "Tips of 3".
        auto texts = std::make_shared<const AbilityDescriptionConfig>(
            kit::GUID("dddd0000dddd0000dddd0000dddd0000"),
            std::vector<AbilityDescriptionConfig::Data>{
                {AbilitiesName::TipsAfterSolvingProblem, "+{0}", "Tips of {0}"},
                {AbilitiesName::PoliceCarsMoveFaster, "+{0}%", "Police {0}% faster"},
                {AbilitiesName::MoreRevenueFromArrests, "+{0}%", "Arrests pay {0}% more"}});
        auto& canvas = *engine::CreateCanvas(App(), "Canvas").GetRectTransform();
        auto& holder = engine::CreateRect(canvas, "Vaults");
        panel = &holder.GetGameObject().AddComponent<UIVaultsPanel>();
        auto& root = engine::CreateRect(holder, "Popup");
        UIVaultsPanel::Elements elements;
        elements.Root = &root.GetGameObject();
        // One place more than there are cards, which leaves a spare for the panel to hide.
        for (int i = 0; i < 4; ++i)
            elements.Items.emplace_back(&Item(root, texts));
        panel->SetElements(elements);
        Frames(1);
        // Shown after a frame has let the components start, so each test begins with the cards
        // already laid out and no gems in the wallet.
        panel->Show();
    }

    // Builds one place with all its labels while it is inactive, and activates it once the
    // elements are set. The texts are shared between the places; moving the parameter hands over
    // this call's own reference.
    UIVaultItem& Item(engine::RectTransform& parent, std::shared_ptr<const AbilityDescriptionConfig> texts)
    {
        auto& rect = engine::CreateRect(parent, "Card");
        rect.GetGameObject().SetActive(false);
        auto& item = rect.GetGameObject().AddComponent<UIVaultItem>();
        UIVaultItem::Elements e;
        e.AbilityDescriptionConfig = std::move(texts);
        e.Background = &engine::CreateImage(rect, "Background");
        e.LockedBackground = "vault_card_locked";
        e.UnlockedBackground = "vault_card";
        e.UnlockesState = &engine::CreateRect(rect, "Unlocked").GetGameObject();
        e.LevelLabel = &engine::CreateText(rect, "Level", "");
        e.IconImage = &engine::CreateImage(rect, "Icon");
        e.DescriptionLabel = &engine::CreateText(rect, "Description", "");
        e.CurrentValueLabel = &engine::CreateText(rect, "Current", "");
        e.NextValueLabel = &engine::CreateText(rect, "Next", "");
        e.UpgradePriceLabel = &engine::CreateText(rect, "Price", "");
        e.UpgradeButton = &engine::CreateButton(rect, "Buy", "");
        item.SetElements(e);
        rect.GetGameObject().SetActive(true);
        return item;
    }

    // Looks up by position, not by card: after a new layout the same index may hold another card.
    UIVaultItem& ItemAt(std::size_t i) { return *panel->GetElements().Items[i]; }

    // Unlock prices 40, 10 and 20, set as member initialisers and thus ready before SetUp hands
    // them to the inventory.
    std::shared_ptr<const CardConfig> dear = Card("aaaa0000aaaa0000aaaa0000aaaa0000", AbilitiesName::MoreRevenueFromArrests, 40, 5);
    std::shared_ptr<const CardConfig> cheap = Card("bbbb0000bbbb0000bbbb0000bbbb0000", AbilitiesName::TipsAfterSolvingProblem, 10, 2.2f);
    std::shared_ptr<const CardConfig> middle = Card("cccc0000cccc0000cccc0000cccc0000", AbilitiesName::PoliceCarsMoveFaster, 20, 5);
    Wallets* wallets = nullptr;
    CardsInventory* inventory = nullptr;
    UIVaultsPanel* panel = nullptr;
};

// Compares pointers, so a place must hold the very config that was given to the inventory, not an
// equal copy.
TEST_F(UIVaultsPanelTest, CardsAreListedCheapestFirstAndSparePlacesHidden)
{
    EXPECT_EQ(ItemAt(0).Holder()->Config, cheap);
    EXPECT_EQ(ItemAt(1).Holder()->Config, middle);
    EXPECT_EQ(ItemAt(2).Holder()->Config, dear);
    EXPECT_FALSE(ItemAt(3).GetGameObject().ActiveSelf());
}

// Follows the gems through one purchase: with 0 the button is off, with 25 it is on, the unlock
// costs 10 and leaves 15, and the level-one price of 20 switches it off again.
TEST_F(UIVaultsPanelTest, ALockedCardShowsItsUnlockPriceAndOnceBoughtItsLevelOnePrice)
{
    UIVaultItem& item = ItemAt(0);
    const auto& e = item.GetElements();
    // A locked card reads as level 0 and has its unlocked part hidden, yet already shows the value
    // that the first level will bring.
    EXPECT_EQ(e.LevelLabel->GetText(), "0");
    EXPECT_EQ(e.Background->Sprite(), "vault_card_locked");
    EXPECT_FALSE(e.UnlockesState->ActiveSelf());
    EXPECT_EQ(e.UpgradePriceLabel->GetText(), "10");
    EXPECT_EQ(e.NextValueLabel->GetText(), "+3"); // 2.2 taken up to the next whole number
    EXPECT_FALSE(e.UpgradeButton->Interactable());

    wallets->AddGems(25);
    // The button follows the wallet directly; the panel was not shown again in between.
    EXPECT_TRUE(e.UpgradeButton->Interactable());
    item.Upgrade();
    EXPECT_EQ(wallets->Gems().Amount(), 15);
    // The inventory's notice lays the panel out again: the bought card stays first.
    UIVaultItem& bought = ItemAt(0);
    EXPECT_EQ(bought.GetElements().LevelLabel->GetText(), "1");
    EXPECT_EQ(bought.GetElements().Background->Sprite(), "vault_card");
    EXPECT_TRUE(bought.GetElements().UnlockesState->ActiveSelf());
    EXPECT_EQ(bought.GetElements().UpgradePriceLabel->GetText(), "20");
    // What was the next value while locked is now the current one: level one of 2.2, rounded up to
    // 3.
    EXPECT_EQ(bought.GetElements().CurrentValueLabel->GetText(), "+3");
    EXPECT_EQ(bought.GetElements().DescriptionLabel->GetText(), "Tips of 3");
    EXPECT_FALSE(bought.GetElements().UpgradeButton->Interactable());
    // Upgrade is called directly, past the disabled button, so it has to check the price itself:
    // 15 gems do not cover 20.
    item.Upgrade(); // too few gems: nothing
    EXPECT_EQ(wallets->Gems().Amount(), 15);
}

} // namespace
} // namespace civic::game
