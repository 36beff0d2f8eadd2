// What physics elements report to the run controller.
#pragma once

#include "engine/base/Geometry.h"

namespace eng {
// Forward declared only: nodes cross this interface by pointer and the vector by reference, so
// code that uses their members includes the headers itself.
class Node;
template <class T> class RefVector;
} // namespace eng

class CMOXPhysicsElement;

// Apart from the destructor the methods are pure, so an implementer that leaves one out stays
// abstract and cannot be created.
class CMOXPhysicsElementDelegate {
public:
    virtual ~CMOXPhysicsElementDelegate() = default;

    virtual void RegisterPhysicsElement(CMOXPhysicsElement* element) = 0;
    virtual void UnregisterPhysicsElement(CMOXPhysicsElement* element) = 0;
    virtual void HamsterBallShattered() = 0;
    virtual void FreezeScreenForDuration(float duration) = 0;
    // This and ScreenBurnerGetCharacterPosition are the two questions here, answered at once
    // through the return value; the other calls return nothing.
    virtual bool GetCanFreeze() = 0;
    virtual void ScheduleThunderBoltTimerWithDuration(float duration) = 0;
    virtual void ScheduleToyCarTimerWithDuration(float duration) = 0;
    virtual void StopAtomicBlastEffect() = 0;
    virtual void StopJetPackEffect() = 0;
    virtual void CharacterDidCollideWithEnemy() = 0;
    virtual void CharacterDidCollideWithTrap() = 0;
    virtual void CharacterDidTurn() = 0;
    virtual void CharacterDidCollectExtremePogoStick() = 0;
    virtual void CharacterDidCollectAnchor() = 0;
    virtual void CharacterDidCollectSuperman() = 0;
    virtual void CharacterDidActivateTunnel() = 0;
    virtual void CharacterDidCollectGiantBobbinCoin() = 0;
    // The position comes by value, so the receiver does not need the reporting element afterwards.
    virtual void CharacterDidCollectGiantBobbinCoinInPosition(eng::Vec2 position) = 0;
    virtual void ScreenBurnerDidChangeSpeedLevel(int level) = 0;
    virtual eng::Vec2 ScreenBurnerGetCharacterPosition() = 0;
    virtual void CharacterDidCollectedLasagna() = 0;
    virtual void CharacterDidCollectedBobbinCoin() = 0;
    virtual void CharacterDidCollectedGCoin() = 0;
    virtual void CharacterDidCollectedUSDollar() = 0;
    virtual void CharacterDidCollectedDuckyItem() = 0;
    virtual void CharacterDidCollectedJetPack() = 0;
    virtual void CharacterDidCollectedItem() = 0;
    virtual void CharacterDidCollectFoodItem(eng::Node* food) = 0;
    // Elements queued here are destroyed after the world step's dispatch.
    virtual void DestroyPhysicsElements(const eng::RefVector<eng::Node>& elements) = 0;
    // For a single node, which spares the caller building a vector.
    virtual void DestroyPhysicsElement(eng::Node* element) = 0;
};
