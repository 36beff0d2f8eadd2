// The character's temporary modes against the generated sheets: the speed
// boosts and their timers, the fireball and the slow-down knock-back with
// their tint, the trap, the collision groups, the gadgets that save the
// character from the fire and the pass-through after a blast revival.
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXScores.h"
#include "tests/game/character/CharacterTestSupport.h"
#include "tests/support/Harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {

// Handed to the game manager as the tile size in pixels and used again to work out the hamster
// ball's radius, so the expected radius follows any change made here.
constexpr float kTile = 76.8f;
// Bits 0x40, 0x20 and 0x02 together. The contact-type test expects the same value for
// DisableContactObstacles, so the jetpack and revival checks that use this constant have to change
// along with that case.
constexpr std::uint16_t kObstacleBits = 0x62;

// An unset or empty variable counts as having no assets. The null test comes first because
// building a std::string from a null pointer is undefined.
bool haveAssets()
{
    const char* root = std::getenv("MUNGO_ASSETS");
    return root && *root && std::filesystem::is_directory(std::string(root) + "/xhdpi/characters");
}

// Hears what the modes tell the run.
class RecordingRun : public chartest::FakeRun {
public:
    // The durations hold the last value asked for while the counters grow with each call, so a
    // repeated request for the same duration still shows.
    float toyCarTimer = 0, thunderBoltTimer = 0;
    int toyCarTimers = 0, thunderBoltTimers = 0;
    int jetpackEnds = 0, ballsShattered = 0, blastsOver = 0, jetpacksUsed = 0;

    // Notes the request and starts no timer, so the test has to call StopToyCarEffect itself, as
    // the run would when the time is up.
    void ScheduleToyCarTimerWithDuration(float d) override
    {
        toyCarTimer = d;
        ++toyCarTimers;
    }
    void ScheduleThunderBoltTimerWithDuration(float d) override
    {
        thunderBoltTimer = d;
        ++thunderBoltTimers;
    }
    void StopJetPackEffect() override { ++jetpackEnds; }
    void HamsterBallShattered() override { ++ballsShattered; }
    void StopAtomicBlastEffect() override { ++blastsOver; }
    void CharacterDidCollectedJetPack() override { ++jetpacksUsed; }
};

// The using-declaration makes StartBombKnockBack callable from the tests, and the inherited
// constructor takes the world and the run.
class Mungo : public chartest::InWorld<CMOXMungoCharacter> {
public:
    using CMOXCharacter::StartBombKnockBack;
    using InWorld::InWorld;
};

// A stand-in for the slow-down bomb the knock-back is given.
class Bomb : public CMOXPhysicsElement {};

// Box2D keeps the filter per fixture and this reads the first one, which is enough for bodies with
// a single fixture. A body without fixtures must not be passed, as its list is null.
std::uint16_t maskOf(b2Body* body)
{
    return body->GetFixtureList()->GetFilterData().maskBits;
}

// Gives each test one character in a world without gravity, with its sprite on a shown stage. Time
// for actions and timers passes through the harness, and the distance run is set by hand in the
// shared scores. The world is a member and the character a raw pointer, so TearDown has to release
// the character while the world still exists.
class PowerUpModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveAssets())
            GTEST_SKIP() << "no generated asset tree in MUNGO_ASSETS";
        eng::FileUtils::getInstance().setSearchPaths({"xhdpi"});
        // The hamster ball's expected radius is 0.88 of this size, so it has to be set before a
        // test starts the ball.
        CMOXGameManager::sharedGameManager()->setTileSize({kTile, kTile});
        CMOXScores::getSharedScores()->reset();
        // The character's sprite is on the stage, so that actions on it and
        // on the pictures it carries run.
        stage = eng::Scene::create();
        harness.show(stage);
        c = make();
        ASSERT_NE(c, nullptr);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp skipped or failed, so there may be no character
        // here.
        if (c) {
            if (c->getElementSprite())
                c->getElementSprite()->removeFromParentAndCleanup(true);
            c->release();
        }
        // The frame cache, the game manager and the scores are shared by the whole process.
        // Dropping them keeps the frames, revival type and distance of one test out of the next.
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        CMOXGameManager::purgeSharedGameManager();
        CMOXScores::purgeSharedScores();
    }

    // Passing null for sprite and body lets the character build its own. The caller owns the one
    // reference from new and must take the sprite off the stage and release the character; a
    // failed init releases it here and gives null.
    Mungo* make()
    {
        auto* m = new Mungo(&world, &run);
        if (!m->initWithSpriteAndBody(nullptr, nullptr)) {
            m->release();
            return nullptr;
        }
        m->getElementSprite()->setPosition(384, 512);
        stage->addChild(m->getElementSprite());
        // The knock-back turns its force into a change of speed over one step, so the expected
        // values there rest on this 1/60 s.
        m->setDeltaTime(1.0f / 60);
        return m;
    }
    // Nothing in these tests runs any distance, so the flight and revival lengths are crossed by
    // writing the metres straight into the scores.
    void setDistance(int metres) { CMOXScores::getSharedScores()->setDistance(metres); }
    eng::UserDefault& profile() { return eng::UserDefault::getInstance(); }

    Harness harness{HarnessOptions{}};
    b2World world{b2Vec2(0, 0)};
    RecordingRun run;
    eng::Scene* stage = nullptr;
    Mungo* c = nullptr;
};

