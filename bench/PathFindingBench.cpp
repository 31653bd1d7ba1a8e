// Path finding on street grids: the 40 x 40 city (1600 segments, two-way links to the four grid
// neighbours), with the fast search of RoadManager and, for comparison, the plain linear-open-list
// search it must agree with. "Blocked" locks a pattern of segments (about a fifth, in walls with
// gaps) so that routes detour and the search explores more of the city.
//
// Where Boost.Graph is installed, the same search is also timed against boost::astar_search (on
// its compressed sparse row graph, Euclidean estimate) on three sizes of blocked grid: the city's
// 1600 segments, 10 000 and 100 000. Their positions are jittered so that no two routes cost the
// same; every route the game's search finds is checked against Boost's before timing (the run
// stops with an error if one differs).
#include "engine/Application.hpp"
#include "engine/Transform.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "game/traffic/RoadManager.hpp"
#include "game/traffic/RoadSegment.hpp"
#include "tests/game/traffic/RoadPathReference.hpp"

#include <benchmark/benchmark.h>

#ifdef CIVIC_HAVE_BOOST_GRAPH
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using civic::engine::Application;
using civic::engine::Ref;
using civic::engine::Vec3;
using civic::game::RoadManager;
using civic::game::RoadSegment;

constexpr int Side = 40;

struct GridCity {
    std::unique_ptr<Application> App;
    RoadManager* Manager = nullptr;
    std::vector<RoadSegment*> Segments;
    std::vector<Vec3> Positions;
    int Width = Side;

    RoadSegment* At(int x, int y) const { return Segments[static_cast<std::size_t>(y * Width + x)]; }
};

/// A `side` x `side` grid 2.5 units apart. `jitter` moves every segment by up to that much (from a
/// fixed seed), so that routes of equal length are all but impossible.
GridCity MakeCity(bool blocked, int side = Side, float jitter = 0)
{
    civic::engine::ApplicationOptions options;
    options.InMemorySettings = true;
    GridCity city;
    city.Width = side;
    city.App = std::make_unique<Application>(options, std::make_unique<civic::engine::HeadlessPlatform>());
    auto& root = city.App->CreateGameObject("City");
    city.Manager = &root.AddComponent<RoadManager>();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> offset(-jitter, jitter);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            auto& object = city.App->CreateGameObject("Segment", &root.GetTransform());
            const Vec3 position{static_cast<float>(x) * 2.5f + offset(rng), static_cast<float>(y) * 2.5f + offset(rng), 0};
            object.GetTransform().SetPosition(position);
            // Walls on every eighth column and row, each with two gaps.
            const bool wall = blocked && ((x % 8 == 4 && y % 20 != 2) || (y % 8 == 4 && x % 20 != 12));
            city.Segments.push_back(&object.AddComponent<RoadSegment>(!wall));
            city.Positions.push_back(object.GetTransform().Position());
        }
    }
    std::vector<Ref<RoadSegment>> listed;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::vector<Ref<RoadSegment>> links;
            for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}})
                if (x + dx >= 0 && y + dy >= 0 && x + dx < side && y + dy < side)
                    links.emplace_back(city.At(x + dx, y + dy));
            city.At(x, y)->SetNeighbors(std::move(links));
            listed.emplace_back(city.At(x, y));
        }
    }
    city.Manager->AddRoadSegments(listed);
    return city;
}

std::vector<std::pair<RoadSegment*, RoadSegment*>> RandomTrips(const GridCity& city)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> pick(0, city.Segments.size() - 1);
    std::vector<std::pair<RoadSegment*, RoadSegment*>> trips;
    while (trips.size() < 64) {
        RoadSegment* from = city.Segments[pick(rng)];
        RoadSegment* to = city.Segments[pick(rng)];
        if (from->IsUnlocked() && to->IsUnlocked())
            trips.emplace_back(from, to);
    }
    return trips;
}

template <bool Reference>
auto Find(const GridCity& city, RoadSegment* from, RoadSegment* to)
{
    if constexpr (Reference)
        return civic::test::ReferenceFindPath(city.Manager->RoadSegments(), from, to);
    else
        return city.Manager->FindPath(from, to);
}

