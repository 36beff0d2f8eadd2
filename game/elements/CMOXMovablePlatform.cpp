/*
 * Turns a run of separate tiles into one moving platform and drives it frame by frame.
 * SetupPlatform lengthens row pairs, then creates a kinematic body with the tile bodies welded to
 * it and a container with copies of their pictures. After that updatePositions either sets the
 * body's velocity or stops it, and contacts only flip the direction that the next update reads. In
 * a row pair the right platform, which holds ChildRowPlatform, moves and stops both. The partner
 * links are plain pointers, so each way out of the game has to cut them on both sides.
 */
#include "game/elements/CMOXMovablePlatform.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/TMXLayer.h"
#include "game/level/CMOXBlock.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXNode.h"
#include "game/run/CMOXPhysicsElementDelegate.h"

#include <cmath>

namespace {

constexpr const char* kBounceKey = "movable.bounce";
// Points per second for the slide back. The slide out goes through slideNode, which uses the
// constant in CMOXPlatform.cpp, so the two values have to match for equal speeds.
constexpr float kSlideSpeed = 500.0f;

// Box2D works in metres and the scene in points; PTM is the number of points per metre.
eng::Vec2 pointsOf(const b2Body* body)
{
    return {body->GetPosition().x * PTM, body->GetPosition().y * PTM};
}

void stopBody(b2Body* body)
{
    if (body)
        body->SetLinearVelocity(b2Vec2(0, 0));
}

} // namespace

CMOXMovablePlatform::CMOXMovablePlatform()
{
    ElementType = 12;
    elementName = "moveblePlatform";
}

CMOXMovablePlatform::~CMOXMovablePlatform()
{
    // The game layer holds the timer node as a child, so it can outlive this platform. Its pending
    // callback captures this object, and unscheduling keeps it from running on a deleted one.
    if (timerNode) {
        timerNode->unscheduleAllSelectors();
        timerNode->removeFromParentAndCleanup(true);
    }
    // A link is cleared only if the partner still points back here, because the partner may have
    // been paired anew.
    if (ChildRowPlatform && ChildRowPlatform->getParentRowPlaform() == this)
        ChildRowPlatform->setParentRowPlaform(nullptr);
    if (ParentRowPlaform && ParentRowPlaform->getChildRowPlatform() == this)
        ParentRowPlaform->setChildRowPlatform(nullptr);
}

CMOXMovablePlatform* CMOXMovablePlatform::create()
{
    return eng::createAutoreleased<CMOXMovablePlatform>();
}

CMOXMovablePlatform* CMOXMovablePlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXMovablePlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}

bool CMOXMovablePlatform::init()
{
    if (!CMOXPlatform::init())
        return false;
    prepareTimer();
    return true;
}

bool CMOXMovablePlatform::initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body)
{
    if (!CMOXPlatform::initWithSpriteAndBody(sprite, body))
        return false;
    prepareTimer();
    return true;
}

void CMOXMovablePlatform::prepareTimer()
{
    timerNode = CMOXNode::create();
    if (eng::Node* gameLayer = CMOXGameManager::sharedGameManager()->getGameLayer())
        gameLayer->addChild(timerNode);
}

void CMOXMovablePlatform::SetContinuousMotion(eng::Vec2 from, eng::Vec2 to, float motionSpeed)
{
    motionFrom = from;
    motionTo = to;
    speed = motionSpeed;
    CanApplyMotion = true;
}

void CMOXMovablePlatform::SetProcessCollision(float)
{
    processCollision = true;
}

// --- Set-up ----------------------------------------------------------------------

