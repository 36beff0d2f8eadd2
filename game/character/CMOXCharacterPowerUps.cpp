// The character's temporary modes: the pogo stick, superman and anchor, the
// toy car and thunderbolt boosts, the trap, the slow-down knock-back and the
// fireball, the burn tint, the jetpack and hamster ball that save it from the
// fire, and the pass-through after a blast revival. The run controller
// decides when a mode starts and ends; items and hazards call some of these
// directly on contact.
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/character/CMOXCharacter.h"
#include "game/items/CMOXGadget.h"
#include "game/items/CMOXItemLevels.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXPhysicsElementDelegate.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXGameHudLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// Mask bits a contact type stands for; 0 for a type that is none of them.
std::uint16_t maskBitsFor(int type)
{
    // Movable tiles and slow-down bombs go with the obstacles, so a mode that passes through
    // obstacles is not touched by bombs either. The 0 for other types makes both callers below
    // leave the body alone.
    switch (type) {
    case DisableContactObstacles:
        return CollisionCategory::Obstacle | CollisionCategory::MovableTile | CollisionCategory::SlowDownBomb;
    case DisableContactCollectables:
        return CollisionCategory::Collectable;
    case DisableContactBoosters:
        return CollisionCategory::Booster;
    default:
        return 0;
    }
}

constexpr float kTrapSeconds = 1.5f;
constexpr float kBombSeconds = 3.0f;
constexpr float kBombPush = 4.0625f;
// Box2D works in radians. Multiplying by this gives degrees and dividing by it turns degrees back
// into radians.
constexpr float kDegrees = 180.0f / b2_pi;

// The tint a slow-down starts from.
constexpr float kSlowDownShade = 50;

} // namespace

// Revival and jetpack store a start in these metres and later compare it with a fresh reading, so
// their lengths count distance run, not time.
int CMOXCharacter::currentDistance()
{
    return CMOXScores::getSharedScores()->getDistance();
}

// --- Collision groups -------------------------------------------------------------

void CMOXCharacter::DisableCollisionWithType(int type)
{
    const std::uint16_t bits = maskBitsFor(type);
    if (bits && ElementBody)
        UpdateMaskBitForCollisionDisabling(ElementBody, bits);
}

void CMOXCharacter::EnableCollisionWithType(int type)
{
    const std::uint16_t bits = maskBitsFor(type);
    if (bits && ElementBody)
        UpdateMaskBitForCollisionEnabling(ElementBody, bits);
}

namespace {
// The run's HUD, or none (a run built without one, tests of the character alone).
CMOXGameHudLayer* runHud()
{
    // The cast gives null both for no layer and for a layer of another type, so the two helpers
    // below test the result before using it.
    return dynamic_cast<CMOXGameHudLayer*>(CMOXGameManager::sharedGameManager()->getHudLayer());
}
void showTimerWithDuration(float seconds)
{
    if (CMOXGameHudLayer* hud = runHud())
        hud->ShowTimerWithDuration(seconds);
}
void showTimerForDistance(float metres)
{
    if (CMOXGameHudLayer* hud = runHud())
        hud->ShowTimerForDistance(metres);
}
} // namespace

// --- Pogo stick, superman, anchor ------------------------------------------------------
// Each shows its time or distance on the HUD's timer bar.

void CMOXCharacter::StartPogoStickEffect()
{
    if (ElementBody)
        UpdateMaskBitForCollisionDisabling(ElementBody, CollisionCategory::SlowDownBomb);
    // Ends a fireball or knock-back slow-down still running: the damping goes back to 0 and the
    // tint to white, so the mode does not start slowed.
    StopBombEffect();
    state = PoweredUp;
    PowerOnType = PowerOnPogoStick;
    // This feeds the timer bar and ends nothing by itself; the mode lasts until
    // StopPogoStickEffect is called. Pogo stick and anchor are measured in metres, superman in
    // seconds.
    showTimerForDistance(static_cast<float>(GetDistanceForPogostick()));
}

void CMOXCharacter::StartSuperManEffect()
{
    if (ElementBody)
        UpdateMaskBitForCollisionDisabling(ElementBody, CollisionCategory::SlowDownBomb);
    StopBombEffect();
    state = PoweredUp;
    PowerOnType = PowerOnSuperman;
    showTimerWithDuration(static_cast<float>(GetDurationForSuperman()));
}

