/*
 * Covers each tile with an animated belt sprite and hides the tile's own picture. Direction
 * decides the choice of part and the mirroring, while the speed is settled at initialisation,
 * where the sneakers gadget can lower it. Set-up fills the lists of sprites and looping actions
 * that freezing, sliding and destruction work on. The turbo belt shares all of this and differs in
 * its type and starting speed.
 */
#include "game/elements/CMOXConveyerBeltPlatform.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/items/CMOXGadget.h"

#include <cstdio>
#include <vector>

namespace {

// The frames "conveyer_belt_tile_anim<f><part>.png" (f = 1 to 4; part 1 the
// left end, 2 the middle, 3 the right end) show a belt moving right: the
// arrows point right and move right from one frame to the next. A belt moving
// left shows the same frames mirrored, so its arrows point and move left; its
// left end is then the mirrored right end and the other way round.
int beltPart(std::size_t i, std::size_t n, bool mirrored)
{
    // Four tiles give parts 1, 2, 2, 3, and mirrored 3, 2, 2, 1. The first test wins for a single
    // tile, which therefore shows part 1, or 3 when mirrored.
    const int part = i == 0 ? 1 : i + 1 == n ? 3 : 2;
    return mirrored ? 4 - part : part;
}

// Taking the array by reference keeps its size known to sizeof, which a plain pointer would lose.
// Frame 2 of part 3 gives "conveyer_belt_tile_anim23.png".
void beltFrameName(char (&name)[64], int f, int part)
{
    std::snprintf(name, sizeof name, "conveyer_belt_tile_anim%d%d.png", f, part);
}

// The looping animation of one belt part, frames 1 to 4.
eng::Action* beltAnimation(int part, float delay)
{
    // Missing frames are skipped, which shortens the loop; with none at all the result is null and
    // the caller leaves the belt still.
    std::vector<eng::SpriteFrame*> frames;
    for (int f = 1; f <= 4; ++f) {
        char name[64];
        beltFrameName(name, f, part);
        if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name))
            frames.push_back(frame);
    }
    if (frames.empty())
        return nullptr;
    eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, delay);
    eng::Animate* animate = animation ? eng::Animate::create(animation) : nullptr;
    return animate ? eng::RepeatForever::create(animate) : nullptr;
}

} // namespace

CMOXConveyerBeltPlatform::CMOXConveyerBeltPlatform()
{
    ElementType = 13;
    elementName = "Platform";
}

CMOXConveyerBeltPlatform::~CMOXConveyerBeltPlatform() = default;

CMOXConveyerBeltPlatform* CMOXConveyerBeltPlatform::create()
{
    return eng::createAutoreleased<CMOXConveyerBeltPlatform>();
}

CMOXConveyerBeltPlatform* CMOXConveyerBeltPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXConveyerBeltPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}

bool CMOXConveyerBeltPlatform::init()
{
    if (!CMOXPlatform::init())
        return false;
    applySneakers();
    return true;
}

bool CMOXConveyerBeltPlatform::initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body)
{
    if (!CMOXPlatform::initWithSpriteAndBody(sprite, body))
        return false;
    applySneakers();
    return true;
}

void CMOXConveyerBeltPlatform::applySneakers()
{
    speedMultiplier = 1.0f;
    if (!CMOXGadget::IsGadgetEnabled(GadgetSneakers3))
        return;
    Sneaker3SpeedFactor = CMOXGadget::GetValueForGadget(GadgetSneakers3);
    speedMultiplier = 1.0f - static_cast<float>(Sneaker3SpeedFactor) / 100.0f;
    // The speed is scaled in place, so this must run once per belt. A gadget value of 25 gives a
    // multiplier of 0.75 and takes 85 to 63.75; a second run would reduce it again.
    ConveyerBeltSpeed *= speedMultiplier;
}