// Each boost multiplies the turbo factor by 1.5, so both together give 1.5 x 1.5 = 2.25, and
// ending one divides its share out again whichever ends first.
TEST_F(PowerUpModes, ToyCarAndThunderboltMultiplyAndEndApart)
{
    // Stored before the thunderbolt starts, since the duration asked for then depends on this
    // level: 8 s at level 2.
    profile().setIntegerForKey("Thunder bolt", 2);
    c->StartToyCarEffect();
    EXPECT_FLOAT_EQ(c->getTurboSpeedFactor(), 1.5f);
    EXPECT_TRUE(c->getIsToyCarEnabled());
    EXPECT_EQ(c->getActiveBooster(), ItemToyCar);
    EXPECT_FLOAT_EQ(run.toyCarTimer, 3); // booster level 0
    // A second pick-up asks for the timer again but adds no speed.
    c->StartToyCarEffect();
    EXPECT_EQ(run.toyCarTimers, 2);
    EXPECT_FLOAT_EQ(c->getTurboSpeedFactor(), 1.5f);

    c->StartThunderBoltEffect();
    EXPECT_FLOAT_EQ(c->getTurboSpeedFactor(), 2.25f);
    EXPECT_FLOAT_EQ(run.thunderBoltTimer, 8); // level 2
    c->StartThunderBoltEffect();
    EXPECT_FLOAT_EQ(c->getTurboSpeedFactor(), 2.25f);

    // Ending the toy car first leaves the thunderbolt's boost.
    c->StopToyCarEffect();
    EXPECT_FLOAT_EQ(c->getTurboSpeedFactor(), 1.5f);
    EXPECT_FALSE(c->getIsToyCarEnabled());
    c->StopThunderBoltEffect();
    EXPECT_FLOAT_EQ(c->getTurboSpeedFactor(), 1);
    // Late timers after the end change nothing.
    c->setActiveBooster(ItemSuperman);
    // The factor must stay at 1 and not fall to 1 / 1.5, and a booster picked up in the meantime
    // must stay the active one.
    c->StopToyCarEffect();
    c->StopThunderBoltEffect();
    EXPECT_FLOAT_EQ(c->getTurboSpeedFactor(), 1);
    EXPECT_EQ(c->getActiveBooster(), ItemSuperman);
}