void CMOXCharacter::StartAnchorEffect()
{
    if (ElementBody)
        UpdateMaskBitForCollisionDisabling(ElementBody, CollisionCategory::SlowDownBomb);
    StopBombEffect();
    state = PoweredUp;
    PowerOnType = PowerOnAnchor;
    showTimerForDistance(static_cast<float>(GetDistanceForAnchor()));
}

// The three end the same way: bombs touch the character again and the
// motion rules take over from standing.
void CMOXCharacter::StopPogoStickEffect()
{
    if (ElementBody)
        UpdateMaskBitForCollisionEnabling(ElementBody, CollisionCategory::SlowDownBomb);
    state = Standing;
    PowerOnType = PowerOnNone;
    LastPowerOnType = PowerOnNone;
}

void CMOXCharacter::StopSuperManEffect()
{
    // Nothing in the shared ending depends on which power-up ran: it gives back the bomb bit, the
    // standing state and an empty power type.
    StopPogoStickEffect();
}

void CMOXCharacter::StopAnchorEffect()
{
    StopPogoStickEffect();
}

// --- Toy car and thunderbolt ---------------------------------------------------------

void CMOXCharacter::refreshMotionPicture()
{
    // Running levels go from 1 to 4, so 0 cannot equal the current one and the running action
    // counts as changed.
    previousRunLevel = 0;
    shownFallMode = 0;
    // Standing is handled here at once. The actions stop first so that a running loop cannot draw
    // over the still picture. Both callers swap the toy car's animations before they come here.
    if (state == Standing && ElementSprite) {
        ElementSprite->stopAllActions();
        if (IsToyCarEnabled)
            ChangeTextureToToycarStandingImage();
        else
            ChangeTextureToStandingImage();
    }
}

void CMOXCharacter::StartToyCarEffect()
{
    // A factor of 1 means no toy car is running. The effect code stores just 1 or 1.5, which a
    // float holds exactly, so comparing with == works.
    if (ToyCarFactor == 1) {
        activeBooster = ItemToyCar;
        SetToyCarAnimations();
        refreshMotionPicture();
        ToyCarFactor = 1.5f;
        // The total is rebuilt from the other boost instead of multiplied onto itself: 1.5 with
        // the toy car alone, 1.5 * 1.5 = 2.25 while the thunderbolt also runs.
        TurboSpeedFactor = ThunderBoltFactor * 1.5f;
    }
    // A second pick-up restarts the timer without adding to the speed.
    const float duration = static_cast<float>(GetDurationForToyCarWithLevel(GetItemLevel(ItemToyCar)));
    if (Delegate)
        Delegate->ScheduleToyCarTimerWithDuration(duration);
    showTimerWithDuration(duration);
}

void CMOXCharacter::StopToyCarEffect()
{
    // Without a running toy car nothing may be touched, or a late stop would wipe the active
    // booster that another item has set.
    if (ToyCarFactor == 1)
        return;
    activeBooster = ItemNone;
    ResetToyCarAnimations();
    refreshMotionPicture();
    ToyCarFactor = 1;
    // What the thunderbolt gives stays: 2.25 drops to 1.5 if it still runs, and 1.5 drops to 1 if
    // it does not.
    TurboSpeedFactor = ThunderBoltFactor;
}

void CMOXCharacter::StartThunderBoltEffect()
{
    // Works as the toy car does, but swaps no animations. A second pick-up skips this block and
    // just schedules the timer again.
    if (ThunderBoltFactor == 1) {
        activeBooster = ItemThunderBolt;
        ThunderBoltFactor = 1.5f;
        TurboSpeedFactor = ToyCarFactor * 1.5f;
    }
    const float duration = static_cast<float>(GetDurationForThunderboltWithLevel(GetItemLevel(ItemThunderBolt)));
    if (Delegate)
        Delegate->ScheduleThunderBoltTimerWithDuration(duration);
    showTimerWithDuration(duration);
}

void CMOXCharacter::StopThunderBoltEffect()
{
    if (ThunderBoltFactor == 1)
        return;
    activeBooster = ItemNone;
    ThunderBoltFactor = 1;
    // The toy car's share remains, so ending one boost does not cancel the other.
    TurboSpeedFactor = ToyCarFactor;
}

