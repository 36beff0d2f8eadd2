/*
 * Runs a timed collapse in stages: a touch starts a half-second delay, then the tiles vanish, a
 * cracked piece drops, and the delegate is asked to destroy the platform. The pieces for this are
 * built at set-up and used by the first break; a further break builds its own. The delayed calls
 * hold a bare pointer to the platform, so they are stopped before it is torn down. Wide platforms
 * also own two bars, which follow them in switching collisions and in destruction.
 */
#include "game/elements/CMOXBreakAwayPlatform.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TMXLayer.h"
#include "game/app/CMOXSoundManager.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXNode.h"
#include "game/run/CMOXPhysicsElementDelegate.h"

#include <vector>

CMOXBreakAwayPlatform::CMOXBreakAwayPlatform()
{
    ElementType = 10;
    elementName = "Platform";
}

CMOXBreakAwayPlatform::~CMOXBreakAwayPlatform()
{
    stopPreparedActions();
    // Once the prepared piece has become the falling piece, destroyElement is the one to remove
    // it.
    if (preparedPiece && preparedPiece.get() != fallingPiece.get())
        preparedPiece->removeFromParentAndCleanup(true);
    if (auxiliaryNode)
        auxiliaryNode->removeFromParentAndCleanup(true);
}

CMOXBreakAwayPlatform* CMOXBreakAwayPlatform::create()
{
    return eng::createAutoreleased<CMOXBreakAwayPlatform>();
}

CMOXBreakAwayPlatform* CMOXBreakAwayPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXBreakAwayPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}

bool CMOXBreakAwayPlatform::init()
{
    if (!CMOXPlatform::init())
        return false;
    // The result is ignored on purpose of robustness: without frames the platform still works, and
    // the fall uses a plain delay instead.
    buildAnimation();
    return true;
}

bool CMOXBreakAwayPlatform::initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body)
{
    if (!CMOXPlatform::initWithSpriteAndBody(sprite, body))
        return false;
    buildAnimation();
    return true;
}

bool CMOXBreakAwayPlatform::buildAnimation()
{
    std::vector<eng::SpriteFrame*> frames;
    for (const char* name : {"wafers-crack-2.png", "wafers-crack-3.png", "wafers-crack-4.png"})
        if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name))
            frames.push_back(frame);
    if (frames.empty())
        return false;
    // Three frames at 0.1 seconds last 0.3 seconds, the same as the delay that stands in when
    // there is no animation. A missing frame is skipped and shortens this, so two frames last 0.2
    // seconds.
    breakAnimation = eng::Animation::createWithSpriteFrames(frames, 0.1f);
    breakAnimate = eng::Animate::create(breakAnimation);
    return breakAnimate != nullptr;
}

namespace {

// The falling piece goes into the parent of the last tile's layer (the block).
eng::Node* pieceParent(CMOXTile* tile, eng::Sprite* sprite)
{
    return tile->getParentLayer() ? tile->getParentLayer()->getParent() : sprite->getParent();
}

} // namespace

void CMOXBreakAwayPlatform::SetupPlatform()
{
    CMOXPlatform::SetupPlatform();
    // Comes before the early returns below, because platforms without bars have to break too.
    prepareBreak();
    if (TileElements.size() < 2)
        return;
    CMOXTile* firstTile = TileElements.front();
    CMOXTile* lastTile = TileElements.back();
    // An end that is bound to another platform has a neighbour, so neither end gets a bar.
    if (firstTile->getBoundToOtherPlatform() || lastTile->getBoundToOtherPlatform())
        return;
    b2Body* firstBody = firstTile->getElementBody();
    b2Body* lastBody = lastTile->getElementBody();
    b2World* barWorld = firstBody ? firstBody->GetWorld() : world;
    if (!firstBody || !lastBody || !barWorld)
        return;

    firstTile->setTilePositionTypeInPlatform(TilePositionMiddle);
    lastTile->setTilePositionTypeInPlatform(TilePositionMiddle);
    const eng::Size tile = tileSize();
    const float w = tile.width, h = tile.height;
    const eng::Vec2 f(firstBody->GetPosition().x * PTM, firstBody->GetPosition().y * PTM);
    const eng::Vec2 l(lastBody->GetPosition().x * PTM, lastBody->GetPosition().y * PTM);
    // Bars beside the ends, above the platform, that only the character meets.
    for (const eng::Vec2 at : {eng::Vec2(f.x - w, f.y + 2.5f * h), eng::Vec2(l.x + 2 * w, l.y + 2.5f * h)}) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(at.x / PTM, at.y / PTM);
        b2Body* body = barWorld->CreateBody(&def);
        b2PolygonShape box;
        // Half extents again: the bar is one tile wide and a quarter of a tile high, 32 by 8 for a
        // 32 by 32 tile.
        box.SetAsBox(w / 2 / PTM, h / 8 / PTM);
        box.m_radius = 0.01f;
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.friction = 0.2f;
        body->CreateFixture(&fixture);

        CMOXTile* barTile = CMOXTile::create(nullptr, body);
        CMOXPlatform* bar = barTile ? CMOXPlatform::create() : nullptr;
        if (!bar) {
            // Until a tile has taken the body, it must be destroyed directly through the world;
            // afterwards it goes by way of the tile. A failure here skips this bar and still lets
            // the other be tried.
            if (barTile)
                barTile->destroyElement();
            else
                barWorld->DestroyBody(body);
            continue;
        }
        assignCategoryAndMaskToBody(body, CollisionCategory::Obstacle, CollisionCategory::Character);
        barTile->setElementBody(body);
        eng::RefVector<CMOXTile> barTiles;
        barTiles.pushBack(barTile);
        bar->setTileElements(barTiles);
        // Keeps the bar alive and lets the collision switches and destroyElement find it.
        protectivePlatforms.pushBack(bar);
    }
}