template <bool Reference>
void CornerToCorner(benchmark::State& state)
{
    const auto city = MakeCity(state.range(0) != 0);
    RoadSegment* from = city.At(0, 0);
    RoadSegment* to = city.At(Side - 1, Side - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Find<Reference>(city, from, to));
    state.SetLabel(state.range(0) ? "blocked" : "open");
}

template <bool Reference>
void RandomTrip(benchmark::State& state)
{
    const auto city = MakeCity(state.range(0) != 0);
    const auto trips = RandomTrips(city);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Find<Reference>(city, trips[i].first, trips[i].second));
        i = (i + 1) % trips.size();
    }
    state.SetLabel(state.range(0) ? "blocked" : "open");
}

void FindClosest(benchmark::State& state)
{
    const auto city = MakeCity(false);
    float t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(city.Manager->FindClosestRoadSegment({t, 97.5f - t, 0}));
        t = t > 97 ? 0 : t + 1.3f;
    }
}

BENCHMARK(CornerToCorner<false>)->Name("FindPath/CornerToCorner")->Arg(0)->Arg(1);
BENCHMARK(CornerToCorner<true>)->Name("ReferenceFindPath/CornerToCorner")->Arg(0)->Arg(1);
BENCHMARK(RandomTrip<false>)->Name("FindPath/RandomTrip")->Arg(0)->Arg(1);
BENCHMARK(RandomTrip<true>)->Name("ReferenceFindPath/RandomTrip")->Arg(0)->Arg(1);
BENCHMARK(FindClosest)->Name("FindClosestRoadSegment/1600");

#ifdef CIVIC_HAVE_BOOST_GRAPH

/// The same streets for Boost: a link into a locked segment is left out, as the game's search
/// passes over it; weights and the estimate are the same single-precision distances.
struct BoostCity {
    using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property,
                                                     boost::property<boost::edge_weight_t, float>>;
    Graph Streets;
    std::vector<Vec3> Positions;
    std::unordered_map<const RoadSegment*, int> Index;
    std::vector<int> Predecessor;
    std::vector<float> Distance;
    std::vector<float> Rank;
};

std::unique_ptr<BoostCity> MakeBoostCity(const GridCity& city)
{
    auto boostCity = std::make_unique<BoostCity>();
    std::vector<std::pair<int, int>> edges;
    std::vector<float> weights;
    for (std::size_t i = 0; i < city.Segments.size(); ++i)
        boostCity->Index[city.Segments[i]] = static_cast<int>(i);
    for (std::size_t i = 0; i < city.Segments.size(); ++i) {
        for (const auto& link : std::as_const(*city.Segments[i]).Neighbors()) {
            const RoadSegment* next = link.Get();
            if (!next || !next->IsUnlocked())
                continue;
            const int j = boostCity->Index[next];
            edges.emplace_back(static_cast<int>(i), j);
            weights.push_back(Vec3::Distance(city.Positions[i], city.Positions[static_cast<std::size_t>(j)]));
        }
    }
    const auto count = city.Segments.size();
    boostCity->Streets = BoostCity::Graph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(),
                                          weights.begin(), count);
    boostCity->Positions = city.Positions;
    boostCity->Predecessor.resize(count);
    boostCity->Distance.resize(count);
    boostCity->Rank.resize(count);
    return boostCity;
}

struct FoundGoal {};

class StopAtGoal : public boost::default_astar_visitor {
public:
    explicit StopAtGoal(int goal) : _goal(goal) {}
    template <class Graph>
    void examine_vertex(int vertex, const Graph&)
    {
        if (vertex == _goal)
            throw FoundGoal{};
    }

private:
    int _goal;
};

class Estimate : public boost::astar_heuristic<BoostCity::Graph, float> {
public:
    Estimate(const std::vector<Vec3>& positions, int goal) : _positions(positions), _goal(positions[static_cast<std::size_t>(goal)]) {}
    float operator()(int vertex) const { return Vec3::Distance(_positions[static_cast<std::size_t>(vertex)], _goal); }

private:
    const std::vector<Vec3>& _positions;
    Vec3 _goal;
};

/// The route after `from`, as segment numbers; empty when there is none.
std::vector<int> BoostFindPath(BoostCity& city, int from, int to)
{
    std::vector<int> route;
    try {
        boost::astar_search(city.Streets, from, Estimate(city.Positions, to),
                            boost::predecessor_map(city.Predecessor.data())
                                .distance_map(city.Distance.data())
                                .rank_map(city.Rank.data())
                                .visitor(StopAtGoal(to)));
    } catch (const FoundGoal&) {
        for (int at = to; at != from; at = city.Predecessor[static_cast<std::size_t>(at)])
            route.push_back(at);
        std::reverse(route.begin(), route.end());
    }
    return route;
}

