// A platform: the logical owner of a horizontal run of tiles (or of a
// ladder's cells). It gives its tiles a common kind, which the character asks
// for, takes over their contacts, and moves them off the screen and back for
// the extreme pogo stick. A platform made by the block reader has no body
// and no sprite of its own.
#pragma once

#include "engine/base/RefVector.h"
#include "game/elements/CMOXTile.h"

#include <string>

class CMOXItemPlaceHolder;

// 0: the tiles stay drawn in their tile-map layer; else the z-order at which
// the platform draws its tiles in the block layer.
using EPlatformOrderType = int;

class CMOXPlatform : public CMOXObstacle {
public:
    static CMOXPlatform* create();
    static CMOXPlatform* create(eng::Sprite* sprite, b2Body* body);

    bool init() override;
    // Also makes this element the body's user data.
    bool initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body) override;

    virtual const eng::RefVector<CMOXTile>& getTileElements() const { return TileElements; }
    // Replaces the tiles (left to right) and makes this platform their owner.
    virtual void setTileElements(const eng::RefVector<CMOXTile>& tiles);
    virtual EPlatformOrderType getPlatformOrder() const { return PlatformOrder; }
    virtual void setPlatformOrder(EPlatformOrderType order) { PlatformOrder = order; }
    virtual eng::Vec2 getPreviousPositionBeforeMovingOffscreen() const { return PreviousPositionBeforeMovingOffscreen; }
    virtual void setPreviousPositionBeforeMovingOffscreen(eng::Vec2 p) { PreviousPositionBeforeMovingOffscreen = p; }
    virtual bool getBusyWithAction() const { return BusyWithAction; }
    virtual void setBusyWithAction(bool busy) { BusyWithAction = busy; }
    // Collisions and position updates back on for the platform and its tiles.
    virtual void EnableCollisionsForTilesAndPlatform();
    // Both off, for a platform on its way off the screen.
    virtual void DisableCollicionsForTilesAndPlatforms();
    // The first tile's sprite position; the FLT_MAX pair without one.
    virtual eng::Vec2 GetPlatformPositionWithinBlock();
    // The item places the platform offers (ladders); none for the others.
    virtual eng::RefVector<CMOXItemPlaceHolder> GetSpawnPositions();
    // Once the tiles are placed: draw order and end-tile marking.
    virtual void SetupPlatform();
    // The first tile's cell; the FLT_MAX pair without tiles.
    virtual eng::Vec2 GetCoordinate();

    // Destroys the tiles, then the platform's own body and sprite.
    void destroyElement() override;
    // A mud platform squelches.
    bool Collided() override;
    void EnableCollission() override;
    void DisableCollission() override;
    bool IsPlatform() override { return true; }
    void MoveObstacleOffScreen(bool animated) override;
    void MoveObstacleInsideScreen(bool animated) override;
    // A platform lets its tiles decide.
    void DisableCollisionWithCharacter() override {}

    // Signed x distance of the last move off the screen.
    float getOffscreenOffset() const { return offscreenOffset; }

protected:
    CMOXPlatform();
    ~CMOXPlatform() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    // The first tile's block, when it has one.
    CMOXBlock* firstBlock() const;
    // The block's tile size (the game manager's without a block).
    eng::Size tileSize() const;
    // The node tiles' pictures are drawn in: the parent of the first tile's
    // block (the block layer), else the parent of the first tile's sprite.
    eng::Node* blockLayerNode() const;
    // The z-order of the first tile's block, 0 without one.
    int blockZOrder() const;
    // Moves a node by (dx, 0): over |dx| / 500 s when animated, else at once.
    static void slideNode(eng::Node* node, float dx, bool animated);
    // The width of the screen the platform's block is laid out for (the
    // visible width without a block).
    float screenWidth() const;
    // A picture of the loaded sheets, else the image file of that name; none
    // (logged) when neither exists.
    static eng::Sprite* createPicture(const std::string& name);
    // A point of the sprite's parent in the space of the block layer.
    eng::Vec2 toBlockLayer(const eng::Sprite* sprite, eng::Vec2 point) const;

    // The mud squelch under the character that touches the platform now.
    void SquelchUnderCharacter(CMOXPhysicsElement* character);

    eng::RefVector<CMOXTile> TileElements;
    EPlatformOrderType PlatformOrder = 0;
    // The frame of the character's last contact (0: never), to tell a new
    // landing from a contact that goes on.
    unsigned long lastCharacterContactFrame = 0;
    eng::Vec2 PreviousPositionBeforeMovingOffscreen{0, 0};
    bool BusyWithAction = false;
    float offscreenOffset = 0;
};

// Mud: the character slows down on it.
class CMOXMuddyPlatform : public CMOXPlatform {
public:
    static CMOXMuddyPlatform* create();
    static CMOXMuddyPlatform* create(eng::Sprite* sprite, b2Body* body);
    bool IsMuddyPlatform() override { return true; }

protected:
    CMOXMuddyPlatform();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

// Ice: the character slides on it.
class CMOXIcyPlatform : public CMOXPlatform {
public:
    static CMOXIcyPlatform* create();
    static CMOXIcyPlatform* create(eng::Sprite* sprite, b2Body* body);
    bool IsIcyPlatform() override { return true; }

protected:
    CMOXIcyPlatform();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};
