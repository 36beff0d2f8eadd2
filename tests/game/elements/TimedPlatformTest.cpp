/*
 * Checks when timed and moving platforms become solid, passable, visible or destroyed. Each test
 * builds its platforms in an ElementsWorld, starts most actions with touch(), moves time on with
 * w.seconds() and reads the tiles just before and just after the change is due. The interval
 * blocker needs no touch, since its cycle runs from set-up. A platform built with false as its
 * last argument is set up by the test itself, once its tiles, links or motion have been changed.
 * The movable tests also step the physics world by hand and call updatePositions() after each
 * step.
 */
#include "ElementsTestSupport.h"
#include "game/elements/CMOXAppearPlatform.h"
#include "game/elements/CMOXBreakAwayPlatform.h"
#include "game/elements/CMOXDisAppearPlatform.h"
#include "game/elements/CMOXIntervalBlockerPlatform.h"
#include "game/elements/CMOXMovablePlatform.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace elementstest;

namespace {

// Solid means three things at once: the collision flag is on, the tile is in the Obstacle
// category, and its mask of 0xFFFF accepts all sixteen Box2D categories. A single tile that
// differs makes the answer false. A platform without tiles counts as solid.
bool allTilesSolid(const CMOXPlatform* p)
{
    for (CMOXTile* t : p->getTileElements())
        if (!t->getCollisionEnabled() || maskOf(t) != 0xFFFF || categoryOf(t) != CollisionCategory::Obstacle)
            return false;
    return true;
}

// This is not the negation of allTilesSolid: a half-changed platform fails both. The tests
// therefore expect one or the other to be true instead of expecting one to be false.
bool noTileSolid(const CMOXPlatform* p)
{
    for (CMOXTile* t : p->getTileElements())
        if (t->getCollisionEnabled() || maskOf(t) != 0)
            return false;
    return true;
}

} // namespace

// --- Appear -------------------------------------------------------------------------------

TEST(AppearPlatform, SolidFromTheStartOnlyThePicturesChange)
{
    ElementsWorld w;
    for (const char* name :
         {"objects/platforms/tiles-1.png", "objects/platforms/tiles-2.png", "objects/platforms/tiles-3.png"})
        w.addFrame(name);
    auto* p = w.platform<CMOXAppearPlatform>(3, 3, 320, b2_staticBody, false);
    for (CMOXTile* t : p->getTileElements())
        t->setPosType(TilePositionMiddle);
    // With this tile set to no position type, three tiles should yield two pictures, and the first
    // picture belongs to the tile in column 4.
    p->getTileElements()[0]->setPosType(TilePositionNone);
    p->SetupPlatform();
    EXPECT_EQ(p->getTileElements()[1]->getElementSprite()->getOpacity(), 100);
    EXPECT_TRUE(allTilesSolid(p));

    CMOXPhysicsElement* c = w.character();
    EXPECT_FALSE(ElementsWorld::touch(p, c));
    // The repeated touch must not start the appearing again; a second round would leave more than
    // the two pictures counted below.
    EXPECT_FALSE(ElementsWorld::touch(p, c));
    EXPECT_TRUE(p->getMakeTilesAppear());
    w.seconds(0.4f);
    // A picture for each tile with a position type; none for the others.
    ASSERT_EQ(p->getTileImages().size(), 2u);
    EXPECT_EQ(p->getTileImages()[0]->getOpacity(), 255);
    // Pictures sit at the centre of their cell: column 4 gives x = 4 * 32 + 16 = 144, and the row
    // at 320 gives y = 336.
    EXPECT_EQ(p->getTileImages()[0]->getPosition(), eng::Vec2(4 * kTile + 16, 320 + 16));
    // The tile's own sprite goes from opacity 100 to 0 as the picture over it reaches 255, while
    // the collisions stay as they were.
    EXPECT_EQ(p->getTileElements()[1]->getElementSprite()->getOpacity(), 0);
    EXPECT_TRUE(allTilesSolid(p));
}

// --- Disappear ------------------------------------------------------------------------------

