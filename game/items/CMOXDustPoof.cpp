/*
 * Shows a short run of dust frames next to the character's sprite. Creation builds one sprite and
 * one action; a start puts the sprite on the block layer and runs the action, whose last step
 * takes the sprite off again and tells the delegate. Stopping early skips that last step.
 */
#include "game/items/CMOXDustPoof.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/character/CMOXCharacter.h"
#include "game/elements/CMOXHazardSupport.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/run/CMOXRunDelegates.h"

CMOXDustPoof* CMOXDustPoof::create(CMOXCharacter* character, CMOXBlockLayer* blocks, CMOXAnimationDelegate* delegate)
{
    auto* poof = new CMOXDustPoof();
    if (!poof->initWithCharacter(character, blocks, delegate)) {
        poof->release();
        return nullptr;
    }
    poof->autorelease();
    return poof;
}

CMOXDustPoof::~CMOXDustPoof()
{
    // The sprite is a child of the block layer, not of this node, so it must be taken off here.
    // Stopping its actions also keeps the end call, which holds a bare this, from running after
    // the poof is gone.
    if (sprite) {
        sprite->stopAllActions();
        sprite->removeFromParentAndCleanup(true);
    }
}

bool CMOXDustPoof::initWithCharacter(CMOXCharacter* who, CMOXBlockLayer* layer, CMOXAnimationDelegate* listener)
{
    if (!eng::Node::init())
        return false;
    character = who;
    blocks = layer;
    delegate = listener;
    eng::Animate* frames = AnimateFrames("dust_0%d.png", 1, kFrames, kFrameDelay);
    sprite = eng::Sprite::createWithSpriteFrameName("dust_01.png");
    if (!frames || !sprite)
        return false;
    // The end call holds no reference: the poof outlives its action.
    action = eng::Sequence::create(frames, eng::CallFunc::create([this] { animationFinished(); }));
    return true;
}

void CMOXDustPoof::startAnimation()
{
    // A start refused here is silent: the delegate gets no AnimationDidFinish for it.
    if (!character || !blocks || !sprite || !action)
        return;
    eng::Sprite* body = character->getElementSprite();
    if (!body)
        return;
    // A restart in mid-play first takes the sprite off the layer, so that it can be added again
    // below.
    stopAnimation();
    sprite->setSpriteFrame(eng::SpriteFrameCache::getInstance().getSpriteFrameByName("dust_01.png"));
    const eng::Vec2 p = body->getPosition();
    const eng::Size box = body->getBoundingBox().size;
    // Behind the character: on the side it comes from.
    const bool mirrored = body->isFlipX();
    sprite->setFlipX(mirrored);
    // With a box of 100 by 200 at (300, 400), a mirrored character gets its dust at (310, 380),
    // any other at (290, 380).
    sprite->setPosition(mirrored ? p.x + 0.1f * box.width : p.x - 0.1f * box.width, p.y - 0.1f * box.height);
    blocks->addChild(sprite.get(), kZOrder);
    running = true;
    sprite->runAction(action.get());
}

void CMOXDustPoof::stopAnimation()
{
    if (!sprite)
        return;
    sprite->stopAllActions();
    if (sprite->getParent())
        sprite->removeFromParentAndCleanup(true);
    running = false;
}

void CMOXDustPoof::animationFinished()
{
    // The state is settled before the delegate is told, so isRunning() already reads false inside
    // AnimationDidFinish.
    running = false;
    if (sprite && sprite->getParent())
        sprite->removeFromParentAndCleanup(true);
    if (delegate)
        delegate->AnimationDidFinish(this);
}
