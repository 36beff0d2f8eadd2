/*
 * Drives the character's body and picture from one state value. Each frame ApplyDirectionAndMotion
 * wraps the body at the screen's sides, derives the state from vertical speed and input, sets
 * forces and speeds for that state, and then picks the animation. Contacts feed in through
 * Collided, which stores the surface, belt and ladder data that later frames read. Forces act only
 * in the next world step, whereas speed limits change the velocity at once. The frame methods need
 * a sprite and a body, so initWithSpriteAndBody has to succeed before them.
 */
#include "game/character/CMOXCharacter.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/elements/CMOXConveyerBeltPlatform.h"
#include "game/elements/CMOXLadderPlatform.h"
#include "game/elements/CMOXTile.h"
#include "game/items/CMOXGadget.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXPhysicsElementDelegate.h"

#include <algorithm>
#include <cmath>

namespace {

// Element type codes of the surfaces the character keys on.
constexpr int kElementTypeIce = 11;
constexpr int kElementTypeMud = 14;
constexpr int kElementTypeLadder = 15;

// Magnitudes up to this mean "no direction".
constexpr float kInputDeadZone = 0.2f;
// Vertical speed (m/s) beyond which the character counts as falling or rising.
constexpr float kVerticalThreshold = 0.5f;

// Index of a surface in the running-action table.
int runSet(int surface)
{
    // Normal ground and conveyor belts share row 0. SetToyCarAnimations and its reset loop over
    // three rows, so a new row means changing their bounds too.
    switch (surface) {
    case CMOXCharacter::SurfaceIce:
        return 1;
    case CMOXCharacter::SurfaceMud:
        return 2;
    default:
        return 0;
    }
}

eng::Size screenSize()
{
    return eng::Director::getInstance()->getVisibleSize();
}

float distance(eng::Vec2 a, eng::Vec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

CMOXCharacter::CMOXCharacter()
{
    ElementType = 1;
    elementName = "Character";
    // A stored value of 0 gives a factor of 1.0, and a value of 1 gives 1.5.
    SensitivityFactor = 1.0f + 0.5f * ProfileKeys::ReadSensitivity(ProfileKeys::SensitivityInRunDefault);
    // The sneakers make mud and ice easier; a level without a value in the
    // gadget table gives no boost.
    if (CMOXGadget::IsGadgetEnabled(GadgetSneakers1)) {
        // A table value of 20 gives 1.2. Walking multiplies both the push and the speed limit on
        // that surface by it, so it helps the start as well as the top speed.
        int v = CMOXGadget::GetValueForGadget(GadgetSneakers1);
        if (v >= 0)
            mudFactor = 1.0f + static_cast<float>(v) / 100.0f;
    }
    if (CMOXGadget::IsGadgetEnabled(GadgetSneakers2)) {
        int v = CMOXGadget::GetValueForGadget(GadgetSneakers2);
        if (v >= 0)
            iceFactor = 1.0f + static_cast<float>(v) / 100.0f;
    }
}

CMOXCharacter::~CMOXCharacter()
{
    // The cape, flame and speed-line sprites are children of the character's
    // sprite; take them out so a sprite that outlives us does not keep them.
    for (eng::Sprite* s : {capeSprite.get(), jetpackSprite.get(), tailSprite.get(), hamsterBallSprite.get()})
        if (s && s->getParent())
            s->removeFromParentAndCleanup(true);
    // A knock-back still timing its end must not call back into us.
    if (knockBackNode && knockBackNode->getParent())
        knockBackNode->removeFromParentAndCleanup(true);
}

// --- Initialisation --------------------------------------------------------

b2World* CMOXCharacter::physicsWorld(b2Body* given) const
{
    // The world already set wins, and the given body is only a fallback. Null means there is
    // neither, and buildSpriteAndBody then gives up.
    if (world)
        return world;
    return given ? given->GetWorld() : nullptr;
}

// The body parameter has two uses: on entry it may supply the world, on success it receives the
// new body. Both references are written only at the end, so after a failure the caller's values
// are unchanged.
bool CMOXCharacter::buildSpriteAndBody(const std::string& standingFrame, eng::Sprite*& sprite, b2Body*& body)
{
    b2World* w = physicsWorld(body);
    if (!w) {
        eng::log("%s: no physics world to build the character's body in", elementName.c_str());
        return false;
    }
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(standingFrame);
    if (!s) {
        eng::log("%s: no standing picture \"%s\" in the sprite-frame cache", elementName.c_str(),
                 standingFrame.c_str());
        return false;
    }
    const eng::Size screen = screenSize();
    // Half the picture's height plus 150 below the top of the screen: with a screen 960 high and a
    // picture 100 high, y is 960 - 200 = 760.
    const eng::Vec2 at(screen.width * 0.5f, screen.height - (s->getContentSize().height * 0.5f + 150.0f));
    s->setPosition(at);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(at.x / PTM, at.y / PTM);
    // Leads from a fixture back to its element; predictLanding reads the same field of the body
    // its ray hits.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b2Body* b = w->CreateBody(&def);

    // In metres about the body's origin: 2.6 wide and 4.8 high, with the lower corners cut so that
    // the flat foot is 1.0 wide. Box2D needs a convex outline.
    const b2Vec2 hexagon[6] = {{-1.3f, 2.3f}, {-1.3f, -2.2f}, {-0.5f, -2.5f},
                               {0.5f, -2.5f}, {1.3f, -2.2f},  {1.3f, 2.3f}};
    b2PolygonShape shape;
    shape.Set(hexagon, 6);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 2.5f;
    // Box2D by default mixes the friction of two fixtures as a geometric mean, so 0 here means
    // that no surface drags the character along. Belts and moving platforms therefore have their
    // speed written into its velocity, and coming to rest relies on damping.
    fixture.friction = 0;
    fixture.restitution = 0;
    fixture.filter.categoryBits = CollisionCategory::Character;
    fixture.filter.maskBits = 0xFFFF;
    b->CreateFixture(&fixture);

    sprite = s;
    body = b;
    return true;
}

bool CMOXCharacter::initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body)
{
    if (!sprite || !body) {
        eng::log("%s: a character needs a sprite and a body", elementName.c_str());
        return false;
    }
    if (!CMOXPhysicsElement::initWithSpriteAndBody(sprite, body))
        return false;
    ownSprite = sprite;
    assignCategoryAndMaskToBody(body, CollisionCategory::Character, 0xFFFF);
    // Keep the filter just given as the one restored after a pass-through.
    setElementBody(body);

    // The gadgets the run grants: owned, in open slots, each once. The lotto
    // ticket acts on the slot machine, not on the character.
    for (int i = 0; i < 3; ++i) {
        // Slots count from 1, the array from 0. A slot with the lotto ticket leaves its array
        // entry at the initial value.
        const EGadgetType g = CMOXGadget::GadgetInSlot(i + 1);
        if (g != GadgetLottoTicket)
            Gadgets[static_cast<std::size_t>(i)] = g;
    }

    // Keeps the hexagon foot down whatever it hits; the wrap-around relies on this when it passes
    // angle 0.
    body->SetFixedRotation(true);
    body->ResetMassData();
    setCurrentGadget(0);

    // The actions are prepared before the first frame because the state methods only look them up.
    // A missing one is skipped by runOnSprite.
    LoadWalkingAimation();
    LoadIcyAnimation();
    LoadMuddyAnimation();
    LoadLandingAnimation();
    LoadFallingTailAnimation();
    LoadTrapAnimation();
    LoadSupermanAnimation();
    LoadJetPackAnimation();
    LoadToyCarAnimation();

    // Missions keep a distance per character and count the runs made with
    // the gravity belt.
    CMOXMissionManager* missions = CMOXMissionManager::sharedManager();
    missions->setupCharacterDistanceData(CharacterType);
    if (CMOXGadget::IsGadgetEnabled(GadgetGravityBelt)) {
        // Adds this run before the check, so that the check sees it counted.
        missions->updateGravitybeltData(1);
        missions->checkGravityBeltData();
    }
    return true;
}

bool CMOXCharacter::gadgetEquipped(EGadgetType gadget) const
{
    // Searches the character's own list, filled at initialisation, rather than asking CMOXGadget
    // again.
    return std::find(Gadgets.begin(), Gadgets.end(), static_cast<int>(gadget)) != Gadgets.end();
}

void CMOXCharacter::setWeight(int weight)
{
    Weight = weight;
    // A weight of 10 gives normal gravity, 15 gives one and a half times as much. The number also
    // sets how hard standing brakes, in ApplyStandingSlideWith.
    if (ElementBody)
        ElementBody->SetGravityScale(static_cast<float>(weight) / 10.0f);
}

void CMOXCharacter::setCharacterColor(const std::array<float, 3>& rgb)
{
    colorR = rgb[0];
    colorG = rgb[1];
    colorB = rgb[2];
    if (ElementSprite) {
        // Components run from 0 to 255, not 0 to 1. The clamp comes before the cast because
        // converting an out-of-range float to an integer type is undefined in C++.
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); };
        ElementSprite->setColor(eng::Color3B(byte(colorR), byte(colorG), byte(colorB)));
    }
}