void CMOXCharacter::IceCubeEffectStarted(float duration)
{
    // Shows the time on the HUD; nothing on the character itself changes here.
    showTimerWithDuration(duration);
}

// --- Hazards ---------------------------------------------------------------------------

void CMOXCharacter::CollidedWithEnemy()
{
    // Hitting an enemy costs the toy car before its time is up. A running thunderbolt keeps its
    // factor.
    if (IsToyCarEnabled)
        StopToyCarEffect();
}

void CMOXCharacter::CollidedWithTrap()
{
    // A saved damping of 0 is also the idle marker: a trap met while the
    // damping is 0 simply starts again.
    if (OldMaxSpeed != 0 || !ElementBody)
        return;
    // Must come before the damping is saved. A bomb may have set it to 8 on plain ground; saved
    // like that, it would be put back when the trap ends and keep slowing the character.
    StopBombEffect();
    // Despite its name this field holds the body's linear damping, which StopTrapEffect puts back.
    OldMaxSpeed = ElementBody->GetLinearDamping();
    state = PoweredUp;
    PowerOnType = PowerOnTrap;
    // Stopping comes before PlayTrapAnimation, since the other order would stop the trap's own
    // animation too.
    if (ElementSprite)
        ElementSprite->stopAllActions();
    PlayTrapAnimation();
    PerformSelector(kTrapSeconds, schedule_selector(CMOXCharacter::trapTimerFired));
}

void CMOXCharacter::trapTimerFired(float)
{
    StopTrapEffect();
}

void CMOXCharacter::StopTrapEffect()
{
    // The trap can be ended before its 1.5 seconds are over. Dropping the timer keeps it from
    // firing later and forcing the character back to standing in the middle of another mode.
    StopSelector(schedule_selector(CMOXCharacter::trapTimerFired));
    if (ElementBody)
        ElementBody->SetLinearDamping(OldMaxSpeed);
    state = Standing;
    PowerOnType = PowerOnNone;
    // Cleared after the damping has been restored from it. While it is not 0, CollidedWithTrap
    // ignores further traps.
    OldMaxSpeed = 0;
}

void CMOXCharacter::StartBombKnockBack(CMOXPhysicsElement* bomb)
{
    if (!bomb || !ElementBody)
        return;
    IsBombActive = true;
    // The speed that goes into the push is capped at a tenth of Speed, in either direction. With
    // Speed 120 and vx 15, v is 12, s is 1 and the sideways force is (12 + 4.0625) * 1000 =
    // 16062.5. At vx 0 the sign counts as positive.
    const float b = static_cast<float>(Speed) / 10.0f;
    const float vx = ElementBody->GetLinearVelocity().x;
    const float v = vx >= 0 ? std::min(vx, b) : std::max(vx, -b);
    const float s = vx >= 0 ? 1.0f : -1.0f;
    const b2Vec2 force((v + kBombPush * s) * 1000.0f, kBombPush * s * 1000.0f);
    // Contacts are delivered after the step and the run clears the world's
    // forces right after them, so a force applied here would never act. The
    // push is given as the impulse that force would have over one step.
    const float step = DeltaTime * 0.05f / 0.02f;
    // An impulse is force times time. A DeltaTime of 0.02 makes step 0.05, so a force of 16062.5
    // becomes an impulse of 803.125. The last argument wakes a sleeping body, which would
    // otherwise not move.
    ElementBody->ApplyLinearImpulse(step * force, ElementBody->GetPosition(), true);
    SetCharacterDamping();

    if (ElementSprite && ElementSprite->getParent()) {
        // A second bomb within three seconds replaces the first one's node. Left in place, the
        // older node would fire first and end the new slow-down too early.
        if (knockBackNode && knockBackNode->getParent())
            knockBackNode->removeFromParentAndCleanup(true);
        knockBackNode = eng::Node::create();
        ElementSprite->getParent()->addChild(knockBackNode.get());
        eng::Node* node = knockBackNode.get();
        // The node times the end of the knock-back and hands itself over, so that
        // RevertCharacterDamping can take it out of the scene.
        node->runAction(eng::Sequence::create(eng::DelayTime::create(kBombSeconds),
                                              eng::CallFunc::create([this, node] { RevertCharacterDamping(node); })));
    }
    setCharacterColor({kSlowDownShade, kSlowDownShade, kSlowDownShade});
    ChangeCharacterColorForDuration(kBombSeconds);
}

