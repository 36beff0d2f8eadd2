// Wafer tiles that break half a second after the character touches them:
// the tiles go, a broken piece falls, and the platform is destroyed. Two
// protective bars beside a wide platform keep the character from slipping
// off its ends before it breaks.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXPlatform.h"

namespace eng {
class Animation;
class Animate;
} // namespace eng
class CMOXNode;

class CMOXBreakAwayPlatform : public CMOXPlatform {
public:
    static CMOXBreakAwayPlatform* create();
    static CMOXBreakAwayPlatform* create(eng::Sprite* sprite, b2Body* body);

    bool init() override;
    bool initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body) override;

    virtual bool getBreakTiles() const { return BreakTiles; }
    virtual void setBreakTiles(bool on) { BreakTiles = on; }

    // Hides the tiles, drops the falling piece and turns collisions off.
    void BreakTheTiles();
    // The falling piece is done: the platform goes after the step.
    void RemoveTileBody();

    void SetupPlatform() override;
    bool Collided() override;
    void EnableCollission() override;
    void DisableCollission() override;
    void destroyElement() override;
    void MoveObstacleOffScreen(bool animated) override;
    void MoveObstacleInsideScreen(bool animated) override;
    bool IsBreakAwayPlatform() override { return true; }

    const eng::RefVector<CMOXPlatform>& getProtectivePlatforms() const { return protectivePlatforms; }
    eng::Sprite* getFallingPiece() const { return fallingPiece.get(); }

protected:
    CMOXBreakAwayPlatform();
    ~CMOXBreakAwayPlatform() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool buildAnimation();
    // Builds what the touch and the break need, so that they allocate
    // nothing: the auxiliary node and its delayed call, the hidden falling
    // piece in its place and its fall.
    void prepareBreak();
    void stopPreparedActions();

    bool BreakTiles = false;
    eng::RefPtr<eng::Sprite> fallingPiece;
    eng::RefPtr<eng::Animation> breakAnimation;
    eng::RefPtr<eng::Animate> breakAnimate;
    eng::RefPtr<CMOXNode> auxiliaryNode;
    eng::RefVector<CMOXPlatform> protectivePlatforms;
    eng::RefPtr<eng::Action> auxiliaryAction;
    eng::RefPtr<eng::Sprite> preparedPiece;
    eng::RefPtr<eng::Action> preparedFall;
    bool breakPrepared = false;
};