// --- Per frame ---------------------------------------------------------------

void CMOXCharacter::ApplyDirectionAndMotion(float input)
{
    if (!CanApplyDirectionAndMotion || !ElementBody || !ElementSprite)
        return;

    // Leaving one side of the screen brings the character in at the other.
    const float screenWidth = screenSize().width;
    // CharacterWidth is in metres, and PTM turns it into screen units. With a width of 80 units
    // and a screen of 640, the wrap starts past 680 and re-enters at -16. That lies inside the
    // left limit of -40, so the next frame does not wrap back.
    const float halfWidth = CharacterWidth * PTM * 0.5f;
    const b2Vec2 pos = ElementBody->GetPosition();
    const float x = pos.x * PTM;
    if (x < -halfWidth || x > screenWidth + halfWidth) {
        const float nx =
            x > screenWidth * 0.5f ? -0.2f * CharacterWidth * PTM : screenWidth + 0.2f * CharacterWidth * PTM;
        ElementBody->SetTransform(b2Vec2(nx / PTM, pos.y), 0);
        // SetTransform does not wake a sleeping body.
        ElementBody->SetAwake(true);
    }

    // While powered up, the state is not derived from speed or input, so it lasts until something
    // else changes it.
    if (state != PoweredUp) {
        const b2Vec2 v = ElementBody->GetLinearVelocity();
        const float vy = v.y;
        // Cuts the speed towards zero at four decimals, so noise right at the threshold is
        // ignored: -0.50004 becomes -0.5 and is not yet a fall.
        const float vyt = static_cast<float>(static_cast<int>(vy * 10000.0f)) / 10000.0f;
        const bool dynamic = ElementBody->GetType() == b2_dynamicBody;
        if (vyt < -kVerticalThreshold) {
            state = Falling;
            // Each falling frame withdraws an earlier landing forecast, and predictLanding makes
            // it again later in the same frame if it still holds. Only a ladder slide survives.
            if (ladderMode != LadderAttached)
                ladderMode = LadderFree;
            // The belt makes falls faster: at a vertical speed of -2 and Speed 10 the impulse is
            // -2 * 2 * 10 / 5 = -8, so 8 downward. An impulse alters the velocity immediately, not
            // in the next step.
            if (gadgetEquipped(GadgetGravityBelt) && dynamic)
                ElementBody->ApplyLinearImpulseToCenter(b2Vec2(v.x, vyt * 2.0f * static_cast<float>(Speed) / 5.0f),
                                                        true);
        }
        // Works against a climb faster than the threshold. The body from buildSpriteAndBody weighs
        // about 30.6 kg, so at 1 m/s the impulse of -50 changes the speed by about -1.6 and turns
        // the climb into a descent.
        if (vyt > kVerticalThreshold && dynamic)
            ElementBody->ApplyLinearImpulseToCenter(b2Vec2(0, -vyt * 50.0f), true);

        // vy is still the speed from before the impulses above. A rising character counts as
        // Walking or Standing, depending on the input alone.
        if (input > kInputDeadZone) {
            ElementSprite->setFlipX(false);
            Direction = DirectionRight;
            if (vy >= -kVerticalThreshold)
                state = Walking;
        } else if (input < -kInputDeadZone) {
            ElementSprite->setFlipX(true);
            Direction = DirectionLeft;
            if (vy >= -kVerticalThreshold)
                state = Walking;
        } else if (vy >= -kVerticalThreshold) {
            state = Standing;
        }
    }

    // Speeds come first: the walking animation is chosen from the velocity and has to see it after
    // the limit was applied.
    ChangeSpeedsOfCharacterAccordingToState(input);
    UpdateAnimations(DeltaTime);
}

