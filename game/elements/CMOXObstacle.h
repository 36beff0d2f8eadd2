// The base of everything solid in a run's level: platforms, their tiles and
// the hazards. An obstacle's fixtures collide with everything; a superman or
// anchor dive destroys the obstacles the character touches.
#pragma once

#include "game/run/CMOXPhysicsElement.h"

class CMOXObstacle : public CMOXPhysicsElement {
public:
    static CMOXObstacle* create();
    static CMOXObstacle* create(eng::Sprite* sprite, b2Body* body);

    bool init() override;
    // Gives every fixture category 0x0002 and mask 0xFFFF and keeps that
    // filter as the one restored after collisions were disabled.
    bool initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body) override;
    // False once destroyed; a character in a superman or anchor dive
    // destroys the obstacle (after the step) and passes.
    bool WillCollide() override;
    bool IsObstacle() override { return true; }

    // The extreme pogo stick slides the level's obstacles off the screen
    // sideways and back. Nothing moves in the base.
    virtual void MoveObstacleOffScreen(bool animated) { (void)animated; }
    virtual void MoveObstacleInsideScreen(bool animated) { (void)animated; }
    // The edge rule of the contact listener lets the character slide off.
    virtual void DisableCollisionWithCharacter() {}

    // Set once the element is on its way out; it then takes part in no
    // further contact.
    bool getDestroyed() const { return Destroyed; }
    void setDestroyed(bool destroyed) { Destroyed = destroyed; }

protected:
    CMOXObstacle();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    // The active booster of the collided element when it is the character,
    // else 0.
    int collidedCharacterBooster() const;

    bool Destroyed = false;
};

// The body of every create(sprite, body): the object built by `new` is
// returned autoreleased when `initialised`, else released (none).
template <class T> T* autoreleasedOrNone(T* object, bool initialised)
{
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}
