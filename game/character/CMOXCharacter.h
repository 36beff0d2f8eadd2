// The falling hero of a run: a sprite on a dynamic body. Each frame the run
// hands it one signed control value, which becomes forces and speed caps that
// depend on what it stands on and on its state; it picks its animation,
// predicts landings with a short ray, wraps around the screen edges and
// reacts to the contacts it is given after the world step.
#pragma once

#include "engine/base/RefPtr.h"
#include "game/app/CMOXTypes.h"
#include "game/run/CMOXPhysicsElement.h"

#include <array>
#include <string>

namespace eng {
class Action;
class Animation;
class Sprite;
class SpriteFrame;
} // namespace eng

// Keeps the closest hit of a ray: every report is recorded and its fraction
// returned, so the world shortens the ray to it.
class RaysCastCallbackForCharacter : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        m_fixture = fixture;
        m_point = point;
        m_normal = normal;
        m_fraction = fraction;
        return fraction;
    }

    b2Fixture* m_fixture = nullptr;
    b2Vec2 m_point{0, 0};
    b2Vec2 m_normal{0, 0};
    float m_fraction = 1;
};

class CMOXCharacter : public CMOXPhysicsElement {
public:
    enum State { Standing = 0, Walking = 1, Falling = 2, PoweredUp = 4 };
    enum Surface { SurfaceNormal = 0, SurfaceMud = 1, SurfaceIce = 2, SurfaceConveyor = 3 };
    enum LadderMode { LadderFree = 1, LadderAttached = 2, LandingAhead = 3 };
    enum PlatformContact { ContactNone = 0, ContactConveyor = 1, ContactMovable = 2 };

    // --- Accessors ---
    virtual float getDeltaTime() const { return DeltaTime; }
    virtual void setDeltaTime(float dt) { DeltaTime = dt; }
    virtual int getSpeed() const { return Speed; }
    virtual void setSpeed(int speed) { Speed = speed; }
    virtual int getCurrentSpeed() const { return CurrentSpeed; }
    virtual void setCurrentSpeed(int speed) { CurrentSpeed = speed; }
    virtual int getWeight() const { return Weight; }
    // Also sets the body's gravity scale to weight / 10.
    virtual void setWeight(int weight);
    virtual ECharacterDirection getDirection() const { return Direction; }
    virtual void setDirection(ECharacterDirection d) { Direction = d; }
    virtual ECharacterDirection getLastDirection() const { return LastDirection; }
    virtual void setLastDirection(ECharacterDirection d) { LastDirection = d; }
    virtual int getDirectionChangeCounter() const { return DirectionChangeCounter; }
    virtual void setDirectionChangeCounter(int n) { DirectionChangeCounter = n; }
    // The gadget type equipped in each of the three slots (GadgetNone when empty).
    virtual const std::array<int, 3>& getGadgets() const { return Gadgets; }
    virtual void setGadgets(const std::array<int, 3>& g) { Gadgets = g; }
    virtual int getCurrentGadget() const { return CurrentGadget; }
    virtual void setCurrentGadget(int index) { CurrentGadget = index; }
    // The character's width for a block's tile width, in points.
    static float CharacterWidthForTileWidth(float tileWidth) { return tileWidth * 80.0f / 77.0f; }
    virtual float getCharacterWidth() const { return CharacterWidth; }
    virtual void setCharacterWidth(float metres) { CharacterWidth = metres; }
    virtual float getTurboSpeedFactor() const { return TurboSpeedFactor; }
    virtual void setTurboSpeedFactor(float f) { TurboSpeedFactor = f; }
    virtual float getThunderBoltFactor() const { return ThunderBoltFactor; }
    virtual void setThunderBoltFactor(float f) { ThunderBoltFactor = f; }
    virtual float getToyCarFactor() const { return ToyCarFactor; }
    virtual void setToyCarFactor(float f) { ToyCarFactor = f; }
    virtual float getSensitivityFactor() const { return SensitivityFactor; }
    virtual void setSensitivityFactor(float f) { SensitivityFactor = f; }
    virtual bool getIsJetPackConsumed() const { return IsJetPackConsumed; }
    virtual void setIsJetPackConsumed(bool on) { IsJetPackConsumed = on; }
    virtual bool getIsHamsterballActive() const { return IsHamsterballActive; }
    virtual void setIsHamsterballActive(bool on) { IsHamsterballActive = on; }
    virtual bool getIsHamsterballConsumed() const { return IsHamsterballConsumed; }
    virtual void setIsHamsterballConsumed(bool on) { IsHamsterballConsumed = on; }
    virtual bool getIsJetPackActive() const { return IsJetPackActive; }
    virtual void setIsJetPackActive(bool on) { IsJetPackActive = on; }
    virtual EPowerOnStateType getPowerOnType() const { return PowerOnType; }
    virtual void setPowerOnType(EPowerOnStateType t) { PowerOnType = t; }
    virtual EPowerOnStateType getLastPowerOnType() const { return LastPowerOnType; }
    virtual void setLastPowerOnType(EPowerOnStateType t) { LastPowerOnType = t; }
    virtual int getAcceleroPower() const { return AcceleroPower; }
    virtual void setAcceleroPower(int p) { AcceleroPower = p; }
    // The sprite's current tint, 0..255 per channel.
    virtual std::array<float, 3> getCharacterColor() const { return {colorR, colorG, colorB}; }
    virtual void setCharacterColor(const std::array<float, 3>& rgb);
    virtual ECharacterType getCharacterType() const { return CharacterType; }
    virtual void setCharacterType(ECharacterType t) { CharacterType = t; }
    virtual bool getCanApplyDirectionAndMotion() const { return CanApplyDirectionAndMotion; }
    virtual void setCanApplyDirectionAndMotion(bool on) { CanApplyDirectionAndMotion = on; }
    virtual bool getIsToyCarEnabled() const { return IsToyCarEnabled; }
    virtual void setIsToyCarEnabled(bool on) { IsToyCarEnabled = on; }
    virtual bool getIsBombActive() const { return IsBombActive; }
    virtual void setIsBombActive(bool on) { IsBombActive = on; }
    virtual int getAtomicStartDistance() const { return AtomicStartDistance; }
    virtual void setAtomicStartDistance(int metres) { AtomicStartDistance = metres; }
    virtual int getJetPackStartDistance() const { return JetPackStartDistance; }
    virtual void setJetPackStartDistance(int metres) { JetPackStartDistance = metres; }
    virtual float getJetPackTimer() const { return JetPackTimer; }
    virtual void setJetPackTimer(float seconds) { JetPackTimer = seconds; }
    virtual float getOldMaxSpeed() const { return OldMaxSpeed; }
    virtual void setOldMaxSpeed(float damping) { OldMaxSpeed = damping; }
    int getActiveBooster() const { return activeBooster; }
    void setActiveBooster(int booster) { activeBooster = booster; }