void CMOXCharacter::ChangeSpeedsOfCharacterAccordingToState(float input)
{
    // While frozen, a belt counts as normal ground. The surface then stays normal until a new
    // contact with a belt sets it again.
    const bool frozen = Delegate && Delegate->GetCanFreeze();
    if (frozen && surfaceType == SurfaceConveyor)
        surfaceType = SurfaceNormal;
    // Clears damping left over from standing. During a bomb knock-back updatePositions sets the
    // damping, and with the jetpack or the trap the present value is kept.
    if (state != Standing && !IsBombActive && PowerOnType != PowerOnJetPack && PowerOnType != PowerOnTrap)
        ElementBody->SetLinearDamping(0);

    switch (state) {
    case Standing:
        ChangeSpeedsOfCharacterForNormalState(input);
        break;
    case Walking:
        ChangeSpeedsOfCharacterForWalkingState(input);
        break;
    case Falling:
        ChangeSpeedsOfCharacterForFallingState(input);
        break;
    case PoweredUp:
        ChangeSpeedsOfCharacterForPowerOnState(input);
        break;
    default:
        break;
    }
}

void CMOXCharacter::applyVelocityCap(float cap)
{
    const b2Vec2 v = ElementBody->GetLinearVelocity();
    // The cap carries the sign of the input. Moving right at 3 with a cap of 2 gives 2; with a cap
    // of -2 the minimum is -2, so the character reverses at once. A cap of 0, from no input, stops
    // the sideways motion.
    const float vx = v.x >= 0 ? std::min(v.x, cap) : std::max(v.x, cap);
    ElementBody->SetLinearVelocity(b2Vec2(vx, v.y));
}

void CMOXCharacter::turnDustPoof()
{
    if (Delegate)
        Delegate->CharacterDidTurn();
}

void CMOXCharacter::ChangeSpeedsOfCharacterForNormalState(float input)
{
    (void)input;
    const bool frozen = Delegate && Delegate->GetCanFreeze();
    // Standing on a belt means being carried: the belt's speed is written in each frame, divided
    // by PTM to give metres per second.
    if (platformContact == ContactConveyor && !frozen) {
        const b2Vec2 v = ElementBody->GetLinearVelocity();
        ElementBody->SetLinearVelocity(b2Vec2(conveyorSpeed / PTM * static_cast<float>(conveyorDirection), v.y));
    } else if (platformContact == ContactMovable) {
        // Collided has copied the platform's velocity; damping would bleed it off and leave the
        // character behind.
        ElementBody->SetLinearDamping(0);
        return;
    }
    ApplyStandingSlideWith();
}

