// A fireball dropping from the top of the screen under light gravity. On the
// character it bursts and slows it down for a while, unless a booster or a
// gadget protects it (then it falls on); Barley simply breaks it. A fireball
// that has gone can be sent down again (the spawner reuses them).
#pragma once

#include "engine/base/RefPtr.h"
#include "game/elements/CMOXObstacle.h"

namespace eng {
class Action;
class ParticleSystem;
} // namespace eng

class CMOXFireball : public CMOXObstacle {
public:
    static constexpr const char* kPicture = "objects/obstacles/fireball_1.png";

    static CMOXFireball* create(eng::Vec2 position);
    virtual bool initWithPosition(eng::Vec2 position);
    // A fireball that has been destroyed falls again from `position` with a
    // new body; false while it is still in the world, or without a world.
    bool Rearm(eng::Vec2 position);

    bool Collided() override;
    bool IsFireball() override { return true; }
    void MoveObstacleOffScreen(bool animated) override;
    void MoveObstacleInsideScreen(bool animated) override;

protected:
    CMOXFireball();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    b2Body* createBody(eng::Vec2 position) const;

    eng::RefPtr<eng::Sprite> container;     // kept for the next fall
    eng::RefPtr<eng::Sprite> flame;         // the picture inside it
    eng::RefPtr<eng::Action> flicker;       // the flame's loop
    eng::RefPtr<eng::ParticleSystem> burst; // made ready before it is needed
};
