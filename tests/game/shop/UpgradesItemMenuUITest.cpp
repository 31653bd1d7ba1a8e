/*
 * Drives the upgrades shop against a small test city, from the offers in its catalogue to the
 * cards, the buy buttons and the badge. Build creates the offers, lays out the shop with its pool,
 * starts the city and sets the cash to 0; after that a test changes the cash through Gameplay()
 * and reads what the cards and the badge made of it. Purchases go by three ways: a button's click
 * event, a tap at a screen point, which also tests scrolling and clipping, and a direct call to
 * the menu. A bought card stays until its press animation ends, so tests step about half a second
 * before counting cards again.
 */
#include "game/shop/UpgradesItemMenuUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/hud/GameplayUI.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/scenes/UpgradesMenuLayout.hpp"
#include "game/shop/UpgradeItemUI.hpp"
#include "game/upgrades/UpgradeTestWorld.hpp"
#include "kit/pooling/ObjectsPoolManager.hpp"
#include "kit/pooling/PoolObject.hpp"
#include "support/TestApp.hpp"
#include "support/UiTestUtil.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace civic::game {
namespace {

/// The first zone's catalogue sells revenue upgrades at the given prices; the shop is the scene's
/// own layout on a canvas of its own, with its cash-burst pool.
class UpgradesMenuTest : public test::AppTest {
protected:
    /// `prices` are the first zone's offers; `lockedZonePrices` those of the second, locked, zone.
    void Build(std::vector<double> prices, bool tutorialPassed = true, std::vector<double> lockedZonePrices = {})
    {
        // Set before the city and the menu exist, so whatever reads the flag while starting
        // already sees it.
        if (tutorialPassed)
            SaveManager::SetTutorialPassed();
        city = std::make_unique<test::UpgradeTestWorld>(App(), false);
        for (std::size_t i = 0; i < prices.size() + lockedZonePrices.size(); ++i) {
            // Counting from 10 keeps the suffix at two digits for up to 90 offers, so the guids
            // stay distinct and equally long.
            const std::string guid = "a10000000000000000000000000000" + std::to_string(10 + i);
            const bool first = i < prices.size();
            // `offers` holds the first zone's offers and then the locked zone's, so with one price
            // in each list offers[1] is the locked one. Each offer adds 0.1 to the revenue
            // multiplier.
            offers.push_back(city->Offer(first ? 0 : 1,
                                         test::RevenueUpgrade(guid.c_str(), 0.1f, "Offer " + std::to_string(i)),
                                         first ? prices[i] : lockedZonePrices[i - prices.size()]));
        }
        auto& canvas = engine::CreateCanvas(App(), "Hud");
        auto burst = std::make_shared<const engine::Prefab>(engine::MakeUiPrefab(
            "Burst", [](engine::GameObject& root) { root.AddComponent<kit::PoolObject>(); }));
        auto built = UpgradesMenuLayout::Build(*canvas.GetRectTransform(), burst);
        menu = built.Menu;
        shopButton = built.ShopButton;
        auto& pools = App().CreateGameObject("Pools").AddComponent<kit::ObjectsPoolManager>();
        pools.SetInitialPoolsDescriptions({built.CashExplosionPool});
        auto& ui = App().CreateGameObjectWith<engine::RectTransform>("GameplayUI").AddComponent<GameplayUI>();
        ui.SetUpgradesItemMenuUI(menu);
        gameplayUI = &ui;
        city->Start();
        Gameplay().SetUpgradesItemMenu(menu);
        // Each test starts from a known balance of 0, whatever cash the city started with.
        Gameplay().SetCashAmount(0);
    }

    GameplayManager& Gameplay() const { return city->Gameplay(); }