void CMOXConveyerBeltPlatform::SetupPlatform()
{
    CMOXPlatform::SetupPlatform();
    eng::Node* layer = blockLayerNode();
    const int z = blockZOrder() + 10;
    const std::size_t n = TileElements.size();
    // A direction of zero counts as moving right.
    const bool mirrored = ConveyerBeltDirection < 0;
    for (std::size_t i = 0; i < n; ++i) {
        eng::Sprite* tileSprite = TileElements[i]->getElementSprite();
        if (!tileSprite)
            continue;
        // The part's first frame, which is also what a frozen belt shows.
        const int part = beltPart(i, n, mirrored);
        char picture[64];
        beltFrameName(picture, 1, part);
        eng::Sprite* belt = createPicture(picture);
        // Checked before the tile is hidden, so a tile without a belt picture keeps showing its
        // own.
        if (!belt)
            continue;
        belt->setFlipX(mirrored);
        tileSprite->setVisible(false);
        const eng::Size size = tileSprite->getContentSize();
        // The belt is placed by the tile's centre, converted because it is added to the block
        // layer and not to the tile's parent.
        belt->setPosition(
            toBlockLayer(tileSprite, tileSprite->getPosition() + eng::Vec2(size.width / 2, size.height / 2)));
        if (layer)
            layer->addChild(belt, z);
        ArrayOfImages.pushBack(belt);
        if (eng::Action* animation = beltAnimation(part, frameDelay())) {
            if (!Freezed)
                belt->runAction(animation);
            // Stored even when the belt is frozen, so that setFreezed can start it later.
            ArrayOfAnimations.pushBack(animation);
        } else {
            eng::log("Conveyor belt: no animation frames for belt part %d", part);
        }
    }
}

void CMOXConveyerBeltPlatform::setFreezed(bool frozen)
{
    CMOXPlatform::setFreezed(frozen);
    const std::size_t n = std::min(ArrayOfImages.size(), ArrayOfAnimations.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Stopping comes first in both cases, so unfreezing a belt that is already moving does not
        // run its action twice.
        ArrayOfImages[i]->stopAction(ArrayOfAnimations[i]);
        if (!frozen)
            ArrayOfImages[i]->runAction(ArrayOfAnimations[i]);
    }
}

void CMOXConveyerBeltPlatform::destroyElement()
{
    // The belts are extra sprites beside the tiles' own, so they are taken out of the scene here
    // before the base class deals with the tiles.
    for (size_t i = 0; i < ArrayOfImages.size(); ++i)
        ArrayOfImages[i]->removeFromParentAndCleanup(true);
    ArrayOfImages.clear();
    ArrayOfAnimations.clear();
    CMOXPlatform::destroyElement();
}

void CMOXConveyerBeltPlatform::MoveObstacleOffScreen(bool animated)
{
    // The base call goes first because the offset read below is taken after it.
    CMOXPlatform::MoveObstacleOffScreen(animated);
    if (TileElements.empty())
        return;
    for (eng::Sprite* belt : ArrayOfImages)
        slideNode(belt, offscreenOffset, animated);
}

void CMOXConveyerBeltPlatform::MoveObstacleInsideScreen(bool animated)
{
    // Taken before the base call, which may change it, so that the belts return by the distance
    // they left.
    const float offset = offscreenOffset;
    CMOXPlatform::MoveObstacleInsideScreen(animated);
    if (TileElements.empty())
        return;
    for (eng::Sprite* belt : ArrayOfImages)
        slideNode(belt, -offset, animated);
}

CMOXTurboConveyerBeltPlatform::CMOXTurboConveyerBeltPlatform()
{
    ElementType = 16;
    elementName = "Platform";
    // Set in the constructor, ahead of initialisation, so that the sneakers reduce the turbo speed
    // as well.
    ConveyerBeltSpeed = 85.0f;
}

CMOXTurboConveyerBeltPlatform* CMOXTurboConveyerBeltPlatform::create()
{
    return eng::createAutoreleased<CMOXTurboConveyerBeltPlatform>();
}

CMOXTurboConveyerBeltPlatform* CMOXTurboConveyerBeltPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXTurboConveyerBeltPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}