TEST(DisappearPlatform, TouchedTwiceVanishesOnceHalfASecondAfterTheFirstTouch)
{
    ElementsWorld w;
    for (const char* name : {"objects/platforms/2_tiles-crack_1.png", "objects/platforms/2_tiles-crack_2.png",
                             "objects/platforms/tiles-crack_3.png"})
        w.addFrame(name);
    auto* p = w.platform<CMOXDisAppearPlatform>(3, 3);
    ASSERT_EQ(p->getTileImages().size(), 3u);
    CMOXPhysicsElement* c = w.character();

    ElementsWorld::touch(p, c);
    w.seconds(0.3f);
    // This touch comes at 0.3 s. If it restarted the delay, the tiles would still be solid at 0.55
    // s, where the test expects them gone.
    ElementsWorld::touch(p, c);
    w.seconds(0.15f); // 0.45 s after the first touch
    EXPECT_TRUE(allTilesSolid(p));
    w.seconds(0.1f); // 0.55 s
    EXPECT_TRUE(noTileSolid(p));
    for (eng::Sprite* picture : p->getTileImages())
        EXPECT_FALSE(picture->isVisible());

    // The second touch scheduled nothing: collisions given back stay on
    // past 0.5 s after it.
    p->EnableCollission();
    // The clock now reads 0.9 s. A timer started by the second touch would have fired at 0.3 + 0.5
    // = 0.8 s and switched the collisions off again.
    w.seconds(0.35f);
    EXPECT_TRUE(allTilesSolid(p));

    // Once gone, sent off the screen and back, it stays gone.
    p->MakeAllTilesDisappear();
    // The trip off the screen and back normally restores a platform, so it could bring back tiles
    // that have already vanished. The false argument asks for the move without a slide.
    p->MoveObstacleOffScreen(false);
    p->MoveObstacleInsideScreen(false);
    w.seconds(1.0f);
    EXPECT_FALSE(p->getBusyWithAction());
    EXPECT_TRUE(noTileSolid(p));
}

TEST(DisappearPlatform, BoundEndsKeepTheirBasePictures)
{
    ElementsWorld w;
    for (const char* name : {"objects/platforms/2_tiles-crack_1.png", "objects/platforms/2_tiles-crack_2.png",
                             "objects/platforms/tiles-crack_3.png"})
        w.addFrame(name);
    auto* p = w.platform<CMOXDisAppearPlatform>(3, 3, 320, b2_staticBody, false);
    // The flags have to be in place before SetupPlatform, which builds the staying bases and the
    // overlays from them.
    p->getTileElements()[0]->setBoundToOtherPlatform(true);
    p->getTileElements()[2]->setBoundToOtherPlatform(true);
    p->SetupPlatform();
    // Two staying bases; one overlay on the first, two on the last, the middle picture.
    EXPECT_EQ(p->getStayingImages().size(), 2u);
    EXPECT_EQ(p->getTileImages().size(), 4u);
    ElementsWorld::touch(p, w.character());
    // 0.6 s is past the half second after which the touched tiles go, so a base that is still
    // visible here has outlived the disappearance.
    w.seconds(0.6f);
    for (eng::Sprite* picture : p->getStayingImages())
        EXPECT_TRUE(picture->isVisible());
}

// --- Break-away --------------------------------------------------------------------------------