void CMOXCharacter::ApplyStandingSlideWith()
{
    if (IsBombActive)
        return;
    const float vx = ElementBody->GetLinearVelocity().x;
    // A heavier character brakes harder, and ice brakes less than half as much: Weight 13 gives
    // 2.0 on ice and about 4.3 elsewhere. Box2D damping acts on both axes.
    if (vx != 0)
        ElementBody->SetLinearDamping(static_cast<float>(Weight) / (surfaceType == SurfaceIce ? 6.5f : 3.0f));
    else
        ElementBody->SetLinearDamping(0);
}

void CMOXCharacter::ChangeSpeedsOfCharacterForWalkingState(float input)
{
    // Forgets the last platform, so a character that stops elsewhere is not carried by a belt it
    // has left. The next contact through Collided sets it anew.
    platformContact = ContactNone;
    const float x = input;
    const float t = TurboSpeedFactor;
    const float speed = static_cast<float>(Speed);

    // With turbo, a puff is asked for whenever the picture is more than 55 units sideways from
    // where the last one was, so the spacing follows distance and not time.
    if (t > 1 && std::fabs(std::fabs(ElementSprite->getPositionX()) - lastTrailX) > 55.0f) {
        lastTrailX = std::fabs(ElementSprite->getPositionX());
        turnDustPoof();
    }

    const float vx = ElementBody->GetLinearVelocity().x;
    const bool turning = (vx < 0 && x > 0) || (vx > 0 && x < 0);
    auto push = [this](float fx) { ElementBody->ApplyForceToCenter(b2Vec2(fx, 0), true); };

    switch (surfaceType) {
    case SurfaceMud: {
        // With input 1, turbo factor 1, sneaker factors 1 and Speed 30, the limits are 1.3 in mud,
        // 1.35 on ice and 2.25 on normal ground. The push differs more: 50 in mud and on ice
        // against 300.
        const float c = x * 0.65f * t;
        push(x * 50.0f * t * mudFactor);
        if (turning)
            turnDustPoof();
        applyVelocityCap(speed / 15.0f * mudFactor * c);
        break;
    }
    case SurfaceIce: {
        const float c = x * 0.45f * t;
        if (turning) {
            // Turning on ice: a weak push and no cap, so the slide carries on.
            push(x * 10.0f * t * iceFactor);
            turnDustPoof();
        } else {
            push(x * 50.0f * t * iceFactor);
            applyVelocityCap(speed / 10.0f * iceFactor * c);
        }
        break;
    }
    case SurfaceConveyor: {
        const float dir = static_cast<float>(conveyorDirection);
        push(dir * conveyorSpeed / 10.0f);
        const float c = x * 0.65f;
        // The limit depends on the way walked. With Speed 30 and turbo factor 1 it starts at 3,
        // rises to 4.5 with the belt and drops to 2.4 against it.
        float b = speed / 10.0f;
        const bool withBelt = (c > 0 && conveyorDirection > 0) || (c < 0 && conveyorDirection < 0);
        const float boost = static_cast<float>(conveyorBoostLevel);
        if (c != 0) {
            if (withBelt) {
                push(c * 300.0f * (1.0f + boost * 0.05f) * t);
                b += b * 0.5f * t;
            } else {
                // The boost counts double against the belt: level 2 gives a factor of 1.2 here and
                // 1.1 with the belt.
                push(c * 200.0f * (1.0f + boost * 0.1f) * t);
                b -= b * 0.2f * t;
            }
        }
        const bool turned = conveyorDirection > 0 ? (c > 0 && vx < 0) : ((c > 0 && vx < 0) || (c < 0 && vx > 0));
        if (turned)
            turnDustPoof();
        const float vy = ElementBody->GetLinearVelocity().y;
        // Limits the speed to b on either side, unlike applyVelocityCap, so a character still
        // drifting the other way is not thrown into reverse. vx is still current, because the
        // forces above act only in the next step.
        ElementBody->SetLinearVelocity(b2Vec2(vx < 0 ? std::max(vx, -b) : std::min(vx, b), vy));
        break;
    }
    default: {
        const float c = x * 0.75f * t;
        if (turning) {
            push(x * 400.0f * t);
            turnDustPoof();
        } else {
            push(x * 300.0f * t);
        }
        applyVelocityCap(speed / 10.0f * c);
        break;
    }
    }
}