void CMOXBreakAwayPlatform::prepareBreak()
{
    // Has to happen before the references below are replaced, since the old actions could not be
    // reached through them afterwards.
    stopPreparedActions();
    if (preparedPiece && preparedPiece.get() != fallingPiece.get())
        preparedPiece->removeFromParentAndCleanup(true);
    preparedPiece = nullptr;
    preparedFall = nullptr;
    if (!auxiliaryNode)
        auxiliaryNode = CMOXNode::create();
    // The calls do not retain the platform, which keeps the actions: the
    // platform stops them before it goes.
    auxiliaryAction =
        eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([this] { BreakTheTiles(); }));
    // Set before the early returns, because a touch needs just the node and its call. A missing
    // piece is dealt with in BreakTheTiles.
    breakPrepared = true;

    CMOXTile* lastTile = TileElements.empty() ? nullptr : TileElements.back();
    eng::Sprite* lastSprite = lastTile ? lastTile->getElementSprite() : nullptr;
    if (!lastSprite)
        return;
    preparedPiece = createPicture("wafers-crack-2.png");
    if (!preparedPiece)
        return;
    // Waits in its place, hidden; shown and brought to the front of its
    // z-order when the tiles break, as if it were added then.
    preparedPiece->setVisible(false);
    if (eng::Node* target = pieceParent(lastTile, lastSprite))
        target->addChild(preparedPiece);
    // A clone is used because a running action carries its own progress; breakAnimate stays
    // unstarted as the pattern for further falls.
    eng::FiniteTimeAction* breaking =
        breakAnimate ? static_cast<eng::FiniteTimeAction*>(breakAnimate->clone()) : eng::DelayTime::create(0.3f);
    // The move and the sequence run side by side. With the full animation, RemoveTileBody is
    // called after 0.3 + 0.01 = 0.31 seconds, when the piece has dropped about 155 of its 200
    // units, so the move need not finish.
    preparedFall = eng::Spawn::create(eng::MoveBy::create(0.4f, {0, -200}),
                                      eng::Sequence::create(breaking, eng::FadeOut::create(0.01f),
                                                            eng::CallFunc::create([this] { RemoveTileBody(); })));
}

// Stops the two places where a call back into this platform can be pending. The references stay,
// and the callers drop or replace them.
void CMOXBreakAwayPlatform::stopPreparedActions()
{
    if (auxiliaryNode)
        auxiliaryNode->stopAllActions();
    if (preparedPiece)
        preparedPiece->stopAllActions();
}

// The first contact with an element of type 1 starts the countdown. BreakTiles then keeps further
// contacts during the half second from starting it again, and the base class supplies the result.
bool CMOXBreakAwayPlatform::Collided()
{
    if (!Destroyed && CollidedElement && CollidedElement->getElementType() == 1 && !BreakTiles) {
        // A touch may come without a previous SetupPlatform; preparing here makes sure the node
        // and its call exist.
        if (!breakPrepared)
            prepareBreak();
        if (eng::Node* gameLayer = CMOXGameManager::sharedGameManager()->getGameLayer())
            if (!auxiliaryNode->getParent())
                gameLayer->addChild(auxiliaryNode);
        auxiliaryNode->runAction(auxiliaryAction);
        BreakTiles = true;
    }
    return CMOXPlatform::Collided();
}

