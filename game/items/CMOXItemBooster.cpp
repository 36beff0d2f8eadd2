/*
 * Makes the boosters of a run and starts their effects on contact. They share one setup for
 * picture, sensor and idle animation, and one collected setter that does the counting. A contact
 * handler marks the booster collected first and then starts its own effect, through the delegate
 * or directly on the character. Returning true asks for removal at once; the ducky float and the
 * dollar pack return false and leave their removal to the end of the pick-up fade.
 */
#include "game/items/CMOXItemBooster.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXSoundManager.h"
#include "game/character/CMOXCharacter.h"
#include "game/elements/CMOXHazardSupport.h"
#include "game/elements/CMOXObstacle.h"
#include "game/items/CMOXItemLevels.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXPhysicsElementDelegate.h"
#include "game/run/CMOXRunTally.h"

#include <cstdio>

// --- The base -------------------------------------------------------------------------

CMOXItemBooster::CMOXItemBooster()
{
    // The constructors of the boosters below run after this one and put their own number and name
    // in place.
    ElementType = 18;
    elementName = "Coin";
}

void CMOXItemBooster::setIsCollected(bool collected)
{
    // Read before the base setter overwrites the flag. Only the change from false to true counts
    // the booster, so setting true twice counts once, while a reset to false lets it count again.
    const bool first = collected && !IsCollected;
    CMOXCollectableItem::setIsCollected(collected);
    if (!first)
        return;
    CMOXRunTally::shared().countBooster(getBoosterType());
    CMOXMissionManager::sharedManager()->updatePowerupData(1);
    // This general notice goes out inside setIsCollected(true), so the delegate hears it before
    // the booster's own call.
    if (Delegate)
        Delegate->CharacterDidCollectedItem();
}

bool CMOXItemBooster::initBooster(eng::Vec2 position, const char* picture, const char* format, int frames, float delay,
                                  float still)
{
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(picture);
    // The radius is a quarter of the picture's width: a picture 80 points wide gets a circle 40
    // points across, so the character must reach well into it.
    if (!sprite || !initItem(sprite, position, sprite->getContentSize().width / 4, CollisionCategory::Booster))
        return false;
    // Without a format the booster keeps its single picture, as the pogo stick does.
    if (!format)
        return true;
    eng::Animate* idle = AnimateFrames(format, 1, frames, delay);
    if (!idle)
        return true; // the first picture stays
    // The pause is part of the repeated sequence, so it comes after every pass and not just once.
    // The picture holds still for that time.
    if (still > 0)
        sprite->runAction(eng::RepeatForever::create(eng::Sequence::create(idle, eng::DelayTime::create(still))));
    else
        sprite->runAction(eng::RepeatForever::create(idle));
    return true;
}

CMOXPhysicsElement* CMOXItemBooster::touchingCharacter() const
{
    // Gives null both when nothing was touched and when the other element is not the character, so
    // callers need a single test.
    return CollidedElement && CollidedElement->IsCharacter() ? CollidedElement : nullptr;
}

// --- Pogo stick, superman, anchor: the run starts them --------------------------------

CMOXPogoStick::CMOXPogoStick()
{
    ElementType = 27;
    elementName = "PogoStick";
}

CMOXPogoStick* CMOXPogoStick::create(eng::Vec2 position)
{
    auto* item = new CMOXPogoStick();
    return autoreleasedOrNone(item, item->initWithPosition(position));
}

bool CMOXPogoStick::initWithPosition(eng::Vec2 position)
{
    return initBooster(position, "jack_hammer.png");
}

bool CMOXPogoStick::Collided()
{
    if (IsCollected || !touchingCharacter())
        return false;
    // Marking comes first, so if the delegate's work leads back here, the check above already
    // refuses the item.
    setIsCollected(true);
    if (Delegate)
        Delegate->CharacterDidCollectExtremePogoStick();
    return true;
}

CMOXSuperman::CMOXSuperman()
{
    ElementType = 30;
    elementName = "Superman";
}

CMOXSuperman* CMOXSuperman::create(eng::Vec2 position)
{
    auto* item = new CMOXSuperman();
    return autoreleasedOrNone(item, item->initWithPosition(position));
}

bool CMOXSuperman::initWithPosition(eng::Vec2 position)
{
    // The format yields logo0001.png to logo0005.png. Five frames of 0.1 s and the still second
    // make a cycle of 1.5 s.
    return initBooster(position, "logo0001.png", "logo00%02d.png", 5, 0.1f, 1.0f);
}

bool CMOXSuperman::Collided()
{
    if (IsCollected || !touchingCharacter())
        return false;
    setIsCollected(true);
    if (Delegate)
        Delegate->CharacterDidCollectSuperman();
    return true;
}

CMOXAnchor::CMOXAnchor()
{
    ElementType = 29;
    elementName = "Anchor";
}

CMOXAnchor* CMOXAnchor::create(eng::Vec2 position)
{
    auto* item = new CMOXAnchor();
    return autoreleasedOrNone(item, item->initWithPosition(position));
}

bool CMOXAnchor::initWithPosition(eng::Vec2 position)
{
    // Four frames of 0.1 s with no pause, so the loop takes 0.4 s.
    return initBooster(position, "anchor_01.png", "anchor_0%d.png", 4, 0.1f);
}

bool CMOXAnchor::Collided()
{
    // Only the character touches a booster.
    if (IsCollected)
        return false;
    setIsCollected(true);
    if (Delegate)
        Delegate->CharacterDidCollectAnchor();
    return true;
}

