/*
 * Runs a platform that switches between blocking, with lights shown and tiles solid, and open,
 * with both off. SetupPlatform replaces the tile sprites with light pictures and starts the first
 * blocking phase. From then on a single clock on a separate node calls tick, which alternates
 * BlockThePath and UnblockThePath. The blocking flag holds the current phase even while the
 * platform may not touch its tiles, and EnableCollisionsForTilesAndPlatform restores lights and
 * tiles from it.
 */
#include "game/elements/CMOXIntervalBlockerPlatform.h"

#include "engine/scene/TMXLayer.h"
#include "game/items/CMOXGadget.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXNode.h"

namespace {
constexpr const char* kClockKey = "interval.clock";
} // namespace

CMOXIntervalBlockerPlatform::CMOXIntervalBlockerPlatform()
{
    ElementType = 9;
    elementName = "Platform";
}

CMOXIntervalBlockerPlatform::~CMOXIntervalBlockerPlatform()
{
    // The scheduled callback holds a plain pointer to this platform, so the clock must end with
    // it. After destroyElement the node is already null and this is skipped.
    if (timerNode) {
        timerNode->unscheduleAllSelectors();
        timerNode->removeFromParentAndCleanup(true);
    }
}

CMOXIntervalBlockerPlatform* CMOXIntervalBlockerPlatform::create()
{
    return eng::createAutoreleased<CMOXIntervalBlockerPlatform>();
}

CMOXIntervalBlockerPlatform* CMOXIntervalBlockerPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXIntervalBlockerPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}

bool CMOXIntervalBlockerPlatform::init()
{
    if (!CMOXPlatform::init())
        return false;
    // Needed on both init paths: SetupPlatform ends by starting a phase, and that needs the clock
    // node.
    prepareTimer();
    return true;
}

bool CMOXIntervalBlockerPlatform::initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body)
{
    if (!CMOXPlatform::initWithSpriteAndBody(sprite, body))
        return false;
    prepareTimer();
    return true;
}

void CMOXIntervalBlockerPlatform::prepareTimer()
{
    // The cycle runs on a node of the game layer, so it goes on while the
    // platform itself is frozen.
    timerNode = CMOXNode::create();
    if (eng::Node* gameLayer = CMOXGameManager::sharedGameManager()->getGameLayer())
        gameLayer->addChild(timerNode);
    // The TV remote lengthens the open phase only: at level 1 it lasts 1.0 + 0.8 = 1.8 s, at level
    // 2 it lasts 2.6 s, and at any other level 3.4 s. The level is read once here, so a later
    // change does not affect this platform.
    extraOpenTime = 0;
    if (CMOXGadget::IsGadgetEnabled(GadgetTvRemote)) {
        switch (CMOXGadget::GetLevelForGadget(GadgetTvRemote)) {
        case 1:
            extraOpenTime = 0.8f;
            break;
        case 2:
            extraOpenTime = 1.6f;
            break;
        default:
            extraOpenTime = 2.4f;
            break;
        }
    }
}

void CMOXIntervalBlockerPlatform::SetupPlatform()
{
    CMOXPlatform::SetupPlatform();
    tileCount = static_cast<int>(TileElements.size());
    // Without tiles no phase is started, so the clock stays unscheduled.
    if (TileElements.empty())
        return;

    // Pictures go into the parent of the tiles' layer (the block), placed
    // from the tile pictures' lower left corners.
    auto target = [](CMOXTile* tile) -> eng::Node* {
        eng::Sprite* sprite = tile->getElementSprite();
        if (tile->getParentLayer() && tile->getParentLayer()->getParent())
            return tile->getParentLayer()->getParent();
        return sprite ? sprite->getParent() : nullptr;
    };
    auto place = [](eng::Node* into, eng::Sprite* sprite, eng::Vec2 p) {
        // The position is given in the space of the sprite's parent; it is converted through world
        // space only if the picture goes into a different node.
        if (into && sprite->getParent() && into != sprite->getParent())
            return into->convertToNodeSpace(sprite->getParent()->convertToWorldSpace(p));
        return p;
    };
    auto addPicture = [this](eng::Node* into, const char* name, eng::Vec2 at, int z, bool defaultZ) {
        eng::Sprite* picture = createPicture(name);
        if (!picture)
            return;
        picture->setPosition(at);
        if (into) {
            if (defaultZ)
                into->addChild(picture);
            else
                into->addChild(picture, z);
        }
        // Kept even without a parent node, so that showLights and destroyElement reach each
        // picture.
        lights.pushBack(picture);
    };

    for (CMOXTile* tile : TileElements) {
        eng::Sprite* sprite = tile->getElementSprite();
        if (!sprite)
            continue;
        // The tile sprite is only hidden, since its position and size still serve to place the
        // lights.
        sprite->setVisible(false);
        const eng::Size size = sprite->getContentSize();
        eng::Node* into = target(tile);
        addPicture(into, "objects/platforms/light-3.png",
                   place(into, sprite, sprite->getPosition() + eng::Vec2(size.width / 2, size.height / 2 - 0.3f)), 40,
                   false);
    }

    eng::Sprite* firstSprite = TileElements.front()->getElementSprite();
    eng::Sprite* lastSprite = TileElements.back()->getElementSprite();
    if (firstSprite && lastSprite) {
        const eng::Size size = firstSprite->getContentSize();
        const float w = size.width, h = size.height;
        const eng::Vec2 P = firstSprite->getPosition() - eng::Vec2(0, 0.3f);
        const eng::Vec2 Q = lastSprite->getPosition() - eng::Vec2(0, 0.3f);
        eng::Node* into = target(TileElements.front());
        // Two pictures extend the row at each end, centred half a tile and one and a half tiles
        // outside it. With 40 point tiles and the first corner at x 200 they stand at 180 and 140;
        // with the last corner at 320 they stand at 380 and 420.
        addPicture(into, "light11.png", place(into, firstSprite, {P.x - 1.5f * w, P.y + h / 2}), 20, false);
        addPicture(into, "objects/platforms/light-2.png", place(into, firstSprite, {P.x - 0.5f * w, P.y + h / 2}), 20,
                   false);
        addPicture(into, "objects/platforms/light-4.png", place(into, lastSprite, {Q.x + 1.5f * w, Q.y + h / 2}), 0,
                   true);
        addPicture(into, "light15.png", place(into, lastSprite, {Q.x + 2.5f * w, Q.y + h / 2}), 0, true);
    }
    // The cycle starts closed, and only after the lights exist, so that they are shown along with
    // the solid tiles.
    BlockThePath();
}

