#include "game/chapters/UISceneUpgrades.hpp"

#include "engine/Files.hpp"
#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/animation/SkeletonData.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/chapters/UISceneUpgradeElement.hpp"
#include "game/economy/Wallets.hpp"
#include "game/rewards/Chest.hpp"
#include "game/rewards/ChestItem.hpp"
#include "game/widgets/UIChestClaim.hpp"
#include "game/save/SaveManager.hpp"
#include "support/KillAfterWrite.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace civic::game {
namespace {

using Reward = SceneUpgradeBook::RewardName;

/// A book of `chapters` chapters of seven elements, priced 1, 1, 2, 2, 3, 3, 5 stars, whose unlocks
/// pay 100 cash, 1 gem, 200 cash, 2 gems, 300 cash, 3 gems and (never) 50 gems; its chest grants 15
/// gems and a booster. Everything the scene would hold, with wallets; LoadData runs once built.
struct Book {
    Wallets* wallets = nullptr;
    UISceneUpgrades* panel = nullptr;
    Chest* chest = nullptr;
    UIChestClaim* claim = nullptr;

    static std::shared_ptr<engine::SkeletonData> Art()
    {
        auto data = std::make_shared<engine::SkeletonData>();
        data->Name = "book";
        for (std::string name : {"appear", "idle", "idle_closed", "idle_opened", "open", "empty"})
            data->Animations.push_back({.Name = name, .Duration = 0.3f});
        for (int k = 1; k <= 7; ++k) {
            data->Animations.push_back({.Name = "reward_" + std::to_string(k), .Duration = 0.3f});
            data->Animations.push_back({.Name = "loop_" + std::to_string(k), .Duration = 1});
        }
        return data;
    }

    static Book Build(engine::Application& app, int chapters)
    {
        Book book;
        book.wallets = &app.CreateGameObject("Wallets").AddComponent<Wallets>();
        auto& canvas = *engine::CreateCanvas(app, "Canvas").GetRectTransform();

        auto& chestRoot = engine::CreateRect(canvas, "Chest");
        book.chest = &chestRoot.GetGameObject().AddComponent<Chest>();
        Chest::Elements chestElements;
        chestElements.AnimationView = &chestRoot.GetGameObject().AddComponent<engine::SkeletonAnimation>();
        chestElements.AnimationView->SetSkeletonData(Art());
        chestElements.Label = &engine::CreateText(chestRoot, "Label", "");
        for (int i = 0; i < 2; ++i) {
            auto& image = engine::CreateImage(chestRoot, "Gear");
            auto& item = image.GetGameObject().AddComponent<ChestItem>();
            item.SetImage(&image);
            chestElements.GearItems.emplace_back(&item);
        }
        book.chest->SetElements(chestElements);
        book.chest->SetDatas({{Chest::ItemName::Crystals, "icon_gem", 15},
                              {Chest::ItemName::Hint, "reward_hint", 3},
                              {Chest::ItemName::Magnet, "reward_magnet", 2}});
        chestRoot.GetGameObject().SetActive(false);

        auto& holder = engine::CreateRect(canvas, "Book");
        book.panel = &holder.GetGameObject().AddComponent<UISceneUpgrades>();
        auto& root = engine::CreateRect(holder, "Popup");
        UISceneUpgrades::Elements e;
        e.Root = &root.GetGameObject();
        e.FilledImage = &engine::CreateImage(root, "Bar");
        auto& claimImage = engine::CreateImage(root, "ChestClaim");
        book.claim = &claimImage.GetGameObject().AddComponent<UIChestClaim>();
        UIChestClaim::Elements claimElements;
        claimElements.AnimationView = &claimImage.GetGameObject().AddComponent<engine::SkeletonAnimation>();
        claimElements.AnimationView->SetSkeletonData(Art());
        claimElements.DefaultAnimation = "empty";
        for (int k = 1; k <= 7; ++k)
            claimElements.Datas.push_back({"reward_" + std::to_string(k), "loop_" + std::to_string(k)});
        claimElements.Star = &engine::CreateRect(root, "Star");
        book.claim->SetElements(claimElements);
        book.claim->WhenChestOpens().Add(engine::Delegate<void()>(book.chest, &Chest::SHow));
        e.ChestClaim = book.claim;
        e.Chest = book.chest;
        const std::pair<Reward, int> rewards[] = {{Reward::Money, 100}, {Reward::Gem, 1}, {Reward::Money, 200},
                                                  {Reward::Gem, 2},     {Reward::Money, 300}, {Reward::Gem, 3},
                                                  {Reward::Gem, 50}};
        for (auto [name, count] : rewards)
            e.RewardDatas.push_back({name, &engine::CreateImage(root, "RewardIcon"), count});
        e.UnlockPanel = &engine::CreateRect(root, "Dialog").GetGameObject().AddComponent<engine::CanvasGroup>();
        e.UnlockPanelText = &engine::CreateText(root, "Price", "");
        auto& finalScreen = engine::CreateRect(root, "Final");
        e.FinalScreen = &finalScreen.GetGameObject().AddComponent<engine::CanvasGroup>();
        e.FinalScreenGraphic = &finalScreen.GetGameObject().AddComponent<engine::SkeletonAnimation>();
        e.FinalScreenGraphic->SetSkeletonData(Art());
        e.HeaderTitle = &engine::CreateText(root, "Header", "");
        e.Title = &engine::CreateText(root, "Title", "");
        e.Description = &engine::CreateText(root, "Description", "");
        e.TopPanel = &engine::CreateRect(canvas, "TopPanel").GetGameObject();
        e.BackButton = &engine::CreateRect(root, "Back").GetGameObject();
        e.NewChapter = &engine::CreateRect(root, "NewChapter").GetGameObject();
        const int prices[] = {1, 1, 2, 2, 3, 3, 5};
        for (int c = 0; c < chapters; ++c) {
            auto& picture = engine::CreateRect(root, "Chapter");
            UISceneUpgrades::SceneData scene;
            scene.Title = "Chapter " + std::to_string(c + 1);
            scene.Description = "Done";
            scene.Root = &picture.GetGameObject();
            for (int price : prices) {
                auto& image = engine::CreateImage(picture, "Element");
                auto& element = image.GetGameObject().AddComponent<UISceneUpgradeElement>();
                auto& button = engine::CreateButton(picture, "Buy", "");
                element.SetElements({&image, &button, &button.GetGameObject().AddComponent<engine::CanvasGroup>(), price});
                scene.Elements.emplace_back(&element);
            }
            e.Scenes.push_back(std::move(scene));
        }
        book.panel->SetElements(std::move(e));
        app.Step();
        book.wallets->Load();
        book.panel->LoadData();
        return book;
    }