void CMOXMovablePlatform::extendRow()
{
    CMOXTile* first = TileElements.front();
    CMOXTile* last = TileElements.back();
    eng::Sprite* firstSprite = first->getElementSprite();
    eng::Sprite* lastSprite = last->getElementSprite();
    eng::TMXLayer* layer = first->getParentLayer();
    if (!firstSprite || !lastSprite || !layer)
        return;
    const eng::Size tile = tileSize();
    // Number of extra cells, the layer's width in cells less the platform's own and two more. With
    // a layer 10 cells wide and 4 tiles this gives 10 - (4 + 2) = 4; zero or less adds none.
    const int k = static_cast<int>(layer->getLayerSize().width) - (static_cast<int>(TileElements.size()) + 2);

    // Extra cells past the screen edge, so the pair's outer ends never show.
    auto addExtraTiles = [&](CMOXTile* end, float step, bool atFront) {
        b2Body* endBody = end->getElementBody();
        eng::Sprite* endSprite = end->getElementSprite();
        b2World* w = endBody ? endBody->GetWorld() : world;
        if (!endBody || !endSprite || !w)
            return;
        b2Vec2 at = endBody->GetPosition();
        for (int j = 0; j < k; ++j) {
            // The step comes before the body is created, so the first extra cell lies next to the
            // end tile and not on top of it.
            at.x += step / PTM;
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = at;
            b2Body* body = w->CreateBody(&def);
            b2PolygonShape box;
            // SetAsBox takes half extents: the box is a full tile wide but only a quarter of a
            // tile high.
            box.SetAsBox(tile.width / 2 / PTM, tile.height / 8 / PTM);
            box.m_radius = 0.01f;
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.friction = 0.2f;
            fixture.density = 1.0f;
            body->CreateFixture(&fixture);
            eng::Sprite* picture = eng::Sprite::createWithSpriteFrame(endSprite->displayFrame());
            CMOXMovableTile* extra = picture ? CMOXMovableTile::create(picture, body) : nullptr;
            if (!extra) {
                // No tile took the body over, so it is destroyed here; otherwise it would stay in
                // the world with no element to remove it.
                w->DestroyBody(body);
                return;
            }
            extra->setParentLayer(end->getParentLayer());
            extra->setParentMap(end->getParentMap());
            extra->setTileCoordinate(end->getTileCoordinate());
            extra->setPosType(end->getPosType());
            // Inserting on the left and appending on the right keeps TileElements in order from
            // left to right. The body's span and the motion code rely on front() and back() being
            // the outer tiles.
            if (atFront)
                TileElements.insert(0, extra);
            else
                TileElements.pushBack(extra);
        }
    };

    if (firstSprite->getPositionX() == 0) {
        extendedToLeft = true;
        addExtraTiles(first, -tile.width, true);
    }
    // The right edge of the last tile may fall up to 10 points short of the border. With a
    // 320-point screen and 32-point tiles, a last sprite at x = 278 still counts, since 278 + 32 =
    // 310.
    if (lastSprite->getPositionX() + tile.width >= screenWidth() - 10) {
        extendedToLeft = false;
        addExtraTiles(last, tile.width, false);
    }
}