TEST_F(PowerUpModes, AFireballSlowsOnlyAnUnprotectedCharacter)
{
    // The setters are lambdas without captures, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*set)(Mungo*);
        bool slowed;
    };
    // The toy car is the one active booster here that gives no protection. A slow-down already
    // under way also makes the call return false, which keeps a second fireball from starting it
    // again.
    const Case cases[] = {
        {"nothing", [](Mungo*) {}, true},
        {"a slow-down already", [](Mungo* m) { m->setIsBombActive(true); }, false},
        {"pogo stick", [](Mungo* m) { m->setActiveBooster(ItemExtremePogoStick); }, false},
        {"superman", [](Mungo* m) { m->setActiveBooster(ItemSuperman); }, false},
        {"anchor", [](Mungo* m) { m->setActiveBooster(ItemAnchor); }, false},
        {"toy car", [](Mungo* m) { m->setActiveBooster(ItemToyCar); }, true},
        {"trap", [](Mungo* m) { m->setPowerOnType(PowerOnTrap); }, false},
        {"jetpack", [](Mungo* m) { m->setIsJetPackActive(true); }, false},
        {"hamster ball", [](Mungo* m) { m->StartHamsterballEffect(); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new character per case, so that neither the mode nor the tint of one case reaches the
        // next, and c stays untouched for the timing part below.
        Mungo* m = make();
        ASSERT_NE(m, nullptr);
        k.set(m);
        // With a slow-down already active the call returns false yet the flag stays set, so the
        // expected flag needs the value from before the call.
        const bool wasActive = m->getIsBombActive();
        EXPECT_EQ(m->StartBombEffect(), k.slowed);
        EXPECT_EQ(m->getIsBombActive(), k.slowed || wasActive);
        // The first component drops from 255 to 50 when the fireball takes hold. In the case with
        // the flag set by hand no effect ran, so it is still 255.
        EXPECT_FLOAT_EQ(m->getCharacterColor()[0], k.slowed ? 50 : 255);
        // The ball has swapped the character's body for another one; ending it puts the own body
        // back before the character is released.
        if (m->getIsHamsterballActive())
            m->StopHamsterBallEffect();
        m->getElementSprite()->removeFromParentAndCleanup(true);
        m->release();
    }

    // The slow-down wears off after 3 s, the tint fading back on the way.
    ASSERT_TRUE(c->StartBombEffect());
    harness.stepSeconds(1.5f);
    // Half of the 3 s has passed, so half of the 205 between 50 and 255 is regained: 152.5. The
    // fade moves about 68 per second, so the tolerance of 3 allows some 0.04 s of step rounding.
    EXPECT_NEAR(c->getCharacterColor()[0], 50 + 102.5f, 3);
    EXPECT_TRUE(c->getIsBombActive());
    harness.stepSeconds(1.6f);
    EXPECT_FALSE(c->getIsBombActive());
    EXPECT_FLOAT_EQ(c->getCharacterColor()[0], 255);
    // The colour kept by the character and the one on the sprite are separate values, and both
    // must be back at white.
    EXPECT_EQ(c->getElementSprite()->getColor(), eng::Color3B(255, 255, 255));
}

TEST_F(PowerUpModes, KnockBackPushesAlongTheMotionAndUpOrDownByIt)
{
    b2Body* body = c->getElementBody();
    Bomb* bomb = new Bomb;
    struct Case {
        float vx;
        float push; // sign of both components
    };
    // A standing character counts as moving forward: at 0 the push is positive, to the right and
    // up. At -2 both components turn negative.
    for (Case k : {Case{2, 1}, {0, 1}, {-2, -1}}) {
        SCOPED_TRACE(k.vx);
        // No time passes inside this loop, so the timer of the previous case cannot have ended its
        // knock-back before the next one starts.
        c->RevertCharacterDamping(nullptr);
        body->SetLinearVelocity({k.vx, 0});
        c->StartBombKnockBack(bomb);
        // The push is the force of (v + 4.0625 s, 4.0625 s) x 1000 over one step.
        const float step = (1.0f / 60) * 0.05f / 0.02f;
        const float b = static_cast<float>(c->getSpeed()) / 10;
        // The speed that enters the force is held between -b and b. With a Speed of 30, b is 3 and
        // a velocity of 2 goes in whole, giving (2 + 4.0625) x 1000 x 0.0417, about 253 divided by
        // the mass.
        const float v = k.vx >= 0 ? std::min(k.vx, b) : std::max(k.vx, -b);
        const float dvx = (v + 4.0625f * k.push) * 1000 * step / body->GetMass();
        const float dvy = 4.0625f * k.push * 1000 * step / body->GetMass();
        EXPECT_NEAR(body->GetLinearVelocity().x, k.vx + dvx, 1e-3f);
        EXPECT_NEAR(body->GetLinearVelocity().y, dvy, 1e-3f);
        EXPECT_TRUE(c->getIsBombActive());
        EXPECT_FLOAT_EQ(c->getCharacterColor()[0], 50);
    }
    // The knock-back's own timer ends it.
    harness.stepSeconds(3.1f);
    EXPECT_FALSE(c->getIsBombActive());
    EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0);
    bomb->release();
}

