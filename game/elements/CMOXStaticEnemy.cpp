/*
 * Sets up a swirling black hole as a fixed sensor and sorts its contacts. Collided returns true
 * for a dive or barley contact; an exposed character is reported to the delegate instead, and the
 * hole stays. The two move methods share one helper and ignore their animated argument.
 */
#include "game/elements/CMOXStaticEnemy.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXHazardSupport.h"
#include "game/run/CMOXPhysicsElementDelegate.h"
#include "game/run/CMOXRunTally.h"

CMOXStaticEnemy::CMOXStaticEnemy()
{
    ElementType = 36;
    elementName = "Enemy";
}

CMOXStaticEnemy* CMOXStaticEnemy::create(eng::Vec2 position)
{
    auto* enemy = new CMOXStaticEnemy();
    return autoreleasedOrNone(enemy, enemy->initWithPosition(position));
}

bool CMOXStaticEnemy::initWithPosition(eng::Vec2 position)
{
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("black_hole_enemy_1.png");
    if (!sprite || !world)
        return false;
    sprite->setPosition(position);
    // A quarter of the width is half the picture's own radius, so a touch at the picture's rim
    // does not count yet. As a sensor the body reports contacts without pushing anything.
    b2Body* body =
        CreateCircleBody(world, position, sprite->getContentSize().width / 4, b2_staticBody, /*sensor=*/true);
    if (!initWithSpriteAndBody(sprite, body)) {
        world->DestroyBody(body);
        ElementBody = nullptr;
        return false;
    }
    ApplyHazardFilter(this);
    // Without the frames the hole simply keeps its first picture.
    if (eng::Animate* swirl = AnimateFrames("black_hole_enemy_%d.png", 1, 3, 0.1f))
        sprite->runAction(eng::RepeatForever::create(swirl));
    return true;
}

bool CMOXStaticEnemy::Collided()
{
    switch (ClassifyHazardContact(CollidedElement)) {
    case HazardContact::Dive:
    case HazardContact::Barley:
        return true;
    case HazardContact::Exposed:
        // Counted once: the hole stays, and so may the contact.
        if (!caught)
            CMOXRunTally::shared().countHazard(CMOXRunTally::HazardBlackHole);
        caught = true;
        // Outside the check on caught, so the delegate hears of each exposed contact, although the
        // tally counts only the first.
        if (Delegate)
            Delegate->CharacterDidCollideWithEnemy();
        return false;
    case HazardContact::Protected:
    case HazardContact::NotCharacter:
        return false;
    }
    return false;
}

void CMOXStaticEnemy::MoveObstacleOffScreen(bool)
{
    MoveHazardOffScreen(this, true);
}

void CMOXStaticEnemy::MoveObstacleInsideScreen(bool)
{
    MoveHazardOffScreen(this, false);
}
