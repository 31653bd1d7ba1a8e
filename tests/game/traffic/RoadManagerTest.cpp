#include "game/traffic/RoadManager.hpp"

#include "RoadTestCity.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace civic::game {
namespace {

using engine::Ref;
using engine::Vec3;
using test::Pointers;
using test::RoadTestCity;
using Route = std::optional<std::vector<const RoadSegment*>>;

class RoadManagerTest : public test::AppTest {
protected:
    RoadTestCity city{App()};

    Route Find(RoadSegment* start, RoadSegment* end) const { return Pointers(city.Manager().FindPath(start, end)); }
};

Route Via(std::vector<const RoadSegment*> segments) { return segments; }

/// For tables whose cases each build a city of their own (one road manager at a time).
class RoadManagerTables : public test::AppTest {};

// --- nearest segment ---------------------------------------------------------------------------

struct ClosestCase {
    std::string Name;
    std::vector<Vec3> Positions;
    std::vector<bool> Unlocked;
    std::vector<int> ListOrder; ///< indices into Positions, duplicates allowed
    Vec3 Query;
    int Expected; ///< index into Positions, -1 for none
};

TEST_F(RoadManagerTables, FindClosestRoadSegmentTakesTheStrictlyNearestAndTheEarliestOfEqualOnes)
{
    // Distances are single-precision sqrt(x*x + y*y + z*z): beyond about 1.8e19 the squares overflow to
    // infinity, which is not below the starting best of the largest float.
    const float far = 2e19f;
    const float within = 1e19f;
    const std::vector<ClosestCase> cases = {
        {"empty list", {{0, 0}}, {true}, {}, {0, 0}, -1},
        {"tie goes to the first listed", {{1, 0}, {-1, 0}}, {true, true}, {0, 1}, {0, 0}, 0},
        {"tie goes to the first listed, reversed", {{1, 0}, {-1, 0}}, {true, true}, {1, 0}, {0, 0}, 1},
        {"tie in 3D", {{0, 0, 2}, {0, 2, 0}, {2, 0, 0}}, {true, true, true}, {2, 1, 0}, {0, 0}, 2},
        {"later and nearer wins", {{5, 0}, {3, 4}, {0, 1}}, {true, true, true}, {0, 1, 2}, {0, 0}, 2},
        {"z counts", {{1, 0, 5}, {2, 0, 0}}, {true, true}, {0, 1}, {0, 0}, 1},
        {"locked segments count", {{4, 0}, {1, 0}}, {true, false}, {0, 1}, {0, 0}, 1},
        {"exactly on a segment", {{7, 7}, {3, 3}}, {true, true}, {0, 1}, {3, 3}, 1},
        {"a duplicate does not displace the first", {{1, 0}, {0, 1}}, {true, true}, {1, 0, 1, 0}, {0, 0}, 1},
        {"too far to measure is never near", {{far, 0}}, {true}, {0}, {0, 0}, -1},
        {"far but measurable", {{far, 0}, {within, 0}}, {true, true}, {0, 1}, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        RoadTestCity local(App());
        std::vector<RoadSegment*> segments;
        for (std::size_t i = 0; i < c.Positions.size(); ++i)
            segments.push_back(&local.Segment(c.Positions[i], c.Unlocked[i]));
        std::vector<Ref<RoadSegment>> list;
        for (int index : c.ListOrder)
            list.emplace_back(segments[static_cast<std::size_t>(index)]);
        local.Manager().AddRoadSegments(list);

        RoadSegment* expected = c.Expected < 0 ? nullptr : segments[static_cast<std::size_t>(c.Expected)];
        EXPECT_EQ(local.Manager().FindClosestRoadSegment(c.Query), expected);
        local.Destroy();
        Frames(1);
    }
}

TEST_F(RoadManagerTest, FindClosestRoadSegmentPassesOverDestroyedSegments)
{
    auto& near = city.Segment({1, 0});
    auto& far = city.Segment({9, 0});
    city.Register({&near, &far});
    App().Destroy(&near.GetGameObject());
    Frames(1);
    EXPECT_EQ(city.Manager().FindClosestRoadSegment({0, 0}), &far);
}

// --- the list ----------------------------------------------------------------------------------

TEST_F(RoadManagerTest, AddRoadSegmentsAppendsInOrderWithDuplicatesEvenFromItsOwnList)
{
    auto& a = city.Segment({0, 0});
    auto& b = city.Segment({1, 0});
    EXPECT_TRUE(city.Manager().RoadSegments().empty());
    city.Register({&a, &b, &a});
    city.Manager().AddRoadSegments(city.Manager().RoadSegments());

    std::vector<const RoadSegment*> listed;
    for (const auto& segment : city.Manager().RoadSegments())
        listed.push_back(segment.Get());
    EXPECT_EQ(listed, (std::vector<const RoadSegment*>{&a, &b, &a, &a, &b, &a}));
}

TEST_F(RoadManagerTest, DuplicatedSegmentsChangeNeitherTheNearestSegmentNorThePath)
{
    // Two equally near segments and two equally long routes, so that any effect of list order shows.
    auto& s = city.Segment({0, 0});
    auto& up = city.Segment({1, 1});
    auto& down = city.Segment({1, -1});
    auto& e = city.Segment({2, 0});
    RoadTestCity::Link(s, {&up, &down});
    RoadTestCity::Link(up, {&e});
    RoadTestCity::Link(down, {&e});
    city.Register({&up, &s, &down, &e});

    const std::vector<Vec3> queries = {{1, 0}, {0, 0}, {2, 0.5f}, {1.5f, 0}, {-3, 7}};
    auto answers = [&] {
        std::vector<const RoadSegment*> nearest;
        for (Vec3 q : queries)
            nearest.push_back(city.Manager().FindClosestRoadSegment(q));
        return std::pair{nearest, std::vector<Route>{Find(&s, &e), Find(&e, &s), Find(&up, &e)}};
    };
    const auto before = answers();

    city.Register({&down, &e, &s, &up}); // a zone unlocked again, in another order
    city.Manager().AddRoadSegments(city.Manager().RoadSegments());
    EXPECT_EQ(answers(), before);
    EXPECT_EQ(before.second[0], Via({&up, &e}));
}

// --- path finding ------------------------------------------------------------------------------

TEST_F(RoadManagerTest, LinksAreOneWay)
{
    auto& a = city.Segment({0, 0});
    auto& b = city.Segment({1, 0});
    RoadTestCity::Link(a, {&b});
    city.Register({&a, &b});

    EXPECT_EQ(Find(&a, &b), Via({&b}));
    EXPECT_EQ(Find(&b, &a), std::nullopt);

    RoadTestCity::Link(b, {&a});
    EXPECT_EQ(Find(&b, &a), Via({&a}));
}

TEST_F(RoadManagerTest, LockedSegmentCutsTheRouteAndADetourIsTakenWhenThereIsOne)
{
    auto& s = city.Segment({0, 0});
    auto& gate = city.Segment({1, 0}, false);
    auto& e = city.Segment({2, 0});
    RoadTestCity::Link(s, {&gate});
    RoadTestCity::Link(gate, {&e});
    city.Register({&s, &gate, &e});
    EXPECT_EQ(Find(&s, &e), std::nullopt);
    EXPECT_EQ(Find(&s, &gate), std::nullopt) << "a locked end is never reached";

    auto& detour = city.Segment({1, 3});
    RoadTestCity::Link(s, {&gate, &detour});
    RoadTestCity::Link(detour, {&e});
    EXPECT_EQ(Find(&s, &e), Via({&detour, &e}));

    gate.Unlock();
    EXPECT_EQ(Find(&s, &e), Via({&gate, &e}));

    s.Lock();
    EXPECT_EQ(Find(&s, &e), Via({&gate, &e})) << "the start itself is not tested";
}

TEST_F(RoadManagerTest, SameStartAndEndIsAnEmptyPathNotNone)
{
    auto& lone = city.Segment({0, 0}, false);
    auto& other = city.Segment({1, 0});
    RoadTestCity::Link(other, {&lone});
    EXPECT_EQ(Find(&lone, &lone), Via({}));
    EXPECT_EQ(Find(&other, &other), Via({}));
}

TEST_F(RoadManagerTest, NullStartOrEndGivesNone)
{
    auto& a = city.Segment({0, 0});
    city.Register({&a});
    struct Ends {
        RoadSegment* Start;
        RoadSegment* End;
    };
    for (auto [start, end] : {Ends{nullptr, &a}, Ends{&a, nullptr}, Ends{nullptr, nullptr}})
        EXPECT_EQ(Find(start, end), std::nullopt);
}

TEST_F(RoadManagerTest, ShortestRouteIsByDistanceNotByNumberOfSegments)
{
    auto& s = city.Segment({0, 0});
    auto& hill = city.Segment({2, 3});
    auto& b = city.Segment({1, 0.5f});
    auto& c = city.Segment({3, 0.5f});
    auto& e = city.Segment({4, 0});
    RoadTestCity::Link(s, {&hill, &b});
    RoadTestCity::Link(hill, {&e});
    RoadTestCity::Link(b, {&c});
    RoadTestCity::Link(c, {&e});
    city.Register({&s, &hill, &b, &c, &e});
    EXPECT_EQ(Find(&s, &e), Via({&b, &c, &e}));
}

TEST_F(RoadManagerTables, EqualRoutesGoToTheSegmentThatEnteredTheOpenListFirst)
{
    struct Case {
        std::string Name;
        bool UpFirst;
        bool UpLeadsOn;
    };
    for (const auto& c : {Case{"up listed first", true, true}, Case{"down listed first", false, true},
                          Case{"first choice is a dead end", true, false}}) {
        SCOPED_TRACE(c.Name);
        RoadTestCity local(App());
        auto& s = local.Segment({0, 0});
        auto& up = local.Segment({1, 1});
        auto& down = local.Segment({1, -1});
        auto& e = local.Segment({2, 0});
        if (c.UpFirst)
            RoadTestCity::Link(s, {&up, &down});
        else
            RoadTestCity::Link(s, {&down, &up});
        if (c.UpLeadsOn)
            RoadTestCity::Link(up, {&e});
        RoadTestCity::Link(down, {&e});

        const RoadSegment* via = c.UpFirst && c.UpLeadsOn ? &up : &down;
        EXPECT_EQ(Pointers(local.Manager().FindPath(&s, &e)), Via({via, &e}));
        local.Destroy();
        Frames(1);
    }
}

TEST_F(RoadManagerTest, RouteMayPassSegmentsThatAreNotInTheList)
{
    // Costs of unlisted segments read as the largest float, like those of listed ones.
    auto& s = city.Segment({0, 0});
    auto& m = city.Segment({1, 0});
    auto& e = city.Segment({2, 0});
    RoadTestCity::Link(s, {&m});
    RoadTestCity::Link(m, {&e});
    EXPECT_EQ(Find(&s, &e), Via({&m, &e}));
}

TEST_F(RoadManagerTest, DestroyedSegmentsAreNoLongerPassed)
{
    auto& s = city.Segment({0, 0});
    auto& m = city.Segment({1, 0});
    auto& e = city.Segment({2, 0});
    RoadTestCity::Link(s, {&m});
    RoadTestCity::Link(m, {&e});
    city.Register({&s, &m, &e});
    const auto path = city.Manager().FindPath(&s, &e);

    App().Destroy(&m.GetGameObject());
    Frames(1);
    EXPECT_EQ(Find(&s, &e), std::nullopt);
    EXPECT_EQ(Pointers(path), Via({nullptr, &e})) << "a kept path reads the dead segment as empty";
}

TEST_F(RoadManagerTest, RetracePathFollowsPredecessorsAndLeavesOutTheFirst)
{
    auto& a = city.Segment({0, 0});
    auto& b = city.Segment({1, 0});
    auto& c = city.Segment({2, 0});
    auto& stray = city.Segment({3, 0});
    const RoadManager::CameFromMap cameFrom = {{&b, &a}, {&c, &b}};
    struct Case {
        RoadSegment* Current;
        Route Expected;
    };
    for (const auto& [current, expected] : {Case{&c, Via({&b, &c})}, Case{&b, Via({&b})}, Case{&a, Via({})},
                                            Case{&stray, Via({})}})
        EXPECT_EQ(Pointers(RoadManager::RetracePath(cameFrom, current)), expected);
}

// --- single instance and authoring tools -------------------------------------------------------

TEST_F(RoadManagerTest, IsTheSingleInstanceAndIsNotMadeOnDemand)
{
    EXPECT_EQ(RoadManager::Instance(), &city.Manager());
    city.Destroy();
    Frames(1);
    EXPECT_FALSE(RoadManager::HasInstance());
    EXPECT_EQ(RoadManager::Instance(), nullptr);
    EXPECT_EQ(App().FindObjectOfType<RoadManager>(), nullptr);
}

TEST_F(RoadManagerTest, TemporarySegmentsAreEverySegmentOfTheSceneUntilTheNextRun)
{
    auto& listed = city.Segment({5, 0});
    city.Register({&listed});
    auto& unlisted = city.Segment({1, 0}, false);
    auto& inactive = city.Segment({0.5f, 0});
    EXPECT_EQ(RoadManager::FindClosestTemporaryRoadSegment({0, 0}), nullptr) << "not gathered yet";

    inactive.GetGameObject().SetActive(false);
    RoadManager::FindAllTemporaryRoadSegments();
    EXPECT_EQ(RoadManager::FindClosestTemporaryRoadSegment({0, 0}), &unlisted);
    EXPECT_EQ(RoadManager::FindClosestTemporaryRoadSegment({6, 0}), &listed);

    App().Destroy(&unlisted.GetGameObject());
    Frames(1);
    EXPECT_EQ(RoadManager::FindClosestTemporaryRoadSegment({0, 0}), &listed);

    app.Close();
    test::TestApp next;
    EXPECT_EQ(RoadManager::FindClosestTemporaryRoadSegment({0, 0}), nullptr);
}

TEST_F(RoadManagerTest, GatheringTheTemporarySegmentsAgainForgetsTheOnesNoLongerInTheScene)
{
    auto& far = city.Segment({5, 0});
    auto& near = city.Segment({1, 0});
    RoadManager::FindAllTemporaryRoadSegments();
    ASSERT_EQ(RoadManager::FindClosestTemporaryRoadSegment({0, 0}), &near);

    near.GetGameObject().SetActive(false);
    RoadManager::FindAllTemporaryRoadSegments();
    EXPECT_EQ(RoadManager::FindClosestTemporaryRoadSegment({0, 0}), &far);
}

} // namespace
} // namespace civic::game
