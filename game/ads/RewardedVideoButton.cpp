#include "game/ads/RewardedVideoButton.hpp"

#include "engine/Application.hpp"
#include "engine/Delegate.hpp"
#include "engine/ads/AdsService.hpp"
#include "engine/ui/Button.hpp"

namespace civic::game {

engine::AdsService* RewardedVideoButton::Ads() const { return App().GetSystem<engine::AdsService>(); }

bool RewardedVideoButton::IsVideoAvailable() const
{
    const engine::AdsService* ads = Ads();
    return ads && ads->IsRewardedVideoAvailable();
}

bool RewardedVideoButton::ShowVideo()
{
    if (_placement.empty() || !IsVideoAvailable())
        return false;
    Ads()->ShowRewardedVideo(_placement);
    return true;
}

void RewardedVideoButton::OnClick() { ShowVideo(); }

void RewardedVideoButton::OnEnable()
{
    if (auto* button = _button.Get()) {
        button->OnClick().Add({this, &RewardedVideoButton::OnClick});
        button->SetInteractable(IsVideoAvailable());
    }
}

void RewardedVideoButton::OnDisable()
{
    if (auto* button = _button.Get())
        button->OnClick().Remove({this, &RewardedVideoButton::OnClick});
}

void RewardedVideoButton::LateUpdate()
{
    if (auto* button = _button.Get()) {
        const bool available = IsVideoAvailable();
        if (button->Interactable() != available)
            button->SetInteractable(available);
    }
}

} // namespace civic::game
