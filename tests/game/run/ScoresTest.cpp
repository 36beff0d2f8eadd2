/*
 * Dirties the shared scores, checks that reset() clears the run's values but leaves the Endless
 * flag as set, then purges the object so that the next getSharedScores() starts with Endless on
 * again.
 */
#include "game/run/CMOXScores.h"

#include <gtest/gtest.h>

TEST(Scores, ResetZeroesTheRunButKeepsTheMode)
{
    CMOXScores* s = CMOXScores::getSharedScores();
    EXPECT_TRUE(s->getIsEndless());
    s->setIsEndless(false);
    s->setDistance(1234);
    s->setNumberOfCoins(50);
    s->setDidBurn(true);
    s->setCurrentHighScore(2);
    s->reset();
    EXPECT_EQ(s->getDistance(), 0);
    EXPECT_EQ(s->getNumberOfCoins(), 0);
    EXPECT_FALSE(s->getDidBurn());
    EXPECT_EQ(s->getCurrentHighScore(), 0);
    EXPECT_FALSE(s->getIsEndless());
    CMOXScores::purgeSharedScores();
    EXPECT_TRUE(CMOXScores::getSharedScores()->getIsEndless());
    CMOXScores::purgeSharedScores();
}
