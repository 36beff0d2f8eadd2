// A run controller stand-in for element tests: hears every report and does
// nothing with it. Tests derive from it and keep what they check.
#pragma once

#include "engine/base/RefVector.h"
#include "engine/core/Node.h"
#include "game/run/CMOXPhysicsElementDelegate.h"

// Gives every callback an empty body, or a fixed answer where a value is returned, and holds no
// state of its own. A derived test overrides just the calls it wants to observe and need not call
// back into this class. Because each method is marked override, a changed signature in the base
// stops the build here.
class NullPhysicsElementDelegate : public CMOXPhysicsElementDelegate {
public:
    // The pointer is dropped, so a test that needs the element later must keep it itself.
    void RegisterPhysicsElement(CMOXPhysicsElement*) override {}
    void UnregisterPhysicsElement(CMOXPhysicsElement*) override {}
    void HamsterBallShattered() override {}
    void FreezeScreenForDuration(float) override {}
    // A test of behaviour that depends on freezing being allowed must override this to return
    // true.
    bool GetCanFreeze() override { return false; }
    void ScheduleThunderBoltTimerWithDuration(float) override {}
    void ScheduleToyCarTimerWithDuration(float) override {}
    void StopAtomicBlastEffect() override {}
    void StopJetPackEffect() override {}
    void CharacterDidCollideWithEnemy() override {}
    void CharacterDidCollideWithTrap() override {}
    void CharacterDidTurn() override {}
    void CharacterDidCollectExtremePogoStick() override {}
    void CharacterDidCollectAnchor() override {}
    void CharacterDidCollectSuperman() override {}
    void CharacterDidActivateTunnel() override {}
    void CharacterDidCollectGiantBobbinCoin() override {}
    // Does not forward to the version without a position, so a test counting both must override
    // both.
    void CharacterDidCollectGiantBobbinCoinInPosition(eng::Vec2) override {}
    void ScreenBurnerDidChangeSpeedLevel(int) override {}
    // Fixed at the origin wherever a test puts its character: an element at {3, 4} measures a
    // distance of 5.
    eng::Vec2 ScreenBurnerGetCharacterPosition() override { return {0, 0}; }
    void CharacterDidCollectedLasagna() override {}
    void CharacterDidCollectedBobbinCoin() override {}
    void CharacterDidCollectedGCoin() override {}
    void CharacterDidCollectedUSDollar() override {}
    void CharacterDidCollectedDuckyItem() override {}
    void CharacterDidCollectedJetPack() override {}
    void CharacterDidCollectedItem() override {}
    void CharacterDidCollectFoodItem(eng::Node*) override {}
    // The listed nodes stay as they are, and the single-node call below is not made for them.
    void DestroyPhysicsElements(const eng::RefVector<eng::Node>&) override {}
    void DestroyPhysicsElement(eng::Node*) override {}
};
