/*
 * Drops a burning picture with a small sensor body and decides what its contact with the character
 * does. The picture hangs in a container, which serves as the element's sprite and outlives the
 * body. initWithPosition builds the pictures, the flicker and the burst once; after the element
 * has been destroyed, Rearm gives the same object a new body and resets its state. Collided shows
 * the burst beside the container.
 */
#include "game/elements/CMOXFireball.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Animate.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/character/CMOXCharacter.h"
#include "game/elements/CMOXHazardSupport.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXRunTally.h"

CMOXFireball::CMOXFireball()
{
    ElementType = 38;
    elementName = "Firefall";
}

CMOXFireball* CMOXFireball::create(eng::Vec2 position)
{
    auto* fireball = new CMOXFireball();
    return autoreleasedOrNone(fireball, fireball->initWithPosition(position));
}

b2Body* CMOXFireball::createBody(eng::Vec2 position) const
{
    if (!world || !flame)
        return nullptr;
    const eng::Size size = flame->getContentSize();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(position.x / PTM, position.y / PTM);
    def.gravityScale = 0.6f;
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half extents, so the box covers 22% of the picture's width and half its
    // height: 22 by 100 points for a 100 by 200 picture.
    box.SetAsBox(0.11f * size.width / PTM, 0.25f * size.height / PTM);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.2f;
    fixture.isSensor = true;
    body->CreateFixture(&fixture);
    return body;
}

bool CMOXFireball::initWithPosition(eng::Vec2 position)
{
    flame = eng::Sprite::create(kPicture);
    container = eng::Sprite::create();
    if (!flame || !container || !world)
        return false;
    const eng::Size size = flame->getContentSize();
    container->setContentSize(size);
    flame->setPosition(size.width / 2, 0.7f * size.height);
    container->addChild(flame);
    container->setPosition(position);
    b2Body* body = createBody(position);
    if (!initWithSpriteAndBody(container.get(), body)) {
        world->DestroyBody(body);
        ElementBody = nullptr;
        return false;
    }
    ApplyHazardFilter(this);
    // Four frames at 1/12 s make a loop of a third of a second. If a frame is missing, the
    // fireball falls with its still picture.
    if (eng::Animate* frames = AnimateFrames("objects/obstacles/fireball_%d.png", 1, 4, 1.0f / 12)) {
        flicker = eng::RepeatForever::create(frames);
        flame->runAction(flicker.get());
    }
    burst = CreateExplodingRing();
    return true;
}

bool CMOXFireball::Rearm(eng::Vec2 position)
{
    if (ElementBody || !container)
        return false;
    // Made before any state is touched, so a failure leaves the fireball as it was and Rearm can
    // be tried again.
    b2Body* body = createBody(position);
    if (!body)
        return false;
    Destroyed = false;
    CollidedElement = nullptr;
    CollisionEnabled = true;
    container->setPosition(position);
    container->setRotation(0);
    container->setVisible(true);
    ElementSprite = container.get();
    ElementBody = body;
    // The new body has nothing of the old one's setup, so the back pointer, bullet flag and filter
    // are put on again. The full mask must come before ApplyHazardFilter, which narrows it.
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    body->SetBullet(true);
    assignCategoryAndMaskToBody(body, CollisionCategory::Obstacle, 0xFFFF);
    ApplyHazardFilter(this);
    if (flicker) {
        // The same flicker action is run again, so it must first be off the flame.
        flame->stopAllActions();
        flame->runAction(flicker.get());
    }
    // The burst of the last fall is used again once it has finished.
    if (!burst || burst->getParent())
        burst = CreateExplodingRing();
    return true;
}

bool CMOXFireball::Collided()
{
    CMOXPhysicsElement* other = CollidedElement;
    if (!other || !other->IsCharacter())
        return false;
    if (other->IsBarleyCharacter())
        return true;
    // A refused bomb effect means the character is protected: no hit is counted and no burst is
    // shown.
    if (!static_cast<CMOXCharacter*>(other)->StartBombEffect())
        return false;
    CMOXRunTally::shared().countHazard(CMOXRunTally::HazardFireball);
    if (ElementSprite && ElementSprite->getParent()) {
        if (burst && !burst->getParent()) {
            // The burst becomes a sibling of the container, so the container's position can be
            // used as it is and the burst does not depend on the container staying.
            burst->setPosition(ElementSprite->getPosition());
            burst->resetSystem();
            ElementSprite->getParent()->addChild(burst.get(), 10);
        }
    }
    return true;
}

void CMOXFireball::MoveObstacleOffScreen(bool)
{
    MoveHazardOffScreen(this, true);
}

void CMOXFireball::MoveObstacleInsideScreen(bool)
{
    MoveHazardOffScreen(this, false);
}
