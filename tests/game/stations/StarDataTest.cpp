#include "game/stations/StarData.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace civic::game {
namespace {

TEST(StarData, CountOfZeroOrLessReadsAsOneAndStaysRepaired)
{
    const struct {
        int Stored;
        int Read;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {5, 5}};
    for (const auto& c : cases) {
        StarData star(kit::GUID("5b000000000000000000000000000001"), StarRewardType::Gem, "reward_gem", c.Stored);
        EXPECT_EQ(star.RewardCount(), c.Read) << c.Stored;
        EXPECT_EQ(star.RewardCount(), c.Read) << "a second read sees the repaired count";
    }
}

TEST(StarData, DefaultsToOneGem)
{
    StarData star;
    EXPECT_EQ(star.RewardType(), StarRewardType::Gem);
    EXPECT_EQ(star.RewardCount(), 1);
    EXPECT_EQ(star.RewardIcon(), "");
    star.SetRewardCount(4);
    EXPECT_EQ(star.GetRewardText(), "+4 Gem");
}

TEST(StarData, RewardTextFollowsTypeAndCount)
{
    const struct {
        StarRewardType Type;
        int Count;
        std::string Text;
    } cases[] = {
        {StarRewardType::Gem, 5, "+5 Gem"},
        {StarRewardType::Gem, 0, "+1 Gem"},
        {StarRewardType::StationSlot, 2, "+2 Stations"},
        {StarRewardType::x2Revenue, 1, "x2 Revenue"},
        {StarRewardType::x2Revenue, 3, "x2 Revenue"},
        {static_cast<StarRewardType>(7), 3, "+3 Unknown"},
        {static_cast<StarRewardType>(-1), -2, "+1 Unknown"},
    };
    for (const auto& c : cases) {
        const StarData star(kit::GUID(), c.Type, "", c.Count);
        EXPECT_EQ(star.GetRewardText(), c.Text);
    }
}

TEST(StarData, TheDesignersWordsReplaceTheStandardTextWithTheCountInPlace)
{
    EXPECT_EQ(StarData(kit::GUID(), StarRewardType::StationSlot, "", 1, "+{0} car and slot").GetRewardText(),
              "+1 car and slot");
    EXPECT_EQ(StarData(kit::GUID(), StarRewardType::Gem, "", 0, "{0} of {0} gems").GetRewardText(), "1 of 1 gems")
        << "every placeholder, with the repaired count";
    EXPECT_EQ(StarData(kit::GUID(), StarRewardType::x2Revenue, "", 12, "x2 revenue").GetRewardText(), "x2 revenue");
}

TEST(StarRewardType, NamesMatchTheContentFiles)
{
    for (auto type : {StarRewardType::Gem, StarRewardType::StationSlot, StarRewardType::x2Revenue})
        EXPECT_EQ(ParseStarRewardType(ToString(type)), type);
    EXPECT_EQ(ToString(StarRewardType::x2Revenue), "x2Revenue");
    EXPECT_EQ(ParseStarRewardType("gem"), std::nullopt) << "names are exact";
    EXPECT_EQ(ToString(static_cast<StarRewardType>(9)), "");
}

} // namespace
} // namespace civic::game
