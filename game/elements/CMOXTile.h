// One solid cell of a level block: a body and the cell's sprite. The tiles of
// a horizontal run belong to one platform, which gives them their behaviour;
// the tile kinds below only add what the character or the contacts ask of
// them.
#pragma once

#include "engine/base/Geometry.h"
#include "game/app/CMOXTypes.h"
#include "game/elements/CMOXObstacle.h"

#include <cfloat>

namespace eng {
class TMXLayer;
}
class CMOXBlock;
class CMOXPlatform;

class CMOXTile : public CMOXObstacle {
public:
    static CMOXTile* create();
    static CMOXTile* create(eng::Sprite* sprite, b2Body* body);

    bool initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body) override;

    virtual CMOXPlatform* getPlatform() const { return Platform; }
    virtual void setPlatform(CMOXPlatform* platform) { Platform = platform; }
    virtual eng::TMXLayer* getParentLayer() const { return ParentLayer; }
    virtual void setParentLayer(eng::TMXLayer* layer) { ParentLayer = layer; }
    virtual CMOXBlock* getParentMap() const { return ParentMap; }
    virtual void setParentMap(CMOXBlock* block) { ParentMap = block; }
    virtual eng::Vec2 getTileCoordinate() const { return TileCoordinate; }
    virtual void setTileCoordinate(eng::Vec2 cell) { TileCoordinate = cell; }
    virtual ETilePositionType getPosType() const { return PosType; }
    virtual void setPosType(ETilePositionType type) { PosType = type; }
    virtual eng::Vec2 getPreviousPositionBeforeMovingOffscreen() const { return PreviousPositionBeforeMovingOffscreen; }
    virtual void setPreviousPositionBeforeMovingOffscreen(eng::Vec2 p) { PreviousPositionBeforeMovingOffscreen = p; }
    virtual eng::Vec2 getAnchorpointForBody() const { return AnchorpointForBody; }
    virtual void setAnchorpointForBody(eng::Vec2 p) { AnchorpointForBody = p; }
    virtual bool getIsNormalPositionUpdate() const { return IsNormalPositionUpdate; }
    virtual void setIsNormalPositionUpdate(bool on) { IsNormalPositionUpdate = on; }
    virtual ETilePositionType getTilePositionTypeInPlatform() const { return TilePositionTypeInPlatform; }
    virtual void setTilePositionTypeInPlatform(ETilePositionType type) { TilePositionTypeInPlatform = type; }
    virtual bool getBoundToOtherPlatform() const { return BoundToOtherPlatform; }
    virtual void setBoundToOtherPlatform(bool bound) { BoundToOtherPlatform = bound; }
    // The left or right end of its platform.
    virtual bool IsEdgeTile();
    // An end tile away from the block's first and last column: the character
    // may slide off it.
    virtual bool IsPerspectiveEdge();

    // The sprite follows the body; a sprite still drawn in the tile map gets
    // the body's block-layer position converted into the block's space.
    void updatePositions() override;
    // Once: hides a sprite that belongs to the tile map (removes any other),
    // then destroys the body.
    void destroyElement() override;
    bool IsTile() override { return true; }
    // Clears the character bit from the mask of every fixture.
    void DisableCollisionWithCharacter() override;

protected:
    CMOXTile();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    // The block's tile size, or the game manager's when the tile has no block.
    eng::Size blockTileSize() const;
    // The sprite still lives in the tile map's layer (not moved to the block layer).
    bool spriteInTileMap() const;

    CMOXPlatform* Platform = nullptr;     // not retained: the platform owns its tiles
    eng::TMXLayer* ParentLayer = nullptr; // not retained
    CMOXBlock* ParentMap = nullptr;       // not retained
    eng::Vec2 TileCoordinate{0, 0};
    ETilePositionType PosType = TilePositionNone;
    eng::Vec2 PreviousPositionBeforeMovingOffscreen{FLT_MAX, FLT_MAX};
    eng::Vec2 AnchorpointForBody{FLT_MAX, FLT_MAX};
    bool IsNormalPositionUpdate = false;
    ETilePositionType TilePositionTypeInPlatform = TilePositionMiddle;
    bool BoundToOtherPlatform = false;
    // destroyElement has run.
    bool elementDestroyed = false;
};

class CMOXIcyTile : public CMOXTile {
public:
    static CMOXIcyTile* create();
    static CMOXIcyTile* create(eng::Sprite* sprite, b2Body* body);
    bool IsIcyTile() override { return true; }

protected:
    CMOXIcyTile();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

class CMOXMuddyTile : public CMOXTile {
public:
    static CMOXMuddyTile* create();
    static CMOXMuddyTile* create(eng::Sprite* sprite, b2Body* body);
    bool IsMuddyTile() override { return true; }

protected:
    CMOXMuddyTile();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

class CMOXIntervalBlockerTile : public CMOXTile {
public:
    static CMOXIntervalBlockerTile* create();
    static CMOXIntervalBlockerTile* create(eng::Sprite* sprite, b2Body* body);
    bool IsIntervalBlockerTile() override { return true; }

protected:
    CMOXIntervalBlockerTile();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

// A tile of a movable platform: a dynamic body welded to the platform's
// kinematic body. It meets neither side walls nor other movable tiles, and
// takes no part in the contacts itself.
class CMOXMovableTile : public CMOXTile {
public:
    static CMOXMovableTile* create();
    static CMOXMovableTile* create(eng::Sprite* sprite, b2Body* body);

    // Category 0x0020, mask 0xFFCF; remembers the body position in points.
    bool initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body) override;
    void updatePositions() override;
    bool Collided() override { return false; }
    void DisableCollisionWithCharacter() override {}

    virtual int getmDirectionOfMotion() const { return mDirectionOfMotion; }
    virtual void setmDirectionOfMotion(int direction) { mDirectionOfMotion = direction; }
    virtual void SetContinuousMotion(eng::Vec2 from, eng::Vec2 to, float speed);
    // The tile's own motion: it runs only after SetContinuousMotion, which no
    // reader calls; the tile moves with its platform's body.
    virtual void ApplyContinuousMotion();

    eng::Vec2 getInitialPosition() const { return initialPosition; }

protected:
    CMOXMovableTile();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    int mDirectionOfMotion = -1;
    bool canApplyMotion = false;
    float speed = 0;
    eng::Vec2 motionFrom{0, 0}, motionTo{0, 0};
    eng::Vec2 initialPosition{0, 0};
};
