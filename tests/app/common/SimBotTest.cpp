#include "app/common/SimBot.hpp"

#include <gtest/gtest.h>

#include <vector>

using civic::app::SimBot;

namespace {

SimBot::Offer Offer(double cost, double gain) { return {.Cost = cost, .Gain = gain}; }

/// What the bot chose, told apart by price; 0 means it chose to wait.
double ChosenCost(const std::vector<SimBot::Offer>& offers, double cash, double incomePerMinute)
{
    return SimBot::Choose(offers, cash, incomePerMinute).Cost;
}

TEST(SimBot, TakesTheBestRatedOfferItCanAfford)
{
    EXPECT_EQ(ChosenCost({Offer(100, 10), Offer(50, 10), Offer(200, 10)}, 150, 1), 50);
}

TEST(SimBot, SavesForABetterOfferItEarnsSoon)
{
    // The better offer is 60 short; 20 a minute earns that in 3 minutes, inside the horizon.
    EXPECT_EQ(ChosenCost({Offer(10, 1), Offer(100, 50)}, 40, 20), 0);
}

TEST(SimBot, TakesWhatItCanAffordWhenSavingWouldTakeTooLong)
{
    // 60 short at 1 a minute is an hour away.
    EXPECT_EQ(ChosenCost({Offer(10, 1), Offer(100, 50)}, 40, 1), 10);
}

TEST(SimBot, EqualRatingsGoToTheCheaperOffer)
{
    EXPECT_EQ(ChosenCost({Offer(200, 20), Offer(100, 10)}, 500, 1), 100);
}

TEST(SimBot, OffersThatAddNothingAreStillTakenWhenNothingElseIs)
{
    EXPECT_EQ(ChosenCost({Offer(30, 0)}, 40, 0), 30);
    EXPECT_EQ(ChosenCost({}, 40, 0), 0);
}

} // namespace
