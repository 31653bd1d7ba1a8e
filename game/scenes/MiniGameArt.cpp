#include "game/scenes/MiniGameArt.hpp"

#include "engine/Application.hpp"
#include "engine/animation/SkeletonData.hpp"
#include "game/chapters/UISceneUpgrades.hpp"
#include "game/crates/Crate.hpp"
#include "game/rewards/Chest.hpp"
#include "game/widgets/UIChestClaim.hpp"

namespace civic::game {
namespace {

using engine::AnimationClip;
using engine::AnimationLook;
using engine::SkeletonData;

AnimationClip Clip(std::string_view name, float duration, AnimationLook look, float amplitude, std::string sprite = {})
{
    AnimationClip clip;
    clip.Name = std::string(name);
    clip.Duration = duration;
    clip.Look = look;
    clip.Amplitude = amplitude;
    clip.Sprite = std::move(sprite);
    return clip;
}

std::shared_ptr<SkeletonData> ChestData()
{
    auto data = std::make_shared<SkeletonData>();
    data->Name = std::string(MiniGameArt::ChestSkeleton);
    data->Sprite = "chest_closed";
    data->Animations = {
        Clip(Chest::AppearAnimation, 0.6f, AnimationLook::Pop, 0.25f, "chest_closed"),
        Clip(Chest::IdleClosedAnimation, 1.2f, AnimationLook::Pulse, 0.04f, "chest_closed"),
        Clip(Chest::OpenAnimation, 0.4f, AnimationLook::Squash, 0.12f, "chest_open"),
        Clip(Chest::IdleOpenedAnimation, 1.6f, AnimationLook::Bob, 0.02f, "chest_open"),
    };
    return data;
}

std::shared_ptr<SkeletonData> ChestClaimData()
{
    auto data = std::make_shared<SkeletonData>();
    data->Name = std::string(MiniGameArt::ChestClaimSkeleton);
    data->Sprite = "chest_claim_0";
    data->Animations.push_back(Clip(MiniGameArt::ChestClaimIdle(0), 2.0f, AnimationLook::None, 0, "chest_claim_0"));
    for (int k = 1; k <= UIChestClaim::ChestStars; ++k) {
        const std::string picture = "chest_claim_" + std::to_string(k);
        data->Animations.push_back(Clip(MiniGameArt::ChestClaimStar(k), 0.45f, AnimationLook::Pop, 0.2f, picture));
        data->Animations.push_back(Clip(MiniGameArt::ChestClaimIdle(k), 1.4f, AnimationLook::Pulse, 0.03f, picture));
    }
    return data;
}

std::shared_ptr<SkeletonData> ChapterDoneData()
{
    auto data = std::make_shared<SkeletonData>();
    data->Name = std::string(MiniGameArt::ChapterDoneSkeleton);
    data->Sprite = "banner_ribbon";
    data->Animations = {
        Clip(UISceneUpgrades::AppearAnimation, 0.6f, AnimationLook::Pop, 0.15f),
        Clip(UISceneUpgrades::IdleAnimation, 2.0f, AnimationLook::Bob, 0.01f),
    };
    return data;
}

std::shared_ptr<SkeletonData> CrateData()
{
    auto data = std::make_shared<SkeletonData>();
    data->Name = std::string(MiniGameArt::CrateSkeleton);
    data->Sprite = "crate_locked";
    data->Size = {1.9f, 1.9f};
    data->Animations = {
        Clip(Crate::OnAnimation, 1.2f, AnimationLook::Pulse, 0.05f, "crate_current"),
        Clip(Crate::OffAnimation, 0.5f, AnimationLook::None, 0, "crate_open"),
        Clip(Crate::LockAnimation, 0.5f, AnimationLook::None, 0, "crate_locked"),
        Clip(Crate::ClickAnimation, 0.3f, AnimationLook::Squash, 0.15f, "crate_current"),
    };
    return data;
}

std::shared_ptr<SkeletonData> CrateChestData()
{
    auto data = std::make_shared<SkeletonData>();
    data->Name = std::string(MiniGameArt::CrateChestSkeleton);
    data->Sprite = "ho_chest_0";
    data->Animations.push_back(Clip(MiniGameArt::ChestClaimIdle(0), 2.0f, AnimationLook::None, 0, "ho_chest_0"));
    for (int k = 1; k <= MiniGameArt::CrateChestSteps; ++k) {
        const std::string picture = "ho_chest_" + std::to_string(k);
        data->Animations.push_back(Clip(MiniGameArt::ChestClaimStar(k), 0.45f, AnimationLook::Pop, 0.2f, picture));
        // A full chest wobbles to be opened.
        data->Animations.push_back(Clip(MiniGameArt::ChestClaimIdle(k), k == MiniGameArt::CrateChestSteps ? 0.8f : 1.4f,
                                        k == MiniGameArt::CrateChestSteps ? AnimationLook::Shake : AnimationLook::Pulse,
                                        k == MiniGameArt::CrateChestSteps ? 6.0f : 0.03f, picture));
    }
    return data;
}

} // namespace

std::string MiniGameArt::ChestClaimIdle(int stars) { return "idle_" + std::to_string(stars); }
std::string MiniGameArt::ChestClaimStar(int star) { return "star_" + std::to_string(star); }

std::shared_ptr<const SkeletonData> MiniGameArt::Get(engine::Application& app, std::string_view name)
{
    const std::string path = engine::SkeletonResourcePath(name);
    if (auto found = app.Resources().LoadAll<const SkeletonData>(path); !found.empty())
        return found.front();
    for (auto data : {ChestData(), ChestClaimData(), ChapterDoneData(), CrateData(), CrateChestData()}) {
        const std::string at = engine::SkeletonResourcePath(data->Name);
        if (app.Resources().LoadAll<const SkeletonData>(at).empty())
            app.Resources().Register(at, data);
    }
    auto found = app.Resources().LoadAll<const SkeletonData>(path);
    return found.empty() ? nullptr : found.front();
}

} // namespace civic::game
