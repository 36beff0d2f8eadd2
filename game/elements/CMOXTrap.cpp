/*
 * Sets up a static circular sensor under a flickering sprite and turns a contact with it into a
 * hazard result. Collided leaves the judging of the contact to ClassifyHazardContact and then only
 * maps its answer to a return value, counting and reporting the exposed case. Moving on and off
 * the screen goes through the hazard helper MoveHazardOffScreen.
 */
#include "game/elements/CMOXTrap.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXHazardSupport.h"
#include "game/run/CMOXPhysicsElementDelegate.h"
#include "game/run/CMOXRunTally.h"

CMOXTrap::CMOXTrap()
{
    ElementType = 37;
    elementName = "Traps";
}

CMOXTrap* CMOXTrap::create(eng::Vec2 position)
{
    auto* trap = new CMOXTrap();
    return autoreleasedOrNone(trap, trap->initWithPosition(position));
}

bool CMOXTrap::initWithPosition(eng::Vec2 position)
{
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("electric_trap_on.png");
    if (!sprite || !world)
        return false;
    sprite->setPosition(position);
    b2Body* body =
        CreateCircleBody(world, position, sprite->getContentSize().width / 4, b2_staticBody, /*sensor=*/true);
    // The body already exists in the world at this point, so a failed init has to destroy it and
    // clear ElementBody, or the pointer would dangle.
    if (!initWithSpriteAndBody(sprite, body)) {
        world->DestroyBody(body);
        ElementBody = nullptr;
        return false;
    }
    ApplyHazardFilter(this);
    // Quick, slow, quick twice, slow twice, quick once more, then still.
    auto pair = [](float delay) { return AnimateFramePair("electric_trap_on.png", "electric_trap_off.png", delay); };
    eng::FiniteTimeAction* steps[] = {pair(0.05f), pair(0.2f), pair(0.05f), pair(0.05f),
                                      pair(0.2f),  pair(0.2f), pair(0.05f)};
    // One missing frame pair drops the whole flicker, while the trap itself stays usable.
    bool complete = true;
    for (eng::FiniteTimeAction* step : steps)
        complete = complete && step;
    if (complete)
        sprite->runAction(eng::RepeatForever::create(eng::Sequence::create(
            steps[0], steps[1], steps[2], steps[3], steps[4], steps[5], steps[6], eng::DelayTime::create(2.0f))));
    return true;
}

bool CMOXTrap::Collided()
{
    // Dive and Barley give true without being counted or reported; Exposed is tallied first and
    // then reported.
    switch (ClassifyHazardContact(CollidedElement)) {
    case HazardContact::Dive:
    case HazardContact::Barley:
        return true;
    case HazardContact::Exposed:
        CMOXRunTally::shared().countHazard(CMOXRunTally::HazardTrap);
        if (Delegate)
            Delegate->CharacterDidCollideWithTrap();
        return true;
    case HazardContact::Protected:
    case HazardContact::NotCharacter:
        return false;
    }
    return false;
}

void CMOXTrap::MoveObstacleOffScreen(bool)
{
    MoveHazardOffScreen(this, true);
}

void CMOXTrap::MoveObstacleInsideScreen(bool)
{
    MoveHazardOffScreen(this, false);
}