void CMOXMovablePlatform::buildBodyAndContainer()
{
    b2Body* firstBody = TileElements.front()->getElementBody();
    b2Body* lastBody = TileElements.back()->getElementBody();
    b2World* w = firstBody ? firstBody->GetWorld() : world;
    if (!firstBody || !lastBody || !w)
        return;
    const eng::Size tile = tileSize();
    const eng::Vec2 f = pointsOf(firstBody);
    const eng::Vec2 l = pointsOf(lastBody);
    // Body positions are tile centres, so half a tile is added at each end. With 32-point tiles
    // centred at 16 and 112, the width is 112 - 16 + 32 = 128 and the middle 16 - 16 + 64 = 64.
    const eng::Size size(l.x - f.x + tile.width, tile.height);
    const eng::Vec2 centre(f.x - tile.width / 2 + size.width / 2, f.y);

    b2BodyDef def;
    // A kinematic body moves by its set velocity alone; gravity and contacts do not push it. The
    // dynamic tile bodies follow through their welds.
    def.type = b2_kinematicBody;
    def.position.Set(centre.x / PTM, centre.y / PTM);
    b2Body* body = w->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(size.width / 2 / PTM, size.height / 8 / PTM);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.2f;
    fixture.density = 1.0f;
    fixture.filter.categoryBits = CollisionCategory::MovableTile;
    fixture.filter.maskBits = 0xFFFF;
    body->CreateFixture(&fixture);
    setElementBody(body);
    startPosition = pointsOf(body);

    // The container carries the tile pictures; the body carries the tiles.
    container = eng::Sprite::create();
    // The position must be set before the loop below, which uses the container's transform to
    // place the copies.
    container->setPosition(startPosition);
    if (eng::Node* layer = blockLayerNode())
        layer->addChild(container, PlatformOrder != 0 ? PlatformOrder : blockZOrder() + 1);
    setElementSprite(container);

    for (CMOXTile* tile : TileElements) {
        // Needed for the extra row tiles too, which went straight into TileElements without
        // passing through setTileElements.
        tile->setPlatform(this);
        b2Body* tileBody = tile->getElementBody();
        if (!tileBody)
            continue;
        const eng::Vec2 inContainer = container->getParentToNodeTransform().apply(pointsOf(tileBody));
        if (eng::Sprite* old = tile->getElementSprite()) {
            if (IsRowMovable)
                tile->setIsNormalPositionUpdate(true);
            eng::Sprite* copy = eng::Sprite::createWithSpriteFrame(old->displayFrame());
            old->setVisible(false);
            if (copy) {
                copy->setPosition(inContainer);
                container->addChild(copy);
            }
            // From here on the tile has no sprite and the container alone moves the picture. Base
            // methods that read tile sprites therefore find nothing, which is why the off-screen
            // slides are overridden below.
            tile->setElementSprite(nullptr);
        }
        b2WeldJointDef weld;
        // The weld keeps the offset the two bodies have at this moment, so the tiles must already
        // stand in their cells.
        weld.Initialize(tileBody, body, tileBody->GetPosition());
        // Each tile body overlaps the long body; without this the two would collide with each
        // other.
        weld.collideConnected = false;
        w->CreateJoint(&weld);
    }
}

void CMOXMovablePlatform::SetupPlatform()
{
    if (TileElements.empty())
        return;
    // The row is lengthened first because the body, the container and the left and right marks
    // below are all taken from the outermost tiles.
    if (IsRowMovable)
        extendRow();
    buildBodyAndContainer();
    if (TileElements.size() > 1) {
        CMOXTile* first = TileElements.front();
        CMOXTile* last = TileElements.back();
        if (!first->getBoundToOtherPlatform())
            first->setTilePositionTypeInPlatform(TilePositionLeft);
        if (!last->getBoundToOtherPlatform())
            last->setTilePositionTypeInPlatform(TilePositionRight);
    }
}

// --- Motion ----------------------------------------------------------------------

void CMOXMovablePlatform::updatePositions()
{
    // Freezing and a slide off the screen both end in stopBodies. Merely skipping the motion would
    // not do, since a kinematic body keeps its last velocity.
    const bool frozen = Delegate && Delegate->GetCanFreeze();
    if (CanUpdatePositions && !frozen) {
        if (CanApplyMotion)
            ApplyContinuousMotion();
        else
            stopBody(ElementBody);
        CMOXPlatform::updatePositions();
        return;
    }
    stopBodies();
}

void CMOXMovablePlatform::stopBodies()
{
    // In a pair only the platform with a child acts, and it stops both bodies together so that the
    // gap keeps its width. The left one does nothing here.
    if (IsRowMovable) {
        if (ChildRowPlatform) {
            stopBody(ChildRowPlatform->getElementBody());
            stopBody(ElementBody);
        }
    } else {
        stopBody(ElementBody);
    }
}

