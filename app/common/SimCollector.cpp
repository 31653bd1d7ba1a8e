/*
 * Plays the collecting side of the game for the simulator: it spends stars on chapter elements,
 * taps through the crate board and spends gems on card levels. Start opens at most one panel and
 * sets the phase; Update then makes one step whenever the time for the next press has come, until
 * the panel is closed and the phase is idle again. Panels and wallets are looked up afresh for
 * each step, so one that has gone away ends the visit. Counters gather along the way and Fill
 * copies them into the result.
 */
#include "app/common/SimCollector.hpp"

#include "game/cards/CardActions.hpp"
#include "game/cards/CardsInventory.hpp"
#include "game/chapters/UISceneUpgradeElement.hpp"
#include "game/chapters/UISceneUpgrades.hpp"
#include "game/crates/Crate.hpp"
#include "game/crates/NewHo.hpp"
#include "game/hiddenobjects/HiddenObject.hpp"
#include "engine/Application.hpp"
#include "game/economy/Wallets.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/rewards/Chest.hpp"
#include "game/rewards/UIVaultItem.hpp"
#include "game/rewards/UIVaultsPanel.hpp"
#include "engine/ui/CanvasGroup.hpp"

#include <limits>

namespace civic::app {
namespace {

using game::GameplayManager;

// Null while there is no gameplay manager; the lookups below pass that on, so callers test one
// pointer.
GameplayManager* Gameplay() { return GameplayManager::HasInstance() ? GameplayManager::Instance() : nullptr; }

game::UISceneUpgrades* Book()
{
    auto* gameplay = Gameplay();
    return gameplay ? gameplay->SceneUpgrades() : nullptr;
}

game::UIVaultsPanel* Vaults()
{
    auto* gameplay = Gameplay();
    return gameplay ? gameplay->VaultsPanel() : nullptr;
}

game::NewHo* Board()
{
    auto* app = engine::Application::Current();
    return app ? app->FindObjectOfType<game::NewHo>() : nullptr;
}

// Without wallets the balance reads as zero, which rules out anything that has a price.
double Stars() { return game::Wallets::HasInstance() ? game::Wallets::Instance()->Stars().Amount() : 0; }
double Gems() { return game::Wallets::HasInstance() ? game::Wallets::Instance()->Gems().Amount() : 0; }

/// The cheapest element still locked in the current chapter.
game::UISceneUpgradeElement* CheapestLocked(const game::UISceneUpgrades& book)
{
    const auto* scene = book.CurrentScene();
    game::UISceneUpgradeElement* cheapest = nullptr;
    if (scene)
        for (const auto& element : scene->Elements)
            if (element && element->Locked() && (!cheapest || element->Price() < cheapest->Price()))
                cheapest = element.Get();
    return cheapest;
}

/// The chest the book's seventh star opens.
game::Chest* BookChest(const game::UISceneUpgrades& book)
{
    return book.GetElements().Chest.Get();
}

// An interactable screen may still be fading in; it counts as shown only once it is almost fully
// opaque.
bool FinalScreenShown(const game::UISceneUpgrades& book)
{
    const auto* screen = book.GetElements().FinalScreen.Get();
    return screen && screen->Interactable() && screen->Alpha() > 0.99f;
}

/// The vault item whose next level is cheapest, and its price.
game::UIVaultItem* CheapestCard(const game::UIVaultsPanel& vaults, double& price)
{
    // The price starts at infinity and stays there when no active item with a holder is found. On
    // equal prices the first item wins.
    game::UIVaultItem* cheapest = nullptr;
    price = std::numeric_limits<double>::infinity();
    for (const auto& item : vaults.GetElements().Items)
        if (item && item->GetGameObject().ActiveSelf() && item->Holder() && item->Price() < price) {
            cheapest = item.Get();
            price = item->Price();
        }
    return cheapest;
}

/// The cheapest next level of any card, from the inventory (the vaults may be closed).
double CheapestCardPrice()
{
    if (!game::CardsInventory::HasInstance())
        return std::numeric_limits<double>::infinity();
    double cheapest = std::numeric_limits<double>::infinity();
    for (const auto& holder : game::CardsInventory::Instance()->CardHolders())
        cheapest = std::min(cheapest, game::CardActions::NextLevelPrice(holder));
    return cheapest;
}

} // namespace

// Tries the book, then the crate board, then the vaults, and opens the first with something to do.
// It refuses while a visit is running or a pop-up is open. True means a panel was opened and
// Update has to be called until it returns false.
bool SimCollector::Start(double now)
{
    if (_phase != Phase::Idle || !Gameplay() || !Gameplay()->AreAllPopUpClosed())
        return false;
    if (auto* book = Book(); book && !book->IsUnlocking()) {
        auto* element = CheapestLocked(*book);
        if (element && element->Price() <= Stars()) {
            book->Show();
            _phase = Phase::BookOpen;
            _next = now + PressDelay;
            return true;
        }
    }
    if (auto* board = Board(); board && !board->IsOpen() && (board->IsCurrentCrateReady() || board->IsCurrentCrateOpen())) {
        board->Show();
        _phase = Phase::CrateBoard;
        _next = now + PressDelay;
        return true;
    }
    // With no inventory or no cards the price is infinite, so the vaults stay closed.
    if (auto* vaults = Vaults(); vaults && CheapestCardPrice() <= Gems()) {
        vaults->Show();
        _phase = Phase::VaultsOpen;
        _next = now + PressDelay;
        return true;
    }
    return false;
}

bool SimCollector::Update(double now)
{
    if (_phase == Phase::Idle)
        return false;
    if (now >= _next) {
        if (_phase == Phase::VaultsOpen)
            PlayVaults(now);
        else if (_phase == Phase::CrateBoard)
            PlayCrateBoard(now);
        else
            PlayBook(now);
    }
    // Read after the step, so the very call that closes a panel already reports false.
    return _phase != Phase::Idle;
}

void SimCollector::PlayBook(double now)
{
    auto* book = Book();
    if (!book) {
        _phase = Phase::Idle;
        return;
    }
    // Set before the switch, so every way out of a phase, waiting included, looks again one press
    // later.
    _next = now + PressDelay;
    switch (_phase) {
    case Phase::BookOpen: {
        if (const auto* screen = book->GetElements().FinalScreen.Get(); screen && screen->Interactable()) {
            if (!FinalScreenShown(*book))
                return;
            // The last chapter's final screen offers only the way out.
            if (book->GetElements().NewChapter && book->GetElements().NewChapter->ActiveSelf()) {
                book->ShowNewChapter();
                return;
            }
            CloseBook();
            return;
        }
        // Chosen anew on each pass, so the book goes on unlocking until nothing is locked or the
        // stars run short.
        auto* element = CheapestLocked(*book);
        if (!element || element->Price() > Stars()) {
            CloseBook();
            return;
        }
        // Unlock takes no element, so the request has to come first to name it. A refused unlock
        // closes the book before any counter moves.
        book->OnUpgradeRequested(*element);
        const auto result = book->Unlock();
        if (!result) {
            CloseBook();
            return;
        }
        ++_elementsUnlocked;
        _starsSpent += result.Cost;
        if (CheapestLocked(*book) == nullptr)
            ++_chaptersFinished;
        _phase = Phase::Unlocking;
        return;
    }
    case Phase::Unlocking:
        if (book->IsUnlocking())
            return;
        // The chest is counted on the way into its phase, once per visit, and not for each item
        // taken from it.
        if (auto* chest = BookChest(*book); chest && chest->IsOpen()) {
            ++_chestsOpened;
            _phase = Phase::Chest;
            return;
        }
        _phase = Phase::BookOpen;
        return;
    case Phase::Chest: {
        auto* chest = BookChest(*book);
        // One item is opened per press: with three left, three passes open them, and a later pass
        // deals with the result panel.
        if (chest && chest->IsOpen() && chest->ItemsToOpen() > 0) {
            chest->Open();
            return;
        }
        if (chest && chest->IsOpen()) {
            // The result panel's collect button appears once the last item has flown.
            if (chest->GetElements().BackButton && !chest->GetElements().BackButton->ActiveSelf())
                return;
            chest->Hide();
        }
        _phase = Phase::BookOpen;
        return;
    }
    default: return;
    }
}

void SimCollector::CloseBook()
{
    if (auto* book = Book())
        book->Hide();
    _phase = Phase::Idle;
}

// Buys one card level per pass, the cheapest first, and closes the vaults as soon as none can be
// paid for or an upgrade takes no gems.
void SimCollector::PlayVaults(double now)
{
    auto* vaults = Vaults();
    if (!vaults) {
        _phase = Phase::Idle;
        return;
    }
    double price = 0;
    game::UIVaultItem* item = CheapestCard(*vaults, price);
    if (item && price <= Gems()) {
        const double before = Gems();
        item->Upgrade();
        // A drop in the balance is the sign that the upgrade went through, and the drop itself is
        // what gets counted: from 50 gems to 30 adds 20.
        if (Gems() < before) {
            ++_cardLevelsBought;
            _gemsSpentOnCards += before - Gems();
            _next = now + PressDelay;
            return;
        }
    }
    vaults->Hide();
    _phase = Phase::Idle;
}

// Each pass does the first thing that applies: open a ready crate, tap one object of an open
// crate, or wait out the reward and close the board.
void SimCollector::PlayCrateBoard(double now)
{
    game::NewHo* board = Board();
    if (!board) {
        _phase = Phase::Idle;
        return;
    }
    if (board->IsCurrentCrateReady()) {
        const auto& crates = board->GetElements().CrateDatas;
        if (auto* crate = crates[static_cast<std::size_t>(board->OUtData().CrateIndex)].Crate.Get()) {
            // Remembered before the click, so that closing the board can tell whether the crate
            // index has moved on since.
            _openedCrate = board->OUtData().CrateIndex;
            board->OnCrateClicked(*crate);
            ++_cratesOpened;
            _next = now + BoardFillSeconds;
            return;
        }
    }
    if (board->IsCurrentCrateOpen()) {
        // The crate was already open when the board was shown, so its index is noted here; it is
        // not counted as opened.
        if (_openedCrate < 0)
            _openedCrate = board->OUtData().CrateIndex;
        for (const auto& item : board->OUtData().Items)
            if (!item.PendingToDestroy && item.HiddenObject) {
                board->OnHiddenObjectClicked(*item.HiddenObject);
                ++_crateObjectsFound;
                _next = now + FindObjectSeconds;
                return;
            }
        // Every object left is flying to the list; the last landing clears the crate.
        _next = now + PressDelay;
        return;
    }
    // Nothing left to tap: a cleared crate's reward plays, then the board is closed.
    if (_closeAt < 0) {
        _closeAt = now + CrateRewardSeconds;
        _next = _closeAt;
        return;
    }
    // The crate counts as cleared only if the index has passed it: opened at 2 and now at 3
    // counts, still at 2 does not.
    if (_openedCrate >= 0 && board->OUtData().CrateIndex > _openedCrate)
        ++_cratesCleared;
    // Both markers go back to negative, or the next visit would skip the reward wait and compare
    // against an old crate.
    _closeAt = -1;
    _openedCrate = -1;
    board->Hide();
    _phase = Phase::Idle;
}

// Overwrites the result's fields with the running totals and changes nothing here, so calling it
// again does not count anything twice.
void SimCollector::Fill(SimResult& result) const
{
    result.ChapterElementsUnlocked = _elementsUnlocked;
    result.ChaptersFinished = _chaptersFinished;
    result.StarsSpent = _starsSpent;
    result.ChestsOpened = _chestsOpened;
    result.CardLevelsBought = _cardLevelsBought;
    result.GemsSpentOnCards = _gemsSpentOnCards;
    result.CratesOpened = _cratesOpened;
    result.CratesCleared = _cratesCleared;
    result.CrateObjectsFound = _crateObjectsFound;
}

} // namespace civic::app
