/*
 * Builds a meal as a picture with a static round sensor in the physics world, and reports its
 * catch to the delegate. The name chooses the picture, so it has to be set before the
 * initialisation runs.
 */
#include "game/items/CMOXFoodItem.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXPhysicsElementDelegate.h"

CMOXFoodItem::CMOXFoodItem()
{
    ElementType = 33;
    elementName = "FoodItem";
}

CMOXFoodItem* CMOXFoodItem::create(eng::Vec2 position, const std::string& name, EFoodItemType type)
{
    auto* food = new CMOXFoodItem();
    food->foodName = name;
    food->FooItemType = type;
    if (!food->initWithPosition(position)) {
        food->release();
        return nullptr;
    }
    food->autorelease();
    return food;
}

bool CMOXFoodItem::initWithPosition(eng::Vec2 position)
{
    if (!world)
        return false;
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(foodName + ".png");
    if (!sprite)
        return false;
    sprite->setPosition(position);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(position.x / PTM, position.y / PTM);
    b2Body* body = world->CreateBody(&def);
    b2CircleShape circle;
    // The circle covers three quarters of the picture's width: 80 points wide gives a radius of 30
    // points, divided by PTM for the physics world.
    circle.m_radius = 0.75f * sprite->getContentSize().width / 2 / PTM;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 0.2f;
    // A sensor reports the contact without pushing the character.
    fixture.isSensor = true;
    body->CreateFixture(&fixture);
    if (!initWithSpriteAndBody(sprite, body)) {
        // Without this the body would stay in the world with no meal belonging to it.
        world->DestroyBody(body);
        return false;
    }
    assignCategoryAndMaskToBody(body, CollisionCategory::Collectable, CollisionCategory::Character);
    setElementBody(body);
    return true;
}

bool CMOXFoodItem::Collided()
{
    if (IsCollected || !CollidedElement || !CollidedElement->IsCharacter())
        return false;
    // Set before the delegate is told, so a further contact is refused above and the meal counts
    // once.
    IsCollected = true;
    if (Delegate)
        Delegate->CharacterDidCollectFoodItem(this);
    return true;
}
