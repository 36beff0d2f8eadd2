/*
 * Builds a static Box2D body to match a sprite and decides what a contact with it means. The
 * shared hazard helpers set the collision filter, classify the contact and take the box off screen
 * and back, so little state is kept here beyond whether it has been bumped.
 */
#include "game/elements/CMOXBox.h"

#include "engine/scene/Sprite.h"
#include "game/elements/CMOXHazardSupport.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXRunTally.h"

CMOXBox::CMOXBox()
{
    ElementType = 35;
    elementName = "Box";
}

CMOXBox* CMOXBox::create(eng::Vec2 position)
{
    auto* box = new CMOXBox();
    return autoreleasedOrNone(box, box->initWithPosition(position));
}

bool CMOXBox::initWithPosition(eng::Vec2 position)
{
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("static_box.png");
    if (!sprite || !world)
        return false;
    sprite->setPosition(position);
    // Two tiles wide and 1.6 tiles high, as the picture.
    const float w = CMOXGameManager::sharedGameManager()->getTileSize().width;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(position.x / PTM, position.y / PTM);
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape shape;
    // SetAsBox takes half extents: with a tile 32 wide, w and 0.8 w give a box of 64 by 51.2,
    // scaled to metres by PTM.
    shape.SetAsBox(w / PTM, 0.8f * w / PTM);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = 0.2f;
    body->CreateFixture(&fixture);
    if (!initWithSpriteAndBody(sprite, body)) {
        world->DestroyBody(body);
        // The pointer is cleared with the body, or the failed box would keep one to freed memory.
        ElementBody = nullptr;
        return false;
    }
    ApplyHazardFilter(this);
    return true;
}

bool CMOXBox::Collided()
{
    switch (ClassifyHazardContact(CollidedElement)) {
    case HazardContact::Dive:
    case HazardContact::Barley:
        return true;
    case HazardContact::Exposed:
    case HazardContact::Protected:
        // Contacts can repeat while the character pushes against the box, so the tally counts the
        // first alone.
        if (!bumped) {
            bumped = true;
            CMOXRunTally::shared().countHazard(CMOXRunTally::HazardBox);
        }
        return false;
    case HazardContact::NotCharacter:
        return false;
    }
    return false;
}

void CMOXBox::MoveObstacleOffScreen(bool)
{
    MoveHazardOffScreen(this, true);
}

void CMOXBox::MoveObstacleInsideScreen(bool)
{
    MoveHazardOffScreen(this, false);
}