TEST_F(PowerUpModes, TrapHoldsForOneAndAHalfSecondsAndRestoresTheDamping)
{
    b2Body* body = c->getElementBody();
    // A saved damping of 0 is the idle marker: a trap met then starts anew.
    body->SetLinearDamping(0);
    c->CollidedWithTrap();
    EXPECT_EQ(c->getPowerOnType(), PowerOnTrap);
    // Ended by hand because a trap met while still trapped saves nothing, and the next one has to
    // save the damping of 2.
    c->StopTrapEffect();

    body->SetLinearDamping(2);
    c->CollidedWithTrap();
    EXPECT_EQ(c->getPowerOnType(), PowerOnTrap);
    EXPECT_EQ(c->state, CMOXCharacter::PoweredUp);
    EXPECT_FLOAT_EQ(c->getOldMaxSpeed(), 2);
    // Differs from the saved 2, so that a second save or a missing restore would show up as 7.
    body->SetLinearDamping(7);
    c->CollidedWithTrap(); // already trapped: nothing new is saved
    EXPECT_FLOAT_EQ(c->getOldMaxSpeed(), 2);
    // 1.4 s is just inside the 1.5 s and the further 0.2 s just past it, which pins the duration
    // from both sides.
    harness.stepSeconds(1.4f);
    EXPECT_EQ(c->getPowerOnType(), PowerOnTrap);
    harness.stepSeconds(0.2f);
    EXPECT_EQ(c->getPowerOnType(), PowerOnNone);
    EXPECT_EQ(c->state, CMOXCharacter::Standing);
    EXPECT_FLOAT_EQ(body->GetLinearDamping(), 2);
    EXPECT_FLOAT_EQ(c->getOldMaxSpeed(), 0);
}

// Starting from a full mask shows exactly which bits are cleared, and starting from an empty one
// exactly which are set. For obstacles that is 0xFFFF to 0xFF9D and 0 to 0x62. The unknown types 3
// and 0 must change nothing.
TEST_F(PowerUpModes, ContactTypesClearAndSetTheirMaskBits)
{
    b2Body* body = c->getElementBody();
    struct Case {
        int type;
        std::uint16_t bits;
    };
    for (Case k : {Case{DisableContactObstacles, 0x62},
                   {DisableContactCollectables, 0x08},
                   {DisableContactBoosters, 0x04},
                   {3, 0},
                   {0, 0}}) {
        SCOPED_TRACE(k.type);
        assignCategoryAndMaskToBody(body, CollisionCategory::Character, 0xFFFF);
        c->DisableCollisionWithType(k.type);
        EXPECT_EQ(maskOf(body), 0xFFFF & ~k.bits);
        // The filter is written as a whole, so the category has to be carried over when the mask
        // changes.
        EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, CollisionCategory::Character);
        assignCategoryAndMaskToBody(body, CollisionCategory::Character, 0);
        c->EnableCollisionWithType(k.type);
        EXPECT_EQ(maskOf(body), k.bits);
    }
}

TEST_F(PowerUpModes, DistanceAndTimedBoostersPowerUpAndLetBombsPass)
{
    struct Case {
        const char* what;
        void (CMOXCharacter::*start)();
        void (CMOXCharacter::*stop)();
        EPowerOnStateType type;
    };
    const Case cases[] = {
        {"pogo stick", &CMOXCharacter::StartPogoStickEffect, &CMOXCharacter::StopPogoStickEffect, PowerOnPogoStick},
        {"superman", &CMOXCharacter::StartSuperManEffect, &CMOXCharacter::StopSuperManEffect, PowerOnSuperman},
        {"anchor", &CMOXCharacter::StartAnchorEffect, &CMOXCharacter::StopAnchorEffect, PowerOnAnchor},
    };
    b2Body* body = c->getElementBody();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        assignCategoryAndMaskToBody(body, CollisionCategory::Character, 0xFFFF);
        // Gives the booster a slow-down to end. From the second case on it also proves that the
        // previous booster left no protection behind, since the fireball would then be refused.
        ASSERT_TRUE(c->StartBombEffect());
        (c->*k.start)();
        EXPECT_FALSE(c->getIsBombActive()); // a slow-down under way ends
        EXPECT_EQ(maskOf(body) & CollisionCategory::SlowDownBomb, 0);
        EXPECT_EQ(c->state, CMOXCharacter::PoweredUp);
        EXPECT_EQ(c->getPowerOnType(), k.type);
        (c->*k.stop)();
        EXPECT_EQ(maskOf(body), 0xFFFF);
        EXPECT_EQ(c->state, CMOXCharacter::Standing);
        EXPECT_EQ(c->getPowerOnType(), PowerOnNone);
        EXPECT_EQ(c->getLastPowerOnType(), PowerOnNone);
    }
}