void CMOXCharacter::ChangeSpeedsOfCharacterForFallingState(float input)
{
    platformContact = ContactNone;
    const float x = input;
    const float t = TurboSpeedFactor;

    // Steering in the air uses a weaker push than normal ground. Without input the cap is 0, so
    // the character drops straight down.
    if (ladderMode != LadderAttached) {
        const float vx = ElementBody->GetLinearVelocity().x;
        const bool turning = (vx < 0 && x > 0) || (vx > 0 && x < 0);
        const float c = x * 0.65f * t;
        ElementBody->ApplyForceToCenter(b2Vec2(x * (turning ? 300.0f : 200.0f) * t, 0), true);
        applyVelocityCap(static_cast<float>(Speed) / 15.0f * c);
        return;
    }

    // Sliding down a ladder or tunnel: faster towards the middle, slower at
    // both ends, steered onto the ladder's line.
    const eng::Vec2 p = ElementSprite->getPosition();
    const float k = t * 20.0f;
    const eng::Vec2 mid(ladderStart.x, ladderStart.y - (ladderStart.y - ladderEnd.y) * 0.5f);
    // The slide ends once the picture reaches the lower end, and the phase goes back to 0 for the
    // next ladder. From the next frame on, free-fall steering applies.
    if (p.y <= ladderEnd.y) {
        ladderMode = LadderFree;
        ladderPhase = 0;
        return;
    }
    float d = 0;
    if (p.x < ladderStart.x + 5)
        d = 1;
    else if (p.x > ladderStart.x + 5)
        d = -1;
    float vy = ElementBody->GetLinearVelocity().y;
    // A zero-length half (start and end at one height) has no speed-up.
    auto ramp = [k](float travelled, float half) { return half > 0 ? travelled * k / half : 0.0f; };
    if (ladderPhase == 0) {
        ElementBody->SetLinearVelocity(b2Vec2(d, vy));
        // With turbo factor 1 the speed grows from 5 m/s at the start to 25 at the middle: 50
        // units into a half of 100 it is 50 * 20 / 100 + 5 = 15. Taking the smaller, more negative
        // value lets a fall that is already faster keep its speed.
        const float s = std::min(-(ramp(distance(p, ladderStart), distance(ladderStart, mid)) + 5.0f), -5.0f);
        vy = std::min(vy, s);
        ElementBody->SetLinearVelocity(b2Vec2(d, vy));
        if (p.y < mid.y)
            ladderPhase = 1;
    } else {
        ElementBody->SetLinearVelocity(b2Vec2(d, vy));
        // Now the distance left to the end counts, so the speed drops from 25 back to 5. It is set
        // outright here, which also brakes a character that came in faster.
        const float s = std::min(-(ramp(distance(p, ladderEnd), distance(mid, ladderEnd)) + 5.0f), -5.0f);
        ElementBody->SetLinearVelocity(b2Vec2(d, s));
    }
}

void CMOXCharacter::ChangeSpeedsOfCharacterForPowerOnState(float input)
{
    switch (PowerOnType) {
    case PowerOnPogoStick:
    case PowerOnJetPack:
    case PowerOnSuperman:
    case PowerOnAnchor: {
        // The same steering as in free fall, except that turbo has no part in it. The vertical
        // speed is not touched.
        const float vx = ElementBody->GetLinearVelocity().x;
        const bool turning = (vx < 0 && input > 0) || (vx > 0 && input < 0);
        const float c = input * 0.65f;
        ElementBody->ApplyForceToCenter(b2Vec2(input * (turning ? 300.0f : 200.0f), 0), true);
        applyVelocityCap(static_cast<float>(Speed) / 15.0f * c);
        break;
    }
    case PowerOnTrap: {
        const b2Vec2 v = ElementBody->GetLinearVelocity();
        // The trap holds the character sideways but still lets it drop.
        ElementBody->SetLinearVelocity(b2Vec2(0, v.y));
        break;
    }
    default:
        break;
    }
}

void CMOXCharacter::SetCharacterDamping()
{
    if (!ElementBody)
        return;
    // Called after each step of a bomb knock-back. The throw runs undamped in a fall and dies out
    // sooner on normal ground, at 8, than on mud, ice or a belt, at 5.
    float damping = 8;
    if (state == Falling)
        damping = 0;
    else if (surfaceType == SurfaceMud || surfaceType == SurfaceIce || surfaceType == SurfaceConveyor)
        damping = 5;
    ElementBody->SetLinearDamping(damping);
}

// --- Animations --------------------------------------------------------------

eng::Action* CMOXCharacter::runningAction(int surface, int level) const
{
    // Levels count from 1 while the table counts from 0. Anything outside 1 to 4 gives null, which
    // runOnSprite ignores.
    if (level < 1 || level > 4)
        return nullptr;
    return runActions[runSet(surface)][level - 1].get();
}

void CMOXCharacter::runOnSprite(eng::Action* action)
{
    if (action && ElementSprite)
        ElementSprite->runAction(action);
}

void CMOXCharacter::UpdateAnimations(float dt)
{
    if (!ElementSprite || !ElementBody)
        return;
    switch (state) {
    case Standing:
        UpdateAnimationForNormalState(dt);
        break;
    case Walking:
        UpdateAnimationForWalkingState(dt);
        break;
    case Falling:
        UpdateAnimationForFallingState(dt);
        break;
    case PoweredUp:
        UpdateAnimationForPowerOnState(dt);
        break;
    default:
        break;
    }
    // The tail compares state with previousState, so the old state may be overwritten only
    // afterwards. The other way round, the start and end of a power-up would go unseen.
    UpdateTailAnimation();
    previousState = state;
}

void CMOXCharacter::UpdateAnimationForNormalState(float)
{
    RemoveCapeImage();
    RemoveJetpackImage();
    shownFallMode = 0;
    // No run level is 0, so the next walking frame sees a change and starts its animation again.
    previousRunLevel = 0;
    if (previousState != state) {
        ElementSprite->stopAllActions();
        if (IsToyCarEnabled)
            ChangeTextureToToycarStandingImage();
        else
            ChangeTextureToStandingImage();
    }
}