void CMOXMovablePlatform::ApplyContinuousMotion()
{
    if (!ElementBody || TileElements.empty())
        return;
    const float sw = screenWidth();
    if (!IsRowMovable) {
        b2Body* firstBody = TileElements.front()->getElementBody();
        b2Body* lastBody = TileElements.back()->getElementBody();
        if (!firstBody || !lastBody)
            return;
        const float w = tileSize().width;
        leftEnd = pointsOf(firstBody) - eng::Vec2(w / 2, 0);
        rightEnd = pointsOf(lastBody) + eng::Vec2(w / 2, 0);
        // The direction is part of the test: a platform still past the border just after turning
        // would otherwise turn again on the next frame and stick there.
        if (mDirectionOfMotion < 0 && leftEnd.x <= 0)
            mDirectionOfMotion = 1;
        else if (mDirectionOfMotion > 0 && rightEnd.x >= sw)
            mDirectionOfMotion = -1;
        // The speed is in points per second and Box2D wants metres per second. Were PTM 32, a
        // speed of 64 moving left would give -2.
        const float wanted = speed / PTM * static_cast<float>(mDirectionOfMotion);
        const b2Vec2 v = ElementBody->GetLinearVelocity();
        // Comparing with the body's real velocity also restarts the motion after a stop, when v.x
        // is 0.
        if (wanted != v.x)
            ElementBody->SetLinearVelocity(b2Vec2(wanted, v.y));
        return;
    }

    // A row pair: the right platform (the parent) moves both.
    CMOXMovablePlatform* child = ChildRowPlatform;
    // The left platform of a pair has no child and leaves here, so it never sets a velocity
    // itself. A child busy with its off-screen slide holds the pair back too.
    if (!child || child->getBusyWithAction() || child->getTileElements().empty())
        return;
    b2Body* childBody = child->getElementBody();
    b2Body* childLast = child->getTileElements().back()->getElementBody();
    b2Body* parentFirst = TileElements.front()->getElementBody();
    if (!childBody || !childLast || !parentFirst)
        return;
    const float w = child->tileSize().width;
    // The edges of the gap, taken 6 points inside each platform. With 32-point tiles, a last child
    // tile at 100 and a first parent tile at 180, a is 110 and b is 170, while the tiles end at
    // 116 and 164. The pair thus turns while 6 points of the outgoing platform still show.
    const float a = pointsOf(childLast).x + w / 2 - 6;
    const float b = pointsOf(parentFirst).x - (w / 2 - 6);
    leftEnd = {a, pointsOf(childLast).y};
    rightEnd = {b, pointsOf(parentFirst).y};
    if (mDirectionOfMotion < 0 && a <= 0)
        mDirectionOfMotion = 1;
    else if (mDirectionOfMotion > 0 && b >= sw)
        mDirectionOfMotion = -1;
    const float wanted = speed / PTM * static_cast<float>(mDirectionOfMotion);
    const b2Vec2 v = ElementBody->GetLinearVelocity();
    // The parent's velocity decides for both; giving the child the same value keeps the gap
    // constant.
    if (wanted != v.x) {
        ElementBody->SetLinearVelocity(b2Vec2(wanted, v.y));
        childBody->SetLinearVelocity(b2Vec2(wanted, v.y));
    }
}

// --- Contacts --------------------------------------------------------------------

bool CMOXMovablePlatform::Collided()
{
    if (!IsRowMovable && CollidedElement && (CollidedElement->IsPlatform() || CollidedElement->IsTile()) &&
        processCollision) {
        // Only the direction changes here and the next update applies it. Further contacts are
        // ignored for 0.55 s, since two platforms still touching would otherwise flip the
        // direction back and forth.
        mDirectionOfMotion = -mDirectionOfMotion;
        processCollision = false;
        if (timerNode)
            static_cast<eng::Node*>(timerNode.get())
                ->scheduleOnce([this](float) { SetProcessCollision(); }, kBounceKey, 0.55f);
    }
    lastCollidedElement = CollidedElement;
    return CMOXPlatform::Collided();
}

