/*
 * Implements the items the character picks up, each a sprite with a static circular sensor that
 * can meet only the character. The base class supplies the shared parts: initItem builds the body,
 * MoveToBody pulls the item towards a target, and the pick-up fade ends by asking the delegate to
 * destroy the item. Each kind chooses its picture and radius and overrides Collided, where
 * IsCollected keeps repeated contacts from counting twice. Some kinds fade or ask for destruction
 * themselves, while others only report and return true.
 */
#include "game/items/CMOXCollectableItem.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/elements/CMOXHazardSupport.h"
#include "game/elements/CMOXObstacle.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXPhysicsElementDelegate.h"

#include <algorithm>

namespace {

constexpr const char* kCookie = "objects/in_game_items/cookie_crumb_animation/cookie_crumb0001.png";
constexpr const char* kCookieCrumbs = "objects/in_game_items/cookie_crumb_animation/cookie_crumb0002.png";

bool isCharacter(CMOXPhysicsElement* e)
{
    return e && e->IsCharacter();
}

} // namespace

// --- The base ---------------------------------------------------------------------

CMOXCollectableItem::CMOXCollectableItem()
{
    ElementType = 20;
    elementName = "CollectableItem";
}

CMOXCollectableItem::~CMOXCollectableItem() = default;

bool CMOXCollectableItem::initItem(eng::Sprite* sprite, eng::Vec2 position, float radius, std::uint16_t category)
{
    if (!sprite || !world)
        return false;
    sprite->setPosition(position);
    b2Body* body = CreateCircleBody(world, position, radius, b2_staticBody, /*sensor=*/true);
    // A failed init leaves a body in the world that no item would own, so it is destroyed here and
    // ElementBody is cleared.
    if (!initWithSpriteAndBody(sprite, body)) {
        world->DestroyBody(body);
        ElementBody = nullptr;
        return false;
    }
    assignCategoryAndMaskToBody(body, category, CollisionCategory::Character);
    setElementBody(body);
    return true;
}

bool CMOXCollectableItem::Collided()
{
    if (Delegate)
        Delegate->CharacterDidCollectedItem();
    return false;
}

bool CMOXCollectableItem::hasDynamicBody() const
{
    return ElementBody && ElementBody->GetType() == b2_dynamicBody;
}

// Starts the pull towards the target. The repeating tick is scheduled once, but every accepted
// call also runs a tick directly, so the force acts without waiting for the next frame. A factor
// of zero or less turns the pull off for that kind of item.
void CMOXCollectableItem::MoveToBody(eng::Node*, CMOXPhysicsElement* target)
{
    if (attractionFactor() <= 0 || !target || IsCollected)
        return;
    if (!IsMoveScheduled) {
        IsMoveScheduled = true;
        attractionTarget = target;
        PerformSelectorRepeatForEver(0, schedule_selector(CMOXCollectableItem::attractTick));
    }
    attractTick(0);
}

void CMOXCollectableItem::attractTick(float)
{
    CMOXPhysicsElement* target = attractionTarget.get();
    eng::Sprite* targetSprite = target ? target->getElementSprite() : nullptr;
    b2Body* targetBody = target ? target->getElementBody() : nullptr;
    // The target or either body may go away while the pull is running, so everything is checked
    // again on each tick; the first gap stops the selector and lets go of the target.
    if (IsCollected || !ElementBody || !ElementSprite || !targetSprite || !targetBody) {
        StopSelector(schedule_selector(CMOXCollectableItem::attractTick));
        attractionTarget = nullptr;
        return;
    }
    const eng::Vec2 d = targetSprite->getPosition() - ElementSprite->getPosition();
    // Box2D does not move a static body by force, so the item becomes dynamic on the first pull.
    // Collided later uses hasDynamicBody to tell such an item from a resting one.
    if (ElementBody->GetType() == b2_staticBody)
        ElementBody->SetType(b2_dynamicBody);
    // The force grows with the distance between the sprites: a factor of 2 and an offset of (30,
    // -40) give (60, -80).
    const float k = attractionFactor();
    ElementBody->ApplyForce(b2Vec2(k * d.x, k * d.y), targetBody->GetPosition(), true);
}

