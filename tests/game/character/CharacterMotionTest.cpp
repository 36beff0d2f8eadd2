// The character's motion rules: state from input and vertical speed, the
// forces and caps of each surface, standing on belts and slides, air control,
// the ladder descent, wrap-around, the landing ray and contact responses.
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "game/elements/CMOXConveyerBeltPlatform.h"
#include "game/elements/CMOXLadderPlatform.h"
#include "game/elements/CMOXTile.h"
#include "game/progression/CMOXGameManager.h"
#include "tests/game/character/CharacterTestSupport.h"
#include "tests/support/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

using chartest::FakeRun;
using chartest::InWorld;
using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kTile = 76.8f; // tile width of a run: 768 / 10
using Mungo = InWorld<CMOXMungoCharacter>;

class Motion : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMOXGameManager::sharedGameManager()->setTileSize({kTile, kTile});
        character = make();
        ASSERT_NE(character, nullptr);
        body = character->getElementBody();
        sprite = character->getElementSprite();
    }
    void TearDown() override
    {
        if (character)
            character->release();
        CMOXGameManager::purgeSharedGameManager();
    }

    // A Mungo (speed 30, weight 22) on a body of its size in a world without
    // gravity, so that one step shows the force applied.
    Mungo* make()
    {
        auto* c = new Mungo(&world, &run);
        b2Body* b = chartest::makeCharacterBody(world, {12, 20});
        if (!c->initWithSpriteAndBody(eng::Sprite::create(), b)) {
            c->release();
            return nullptr;
        }
        return c;
    }

    void setVelocity(float vx, float vy) { body->SetLinearVelocity({vx, vy}); }
    float vx() const { return body->GetLinearVelocity().x; }
    float vy() const { return body->GetLinearVelocity().y; }
    // The horizontal force applied since the last step, read back from one step.
    float stepForce()
    {
        const float before = vx();
        world.Step(kDt, 8, 1);
        return (vx() - before) * body->GetMass() / kDt;
    }

    Harness harness{HarnessOptions{}};
    eng::LogCapture quiet; // no character sheets here: their loaders say so
    b2World world{b2Vec2(0, 0)};
    FakeRun run;
    Mungo* character = nullptr;
    b2Body* body = nullptr;
    eng::Sprite* sprite = nullptr;
};

TEST_F(Motion, InputAndVerticalSpeedChooseTheState)
{
    struct Case {
        float vy, input;
        int state;
        ECharacterDirection direction;
        bool mirrored;
    };
    const Case cases[] = {
        {0, 0.2f, CMOXCharacter::Standing, DirectionNone, false},       // 0.2 is still no direction
        {0, 0.2000001f, CMOXCharacter::Walking, DirectionRight, false}, // just above turns right
        {0, -0.5f, CMOXCharacter::Walking, DirectionLeft, true},
        {-0.50009f, 0, CMOXCharacter::Standing, DirectionNone, false}, // truncates to -0.5: not falling
        {-0.5001f, 0, CMOXCharacter::Falling, DirectionNone, false},
        {-3, 1, CMOXCharacter::Falling, DirectionRight, false}, // faces right, keeps falling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vy " << c.vy << " input " << c.input);
        character->state = CMOXCharacter::Standing;
        character->setDirection(DirectionNone);
        sprite->setFlipX(false);
        setVelocity(0, c.vy);
        character->ApplyDirectionAndMotion(c.input);
        EXPECT_EQ(character->getState(), c.state);
        EXPECT_EQ(character->getDirection(), c.direction);
        EXPECT_EQ(sprite->isFlipX(), c.mirrored);
    }
}