bool CMOXCharacter::StartBombEffect()
{
    // Refuses a second slow-down and protects the power-ups, the trap and both fire-saving
    // gadgets. Nothing has been changed when it returns false.
    if (IsBombActive || activeBooster == ItemExtremePogoStick || activeBooster == ItemSuperman ||
        activeBooster == ItemAnchor || PowerOnType == PowerOnTrap || IsJetPackActive || IsHamsterballActive)
        return false;
    IsBombActive = true;
    setCharacterColor({kSlowDownShade, kSlowDownShade, kSlowDownShade});
    ChangeCharacterColorForDuration(kBombSeconds);
    // Unlike the knock-back, this slow-down runs on a selector, and it neither pushes the body nor
    // sets its damping here.
    PerformSelector(kBombSeconds, schedule_selector(CMOXCharacter::bombTimerFired));
    return true;
}

void CMOXCharacter::bombTimerFired(float)
{
    StopBombEffect();
}

void CMOXCharacter::StopBombEffect()
{
    StopSelector(schedule_selector(CMOXCharacter::bombTimerFired));
    // Modes call this as they start, whether or not a bomb is active. Without the test, each such
    // call would reset the damping and the tint for no reason.
    if (IsBombActive) {
        RevertCharacterDamping(nullptr);
        ResetCharacterColor();
    }
}

void CMOXCharacter::RevertCharacterDamping(eng::Node* node)
{
    IsBombActive = false;
    if (ElementBody)
        ElementBody->SetLinearDamping(0);
    if (node) {
        // The call comes from the node's own action. This reference keeps the node alive until the
        // function ends, even after its parent and knockBackNode have let go of it.
        eng::RefPtr<eng::Node> keep = node;
        node->removeFromParentAndCleanup(true);
        if (knockBackNode.get() == node)
            knockBackNode = nullptr;
    }
}

// --- Tint ---------------------------------------------------------------------------------

void CMOXCharacter::ChangeCharacterColorForDuration(float seconds)
{
    // A new slow-down overwrites the time left, so fades do not add up. The interval of 0 makes
    // the tick run every frame.
    colourFadeLeft = seconds;
    PerformSelectorRepeatForEver(0, schedule_selector(CMOXCharacter::colourFadeTick));
}

void CMOXCharacter::colourFadeTick(float dt)
{
    UpdateCharacterColor(dt);
    colourFadeLeft -= dt;
    if (colourFadeLeft <= 0) {
        StopSelector(schedule_selector(CMOXCharacter::colourFadeTick));
        ResetCharacterColor();
    }
}

void CMOXCharacter::UpdateCharacterColor(float dt)
{
    if (!ElementSprite)
        return;
    // The rate is fixed: from shade 50 to 255 is 205 steps, spread over 3 seconds whatever
    // duration was asked for. A frame of 1/60 s adds about 1.14. A shorter fade would jump to
    // white when colourFadeTick ends it.
    const float c = dt * 205.0f / 3.0f;
    // Testing red is enough while the three channels are equal, as they are from the grey start.
    // The last bit up to 255 is left to ResetCharacterColor.
    if (colorR + c < 255) {
        colorR += c;
        colorG += c;
        colorB += c;
    }
    setCharacterColor({colorR, colorG, colorB});
}

void CMOXCharacter::ResetCharacterColor()
{
    if (!ElementSprite)
        return;
    setCharacterColor({255, 255, 255});
}

void CMOXCharacter::StartBurnEffect()
{
    if (!ElementSprite)
        return;
    ElementSprite->stopAllActions();
    ElementSprite->runAction(eng::TintTo::create(0.2f, 20, 20, 20));
}

// --- The fire and the gadgets that save from it ---------------------------------------------------

