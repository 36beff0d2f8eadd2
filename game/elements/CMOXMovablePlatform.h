// A platform that slides left and right across the screen: a kinematic body
// carries the tiles through weld joints, an empty container sprite carries
// their pictures. Two movable platforms in one row move as a pair whose ends
// reach past the screen, so only the gap between them travels.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXPlatform.h"

class CMOXNode;

class CMOXMovablePlatform : public CMOXPlatform {
public:
    static CMOXMovablePlatform* create();
    static CMOXMovablePlatform* create(eng::Sprite* sprite, b2Body* body);

    bool init() override;
    bool initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body) override;

    // -1 moving left, +1 moving right.
    virtual int getmDirectionOfMotion() const { return mDirectionOfMotion; }
    virtual void setmDirectionOfMotion(int direction) { mDirectionOfMotion = direction; }
    virtual bool getCanApplyMotion() const { return CanApplyMotion; }
    virtual void setCanApplyMotion(bool on) { CanApplyMotion = on; }
    virtual bool getIsRowMovable() const { return IsRowMovable; }
    virtual void setIsRowMovable(bool on) { IsRowMovable = on; }
    // The right platform of a row pair (set on the left one).
    virtual CMOXMovablePlatform* getParentRowPlaform() const { return ParentRowPlaform; }
    virtual void setParentRowPlaform(CMOXMovablePlatform* parent) { ParentRowPlaform = parent; }
    // The left platform of a row pair (set on the right one).
    virtual CMOXMovablePlatform* getChildRowPlatform() const { return ChildRowPlatform; }
    virtual void setChildRowPlatform(CMOXMovablePlatform* child) { ChildRowPlatform = child; }
    // One frame of motion: turn at the borders, keep the speed.
    virtual void ApplyContinuousMotion();
    // Stores the points and the speed (points per second) and starts the motion.
    virtual void SetContinuousMotion(eng::Vec2 from, eng::Vec2 to, float speed);

    // Bouncing off another platform is allowed again.
    void SetProcessCollision(float dt = 0);

    void SetupPlatform() override;
    void updatePositions() override;
    bool Collided() override;
    bool WillCollide() override;
    void destroyElement() override;
    void MoveObstacleOffScreen(bool animated) override;
    void MoveObstacleInsideScreen(bool animated) override;
    bool IsMovablePlatform() override { return true; }

    float getSpeed() const { return speed; }
    bool getExtendedToLeft() const { return extendedToLeft; }
    bool getProcessCollision() const { return processCollision; }
    eng::Vec2 getStartPosition() const { return startPosition; }

protected:
    CMOXMovablePlatform();
    ~CMOXMovablePlatform() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    void prepareTimer();
    void extendRow();
    void buildBodyAndContainer();
    void stopBodies();

    int mDirectionOfMotion = -1;
    bool CanApplyMotion = false;
    float speed = 0;
    eng::Vec2 motionFrom{0, 0}, motionTo{0, 0};
    bool IsRowMovable = false;
    CMOXMovablePlatform* ParentRowPlaform = nullptr; // not retained: the block owns both
    CMOXMovablePlatform* ChildRowPlatform = nullptr; // not retained
    bool extendedToLeft = false;
    bool processCollision = true;
    CMOXPhysicsElement* lastCollidedElement = nullptr; // not retained
    eng::Vec2 startPosition{0, 0};
    eng::Vec2 leftEnd{0, 0}, rightEnd{0, 0};
    eng::RefPtr<CMOXNode> timerNode;
    // The container sprite holding the tile pictures; the block layer owns it.
    eng::RefPtr<eng::Sprite> container;
};
