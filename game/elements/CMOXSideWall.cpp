/*
 * Builds a side wall around a given sprite and body. Its mask accepts every category, but Box2D
 * needs both fixtures to agree, so a movable tile, whose mask 0xFFCF lacks the wall's bit 0x0010,
 * still passes through.
 */
#include "game/elements/CMOXSideWall.h"

#include "game/elements/CMOXObstacle.h"
#include "game/run/CMOXCollisionFunctions.h"

CMOXSideWall::CMOXSideWall()
{
    ElementType = 6;
    elementName = "SideWall";
}

CMOXSideWall* CMOXSideWall::create()
{
    return eng::createAutoreleased<CMOXSideWall>();
}

CMOXSideWall* CMOXSideWall::create(eng::Sprite* sprite, b2Body* body)
{
    auto* wall = new CMOXSideWall();
    return autoreleasedOrNone(wall, wall->initWithSpriteAndBody(sprite, body));
}

bool CMOXSideWall::initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body)
{
    if (!CMOXPhysicsElement::initWithSpriteAndBody(sprite, body))
        return false;
    if (body) {
        assignCategoryAndMaskToBody(body, CollisionCategory::SideWall, 0xFFFF);
        setElementBody(body);
    }
    return true;
}
