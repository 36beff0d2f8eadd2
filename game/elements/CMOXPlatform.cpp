/*
 * Handles a platform as a group of tiles: it links them to itself, switches their collisions,
 * slides them off the screen and back, and destroys them with it. Most geometry comes from the
 * first and last entries of TileElements, so the list has to run from left to right. A slide out
 * disables collisions and saves each tile's position; the slide back uses those positions and
 * enables collisions at its end. Mud and ice at the bottom reuse all this under their own type
 * numbers.
 */
#include "game/elements/CMOXPlatform.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXSoundManager.h"
#include "game/level/CMOXBlock.h"
#include "game/level/CMOXItemPlaceHolder.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"

#include <cfloat>
#include <cmath>

namespace {
// Points per second of every slide off the screen and back.
constexpr float kSlideSpeed = 500.0f;
} // namespace

CMOXPlatform::CMOXPlatform()
{
    ElementType = 5;
    elementName = "Platform";
}

CMOXPlatform::~CMOXPlatform()
{
    // Tiles point back to their platform. The link is cleared only if it still leads here, since a
    // tile may have been given to another platform in the meantime.
    for (CMOXTile* tile : TileElements)
        if (tile->getPlatform() == this)
            tile->setPlatform(nullptr);
}

CMOXPlatform* CMOXPlatform::create()
{
    return eng::createAutoreleased<CMOXPlatform>();
}

CMOXPlatform* CMOXPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}

bool CMOXPlatform::init()
{
    return CMOXObstacle::init();
}

bool CMOXPlatform::initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body)
{
    if (!CMOXObstacle::initWithSpriteAndBody(sprite, body))
        return false;
    // The pointer is converted to CMOXPhysicsElement before it becomes an integer, so whoever
    // reads it must cast it back to that same type and not to CMOXPlatform.
    if (body)
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(static_cast<CMOXPhysicsElement*>(this));
    return true;
}

void CMOXPlatform::setTileElements(const eng::RefVector<CMOXTile>& tiles)
{
    // The old tiles are released before the new ones are linked, so a tile found in both lists
    // ends up linked. An empty list simply unlinks all tiles, as destroyElement does.
    for (CMOXTile* tile : TileElements)
        if (tile->getPlatform() == this)
            tile->setPlatform(nullptr);
    TileElements = tiles;
    for (CMOXTile* tile : TileElements)
        tile->setPlatform(this);
}

// --- Helpers -------------------------------------------------------------------

CMOXBlock* CMOXPlatform::firstBlock() const
{
    return TileElements.empty() ? nullptr : TileElements.front()->getParentMap();
}

eng::Size CMOXPlatform::tileSize() const
{
    if (CMOXBlock* block = firstBlock())
        return block->getTileSize();
    return CMOXGameManager::sharedGameManager()->getTileSize();
}

eng::Node* CMOXPlatform::blockLayerNode() const
{
    // The block's parent comes first; the first tile's sprite serves when there is no block or it
    // has no parent. The result can be null, so callers must check it.
    if (CMOXBlock* block = firstBlock())
        if (block->getParent())
            return block->getParent();
    if (!TileElements.empty())
        if (eng::Sprite* sprite = TileElements.front()->getElementSprite())
            return sprite->getParent();
    return nullptr;
}

int CMOXPlatform::blockZOrder() const
{
    CMOXBlock* block = firstBlock();
    return block ? block->getZOrder() : 0;
}

float CMOXPlatform::screenWidth() const
{
    if (CMOXBlock* block = firstBlock())
        if (block->getScreenWidth() > 0)
            return block->getScreenWidth();
    return eng::Director::getInstance()->getVisibleSize().width;
}

eng::Sprite* CMOXPlatform::createPicture(const std::string& name)
{
    // Pictures come from the loaded sheets; a separate image file of the
    // same name serves when no sheet has the frame.
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().findSpriteFrame(name))
        return eng::Sprite::createWithSpriteFrame(frame);
    return eng::Sprite::create(name);
}

eng::Vec2 CMOXPlatform::toBlockLayer(const eng::Sprite* sprite, eng::Vec2 point) const
{
    eng::Node* layer = blockLayerNode();
    const eng::Node* from = sprite ? sprite->getParent() : nullptr;
    // A sprite's position is given in its parent's space, so the point passes through world space
    // to reach the layer. It stays as it is when both spaces are the same or one is unknown.
    if (!layer || !from || from == layer)
        return point;
    return layer->convertToNodeSpace(from->convertToWorldSpace(point));
}

void CMOXPlatform::slideNode(eng::Node* node, float dx, bool animated)
{
    if (!node)
        return;
    // The speed is fixed and the time follows from the distance: 250 points take 0.5 s. The
    // absolute value keeps the duration positive for slides to the left.
    if (animated)
        node->runAction(eng::MoveBy::create(std::fabs(dx) / kSlideSpeed, {dx, 0}));
    else
        node->setPosition(node->getPosition() + eng::Vec2(dx, 0));
}