    /// The cards still standing, in list order.
    std::vector<UpgradeItemUI*> Cards() const
    {
        std::vector<UpgradeItemUI*> cards;
        for (engine::Transform* child : menu->UpgradeItemsParent()->Children())
            if (!child->GetGameObject().IsDestroyPending())
                cards.push_back(child->GetGameObject().GetComponent<UpgradeItemUI>());
        return cards;
    }
    static std::string Skin(const UpgradeItemUI& card)
    {
        const auto* skin = card.ButtonArt()->Skeleton().Skin();
        // A skeleton without a skin gives a text that matches no expected skin name, so the
        // comparison fails instead of reading through a null pointer.
        return skin ? skin->Name : "(none)";
    }
    static bool Live(const UpgradeItemUI& card) { return card.UpgradeButton()->Interactable(); }
    // Invokes the click event directly, without going through the screen; Tap below is for tests
    // where position, clipping or scrolling matters.
    static void Click(UpgradeItemUI& card) { card.UpgradeButton()->OnClick().Invoke(); }
    int ActiveCards() const
    {
        int active = 0;
        for (UpgradeItemUI* card : Cards())
            active += card->GetGameObject().ActiveSelf() ? 1 : 0;
        return active;
    }
    bool BadgeShown() const { return menu->NotificationItem()->ActiveSelf(); }
    void Tap(engine::Vec2 screenPoint) { test::Tap(App(), screenPoint); }

    std::unique_ptr<test::UpgradeTestWorld> city;
    std::vector<UpgradeItem*> offers;
    UpgradesItemMenuUI* menu = nullptr;
    engine::Button* shopButton = nullptr;
    GameplayUI* gameplayUI = nullptr;
};

TEST_F(UpgradesMenuTest, StartsHiddenAndAnEmptyListShowsAnEmptyPanel)
{
    Build({});
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(Gameplay().AreAllPopUpClosed());
    shopButton->OnClick().Invoke();
    Frames(1);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_FALSE(Gameplay().AreAllPopUpClosed()) << "the open shop counts as a pop-up";
    EXPECT_TRUE(Cards().empty());

    int closed = 0;
    menu->OnStationPanelClosedEvent().Add([&] { ++closed; });
    // Closing goes through the gameplay UI here, which shows that the shop was registered with it
    // and that the closed event fires once on this way too.
    gameplayUI->CloseAllPopUp();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Gameplay().AreAllPopUpClosed());
}

TEST_F(UpgradesMenuTest, CashJustEqualToThePriceMakesALiveFoodButton)
{
    Build({40});
    Gameplay().SetCashAmount(39);
    menu->ShowPanel();
    ASSERT_EQ(Cards().size(), 1u);
    UpgradeItemUI& card = *Cards().front();
    EXPECT_EQ(card.Name()->GetText(), "Offer 0");
    EXPECT_EQ(card.PriceText()->GetText(), "40");
    EXPECT_EQ(Skin(card), "warrior");
    EXPECT_FALSE(Live(card));

    // The card reference from before is used again and no frame is stepped: the open card itself
    // must answer the change of cash at once, and the price itself must already be enough.
    Gameplay().SetCashAmount(40);
    EXPECT_EQ(Skin(card), "food");
    EXPECT_TRUE(Live(card));
}

TEST_F(UpgradesMenuTest, ASecondClickDuringThePressAnimationDoesNothing)
{
    Build({40});
    Gameplay().SetCashAmount(100);
    menu->ShowPanel();
    UpgradeItemUI& card = *Cards().front();
    Click(card);
    Frames(1);
    // The 60 left after the first purchase would pay for a second one at 40, so it is not a lack
    // of cash that stops this click. Charged twice, the balance would be 20.
    Click(card);
    EXPECT_DOUBLE_EQ(Gameplay().CurrencyAmount(), 60) << "bought once";
    EXPECT_FLOAT_EQ(Gameplay().RevenueMultiplier(), 1.1f);
    EXPECT_TRUE(Gameplay().CurrentAvailableUpgrades().empty());
    EXPECT_TRUE(offers[0]->UpgradeItemData()->IsPurchased());
    auto* press = card.ButtonArt()->AnimationState().GetCurrent(0);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->AnimationName(), "press");

    // The reference turns false once the object is destroyed, so it can be tested after the card
    // is gone, which a plain pointer could not.
    engine::Ref<engine::GameObject> cardObject(&card.GetGameObject());
    App().StepSeconds(0.5);
    EXPECT_FALSE(cardObject) << "the card goes when the press animation ends";
    EXPECT_TRUE(menu->IsOpen()) << "without the tutorial arrow the shop stays open";
    // The objects taken from a pool are its size less those still available. If no pool has the
    // expected name the count stays 0 and the check below fails.
    int bursts = 0;
    for (const kit::IPoolInfo* pool : kit::ObjectsPoolManager::Instance()->PoolsInfo())
        if (pool->PoolName() == UpgradeItemUI::CashExplosionPoolName)
            bursts = pool->PoolSize() - pool->AvailableObjectsCount();
    EXPECT_EQ(bursts, 1) << "one cash burst taken from the overlay pool";
}