void CMOXIntervalBlockerPlatform::showLights(bool visible)
{
    for (eng::Sprite* light : lights)
        light->setVisible(visible);
}

void CMOXIntervalBlockerPlatform::BlockThePath()
{
    // The flag and the clock move on even when CanUpdatePositions is false; only lights and tiles
    // are left alone then.
    blocking = true;
    if (CanUpdatePositions) {
        showLights(true);
        for (CMOXTile* tile : TileElements)
            tile->setCollisionEnabled(true);
    }
    startPhase(1.0f);
}

void CMOXIntervalBlockerPlatform::UnblockThePath()
{
    blocking = false;
    if (CanUpdatePositions) {
        showLights(false);
        for (CMOXTile* tile : TileElements)
            tile->setCollisionEnabled(false);
    }
    startPhase(1.0f + extraOpenTime);
}

void CMOXIntervalBlockerPlatform::startPhase(float seconds)
{
    // Starts the count from zero; tick puts the overrun back afterwards.
    phaseTime = 0;
    phaseLength = seconds;
    // One clock for the platform's life, so the cycle allocates nothing
    // once it runs.
    eng::Node* clock = timerNode.get();
    // The clock is scheduled at the first phase and left running, so later phases only change the
    // two numbers above.
    if (clock && !clock->isScheduled(kClockKey))
        clock->schedule([this](float dt) { tick(dt); }, kClockKey);
}

void CMOXIntervalBlockerPlatform::tick(float dt)
{
    phaseTime += dt;
    if (phaseTime < phaseLength)
        return;
    // Must be taken before the switch, because startPhase clears phaseTime. If a 1.0 s phase ends
    // at 1.01 s, the next one starts at 0.01 s, so the rhythm does not drift with the frame rate.
    // One call makes at most one switch; a larger overrun is worked off in the following ticks.
    const float over = phaseTime - phaseLength;
    if (blocking)
        UnblockThePath();
    else
        BlockThePath();
    phaseTime = over;
}

void CMOXIntervalBlockerPlatform::EnableCollisionsForTilesAndPlatform()
{
    // The base call comes first and turns tiles on; in an open phase they are then turned off
    // again to match the flag.
    CMOXPlatform::EnableCollisionsForTilesAndPlatform();
    showLights(blocking);
    if (!blocking)
        for (CMOXTile* tile : TileElements)
            tile->setCollisionEnabled(false);
}

void CMOXIntervalBlockerPlatform::DisableCollicionsForTilesAndPlatforms()
{
    CMOXPlatform::DisableCollicionsForTilesAndPlatforms();
    // Hides the lights without changing the blocking flag, so the phase is still known when
    // collisions come back.
    showLights(false);
}

void CMOXIntervalBlockerPlatform::destroyElement()
{
    // The clock stops before lights and tiles go, so no tick can reach them afterwards. Clearing
    // the pointer also keeps startPhase from scheduling again and the destructor from repeating
    // this.
    if (timerNode) {
        timerNode->unscheduleAllSelectors();
        timerNode->removeFromParentAndCleanup(true);
        timerNode = nullptr;
    }
    for (eng::Sprite* light : lights)
        light->removeFromParentAndCleanup(true);
    lights.clear();
    CMOXPlatform::destroyElement();
}