    int getState() const { return state; }
    int getSurfaceType() const { return surfaceType; }
    int getLadderMode() const { return ladderMode; }
    int getPlatformContact() const { return platformContact; }
    int getRunLevel() const { return runLevel; }
    int getLadderPhase() const { return ladderPhase; }
    float getMudFactor() const { return mudFactor; }
    float getIceFactor() const { return iceFactor; }

    // --- Per frame ---
    virtual void ApplyDirectionAndMotion(float input);
    virtual void ChangeSpeedsOfCharacterForNormalState(float input);
    virtual void ChangeSpeedsOfCharacterForWalkingState(float input);
    virtual void ChangeSpeedsOfCharacterForFallingState(float input);
    virtual void ChangeSpeedsOfCharacterForPowerOnState(float input);
    virtual void UpdateAnimations(float dt);
    virtual void UpdateAnimationForNormalState(float dt);
    virtual void UpdateAnimationForWalkingState(float dt);
    virtual void UpdateAnimationForFallingState(float dt);
    virtual void UpdateAnimationForPowerOnState(float dt);
    // The speed lines shown while a power-up carries the character.
    virtual void UpdateTailAnimation();

    // --- Pictures and animations, filled in by each character ---
    virtual void ChangeTextureToStandingImage() {}
    virtual void ChangeTextureToFallingImage() {}
    virtual void ChangeTextureToLadderFallingImage() {}
    virtual void ChangeTextureToSupermanImage() {}
    virtual void ChangeTextureToJetPackImage() {}
    virtual void ChangeTextureToAnchorImage() {}
    virtual void ChangeTextureToPogoStickImage() {}
    virtual void ChangeTextureToTrapImage() {}
    virtual void ChangeTextureToToycarStandingImage() {}
    virtual void ChangeTextureToToycarFallingImage() {}
    virtual void LoadWalkingAimation() {}
    virtual void LoadIcyAnimation() {}
    virtual void LoadMuddyAnimation() {}
    virtual void LoadLandingAnimation() {}
    virtual void LoadFallingTailAnimation();
    virtual void LoadSupermanAnimation() {}
    virtual void LoadTrapAnimation() {}
    virtual void LoadJetPackAnimation() {}
    virtual void LoadToyCarAnimation() {}
    virtual void PlayLandingAnimation();
    virtual void PlayRunningAnimation();
    virtual void PlayTrapAnimation();
    virtual void PlayJetpackAnimation();
    virtual void PlayToyCarAnimation();
    virtual void PlayToyCarFallingAnimation() {}
    virtual void PlaySupermanCapeAnimation();
    virtual void PlayAnchorAnimation();
    virtual void PlayPogoStickAnimation();
    virtual void PlayRunningAnimationForSpeedSlow();
    virtual void PlayRunningAnimationForSpeedMedium();
    virtual void PlayRunningAnimationForSpeedFast();
    virtual void PlayRunningAnimationForSpeedVeryFast();
    virtual void PlayIcyAnimation() {}
    // The toy car replaces every running action and the landing with its own
    // loop, and puts them back afterwards.
    virtual void SetToyCarAnimations();
    virtual void ResetToyCarAnimations();
    virtual void RemoveCapeImage();
    virtual void RemoveJetpackImage();

