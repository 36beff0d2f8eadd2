// A character outside a run: a world of the test's own, a stand-in for the
// run controller as delegate, and access to the state the rules work on.
#pragma once

#include "engine/base/RefVector.h"
#include "engine/core/Node.h"
#include "engine/scene/Sprite.h"
#include "game/character/CMOXCharacters.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXPhysicsElementDelegate.h"
#include "tests/support/NullPhysicsElementDelegate.h"

#include <box2d/box2d.h>

namespace chartest {

// Records what the character tells the run.
class FakeRun : public NullPhysicsElementDelegate {
public:
    int turns = 0;
    bool frozen = false;

    void CharacterDidTurn() override { ++turns; }
    bool GetCanFreeze() override { return frozen; }
};

// One of the eight, built in the given world with the given delegate.
template <class Base> class InWorld : public Base {
public:
    InWorld(b2World* w, CMOXPhysicsElementDelegate* run)
    {
        this->world = w;
        this->Delegate = run;
    }
    // The test holds the only reference; release() deletes it.
    using CMOXCharacter::activeBooster;
    using CMOXCharacter::conveyorBoostLevel;
    using CMOXCharacter::conveyorDirection;
    using CMOXCharacter::conveyorSpeed;
    using CMOXCharacter::iceFactor;
    using CMOXCharacter::ladderEnd;
    using CMOXCharacter::ladderMode;
    using CMOXCharacter::ladderPhase;
    using CMOXCharacter::ladderStart;
    using CMOXCharacter::mudFactor;
    using CMOXCharacter::platformContact;
    using CMOXCharacter::state;
    using CMOXCharacter::surfaceType;
};

// A body of the character's size and density, for tests that bring their own.
inline b2Body* makeCharacterBody(b2World& world, b2Vec2 at)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1.3f, 2.4f);
    body->CreateFixture(&box, 2.5f);
    return body;
}

// A static box of half size (hw, hh) metres.
inline b2Body* makeStaticBox(b2World& world, b2Vec2 at, float hw, float hh)
{
    b2BodyDef def;
    def.position = at;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(hw, hh);
    body->CreateFixture(&box, 0);
    return body;
}

} // namespace chartest
