/*
 * Gives solid elements their collision filter and decides whether a contact with the character
 * counts. WillCollide looks at the booster of the collided character: a superman or anchor dive
 * hands the obstacle to the delegate for removal and refuses the contact, while other contacts go
 * through.
 */
#include "game/elements/CMOXObstacle.h"

#include "game/character/CMOXCharacter.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXPhysicsElementDelegate.h"

CMOXObstacle::CMOXObstacle()
{
    ElementType = 34;
    elementName = "Obstacle";
}

CMOXObstacle* CMOXObstacle::create()
{
    return eng::createAutoreleased<CMOXObstacle>();
}

CMOXObstacle* CMOXObstacle::create(eng::Sprite* sprite, b2Body* body)
{
    auto* obstacle = new CMOXObstacle();
    return autoreleasedOrNone(obstacle, obstacle->initWithSpriteAndBody(sprite, body));
}

bool CMOXObstacle::init()
{
    return CMOXPhysicsElement::init();
}

bool CMOXObstacle::initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body)
{
    if (!CMOXPhysicsElement::initWithSpriteAndBody(sprite, body))
        return false;
    if (body) {
        assignCategoryAndMaskToBody(body, CollisionCategory::Obstacle, 0xFFFF);
        // Keep the obstacle filter as the one collisions come back to.
        setElementBody(body);
    }
    return true;
}

bool CMOXObstacle::WillCollide()
{
    if (Destroyed)
        return false;
    const int booster = collidedCharacterBooster();
    if (booster == ItemSuperman || booster == ItemAnchor) {
        if (Delegate)
            Delegate->DestroyPhysicsElement(this);
        // Set at once, whatever the delegate does, so later contacts are refused by the test at
        // the top and removal is not requested twice.
        Destroyed = true;
        return false;
    }
    return true;
}

int CMOXObstacle::collidedCharacterBooster() const
{
    if (!CollidedElement || !CollidedElement->IsCharacter())
        return 0;
    // The cast is valid only because IsCharacter was tested first.
    return static_cast<const CMOXCharacter*>(CollidedElement)->getActiveBooster();
}