bool CMOXCharacter::CaughtByBurner()
{
    CMOXScores* scores = CMOXScores::getSharedScores();
    // The burn and its distance are recorded before the gadgets are looked at, so they are set
    // even when the character is saved.
    scores->setDidBurn(true);
    scores->setDistanceCharacterBurnt(scores->getDistance());
    // A rescue already under way covers this contact too, so the second gadget is not used up.
    if (IsHamsterballActive || IsJetPackActive)
        return false;
    // Each gadget saves once a run, the jetpack first.
    if (CMOXGadget::IsGadgetEnabled(GadgetJetpack) && !IsJetPackConsumed) {
        IsJetPackConsumed = true;
        IsJetPackActive = true;
        SetupCharacterForJetPack();
        ++burnerSaves;
        if (Delegate)
            Delegate->CharacterDidCollectedJetPack();
        return false;
    }
    if (CMOXGadget::IsGadgetEnabled(GadgetHamsterBall) && !IsHamsterballConsumed) {
        // Sets its own active and consumed flags, whereas the jetpack's are set above before its
        // setup.
        StartHamsterballEffect();
        ++burnerSaves;
        return false;
    }
    return true;
}

void CMOXCharacter::SetupCharacterForJetPack()
{
    state = PoweredUp;
    PowerOnType = PowerOnJetPack;
    DisableCollisionWithType(DisableContactObstacles);
    DisableCollisionWithType(DisableContactBoosters);
    if (ElementBody) {
        // The flight starts at a fixed fall of 15 metres per second, with the sideways speed kept.
        // Collectables stay touchable, as just the obstacle and booster groups were masked.
        ElementBody->SetLinearVelocity(b2Vec2(ElementBody->GetLinearVelocity().x, -15));
        ElementBody->SetLinearDamping(0);
    }
    JetPackTimer = 0;
    // A start of 0 or more is what switches on the distance check in
    // UpdatePowerUpEffectsAfterStep.
    JetPackStartDistance = currentDistance();
    // The flight's length is read once: it is checked after every step.
    jetPackDistance = CMOXGadget::GetJetPackDistanceForLevel(CMOXGadget::GetLevelForGadget(GadgetJetpack));
}

void CMOXCharacter::StopJetPackEffect()
{
    state = Standing;
    PowerOnType = PowerOnNone;
    LastPowerOnType = PowerOnNone;
    IsJetPackActive = false;
    EnableCollisionWithType(DisableContactObstacles);
    EnableCollisionWithType(DisableContactBoosters);
    // Takes away the braking that the last metres of the flight have put on the body.
    if (ElementBody)
        ElementBody->SetLinearDamping(0);
    if (Delegate)
        Delegate->StopJetPackEffect();
}

