/*
 * Drives a rolling bomb from creation to explosion. initWithPosition builds the picture, a dynamic
 * circle body and the explosion ring; from then on updatePositions decides each frame whether the
 * bomb stands still, leaves the screen or rolls, and sets the body's speed to match. IsEnabled,
 * IsFrozen and IsOffScreen carry that decision between frames, and Collided ignores contacts while
 * IsEnabled is off. Removal goes through the delegate, and the rolling sound is stopped on each
 * way out.
 */
#include "game/elements/CMOXSlowDownBomb.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXSoundManager.h"
#include "game/elements/CMOXHazardSupport.h"
#include "game/elements/CMOXObstacle.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXPhysicsElementDelegate.h"
#include "game/run/CMOXRunTally.h"

namespace {

float screenWidth()
{
    return eng::Director::getInstance()->getVisibleSize().width;
}

} // namespace

CMOXSlowDownBomb::CMOXSlowDownBomb()
{
    ElementType = 21;
    elementName = "SlowDownBomb";
}

CMOXSlowDownBomb::~CMOXSlowDownBomb()
{
    stopRolling();
}

CMOXSlowDownBomb* CMOXSlowDownBomb::create(eng::Vec2 position)
{
    auto* bomb = new CMOXSlowDownBomb();
    return autoreleasedOrNone(bomb, bomb->initWithPosition(position));
}

bool CMOXSlowDownBomb::initWithPosition(eng::Vec2 position)
{
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("Bomb_1.png");
    if (!sprite || !world)
        return false;
    sprite->setPosition(position);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(position.x / PTM, position.y / PTM);
    def.gravityScale = 3.0f;
    b2Body* body = world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = sprite->getContentSize().width / 2 / PTM;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 0.2f;
    fixture.restitution = 0.01f;
    fixture.density = 50.0f;
    body->CreateFixture(&fixture);
    // The world owns the body, so a failed setup has to destroy it here, and ElementBody is
    // cleared so that no pointer to it remains.
    if (!initWithSpriteAndBody(sprite, body)) {
        world->DestroyBody(body);
        ElementBody = nullptr;
        return false;
    }
    // Side walls are not in the mask: the bomb rolls through them, and updatePositions turns it
    // back by its x position instead.
    assignCategoryAndMaskToBody(body, CollisionCategory::SlowDownBomb,
                                CollisionCategory::Character | CollisionCategory::Obstacle |
                                    CollisionCategory::MovableTile);
    setElementBody(body);
    explosion = CreateExplodingRing();
    return true;
}

void CMOXSlowDownBomb::startRolling()
{
    // updatePositions calls this on each rolling frame. Without the flag every frame would start
    // another looping voice and lose the number of the one before.
    if (rolling)
        return;
    rolling = true;
    rollVoice = CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioBombRoll, true);
}

void CMOXSlowDownBomb::stopRolling()
{
    if (!rolling)
        return;
    rolling = false;
    // Each bomb stops its own voice: several may roll at once.
    if (rollVoice)
        eng::AudioEngine::getInstance().stopEffect(rollVoice);
    rollVoice = 0;
}