// A call during a running pick-up restarts the clock with the new times but adds no second timer.
void CMOXCollectableItem::StartPickUpFade(float fade, float hold)
{
    fadeSeconds = fade;
    holdSeconds = hold;
    pickUpElapsed = 0;
    if (pickUpRunning)
        return;
    pickUpRunning = true;
    // The spawner that made the item plays the fade in its own frame (no
    // timer to make mid-run); an item of no spawner keeps a timer.
    if (!Handler)
        PerformSelectorRepeatForEver(0, schedule_selector(CMOXCollectableItem::pickUpTick));
}

// Does nothing for an item without a Handler, whose own timer already drives pickUpTick; otherwise
// its time would be counted twice.
void CMOXCollectableItem::AdvancePickUp(float dt)
{
    if (pickUpRunning && Handler)
        pickUpTick(dt);
}

void CMOXCollectableItem::pickUpTick(float dt)
{
    pickUpElapsed += dt;
    if (ElementSprite) {
        // With a fade of 0.2 s, 0.05 s elapsed leaves 0.75 and an opacity of 191. The clamp holds
        // it at 0 through the hold time, and a zero fade hides the sprite at once without dividing
        // by zero.
        const float left = fadeSeconds > 0 ? std::max(0.0f, 1 - pickUpElapsed / fadeSeconds) : 0;
        ElementSprite->setOpacity(static_cast<std::uint8_t>(left * 255));
    }
    if (pickUpElapsed < fadeSeconds + holdSeconds)
        return;
    if (!Handler)
        StopSelector(schedule_selector(CMOXCollectableItem::pickUpTick));
    // Cleared before the delegate is called, so a later AdvancePickUp cannot ask for the
    // destruction again.
    pickUpRunning = false;
    if (Delegate)
        Delegate->DestroyPhysicsElement(this);
}

// --- Cookie -----------------------------------------------------------------------

CMOXCoin::CMOXCoin()
{
    ElementType = 18;
    elementName = "Coin";
}

CMOXCoin* CMOXCoin::create(eng::Vec2 position)
{
    auto* coin = new CMOXCoin();
    return autoreleasedOrNone(coin, coin->initWithPosition(position));
}

bool CMOXCoin::initWithPosition(eng::Vec2 position)
{
    eng::Sprite* sprite = eng::Sprite::create(kCookie);
    if (!sprite)
        return false;
    // Loaded with the item, so that Collided only has to swap the texture.
    crumbs = eng::TextureCache::getInstance().addImage(kCookieCrumbs);
    // A quarter of the width as radius makes the sensor half as wide as the picture: a width of 40
    // gives a radius of 10.
    return initItem(sprite, position, sprite->getContentSize().width / 4, CollisionCategory::Collectable);
}

void CMOXCoin::ShowFallingAnimation()
{
    // Gives a falling cookie five seconds; if it has not been collected by then, fallingTimeOver
    // asks the delegate to destroy it.
    PerformSelector(5.0f, schedule_selector(CMOXCoin::fallingTimeOver));
}

void CMOXCoin::fallingTimeOver(float)
{
    StopSelector(schedule_selector(CMOXCoin::fallingTimeOver));
    // A collected cookie is skipped, since Collided has already asked for its destruction or
    // started the fade that will.
    if (!IsCollected && Delegate)
        Delegate->DestroyPhysicsElement(this);
}

bool CMOXCoin::Collided()
{
    if (!isCharacter(CollidedElement) || IsCollected)
        return false;
    if (Delegate)
        Delegate->CharacterDidCollectedBobbinCoin();
    setIsCollected(true);
    // A cookie on its way (pulled by the magnet or falling) goes at once.
    if (hasDynamicBody()) {
        if (Delegate)
            Delegate->DestroyPhysicsElement(this);
        return false;
    }
    if (ElementSprite && crumbs)
        ElementSprite->setTexture(crumbs.get());
    StartPickUpFade(0.2f, 0);
    return false;
}

// --- Free-spin coin -----------------------------------------------------------------

CMOXGCoin::CMOXGCoin()
{
    ElementType = 18;
    elementName = "GCoin";
}

CMOXGCoin* CMOXGCoin::create(eng::Vec2 position)
{
    auto* coin = new CMOXGCoin();
    return autoreleasedOrNone(coin, coin->initWithPosition(position));
}

bool CMOXGCoin::initWithPosition(eng::Vec2 position)
{
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("g_coin.png");
    if (!sprite)
        return false;
    return initItem(sprite, position, sprite->getContentSize().width / 4, CollisionCategory::Collectable);
}