void CMOXCharacter::StartHamsterballEffect()
{
    if (IsHamsterballActive || !ElementBody)
        return;
    b2World* w = ElementBody->GetWorld();
    StopBombEffect();
    IsHamsterballActive = IsHamsterballConsumed = true;

    // A level the shop never sells (an equipped ball not yet bought reads as
    // the first level) gets the plastic ball.
    const char* image = "characters/hamster_animation/hamster_ball-plastic.png";
    float duration = 4;
    switch (CMOXGadget::GetLevelForGadget(GadgetHamsterBall)) {
    case 2:
        image = "characters/hamster_animation/hamster_ball-wired.png";
        duration = 8;
        break;
    case 3:
        image = "characters/hamster_animation/hamster_ball-steel.png";
        duration = 12;
        break;
    default:
        break;
    }

    hamsterBallSprite = eng::Sprite::create(image);
    if (hamsterBallSprite && ElementSprite) {
        // The ball becomes a child of the sprite, so the sprite's position goes from its parent's
        // space to world space and then into the sprite's own. The ball is then lifted by 4% of
        // its height: 8 points for a picture 200 high.
        eng::Vec2 at = ElementSprite->getPosition();
        if (eng::Node* parent = ElementSprite->getParent())
            at = parent->convertToWorldSpace(at);
        at = ElementSprite->convertToNodeSpace(at);
        at.y += 0.04f * hamsterBallSprite->getContentSize().height;
        hamsterBallSprite->setPosition(at);
        hamsterBallSprite->setScale(0.98f);
        ElementSprite->addChild(hamsterBallSprite.get());
        eng::Sprite* ball = hamsterBallSprite.get();
        // The timer runs on the ball sprite itself, so removing the sprite with cleanup also
        // cancels it.
        ball->runAction(eng::Sequence::create(eng::DelayTime::create(duration),
                                              eng::CallFunc::create([this, ball] { HamsterBallEffectEnded(ball); })));
    } else {
        // Without its picture the ball still rolls for its time.
        eng::log("%s: no hamster-ball picture \"%s\"", elementName.c_str(), image);
        PerformSelector(duration, schedule_selector(CMOXCharacter::hamsterBallTimerFired));
    }

    // Both masks change on the old body before its filter is copied below, so the ball starts with
    // boosters and slow-down bombs already switched off.
    DisableCollisionWithType(DisableContactBoosters);
    UpdateMaskBitForCollisionDisabling(ElementBody, CollisionCategory::SlowDownBomb);

    b2Body* old = ElementBody;
    const b2Filter filter = old->GetFixtureList() ? old->GetFixtureList()->GetFilterData() : b2Filter();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = old->GetPosition();
    def.angle = 0;
    def.awake = true;
    def.allowSleep = true;
    def.bullet = false;
    def.gravityScale = 1;
    // Box2D makes and destroys bodies only while the world is not stepping, so this must not be
    // reached from a contact callback inside the step.
    b2Body* ball = w->CreateBody(&def);
    b2CircleShape circle;
    // A tile two metres wide gives a radius of 2 * 0.88 = 1.76 metres, so the ball is wider than
    // the tile.
    const float tileWidth = CMOXGameManager::sharedGameManager()->getTileSize().width;
    // Without a level's tiles the ball takes the width of the character's body.
    circle.m_radius = tileWidth > 0 ? tileWidth / PTM * 0.88f : 1.3f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 2.5f;
    fixture.friction = 0.6f;
    fixture.restitution = 0;
    fixture.filter.categoryBits = filter.categoryBits;
    fixture.filter.maskBits = filter.maskBits;
    ball->CreateFixture(&fixture);

    // The old body stays in the world but meets nothing. Its mask is 0, and group 0 leaves the
    // decision to the mask.
    for (b2Fixture* f = old->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter none;
        none.categoryBits = 1;
        none.maskBits = 0;
        none.groupIndex = 0;
        f->SetFilterData(none);
    }
    // Read before the type changes, because Box2D sets a body's velocity to zero when it becomes
    // static.
    const b2Vec2 velocity = old->GetLinearVelocity();
    const float gravityScale = old->GetGravityScale();
    old->SetType(b2_staticBody);
    // The old body no longer leads back to the character; from here the ball stands for it.
    old->GetUserData().pointer = 0;
    setAsideBody = old;

    setElementBody(ball);
    // The ball has to turn freely, since updateHamsterBall copies its angle to the picture.
    ball->SetFixedRotation(false);
    ball->ResetMassData();
    ball->SetTransform(old->GetPosition(), old->GetAngle());
    ball->SetLinearVelocity(velocity);
    // Replaces the 1 from the definition, so the ball falls with the gravity scale the character
    // had.
    ball->SetGravityScale(gravityScale);
}

void CMOXCharacter::hamsterBallTimerFired(float)
{
    HamsterBallEffectEnded(nullptr);
}

void CMOXCharacter::HamsterBallEffectEnded(eng::Node* node)
{
    (void)node;
    StopHamsterBallEffect();
}

void CMOXCharacter::StopHamsterBallEffect()
{
    // The sprite's action, the fallback timer or another caller may end the ball; whichever comes
    // second finds nothing to do.
    if (!IsHamsterballActive)
        return;
    StopSelector(schedule_selector(CMOXCharacter::hamsterBallTimerFired));
    if (hamsterBallSprite) {
        hamsterBallSprite->removeFromParentAndCleanup(true);
        hamsterBallSprite = nullptr;
    }
    b2Body* ball = ElementBody;
    b2Body* own = setAsideBody;
    if (ball && own) {
        // ElementBody is still the ball here. Its bits are restored first because its filter is
        // then copied to the character's own body.
        EnableCollisionWithType(DisableContactBoosters);
        UpdateMaskBitForCollisionEnabling(ball, CollisionCategory::SlowDownBomb);
        // The character's own body comes back where the ball is, moving as it
        // moves and colliding as it collides.
        const b2Filter filter = ball->GetFixtureList() ? ball->GetFixtureList()->GetFilterData() : b2Filter();
        // The character's own angle is kept, so it does not come back turned by the ball's
        // rolling.
        own->SetTransform(ball->GetPosition(), own->GetAngle());
        // Must come before the velocity is set, since Box2D ignores a velocity given to a static
        // body.
        own->SetType(b2_dynamicBody);
        own->SetLinearVelocity(ball->GetLinearVelocity());
        assignCategoryAndMaskToBody(own, filter.categoryBits, filter.maskBits);
        ball->GetUserData().pointer = 0;
        // The character switches to its own body before the ball is destroyed, so ElementBody does
        // not point at a freed body.
        setElementBody(own);
        if (b2World* w = ball->GetWorld())
            w->DestroyBody(ball);
    }
    setAsideBody = nullptr;
    IsHamsterballActive = false;
    if (Delegate)
        Delegate->HamsterBallShattered();
}

