/*
 * Draws a closed tunnel door from separate sprites over its hidden first tiles and opens it on
 * request. SetupPlatform builds the pictures, OpenDoor removes the door picture and turns
 * collisions off, and the two tile copies stay until destroyElement. The pictures live in the
 * block layer, so each screen move has to slide them along with the base platform.
 */
#include "game/elements/CMOXTunnelDoorPlatform.h"

#include "game/items/CMOXGadget.h"
#include "game/progression/CMOXMissionManager.h"

CMOXTunnelDoorPlatform::CMOXTunnelDoorPlatform()
{
    ElementType = 25;
    elementName = "TunnelDoor";
}

CMOXTunnelDoorPlatform::~CMOXTunnelDoorPlatform() = default;

CMOXTunnelDoorPlatform* CMOXTunnelDoorPlatform::create()
{
    return eng::createAutoreleased<CMOXTunnelDoorPlatform>();
}

CMOXTunnelDoorPlatform* CMOXTunnelDoorPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXTunnelDoorPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}

void CMOXTunnelDoorPlatform::SetupPlatform()
{
    if (!TileElements.empty()) {
        eng::Node* layer = blockLayerNode();
        const int z = blockZOrder();
        const eng::Size tile = tileSize();
        const eng::Vec2 half(tile.width / 2, tile.height / 2);
        // Copies of the first two cells' pictures, drawn around the door.
        for (std::size_t i = 0; i < 2 && i < TileElements.size(); ++i) {
            eng::Sprite* tileSprite = TileElements[i]->getElementSprite();
            if (!tileSprite)
                continue;
            eng::Sprite* copy = eng::Sprite::createWithSpriteFrame(tileSprite->displayFrame());
            if (!copy)
                continue;
            copy->setPosition(toBlockLayer(tileSprite, tileSprite->getPosition()) + half);
            // The copies take depths z + 1 and z + 3 and the door z + 2, so the door is drawn in
            // front of the first cell and behind the second.
            if (layer)
                layer->addChild(copy, z + (i == 0 ? 1 : 3));
            tileSprite->setVisible(false);
            (i == 0 ? firstCopy : secondCopy) = copy;
        }
        // The door stands at the second cell, or at the first when the platform has just one.
        const CMOXTile* doorTile = TileElements.size() > 1 ? TileElements[1] : TileElements[0];
        if (eng::Sprite* tileSprite = doorTile->getElementSprite()) {
            doorSprite = createPicture("tunnel_door.png");
            if (doorSprite) {
                doorSprite->setPosition(toBlockLayer(tileSprite, tileSprite->getPosition()) +
                                        eng::Vec2(0, tile.height / 2));
                if (layer)
                    layer->addChild(doorSprite, z + 2);
            }
        }
    }
    CMOXPlatform::SetupPlatform();
    // Comes last because OpenDoor removes the door picture, which must have been created by then.
    if (CMOXGadget::IsGadgetEnabled(GadgetFreePass))
        OpenDoor();
}

void CMOXTunnelDoorPlatform::OpenDoor()
{
    // Every call without the gadget counts a tunnel; the button's activated flag keeps its touches
    // to a single call.
    if (!CMOXGadget::IsGadgetEnabled(GadgetFreePass))
        ReportOpenedTunnel();
    if (doorSprite) {
        doorSprite->removeFromParentAndCleanup(true);
        doorSprite = nullptr;
    }
    opened = true;
    DisableCollission();
}

void CMOXTunnelDoorPlatform::ReportOpenedTunnel()
{
    ++tunnelsReported;
    CMOXMissionManager::sharedManager()->updateTunnelData(1);
}

bool CMOXTunnelDoorPlatform::Collided()
{
    CMOXPlatform::Collided();
    return canPass;
}

void CMOXTunnelDoorPlatform::destroyElement()
{
    // The sprites are taken out of their parent before the references are dropped; releasing a
    // reference alone would leave them in the layer.
    for (eng::RefPtr<eng::Sprite>* sprite : {&doorSprite, &firstCopy, &secondCopy}) {
        if (*sprite) {
            (*sprite)->removeFromParentAndCleanup(true);
            *sprite = nullptr;
        }
    }
    CMOXPlatform::destroyElement();
}

void CMOXTunnelDoorPlatform::MoveObstacleOffScreen(bool animated)
{
    CMOXPlatform::MoveObstacleOffScreen(animated);
    if (TileElements.empty())
        return;
    // Reads offscreenOffset after the base call, so the pictures use the offset as that call
    // leaves it.
    for (eng::Sprite* sprite : {doorSprite.get(), firstCopy.get(), secondCopy.get()})
        slideNode(sprite, offscreenOffset, animated);
}

void CMOXTunnelDoorPlatform::MoveObstacleInsideScreen(bool animated)
{
    // Copied before the base call, so the pictures return by the distance they left with even if
    // that call changes the field. An offset of -116 is undone by +116.
    const float offset = offscreenOffset;
    CMOXPlatform::MoveObstacleInsideScreen(animated);
    if (TileElements.empty())
        return;
    for (eng::Sprite* sprite : {doorSprite.get(), firstCopy.get(), secondCopy.get()})
        slideNode(sprite, -offset, animated);
}