TEST_F(UpgradesMenuTest, TheTutorialArrowKeepsTheShopOpenUntilTheFirstPurchase)
{
    // With the tutorial not passed, the first opening shows the arrow. Two offers are needed so
    // that one is left to buy after the first purchase.
    Build({10, 20}, false);
    ASSERT_FALSE(SaveManager::IsTutorialPassed());
    int told = 0;
    menu->OnTutorialUpgradeItemBuy().Add([&] { ++told; });
    Gameplay().SetCashAmount(100);
    menu->ShowPanel();
    EXPECT_TRUE(menu->ArrowItem()->ActiveSelf());

    // Both ways of closing are tried, the menu's own and the one for all pop-ups, and the arrow
    // must hold the shop open against each.
    menu->HidePanel();
    gameplayUI->CloseAllPopUp();
    EXPECT_TRUE(menu->IsOpen()) << "closing does nothing while the arrow is up";

    Click(*Cards().front());
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(menu->ArrowItem()->ActiveSelf());
    EXPECT_FALSE(menu->IsOpen()) << "the first purchase closes the shop";

    menu->ShowPanel();
    EXPECT_FALSE(menu->ArrowItem()->ActiveSelf()) << "the arrow shows on the first opening only";
    // The last card is the offer at 20 whether or not the card just bought is still listed, so
    // this is a real second purchase: it must not report to the tutorial again or close the shop.
    Click(*Cards().back());
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(menu->IsOpen());
}

TEST_F(UpgradesMenuTest, BuyingOneCardLeavesTheOthersFollowingCash)
{
    Build({10, 20, 30});
    Gameplay().SetCashAmount(25);
    menu->ShowPanel();
    // These pointers are taken before the purchase. After the step below cards[0] is gone and only
    // the other two may be used.
    auto cards = Cards();
    ASSERT_EQ(cards.size(), 3u);
    Click(*cards[0]);
    App().StepSeconds(0.5);
    ASSERT_EQ(Cards().size(), 2u) << "the list is not rebuilt; the bought card went";
    // 25 less 10 leaves 15, so the offer at 20, affordable a moment ago, must turn grey on the
    // card that is already standing.
    EXPECT_DOUBLE_EQ(Gameplay().CurrencyAmount(), 15);
    EXPECT_EQ(Skin(*cards[1]), "warrior");
    EXPECT_FALSE(Live(*cards[1]));
    // 15 plus 20 makes 35, enough for both the 20 and the 30.
    Gameplay().AddRawMoney(20);
    EXPECT_EQ(Skin(*cards[1]), "food");
    EXPECT_TRUE(Live(*cards[1]));
    EXPECT_TRUE(Live(*cards[2]));
}

