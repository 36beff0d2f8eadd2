// The black hole: a sensor that swallows the character and stays where it is.
#pragma once

#include "game/elements/CMOXObstacle.h"

class CMOXStaticEnemy : public CMOXObstacle {
public:
    static CMOXStaticEnemy* create(eng::Vec2 position);
    virtual bool initWithPosition(eng::Vec2 position);

    bool Collided() override;
    bool IsEnemy() override { return true; }
    void MoveObstacleOffScreen(bool animated) override;
    void MoveObstacleInsideScreen(bool animated) override;

protected:
    CMOXStaticEnemy();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool caught = false; // it has caught the character once
};