// --- Collisions ------------------------------------------------------------------

void CMOXPlatform::EnableCollisionsForTilesAndPlatform()
{
    setCanUpdatePositions(true);
    setCollisionEnabled(true);
    BusyWithAction = false;
    for (CMOXTile* tile : TileElements) {
        tile->setCanUpdatePositions(true);
        tile->setCollisionEnabled(true);
    }
}

void CMOXPlatform::DisableCollicionsForTilesAndPlatforms()
{
    setCollisionEnabled(false);
    setCanUpdatePositions(false);
    // The busy mark also makes a movable row pair wait while its left platform is away.
    BusyWithAction = true;
    for (CMOXTile* tile : TileElements) {
        tile->setCollisionEnabled(false);
        tile->setCanUpdatePositions(false);
    }
}

void CMOXPlatform::EnableCollission()
{
    for (CMOXTile* tile : TileElements)
        tile->EnableCollission();
    CMOXObstacle::EnableCollission();
}

void CMOXPlatform::DisableCollission()
{
    for (CMOXTile* tile : TileElements)
        tile->DisableCollission();
    CMOXObstacle::DisableCollission();
}

bool CMOXPlatform::Collided()
{
    if (!Destroyed && IsMuddyPlatform() && CollidedElement && CollidedElement->IsCharacter())
        SquelchUnderCharacter(CollidedElement);
    return false;
}

void CMOXPlatform::SquelchUnderCharacter(CMOXPhysicsElement* character)
{
    // A touching character is reported every step. The squelch goes with
    // landing in the mud and with walking across it, one voice at a time:
    // a character standing still stays quiet once its squelch is over.
    constexpr float kSteppingSpeed = 0.1f; // m/s
    // The added 1 keeps the stored value from being 0, which stands for no contact so far.
    const unsigned long frame = eng::Director::getInstance()->getTotalFrames() + 1;
    // Contact on the frame before, or earlier in this same frame, is not a landing. After a
    // contact stored as 101, frame 102 continues it, while 103 means a frame without contact and
    // counts as a new landing.
    const bool landed = lastCharacterContactFrame == 0 || frame > lastCharacterContactFrame + 1;
    lastCharacterContactFrame = frame;
    const b2Body* body = character->getElementBody();
    // The absolute value covers walking both ways; a character without a body counts as standing
    // still.
    const bool stepping = body && std::fabs(body->GetLinearVelocity().x) > kSteppingSpeed;
    if (landed || stepping)
        CMOXSoundManager::ShredSoundManager()->PlaySoundEffectIfEnded(AudioStickyFloor);
}

// --- Queries ---------------------------------------------------------------------

eng::Vec2 CMOXPlatform::GetPlatformPositionWithinBlock()
{
    // FLT_MAX marks a platform without a position. That includes one whose first tile has given up
    // its sprite, as the tiles of a movable platform do in set-up.
    if (TileElements.empty() || !TileElements.front()->getElementSprite())
        return {FLT_MAX, FLT_MAX};
    return TileElements.front()->getElementSprite()->getPosition();
}

eng::RefVector<CMOXItemPlaceHolder> CMOXPlatform::GetSpawnPositions()
{
    return {};
}

eng::Vec2 CMOXPlatform::GetCoordinate()
{
    if (TileElements.empty())
        return {FLT_MAX, FLT_MAX};
    return TileElements.front()->getTileCoordinate();
}

// --- Set-up and destruction ----------------------------------------------------------

void CMOXPlatform::SetupPlatform()
{
    if (PlatformOrder != 0) {
        // Draw the tiles in the block layer at the platform's order, above
        // the platforms sharing the row.
        for (CMOXTile* tile : TileElements) {
            eng::Sprite* old = tile->getElementSprite();
            if (!old)
                continue;
            eng::Sprite* copy = eng::Sprite::createWithSpriteFrame(old->getSpriteFrame());
            if (!copy)
                continue;
            copy->setAnchorPoint({0, 0});
            // The copy takes the original's place, so the original is hidden to avoid drawing the
            // tile twice.
            old->setVisible(false);
            tile->setIsNormalPositionUpdate(true);
            tile->setElementSprite(copy);
            eng::Node* layer = tile->getParentMap() ? tile->getParentMap()->getParent() : nullptr;
            if (!layer)
                layer = old->getParent();
            if (layer)
                layer->addChild(copy, PlatformOrder);
            if (b2Body* body = tile->getElementBody())
                copy->setPosition(body->GetPosition().x * PTM, body->GetPosition().y * PTM);
        }
    }
    // A single tile is both ends at once and gets neither mark. A tile bound to another platform
    // keeps the type it has.
    if (TileElements.size() > 1) {
        CMOXTile* first = TileElements.front();
        CMOXTile* last = TileElements.back();
        if (!first->getBoundToOtherPlatform())
            first->setTilePositionTypeInPlatform(TilePositionLeft);
        if (!last->getBoundToOtherPlatform())
            last->setTilePositionTypeInPlatform(TilePositionRight);
    }
}

