/*
 * Implements the tiles that platforms are made of: plain, icy, muddy, interval blocker and movable
 * ones. The kinds differ mostly in their type number, while the movable tile adds its own
 * collision filter, picture placement and steady sideways motion. A tile's picture may belong to a
 * tile-map layer or stand on its own, which matters when it is destroyed. Bodies live in the space
 * of the block layer, so updatePositions converts their position into the block's space unless
 * IsNormalPositionUpdate leaves the work to the base class.
 */
#include "game/elements/CMOXTile.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/TMXLayer.h"
#include "game/level/CMOXBlock.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"

#include <cmath>

namespace {

float degreesOf(const b2Body* body)
{
    // Box2D turns counter-clockwise in radians, sprites clockwise in degrees, hence the sign: a
    // body angle of pi / 2 gives -90.
    return -body->GetAngle() * 180.0f / static_cast<float>(M_PI);
}

// A point of the block layer (the block's parent) in the block's own space.
eng::Vec2 blockLayerToBlock(const CMOXBlock* block, eng::Vec2 p)
{
    if (!block)
        return p;
    return block->getParentToNodeTransform().apply(p);
}

} // namespace

// --- CMOXTile ----------------------------------------------------------------

CMOXTile::CMOXTile()
{
    ElementType = 2;
    elementName = "Tile";
}

CMOXTile* CMOXTile::create()
{
    return eng::createAutoreleased<CMOXTile>();
}

CMOXTile* CMOXTile::create(eng::Sprite* sprite, b2Body* body)
{
    auto* tile = new CMOXTile();
    return autoreleasedOrNone(tile, tile->initWithSpriteAndBody(sprite, body));
}

bool CMOXTile::initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body)
{
    if (!CMOXObstacle::initWithSpriteAndBody(sprite, body))
        return false;
    if (body)
        setElementBody(body);
    return true;
}

eng::Size CMOXTile::blockTileSize() const
{
    // The block knows its tile size best, then the layer; the game manager's size serves a tile
    // that has neither yet.
    if (ParentMap)
        return ParentMap->getTileSize();
    if (ParentLayer)
        return ParentLayer->getMapTileSize();
    return CMOXGameManager::sharedGameManager()->getTileSize();
}

bool CMOXTile::spriteInTileMap() const
{
    return ElementSprite && ParentLayer && ElementSprite->getParent() == ParentLayer;
}

bool CMOXTile::IsEdgeTile()
{
    return TilePositionTypeInPlatform == TilePositionLeft || TilePositionTypeInPlatform == TilePositionRight;
}

// True for an end tile that lies inside the block rather than at its border. In a block 10 columns
// wide, a left end in column 3 qualifies, but one in column 0 or 9 does not. With neither map nor
// layer lastColumn stays -1, so the right border cannot be recognised.
bool CMOXTile::IsPerspectiveEdge()
{
    if (!IsEdgeTile())
        return false;
    const int column = static_cast<int>(TileCoordinate.x);
    int lastColumn = -1;
    if (ParentMap)
        lastColumn = static_cast<int>(ParentMap->getMapSize().width) - 1;
    else if (ParentLayer)
        lastColumn = static_cast<int>(ParentLayer->getLayerSize().width) - 1;
    return column != 0 && column != lastColumn;
}

void CMOXTile::updatePositions()
{
    if (!ElementBody || !ElementSprite || !CanUpdatePositions)
        return;
    if (IsNormalPositionUpdate) {
        CMOXPhysicsElement::updatePositions();
        return;
    }
    const b2Vec2& p = ElementBody->GetPosition();
    // With an unscaled block whose origin is at (0, 480), a body at pixel (100, 500) puts the
    // picture at (100, 20). Without a block the point is used unchanged.
    ElementSprite->setPosition(blockLayerToBlock(ParentMap, {p.x * PTM, p.y * PTM}));
    ElementSprite->setRotation(degreesOf(ElementBody));
}

void CMOXTile::destroyElement()
{
    // A second call does nothing, so the platform and others may both ask for the tile's
    // destruction.
    if (elementDestroyed)
        return;
    elementDestroyed = true;
    Destroyed = true;
    // A picture of the tile map stays with the map: it is only hidden.
    if (spriteInTileMap()) {
        ElementSprite->setVisible(false);
        // Dropped before the base class runs, so that its clean-up cannot reach a picture the map
        // still owns.
        ElementSprite = nullptr;
    }
    CMOXPhysicsElement::destroyElement();
}

void CMOXTile::DisableCollisionWithCharacter()
{
    UpdateMaskBitForCollisionDisabling(ElementBody, CollisionCategory::Character);
}

// --- Tile kinds --------------------------------------------------------------