TEST_F(Motion, PowerUpKeepsStateAndFacing)
{
    sprite->setFlipX(true);
    character->setDirection(DirectionLeft);
    character->state = CMOXCharacter::PoweredUp;
    character->setPowerOnType(PowerOnSuperman);
    setVelocity(5, -6);
    character->ApplyDirectionAndMotion(2);
    EXPECT_EQ(character->getState(), CMOXCharacter::PoweredUp);
    EXPECT_EQ(character->getDirection(), DirectionLeft);
    EXPECT_TRUE(sprite->isFlipX());
    // The power-up's own air control: force input x 200, cap Speed / 15 x input x 0.65.
    EXPECT_NEAR(vx(), 2.6f, 1e-4);
    EXPECT_NEAR(stepForce(), 400, 1);

    // A trap holds the character still sideways.
    character->setPowerOnType(PowerOnTrap);
    setVelocity(3, -1);
    character->ApplyDirectionAndMotion(2);
    EXPECT_EQ(vx(), 0);
    EXPECT_EQ(vy(), -1);
}

TEST_F(Motion, WalkingForcesAndCapsPerSurface)
{
    struct Case {
        const char* name;
        int surface;
        int belt; // belt direction on a conveyor
        float turbo, mud, vx0, input;
        float vxAfter, force;
        int turns;
    };
    using C = CMOXCharacter;
    // Mungo: Speed 30, so the plain cap base is 3 m/s and the mud base 2 m/s.
    const Case cases[] = {
        {"plain, under the cap", C::SurfaceNormal, 0, 1, 1, 1, 1, 1, 300, 0},
        {"plain, capped", C::SurfaceNormal, 0, 1, 1, 5, 1, 2.25f, 300, 0},
        {"plain, turning flips at once", C::SurfaceNormal, 0, 1, 1, -2, 1, 2.25f, 400, 1},
        {"plain, to the left", C::SurfaceNormal, 0, 1, 1, -5, -1, -2.25f, -300, 0},
        {"plain, turbo", C::SurfaceNormal, 0, 1.5f, 1, 5, 1, 3.375f, 450, 0},
        {"mud", C::SurfaceMud, 0, 1, 1, 5, 1, 1.3f, 50, 0},
        {"mud, turning", C::SurfaceMud, 0, 1, 1, -1, 1, 1.3f, 50, 1},
        {"mud, sneakers", C::SurfaceMud, 0, 1, 1.2f, 5, 1, 1.56f, 60, 0},
        {"ice", C::SurfaceIce, 0, 1, 1, 5, 1, 1.35f, 50, 0},
        {"ice, turning is uncapped", C::SurfaceIce, 0, 1, 1, -5, 1, -5, 10, 1},
        {"belt right, with it", C::SurfaceConveyor, 1, 1, 1, 10, 1, 4.5f, 200, 0},
        {"belt right, with it from the left", C::SurfaceConveyor, 1, 1, 1, -1, 1, -1, 200, 1},
        {"belt right, against it", C::SurfaceConveyor, 1, 1, 1, 3, -1, 2.4f, -125, 0},
        {"belt left, against it", C::SurfaceConveyor, -1, 1, 1, -10, 1, -2.4f, 125, 1},
        {"belt left, with it from the right", C::SurfaceConveyor, -1, 1, 1, 1, -1, 1, -200, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        character->surfaceType = c.surface;
        character->conveyorDirection = c.belt;
        character->conveyorSpeed = 50;
        character->conveyorBoostLevel = 0;
        character->mudFactor = c.mud;
        character->setTurboSpeedFactor(c.turbo);
        run.turns = 0;
        setVelocity(c.vx0, 0);
        character->ApplyDirectionAndMotion(c.input);
        ASSERT_EQ(character->getState(), CMOXCharacter::Walking);
        EXPECT_NEAR(vx(), c.vxAfter, 1e-4);
        EXPECT_EQ(run.turns, c.turns);
        EXPECT_NEAR(stepForce(), c.force, std::fabs(c.force) * 0.005f);
    }
}

TEST_F(Motion, BeltBoostAndNoInputOnTheWalkingRule)
{
    // The sneakers-3 factor of a belt strengthens the push with and against it.
    character->surfaceType = CMOXCharacter::SurfaceConveyor;
    character->conveyorDirection = 1;
    character->conveyorSpeed = 50;
    character->conveyorBoostLevel = 2;
    setVelocity(0, 0);
    character->ApplyDirectionAndMotion(1);
    EXPECT_NEAR(stepForce(), 5 + 0.65f * 300 * 1.1f, 0.5f);
    setVelocity(0, 0);
    character->ApplyDirectionAndMotion(-1);
    EXPECT_NEAR(stepForce(), 5 - 0.65f * 200 * 1.2f, 0.5f);

    // Called with no input, the plain rule caps the speed at 0.
    character->surfaceType = CMOXCharacter::SurfaceNormal;
    setVelocity(3, 0);
    character->ChangeSpeedsOfCharacterForWalkingState(0);
    EXPECT_EQ(vx(), 0);
}

TEST_F(Motion, TurboLeavesADustTrailEvery55Points)
{
    character->setTurboSpeedFactor(1.5f);
    sprite->setPositionX(100);
    setVelocity(1, 0);
    character->ApplyDirectionAndMotion(1);
    EXPECT_EQ(run.turns, 1);
    sprite->setPositionX(150);
    character->ApplyDirectionAndMotion(1);
    EXPECT_EQ(run.turns, 1);
    sprite->setPositionX(-160); // the distance is taken on |x|
    character->ApplyDirectionAndMotion(1);
    EXPECT_EQ(run.turns, 2);
}

TEST_F(Motion, StandingDampingBeltsAndMovablePlatforms)
{
    struct Case {
        const char* name;
        int surface, contact;
        bool frozen;
        float vx0;
        float damping, vxAfter;
        int surfaceAfter;
    };
    using C = CMOXCharacter;
    const Case cases[] = {
        {"plain, sliding", C::SurfaceNormal, C::ContactNone, false, 2, 22.0f / 3, 2, C::SurfaceNormal},
        {"plain, still", C::SurfaceNormal, C::ContactNone, false, 0, 0, 0, C::SurfaceNormal},
        {"ice, sliding", C::SurfaceIce, C::ContactNone, false, 2, 22.0f / 6.5f, 2, C::SurfaceIce},
        {"belt carries", C::SurfaceConveyor, C::ContactConveyor, false, 0, 22.0f / 3, -2, C::SurfaceConveyor},
        {"frozen belt does not", C::SurfaceConveyor, C::ContactConveyor, true, 0, 0, 0, C::SurfaceNormal},
        {"movable platform", C::SurfaceNormal, C::ContactMovable, false, 2, 0, 2, C::SurfaceNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        character->surfaceType = c.surface;
        character->platformContact = c.contact;
        character->conveyorDirection = -1;
        character->conveyorSpeed = 64; // 2 m/s
        run.frozen = c.frozen;
        body->SetLinearDamping(99);
        setVelocity(c.vx0, 0);
        character->ApplyDirectionAndMotion(0);
        ASSERT_EQ(character->getState(), CMOXCharacter::Standing);
        EXPECT_NEAR(body->GetLinearDamping(), c.damping, 1e-4);
        EXPECT_NEAR(vx(), c.vxAfter, 1e-4);
        EXPECT_EQ(character->getSurfaceType(), c.surfaceAfter);
    }
}

TEST_F(Motion, AirControlAndVerticalImpulses)
{
    setVelocity(0, -3);
    body->SetLinearDamping(5);
    character->ApplyDirectionAndMotion(1);
    EXPECT_EQ(body->GetLinearDamping(), 0); // moving states drop the damping
    EXPECT_NEAR(stepForce(), 200, 1);
    setVelocity(-1, -3);
    character->ApplyDirectionAndMotion(1);
    EXPECT_NEAR(vx(), 1.3f, 1e-4); // cap Speed / 15 x 0.65
    EXPECT_NEAR(stepForce(), 300, 1);

    // Rising is braked at once by an impulse of 50 x vy.
    setVelocity(0, 1);
    character->ApplyDirectionAndMotion(0);
    EXPECT_NEAR(vy(), 1 - 50 / body->GetMass(), 1e-4);
}

TEST_F(Motion, GravityBeltPullsDownWhileFalling)
{
    character->release();
    eng::UserDefault::getInstance().setBoolForKey("KeyOfUnlockedGadget2", true);
    eng::UserDefault::getInstance().setIntegerForKey("GravityBelt", 1);
    eng::UserDefault::getInstance().setIntegerForKey("kGadget2", GadgetGravityBelt);
    character = make();
    ASSERT_NE(character, nullptr);
    body = character->getElementBody();
    EXPECT_EQ(character->getGadgets()[1], GadgetGravityBelt);
    setVelocity(0, -2);
    character->ApplyDirectionAndMotion(0);
    // Impulse (vx, vy x 2 x Speed / 5) = (0, -24).
    EXPECT_NEAR(body->GetLinearVelocity().y, -2 - 24 / body->GetMass(), 1e-4);
}

TEST_F(Motion, LadderDescentProfile)
{
    // A ladder from y 1000 down to 600: the slide speeds up from 5 m/s to
    // 5 + 20 x turbo at the middle (800) and slows back to 5 at the end.
    struct Case {
        float turbo, x, y;
        int phase;
        float vy0;
        float vx, vy;
        int phaseAfter;
    };
    const Case cases[] = {
        {1, 400, 1000, 0, -6, 1, -6, 0}, // faster than the ramp: kept
        {1, 400, 1000, 0, -2, 1, -5, 0}, // at the top: 5 m/s
        {1, 400, 900, 0, -2, 1, -15, 0}, // half-way to the middle
        {1.5f, 400, 800.5f, 0, -2, 1, -34.925f, 0},
        {1, 400, 799, 0, -30, 1, -30, 1},                                   // passing the middle starts the second half
        {1, 400, 700, 1, -30, 1, -15, 1},                                   // second half: set, not capped
        {1, 410, 650, 1, -30, -1, -(std::hypot(10.0f, 50.0f) / 10 + 5), 1}, // steered back
        {1, 405, 620, 1, -30, 0, -(std::hypot(5.0f, 20.0f) / 10 + 5), 1},   // on the line: no steering
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        character->ladderMode = CMOXCharacter::LadderAttached;
        character->ladderStart = {400, 1000};
        character->ladderEnd = {400, 600};
        character->ladderPhase = c.phase;
        character->setTurboSpeedFactor(c.turbo);
        sprite->setPosition(c.x, c.y);
        setVelocity(0, c.vy0);
        character->ApplyDirectionAndMotion(0);
        ASSERT_EQ(character->getState(), CMOXCharacter::Falling);
        EXPECT_EQ(character->getLadderMode(), CMOXCharacter::LadderAttached);
        EXPECT_NEAR(vx(), c.vx, 1e-4);
        EXPECT_NEAR(vy(), c.vy, 1e-3);
        EXPECT_EQ(character->getLadderPhase(), c.phaseAfter);
    }
}

TEST_F(Motion, LadderDescentEnds)
{
    // Reaching the end lets go; equal ends let go on the first frame, and a
    // character above such a ladder slides at the base speed, never at an
    // infinite one.
    struct Case {
        float startY, endY, y;
        int phase;
        int mode;
        float vy;
    };
    const Case cases[] = {
        {1000, 600, 600, 1, CMOXCharacter::LadderFree, -8},
        {700, 700, 700, 0, CMOXCharacter::LadderFree, -8},
        {700, 700, 750, 0, CMOXCharacter::LadderAttached, -8},
        {700, 700, 750, 1, CMOXCharacter::LadderAttached, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startY << " to " << c.endY << " at " << c.y << " phase " << c.phase);
        character->ladderMode = CMOXCharacter::LadderAttached;
        character->ladderStart = {400, c.startY};
        character->ladderEnd = {400, c.endY};
        character->ladderPhase = c.phase;
        sprite->setPosition(400, c.y);
        setVelocity(0, -8);
        character->ApplyDirectionAndMotion(0);
        EXPECT_EQ(character->getLadderMode(), c.mode);
        if (c.mode == CMOXCharacter::LadderFree) {
            EXPECT_EQ(character->getLadderPhase(), 0);
        }
        EXPECT_NEAR(vy(), c.vy, 1e-4);
    }
}

TEST_F(Motion, WrapsAroundTheScreenEdges)
{
    ASSERT_EQ(eng::Director::getInstance()->getVisibleSize().width, 768);
    const float w = kTile * 80 / 77; // the character's width in points
    EXPECT_NEAR(character->getCharacterWidth() * PTM, w, 1e-3);
    struct Case {
        float x, xAfter;
        bool woken;
    };
    const Case cases[] = {
        {768 + w / 2 + 1, -0.2f * w, true}, // out on the right: in on the left, not at 0
        {-w / 2 - 1, 768 + 0.2f * w, true}, // out on the left
        {768 + w / 2 - 1, 768 + w / 2 - 1, false},
        {-w / 2 + 1, -w / 2 + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        body->SetTransform({c.x / PTM, 20}, 0);
        body->SetAwake(false);
        setVelocity(0, 0);
        character->ApplyDirectionAndMotion(0);
        EXPECT_NEAR(body->GetPosition().x * PTM, c.xAfter, 1e-3);
        EXPECT_FLOAT_EQ(body->GetPosition().y, 20);
        EXPECT_EQ(body->IsAwake(), c.woken);
    }
}

TEST_F(Motion, LandingRayFindsThePlatformBelow)
{
    // The sprite is 160 points high at y 640: the ray runs from 550 down to 480.
    sprite->setContentSize({100, 160});
    sprite->setPosition(384, 640);
    b2Body* ground = chartest::makeStaticBox(world, {384 / PTM, 500 / PTM}, 3, 20 / PTM); // top at 520
    CMOXTile* tile = CMOXTile::create(nullptr, ground);
    ASSERT_NE(tile, nullptr);
    tile->retain();
    CMOXPlatform* plain = CMOXPlatform::create();
    CMOXLadderPlatform* ladder = CMOXLadderPlatform::create();
    ASSERT_TRUE(plain && ladder);

    struct Case {
        const char* name;
        CMOXPlatform* platform;
        float groundTop;
        int booster;
        ERevivalTypes revival;
        int mode;
    };
    const Case cases[] = {
        {"a plain platform below", plain, 520, ItemNone, RevivalNone, CMOXCharacter::LandingAhead},
        {"a tile without a platform", nullptr, 520, ItemNone, RevivalNone, CMOXCharacter::LandingAhead},
        {"a ladder below", ladder, 520, ItemNone, RevivalNone, CMOXCharacter::LadderFree},
        {"nothing within the ray", plain, 470, ItemNone, RevivalNone, CMOXCharacter::LadderFree},
        {"on a pogo stick", plain, 520, ItemExtremePogoStick, RevivalNone, CMOXCharacter::LadderFree},
        {"during a revival", plain, 520, ItemNone, RevivalAtomicBlast, CMOXCharacter::LadderFree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tile->setPlatform(c.platform);
        ground->SetTransform({384 / PTM, (c.groundTop - 20) / PTM}, 0);
        character->activeBooster = c.booster;
        CMOXGameManager::sharedGameManager()->setRevivalType(c.revival);
        character->ladderMode = CMOXCharacter::LadderFree;
        setVelocity(0, -4);
        character->ApplyDirectionAndMotion(0);
        EXPECT_EQ(character->getLadderMode(), c.mode);
    }
    // A body that carries no element leaves the mode alone.
    CMOXGameManager::sharedGameManager()->setRevivalType(RevivalNone);
    character->activeBooster = ItemNone;
    ground->GetUserData().pointer = 0;
    ground->SetTransform({384 / PTM, 500 / PTM}, 0);
    setVelocity(0, -4);
    character->ApplyDirectionAndMotion(0);
    EXPECT_EQ(character->getLadderMode(), CMOXCharacter::LadderFree);
    tile->release();
}

TEST_F(Motion, ContactsSetSurfaceBeltAndLadder)
{
    b2Body* b = chartest::makeStaticBox(world, {5, 5}, 1, 1);
    CMOXTile* plainTile = CMOXTile::create(nullptr, b);
    CMOXMuddyTile* mud = CMOXMuddyTile::create(nullptr, nullptr);
    CMOXIcyTile* ice = CMOXIcyTile::create(nullptr, nullptr);
    CMOXLadderPlatform* ladder = CMOXLadderPlatform::create();
    ASSERT_TRUE(plainTile && mud && ice && ladder);

    struct Case {
        const char* name;
        CMOXPhysicsElement* element;
        int before, after;
    };
    using C = CMOXCharacter;
    const Case cases[] = {
        {"mud", mud, C::SurfaceIce, C::SurfaceMud},
        {"ice", ice, C::SurfaceMud, C::SurfaceIce},
        {"plain tile", plainTile, C::SurfaceMud, C::SurfaceNormal},
        {"a ladder leaves it", ladder, C::SurfaceMud, C::SurfaceMud},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        character->surfaceType = c.before;
        character->setCollidedElement(c.element);
        EXPECT_FALSE(character->Collided());
        EXPECT_EQ(character->getSurfaceType(), c.after);
    }

    // A belt's tile: the surface is the belt, and its motion is copied.
    CMOXConveyerBeltPlatform* belt = CMOXConveyerBeltPlatform::create();
    ASSERT_NE(belt, nullptr);
    belt->setConveyerBeltDirection(-1);
    belt->setConveyerBeltSpeed(80);
    belt->setSneaker3SpeedFactor(2);
    plainTile->setPlatform(belt);
    character->setCollidedElement(plainTile);
    character->Collided();
    EXPECT_EQ(character->getSurfaceType(), CMOXCharacter::SurfaceConveyor);
    EXPECT_EQ(character->getPlatformContact(), CMOXCharacter::ContactConveyor);
    EXPECT_EQ(character->conveyorDirection, -1);
    EXPECT_EQ(character->conveyorSpeed, 80);
    EXPECT_EQ(character->conveyorBoostLevel, 2);
    plainTile->setPlatform(nullptr);
    character->setCollidedElement(nullptr);
}

TEST_F(Motion, LadderTileAttachesWithinOneTileOfItsStart)
{
    // A ladder of three cells at x 300; the descent starts at the second.
    eng::RefVector<CMOXTile> cells;
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* cell = eng::Sprite::create();
        cell->setPosition(300, 900 - 64.0f * i);
        cells.pushBack(
            CMOXTile::create(cell, chartest::makeStaticBox(world, {300 / PTM, (900 - 64.0f * i) / PTM}, 1, 1)));
    }
    struct Case {
        float x;
        bool attached;
    };
    const Case cases[] = {{300 - kTile + 1, true}, {300 + kTile - 1, true}, {300 + kTile, false}, {300 - kTile, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CMOXLadderPlatform* ladder = CMOXLadderPlatform::create();
        ladder->setTileElements(cells);
        character->ladderMode = CMOXCharacter::LadderFree;
        sprite->setPosition(c.x, 1000);
        character->setCollidedElement(cells[0]);
        character->Collided();
        EXPECT_EQ(character->getLadderMode() == CMOXCharacter::LadderAttached, c.attached);
        EXPECT_EQ(ladder->getPassThroughAllowed(), c.attached);
        if (c.attached) {
            EXPECT_EQ(character->ladderStart, eng::Vec2(300, 836));
            EXPECT_EQ(character->ladderEnd, eng::Vec2(300, 772));
        }
        for (CMOXTile* cell : cells)
            cell->setPlatform(nullptr);
    }

    for (CMOXTile* cell : cells)
        cell->setPlatform(nullptr);
    character->setCollidedElement(nullptr);
}

// A ladder in the two edge columns leaves no room beside it, but the
// wrap-around brings a character that walks out on the left in there, on the
// ladder's lowest cell and pressed against its side. It must get out by
// itself: it takes hold of the ladder and slides down through it.
TEST_F(Motion, WrapAroundIntoAPocketBesideALadderSlidesDownIt)
{
    world.SetGravity({0, -10});
    const float bottom = 400;
    eng::RefVector<CMOXTile> cells;
    std::map<b2Body*, CMOXTile*> tiles;
    for (int row = 0; row < 4; ++row)
        for (int column = 8; column < 10; ++column) {
            const eng::Vec2 at(kTile * float(column), bottom + kTile * float(3 - row));
            eng::Sprite* cell = eng::Sprite::create();
            cell->setPosition(at);
            // A ladder cell's body: a strip a quarter of the cell high across its middle.
            b2Body* strip = chartest::makeStaticBox(world, {(at.x + kTile / 2) / PTM, (at.y + kTile / 2) / PTM},
                                                    kTile / 2 / PTM, kTile / 8 / PTM);
            CMOXTile* tile = CMOXTile::create(cell, strip);
            ASSERT_NE(tile, nullptr);
            tiles[strip] = tile;
            cells.pushBack(tile);
        }
    CMOXLadderPlatform* ladder = CMOXLadderPlatform::create();
    ladder->setTileElements(cells);

    // Walking left out past x = -w/2 puts it at 768 + 0.2 w, its feet on the
    // lowest cell's strip.
    const float w = character->getCharacterWidth() * PTM;
    const float feet = bottom + kTile * 0.625f;
    body->SetTransform({(-w / 2 - 1) / PTM, (feet + 2.5f * PTM) / PTM}, 0);
    character->ApplyDirectionAndMotion(-3.3f);
    ASSERT_NEAR(body->GetPosition().x * PTM, 768 + 0.2f * w, 1e-3);

    float lowest = 1e9f;
    for (int frame = 0; frame < 120; ++frame) {
        world.Step(kDt, 8, 1);
        character->setDeltaTime(kDt);
        character->updatePositions();
        for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
            if (edge->contact->IsTouching() && tiles.count(edge->other)) {
                character->setCollidedElement(tiles[edge->other]);
                character->Collided();
            }
        character->ApplyDirectionAndMotion(-3.3f);
        lowest = std::min(lowest, sprite->getPositionY());
    }
    EXPECT_TRUE(ladder->getPassThroughAllowed());
    // Its centre ends up below the ladder's lowest cell, free of it.
    EXPECT_LT(lowest, bottom);
    EXPECT_EQ(character->getLadderMode(), CMOXCharacter::LadderFree);

    for (CMOXTile* cell : cells)
        cell->setPlatform(nullptr);
    character->setCollidedElement(nullptr);
}

// A platform that reports itself movable, standing in for the real kind.
class MovableStandIn : public CMOXPlatform {
public:
    bool IsMovablePlatform() override { return true; }
};

TEST_F(Motion, StandingOnAMovablePlatformTakesItsVelocity)
{
    b2BodyDef def;
    def.type = b2_kinematicBody;
    b2Body* carrier = world.CreateBody(&def);
    carrier->SetLinearVelocity({2, 0.5f});
    CMOXTile* tile = CMOXTile::create(nullptr, carrier);
    auto* platform = new MovableStandIn();
    ASSERT_TRUE(tile && platform->init());
    tile->setPlatform(platform);
    character->setCollidedElement(tile);

    character->state = CMOXCharacter::Walking;
    setVelocity(0, 0);
    character->Collided();
    EXPECT_EQ(character->getPlatformContact(), CMOXCharacter::ContactNone);
    EXPECT_EQ(vx(), 0);

    character->state = CMOXCharacter::Standing;
    character->Collided();
    EXPECT_EQ(character->getPlatformContact(), CMOXCharacter::ContactMovable);
    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(2, 0.5f));

    tile->setPlatform(nullptr);
    character->setCollidedElement(nullptr);
    platform->release();
}

} // namespace