void CMOXCharacter::UpdateAnimationForWalkingState(float)
{
    RemoveCapeImage();
    RemoveJetpackImage();
    shownFallMode = 0;
    const float speed = static_cast<float>(Speed);
    // AcceleroPower scales the measured speed down: at 5 the factor is 0.65, so 10 m/s counts as
    // 6.5. With Speed 30 the steps lie at 3, 6 and 10.5, which makes that level 3.
    const float s =
        ElementBody->GetLinearVelocity().Length() * (1.0f - static_cast<float>(AcceleroPower) / 10.0f * 0.7f);
    if (s > speed * 3.5f / 10.0f)
        runLevel = 4;
    else if (s > 2.0f * speed / 10.0f)
        runLevel = 3;
    else if (s > speed / 10.0f)
        runLevel = 2;
    else
        runLevel = 1;
    // A restart in every frame would hold the run at its first picture, so it happens only when
    // the level or the surface changes.
    if (runLevel != previousRunLevel || surfaceType != previousSurfaceType) {
        PlayRunningAnimation();
        previousRunLevel = runLevel;
        previousSurfaceType = surfaceType;
    }
}

void CMOXCharacter::PlayRunningAnimation()
{
    switch (runLevel) {
    case 4:
        PlayRunningAnimationForSpeedVeryFast();
        break;
    case 3:
        PlayRunningAnimationForSpeedFast();
        break;
    case 2:
        PlayRunningAnimationForSpeedMedium();
        break;
    default:
        PlayRunningAnimationForSpeedSlow();
        break;
    }
}

void CMOXCharacter::PlayRunningAnimationForSpeedSlow()
{
    ElementSprite->stopAllActions();
    runOnSprite(runningAction(surfaceType, 1));
}

void CMOXCharacter::PlayRunningAnimationForSpeedMedium()
{
    ElementSprite->stopAllActions();
    runOnSprite(runningAction(surfaceType, 2));
}

void CMOXCharacter::PlayRunningAnimationForSpeedFast()
{
    ElementSprite->stopAllActions();
    runOnSprite(runningAction(surfaceType, 3));
}

void CMOXCharacter::PlayRunningAnimationForSpeedVeryFast()
{
    ElementSprite->stopAllActions();
    runOnSprite(runningAction(surfaceType, 4));
}

void CMOXCharacter::predictLanding()
{
    // Only an open fall is examined; a ladder slide must not be turned into a landing.
    if (ladderMode != LadderFree)
        return;
    if (activeBooster == ItemExtremePogoStick || activeBooster == ItemSuperman || activeBooster == ItemAnchor)
        return;
    // The range test below relies on the order of the revival values in their enumeration.
    const ERevivalTypes revival = CMOXGameManager::sharedGameManager()->getRevivalType();
    if (revival >= RevivalExtraLife && revival <= RevivalHeadStart)
        return;
    b2World* w = ElementBody->GetWorld();
    const float h = ElementSprite->getContentSize().height;
    if (!w || h <= 0)
        return;
    const eng::Vec2 p = ElementSprite->getPosition();
    // The ray looks below the picture's feet. Where the picture reaches lower
    // than the body, it starts at the body's bottom instead: in the last step
    // before touchdown the picture's feet may already be inside the platform,
    // and a ray that starts inside a fixture does not see it.
    const float bottom = ElementBody->GetFixtureList() ? getAABBForBody(ElementBody).lowerBound.y : p.y / PTM;
    // With a picture 160 high, the ray runs from 90 down to 160 units below the sprite's position,
    // unless the body's bottom moves its start up.
    const b2Vec2 from(p.x / PTM, std::max((p.y - (0.5f + 0.0625f) * h) / PTM, bottom));
    const b2Vec2 to(p.x / PTM, (p.y - h) / PTM);
    if (!(from.y > to.y))
        return;
    RaysCastCallbackForCharacter ray;
    w->RayCast(&ray, from, to);
    if (!ray.m_fixture)
        return;
    auto* hit = reinterpret_cast<CMOXPhysicsElement*>(ray.m_fixture->GetBody()->GetUserData().pointer);
    // This test has to come before the cast to CMOXTile, which is unchecked. A ladder is then left
    // out, because the character slides through it instead of landing.
    if (!hit || !hit->IsTile())
        return;
    CMOXPlatform* platform = static_cast<CMOXTile*>(hit)->getPlatform();
    if (platform && platform->IsLadderPlatform())
        return;
    ladderMode = LandingAhead;
}

void CMOXCharacter::UpdateAnimationForFallingState(float)
{
    RemoveCapeImage();
    RemoveJetpackImage();
    previousRunLevel = 0;
    predictLanding();
    // Compared after predictLanding has run, so a forecast withdrawn and renewed within one frame
    // does not restart the landing action. Standing and walking set shownFallMode to 0 between
    // falls.
    if (shownFallMode != ladderMode) {
        ElementSprite->stopAllActions();
        shownFallMode = ladderMode;
        if (ladderMode == LadderAttached)
            ChangeTextureToLadderFallingImage();
        else if (ladderMode == LandingAhead)
            PlayLandingAnimation();
        else if (IsToyCarEnabled)
            ChangeTextureToToycarFallingImage();
        else
            ChangeTextureToFallingImage();
    }
}