std::vector<int> OurRoute(const GridCity& city, const BoostCity& numbers, RoadSegment* from, RoadSegment* to)
{
    std::vector<int> route;
    if (auto path = city.Manager->FindPath(from, to))
        for (const auto& segment : *path)
            route.push_back(numbers.Index.at(segment.Get()));
    return route;
}

/// The graph sizes of the comparison, built once per size (the 100 000 one takes a while).
struct Comparison {
    GridCity City;
    std::unique_ptr<BoostCity> Boost;
    std::vector<std::pair<RoadSegment*, RoadSegment*>> Trips;
};

Comparison& ComparisonOfSide(int side)
{
    static std::map<int, std::unique_ptr<Comparison>> built;
    auto& slot = built[side];
    if (!slot) {
        slot = std::make_unique<Comparison>();
        slot->City = MakeCity(true, side, 0.4f);
        slot->Boost = MakeBoostCity(slot->City);
        slot->Trips = RandomTrips(slot->City);
        for (const auto& [from, to] : slot->Trips) {
            const auto ours = OurRoute(slot->City, *slot->Boost, from, to);
            const auto theirs =
                BoostFindPath(*slot->Boost, slot->Boost->Index.at(from), slot->Boost->Index.at(to));
            if (ours != theirs) {
                std::fprintf(stderr, "error: the routes of RoadManager and Boost differ on the %dx%d grid\n", side, side);
                std::exit(1);
            }
        }
    }
    return *slot;
}

void OursAgainstBoost(benchmark::State& state)
{
    Comparison& comparison = ComparisonOfSide(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = comparison.Trips[i];
        benchmark::DoNotOptimize(comparison.City.Manager->FindPath(from, to));
        i = (i + 1) % comparison.Trips.size();
    }
    state.counters["segments"] = static_cast<double>(comparison.City.Segments.size());
}

void BoostAStar(benchmark::State& state)
{
    Comparison& comparison = ComparisonOfSide(static_cast<int>(state.range(0)));
    BoostCity& boostCity = *comparison.Boost;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = comparison.Trips[i];
        benchmark::DoNotOptimize(BoostFindPath(boostCity, boostCity.Index.at(from), boostCity.Index.at(to)));
        i = (i + 1) % comparison.Trips.size();
    }
    state.counters["segments"] = static_cast<double>(comparison.City.Segments.size());
}

/// Both searches on the same trips, taking turns trip by trip, so that a busy machine slows both
/// alike: the ratio is the figure to read.
void RoadManagerOverBoost(benchmark::State& state)
{
    Comparison& comparison = ComparisonOfSide(static_cast<int>(state.range(0)));
    BoostCity& boostCity = *comparison.Boost;
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        for (const auto& [from, to] : comparison.Trips) {
            const auto a = Clock::now();
            benchmark::DoNotOptimize(comparison.City.Manager->FindPath(from, to));
            const auto b = Clock::now();
            benchmark::DoNotOptimize(BoostFindPath(boostCity, boostCity.Index.at(from), boostCity.Index.at(to)));
            const auto c = Clock::now();
            ours += b - a;
            theirs += c - b;
        }
    }
    const double trips = static_cast<double>(state.iterations() * comparison.Trips.size());
    state.counters["segments"] = static_cast<double>(comparison.City.Segments.size());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / trips;
    state.counters["boost_us"] = std::chrono::duration<double, std::micro>(theirs).count() / trips;
    state.counters["ratio"] = std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(theirs).count();
}

// Sides 40, 100 and 316: the city's 1600 segments, 10 000 and about 100 000.
BENCHMARK(OursAgainstBoost)->Name("Routes/RoadManager")->Arg(40)->Arg(100)->Arg(316)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoostAStar)->Name("Routes/BoostAStar")->Arg(40)->Arg(100)->Arg(316)->Unit(benchmark::kMicrosecond);
BENCHMARK(RoadManagerOverBoost)->Name("Routes/RoadManagerOverBoost")->Arg(40)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
