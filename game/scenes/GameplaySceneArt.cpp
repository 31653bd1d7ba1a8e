/*
 * Builds skeleton data in code for the gameplay scene's animated art and registers it with the
 * application's resources, each under a path derived from its name. `Register` runs the local
 * builders, which fill in a name, a sprite and a list of clips, and passes each result to
 * `RegisterOnce`. `Find` looks the data up again by the same name, so it returns null until
 * `Register` has run. Clip names come mostly from constants of the classes concerned, while cars,
 * clouds and problem markers also take names from the content.
 */
#include "game/scenes/GameplaySceneArt.hpp"

#include "engine/Application.hpp"
#include "engine/animation/SkeletonData.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/widgets/CurrencyExplosionAnimationUI.hpp"
#include "game/tasks/TaskItemUI.hpp"
#include "game/traffic/CarAnimationNames.hpp"
#include "game/traffic/Location.hpp"
#include "game/city/UnlockAreaUI.hpp"
#include "game/city/Zone.hpp"

#include <array>
#include <memory>
#include <string>

namespace civic::game {
namespace {

using engine::AnimationClip;
using engine::AnimationLook;
using engine::Color;
using engine::SkeletonData;


// Lets the builders below use the short name and leave out `cycles`. The call inside must stay
// qualified, because a plain `Clip` would find this function again and recurse without end.
AnimationClip Clip(std::string name, float duration, AnimationLook look, float amplitude, float cycles = 1)
{
    return GameplaySceneArt::Clip(std::move(name), duration, look, amplitude, cycles);
}


std::shared_ptr<SkeletonData> SlotBuilding(StationAnimationType type)
{
    auto data = std::make_shared<SkeletonData>();
    // Taking the name from `SlotBuildingSkeleton` keeps registration and lookup in step: a caller
    // that passes the same type through that function to `Find` gets this data.
    data->Name = GameplaySceneArt::SlotBuildingSkeleton(type);
    data->Sprite = data->Name;
    data->Size = {1.2f, 1.2f};
    // Every pair is there, so a slot plays whatever its type names.
    for (int i = 1; i <= 3; ++i) {
        // With i = 1 this gives "station_1_idle" and "station_1_work"; the three passes add six
        // clips.
        const std::string prefix = "station_" + std::to_string(i);
        data->Animations.push_back(Clip(prefix + "_idle", 2.0f, AnimationLook::Bob, 0.02f));
        data->Animations.push_back(Clip(prefix + "_work", 0.6f, AnimationLook::Squash, 0.06f, 2));
    }
    return data;
}

std::shared_ptr<SkeletonData> Car(const ContentDatabase& content)
{
    auto data = std::make_shared<SkeletonData>();
    // The content's car template names both the skeleton and its default sprite, so `Find` needs
    // that same template name.
    data->Name = content.City.Car.Template;
    data->Sprite = data->Name;
    // The vehicle art is drawn on square tiles, whatever way it faces.
    data->Size = {0.8f, 0.8f};
    for (std::string_view name : {CarAnimationNames::Right, CarAnimationNames::Left, CarAnimationNames::Front,
                                  CarAnimationNames::Back}) {
        data->Animations.push_back(Clip(std::string(name), 0.4f, AnimationLook::Bob, 0.03f));
        // Each facing shows the fraction's vehicle from that side ("car_police_front").
        data->Animations.back().Sprite = "{skin}_" + std::string(name);
    }
    for (const auto& fraction : content.Fractions) {
        // Each fraction must have its `Asset` set, since it is dereferenced here without a check.
        const std::string& skin = fraction.Asset->SkinCarName();
        // Fractions may share a skin name. The first one in content order defines the skin and
        // later ones are skipped, so a name appears once in the list.
        if (data->FindSkin(skin))
            continue;
        // For the id "police" the stem is "car_police", the prefix that turns the front clip's
        // pattern into "car_police_front". The skin's own sprite is the right-facing view,
        // "car_police_right".
        const std::string stem = "car_" + fraction.Id;
        // The vehicle art carries the fraction's colours, so the skin adds no tint.
        data->Skins.push_back({skin, stem + "_right", Color::White(), stem});
    }
    return data;
}

// Builds one zone cloud with an idle clip and a disappearing clip. `Size` is left alone, so the
// default of `SkeletonData` applies.
std::shared_ptr<SkeletonData> Cloud(const std::string& name)
{
    auto data = std::make_shared<SkeletonData>();
    data->Name = name;
    data->Sprite = name;
    data->Animations.push_back(Clip(std::string(Zone::CloudIdleAnimation), 4.0f, AnimationLook::Pulse, 0.02f));
    data->Animations.push_back(Clip(std::string(Zone::CloudDisappearAnimation), 1.5f, AnimationLook::Fade, 0));
    return data;
}

// Builds a fraction's problem marker: one clip while the problem stands and one for each outcome,
// named by the constants in `Location`.
std::shared_ptr<SkeletonData> Problem(const std::string& name)
{
    auto data = std::make_shared<SkeletonData>();
    data->Name = name;
    data->Sprite = name;
    data->Size = {0.7f, 0.7f};
    data->Animations.push_back(Clip(std::string(Location::ProblemAnimationName), 1.0f, AnimationLook::Bob, 0.1f));
    data->Animations.push_back(Clip(std::string(Location::ProblemSuccess), 0.6f, AnimationLook::Pop, 0.3f));
    data->Animations.push_back(Clip(std::string(Location::ProblemFailed), 0.6f, AnimationLook::Fade, 0));
    return data;
}

std::shared_ptr<SkeletonData> CashExplosion()
{
    auto data = std::make_shared<SkeletonData>();
    data->Name = std::string(GameplaySceneArt::CashExplosionSkeleton);
    data->Sprite = "coin_burst";
    // Long enough to be seen over the panel, short enough that a held upgrade button reuses copies.
    data->Animations.push_back(Clip(std::string(CurrencyExplosionAnimationUI::AnimationName), 0.8f,
                                    AnimationLook::Pop, 0.3f));
    return data;
}

std::shared_ptr<SkeletonData> TaskReward()
{
    auto data = std::make_shared<SkeletonData>();
    data->Name = std::string(GameplaySceneArt::TaskRewardSkeleton);
    data->Sprite = "gem_burst";
    // Swells and fades out, so the row has shown its reward by the time it shrinks away.
    data->Animations.push_back(Clip(std::string(TaskItemUI::RewardAnimationName), 0.9f, AnimationLook::Pop, 0.35f));
    return data;
}

std::shared_ptr<SkeletonData> AreaUnlockedBanner()
{
    auto data = std::make_shared<SkeletonData>();
    data->Name = std::string(GameplaySceneArt::AreaUnlockedBannerSkeleton);
    data->Sprite = "banner_ribbon";
    // Two slow swells, long enough to read the banner before the camera sets off.
    data->Animations.push_back(Clip(std::string(UnlockAreaUI::AnimationName), 2.0f, AnimationLook::Pulse, 0.06f, 2));
    data->Animations.push_back(Clip(std::string(UnlockAreaUI::IdleAnimationName), 1.5f, AnimationLook::Pulse, 0.02f));
    return data;
}

} // namespace

AnimationClip GameplaySceneArt::Clip(std::string name, float duration, AnimationLook look, float amplitude,
                                     float cycles)
{
    AnimationClip clip;
    clip.Name = std::move(name);
    clip.Duration = duration;
    clip.Look = look;
    clip.Amplitude = amplitude;
    clip.Cycles = cycles;
    return clip;
}

void GameplaySceneArt::RegisterOnce(engine::Application& app, std::shared_ptr<SkeletonData> data)
{
    // The path is worked out before `data` is moved away below, and it depends on `Name`, so a
    // builder must set the name first.
    const std::string path = engine::SkeletonResourcePath(data->Name);
    // The first registration under a path wins and later data is dropped. This lets `Register` run
    // again without adding duplicates, but changed content does not replace a skeleton already
    // registered.
    if (!app.Resources().LoadAll<const SkeletonData>(path).empty())
        return;
    app.Resources().Register(path, std::move(data));
}

std::shared_ptr<const SkeletonData> GameplaySceneArt::Find(engine::Application& app, std::string_view name)
{
    auto found = app.Resources().LoadAll<const SkeletonData>(engine::SkeletonResourcePath(name));
    // Gives null when nothing is registered under the name, so callers must check; with several
    // matches the first is taken.
    return found.empty() ? nullptr : found.front();
}

std::string GameplaySceneArt::SlotBuildingSkeleton(StationAnimationType type)
{
    switch (type) {
    case StationAnimationType::Station1: return "slot_1";
    case StationAnimationType::Station2: return "slot_2";
    // Covers `Station3` and any other value, so the result is never empty.
    default: return "slot_3";
    }
}

void GameplaySceneArt::Register(engine::Application& app, const ContentDatabase& content)
{
    for (auto type : {StationAnimationType::Station1, StationAnimationType::Station2, StationAnimationType::Station3})
        RegisterOnce(app, SlotBuilding(type));
    RegisterOnce(app, Car(content));
    RegisterOnce(app, CashExplosion());
    RegisterOnce(app, TaskReward());
    RegisterOnce(app, AreaUnlockedBanner());
    // Zones without a cloud animation are skipped, and zones that share one register it a single
    // time through `RegisterOnce`.
    for (const auto& zone : content.City.Zones)
        if (zone.CloudAnimation)
            RegisterOnce(app, Cloud(zone.CloudAnimation->Animation));
    for (const auto& fraction : content.Fractions)
        RegisterOnce(app, Problem(fraction.Asset->ProblemAnimation()));
}

} // namespace civic::game