void CMOXCharacter::updateHamsterBall()
{
    if (!IsHamsterballActive || !ElementBody)
        return;
    const float a = ElementBody->GetAngle();
    const float omega = ElementBody->GetAngularVelocity() * kDegrees;
    const float vx = ElementBody->GetLinearVelocity().x;
    // Box2D counts anticlockwise as positive, so a ball moving left should turn with a positive
    // speed. If it spins the wrong way, it is set to 2 degrees per second the right way; the next
    // branch mirrors this.
    if (vx < 0 && omega < 0) {
        ElementBody->SetAngularVelocity(2.0f / kDegrees);
        ElementBody->SetAwake(true);
    } else if (vx > 0 && omega > 0) {
        ElementBody->SetAngularVelocity(-2.0f / kDegrees);
        ElementBody->SetAwake(true);
    }
    // The sign flips because the sprite's rotation is clockwise while the body's angle is
    // anticlockwise.
    if (hamsterBallSprite)
        hamsterBallSprite->setRotation(-a * kDegrees);
    if (ElementSprite) {
        // Metres become points through PTM, and the sprite sits 5% of its height above the ball's
        // centre.
        const b2Vec2& p = ElementBody->GetPosition();
        ElementSprite->setPosition(p.x * PTM, p.y * PTM + 0.05f * ElementSprite->getContentSize().height);
    }
}

// --- Revival pass-through -----------------------------------------------------------------

void CMOXCharacter::StartAtomicRevival()
{
    AtomicStartDistance = currentDistance();
    DisableCollisionWithType(DisableContactObstacles);
    DisableCollisionWithType(DisableContactBoosters);
}

void CMOXCharacter::StopAtomicRevival()
{
    // A negative start marks the revival as over, so the check after each step skips it.
    AtomicStartDistance = -1;
    EnableCollisionWithType(DisableContactObstacles);
    EnableCollisionWithType(DisableContactBoosters);
    if (Delegate)
        Delegate->StopAtomicBlastEffect();
}

// --- After every world step ---------------------------------------------------------------------

void CMOXCharacter::UpdatePowerUpEffectsAfterStep()
{
    // Runs after the step, so the pictures follow the position and angle the step has just
    // produced.
    updateHamsterBall();

    if (AtomicStartDistance >= 0) {
        // With a start at 1200 m and the atomic blast, the character still passes through at 1700
        // m and collides again from 1701 m. Other revival types keep 0 and end with the first
        // metre gained.
        int limit = 0;
        switch (CMOXGameManager::sharedGameManager()->getRevivalType()) {
        case RevivalSmallBlast:
            limit = 250;
            break;
        case RevivalAtomicBlast:
            limit = 500;
            break;
        default:
            break;
        }
        if (AtomicStartDistance + limit < currentDistance())
            StopAtomicRevival();
    }

    if (JetPackStartDistance >= 0 && ElementBody) {
        const int d = currentDistance();
        const int end = JetPackStartDistance + jetPackDistance;
        if (end < d) {
            // Cleared here because StopJetPackEffect leaves it alone; otherwise each later step
            // would end the flight again.
            JetPackStartDistance = -1;
            StopJetPackEffect();
        } else if (end <= d + 29 && ElementBody->GetLinearVelocity().y < -3) {
            // The fall is braked over the flight's last 30 m.
            ElementBody->SetLinearDamping(static_cast<float>(d - end + 30) * (static_cast<float>(Weight) / 10.0f) *
                                          0.08f);
        }
    }
}