void CMOXCharacter::UpdateAnimationForPowerOnState(float)
{
    // The same type in later frames returns here and leaves the running animation alone. The range
    // test relies on the enumeration's order, with the pogo stick first and the anchor last.
    if (PowerOnType == LastPowerOnType || PowerOnType < PowerOnPogoStick || PowerOnType > PowerOnAnchor)
        return;
    LastPowerOnType = PowerOnType;
    ElementSprite->stopAllActions();
    switch (PowerOnType) {
    case PowerOnPogoStick:
        PlayPogoStickAnimation();
        break;
    case PowerOnJetPack:
        PlayJetpackAnimation();
        break;
    case PowerOnSuperman:
        PlaySupermanCapeAnimation();
        break;
    case PowerOnAnchor:
        PlayAnchorAnimation();
        break;
    default:
        break;
    }
}

void CMOXCharacter::UpdateTailAnimation()
{
    if (PowerOnType == PowerOnTrap || !ElementSprite)
        return;
    if (state == PoweredUp && previousState != PoweredUp) {
        // The speed lines are built once, at a power-up that finds their first frame, and after
        // that only shown and hidden.
        if (!tailSprite && tailFirstFrame) {
            tailSprite = eng::Sprite::createWithSpriteFrame(tailFirstFrame.get());
            if (tailSprite) {
                const eng::Size size = ElementSprite->getContentSize();
                tailSprite->setPosition(size.width * 0.5f,
                                        size.height * 0.5f + tailSprite->getContentSize().height * 0.5f);
                ElementSprite->addChild(tailSprite.get(), -10);
            }
        }
        if (tailSprite) {
            tailSprite->setVisible(true);
            tailSprite->stopAllActions();
            if (tailAction)
                tailSprite->runAction(tailAction.get());
        }
    } else if (state != PoweredUp && previousState == PoweredUp && tailSprite) {
        tailSprite->stopAllActions();
        tailSprite->setVisible(false);
    }
}

void CMOXCharacter::LoadFallingTailAnimation()
{
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
    std::vector<eng::SpriteFrame*> frames;
    // A name that is not found is skipped, so one picture alone still makes an animation.
    for (const char* name : {"line_01.png", "line_02.png"})
        if (eng::SpriteFrame* f = cache.findSpriteFrame(name))
            frames.push_back(f);
    if (frames.empty())
        return; // the gameplay sheet is not loaded: no speed lines
    tailFirstFrame = frames.front();
    tailAction = eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, 0.1f, 1));
}

void CMOXCharacter::PlayLandingAnimation()
{
    runOnSprite(landingAction.get());
}

void CMOXCharacter::PlayTrapAnimation()
{
    ChangeTextureToTrapImage();
    runOnSprite(trapAction.get());
}

void CMOXCharacter::PlayToyCarAnimation()
{
    runOnSprite(toyCarAction.get());
}

void CMOXCharacter::PlayPogoStickAnimation()
{
    ChangeTextureToPogoStickImage();
}

void CMOXCharacter::PlayAnchorAnimation()
{
    ChangeTextureToAnchorImage();
}

void CMOXCharacter::PlayJetpackAnimation()
{
    // A node can have only one parent, so an old one is left before the sprite is added here. If
    // it already sits on this sprite, only its action is restarted.
    if (jetpackSprite && jetpackSprite->getParent() != ElementSprite) {
        if (jetpackSprite->getParent())
            jetpackSprite->removeFromParentAndCleanup(true);
        const eng::Size size = ElementSprite->getContentSize();
        jetpackSprite->setPosition(size.width * 0.5f, size.height * 1.25f);
        ElementSprite->addChild(jetpackSprite.get());
    }
    ChangeTextureToSupermanImage();
    if (jetpackSprite && jetpackAction) {
        jetpackSprite->stopAllActions();
        jetpackSprite->runAction(jetpackAction.get());
    }
}

void CMOXCharacter::PlaySupermanCapeAnimation()
{
    if (capeSprite && capeSprite->getParent() != ElementSprite) {
        if (capeSprite->getParent())
            capeSprite->removeFromParentAndCleanup(true);
        const eng::Size size = ElementSprite->getContentSize();
        capeSprite->setPosition(size.width * 0.5f, size.height * 0.5f);
        ElementSprite->addChild(capeSprite.get());
    }
    ChangeTextureToSupermanImage();
    if (capeSprite && capeAction) {
        capeSprite->stopAllActions();
        capeSprite->runAction(capeAction.get());
    }
}

void CMOXCharacter::RemoveCapeImage()
{
    // Runs in every standing, walking and falling frame; the parent test turns repeated calls into
    // nothing. The sprite object is kept for the next use.
    if (capeSprite && ElementSprite && capeSprite->getParent() == ElementSprite)
        capeSprite->removeFromParentAndCleanup(true);
}

void CMOXCharacter::RemoveJetpackImage()
{
    if (jetpackSprite && ElementSprite && jetpackSprite->getParent() == ElementSprite)
        jetpackSprite->removeFromParentAndCleanup(true);
}

