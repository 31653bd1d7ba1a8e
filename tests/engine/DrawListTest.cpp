#include "engine/DrawList.hpp"

#include <gtest/gtest.h>

namespace civic::engine {
namespace {

void SampleFrame(DrawList& list, float x, std::string_view label)
{
    list.Begin(Color::Black());
    list.Fill({0, 0, 100, 100}, {0.2f, 0.3f, 0.4f, 1});
    list.Image("house", {x, 5, 20, 20}, Color::White(), {FillMethod::Horizontal, 0.5f, 0, true}, 0);
    list.FlippedImage("car", {1, 2, 3, 4}, Color::White(), 90, true, false);
    list.Clip(Rect{0, 0, 50, 50});
    list.Text(label, {0, 0, 50, 10}, TextStyle{});
    list.Clip(std::nullopt);
}

TEST(DrawList, EqualCallsMakeEqualFramesAndAnyDifferenceShows)
{
    DrawList a;
    DrawList b;
    EXPECT_FALSE(a.SameAs(b)) << "nothing recorded yet is no frame";
    SampleFrame(a, 10, "1,024");
    SampleFrame(b, 10, "1,024");
    EXPECT_TRUE(a.SameAs(b));

    // A move by one unit in the last place, the other zero, and one character of text all count.
    SampleFrame(b, 10.000001f, "1,024");
    EXPECT_FALSE(a.SameAs(b));
    SampleFrame(a, 0.0f, "1,024");
    SampleFrame(b, -0.0f, "1,024");
    EXPECT_FALSE(a.SameAs(b));
    SampleFrame(a, 10, "1,024");
    SampleFrame(b, 10, "1,025");
    EXPECT_FALSE(a.SameAs(b));

    SampleFrame(b, 10, "1,024");
    b.Fill({0, 0, 1, 1}, Color::White());
    EXPECT_FALSE(a.SameAs(b)) << "one call more";
    SampleFrame(b, 10, "1,024");
    b.Begin(Color::White());
    DrawList c;
    c.Begin(Color::Black());
    EXPECT_FALSE(b.SameAs(c)) << "another clear colour";
}

TEST(DrawList, ItKeepsWhatTheCallsWereGiven)
{
    DrawList list;
    SampleFrame(list, 10, "Buy");
    ASSERT_EQ(list.Commands().size(), 6u);
    EXPECT_EQ(list.TextOf(list.Commands()[1]), "house");
    EXPECT_EQ(list.TextOf(list.Commands()[2]), "car");
    EXPECT_TRUE(list.Commands()[3].Clipped);
    EXPECT_EQ(list.TextOf(list.Commands()[4]), "Buy");
    EXPECT_FALSE(list.Commands()[5].Clipped);
    list.Forget();
    EXPECT_FALSE(list.Begun());
}

} // namespace
} // namespace civic::engine
