/*
 * Tiles start as faint ghosts and trade places with full pictures once the character touches the
 * platform. Set-up builds one record per tile with its fades and a hidden picture, plus a delayed
 * call on an auxiliary node; the first touch runs that call, and the swap then uses up the
 * records. Records match tiles by index, so a change to the tile list must not shift them
 * unnoticed. Pictures that have been shown move into TileImages, through which they slide with the
 * platform and are removed at the end.
 */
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
    // Pictures still waiting are children of the block and are not in TileImages, so without this
    // they would stay in the scene after the platform is gone.
    removeHiddenPictures();
    if (auxiliaryNode) {
        auxiliaryNode->stopAllActions();
        auxiliaryNode->removeFromParentAndCleanup(true);
    }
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

namespace {

bool hasPicture(int pos)
{
    // This relies on the enumerators from left to right being consecutive. A tile with a type
    // outside the range gets no picture, yet its ghost still fades out.
    return pos >= TilePositionLeft && pos <= TilePositionRight;
}

// The pictures go into the parent of the tile's layer (the block).
eng::Node* pictureParent(CMOXTile* tile, eng::Sprite* sprite)
{
    return tile->getParentLayer() ? tile->getParentLayer()->getParent() : sprite->getParent();
}

} // namespace

eng::Sprite* CMOXAppearPlatform::pictureForPosition(int pos)
{
    char name[48];
    // Position type 2, for example, gives "objects/platforms/tiles-2.png".
    std::snprintf(name, sizeof name, "objects/platforms/tiles-%d.png", pos);
    return createPicture(name);
}

void CMOXAppearPlatform::SetupPlatform()
{
    CMOXPlatform::SetupPlatform();
    // Ghosts until the character lands; solid all the same.
    for (CMOXTile* tile : TileElements)
        if (eng::Sprite* sprite = tile->getElementSprite())
            sprite->setOpacity(100);
    prepareLanding();
}

void CMOXAppearPlatform::prepareLanding()
{
    // A repeated preparation first drops the pictures of the previous one, or the block would
    // collect hidden doubles.
    removeHiddenPictures();
    tileChanges.clear();
    tileChanges.reserve(TileElements.size());
    // Makes room for one more picture per tile on top of those already shown, so that the swap
    // does not have to grow the list.
    TileImages.reserve(TileImages.size() + TileElements.size());
    for (CMOXTile* tile : TileElements) {
        // A record is stored even for a tile without a sprite, which keeps tileChanges[i] in step
        // with TileElements[i].
        TileChange change;
        change.sprite = tile->getElementSprite();
        change.posType = tile->getPosType();
        if (change.sprite) {
            change.fadeOut = eng::FadeOut::create(0.3f);
            if (hasPicture(change.posType))
                change.picture = pictureForPosition(change.posType);
        }
        if (change.picture) {
            // Waits in its place, hidden; shown and brought to the front of
            // its z-order on landing, as if it were added then.
            change.picture->setVisible(false);
            change.picture->setOpacity(0);
            if (eng::Node* target = pictureParent(tile, change.sprite))
                target->addChild(change.picture);
            change.fadeIn = eng::FadeIn::create(0.3f);
        }
        tileChanges.push_back(std::move(change));
    }
    if (!auxiliaryNode)
        auxiliaryNode = CMOXNode::create();
    // The call does not retain the platform, which keeps the action: the
    // platform stops it before it goes.
    auxiliaryAction =
        eng::Sequence::create(eng::DelayTime::create(0), eng::CallFunc::create([this] { MakeAllTheTilesAppear(); }));
    landingPrepared = true;
}

void CMOXAppearPlatform::removeHiddenPictures()
{
    for (TileChange& change : tileChanges) {
        // A used picture is either on show and held by TileImages, or already taken out of the
        // scene, so it is left alone here. The record drops its reference in both cases.
        if (change.picture && !change.used)
            change.picture->removeFromParentAndCleanup(true);
        change.picture = nullptr;
    }
}