CMOXIcyTile::CMOXIcyTile()
{
    // The icy tile shares the name "Tile" with the plain one, so only the type number, 11 against
    // 2, tells them apart here.
    ElementType = 11;
    elementName = "Tile";
}

CMOXIcyTile* CMOXIcyTile::create()
{
    return eng::createAutoreleased<CMOXIcyTile>();
}

CMOXIcyTile* CMOXIcyTile::create(eng::Sprite* sprite, b2Body* body)
{
    auto* tile = new CMOXIcyTile();
    return autoreleasedOrNone(tile, tile->initWithSpriteAndBody(sprite, body));
}

CMOXMuddyTile::CMOXMuddyTile()
{
    ElementType = 14;
    elementName = "muddy";
}

CMOXMuddyTile* CMOXMuddyTile::create()
{
    return eng::createAutoreleased<CMOXMuddyTile>();
}

CMOXMuddyTile* CMOXMuddyTile::create(eng::Sprite* sprite, b2Body* body)
{
    auto* tile = new CMOXMuddyTile();
    return autoreleasedOrNone(tile, tile->initWithSpriteAndBody(sprite, body));
}

CMOXIntervalBlockerTile::CMOXIntervalBlockerTile()
{
    ElementType = 4;
    elementName = "IntervalBlockerTile";
}

CMOXIntervalBlockerTile* CMOXIntervalBlockerTile::create()
{
    return eng::createAutoreleased<CMOXIntervalBlockerTile>();
}

CMOXIntervalBlockerTile* CMOXIntervalBlockerTile::create(eng::Sprite* sprite, b2Body* body)
{
    auto* tile = new CMOXIntervalBlockerTile();
    return autoreleasedOrNone(tile, tile->initWithSpriteAndBody(sprite, body));
}

// --- CMOXMovableTile -----------------------------------------------------------

CMOXMovableTile::CMOXMovableTile()
{
    ElementType = 3;
    elementName = "movebleTile";
}

CMOXMovableTile* CMOXMovableTile::create()
{
    return eng::createAutoreleased<CMOXMovableTile>();
}

CMOXMovableTile* CMOXMovableTile::create(eng::Sprite* sprite, b2Body* body)
{
    auto* tile = new CMOXMovableTile();
    return autoreleasedOrNone(tile, tile->initWithSpriteAndBody(sprite, body));
}

bool CMOXMovableTile::initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body)
{
    if (!CMOXTile::initWithSpriteAndBody(sprite, body))
        return false;
    if (body) {
        // Replaces whatever filter the base setup left. 0xFFCF clears the bits 0x0010 and 0x0020;
        // the first is the side wall's category, which lets the tile move past the walls.
        assignCategoryAndMaskToBody(body, CollisionCategory::MovableTile, 0xFFCF);
        setElementBody(body);
        // Kept in pixels, not in Box2D's metres.
        initialPosition = {body->GetPosition().x * PTM, body->GetPosition().y * PTM};
    }
    return true;
}

void CMOXMovableTile::updatePositions()
{
    if (!ElementBody || !ElementSprite || !CanUpdatePositions)
        return;
    if (IsNormalPositionUpdate) {
        CMOXTile::updatePositions();
        return;
    }
    // The body sits at the cell's centre; the picture is placed by its corner.
    const b2Vec2& p = ElementBody->GetPosition();
    const eng::Size tile = blockTileSize();
    // Half a tile is taken off after the conversion, because the offset belongs to the block's
    // space. With 32-pixel tiles, a centre at (100, 20) puts the corner at (84, 4).
    ElementSprite->setPosition(blockLayerToBlock(ParentMap, {p.x * PTM, p.y * PTM}) -
                               eng::Vec2(tile.width / 2, tile.height / 2));
    ElementSprite->setRotation(degreesOf(ElementBody));
}

// Only stores the motion; the body moves once ApplyContinuousMotion is called, which does nothing
// before this has set canApplyMotion.
void CMOXMovableTile::SetContinuousMotion(eng::Vec2 from, eng::Vec2 to, float motionSpeed)
{
    motionFrom = from;
    motionTo = to;
    speed = motionSpeed;
    canApplyMotion = true;
}

void CMOXMovableTile::ApplyContinuousMotion()
{
    if (!canApplyMotion || !ElementBody)
        return;
    // The speed is in pixels per second and becomes metres here; the direction gives the sign. A
    // speed of 64 with direction -1 yields -64 / PTM.
    const float wanted = speed / PTM * static_cast<float>(mDirectionOfMotion);
    const b2Vec2 v = ElementBody->GetLinearVelocity();
    // Writes only when a contact or a new direction has changed the sideways speed, and leaves the
    // vertical speed as it is.
    if (v.x != wanted)
        ElementBody->SetLinearVelocity(b2Vec2(wanted, v.y));
}