    // --- Power-up modes ---
    // Clear / set the mask bits a contact type stands for on every fixture
    // of the current body (the hamster ball while it rolls).
    virtual void DisableCollisionWithType(int type);
    virtual void EnableCollisionWithType(int type);
    virtual void StartPogoStickEffect();
    virtual void StopPogoStickEffect();
    virtual void StartSuperManEffect();
    virtual void StopSuperManEffect();
    virtual void StartAnchorEffect();
    virtual void StopAnchorEffect();
    // Speed boosts: the run times their end; both together multiply.
    virtual void StartToyCarEffect();
    virtual void StopToyCarEffect();
    virtual void StartThunderBoltEffect();
    virtual void StopThunderBoltEffect();
    virtual void IceCubeEffectStarted(float duration);
    virtual void CollidedWithEnemy();
    virtual void CollidedWithTrap();
    virtual void StopTrapEffect();
    // The fireball's slow-down; false when something protects the character.
    virtual bool StartBombEffect();
    virtual void StopBombEffect();
    virtual void RevertCharacterDamping(eng::Node* node);
    virtual void StartBurnEffect();
    // The fire reached the character: false when a gadget saves it.
    virtual bool CaughtByBurner();
    virtual void StartAtomicRevival();
    virtual void StopAtomicRevival();
    virtual void SetupCharacterForJetPack();
    virtual void StopJetPackEffect();
    virtual void StartHamsterballEffect();
    virtual void StopHamsterBallEffect();
    virtual void HamsterBallEffectEnded(eng::Node* node);
    // The dark tint of a slow-down fading back to white over `seconds`.
    virtual void ChangeCharacterColorForDuration(float seconds);
    virtual void UpdateCharacterColor(float dt);
    virtual void ResetCharacterColor();

    // The ball sprite while the hamster ball rolls, and the body set aside.
    eng::Sprite* getHamsterBallSprite() const { return hamsterBallSprite.get(); }
    b2Body* getSetAsideBody() const { return setAsideBody; }
    // Times a jetpack or hamster ball saved the character from the fire this run.
    int getBurnerSaves() const { return burnerSaves; }

    bool initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body) override;
    void updatePositions() override;
    bool Collided() override;
    bool IsCharacter() override { return true; }

    // Picks the rule of the current state (called by ApplyDirectionAndMotion).
    void ChangeSpeedsOfCharacterAccordingToState(float input);
    // Standing: damping that stops a slide, lighter on ice.
    void ApplyStandingSlideWith();
    // The slow-down bomb's damping: none in the air, 5 on mud, ice and belts,
    // 8 on plain ground.
    void SetCharacterDamping();

    // Running actions per surface and level (1 slow .. 4 very fast), for tests.
    eng::Action* runningAction(int surface, int level) const;

