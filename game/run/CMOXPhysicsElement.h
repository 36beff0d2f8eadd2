// A game object with one sprite and one Box2D body: the sprite follows the
// body, the element answers the kind queries and receives its contacts after
// each world step. Elements register with the run controller while they live.
#pragma once

#include "game/run/CMOXNode.h"

#include <box2d/box2d.h>
#include <cstdint>
#include <string>

namespace eng {
class Sprite;
}
class CMOXPhysicsElementDelegate;

class CMOXPhysicsElement : public CMOXNode {
public:
    static CMOXPhysicsElement* create(eng::Sprite* sprite, b2Body* body);

    virtual eng::Sprite* getElementSprite() const { return ElementSprite; }
    virtual void setElementSprite(eng::Sprite* sprite) { ElementSprite = sprite; }
    virtual b2Body* getElementBody() const { return ElementBody; }
    virtual void setElementBody(b2Body* body);
    virtual CMOXPhysicsElement* getCollidedElement() const { return CollidedElement; }
    virtual void setCollidedElement(CMOXPhysicsElement* element) { CollidedElement = element; }
    virtual float getCollisionImpulse() const { return CollisionImpulse; }
    virtual void setCollisionImpulse(float impulse) { CollisionImpulse = impulse; }
    virtual b2Vec2 getCollisionPoint() const { return CollisionPoint; }
    virtual void setCollisionPoint(b2Vec2 point) { CollisionPoint = point; }
    virtual bool getCanUpdatePositions() const { return CanUpdatePositions; }
    virtual void setCanUpdatePositions(bool on) { CanUpdatePositions = on; }
    virtual bool getCollisionEnabled() const { return CollisionEnabled; }
    virtual void setCollisionEnabled(bool on);
    virtual CMOXPhysicsElementDelegate* getDelegate() const { return Delegate; }
    virtual void setDelegate(CMOXPhysicsElementDelegate* delegate) { Delegate = delegate; }
    virtual bool getFreezed() const { return Freezed; }
    virtual void setFreezed(bool frozen) { Freezed = frozen; }
    virtual int getElementType() const { return ElementType; }
    const std::string& getElementName() const { return elementName; }
    b2World* getWorld() const { return world; }

    virtual bool initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body);
    // Places the sprite on the body (after every world step).
    virtual void updatePositions();
    // Destroys the body and removes the sprite.
    virtual void destroyElement();
    // The run this element belongs to is going away with its world: forget
    // the controller and the body (the world destroys its bodies itself).
    void DetachFromRun();
    // A contact has been delivered; true asks for the element's destruction.
    virtual bool Collided() { return false; }
    virtual bool ContactBegan() { return false; }
    // Whether a contact with the character in pass-through mode stays solid.
    virtual bool WillCollide() { return true; }
    virtual void DisableCollission();
    virtual void EnableCollission();

    // The body's position in points, else the sprite's, else the no-position value.
    eng::Vec2 getPosition() const;

    virtual bool IsPhysicsElement() { return true; }
    virtual bool IsPlatform() { return false; }
    virtual bool IsCharacter() { return false; }
    virtual bool IsTile() { return false; }
    virtual bool IsAppearPlatform() { return false; }
    virtual bool IsDisappearPlatform() { return false; }
    virtual bool IsIntervalBlockerPlatform() { return false; }
    virtual bool IsBreakAwayPlatform() { return false; }
    virtual bool IsIcyPlatform() { return false; }
    virtual bool IsMovablePlatform() { return false; }
    virtual bool IsMuddyPlatform() { return false; }
    virtual bool IsConveyerBeltPlatform() { return false; }
    virtual bool IsTurboConveyerBeltPlatform() { return false; }
    virtual bool IsLadderPlatform() { return false; }
    virtual bool IsSecretTunnelPlatform() { return false; }
    virtual bool IsIcyTile() { return false; }
    virtual bool IsMuddyTile() { return false; }
    virtual bool IsSideWall() { return false; }
    virtual bool IsCoin() { return false; }
    virtual bool IsSlowDownBomb() { return false; }
    virtual bool IsMungoCharacter() { return false; }
    virtual bool IsRuskoCharacter() { return false; }
    virtual bool IsPipkinCharacter() { return false; }
    virtual bool IsHankCharacter() { return false; }
    virtual bool IsDottieCharacter() { return false; }
    virtual bool IsBarleyCharacter() { return false; }
    virtual bool IsNimboCharacter() { return false; }
    virtual bool IsBobbinCharacter() { return false; }
    virtual bool IsIntervalBlockerTile() { return false; }
    virtual bool IsUSDollar() { return false; }
    virtual bool IsTunnelPlatform() { return false; }
    virtual bool IsTunnelDoorPlatform() { return false; }
    virtual bool IsTunnelButtonPlatform() { return false; }
    virtual bool IsDuckyFloatItem() { return false; }
    virtual bool IsCollectableItem() { return false; }
    virtual bool IsGCoin() { return false; }
    virtual bool IsIceCube() { return false; }
    virtual bool IsAnchor() { return false; }
    virtual bool IsFoodItem() { return false; }
    virtual bool IsObstacle() { return false; }
    virtual bool IsBox() { return false; }
    virtual bool IsEnemy() { return false; }
    virtual bool IsTrap() { return false; }
    virtual bool IsLasagna() { return false; }
    virtual bool IsFireball() { return false; }

    // The value of a point that is not one (no body and no sprite).
    static constexpr float kNoPosition = 3.4028235e38f;

protected:
    // Takes the world and delegate of the current run controller and registers.
    CMOXPhysicsElement();
    ~CMOXPhysicsElement() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    eng::Sprite* ElementSprite = nullptr; // not retained: the scene graph owns it
    b2Body* ElementBody = nullptr;
    CMOXPhysicsElement* CollidedElement = nullptr;
    float CollisionImpulse = 0;
    b2Vec2 CollisionPoint{0, 0};
    bool CanUpdatePositions = true;
    bool CollisionEnabled = true;
    CMOXPhysicsElementDelegate* Delegate = nullptr;
    bool Freezed = false;
    b2World* world = nullptr;
    std::uint16_t savedCategory = 1, savedMask = 0xFFFF;
    std::int16_t savedGroup = 0;
    int ElementType = 0;
    std::string elementName = "PhysicsElement";

private:
    void copySavedFilter();
};
