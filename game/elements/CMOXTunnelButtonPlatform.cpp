/*
 * Runs the button that opens a tunnel door: a picture laid over the hidden first tile, with a
 * repeating selector that swaps its frame between two stored images. The character's touch goes
 * through Collided, which activates the button, opens the linked door and tells the delegate, in
 * that order. The activated flag is shared by setup and contact, so a button activated during
 * setup ignores later touches. For off-screen moves the button's place is kept on the first tile.
 */
#include "game/elements/CMOXTunnelButtonPlatform.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "game/elements/CMOXTunnelDoorPlatform.h"
#include "game/items/CMOXGadget.h"
#include "game/run/CMOXPhysicsElementDelegate.h"

#include <cfloat>
#include <cmath>

namespace {
constexpr const char* kRedButton = "objects/platforms/red_such_button.png";
constexpr const char* kGreenButton = "objects/platforms/greens_such_button.png";
} // namespace

CMOXTunnelButtonPlatform::CMOXTunnelButtonPlatform()
{
    ElementType = 24;
    elementName = "TunnelButton";
}

CMOXTunnelButtonPlatform::~CMOXTunnelButtonPlatform() = default;

CMOXTunnelButtonPlatform* CMOXTunnelButtonPlatform::create()
{
    return eng::createAutoreleased<CMOXTunnelButtonPlatform>();
}

CMOXTunnelButtonPlatform* CMOXTunnelButtonPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXTunnelButtonPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}

void CMOXTunnelButtonPlatform::SetupPlatform()
{
    if (!TileElements.empty()) {
        eng::Sprite* tileSprite = TileElements.front()->getElementSprite();
        buttonSprite = createPicture(kRedButton);
        if (tileSprite && buttonSprite) {
            tileSprite->setVisible(false);
            const eng::Size tile = tileSize();
            // The tile's position is converted to the block layer and moved by half a tile each
            // way; a 32 by 32 tile adds (16, 16).
            buttonSprite->setPosition(toBlockLayer(tileSprite, tileSprite->getPosition()) +
                                      eng::Vec2(tile.width / 2, tile.height / 2));
            if (eng::Node* layer = blockLayerNode())
                layer->addChild(buttonSprite, blockZOrder() + 1);
        }
        firstImage = createPicture(kRedButton);
        secondImage = createPicture(kRedButton);
        PerformSelectorRepeatForEver(1.0f, schedule_selector(CMOXTunnelButtonPlatform::SwitchFrames));
        // This sets activated before any touch, so Collided will neither open the door nor report;
        // the door platform checks the same gadget and opens itself.
        if (CMOXGadget::IsGadgetEnabled(GadgetFreePass))
            ActivateTunnleButton();
    }
    CMOXPlatform::SetupPlatform();
}

void CMOXTunnelButtonPlatform::SwitchFrames(float)
{
    alternate = !alternate;
    eng::Sprite* image = alternate ? firstImage.get() : secondImage.get();
    if (buttonSprite && image)
        buttonSprite->setDisplayFrame(image->displayFrame());
}

void CMOXTunnelButtonPlatform::ActivateTunnleButton()
{
    // Both images are replaced so that either value of alternate shows green. The direct
    // SwitchFrames call shows it now instead of at the next one-second tick.
    firstImage = createPicture(kGreenButton);
    secondImage = createPicture(kGreenButton);
    activated = true;
    SwitchFrames(0);
}

bool CMOXTunnelButtonPlatform::Collided()
{
    // ActivateTunnleButton sets the flag tested here, so repeated contacts fall through to the
    // base handling alone.
    if (!activated && CollidedElement && CollidedElement->IsCharacter()) {
        ActivateTunnleButton();
        if (TunnelDoor)
            TunnelDoor->OpenDoor();
        if (Delegate)
            Delegate->CharacterDidActivateTunnel();
    }
    return CMOXPlatform::Collided();
}

void CMOXTunnelButtonPlatform::destroyElement()
{
    StopSelector(schedule_selector(CMOXTunnelButtonPlatform::SwitchFrames));
    if (buttonSprite) {
        buttonSprite->removeFromParentAndCleanup(true);
        buttonSprite = nullptr;
    }
    CMOXPlatform::destroyElement();
}

void CMOXTunnelButtonPlatform::MoveObstacleOffScreen(bool animated)
{
    if (TileElements.empty() || !buttonSprite)
        return;
    DisableCollicionsForTilesAndPlatforms();
    const float w = tileSize().width;
    const float x = buttonSprite->getPositionX();
    const float sw = screenWidth();
    // Leaves by the nearer side, just far enough for a tile-wide picture. With a screen of 320 and
    // a tile of 32, x = 100 gives -116 (centre at -16), and x = 300 gives 36 (centre at 336).
    offscreenOffset = x < sw / 2 ? -(x + w / 2) : sw - x + w / 2;
    // Must be saved before the slide starts, because MoveObstacleInsideScreen returns the button
    // to exactly this point.
    TileElements.front()->setPreviousPositionBeforeMovingOffscreen(buttonSprite->getPosition());
    buttonSprite->stopAllActions();
    slideNode(buttonSprite, offscreenOffset, animated);
}

void CMOXTunnelButtonPlatform::MoveObstacleInsideScreen(bool)
{
    if (TileElements.empty() || !buttonSprite)
        return;
    const eng::Vec2 saved = TileElements.front()->getPreviousPositionBeforeMovingOffscreen();
    // FLT_MAX is the tile's initial value and means that no position was saved, so there is
    // nothing to slide back.
    if (saved.x == FLT_MAX) {
        EnableCollisionsForTilesAndPlatform();
        return;
    }
    buttonSprite->stopAllActions();
    const float distance = buttonSprite->getPosition().distance(saved);
    // The return runs at 500 points a second, so 250 points take half a second. Collisions come
    // back only when the button has arrived.
    buttonSprite->runAction(eng::Sequence::create(
        eng::MoveTo::create(distance / 500.0f, saved),
        eng::CallFunc::create(this, callfunc_selector(CMOXPlatform::EnableCollisionsForTilesAndPlatform))));
}
