/*
 * Builds a platform out of cracked pictures that rock in place and are gone half a second after
 * the character's first contact. SetupPlatform hides the ordinary tile sprites, lays cracked
 * pictures over the tile bodies and sorts them into three lists: those that vanish, those that
 * stay and the containers that rock the overlays. Collided starts the timer, the timer calls
 * MakeAllTilesDisappear, and the vanished flag set there keeps the platform passable when
 * collisions are enabled again later. destroyElement stops the timer and empties all three lists.
 */
#include "game/elements/CMOXDisAppearPlatform.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "game/run/CMOXCollisionFunctions.h"

namespace {

constexpr const char* kCrackLeft = "objects/platforms/2_tiles-crack_1.png";
constexpr const char* kCrackRight = "objects/platforms/2_tiles-crack_2.png";
constexpr const char* kCrackOverlay = "objects/platforms/tiles-crack_3.png";

// Waits, then rocks its node forever. One action from start to end, so
// that the rocking starts without allocating and without a second action
// on the node; it starts on the frame the wait ends and steps from the next.
class WobbleAfterDelay final : public eng::ActionInterval {
public:
    static WobbleAfterDelay* create(float delay, eng::ActionInterval* wobble)
    {
        return eng::createAutoreleased<WobbleAfterDelay>(delay, wobble);
    }
    bool init(float delay, eng::ActionInterval* wobble)
    {
        // Without an inner action there is nothing to hand over to when the wait ends, so creation
        // is refused here.
        if (!wobble)
            return false;
        m_wobble = wobble;
        return initWithDuration(delay);
    }

    // The inner action is cloned too, because it keeps its own target and progress and cannot be
    // shared by two nodes.
    WobbleAfterDelay* clone() const override { return create(m_duration, m_wobble->clone()); }
    // The rocking has no end, so the action stays on its node until it is stopped from outside.
    bool isDone() const override { return false; }
    void startWithTarget(eng::Node* target) override
    {
        eng::ActionInterval::startWithTarget(target);
        // Started again, the action goes through its wait once more.
        m_wobbling = false;
    }
    void stop() override
    {
        // During the wait the inner action has not been started, so there is nothing in it to
        // stop.
        if (m_wobbling)
            m_wobble->stop();
        eng::ActionInterval::stop();
    }
    void step(float dt) override
    {
        if (m_wobbling)
            m_wobble->step(dt);
        else
            eng::ActionInterval::step(dt);
    }
    void update(float t) override
    {
        // Reached through the base class step while waiting; t is the elapsed share of the delay,
        // so 1 means the wait is over. The flag lets the hand-over happen once per start.
        if (t >= 1 && !m_wobbling && m_target) {
            m_wobbling = true;
            m_wobble->startWithTarget(m_target);
        }
    }

private:
    eng::RefPtr<eng::ActionInterval> m_wobble;
    bool m_wobbling = false;
};

// Rocks the node by 3 degrees and back, forever, from r / 10 s on (r in 1..5).
void wobbleLater(eng::Node* node)
{
    // lrand48 is non-negative, so the remainder plus one lies in 1..5; a 3 gives a wait of 0.3 s.
    // The random wait keeps neighbouring tiles from rocking in step. The two turns cancel out, so
    // the angle does not drift.
    const long r = eng::Random48::shared().lrand48() % 5 + 1;
    node->runAction(WobbleAfterDelay::create(static_cast<float>(r) / 10.0f,
                                             eng::RepeatForever::create(eng::Sequence::create(
                                                 eng::RotateBy::create(0.3f, 3), eng::RotateBy::create(0.3f, -3)))));
}

} // namespace

CMOXDisAppearPlatform::CMOXDisAppearPlatform()
{
    ElementType = 8;
    elementName = "Platform";
}

CMOXDisAppearPlatform::~CMOXDisAppearPlatform() = default;

CMOXDisAppearPlatform* CMOXDisAppearPlatform::create()
{
    return eng::createAutoreleased<CMOXDisAppearPlatform>();
}

CMOXDisAppearPlatform* CMOXDisAppearPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXDisAppearPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}