// --- Ducky float and dollar pack: a short fade first ----------------------------------

CMOXDuckyFloatItem::CMOXDuckyFloatItem()
{
    ElementType = 26;
    elementName = "DuckyFloatItem";
}

CMOXDuckyFloatItem* CMOXDuckyFloatItem::create(eng::Vec2 position)
{
    auto* item = new CMOXDuckyFloatItem();
    return autoreleasedOrNone(item, item->initWithPosition(position));
}

bool CMOXDuckyFloatItem::initWithPosition(eng::Vec2 position)
{
    return initBooster(position, "ducky_01.png", "ducky_0%d.png", 2, 0.2f);
}

bool CMOXDuckyFloatItem::Collided()
{
    if (!touchingCharacter() || IsCollected)
        return false;
    // Fades for 0.1 s with no wait after it; the end of the fade asks the run to remove the item.
    StartPickUpFade(0.1f, 0);
    setIsCollected(true);
    if (Delegate)
        Delegate->CharacterDidCollectedDuckyItem();
    // Returning true would ask for removal at once and cut the fade short.
    return false;
}

CMOXUSDollar::CMOXUSDollar()
{
    ElementType = 22;
    elementName = "USDollar";
}

CMOXUSDollar* CMOXUSDollar::create(eng::Vec2 position)
{
    auto* item = new CMOXUSDollar();
    return autoreleasedOrNone(item, item->initWithPosition(position));
}

bool CMOXUSDollar::initWithPosition(eng::Vec2 position)
{
    // The two-digit format gives dollar0001.png to dollar0004.png, so the first frame is the same
    // picture the sprite starts with.
    return initBooster(position, "dollar0001.png", "dollar00%02d.png", 4, 0.1f);
}

bool CMOXUSDollar::Collided()
{
    if (!touchingCharacter())
        return false;
    if (!IsCollected) {
        StartPickUpFade(0.1f, 0);
        setIsCollected(true);
    }
    // The coin shower is started only when the current game layer is the very object this item
    // reports to. With no game layer, or with another delegate, no shower starts.
    if (CMOXGameLayer* run = CMOXGameManager::sharedGameManager()->getGameLayer(); run && run == Delegate)
        run->ShowFallingCoins();
    if (Delegate)
        Delegate->CharacterDidCollectedUSDollar();
    // As with the ducky float, the fade started above does the removing.
    return false;
}

// --- Ice cube: the run freezes the screen --------------------------------------------

CMOXIceCube::CMOXIceCube()
{
    ElementType = 28;
    elementName = "IceCube";
}

CMOXIceCube* CMOXIceCube::create(eng::Vec2 position)
{
    auto* item = new CMOXIceCube();
    return autoreleasedOrNone(item, item->initWithPosition(position));
}

bool CMOXIceCube::initWithPosition(eng::Vec2 position)
{
    return initBooster(position, "ice_cube_01.png", "ice_cube_0%d.png", 3, 0.2f);
}

bool CMOXIceCube::Collided()
{
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioIceBlock);
    if (IsCollected || !touchingCharacter())
        return false;
    setIsCollected(true);
    // The level is looked up at the moment of contact, so the freeze lasts as long as the ice
    // cube's level then gives.
    if (Delegate)
        Delegate->FreezeScreenForDuration(float(GetDurationForIceCubeWithLevel(GetItemLevel(ItemIceCube))));
    return true;
}

// --- Thunderbolt and toy car: the character speeds up ---------------------------------

CMOXThunderBolt::CMOXThunderBolt()
{
    ElementType = 32;
    elementName = "ThunderBolt";
}

CMOXThunderBolt* CMOXThunderBolt::create(eng::Vec2 position)
{
    auto* item = new CMOXThunderBolt();
    return autoreleasedOrNone(item, item->initWithPosition(position));
}

bool CMOXThunderBolt::initWithPosition(eng::Vec2 position)
{
    return initBooster(position, "thunderbolt_01.png", "thunderbolt_0%d.png", 2, 0.2f);
}

bool CMOXThunderBolt::Collided()
{
    if (IsCollected)
        return false;
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioSpeedWalk);
    CMOXPhysicsElement* character = touchingCharacter();
    if (!character)
        return false;
    setIsCollected(true);
    // The cast has no run-time check and relies on touchingCharacter(): an element that answers
    // true to IsCharacter() must be a CMOXCharacter. The effect starts on the character itself, so
    // the delegate hears only the general notice from setIsCollected.
    static_cast<CMOXCharacter*>(character)->StartThunderBoltEffect();
    return true;
}

CMOXToyCarItem::CMOXToyCarItem()
{
    ElementType = 32;
    elementName = "ToyCarItem";
}

CMOXToyCarItem* CMOXToyCarItem::create(eng::Vec2 position)
{
    auto* item = new CMOXToyCarItem();
    return autoreleasedOrNone(item, item->initWithPosition(position));
}

bool CMOXToyCarItem::initWithPosition(eng::Vec2 position)
{
    return initBooster(position, "toy_car_01.png", "toy_car_0%d.png", 4, 0.1f);
}

bool CMOXToyCarItem::Collided()
{
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioCar);
    CMOXPhysicsElement* character = touchingCharacter();
    if (IsCollected || !character)
        return false;
    setIsCollected(true);
    // Relies on the same rule as the thunderbolt's cast. The item is already marked by now, so a
    // second contact cannot start the effect again.
    static_cast<CMOXCharacter*>(character)->StartToyCarEffect();
    return true;
}
