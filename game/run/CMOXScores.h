// The record of the run being played (or the last one): distances, what was
// collected and used, a few flags and marks. One per process: the run fills
// it, the end of the run writes it into the profile, and the screens after
// the run read it until the next run resets it.
#pragma once

#include "engine/core/Node.h"
#include "game/app/CMOXTypes.h"

// An accessor pair per field, named as the record's readers call them.
#define CMOX_SCORE_FIELD(type, name)                                                                                   \
public:                                                                                                                \
    virtual type get##name() const                                                                                     \
    {                                                                                                                  \
        return name;                                                                                                   \
    }                                                                                                                  \
    virtual void set##name(type value)                                                                                 \
    {                                                                                                                  \
        name = value;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    type name = type();

class CMOXScores : public eng::Node {
public:
    // Created and initialised on first use; lives until the process ends.
    static CMOXScores* getSharedScores();
    // Drops the shared record (tests start each case with a fresh one).
    static void purgeSharedScores();
    bool init() override;
    // Zeroes every field but IsEndless. Called once per run by its start.
    virtual void reset();
    // The run's score: in Endless mode ten per metre and twenty per lasagna,
    // in Arcade mode the metres.
    int getScore(EGameModes mode) const;

    CMOX_SCORE_FIELD(int, Distance)             // run metres including the start checkpoint's
    CMOX_SCORE_FIELD(int, CurrentDistance)      // run metres fallen in this run
    CMOX_SCORE_FIELD(int, CurrentLevelDistance) // the same value
    CMOX_SCORE_FIELD(int, NumberOfCoins)        // cookies
    CMOX_SCORE_FIELD(int, Lasagnas)
    CMOX_SCORE_FIELD(int, NumberOfRevivals)
    CMOX_SCORE_FIELD(int, NumberOfGCoins) // free-spin coins
    CMOX_SCORE_FIELD(int, NumberOfJetpacksUsed)
    CMOX_SCORE_FIELD(int, NumberOfUSDollar)
    CMOX_SCORE_FIELD(int, NumberOfSecretTunnels)
    CMOX_SCORE_FIELD(int, NumberOfSupermans)
    CMOX_SCORE_FIELD(int, NumberOfGravityBelts)
    CMOX_SCORE_FIELD(int, NumberOfDailyChallengeWon)
    CMOX_SCORE_FIELD(int, DistanceItemCollected)  // Distance at the last booster
    CMOX_SCORE_FIELD(int, DistanceCoinCollected)  // Distance at the first cookie
    CMOX_SCORE_FIELD(int, DistanceCharacterBurnt) // Distance when the fire caught the character
    CMOX_SCORE_FIELD(int, HighScore)              // best Endless score, from the profile
    CMOX_SCORE_FIELD(int, PreviousScore)          // the score stored for the run before
    CMOX_SCORE_FIELD(int, MaxDailyChallengeWon)
    CMOX_SCORE_FIELD(bool, DidCollectCoin)
    CMOX_SCORE_FIELD(bool, DidCollectItem)
    CMOX_SCORE_FIELD(bool, DidBurn)
    CMOX_SCORE_FIELD(int, CurrentHighScore) // rank 1 to 3 reached in the top-three table, 0 if none
    CMOX_SCORE_FIELD(bool, IsEndless)       // true from creation; reset leaves it

protected:
    CMOXScores() = default;
    ~CMOXScores() override = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

#undef CMOX_SCORE_FIELD