// The first contact with an element of type 1 starts the swap, and MakeTilesAppear then blocks
// later ones. The base class handles the contact in every case and supplies the result.
bool CMOXAppearPlatform::Collided()
{
    if (!Destroyed && CollidedElement && CollidedElement->getElementType() == 1 && !MakeTilesAppear) {
        // Covers a landing without a previous SetupPlatform, and guarantees that the auxiliary
        // node used below exists.
        if (!landingPrepared)
            prepareLanding();
        // The pictures change on the next frame, outside the contact dispatch.
        if (eng::Node* gameLayer = CMOXGameManager::sharedGameManager()->getGameLayer())
            if (!auxiliaryNode->getParent())
                gameLayer->addChild(auxiliaryNode);
        auxiliaryNode->runAction(auxiliaryAction);
        MakeTilesAppear = true;
    }
    return CMOXPlatform::Collided();
}

void CMOXAppearPlatform::MakeAllTheTilesAppear()
{
    for (std::size_t i = 0; i < TileElements.size(); ++i) {
        CMOXTile* tile = TileElements[i];
        eng::Sprite* sprite = tile->getElementSprite();
        if (!sprite)
            continue;
        // The prepared pieces serve once, for the tile they were made for.
        TileChange* change = i < tileChanges.size() && tileChanges[i].sprite == sprite && !tileChanges[i].used
                                 ? &tileChanges[i]
                                 : nullptr;
        if (change)
            change->used = true;
        sprite->runAction(change ? change->fadeOut.get() : eng::FadeOut::create(0.3f));
        const int pos = tile->getPosType();
        if (!hasPicture(pos))
            continue;
        const bool prepared = change && change->picture && change->posType == pos;
        // The position type may have changed since set-up. A picture prepared for type 2 is
        // useless to a tile that is now type 3, so it leaves the scene and a new one is made.
        if (change && !prepared && change->picture)
            change->picture->removeFromParentAndCleanup(true);
        eng::Sprite* picture = prepared ? change->picture.get() : pictureForPosition(pos);
        if (!picture)
            continue;
        eng::Node* target = pictureParent(tile, sprite);
        const eng::Size size = sprite->getContentSize();
        // Half the size is added to get the ghost's centre, taking its position as the lower left
        // corner: a 32 by 32 ghost at (100, 40) puts the picture at (116, 56).
        eng::Vec2 p = sprite->getPosition() + eng::Vec2(size.width / 2, size.height / 2);
        if (target && sprite->getParent() && target != sprite->getParent())
            p = target->convertToNodeSpace(sprite->getParent()->convertToWorldSpace(p));
        picture->setPosition(p);
        picture->setOpacity(0);
        picture->setVisible(true);
        if (target && picture->getParent() == target) {
            target->reorderChild(picture, picture->getZOrder());
        } else {
            picture->removeFromParentAndCleanup(false);
            if (target)
                target->addChild(picture);
        }
        // From here on the slides and destroyElement reach the picture through TileImages.
        TileImages.pushBack(picture);
        picture->runAction(prepared ? change->fadeIn.get() : eng::FadeIn::create(0.3f));
    }
    if (auxiliaryNode)
        auxiliaryNode->removeFromParentAndCleanup(false);
}

void CMOXAppearPlatform::destroyElement()
{
    for (eng::Sprite* picture : TileImages)
        picture->removeFromParentAndCleanup(true);
    TileImages.clear();
    // Has to come before the records are cleared, since they are how the hidden pictures are
    // found.
    removeHiddenPictures();
    tileChanges.clear();
    // With the flag down and the node gone, a later preparation starts from nothing.
    landingPrepared = false;
    auxiliaryAction = nullptr;
    if (auxiliaryNode) {
        auxiliaryNode->stopAllActions();
        auxiliaryNode->removeFromParentAndCleanup(true);
        auxiliaryNode = nullptr;
    }
    CMOXPlatform::destroyElement();
}

void CMOXAppearPlatform::MoveObstacleOffScreen(bool animated)
{
    // The base call comes first because offscreenOffset is read after it. Pictures still hidden
    // need no slide, as they get their position at the swap.
    CMOXPlatform::MoveObstacleOffScreen(animated);
    if (TileElements.empty())
        return;
    for (eng::Sprite* picture : TileImages)
        slideNode(picture, offscreenOffset, true);
}

void CMOXAppearPlatform::MoveObstacleInsideScreen(bool animated)
{
    // The offset is saved before the base call, which may change it. An offset of 300 on the way
    // out thus becomes -300 on the way back.
    const float offset = offscreenOffset;
    CMOXPlatform::MoveObstacleInsideScreen(animated);
    if (TileElements.empty())
        return;
    for (eng::Sprite* picture : TileImages)
        slideNode(picture, -offset, true);
}
