// The frame's phases call only the components on their lists, which follow enable and disable
// notices. These tests hold them to the plain rule they replace: walk every component in execution
// order (then creation order) and call those that are started, active and enabled at that moment.
#include "support/TestApp.hpp"

#include "engine/Application.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace civic::engine {
namespace {

using Journal = std::vector<std::string>;

/// Journals its Start, Update and LateUpdate, and runs a script in its Update.
class Scripted : public Component {
public:
    Scripted(Journal& journal, std::string tag, int order) : _journal(journal), _tag(std::move(tag)), _order(order) {}
    int ExecutionOrder() const override { return _order; }
    std::function<void()> OnUpdate;

protected:
    void Start() override { _journal.push_back(_tag + ":Start"); }
    void Update() override
    {
        _journal.push_back(_tag + ":Update");
        if (OnUpdate)
            OnUpdate();
    }
    void LateUpdate() override { _journal.push_back(_tag + ":LateUpdate"); }

private:
    Journal& _journal;
    std::string _tag;
    int _order;
};

/// Has LateUpdate only: the host learns it has no Update and still late-updates it.
class LateOnly : public Component {
public:
    explicit LateOnly(Journal& journal) : _journal(journal) {}

protected:
    void LateUpdate() override { _journal.push_back("late:LateUpdate"); }

private:
    Journal& _journal;
};

class PhaseLists : public test::AppTest {
protected:
    Journal j;
};

TEST_F(PhaseLists, EnablingAheadOfTheCallerRunsThisFrameBehindItWaits)
{
    auto& first = App().CreateGameObject("first").AddComponent<Scripted>(j, "first", 0);
    auto& caller = App().CreateGameObject("caller").AddComponent<Scripted>(j, "caller", 0);
    auto& ahead = App().CreateGameObject("ahead").AddComponent<Scripted>(j, "ahead", 0);
    auto& early = App().CreateGameObject("early").AddComponent<Scripted>(j, "early", -5);
    Frames(1); // all started
    ahead.SetEnabled(false);
    early.SetEnabled(false);
    first.SetEnabled(false);
    caller.OnUpdate = [&] {
        ahead.SetEnabled(true);
        early.SetEnabled(true);
        first.SetEnabled(true);
        caller.OnUpdate = nullptr;
    };
    j.clear();
    Frames(1);
    // "early" (lower order) and "first" (created before) sort behind the caller: next frame.
    EXPECT_EQ(j, (Journal{"caller:Update", "ahead:Update", "early:LateUpdate", "first:LateUpdate", "caller:LateUpdate",
                          "ahead:LateUpdate"}));
}

TEST_F(PhaseLists, DisablingAheadOfTheCallerSkipsItAndSelfDisablingStopsAtOnce)
{
    auto& caller = App().CreateGameObject("caller").AddComponent<Scripted>(j, "caller", 0);
    auto& next = App().CreateGameObject("next").AddComponent<Scripted>(j, "next", 0);
    auto& last = App().CreateGameObject("last").AddComponent<Scripted>(j, "last", 0);
    Frames(1);
    caller.OnUpdate = [&] { next.GetGameObject().SetActive(false); };
    last.OnUpdate = [&] { last.SetEnabled(false); };
    j.clear();
    Frames(1);
    EXPECT_EQ(j, (Journal{"caller:Update", "last:Update", "caller:LateUpdate"}));
}

TEST_F(PhaseLists, AClassWithOnlyALateUpdateIsLateUpdatedEveryFrameAndAfterReenabling)
{
    auto& late = App().CreateGameObject("late").AddComponent<LateOnly>(j);
    Frames(2);
    late.SetEnabled(false);
    Frames(1);
    late.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(j, (Journal(3, "late:LateUpdate")));
}

/// The rule the lists replace, run on a model of the same components and scripts.
struct ModelComponent {
    std::string Tag;
    int Order = 0;
    bool Enabled = true;
    bool Started = false;
    std::vector<std::size_t> Toggles; ///< flipped from its Update, this frame
};

Journal ModelFrame(std::vector<ModelComponent>& model)
{
    Journal journal;
    // `model` is in execution order, then creation order.
    for (auto& c : model)
        if (c.Enabled && !c.Started) {
            c.Started = true;
            journal.push_back(c.Tag + ":Start");
        }
    for (auto& c : model) {
        if (!c.Started || !c.Enabled)
            continue;
        journal.push_back(c.Tag + ":Update");
        for (std::size_t other : c.Toggles)
            model[other].Enabled = !model[other].Enabled;
    }
    for (auto& c : model)
        if (c.Started && c.Enabled)
            journal.push_back(c.Tag + ":LateUpdate");
    return journal;
}

TEST_F(PhaseLists, RandomSwitchingFromInsideUpdatesMatchesAWalkOverEveryComponent)
{
    std::mt19937 rng(20240601);
    constexpr int Count = 24;
    std::vector<Scripted*> real;
    std::vector<ModelComponent> model;
    std::vector<int> orders;
    for (int i = 0; i < Count; ++i)
        orders.push_back(std::uniform_int_distribution(-1, 1)(rng));
    for (int i = 0; i < Count; ++i) {
        const std::string tag = "c" + std::to_string(i);
        real.push_back(&App().CreateGameObject(tag).AddComponent<Scripted>(j, tag, orders[static_cast<size_t>(i)]));
    }
    // The model lists them in execution order, creation order among equals.
    std::vector<int> sorted(Count);
    for (int i = 0; i < Count; ++i)
        sorted[static_cast<size_t>(i)] = i;
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return orders[static_cast<size_t>(a)] < orders[static_cast<size_t>(b)]; });
    std::vector<std::size_t> place(Count);
    for (std::size_t at = 0; at < sorted.size(); ++at) {
        place[static_cast<size_t>(sorted[at])] = at;
        ModelComponent modelled;
        modelled.Tag = "c" + std::to_string(sorted[at]);
        modelled.Order = orders[static_cast<size_t>(sorted[at])];
        model.push_back(modelled);
    }

    for (int frame = 0; frame < 40; ++frame) {
        // This frame's scripts: each component flips a few others (or itself) from its Update.
        for (int i = 0; i < Count; ++i) {
            std::vector<int> targets;
            const int flips = std::uniform_int_distribution(0, 2)(rng);
            for (int k = 0; k < flips; ++k)
                targets.push_back(std::uniform_int_distribution(0, Count - 1)(rng));
            auto& modelled = model[place[static_cast<size_t>(i)]];
            modelled.Toggles.clear();
            for (int t : targets)
                modelled.Toggles.push_back(place[static_cast<size_t>(t)]);
            real[static_cast<size_t>(i)]->OnUpdate = [&real, targets] {
                for (int t : targets)
                    real[static_cast<size_t>(t)]->SetEnabled(!real[static_cast<size_t>(t)]->Enabled());
            };
        }
        j.clear();
        Frames(1);
        ASSERT_EQ(j, ModelFrame(model)) << "frame " << frame;
    }
}

} // namespace
} // namespace civic::engine
