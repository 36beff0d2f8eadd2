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

// The looping belt animation over the frames "conveyer_belt_tile_anim<f><part>.png".
eng::Action* beltAnimation(int part, int direction, float delay)
{
    std::vector<eng::SpriteFrame*> frames;
    for (int k = 0; k < 4; ++k) {
        const int f = direction >= 0 ? 1 + k : 4 - k;
        char name[64];
        std::snprintf(name, sizeof name, "conveyer_belt_tile_anim%d%d.png", f, part);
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
    ConveyerBeltSpeed *= speedMultiplier;
}

void CMOXConveyerBeltPlatform::SetupPlatform()
{
    CMOXPlatform::SetupPlatform();
    eng::Node* layer = blockLayerNode();
    const int z = blockZOrder() + 10;
    const std::size_t n = TileElements.size();
    for (std::size_t i = 0; i < n; ++i) {
        eng::Sprite* tileSprite = TileElements[i]->getElementSprite();
        if (!tileSprite)
            continue;
        const char* picture;
        int part;
        if (i == 0) {
            picture = "conveyer_belt_tile_anim11.png";
            part = 1;
        } else if (i == n - 1) {
            picture = "conveyer_belt_tile_anim12.png";
            part = 3;
        } else {
            picture = "conveyer_belt_tile_anim13.png";
            part = 2;
        }
        eng::Sprite* belt = createPicture(picture);
        if (!belt)
            continue;
        tileSprite->setVisible(false);
        const eng::Size size = tileSprite->getContentSize();
        belt->setPosition(
            toBlockLayer(tileSprite, tileSprite->getPosition() + eng::Vec2(size.width / 2, size.height / 2)));
        if (layer)
            layer->addChild(belt, z);
        ArrayOfImages.pushBack(belt);
        if (eng::Action* animation = beltAnimation(part, ConveyerBeltDirection, frameDelay())) {
            if (!Freezed)
                belt->runAction(animation);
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
        ArrayOfImages[i]->stopAction(ArrayOfAnimations[i]);
        if (!frozen)
            ArrayOfImages[i]->runAction(ArrayOfAnimations[i]);
    }
}

void CMOXConveyerBeltPlatform::destroyElement()
{
    for (size_t i = 0; i < ArrayOfImages.size(); ++i)
        ArrayOfImages[i]->removeFromParentAndCleanup(true);
    ArrayOfImages.clear();
    ArrayOfAnimations.clear();
    CMOXPlatform::destroyElement();
}

void CMOXConveyerBeltPlatform::MoveObstacleOffScreen(bool animated)
{
    CMOXPlatform::MoveObstacleOffScreen(animated);
    if (TileElements.empty())
        return;
    for (eng::Sprite* belt : ArrayOfImages)
        slideNode(belt, offscreenOffset, animated);
}

void CMOXConveyerBeltPlatform::MoveObstacleInsideScreen(bool animated)
{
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
