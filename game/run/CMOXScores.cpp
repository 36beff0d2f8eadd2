/*
 * Keeps the one shared run record: it is created on first request, zeroed between runs and turned
 * into a score by game mode.
 */
#include "game/run/CMOXScores.h"

#include <algorithm>
#include <climits>

namespace {
CMOXScores* g_shared = nullptr;
}

CMOXScores* CMOXScores::getSharedScores()
{
    if (!g_shared) {
        g_shared = new CMOXScores();
        g_shared->init();
    }
    return g_shared;
}

void CMOXScores::purgeSharedScores()
{
    if (g_shared) {
        CMOXScores* s = g_shared;
        // Cleared before the release, so that nothing running during destruction can fetch the
        // dying record.
        g_shared = nullptr;
        s->release();
    }
}

bool CMOXScores::init()
{
    if (!eng::Node::init())
        return false;
    reset();
    // Set after reset, which would otherwise carry over the field's initial false.
    IsEndless = true;
    return true;
}

void CMOXScores::reset()
{
    const bool endless = IsEndless;
    Distance = CurrentDistance = CurrentLevelDistance = 0;
    NumberOfCoins = Lasagnas = NumberOfRevivals = NumberOfGCoins = 0;
    NumberOfJetpacksUsed = NumberOfUSDollar = NumberOfSecretTunnels = NumberOfSupermans = 0;
    NumberOfGravityBelts = NumberOfDailyChallengeWon = 0;
    DistanceItemCollected = DistanceCoinCollected = DistanceCharacterBurnt = 0;
    HighScore = PreviousScore = MaxDailyChallengeWon = 0;
    DidCollectCoin = DidCollectItem = DidBurn = false;
    CurrentHighScore = 0;
    IsEndless = endless;
}

int CMOXScores::getScore(EGameModes mode) const
{
    // With 150 metres and 3 lasagnas, Endless gives 1500 + 60 = 1560 and Arcade 150. The wider
    // type keeps the product from overflowing before the clamp.
    long long score = CurrentDistance;
    if (mode == GameModeEndless)
        score = score * 10 + static_cast<long long>(Lasagnas) * 20;
    return static_cast<int>(std::clamp<long long>(score, INT_MIN, INT_MAX));
}