protected:
    CMOXCharacter();
    ~CMOXCharacter() override;

    // Builds the standing sprite and the shared hexagonal body when the
    // creator passed neither.
    bool buildSpriteAndBody(const std::string& standingFrame, eng::Sprite*& sprite, b2Body*& body);
    // The world bodies are made in: the run's, else the one of the body given.
    b2World* physicsWorld(b2Body* given) const;
    bool gadgetEquipped(EGadgetType gadget) const;
    void applyVelocityCap(float cap);
    void turnDustPoof();
    void predictLanding();
    void runOnSprite(eng::Action* action);
    // Hooks of the power-up modes: the slow-down bomb's knock-back on contact,
    // and the work after each world step (hamster ball, revival and jetpack
    // distances). The power-up modes fill them in.
    virtual void StartBombKnockBack(CMOXPhysicsElement* bomb);
    virtual void UpdatePowerUpEffectsAfterStep();
    // Timer call-backs of the modes.
    void trapTimerFired(float dt);
    void bombTimerFired(float dt);
    void colourFadeTick(float dt);
    void hamsterBallTimerFired(float dt);
    // Run metres of the run so far, as the score record has them.
    static int currentDistance();
    // The running, falling or standing picture is chosen again at the next
    // frame (the toy car's pictures came in or went).
    void refreshMotionPicture();
    void updateHamsterBall();

    // Filled in by the characters: frames and running actions.
    eng::RefPtr<eng::Action> runActions[3][4]; // surface normal, ice, mud x level
    eng::RefPtr<eng::Action> landingAction;
    eng::RefPtr<eng::Action> trapAction;
    eng::RefPtr<eng::Action> toyCarAction;
    eng::RefPtr<eng::Action> capeAction;
    eng::RefPtr<eng::Action> jetpackAction;
    eng::RefPtr<eng::Sprite> capeSprite;
    eng::RefPtr<eng::Sprite> jetpackSprite;
    eng::RefPtr<eng::Sprite> ownSprite;
    // Copies kept while the toy car's loop stands in for them.
    eng::RefPtr<eng::Action> savedRunActions[3][4];
    eng::RefPtr<eng::Action> savedLandingAction;
    // Speed lines under power-ups: the sprite is made on first use.
    eng::RefPtr<eng::SpriteFrame> tailFirstFrame;
    eng::RefPtr<eng::Action> tailAction;
    eng::RefPtr<eng::Sprite> tailSprite;

    float DeltaTime = 0;
    int Speed = 0;
    int CurrentSpeed = 0;
    int Weight = 0;
    ECharacterDirection Direction = DirectionNone, LastDirection = DirectionNone;
    int DirectionChangeCounter = 0;
    std::array<int, 3> Gadgets{GadgetNone, GadgetNone, GadgetNone};
    int CurrentGadget = 0;
    float CharacterWidth = 0;
    int activeBooster = 0;
    float TurboSpeedFactor = 1, ThunderBoltFactor = 1, ToyCarFactor = 1;
    float SensitivityFactor = 1;
    bool IsJetPackConsumed = false, IsHamsterballActive = false, IsHamsterballConsumed = false, IsJetPackActive = false;
    EPowerOnStateType PowerOnType = PowerOnNone, LastPowerOnType = PowerOnNone;
    int AcceleroPower = 1;
    ECharacterType CharacterType = CharacterNimbo;
    bool CanApplyDirectionAndMotion = true;
    int state = Standing, previousState = Standing;
    int surfaceType = SurfaceNormal, previousSurfaceType = SurfaceNormal;
    int ladderMode = LadderFree;
    int shownFallMode = 0;
    int runLevel = 1, previousRunLevel = 0;
    int platformContact = ContactNone;
    bool IsToyCarEnabled = false;
    int ladderPhase = 0;
    eng::Vec2 ladderStart, ladderEnd;
    int conveyorDirection = 1;
    float conveyorSpeed = 0;
    int conveyorBoostLevel = 0;
    float mudFactor = 1, iceFactor = 1;
    float lastTrailX = 0;
    bool IsBombActive = false;
    int AtomicStartDistance = -1, JetPackStartDistance = -1;
    float JetPackTimer = 0;
    float OldMaxSpeed = 0;
    float colorR = 255, colorG = 255, colorB = 255;
    // Power-up modes: the hamster ball's sprite and the body set aside while
    // it rolls, the node timing a bomb's knock-back, the tint fade still to
    // run and the metres of the jetpack flight under way.
    eng::RefPtr<eng::Sprite> hamsterBallSprite;
    b2Body* setAsideBody = nullptr;
    eng::RefPtr<eng::Node> knockBackNode;
    float colourFadeLeft = 0;
    int jetPackDistance = 0;
    int burnerSaves = 0;
};
