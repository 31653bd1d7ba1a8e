#include "game/hiddenobjects/UIHiddenObjectHeader.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <fmt/format.h>

#include <cmath>

namespace civic::game {

std::string UIHiddenObjectHeader::TimerText(float timeRemaining)
{
    return fmt::format("{}s", static_cast<long long>(std::ceil(timeRemaining)));
}

void UIHiddenObjectHeader::Show(HiddenObjectName hiddenObjectName, int objectsToFind)
{
    _currentData = {};
    for (const auto& data : _eventDatas)
        if (data.Name == hiddenObjectName) {
            _currentData = data;
            break;
        }
    if (auto* icon = _elements.Icon.Get())
        icon->SetSprite(_currentData.Icon);
    if (auto* label = _elements.ObjectsProgressionLabel.Get())
        label->SetText(fmt::format("0/{}", objectsToFind));
    if (auto* bar = _elements.TimeRemainingFilledImage.Get())
        bar->SetFillAmount(1);
    GetGameObject().SetActive(true);
}

void UIHiddenObjectHeader::UpdateData(int count, int objectsToFind, float timeAlpha, float timeRemaining)
{
    if (auto* label = _elements.ObjectsProgressionLabel.Get())
        label->SetText(fmt::format("{}/{}", count, objectsToFind));
    if (auto* bar = _elements.TimeRemainingFilledImage.Get())
        bar->SetFillAmount(timeAlpha);
    if (auto* timer = _elements.TimerLabel.Get())
        timer->SetText(TimerText(timeRemaining));
}

void UIHiddenObjectHeader::Hide() { GetGameObject().SetActive(false); }

bool UIHiddenObjectHeader::IsShown() const { return GetGameObject().ActiveSelf(); }

engine::Ref<engine::RectTransform> UIHiddenObjectHeader::Target() const
{
    auto* icon = _elements.Icon.Get();
    return icon ? engine::Ref<engine::RectTransform>(icon->GetRectTransform()) : engine::Ref<engine::RectTransform>();
}

engine::Task<> UIHiddenObjectHeader::PlayClaimAnimationAsync(engine::Vec3 worldPosition)
{
    return ClaimFlights::PlayClaimAnimationAsync(_elements.Flights, worldPosition, _currentData.ClaimIcon, Target());
}

engine::Task<> UIHiddenObjectHeader::PlayMagnetAnimationAsync(std::vector<engine::Vec3> positions)
{
    return ClaimFlights::PlayMagnetAnimationAsync(_elements.Flights, std::move(positions), _currentData.ClaimIcon,
                                                  Target());
}

} // namespace civic::game