void CMOXCharacter::SetToyCarAnimations()
{
    // A second call would save the car action over the real run actions, and the reset could not
    // bring them back.
    if (IsToyCarEnabled)
        return;
    for (int s = 0; s < 3; ++s)
        for (int l = 0; l < 4; ++l) {
            savedRunActions[s][l] = runActions[s][l];
            runActions[s][l] = toyCarAction;
        }
    savedLandingAction = landingAction;
    landingAction = toyCarAction;
    // Only the stored actions are swapped here. A run already playing is replaced when
    // PlayRunningAnimation next starts one.
    IsToyCarEnabled = true;
}

void CMOXCharacter::ResetToyCarAnimations()
{
    if (!IsToyCarEnabled)
        return;
    for (int s = 0; s < 3; ++s)
        for (int l = 0; l < 4; ++l) {
            runActions[s][l] = savedRunActions[s][l];
            savedRunActions[s][l] = nullptr;
        }
    landingAction = savedLandingAction;
    savedLandingAction = nullptr;
    IsToyCarEnabled = false;
}

// --- After the world step and on contact ---------------------------------------

void CMOXCharacter::updatePositions()
{
    if (!ElementBody || !ElementSprite || !CanUpdatePositions)
        return;
    if (DirectionChangeCounter > 0)
        --DirectionChangeCounter;
    // The frame code leaves damping alone while a bomb acts on the character, so it is chosen
    // here, from the current state and surface.
    if (IsBombActive)
        SetCharacterDamping();
    UpdatePowerUpEffectsAfterStep();
}

bool CMOXCharacter::Collided()
{
    CMOXPhysicsElement* e = CollidedElement;
    if (!e || !ElementBody || !ElementSprite)
        return false;

    // The surface is set before the tile is looked at: a belt tile first falls to the default,
    // normal, and becomes a conveyor further down. A ladder leaves the surface as it was.
    switch (e->getElementType()) {
    case kElementTypeMud:
        surfaceType = SurfaceMud;
        break;
    case kElementTypeIce:
        surfaceType = SurfaceIce;
        break;
    case kElementTypeLadder:
        break;
    default:
        surfaceType = SurfaceNormal;
        break;
    }

    if (e->IsTile()) {
        platformContact = ContactNone;
        CMOXPlatform* platform = static_cast<CMOXTile*>(e)->getPlatform();
        if (platform && platform->IsLadderPlatform()) {
            auto* ladder = static_cast<CMOXLadderPlatform*>(platform);
            eng::Vec2 start = ladder->GetStartPoint();
            eng::Vec2 end = ladder->GetEndPoint();
            // Brings the ladder's points into the coordinates of the sprite's parent, because they
            // are compared with the sprite's position here and during the slide.
            if (eng::Node* parent = ElementSprite->getParent()) {
                start = parent->convertToNodeSpace(start);
                end = parent->convertToNodeSpace(end);
            }
            const float tileWidth = CMOXGameManager::sharedGameManager()->getTileSize().width;
            const eng::Vec2 p = ElementSprite->getPosition();
            // Against the ladder's side with part of the body out past the
            // screen's side: the wrap-around has brought the character into
            // a pocket narrower than itself between the ladder and the edge,
            // where it can neither stand nor walk on (pushing it along would
            // only press it into the ladder). It takes hold of the ladder
            // there and slides down through it.
            const float bodyX = ElementBody->GetPosition().x * PTM;
            // With a half width of 40, a body at x 30 reaches out to -10 and counts as pocketed.
            const float halfWidth = CharacterWidth * PTM * 0.5f;
            const bool pocketed = bodyX - halfWidth < 0 || bodyX + halfWidth > screenSize().width;
            const bool over = p.x > start.x - tileWidth && p.x < start.x + tileWidth;
            // With a start at 400 and an end at 200 the middle is 300, so a side entry at 250
            // begins in phase 1, the slowing half.
            if (over || pocketed) {
                // Taken from the side, the slide starts at the half it is in.
                if (!over && ladderMode != LadderAttached)
                    ladderPhase = p.y < start.y - (start.y - end.y) * 0.5f ? 1 : 0;
                // The slide itself runs in ChangeSpeedsOfCharacterForFallingState, so the mode and
                // both points are stored for later frames. The ladder has to let the body through,
                // or it could not start to fall.
                ladderMode = LadderAttached;
                ladder->AllowPassThrough();
                ladderStart = start;
                ladderEnd = end;
            }
        } else if (platform && platform->IsConveyerBeltPlatform()) {
            auto* belt = static_cast<CMOXConveyerBeltPlatform*>(platform);
            surfaceType = SurfaceConveyor;
            platformContact = ContactConveyor;
            conveyorDirection = belt->getConveyerBeltDirection();
            conveyorSpeed = belt->getConveyerBeltSpeed();
            conveyorBoostLevel = belt->getSneaker3SpeedFactor();
        } else if (platform && platform->IsMovablePlatform() && state == Standing) {
            // A platform cannot carry a character without friction, so its velocity is copied.
            // ChangeSpeedsOfCharacterForNormalState then keeps damping off for this contact.
            platformContact = ContactMovable;
            if (b2Body* tileBody = e->getElementBody())
                ElementBody->SetLinearVelocity(tileBody->GetLinearVelocity());
        }
    }

    // Comes last, so the knock-back starts with this contact's surface already stored.
    if (e->IsSlowDownBomb())
        StartBombKnockBack(e);
    return false;
}