TEST_F(PowerUpModes, TheFireIsSurvivedOnceByJetpackThenOnceByHamsterBall)
{
    // Kept because getElementBody returns the ball's body while the hamster ball is active.
    b2Body* own = c->getElementBody();
    assignCategoryAndMaskToBody(own, CollisionCategory::Character, 0xFFFF);
    const b2Vec2 start = own->GetPosition();

    // Nothing equipped: the fire wins at once, and is recorded.
    setDistance(40);
    EXPECT_TRUE(c->CaughtByBurner());
    EXPECT_TRUE(CMOXScores::getSharedScores()->getDidBurn());
    EXPECT_EQ(CMOXScores::getSharedScores()->getDistanceCharacterBurnt(), 40);

    profile().setIntegerForKey("kGadget1", GadgetHamsterBall);
    profile().setIntegerForKey("kGadget3", GadgetJetpack);
    // The jetpack sits in the third slot, which has its own unlock flag, and the ball in the
    // first. The jetpack still goes first, so the order does not follow the slots.
    profile().setBoolForKey("KeyOfUnlockedGadget3", true);
    profile().setIntegerForKey("HamsterBall", 2);
    profile().setIntegerForKey("Jetpack", 1);
    setDistance(100);
    EXPECT_FALSE(c->CaughtByBurner()); // the jetpack first
    EXPECT_TRUE(c->getIsJetPackActive());
    EXPECT_EQ(c->getPowerOnType(), PowerOnJetPack);
    EXPECT_FLOAT_EQ(own->GetLinearVelocity().y, -15);
    EXPECT_EQ(maskOf(own) & (kObstacleBits | CollisionCategory::Booster), 0);
    EXPECT_EQ(run.jetpacksUsed, 1);
    EXPECT_FALSE(c->StartBombEffect());
    // Caught again during the flight: still saved, nothing used up.
    EXPECT_FALSE(c->CaughtByBurner());
    EXPECT_FALSE(c->getIsHamsterballActive());

    // The flight (100 m at jetpack level 1) is braked over its last 30 m and
    // ends past its length.
    setDistance(180);
    c->updatePositions();
    // The flight began at 100 m and ends at 200, so braking starts at 170. At 180 that is 10 m
    // into it: 10 x 2.2 x 0.08 = 1.76, where 22 is the character's weight.
    EXPECT_FLOAT_EQ(own->GetLinearDamping(), (180 - 200 + 30) * (22.0f / 10) * 0.08f);
    // The end lies beyond the length, not on it: at exactly 200 m the flight goes on, at 201 it is
    // over.
    setDistance(200);
    c->updatePositions();
    EXPECT_TRUE(c->getIsJetPackActive());
    setDistance(201);
    c->updatePositions();
    EXPECT_FALSE(c->getIsJetPackActive());
    EXPECT_EQ(run.jetpackEnds, 1);
    EXPECT_EQ(maskOf(own), 0xFFFF);
    EXPECT_EQ(c->getPowerOnType(), PowerOnNone);

    // Then the hamster ball, wired at level 2: a rolling ball for 8 s.
    EXPECT_FALSE(c->CaughtByBurner());
    ASSERT_TRUE(c->getIsHamsterballActive());
    b2Body* ball = c->getElementBody();
    ASSERT_NE(ball, own);
    EXPECT_EQ(ball->GetFixtureList()->GetShape()->GetType(), b2Shape::e_circle);
    EXPECT_NEAR(ball->GetFixtureList()->GetShape()->m_radius, kTile / PTM * 0.88f, 1e-4f);
    EXPECT_EQ(maskOf(ball) & (CollisionCategory::Booster | CollisionCategory::SlowDownBomb), 0);
    // The pointer is stored as the CMOXPhysicsElement base, the type it is read back as, so the
    // cast to the base has to come before the reinterpret_cast.
    EXPECT_EQ(ball->GetUserData().pointer, reinterpret_cast<uintptr_t>(static_cast<CMOXPhysicsElement*>(c)));
    EXPECT_EQ(c->getSetAsideBody(), own);
    // The set-aside body must not fall, touch anything or be taken for the character, hence
    // static, an empty mask and no user data.
    EXPECT_EQ(own->GetType(), b2_staticBody);
    EXPECT_EQ(maskOf(own), 0);
    EXPECT_EQ(own->GetUserData().pointer, 0u);
    ASSERT_NE(c->getHamsterBallSprite(), nullptr);
    EXPECT_EQ(c->getHamsterBallSprite()->getParent(), c->getElementSprite());
    EXPECT_FALSE(c->StartBombEffect());
    // Rolled some way, the ball gives the character back where it is.
    ball->SetTransform(start + b2Vec2(3, -5), 1.0f);
    ball->SetLinearVelocity({1, -2});
    harness.stepSeconds(7.9f);
    EXPECT_TRUE(c->getIsHamsterballActive());
    harness.stepSeconds(0.2f);
    EXPECT_FALSE(c->getIsHamsterballActive());
    EXPECT_EQ(run.ballsShattered, 1);
    EXPECT_EQ(c->getElementBody(), own);
    EXPECT_EQ(own->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(own->GetPosition().x, start.x + 3);
    EXPECT_FLOAT_EQ(own->GetLinearVelocity().x, 1);
    EXPECT_EQ(maskOf(own), 0xFFFF);
    EXPECT_EQ(own->GetUserData().pointer, reinterpret_cast<uintptr_t>(static_cast<CMOXPhysicsElement*>(c)));
    EXPECT_EQ(c->getHamsterBallSprite(), nullptr);
    // The ball's body is destroyed, which leaves just the character's own in the world.
    EXPECT_EQ(world.GetBodyCount(), 1);

    // Both used: the next catch is the end.
    EXPECT_TRUE(c->CaughtByBurner());
    // Counts one save for the jetpack and one for the ball. The catch during the flight adds
    // nothing, nor do those the fire won.
    EXPECT_EQ(c->getBurnerSaves(), 2);
}

TEST_F(PowerUpModes, HamsterBallLastsByItsGadgetLevel)
{
    struct Case {
        int level;
        float seconds;
    };
    // Four seconds per level, with level 0 treated as level 1: 0 and 1 both give 4 s, and 3 gives
    // 12 s.
    for (Case k : {Case{0, 4}, {1, 4}, {3, 12}}) {
        SCOPED_TRACE(k.level);
        profile().setIntegerForKey("HamsterBall", k.level);
        Mungo* m = make();
        ASSERT_NE(m, nullptr);
        // Taken after the character is made, as the fixture's own character and this one already
        // have a body each.
        const int bodies = world.GetBodyCount();
        m->StartHamsterballEffect();
        m->StartHamsterballEffect(); // one ball at a time
        EXPECT_EQ(world.GetBodyCount(), bodies + 1);
        harness.stepSeconds(k.seconds - 0.1f);
        EXPECT_TRUE(m->getIsHamsterballActive());
        harness.stepSeconds(0.2f);
        EXPECT_FALSE(m->getIsHamsterballActive());
        EXPECT_EQ(world.GetBodyCount(), bodies);
        m->getElementSprite()->removeFromParentAndCleanup(true);
        m->release();
    }
}

// The mask opens at 1000 m and closes once the distance is past the length of the revival: a small
// blast still holds at 1250 m and ends at 1251. A revival with length 0 holds at 1000 m and ends
// at 1001.
TEST_F(PowerUpModes, BlastRevivalPassesObstaclesForItsDistance)
{
    b2Body* body = c->getElementBody();
    struct Case {
        ERevivalTypes type;
        int metres;
    };
    for (Case k : {Case{RevivalSmallBlast, 250}, {RevivalAtomicBlast, 500}, {RevivalExtraLife, 0}}) {
        SCOPED_TRACE(k.type);
        run.blastsOver = 0;
        // Set before the revival starts, because the length of the pass-through depends on the
        // type.
        CMOXGameManager::sharedGameManager()->setRevivalType(k.type);
        assignCategoryAndMaskToBody(body, CollisionCategory::Character, 0xFFFF);
        setDistance(1000);
        c->StartAtomicRevival();
        EXPECT_EQ(maskOf(body), 0xFFFF & ~(kObstacleBits | CollisionCategory::Booster));
        setDistance(1000 + k.metres);
        c->updatePositions();
        EXPECT_EQ(run.blastsOver, 0);
        setDistance(1001 + k.metres);
        c->updatePositions();
        EXPECT_EQ(run.blastsOver, 1);
        EXPECT_EQ(c->getAtomicStartDistance(), -1);
        EXPECT_EQ(maskOf(body), 0xFFFF);
        // With the start distance back at -1 no revival is under way, so a further update must not
        // report the end a second time.
        c->updatePositions();
        EXPECT_EQ(run.blastsOver, 1);
    }
}

} // namespace