TEST(BreakAwayPlatform, ProtectiveBarsMeetOnlyTheCharacterAndGoWithThePlatform)
{
    ElementsWorld w;
    for (const char* name : {"wafers-crack-2.png", "wafers-crack-3.png", "wafers-crack-4.png"})
        w.addFrame(name);
    // Two cases without bars come first: a platform of one tile, and one whose last tile is bound
    // to another platform. Bars appear for the free three-tile platform further down.
    auto* single = w.platform<CMOXBreakAwayPlatform>(10, 1);
    EXPECT_TRUE(single->getProtectivePlatforms().empty());
    auto* bound = w.platform<CMOXBreakAwayPlatform>(14, 3, 320, b2_staticBody, false);
    bound->getTileElements()[2]->setBoundToOtherPlatform(true);
    bound->SetupPlatform();
    EXPECT_TRUE(bound->getProtectivePlatforms().empty());

    auto* p = w.platform<CMOXBreakAwayPlatform>(3, 3, 320);
    ASSERT_EQ(p->getProtectivePlatforms().size(), 2u);
    // Both end tiles report the middle type after set-up, although they are the ends of the row.
    EXPECT_EQ(p->getTileElements()[0]->getTilePositionTypeInPlatform(), TilePositionMiddle);
    EXPECT_EQ(p->getTileElements()[2]->getTilePositionTypeInPlatform(), TilePositionMiddle);
    const CMOXTile* leftBar = p->getProtectivePlatforms()[0]->getTileElements().front();
    const CMOXTile* rightBar = p->getProtectivePlatforms()[1]->getTileElements().front();
    for (const CMOXTile* bar : {leftBar, rightBar}) {
        EXPECT_EQ(categoryOf(bar), CollisionCategory::Obstacle);
        // Box2D lets two fixtures collide when each one's mask accepts the other's category, so
        // this mask makes the bars pass through everything but the character.
        EXPECT_EQ(maskOf(bar), CollisionCategory::Character);
        EXPECT_EQ(bar->getElementBody()->GetType(), b2_staticBody);
    }
    // The tiles span x = 96 to 192. The bars stand one tile beyond either end, at 64 and 224, and
    // their centre is at 320 + 80 = 400.
    EXPECT_NEAR(leftBar->getPosition().x, 3 * kTile - kTile, 1e-3f);
    EXPECT_NEAR(rightBar->getPosition().x, 5 * kTile + 2 * kTile, 1e-3f);
    EXPECT_NEAR(leftBar->getPosition().y, 320 + 2.5f * kTile, 1e-3f);

    CMOXPhysicsElement* c = w.character();
    ElementsWorld::touch(p, c);
    ElementsWorld::touch(p, c);
    w.seconds(0.45f);
    EXPECT_TRUE(allTilesSolid(p));
    w.seconds(0.1f);
    // Broken: tiles hidden and passable, bars too, the piece falling.
    EXPECT_TRUE(noTileSolid(p));
    EXPECT_EQ(maskOf(leftBar), 0);
    EXPECT_FALSE(p->getTileElements()[1]->getElementSprite()->isVisible());
    ASSERT_NE(p->getFallingPiece(), nullptr);
    // The height is taken right after the break, so the later comparison measures the fall alone:
    // more than 100 points within 0.35 s.
    const float top = p->getFallingPiece()->getPositionY();
    // Breaking and destruction are separate steps. The platform outlives its tiles for a while so
    // that the piece can fall, and is queued for destruction by 0.9 s.
    EXPECT_FALSE(w.run.wasDestroyed(p));
    w.seconds(0.35f);
    EXPECT_LT(p->getFallingPiece()->getPositionY(), top - 100);
    EXPECT_TRUE(w.run.wasDestroyed(p));
    // Two touches must still queue the platform a single time.
    EXPECT_EQ(std::count(w.run.destroyed.begin(), w.run.destroyed.end(), p), 1);
}

// --- Interval blocker ------------------------------------------------------------------------------

TEST(IntervalBlocker, ClosedOneSecondOpenOneSecondPlusTheTvRemoteTime)
{
    struct Case {
        int level; // 0: no gadget
        float open;
    };
    // Each gadget level adds 0.8 s to the open time of 1 s, so level 2 gives 1 + 1.6 = 2.6 s. The
    // closed time stays at 1 s for all levels.
    for (const Case& c : {Case{0, 1.0f}, Case{1, 1.8f}, Case{2, 2.6f}, Case{3, 3.4f}}) {
        SCOPED_TRACE(c.level);
        ElementsWorld w;
        if (c.level)
            w.equip(GadgetTvRemote, "TvRemote", c.level);
        auto* p = w.platform<CMOXIntervalBlockerPlatform>(3, 2);
        EXPECT_FLOAT_EQ(p->getExtraOpenTime(), c.open - 1.0f);
        // Closed from set-up for 1 s, then open, then closed again.
        EXPECT_TRUE(allTilesSolid(p));
        w.seconds(0.95f);
        EXPECT_TRUE(allTilesSolid(p));
        w.seconds(0.1f);
        EXPECT_TRUE(noTileSolid(p));
        // The clock stood at 1.05 s. For level 2 this step leads to 3.55 s, and the next one to
        // 3.65 s, on either side of the closing at 1 + 2.6 = 3.6 s.
        w.seconds(c.open - 0.1f); // 0.05 s before it closes
        EXPECT_TRUE(noTileSolid(p));
        w.seconds(0.1f);
        EXPECT_TRUE(allTilesSolid(p));
    }
}

TEST(IntervalBlocker, LightsFollowTheCycleAndTheOffScreenMoves)
{
    ElementsWorld w;
    for (const char* name : {"objects/platforms/light-3.png", "objects/platforms/light-2.png",
                             "objects/platforms/light-4.png", "light11.png", "light15.png"})
        w.addFrame(name);
    auto* p = w.platform<CMOXIntervalBlockerPlatform>(3, 2);
    ASSERT_EQ(p->getLights().size(), 2u + 4u);
    EXPECT_TRUE(p->getLights()[0]->isVisible());
    EXPECT_EQ(p->getLights()[0]->getZOrder(), 40);
    // The outer post on the left, one and a half tiles left of the first cell.
    EXPECT_FLOAT_EQ(p->getLights()[2]->getPositionX(), 3 * kTile - 1.5f * kTile);
    // Taking the barrier away hides its lights and drops its collisions, but the open and closed
    // cycle keeps running underneath.
    p->DisableCollicionsForTilesAndPlatforms();
    EXPECT_FALSE(p->getLights()[5]->isVisible());
    EXPECT_TRUE(noTileSolid(p));
    // Away while the barrier opens: it comes back open, lights off.
    w.seconds(1.05f);
    EXPECT_FALSE(p->isBlocking());
    // Coming back must restore the state the cycle has reached, not the one the barrier left with.
    // It left closed at the start and returns at 1.05 s, when it is open.
    p->EnableCollisionsForTilesAndPlatform();
    EXPECT_FALSE(p->getLights()[0]->isVisible());
    EXPECT_TRUE(noTileSolid(p));
    w.seconds(1.0f); // closed again
    EXPECT_TRUE(p->getLights()[5]->isVisible());
    EXPECT_TRUE(allTilesSolid(p));
}