void CMOXDisAppearPlatform::SetupPlatform()
{
    CMOXPlatform::SetupPlatform();
    eng::Node* layer = blockLayerNode();
    const float w = tileSize().width;
    const std::size_t n = TileElements.size();
    // Draw order counter: a plain tile uses one step, an end tile two, since its container lies
    // one above its base picture. If the first tile is such an end tile, its picture gets 11 and
    // its container 12, and the next tile goes on at 13.
    int z = 1;
    for (std::size_t i = 0; i < n; ++i) {
        CMOXTile* tile = TileElements[i];
        const bool middle = tile->getTilePositionTypeInPlatform() == TilePositionMiddle;
        const char* basePicture = kCrackOverlay;
        int overlays = 0;
        const char* overlayPicture = kCrackOverlay;
        // Only end tiles of the middle type get a staying base with overlays. A single-tile
        // platform takes this first branch, not the one for the last tile.
        if (i == 0 && middle) {
            basePicture = kCrackLeft;
            overlays = 1;
        } else if (i == n - 1 && middle) {
            basePicture = kCrackRight;
            overlays = 2;
            overlayPicture = kCrackRight;
        }
        if (eng::Sprite* sprite = tile->getElementSprite())
            sprite->setVisible(false);
        b2Body* body = tile->getElementBody();
        if (!body)
            continue;
        // Box2D metres become points, then half a tile is added both ways to get from the body's
        // position to the tile's centre.
        const eng::Vec2 p =
            eng::Vec2(body->GetPosition().x * PTM, body->GetPosition().y * PTM) + eng::Vec2(w / 2, w / 2);

        eng::Sprite* picture = createPicture(basePicture);
        if (picture) {
            picture->setPosition(p);
            if (layer)
                layer->addChild(picture, z + 10);
            if (overlays) {
                // A staying base is kept out of TileImages, so MakeAllTilesDisappear leaves it
                // visible.
                stayingImages.pushBack(picture);
            } else {
                TileImages.pushBack(picture);
                wobbleLater(picture);
            }
        }
        if (!overlays) {
            z += 1;
            continue;
        }
        eng::Sprite* container = eng::Sprite::create();
        container->setPosition(p);
        if (layer)
            layer->addChild(container, z + 11);
        containers.pushBack(container);
        z += 2;
        const bool last = i == n - 1 && i != 0;
        for (int k = 0; k < overlays; ++k) {
            eng::Sprite* overlay = createPicture(overlayPicture);
            if (!overlay)
                continue;
            // At the right end the two overlays sit left of the centre: for a 40 point tile by 12
            // and 20 points.
            const float shift = !last ? 0 : (k == 0 ? 0.3f * w : 0.5f * w);
            overlay->setPosition(container->getParentToNodeTransform().apply(p - eng::Vec2(shift, 0)));
            container->addChild(overlay, k + 1);
            TileImages.pushBack(overlay);
        }
        // Rocking the container turns its overlays together, while the base picture beneath stays
        // still.
        wobbleLater(container);
    }
}

bool CMOXDisAppearPlatform::Collided()
{
    // MakeTilesDisappear is set at the first contact, so further contacts neither restart nor
    // prolong the half second.
    if (!Destroyed && CollidedElement && CollidedElement->IsCharacter() && !MakeTilesDisappear) {
        MakeTilesDisappear = true;
        PerformSelector(0.5f, schedule_selector(CMOXDisAppearPlatform::disappearTimerFired));
    }
    return CMOXPlatform::Collided();
}

void CMOXDisAppearPlatform::disappearTimerFired(float)
{
    MakeAllTilesDisappear();
}

void CMOXDisAppearPlatform::MakeAllTilesDisappear()
{
    vanished = true;
    for (eng::Sprite* picture : TileImages)
        picture->setVisible(false);
    setCollisionEnabled(false);
}

void CMOXDisAppearPlatform::EnableCollisionsForTilesAndPlatform()
{
    CMOXPlatform::EnableCollisionsForTilesAndPlatform();
    // The base call turns collisions on for the whole platform, so this has to come after it.
    if (vanished)
        setCollisionEnabled(false);
}

void CMOXDisAppearPlatform::destroyElement()
{
    // The timer goes first, so that it cannot fire on a platform whose pictures have been removed.
    StopSelector(schedule_selector(CMOXDisAppearPlatform::disappearTimerFired));
    for (eng::RefVector<eng::Sprite>* pictures : {&TileImages, &stayingImages, &containers}) {
        for (eng::Sprite* picture : *pictures)
            picture->removeFromParentAndCleanup(true);
        pictures->clear();
    }
    CMOXPlatform::destroyElement();
}

void CMOXDisAppearPlatform::MoveObstacleOffScreen(bool animated)
{
    CMOXPlatform::MoveObstacleOffScreen(animated);
    if (TileElements.empty())
        return;
    // The overlays are moved inside their containers; the containers themselves are not slid,
    // which would move the overlays twice.
    for (eng::Sprite* picture : TileImages)
        slideNode(picture, offscreenOffset, true);
}

void CMOXDisAppearPlatform::MoveObstacleInsideScreen(bool animated)
{
    // Read before the base call, so that the way back uses the offset as it stood on entry.
    const float offset = offscreenOffset;
    CMOXPlatform::MoveObstacleInsideScreen(animated);
    if (TileElements.empty())
        return;
    for (eng::Sprite* picture : TileImages)
        slideNode(picture, -offset, true);
}
