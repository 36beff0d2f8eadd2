#include "game/elements/CMOXAppearPlatform.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/TMXLayer.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXNode.h"

#include <cstdio>

CMOXAppearPlatform::CMOXAppearPlatform()
{
    ElementType = 7;
    elementName = "Platform";
}

CMOXAppearPlatform::~CMOXAppearPlatform()
{
    if (auxiliaryNode)
        auxiliaryNode->removeFromParentAndCleanup(true);
}

CMOXAppearPlatform* CMOXAppearPlatform::create()
{
    return eng::createAutoreleased<CMOXAppearPlatform>();
}

CMOXAppearPlatform* CMOXAppearPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXAppearPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}

void CMOXAppearPlatform::SetupPlatform()
{
    CMOXPlatform::SetupPlatform();
    // Ghosts until the character lands; solid all the same.
    for (CMOXTile* tile : TileElements)
        if (eng::Sprite* sprite = tile->getElementSprite())
            sprite->setOpacity(100);
}

bool CMOXAppearPlatform::Collided()
{
    if (!Destroyed && CollidedElement && CollidedElement->getElementType() == 1 && !MakeTilesAppear) {
        // The pictures change on the next frame, outside the contact dispatch.
        auxiliaryNode = CMOXNode::create();
        if (eng::Node* gameLayer = CMOXGameManager::sharedGameManager()->getGameLayer())
            gameLayer->addChild(auxiliaryNode);
        auxiliaryNode->runAction(eng::Sequence::create(
            eng::DelayTime::create(0),
            eng::CallFunc::create(this, callfunc_selector(CMOXAppearPlatform::MakeAllTheTilesAppear))));
        MakeTilesAppear = true;
    }
    return CMOXPlatform::Collided();
}

void CMOXAppearPlatform::MakeAllTheTilesAppear()
{
    for (CMOXTile* tile : TileElements) {
        eng::Sprite* sprite = tile->getElementSprite();
        if (!sprite)
            continue;
        sprite->runAction(eng::FadeOut::create(0.3f));
        const int pos = tile->getPosType();
        if (pos < TilePositionLeft || pos > TilePositionRight)
            continue;
        char name[48];
        std::snprintf(name, sizeof name, "objects/platforms/tiles-%d.png", pos);
        eng::Sprite* picture = createPicture(name);
        if (!picture)
            continue;
        // Into the parent of the tile's layer (the block), over the tile.
        eng::Node* target = tile->getParentLayer() ? tile->getParentLayer()->getParent() : sprite->getParent();
        const eng::Size size = sprite->getContentSize();
        eng::Vec2 p = sprite->getPosition() + eng::Vec2(size.width / 2, size.height / 2);
        if (target && sprite->getParent() && target != sprite->getParent())
            p = target->convertToNodeSpace(sprite->getParent()->convertToWorldSpace(p));
        picture->setPosition(p);
        picture->setOpacity(0);
        if (target)
            target->addChild(picture);
        TileImages.pushBack(picture);
        picture->runAction(eng::FadeIn::create(0.3f));
    }
    if (auxiliaryNode)
        auxiliaryNode->removeFromParentAndCleanup(false);
}

void CMOXAppearPlatform::destroyElement()
{
    for (eng::Sprite* picture : TileImages)
        picture->removeFromParentAndCleanup(true);
    TileImages.clear();
    if (auxiliaryNode) {
        auxiliaryNode->removeFromParentAndCleanup(true);
        auxiliaryNode = nullptr;
    }
    CMOXPlatform::destroyElement();
}

void CMOXAppearPlatform::MoveObstacleOffScreen(bool animated)
{
    CMOXPlatform::MoveObstacleOffScreen(animated);
    if (TileElements.empty())
        return;
    for (eng::Sprite* picture : TileImages)
        slideNode(picture, offscreenOffset, true);
}

void CMOXAppearPlatform::MoveObstacleInsideScreen(bool animated)
{
    const float offset = offscreenOffset;
    CMOXPlatform::MoveObstacleInsideScreen(animated);
    if (TileElements.empty())
        return;
    for (eng::Sprite* picture : TileImages)
        slideNode(picture, -offset, true);
}