// --- Movable -----------------------------------------------------------------------------------

class MovableTest : public ::testing::Test {
protected:
    // The motion must be set before SetupPlatform. Tests rely on the result starting to the left
    // at 60 points per second, which is one point per frame.
    CMOXMovablePlatform* movable(int column, int cells)
    {
        auto* p = w.platform<CMOXMovablePlatform, CMOXMovableTile>(column, cells, 320, b2_dynamicBody, false);
        p->SetContinuousMotion({150, 0}, {150, 0}, 60.0f);
        p->SetupPlatform();
        return p;
    }
    // One frame of the run: the world steps, then the elements follow.
    void frame(CMOXMovablePlatform* p, int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            w.world->Step(1.0f / 60, 8, 1);
            // updatePositions() sets the velocity after the world has stepped, so a change such as
            // freezing shows in the body's movement one frame later.
            p->updatePositions();
            w.harness.step();
        }
    }
    float vx(const CMOXMovablePlatform* p) const { return p->getElementBody()->GetLinearVelocity().x; }
    // googletest creates a new fixture object for each test, so no platform or frozen flag carries
    // over from one test to the next.
    ElementsWorld w;
};

TEST_F(MovableTest, CarriesItsWeldedTilesAndHaltsWhileFrozen)
{
    CMOXMovablePlatform* p = movable(10, 2);
    ASSERT_NE(p->getElementBody(), nullptr);
    // The platform was requested with a dynamic body, but set-up leaves it kinematic: Box2D moves
    // it by its velocity alone, and neither gravity nor contacts push it.
    EXPECT_EQ(p->getElementBody()->GetType(), b2_kinematicBody);
    EXPECT_EQ(categoryOf(p), CollisionCategory::MovableTile);
    EXPECT_EQ(p->getStartPosition(), eng::Vec2(10 * kTile + kTile, 320 + 16));
    for (CMOXTile* t : p->getTileElements()) {
        EXPECT_EQ(t->getPlatform(), p);
        EXPECT_EQ(t->getElementSprite(), nullptr); // the pictures live in the container
    }
    EXPECT_EQ(p->getElementSprite()->getChildrenCount(), 2u);

    frame(p, 30);
    EXPECT_FLOAT_EQ(vx(p), -60.0f / PTM);
    const float x = p->getElementBody()->GetPosition().x;
    // The centre starts at x = 352. Thirty frames at one point each bring it close to 322, so the
    // limit of 332 leaves some slack.
    EXPECT_LT(x * PTM, 11 * kTile - 20);
    // The tiles travel with the platform.
    EXPECT_NEAR(p->getTileElements()[0]->getPosition().x, x * PTM - 16, 0.5f);
    EXPECT_NEAR(p->getElementSprite()->getPositionX(), x * PTM, 0.01f);

    w.run.frozen = true;
    frame(p); // the step already under way still moves it
    const float halted = p->getElementBody()->GetPosition().x;
    frame(p, 30);
    EXPECT_EQ(vx(p), 0);
    EXPECT_FLOAT_EQ(p->getElementBody()->GetPosition().x, halted);
    w.run.frozen = false;
    frame(p);
    EXPECT_FLOAT_EQ(vx(p), -60.0f / PTM);
    EXPECT_EQ(p->getmDirectionOfMotion(), -1);
}

TEST_F(MovableTest, TurnsAtTheScreenBorder)
{
    CMOXMovablePlatform* p = movable(0, 2); // left end exactly at x = 0
    frame(p);
    EXPECT_EQ(p->getmDirectionOfMotion(), 1);
    EXPECT_FLOAT_EQ(vx(p), 60.0f / PTM);
}