void CMOXPlatform::destroyElement()
{
    for (CMOXTile* tile : TileElements)
        tile->destroyElement();
    // The list is emptied only after the loop has used it. This also unlinks the tiles, so the
    // base call works on a platform without any.
    setTileElements({});
    CMOXObstacle::destroyElement();
}

// --- Off the screen and back -------------------------------------------------------

void CMOXPlatform::MoveObstacleOffScreen(bool animated)
{
    if (TileElements.empty())
        return;
    eng::Sprite* firstSprite = TileElements.front()->getElementSprite();
    eng::Sprite* lastSprite = TileElements.back()->getElementSprite();
    if (!firstSprite || !lastSprite)
        return;
    // Collisions go off before anything moves, so the character cannot hit a platform that is
    // leaving.
    DisableCollicionsForTilesAndPlatforms();

    const eng::Vec2 first = firstSprite->getPosition();
    const eng::Vec2 last = lastSprite->getPosition();
    const float w = tileSize().width;
    // Sprites may be anchored at their left edge or in the middle, which decides whether x is the
    // tile's edge or its centre. The sums below allow for both.
    const bool cornerAnchored = firstSprite->getAnchorPoint().x == 0;
    const float span = last.x - first.x + (cornerAnchored ? w : 0);
    const float centre = first.x + span / 2;
    const float sw = screenWidth();
    float offset;
    // One offset serves all tiles, so they keep their spacing. On a 320-point screen with 32-point
    // tiles, corner-anchored sprites from 0 to 96 give -(96 + 32) = -128; centre-anchored ones
    // from 16 to 112 give -(112 + 16), the same. On the right half, a corner-anchored first tile
    // at 192 gives 320 - 192 = 128.
    if (centre < sw / 2)
        offset = -(cornerAnchored ? last.x + w : last.x + w / 2); // right edge to x = 0
    else
        offset = cornerAnchored ? sw - first.x : sw - first.x + w / 2; // left edge to the right border
    offscreenOffset = offset;

    for (CMOXTile* tile : TileElements) {
        eng::Sprite* sprite = tile->getElementSprite();
        if (!sprite)
            continue;
        // Saved per tile before the slide starts, as the target of the way back. A call must
        // therefore find the tiles at home, not already off the screen.
        tile->setPreviousPositionBeforeMovingOffscreen(sprite->getPosition());
        sprite->stopAllActions();
        slideNode(sprite, offset, animated);
    }
}

void CMOXPlatform::MoveObstacleInsideScreen(bool animated)
{
    (void)animated; // the way back is always a slide
    if (TileElements.empty())
        return;
    bool enableScheduled = false;
    for (std::size_t i = 0; i < TileElements.size(); ++i) {
        CMOXTile* tile = TileElements[i];
        eng::Sprite* sprite = tile->getElementSprite();
        const eng::Vec2 saved = tile->getPreviousPositionBeforeMovingOffscreen();
        // FLT_MAX means no position was saved for this tile, so there is nowhere to send it back
        // to.
        if (!sprite || saved.x == FLT_MAX)
            continue;
        sprite->stopAllActions();
        const float distance = sprite->getPosition().distance(saved);
        eng::FiniteTimeAction* move = eng::MoveTo::create(distance / kSlideSpeed, saved);
        // Only the first tile carries the callback, so enabling runs once. The tiles went out by
        // one common offset, so after a full slide they arrive together. The callback goes through
        // a virtual method, so a subclass's override runs.
        if (i == 0) {
            sprite->runAction(eng::Sequence::create(
                move,
                eng::CallFunc::create(this, callfunc_selector(CMOXPlatform::EnableCollisionsForTilesAndPlatform))));
            enableScheduled = true;
        } else {
            sprite->runAction(move);
        }
        // Takes the size from the way still to go and the sign from the slide out: with an offset
        // of -128 and 100 points left it becomes -100.
        offscreenOffset = std::copysign(distance, offscreenOffset);
    }
    // If the first tile had no sprite or no saved position, no callback is pending, and the
    // platform would stay disabled for good without this.
    if (!enableScheduled)
        EnableCollisionsForTilesAndPlatform();
}

// --- Mud and ice -------------------------------------------------------------------------

CMOXMuddyPlatform::CMOXMuddyPlatform()
{
    // The element name is the same as a plain platform's, so the number makes the difference: 14
    // here, 11 for ice and 5 for the base.
    ElementType = 14;
    elementName = "Platform";
}

CMOXMuddyPlatform* CMOXMuddyPlatform::create()
{
    return eng::createAutoreleased<CMOXMuddyPlatform>();
}

CMOXMuddyPlatform* CMOXMuddyPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXMuddyPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}

CMOXIcyPlatform::CMOXIcyPlatform()
{
    ElementType = 11;
    elementName = "Platform";
}

CMOXIcyPlatform* CMOXIcyPlatform::create()
{
    return eng::createAutoreleased<CMOXIcyPlatform>();
}

CMOXIcyPlatform* CMOXIcyPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXIcyPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}