void CMOXSlowDownBomb::updatePositions()
{
    // Comes before the next check, so that a disabled bomb stops and falls silent even while
    // position updates are off.
    if (!IsEnabled) {
        if (ElementBody)
            ElementBody->SetLinearVelocity(b2Vec2(0, 0));
        stopRolling();
    }
    if (!ElementBody || !ElementSprite || !CanUpdatePositions)
        return;
    CMOXPhysicsElement::updatePositions();

    // The speed is zeroed on every frozen frame, since gravity goes on pulling at the dynamic
    // body. The mask is changed only on the first one. Clearing IsEnabled makes Collided ignore
    // the character until the thaw sets it again.
    if (Delegate && Delegate->GetCanFreeze()) {
        ElementBody->SetLinearVelocity(b2Vec2(0, 0));
        stopRolling();
        IsEnabled = false;
        if (!IsFrozen) {
            IsFrozen = true;
            DisableCollissionWithCharacter();
        }
        return;
    }
    if (IsFrozen) {
        EnableCollissionWithCharacter();
        IsFrozen = false;
    }
    IsEnabled = true;
    // Runs again each frame while the flag is set, which keeps the speed up and lets MoveOffscreen
    // notice when the bomb is far enough out.
    if (IsOffScreen) {
        MoveOffscreen();
        DisableCollission();
        return;
    }
    EnableCollission();

    const b2Vec2 v = ElementBody->GetLinearVelocity();
    eng::Vec2 world = ElementSprite->getPosition();
    if (eng::Node* parent = ElementSprite->getParent())
        world = parent->convertToWorldSpace(world);
    // Measured in world space, because the sprite's own position depends on where its parent
    // stands. A picture 40 high is held still once it is below -80.
    if (world.y < -2 * ElementSprite->getContentSize().height) {
        ElementBody->SetLinearVelocity(b2Vec2(0, 0));
    } else {
        // Resetting the speed each frame makes up for friction and knocks, while v.y is kept so
        // that the bomb can still fall. Zero counts as rightward, so a bomb at rest, as after a
        // freeze, sets off to the right.
        ElementBody->SetLinearVelocity(b2Vec2(v.x >= 0 ? kRollSpeed : -kRollSpeed, v.y));
        startRolling();
    }

    // Back from the screen's sides.
    const float x = ElementSprite->getPositionX();
    const b2Vec2 now = ElementBody->GetLinearVelocity();
    // Testing the direction as well keeps a bomb that is already heading back from being turned
    // again while still past the limit. On a screen 320 wide the limits are 313.6 and 10.
    if (!IsOffScreen && ((x > 0.98f * screenWidth() && now.x > 0) || (x < 10 && now.x < 0)))
        ElementBody->SetLinearVelocity(b2Vec2(-now.x, 0));
}

bool CMOXSlowDownBomb::Collided()
{
    if (!IsEnabled || !CollidedElement || CollidedElement->getElementType() != 1)
        return false;
    if (ElementSprite && ElementSprite->getParent()) {
        if (!explosion)
            explosion = CreateExplodingRing();
        if (explosion) {
            explosion->setPosition(ElementSprite->getPosition());
            explosion->resetSystem();
            // The ring hangs on the sprite's parent, so it can outlast the bomb's picture. The
            // parent now holds it, and the bomb gives up its own reference.
            ElementSprite->getParent()->addChild(explosion, 10);
            explosion = nullptr;
        }
    }
    stopRolling();
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioBombExplode);
    CMOXRunTally::shared().countHazard(CMOXRunTally::HazardBomb);
    return true;
}

void CMOXSlowDownBomb::MoveOffscreen()
{
    DisableCollissionWithCharacter();
    IsOffScreen = true;
    if (!ElementBody)
        return;
    const float x = ElementBody->GetPosition().x * PTM;
    const float width = screenWidth();
    // The margin is 0.3 of the width on either side: on a screen 320 wide the bomb asks to go
    // beyond 416 or below -96. Until then it leaves at five times the rolling speed, with no
    // vertical speed, so it does not drop on the way.
    if (x > 1.3f * width || x < -0.3f * width) {
        ElementBody->SetLinearVelocity(b2Vec2(0, 0));
        if (Delegate)
            Delegate->DestroyPhysicsElement(this);
        return;
    }
    const float vx = ElementBody->GetLinearVelocity().x;
    ElementBody->SetLinearVelocity(b2Vec2(vx >= 0 ? 5 * kRollSpeed : -5 * kRollSpeed, 0));
}

void CMOXSlowDownBomb::FadeOutBomb()
{
    // Without a picture there is nothing to run the fade on, so the bomb goes at once.
    if (!ElementSprite) {
        DestroyBomb();
        return;
    }
    ElementSprite->runAction(eng::Sequence::create(
        eng::FadeOut::create(0.3f), eng::CallFunc::create(this, callfunc_selector(CMOXSlowDownBomb::DestroyBomb))));
}

void CMOXSlowDownBomb::DestroyBomb()
{
    stopRolling();
    if (Delegate)
        Delegate->DestroyPhysicsElement(this);
}

void CMOXSlowDownBomb::DisableCollissionWithCharacter()
{
    // Only the character's bit changes, so the bomb keeps resting on its platforms.
    if (ElementBody)
        UpdateMaskBitForCollisionDisabling(ElementBody, CollisionCategory::Character);
}

void CMOXSlowDownBomb::EnableCollissionWithCharacter()
{
    if (ElementBody)
        UpdateMaskBitForCollisionEnabling(ElementBody, CollisionCategory::Character);
}

void CMOXSlowDownBomb::destroyElement()
{
    stopRolling();
    CMOXPhysicsElement::destroyElement();
}
