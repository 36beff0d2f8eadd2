// A crate placed on a platform: solid, it blocks the way. A superman flight,
// an anchor dive or Barley breaks it.
#pragma once

#include "game/elements/CMOXObstacle.h"

class CMOXBox : public CMOXObstacle {
public:
    // None when the picture is missing or there is no world to build in.
    static CMOXBox* create(eng::Vec2 position);
    virtual bool initWithPosition(eng::Vec2 position);

    bool Collided() override;
    bool IsBox() override { return true; }
    // The extreme pogo stick: no contacts and hidden, then back.
    void MoveObstacleOffScreen(bool animated) override;
    void MoveObstacleInsideScreen(bool animated) override;

protected:
    CMOXBox();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool bumped = false; // the character has run into it once
};
