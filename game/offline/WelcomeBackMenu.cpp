#include "game/offline/WelcomeBackMenu.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutRebuilder.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/city/City.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/economy/Wallets.hpp"
#include "game/offline/OfflineEarningsTool.hpp"
#include "game/offline/PassiveIncome.hpp"
#include "game/save/SaveManager.hpp"
#include "kit/CanvasGroupUtilities.hpp"

#include <fmt/format.h>

#include <cmath>

namespace civic::game {

void WelcomeBackMenu::Awake()
{
    engine::Log::Info("Welcome back menu awake");
    Hide();
}

void WelcomeBackMenu::OnApplicationPause(bool paused)
{
    // The calculator runs ahead of this component in every notice, so this reads the new record.
    if (!paused)
        UpdatePopUp();
}

bool WelcomeBackMenu::IsOfferOpen() const
{
    return !_isRewardClaimed && _panel && _panel->IsVisible() && _panel->IsInteractable();
}

void WelcomeBackMenu::TryShowPopUp() { UpdatePopUp(); }

void WelcomeBackMenu::UpdatePopUp()
{
    if (PassiveIncome::HasInstance()) {
        const OfflineEarnings& record = PassiveIncome::Instance()->OfflineEarnings();
        if (record.ShouldBeShown && record.TimeSinceLastLogin.count() >= PassiveIncome::MinimumAwaySeconds) {
            SetupTimeText(record.TimeSinceLastLogin);
            const double revenue = OfflineEarningsTool::CalculateOneMinuteRevenue();
            // Single precision, as the offer has always been worked out.
            const float earned = record.TotalMinutes * static_cast<float>(revenue);
            if (earned >= 1) {
                engine::Log::Info(fmt::format("Total income: {} with one second income of {} and total minutes of {}",
                                              earned, revenue, record.TotalMinutes));
                ShowOffer(earned);
                SetupStationsText(record.TotalMinutes);
                // Kept until it is paid: the login time is saved on every pause and quit, so a relaunch
                // soon after could never offer this cash again.
                SaveManager::SaveOpenWelcomeBackOffer({_earnedMoney, record.TimeSinceLastLogin});
                return;
            }
        }
    }
    // Without a new offer, an open one stays as it is: the pause that began this trip saved the
    // login time, so its cash could never be offered again.
    if (IsOfferOpen())
        return;
    // The same holds for an offer left open when the game last quit.
    if (auto open = SaveManager::GetOpenWelcomeBackOffer(std::chrono::minutes(PassiveIncome::MaxOfflineTime))) {
        engine::Log::Info(fmt::format("Welcome back offer of {} left open since the last session", open->Amount));
        SetupTimeText(open->TimeAway);
        ShowOffer(open->Amount);
        return;
    }
    Hide();
}

void WelcomeBackMenu::ShowOffer(double earned)
{
    _isRewardClaimed = false;
    if (_panel)
        _panel->ShowGroup(true, true);
    SetupEarnedMoneyText(earned);
    // A new trip names its stations after this; an offer kept from an earlier session has no split.
    if (_stationsText)
        _stationsText->SetText("");
    RebuildRewardGroup();
}

void WelcomeBackMenu::SetupTimeText(OfflineEarnings::Span timeAway)
{
    const double minutes = timeAway.count() / 60;
    if (_timeSlider)
        _timeSlider->SetFillAmount(static_cast<float>(minutes / PassiveIncome::MaxOfflineTime));
    const auto wholeMinutes = static_cast<int>(std::trunc(minutes));
    const std::string part =
        wholeMinutes < 60 ? fmt::format("{}m", wholeMinutes) : fmt::format("{}h", wholeMinutes / 60);
    if (_timeText)
        _timeText->SetText(fmt::format("{}/{}h", part, MaxOfflineHours));
}

void WelcomeBackMenu::SetupStationsText(float totalMinutes)
{
    if (!_stationsText)
        return;
    std::string text;
    if (City::HasInstance()) {
        for (const auto& share : OfflineEarningsTool::OneMinuteRevenueByStation(*City::Instance())) {
            const float part = totalMinutes * static_cast<float>(share.OneMinuteRevenue);
            text += fmt::format("{}{} {}", text.empty() ? "From " : ", ", share.Name, NumberFormatter::StringFormat(part));
        }
    }
    _stationsText->SetText(std::move(text));
}

void WelcomeBackMenu::SetupEarnedMoneyText(double earned)
{
    _earnedMoney = earned;
    if (_earnedMoneyText)
        _earnedMoneyText->SetText(NumberFormatter::StringFormat(earned));
}

void WelcomeBackMenu::ClaimReward()
{
    if (_isRewardClaimed)
        return;
    if (Wallets::HasInstance())
        Wallets::Instance()->AddRawMoney(_earnedMoney);
    // In the same commit as the cash, so that no relaunch pays it again.
    SaveManager::ClearOpenWelcomeBackOffer();
    _isRewardClaimed = true;
    if (_panel)
        _panel->HideGroup(HideDuration);
    SaveManager::SaveLastLoginTime();
}

void WelcomeBackMenu::ClaimDoubleReward()
{
    if (_isRewardClaimed)
        return;
    if (Wallets::HasInstance())
        Wallets::Instance()->AddRawMoney(_earnedMoney * 2);
    SaveManager::ClearOpenWelcomeBackOffer();
    _isRewardClaimed = true;
    if (_panel)
        _panel->HideGroup(HideDuration);
}

void WelcomeBackMenu::Hide()
{
    if (_panel)
        _panel->HideGroup();
}

void WelcomeBackMenu::RebuildRewardGroup()
{
    auto* group = _rewardGroup.Get();
    if (!group)
        return;
    // The amount's box follows its text, so that the row keeps the icon and the amount together in
    // its middle whatever the amount's length.
    if (_earnedMoneyText) {
        if (auto* rect = _earnedMoneyText->GetGameObject().GetTransformAs<engine::RectTransform>()) {
            const engine::Vec2 size = _earnedMoneyText->PreferredSize();
            rect->SetSizeDelta({size.x, rect->SizeDelta().y});
        }
    }
    group->SetEnabled(false);
    group->SetEnabled(true);
    if (auto* rect = group->GetGameObject().GetTransformAs<engine::RectTransform>())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

} // namespace civic::game
