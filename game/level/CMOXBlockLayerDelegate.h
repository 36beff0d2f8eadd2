// What the block layer asks of and reports to the run controller.
#pragma once

#include "engine/base/Geometry.h"
#include "game/app/CMOXTypes.h"

class CMOXBlockLayerDelegate {
public:
    virtual ~CMOXBlockLayerDelegate() = default;
    virtual void BlockLayerDidReachEndOfCheckPoint() = 0;
    virtual eng::Vec2 BlockLayerGetCharacterPosition() = 0;
    // The booster acting on the character (an EIngameItemType), 0 for none.
    virtual int BlockLayerGetItemAquiredByCharacter() = 0;
    virtual void BlockLayerStartedNewCheckpoint(ECheckPointType checkpoint, eng::Vec2 position) = 0;
    virtual void CharacterDidCompleteDailyChallengeWonCoins(int coins) = 0;
    virtual void CharacterDidCompleteDailyChallengeWonMystryBox(EMystryGiftType gift) = 0;
};