void CMOXBreakAwayPlatform::BreakTheTiles()
{
    // The call normally comes from this node's own sequence, so the node is detached without
    // cleaning up the action that is still running.
    if (auxiliaryNode)
        auxiliaryNode->removeFromParentAndCleanup(false);
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioBreakingFloor);
    for (CMOXTile* tile : TileElements)
        if (eng::Sprite* sprite = tile->getElementSprite())
            sprite->setVisible(false);

    CMOXTile* lastTile = TileElements.empty() ? nullptr : TileElements.back();
    eng::Sprite* lastSprite = lastTile ? lastTile->getElementSprite() : nullptr;
    if (lastSprite) {
        // The piece starts half a tile below the last tile's position: a sprite at (228, 40) with
        // a height of 32 gives (228, 24).
        eng::Vec2 at(lastSprite->getPositionX(), lastSprite->getPositionY() - lastSprite->getContentSize().height / 2);
        eng::Node* target = pieceParent(lastTile, lastSprite);
        if (target && lastSprite->getParent() && target != lastSprite->getParent())
            at = target->convertToNodeSpace(lastSprite->getParent()->convertToWorldSpace(at));
        // The prepared piece serves once; a second break builds its own.
        const bool prepared = preparedPiece && preparedFall && !fallingPiece;
        fallingPiece = prepared ? preparedPiece.get() : createPicture("wafers-crack-2.png");
        if (fallingPiece) {
            fallingPiece->setPosition(at);
            fallingPiece->setVisible(true);
            if (target && fallingPiece->getParent() == target) {
                target->reorderChild(fallingPiece, fallingPiece->getZOrder());
            } else {
                fallingPiece->removeFromParentAndCleanup(false);
                if (target)
                    target->addChild(fallingPiece);
            }
            if (prepared) {
                fallingPiece->runAction(preparedFall);
            } else {
                eng::FiniteTimeAction* breaking = breakAnimate
                                                      ? static_cast<eng::FiniteTimeAction*>(breakAnimate->clone())
                                                      : eng::DelayTime::create(0.3f);
                // The same fall as in prepareBreak, with the same timing, built anew for a piece
                // that was not prepared.
                fallingPiece->runAction(eng::Spawn::create(
                    eng::MoveBy::create(0.4f, {0, -200}),
                    eng::Sequence::create(
                        breaking, eng::FadeOut::create(0.01f),
                        eng::CallFunc::create(this, callfunc_selector(CMOXBreakAwayPlatform::RemoveTileBody)))));
            }
        }
    }
    // With no piece there is no fall to end in RemoveTileBody, so it is called directly.
    // DisableCollission still runs on this object afterwards, so the delegate must not destroy it
    // within the call.
    if (!fallingPiece)
        RemoveTileBody();
    // Collisions end as soon as the tiles vanish, and not when the fall is over, so the character
    // drops together with the piece.
    DisableCollission();
}

void CMOXBreakAwayPlatform::RemoveTileBody()
{
    // Without a delegate nothing is destroyed, and the platform stays with its tiles hidden and
    // its collisions off.
    if (Delegate)
        Delegate->DestroyPhysicsElement(this);
}

void CMOXBreakAwayPlatform::EnableCollission()
{
    CMOXPlatform::EnableCollission();
    // The bars are platforms with bodies of their own, so the base call does not include them and
    // they must be switched along with the tiles.
    for (CMOXPlatform* bar : protectivePlatforms)
        bar->EnableCollission();
}

void CMOXBreakAwayPlatform::DisableCollission()
{
    CMOXPlatform::DisableCollission();
    for (CMOXPlatform* bar : protectivePlatforms)
        bar->DisableCollission();
}

void CMOXBreakAwayPlatform::destroyElement()
{
    // The pending calls are stopped first, so that none can reach the platform while it is being
    // taken apart.
    stopPreparedActions();
    if (preparedPiece && preparedPiece.get() != fallingPiece.get())
        preparedPiece->removeFromParentAndCleanup(true);
    preparedPiece = nullptr;
    preparedFall = nullptr;
    auxiliaryAction = nullptr;
    // Makes a later touch prepare again and not use the node and actions dropped here.
    breakPrepared = false;
    if (fallingPiece) {
        // Removal with cleanup also ends a fall in progress, along with its closing call.
        fallingPiece->removeFromParentAndCleanup(true);
        fallingPiece = nullptr;
    }
    for (CMOXPlatform* bar : protectivePlatforms)
        bar->destroyElement();
    protectivePlatforms.clear();
    if (auxiliaryNode) {
        auxiliaryNode->removeFromParentAndCleanup(true);
        auxiliaryNode = nullptr;
    }
    CMOXPlatform::destroyElement();
}

void CMOXBreakAwayPlatform::MoveObstacleOffScreen(bool animated)
{
    CMOXPlatform::MoveObstacleOffScreen(animated);
    if (!TileElements.empty())
        slideNode(fallingPiece, offscreenOffset, true);
}

void CMOXBreakAwayPlatform::MoveObstacleInsideScreen(bool animated)
{
    // Saved before the base call, which may change it; the piece has to go back by the same
    // distance it went out.
    const float offset = offscreenOffset;
    CMOXPlatform::MoveObstacleInsideScreen(animated);
    if (!TileElements.empty())
        slideNode(fallingPiece, -offset, true);
}
