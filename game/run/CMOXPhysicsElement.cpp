/*
 * Ties one sprite and one Box2D body to an element of the current run. Construction registers the
 * element with the run controller and destruction unregisters it, unless DetachFromRun has cleared
 * the delegate first. The body's user data points back to the element, while updatePositions
 * copies the body's place and angle to the sprite. Switching collisions off and on relies on a
 * saved copy of the body's filter.
 */
#include "game/run/CMOXPhysicsElement.h"

#include "engine/scene/Sprite.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXPhysicsElementDelegate.h"

#include <cmath>

CMOXPhysicsElement::CMOXPhysicsElement()
{
    // Elements belong to the run on screen: its world, and its controller as
    // the delegate that keeps the list of live elements.
    if (CMOXGameLayer* run = CMOXGameManager::sharedGameManager()->getGameLayer()) {
        world = run->getPhysicsWorld();
        Delegate = run;
    }
    if (Delegate)
        Delegate->RegisterPhysicsElement(this);
}

CMOXPhysicsElement::~CMOXPhysicsElement()
{
    if (Delegate)
        Delegate->UnregisterPhysicsElement(this);
}

CMOXPhysicsElement* CMOXPhysicsElement::create(eng::Sprite* sprite, b2Body* body)
{
    auto* e = new CMOXPhysicsElement();
    // The constructor has already registered the element, so deleting it here also takes it off
    // the delegate's list.
    if (!e->initWithSpriteAndBody(sprite, body)) {
        delete e;
        return nullptr;
    }
    e->autorelease();
    return e;
}

void CMOXPhysicsElement::copySavedFilter()
{
    if (!ElementBody || !ElementBody->GetFixtureList())
        return;
    // Only the first fixture in the list is read; its filter stands for the whole body.
    const b2Filter& f = ElementBody->GetFixtureList()->GetFilterData();
    savedCategory = f.categoryBits;
    savedMask = f.maskBits;
    savedGroup = f.groupIndex;
}

bool CMOXPhysicsElement::initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body)
{
    if (!CMOXNode::init())
        return false;
    ElementSprite = sprite;
    ElementBody = body;
    if (body) {
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
        body->SetBullet(true);
        copySavedFilter();
    }
    return true;
}

void CMOXPhysicsElement::setElementBody(b2Body* body)
{
    ElementBody = body;
    if (body) {
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
        copySavedFilter();
    }
}

eng::Vec2 CMOXPhysicsElement::getPosition() const
{
    if (ElementBody) {
        const b2Vec2& p = ElementBody->GetPosition();
        return {p.x * PTM, p.y * PTM};
    }
    if (ElementSprite)
        return ElementSprite->getPosition();
    return {kNoPosition, kNoPosition};
}

void CMOXPhysicsElement::updatePositions()
{
    if (!ElementBody || !ElementSprite || !CanUpdatePositions)
        return;
    const b2Vec2& p = ElementBody->GetPosition();
    ElementSprite->setPosition(p.x * PTM, p.y * PTM);
    // Box2D angles are counterclockwise radians and sprite rotation is clockwise degrees, hence
    // the minus: a quarter turn of pi/2 becomes -90.
    ElementSprite->setRotation(-ElementBody->GetAngle() * 180.0f / static_cast<float>(M_PI));
}

void CMOXPhysicsElement::setCollisionEnabled(bool on)
{
    if (on)
        EnableCollission();
    else
        DisableCollission();
}

void CMOXPhysicsElement::DisableCollission()
{
    // A second call must stop here, or copySavedFilter would overwrite the saved filter with the
    // disabled one.
    if (!ElementBody || !CollisionEnabled)
        return;
    CollisionEnabled = false;
    copySavedFilter();
    disableCollisionForBody(ElementBody);
}

void CMOXPhysicsElement::EnableCollission()
{
    if (!ElementBody || CollisionEnabled)
        return;
    CollisionEnabled = true;
    assignCategoryAndMaskToBody(ElementBody, savedCategory, savedMask);
}

void CMOXPhysicsElement::DetachFromRun()
{
    // With no delegate, the destructor skips unregistering from a controller that may be gone.
    Delegate = nullptr;
    world = nullptr;
    ElementBody = nullptr;
    CollidedElement = nullptr;
}

void CMOXPhysicsElement::destroyElement()
{
    if (ElementBody) {
        // Cleared first because DestroyBody ends the body's contacts, and a contact listener could
        // still reach this element through the pointer. Nulling both members afterwards makes a
        // repeated call harmless.
        ElementBody->GetUserData().pointer = 0;
        if (b2World* w = ElementBody->GetWorld())
            w->DestroyBody(ElementBody);
        ElementBody = nullptr;
    }
    if (ElementSprite) {
        ElementSprite->removeFromParentAndCleanup(true);
        ElementSprite = nullptr;
    }
}
