#include "engine/Transform.hpp"

#include "support/TestApp.hpp"

#include "engine/GameObject.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace civic::engine {
namespace {

using test::AppTest;

class TransformCache : public AppTest {};

/// The world position worked out afresh, the way Position does it.
Vec3 Fresh(const Transform& t) { return t.Parent() ? t.Parent()->TransformPoint(t.LocalPosition()) : t.LocalPosition(); }

bool SameBitsOf(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(TransformCache, KeptWorldPositionsFollowEveryChangeOnTheWayUp)
{
    std::mt19937 rng(77);
    auto pick = [&](int count) { return std::uniform_int_distribution(0, count - 1)(rng); };
    auto any = [&](float low, float high) { return std::uniform_real_distribution(low, high)(rng); };
    std::vector<Transform*> all;
    for (int i = 0; i < 60; ++i) {
        Transform* parent = all.empty() || pick(5) == 0 ? nullptr : all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
        auto& object = App().CreateGameObject("t", parent);
        object.GetTransform().SetLocalPosition({any(-5, 5), any(-5, 5), any(-1, 1)});
        object.GetTransform().SetLocalEulerAngles({0, 0, pick(3) == 0 ? any(-180, 180) : 0});
        object.GetTransform().SetLocalScale({any(0.5f, 2), any(0.5f, 2), 1});
        all.push_back(&object.GetTransform());
    }
    for (int step = 0; step < 400; ++step) {
        Transform& t = *all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
        switch (pick(5)) {
        case 0: t.SetLocalPosition({any(-5, 5), any(-5, 5), 0}); break;
        case 1: t.SetLocalEulerAngles({0, 0, any(-180, 180)}); break;
        case 2: t.SetLocalScale({any(0.5f, 2), any(0.5f, 2), 1}); break;
        case 3: t.SetParent(pick(4) == 0 ? nullptr : all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))], pick(2) == 0); break;
        case 4: t.SetPosition({any(-5, 5), any(-5, 5), 0}); break;
        }
        // Read some first (so that caches fill), then check all of them.
        for (int k = 0; k < 5; ++k)
            (void)all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))]->Position();
        for (Transform* each : all)
            ASSERT_TRUE(SameBitsOf(each->Position(), Fresh(*each))) << "step " << step;
    }
}

} // namespace
} // namespace civic::engine