bool CMOXGCoin::Collided()
{
    if (!isCharacter(CollidedElement) || IsCollected)
        return false;
    // The coin fades for 0.2 s and stays invisible for another 1.3 s, so its destruction is
    // requested after 1.5 s.
    StartPickUpFade(0.2f, 1.3f);
    // Forces act only on dynamic bodies, so a resting coin gets no push.
    if (hasDynamicBody())
        ElementBody->ApplyForceToCenter(b2Vec2(0, 200), true);
    setIsCollected(true);
    if (Delegate)
        Delegate->CharacterDidCollectedGCoin();
    return false;
}

// --- Giant coin -----------------------------------------------------------------------

CMOXGiantBobbinCoin::CMOXGiantBobbinCoin()
{
    ElementType = 31;
    elementName = "GiantBobbinCoin";
}

CMOXGiantBobbinCoin* CMOXGiantBobbinCoin::create(eng::Vec2 position)
{
    auto* coin = new CMOXGiantBobbinCoin();
    return autoreleasedOrNone(coin, coin->initWithPosition(position));
}

bool CMOXGiantBobbinCoin::initWithPosition(eng::Vec2 position)
{
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("Gold-coin-154x154.png");
    if (!sprite)
        return false;
    return initItem(sprite, position, sprite->getContentSize().width / 4, CollisionCategory::Collectable);
}

bool CMOXGiantBobbinCoin::Collided()
{
    if (IsCollected || !isCharacter(CollidedElement))
        return false;
    // Marked before the delegate is called, so a contact arriving during those calls is not
    // reported again.
    setIsCollected(true);
    if (Delegate) {
        Delegate->CharacterDidCollectGiantBobbinCoin();
        Delegate->CharacterDidCollectGiantBobbinCoinInPosition(ElementSprite ? ElementSprite->getPosition()
                                                                             : getPosition());
    }
    return true;
}

// --- Lasagna --------------------------------------------------------------------------

CMOXLasagna::CMOXLasagna()
{
    ElementType = 19;
    elementName = "Lasagna";
}

CMOXLasagna* CMOXLasagna::create(eng::Vec2 position)
{
    auto* lasagna = new CMOXLasagna();
    return autoreleasedOrNone(lasagna, lasagna->initWithPosition(position));
}

bool CMOXLasagna::initWithPosition(eng::Vec2 position)
{
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("lasagna.png");
    if (!sprite)
        return false;
    return initItem(sprite, position, sprite->getContentSize().width / 4, CollisionCategory::Collectable);
}

bool CMOXLasagna::Collided()
{
    if (!isCharacter(CollidedElement) || IsCollected)
        return false;
    setIsCollected(true);
    if (Delegate)
        Delegate->CharacterDidCollectedLasagna();
    // A resting lasagna only reports and returns true; a falling one asks for its own destruction
    // and returns false.
    if (!IsFallingLasagna)
        return true;
    // A lasagna of the shower goes as well once caught, the way a falling
    // cookie does, rather than falling on as if it had been missed.
    if (Delegate)
        Delegate->DestroyPhysicsElement(this);
    return false;
}

// --- Meal -------------------------------------------------------------------------------

CMOXFoodItem::CMOXFoodItem()
{
    ElementType = 33;
    elementName = "FoodItem";
}

CMOXFoodItem* CMOXFoodItem::create(eng::Vec2 position, const std::string& name, EFoodItemType type)
{
    auto* food = new CMOXFoodItem();
    // The name has to be set before initWithPosition, which looks up the sprite frame by it.
    food->foodName = name;
    food->FooItemType = type;
    return autoreleasedOrNone(food, food->initWithPosition(position));
}

bool CMOXFoodItem::initWithPosition(eng::Vec2 position)
{
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    std::string frame = foodName;
    // The suffix is added only if the name is not a known frame and has no dot: an unknown "soup"
    // becomes "soup.png", while "soup.jpg" stays as it is.
    if (!frames.findSpriteFrame(frame) && frame.find('.') == std::string::npos)
        frame += ".png";
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    if (!sprite)
        return false;
    // Three quarters of the half width, a wider reach than the coins have: a width of 80 gives 30
    // here and would give 20 there.
    return initItem(sprite, position, 0.75f * sprite->getContentSize().width / 2, CollisionCategory::Collectable);
}

bool CMOXFoodItem::Collided()
{
    if (IsCollected || !isCharacter(CollidedElement))
        return false;
    setIsCollected(true);
    if (Delegate)
        Delegate->CharacterDidCollectFoodItem(this);
    return true;
}