TEST_F(MovableTest, BouncesOffAnotherPlatformOncePerCoolDown)
{
    CMOXMovablePlatform* p = movable(10, 2);
    CMOXTile* wall = w.cell(0, 0);
    ElementsWorld::touch(p, wall);
    // The first touch turns the platform from left to right. This one falls into the cool-down; if
    // it counted, the direction would be back at -1.
    ElementsWorld::touch(p, wall);
    EXPECT_EQ(p->getmDirectionOfMotion(), 1);
    EXPECT_FALSE(p->getProcessCollision());
    w.seconds(0.5f);
    // Still too early at 0.5 s. The touch that follows at 0.6 s does count, so an ignored touch
    // does not start the cool-down afresh.
    ElementsWorld::touch(p, wall);
    EXPECT_EQ(p->getmDirectionOfMotion(), 1);
    w.seconds(0.1f);
    ElementsWorld::touch(p, wall);
    EXPECT_EQ(p->getmDirectionOfMotion(), -1);
    // The character does not turn it.
    w.seconds(0.6f);
    // The wait before this touch lets the cool-down run out, so the unchanged direction is due to
    // the character and not to an ignored contact.
    ElementsWorld::touch(p, w.character());
    EXPECT_EQ(p->getmDirectionOfMotion(), -1);
}

TEST_F(MovableTest, ARowPairMovesAsOneAndHaltsWhileFrozen)
{
    // Columns 0-1 (child, left) and 5-6 (parent, right), built by hand
    // without a tile layer: nothing to extend by.
    auto* child = w.platform<CMOXMovablePlatform, CMOXMovableTile>(0, 2, 320, b2_dynamicBody, false);
    auto* parent = w.platform<CMOXMovablePlatform, CMOXMovableTile>(5, 2, 320, b2_dynamicBody, false);
    for (CMOXMovablePlatform* p : {child, parent}) {
        p->SetContinuousMotion({150, 0}, {150, 0}, 60.0f);
        p->setIsRowMovable(true);
    }
    // Both links are set before either platform is set up, so each can find its partner during
    // SetupPlatform.
    parent->setChildRowPlatform(child);
    child->setParentRowPlaform(parent);
    child->SetupPlatform();
    parent->SetupPlatform();
    EXPECT_EQ(child->getTileElements().size(), 2u);

    // One world step serves both platforms. Calling frame() once for each would step the world
    // twice and double the distance travelled.
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            w.world->Step(1.0f / 60, 8, 1);
            child->updatePositions();
            parent->updatePositions();
        }
    };
    step(10);
    // The gap's left side (child's right end, 64 - 6) is above 0: moving left.
    EXPECT_FLOAT_EQ(parent->getElementBody()->GetLinearVelocity().x, -60.0f / PTM);
    EXPECT_FLOAT_EQ(child->getElementBody()->GetLinearVelocity().x, -60.0f / PTM);
    step(60); // 60 points later the gap's left side has passed 0
    EXPECT_FLOAT_EQ(parent->getElementBody()->GetLinearVelocity().x, 60.0f / PTM);
    EXPECT_FLOAT_EQ(child->getElementBody()->GetLinearVelocity().x, 60.0f / PTM);

    w.run.frozen = true;
    step(1);
    EXPECT_EQ(parent->getElementBody()->GetLinearVelocity().x, 0);
    EXPECT_EQ(child->getElementBody()->GetLinearVelocity().x, 0);
}

TEST_F(MovableTest, SlidesItsContainerOffTheScreenAndBack)
{
    CMOXMovablePlatform* p = movable(18, 2); // body centre x 608: right half
    eng::Sprite* container = p->getElementSprite();
    const eng::Vec2 home = container->getPosition();
    p->MoveObstacleOffScreen(false);
    // With numbers: 768 - 592 + 16 = 192. The container's centre moves from 608 to 800, which puts
    // its left end at 768, just past the right border.
    EXPECT_FLOAT_EQ(p->getOffscreenOffset(), 768 - (18 * kTile + 16) + 16);
    EXPECT_FLOAT_EQ(container->getPositionX(), home.x + p->getOffscreenOffset());
    EXPECT_TRUE(p->getBusyWithAction());
    frame(p, 5);
    EXPECT_EQ(vx(p), 0); // halted while away
    p->MoveObstacleInsideScreen(true);
    // The way back is a slide at 500 points per second, so 192 points take 0.384 s. The extra 0.05
    // s lets the last frame finish.
    w.seconds(p->getOffscreenOffset() / 500 + 0.05f);
    EXPECT_EQ(container->getPosition(), home);
    EXPECT_FALSE(p->getBusyWithAction());
    frame(p);
    EXPECT_FLOAT_EQ(vx(p), -60.0f / PTM);
}