bool CMOXMovablePlatform::WillCollide()
{
    const int booster = collidedCharacterBooster();
    if ((booster == ItemSuperman || booster == ItemAnchor) && IsRowMovable) {
        // A dive through one platform of a pair takes the other with it.
        if (ChildRowPlatform) {
            // The partner is still used after this call, so the delegate must put off the actual
            // removal. The link is then cut on both sides, and the base call below deals with this
            // platform itself.
            if (Delegate)
                Delegate->DestroyPhysicsElement(ChildRowPlatform);
            ChildRowPlatform->setParentRowPlaform(nullptr);
            ChildRowPlatform = nullptr;
        } else if (ParentRowPlaform) {
            if (Delegate)
                Delegate->DestroyPhysicsElement(ParentRowPlaform);
            ParentRowPlaform->setChildRowPlatform(nullptr);
            ParentRowPlaform = nullptr;
        }
    }
    return CMOXPlatform::WillCollide();
}

void CMOXMovablePlatform::destroyElement()
{
    if (timerNode) {
        timerNode->unscheduleAllSelectors();
        timerNode->removeFromParentAndCleanup(true);
        // Clearing the reference lets the destructor skip a timer that is already gone.
        timerNode = nullptr;
    }
    // The partner must not reach a platform that is gone.
    if (ChildRowPlatform && ChildRowPlatform->getParentRowPlaform() == this)
        ChildRowPlatform->setParentRowPlaform(nullptr);
    if (ParentRowPlaform && ParentRowPlaform->getChildRowPlatform() == this)
        ParentRowPlaform->setChildRowPlatform(nullptr);
    ChildRowPlatform = nullptr;
    ParentRowPlaform = nullptr;
    // The tiles' bodies (and their welds) go before the platform's body.
    CMOXPlatform::destroyElement();
    // Without a container the two off-screen methods fall back to the base versions.
    container = nullptr;
}

// --- Off the screen and back -------------------------------------------------------

void CMOXMovablePlatform::MoveObstacleOffScreen(bool animated)
{
    if (TileElements.empty() || !container || !ElementBody) {
        CMOXPlatform::MoveObstacleOffScreen(animated);
        return;
    }
    b2Body* firstBody = TileElements.front()->getElementBody();
    b2Body* lastBody = TileElements.back()->getElementBody();
    if (!firstBody || !lastBody)
        return;
    // This also clears CanUpdatePositions, so updatePositions no longer drives the body while the
    // picture slides. Only the container moves; the bodies are not shifted.
    DisableCollicionsForTilesAndPlatforms();
    // Tile bodies sit at the cells' centres.
    const float first = pointsOf(firstBody).x;
    const float last = pointsOf(lastBody).x;
    const float w = tileSize().width;
    const float centre = first + (last - first) / 2;
    const float sw = screenWidth();
    // The platform leaves by the nearer side. On a 320-point screen with 32-point tiles, centres
    // from 16 to 112 give -(112 + 16) = -128, which puts the right edge at 0. Centres from 208 on
    // give 320 - 208 + 16 = 128, which puts the left edge at 320.
    offscreenOffset = centre < sw / 2 ? -(last + w / 2) : sw - first + w / 2;
    // The way home is read from the body and not from the container, so a slide cut short does not
    // spoil it.
    PreviousPositionBeforeMovingOffscreen = pointsOf(ElementBody);
    container->stopAllActions();
    slideNode(container, offscreenOffset, animated);
}

void CMOXMovablePlatform::MoveObstacleInsideScreen(bool animated)
{
    if (TileElements.empty() || !container || !ElementBody) {
        CMOXPlatform::MoveObstacleInsideScreen(animated);
        return;
    }
    container->stopAllActions();
    const float distance = container->getPosition().distance(PreviousPositionBeforeMovingOffscreen);
    // The duration follows from the distance: 128 points take 0.256 s. Collisions come back only
    // after the move, when picture and bodies are in the same place again.
    container->runAction(eng::Sequence::create(
        eng::MoveTo::create(distance / kSlideSpeed, PreviousPositionBeforeMovingOffscreen),
        eng::CallFunc::create(this, callfunc_selector(CMOXPlatform::EnableCollisionsForTilesAndPlatform))));
}