TEST_F(UpgradesMenuTest, EveryOfferHasACardAndTheLastIsBoughtAfterScrollingToIt)
{
    Build({1, 2, 3, 4, 5, 6, 7, 8, 9});
    Gameplay().SetCashAmount(100);
    Tap(test::ScreenPointOf(LayoutShapes::RectOf(*shopButton)));
    Frames(1);
    ASSERT_TRUE(menu->IsOpen());
    ASSERT_EQ(Cards().size(), 9u);
    EXPECT_EQ(ActiveCards(), 9) << "every offer is listed";
    engine::ScrollView* view = menu->ScrollView();
    ASSERT_TRUE(view);
    ASSERT_GT(view->MaxScrollPosition().y, 0) << "nine cards outgrow the panel";

    // The seventh buy button lies below the list, still on the screen: a tap there reaches
    // nothing of the list.
    const engine::Vec2 hidden = test::ScreenPointOf(LayoutShapes::RectOf(*Cards()[6]->UpgradeButton()));
    // A point off the screen would make the tap miss for the wrong reason, so the test first makes
    // sure that it is on it.
    ASSERT_GT(hidden.y, 0);
    Tap(hidden);
    EXPECT_FALSE(offers[6]->UpgradeItemData()->IsPurchased());
    EXPECT_DOUBLE_EQ(Gameplay().CurrencyAmount(), 100);

    // A finger drags the list up from a card's middle to the end; the card under it is not bought.
    const engine::Vec2 from = test::ScreenPointOf(LayoutShapes::RectOf(*Cards()[3]));
    // The drag is meant to be longer than the list can scroll, so the list has to stop exactly at
    // its end; the second after it lets the movement settle.
    test::Drag(App(), from, from + engine::Vec2{0, 1200}, 8);
    App().StepSeconds(1);
    EXPECT_FLOAT_EQ(view->ScrollPosition().y, view->MaxScrollPosition().y);
    EXPECT_DOUBLE_EQ(Gameplay().CurrencyAmount(), 100) << "dragging bought nothing";

    Tap(test::ScreenPointOf(LayoutShapes::RectOf(*Cards().back()->UpgradeButton())));
    EXPECT_TRUE(offers.back()->UpgradeItemData()->IsPurchased()) << "the last card's button takes the tap";
    // The prices are 1 to 9, so 100 - 9 = 91 shows that the ninth offer was bought and no other.
    EXPECT_DOUBLE_EQ(Gameplay().CurrencyAmount(), 91);

    // The next opening starts at the first card again.
    menu->HidePanel();
    menu->ShowPanel();
    EXPECT_FLOAT_EQ(view->ScrollPosition().y, 0);
}

TEST_F(UpgradesMenuTest, TheBadgeShowsWhileAnAvailableOfferIsAffordable)
{
    Build({50, 80});
    const struct {
        double Cash;
        bool Shown;
    } rows[] = {{0, false}, {49, false}, {50, true}, {200, true}, {10, false}};
    for (const auto& row : rows) {
        Gameplay().SetCashAmount(row.Cash);
        EXPECT_EQ(BadgeShown(), row.Shown) << "cash " << row.Cash;
    }
    // A bought offer no longer counts, even while still listed.
    SaveManager::SaveUpgradeItem(*offers[0]->UpgradeItemData());
    // 60 would pay for the bought offer at 50 but not for the one at 80, so a badge here could
    // only come from the bought one.
    Gameplay().SetCashAmount(60);
    EXPECT_FALSE(BadgeShown());
}

TEST_F(UpgradesMenuTest, TheBadgeAnswersNewOffersWithoutWaitingForCash)
{
    Build({500}, true, {10});
    Gameplay().SetCashAmount(20);
    ASSERT_FALSE(BadgeShown()) << "the cheap offer is behind a locked zone";

    // Buying the zone's station opens the zone and its offers; the cash stays as it is.
    city->zones[1]->StationPlace()->Buy();
    ASSERT_EQ(Gameplay().CurrentAvailableUpgrades().size(), 2u);
    // Neither the cash nor the frame has moved since the purchase, so the badge must follow the
    // change of the offer list itself.
    EXPECT_TRUE(BadgeShown());

    // What remains is the offer at 500, out of reach with 20 in cash.
    Gameplay().TryRemoveUpgrade(offers[1]);
    EXPECT_FALSE(BadgeShown()) << "the offer taken off the list no longer counts";
}

TEST_F(UpgradesMenuTest, CodeBuysAnAvailableAffordableOfferTheWayTheShopDoes)
{
    Build({50});
    EXPECT_FALSE(menu->TryBuyUpgrade(offers[0])) << "cash 0";
    Gameplay().SetCashAmount(60);
    EXPECT_TRUE(menu->TryBuyUpgrade(offers[0]));
    EXPECT_DOUBLE_EQ(Gameplay().CurrencyAmount(), 10);
    EXPECT_FLOAT_EQ(Gameplay().RevenueMultiplier(), 1.1f);
    EXPECT_TRUE(Gameplay().CurrentAvailableUpgrades().empty());
    // The cash is put back to 60 so that the refusal below can only come from the offer being
    // bought already, not from the price.
    Gameplay().SetCashAmount(60);
    EXPECT_FALSE(menu->TryBuyUpgrade(offers[0])) << "bought already";
}

} // namespace
} // namespace civic::game