    UISceneUpgradeElement& Element(int i) const
    {
        return *panel->CurrentScene()->Elements[static_cast<std::size_t>(i)];
    }

    /// The player taps element `i`, then the dialog's unlock button.
    ActionResult Buy(int i) const
    {
        panel->OnUpgradeRequested(Element(i));
        return panel->Unlock();
    }
};

class UISceneUpgradesTest : public test::AppTest {
protected:
    void SetUp() override { book = Book::Build(App(), 4); }

    void Settle()
    {
        DataSaver saver(App(), "scene_upgrade");
        for (int i = 0; i < 1000 && saver.IsSaving(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void Save(const std::string& text) { ASSERT_TRUE(engine::ReplaceFile(app.DataFolder() / "scene_upgrade.json", text)); }
    std::string Saved() { return engine::ReadFile(app.DataFolder() / "scene_upgrade.json").value_or("<none>"); }

    /// Unlocks the current chapter's elements in order, letting each animation end.
    void BuyAll(int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(book.Buy(i)) << "element " << i;
            App().StepSeconds(2.5);
        }
    }

    Book book;
};

TEST_F(UISceneUpgradesTest, TheFirstSixUnlocksPayTheirRewardsAndTheSeventhStarOpensTheChest)
{
    book.wallets->AddStars(17);
    book.panel->Show();
    BuyAll(6);
    EXPECT_EQ(book.wallets->CashAmount(), 3 + 100 + 200 + 300);
    EXPECT_EQ(book.wallets->Gems().Amount(), 1 + 2 + 3);
    EXPECT_FLOAT_EQ(book.panel->GetElements().FilledImage->FillAmount(), 6.0f / 7);
    EXPECT_FALSE(book.chest->IsOpen());

    ASSERT_TRUE(book.Buy(6));
    // The chest's gems are granted with the unlock; the last reward entry is never paid.
    EXPECT_EQ(book.wallets->Gems().Amount(), 6 + 15);
    EXPECT_EQ(book.wallets->Stars().Amount(), 0);
    App().StepSeconds(2.5);
    EXPECT_TRUE(book.chest->IsOpen());
    EXPECT_EQ(book.wallets->Gems().Amount(), 6 + 15);
}

TEST_F(UISceneUpgradesTest, TheBarFollowsTheUnlocksAndAFinishedChapterRollsOver)
{
    book.wallets->AddStars(100);
    book.panel->Show();
    BuyAll(3);
    EXPECT_FLOAT_EQ(book.panel->GetElements().FilledImage->FillAmount(), 3.0f / 7);
    for (int i = 3; i < 7; ++i) {
        ASSERT_TRUE(book.Buy(i));
        App().StepSeconds(2.5);
    }
    const auto& e = book.panel->GetElements();
    // The chapter's end waits for the chest of its seventh star to be closed.
    EXPECT_FLOAT_EQ(e.FinalScreen->Alpha(), 0);
    ASSERT_TRUE(book.chest->IsOpen());
    book.chest->Hide();
    App().StepSeconds(1);
    EXPECT_FLOAT_EQ(e.FinalScreen->Alpha(), 1);
    EXPECT_EQ(e.Title->GetText(), "Chapter 1");
    EXPECT_TRUE(e.NewChapter->ActiveSelf());
    EXPECT_FALSE(e.BackButton->ActiveSelf());
    EXPECT_EQ(book.panel->Data().SceneIndex, 1);
    Settle();
    EXPECT_EQ(Saved(), R"({"SceneIndex":1,"Unlocked":[]})");

    book.panel->ShowNewChapter();
    EXPECT_EQ(e.HeaderTitle->GetText(), "Chapter 2");
    EXPECT_FLOAT_EQ(e.FinalScreen->Alpha(), 0);
    EXPECT_FLOAT_EQ(e.FilledImage->FillAmount(), 0);
    EXPECT_TRUE(book.Element(0).Locked());
}

TEST_F(UISceneUpgradesTest, LoadsMoveAFinishedChapterOnAndTrustNothingElse)
{
    struct Case {
        const char* Text;
        int Scene;
        std::vector<int> Unlocked;
    };
    const Case cases[] = {
        {R"({"SceneIndex":1,"Unlocked":[0,1,2,3,4,5,6]})", 2, {}},
        {R"({"SceneIndex":3,"Unlocked":[0,1,2,3,4,5,6]})", 3, {0, 1, 2, 3, 4, 5, 6}}, // the last stays finished
        {R"({"SceneIndex":0,"Unlocked":[4,2]})", 0, {2, 4}},
        // Repeats and strangers are dropped before the finished-chapter rule counts.
        {R"({"SceneIndex":0,"Unlocked":[0,0,0,0,0,0,0]})", 0, {0}},
        {R"({"SceneIndex":0,"Unlocked":[0,1,2,3,4,5,9,-1,"x"]})", 0, {0, 1, 2, 3, 4, 5}},
        {R"({"SceneIndex":0,"Unlocked":[0,1,2,3,4,5,6,6]})", 1, {}},
        {R"({"SceneIndex":4,"Unlocked":[]})", 0, {}},
        {R"({"SceneIndex":1)", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Save(c.Text);
        book.panel->LoadData();
        EXPECT_EQ(book.panel->Data().SceneIndex, c.Scene);
        EXPECT_EQ(book.panel->Data().Unlocked, c.Unlocked);
    }
}

TEST_F(UISceneUpgradesTest, OneUnlockRunsAtATime)
{
    book.wallets->AddStars(10);
    book.panel->Show();
    ASSERT_TRUE(book.Buy(0));
    EXPECT_TRUE(book.panel->IsUnlocking());
    // The dialog takes no tap once its unlock is pressed.
    const auto& dialog = *book.panel->GetElements().UnlockPanel;
    EXPECT_FALSE(dialog.Interactable());
    EXPECT_FALSE(dialog.BlocksRaycasts());
    // A second tap of the dialog, or a request for another element, while the first plays.
    EXPECT_EQ(book.panel->Unlock().Refusal, ActionRefusal::Busy);
    book.panel->OnUpgradeRequested(book.Element(1));
    EXPECT_EQ(book.panel->ElementToUnlock(), nullptr);
    EXPECT_EQ(book.wallets->Stars().Amount(), 9);
    App().StepSeconds(2.5);
    EXPECT_FALSE(book.panel->IsUnlocking());

    // An unlocked element opens no dialog, so there is nothing to unlock.
    EXPECT_EQ(book.Buy(0).Refusal, ActionRefusal::NotFound);
    EXPECT_EQ(book.wallets->Stars().Amount(), 9);
    book.wallets->SubtractStars(9);
    EXPECT_EQ(book.Buy(1).Refusal, ActionRefusal::NotEnoughStars);
    // Without the stars the dialog stays open on its element.
    EXPECT_EQ(book.panel->ElementToUnlock(), &book.Element(1));
}

// Killed while the unlock animates, the game has charged, recorded and paid the unlock once.
TEST(UISceneUpgradesKill, AKillDuringTheUnlockAnimationKeepsThePaidUnlock)
{
    test::TempDir dir;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::LogCapture quiet;
        test::TestApp app({}, dir.Path());
        Book book = Book::Build(app.App(), 2);
        book.wallets->AddStars(17);
        book.panel->Show();
        for (int i = 0; i < 6; ++i) {
            book.Buy(i);
            app->StepSeconds(2.5);
        }
        book.Buy(6);
        // A few frames into the star's flight, with the document's write landed.
        test::KillOnceWritten(app, "scene_upgrade");
    }
    ASSERT_TRUE(test::WasKilled(child));

    engine::LogCapture log;
    test::TestApp restarted({}, dir.Path());
    EXPECT_EQ(engine::ReadFile(dir.Path() / "scene_upgrade.json"), R"({"SceneIndex":0,"Unlocked":[0,1,2,3,4,5,6]})");
    EXPECT_EQ(SaveManager::GetStars(), 0);
    EXPECT_EQ(SaveManager::GetGems(), 6 + 15);
    EXPECT_EQ(SaveManager::GetCurrency(), 3 + 600);
    Book book = Book::Build(restarted.App(), 2);
    EXPECT_EQ(book.panel->Data().SceneIndex, 1);
    EXPECT_TRUE(book.panel->Data().Unlocked.empty());
    EXPECT_EQ(book.wallets->Gems().Amount(), 6 + 15);
}

} // namespace
} // namespace civic::game
