// The walls left and right of the play area. Movable tiles pass them.
#pragma once

#include "game/run/CMOXPhysicsElement.h"

class CMOXSideWall : public CMOXPhysicsElement {
public:
    static CMOXSideWall* create();
    static CMOXSideWall* create(eng::Sprite* sprite, b2Body* body);

    // Category 0x0010, mask 0xFFFF.
    bool initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body) override;
    bool IsSideWall() override { return true; }

protected:
    CMOXSideWall();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};
