// The electric trap: a sensor that catches the character for a moment and
// is gone. Its flicker is decoration only; it catches in every phase.
#pragma once

#include "game/elements/CMOXObstacle.h"

class CMOXTrap : public CMOXObstacle {
public:
    static CMOXTrap* create(eng::Vec2 position);
    virtual bool initWithPosition(eng::Vec2 position);

    bool Collided() override;
    bool IsTrap() override { return true; }
    void MoveObstacleOffScreen(bool animated) override;
    void MoveObstacleInsideScreen(bool animated) override;

protected:
    CMOXTrap();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};
