/*
 * Checks platforms and their tiles outside a run, from type codes, set-up and contact filters to
 * ladders, belts, the tunnel door and the slide off the screen. Most tests build a row of tiles in
 * an ElementsWorld and look at the tiles, pictures and filters after SetupPlatform. Where a draw
 * order, a direction, a frozen state or a linked door must be known at set-up, the row is built
 * with setUp false and SetupPlatform is called afterwards. Contacts are delivered by hand through
 * touch(). The Box2D world and the harness are stepped separately, and neither advances the other.
 */
#include "ElementsTestSupport.h"
#include "engine/core/Director.h"
#include "game/elements/CMOXConveyerBeltPlatform.h"
#include "game/elements/CMOXLadderPlatform.h"
#include "game/elements/CMOXSideWall.h"
#include "game/elements/CMOXTunnelButtonPlatform.h"
#include "game/elements/CMOXTunnelDoorPlatform.h"
#include "game/level/CMOXItemPlaceHolder.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

using namespace elementstest;

namespace {

// One row of the identity table. make is a function, so the element is created when its row is
// checked; kind must hold for that element.
struct Identity {
    const char* what;
    std::function<CMOXPhysicsElement*()> make;
    int type;
    const char* name;
    std::function<bool(CMOXPhysicsElement*)> kind;
};

} // namespace

// The character keys its surface on these codes and queries.
TEST(PlatformKinds, TypeCodesNamesAndKindQueries)
{
    // Not used by name below, but it keeps the engine and the game manager up while the elements
    // are created.
    ElementsWorld w;
    // Type codes are not unique: ladder and tunnel share 15, ice platform and icy tile 11, mud
    // platform and muddy tile 14. The kind queries are what tell such pairs apart. A turbo belt
    // also answers as a conveyor belt, and a tunnel as a ladder, so the plain kinds are checked to
    // deny the narrower query. Names are compared exactly, "movebleTile" included.
    const Identity table[] = {
        {"plain", [] { return CMOXPlatform::create(); }, 5, "Platform", [](auto* e) { return e->IsPlatform(); }},
        {"mud", [] { return CMOXMuddyPlatform::create(); }, 14, "Platform",
         [](auto* e) { return e->IsMuddyPlatform(); }},
        {"ice", [] { return CMOXIcyPlatform::create(); }, 11, "Platform", [](auto* e) { return e->IsIcyPlatform(); }},
        {"ladder", [] { return CMOXLadderPlatform::create(); }, 15, "LadderPlatform",
         [](auto* e) { return e->IsLadderPlatform() && !e->IsTunnelPlatform(); }},
        {"tunnel", [] { return CMOXTunnelPlatform::create(); }, 15, "LadderPlatform",
         [](auto* e) { return e->IsLadderPlatform() && e->IsTunnelPlatform(); }},
        {"belt", [] { return CMOXConveyerBeltPlatform::create(); }, 13, "Platform",
         [](auto* e) { return e->IsConveyerBeltPlatform() && !e->IsTurboConveyerBeltPlatform(); }},
        {"turbo belt", [] { return CMOXTurboConveyerBeltPlatform::create(); }, 16, "Platform",
         [](auto* e) { return e->IsConveyerBeltPlatform() && e->IsTurboConveyerBeltPlatform(); }},
        {"button", [] { return CMOXTunnelButtonPlatform::create(); }, 24, "TunnelButton",
         [](auto* e) { return e->IsTunnelButtonPlatform(); }},
        {"door", [] { return CMOXTunnelDoorPlatform::create(); }, 25, "TunnelDoor",
         [](auto* e) { return e->IsTunnelDoorPlatform(); }},
        {"tile", [] { return CMOXTile::create(); }, 2, "Tile", [](auto* e) { return e->IsTile() && !e->IsPlatform(); }},
        {"icy tile", [] { return CMOXIcyTile::create(); }, 11, "Tile", [](auto* e) { return e->IsIcyTile(); }},
        {"muddy tile", [] { return CMOXMuddyTile::create(); }, 14, "muddy", [](auto* e) { return e->IsMuddyTile(); }},
        {"blocker tile", [] { return CMOXIntervalBlockerTile::create(); }, 4, "IntervalBlockerTile",
         [](auto* e) { return e->IsIntervalBlockerTile(); }},
        {"movable tile", [] { return CMOXMovableTile::create(); }, 3, "movebleTile",
         [](auto* e) { return e->IsTile(); }},
    };
    for (const Identity& row : table) {
        SCOPED_TRACE(row.what);
        CMOXPhysicsElement* e = row.make();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getElementType(), row.type);
        EXPECT_EQ(e->getElementName(), row.name);
        EXPECT_TRUE(row.kind(e));
        EXPECT_TRUE(e->IsObstacle());
        EXPECT_FALSE(e->IsCharacter());
    }
    // Kept out of the table because the loop requires IsObstacle to be true, and a side wall
    // answers false.
    CMOXSideWall* wall = CMOXSideWall::create();
    EXPECT_TRUE(wall->IsSideWall());
    EXPECT_FALSE(wall->IsObstacle());
}

// SetupPlatform marks the ends of a row, so the tiles are built first, the binding is set, and
// then the marks are compared.
TEST(PlatformSetup, EndTilesAreMarkedOnlyOnRunsOfTwoOrMore)
{
    struct Case {
        int tiles;
        bool firstBound;
        std::vector<ETilePositionType> expected;
    };
    // A single tile is both ends at once and stays a middle. A first tile bound to another
    // platform also stays a middle, since the row goes on beyond it, while the far end is still
    // marked right.
    const Case cases[] = {
        {1, false, {TilePositionMiddle}},
        {3, false, {TilePositionLeft, TilePositionMiddle, TilePositionRight}},
        {3, true, {TilePositionMiddle, TilePositionMiddle, TilePositionRight}},
    };
    for (const Case& c : cases) {
        ElementsWorld w;
        // Held back from set-up because the binding has to be in place before the ends are marked.
        CMOXPlatform* p = w.platform<CMOXPlatform>(2, c.tiles, 320, b2_staticBody, false);
        p->getTileElements().front()->setBoundToOtherPlatform(c.firstBound);
        p->SetupPlatform();
        for (int i = 0; i < c.tiles; ++i)
            EXPECT_EQ(p->getTileElements()[std::size_t(i)]->getTilePositionTypeInPlatform(), c.expected[std::size_t(i)])
                << c.tiles << " tiles, tile " << i;
        // Obstacle filter on every tile.
        EXPECT_EQ(categoryOf(p->getTileElements().front()), CollisionCategory::Obstacle);
        // A full mask lets the tile collide with any category.
        EXPECT_EQ(maskOf(p->getTileElements().front()), 0xFFFF);
    }
}

TEST(PlatformSetup, DrawOrderMovesTilePicturesIntoTheBlockLayer)
{
    ElementsWorld w;
    CMOXPlatform* p = w.platform<CMOXPlatform>(2, 2, 320, b2_staticBody, false);
    eng::Sprite* original = p->getTileElements()[0]->getElementSprite();
    // Must be set before SetupPlatform, which is where the tile's picture is replaced by one with
    // this z-order.
    p->setPlatformOrder(13);
    p->SetupPlatform();
    CMOXTile* tile = p->getTileElements()[0];
    EXPECT_FALSE(original->isVisible());
    // The tile stays the same object but gets a new sprite; a pointer taken before set-up refers
    // to the hidden old one.
    ASSERT_NE(tile->getElementSprite(), original);
    EXPECT_EQ(tile->getElementSprite()->getZOrder(), 13);
    EXPECT_TRUE(tile->getIsNormalPositionUpdate());
    tile->updatePositions();
    // Column 2 times 32 points is 64: the new picture lands on the cell's lower-left corner, where
    // the static body sits.
    EXPECT_EQ(tile->getElementSprite()->getPosition(), eng::Vec2(64, 320));
}

TEST(TileContacts, CharacterBitIsClearedOnPlainTilesOnly)
{
    ElementsWorld w;
    CMOXTile* tile = w.cell(64, 320);
    tile->DisableCollisionWithCharacter();
    // The fixture starts with the full mask 0xFFFF, and the character is bit 0x0001, so clearing
    // it leaves 0xFFFE.
    EXPECT_EQ(maskOf(tile), 0xFFFE);
    CMOXMovableTile* movable = w.cell<CMOXMovableTile>(128, 320, b2_dynamicBody);
    EXPECT_EQ(categoryOf(movable), CollisionCategory::MovableTile);
    // 0xFFCF is the full mask without bits 0x0010 and 0x0020. The character bit is still set, and
    // the call below must leave it set on a movable tile.
    EXPECT_EQ(maskOf(movable), 0xFFCF);
    movable->DisableCollisionWithCharacter();
    EXPECT_EQ(maskOf(movable), 0xFFCF);
}

// --- Ladders ---------------------------------------------------------------------------

TEST(Ladder, OpensToTheCharacterOnceAndLetsItFallThrough)
{
    ElementsWorld w;
    CMOXLadderPlatform* ladder = w.platform<CMOXLadderPlatform>(4, 2, 320);
    // Bombs roll through ladders from the start.
    EXPECT_EQ(maskOf(ladder->getTileElements()[0]), 0xFFFF & ~CollisionCategory::SlowDownBomb);

    // The strip is 4 points high around y = 336; the character lands on it.
    CMOXPhysicsElement* c = w.character(b2Vec2(5.0f, 11.5f));
    // One second of physics, enough for the character to drop onto the strip and settle.
    for (int i = 0; i < 60; ++i)
        w.world->Step(1.0f / 60, 8, 1);
    const float resting = c->getElementBody()->GetPosition().y;
    // The strip is centred on y = 336, so a body centre above that height means the ladder is
    // holding the character up.
    EXPECT_GT(resting * PTM, 336);

    // Called twice to show that the second call changes nothing: the bit is cleared, not toggled,
    // so the ladder stays open.
    ladder->AllowPassThrough();
    ladder->AllowPassThrough();
    EXPECT_TRUE(ladder->getPassThroughAllowed());
    for (CMOXTile* tile : ladder->getTileElements())
        EXPECT_EQ(maskOf(tile), 0xFFFF & ~(CollisionCategory::SlowDownBomb | CollisionCategory::Character));
    // Half a second of free fall under a gravity of 10 covers about 1.25 m, which takes the centre
    // below the bottom of the cell at 320.
    for (int i = 0; i < 30; ++i)
        w.world->Step(1.0f / 60, 8, 1);
    EXPECT_LT(c->getElementBody()->GetPosition().y * PTM, 320);
}

// The places sit on the fourth cell of each full group of four. Eight cells give two, on tiles 3
// and 7; three cells give none, which must be an empty list.
TEST(Ladder, OffersAPlaceOnEveryFourthCell)
{
    for (int cells : {3, 8}) {
        ElementsWorld w;
        CMOXLadderPlatform* ladder = w.platform<CMOXLadderPlatform>(0, cells, 320);
        eng::RefVector<CMOXItemPlaceHolder> places = ladder->GetSpawnPositions();
        ASSERT_EQ(places.size(), std::size_t(cells / 4)) << cells << " cells";
        for (std::size_t k = 0; k < places.size(); ++k)
            EXPECT_EQ(places[k]->getPositionWithinBlock(),
                      ladder->getTileElements()[4 * k + 3]->getElementSprite()->getPosition());
    }
}

// --- Conveyor belts ---------------------------------------------------------------------

class BeltTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Names carry the frame first and the part second, from anim11 to anim43, twelve in all.
        // They are registered here because belts look their pictures up by name at set-up.
        for (int f = 1; f <= 4; ++f)
            for (int part = 1; part <= 3; ++part) {
                char name[48];
                std::snprintf(name, sizeof name, "conveyer_belt_tile_anim%d%d.png", f, part);
                w.addFrame(name);
            }
        // Gives Sneakers3 a value of 20 at level 1, the level the speed test equips. It goes into
        // the scratch asset root before a test body creates a belt.
        w.write("Gadgets.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Sneakers3</key><dict>
<key>Level1</key><dict><key>value</key><string>20</string></dict>
<key>Level2</key><dict><key>value</key><string>30</string></dict>
</dict></dict></plist>)");
    }
    ElementsWorld w;
};

// The sneakers take their value off as a percentage: with 20, a plain belt goes from 50 to 40 and
// a turbo belt from 85 to 68. Without them the factor is 0 and the speed is unchanged.
TEST_F(BeltTest, SpeedAndDirectionWithAndWithoutSneakers3)
{
    struct Case {
        bool turbo;
        bool sneakers;
        float speed;
        int factor;
    };
    for (const Case& c :
         {Case{false, false, 50, 0}, Case{true, false, 85, 0}, Case{false, true, 40, 20}, Case{true, true, 68, 20}}) {
        // The gadget slot lives in UserDefault and outlasts a belt, so a row without sneakers
        // writes -1 instead of relying on what the row before left there.
        if (c.sneakers)
            w.equip(GadgetSneakers3, "Sneakers3", 1);
        else
            eng::UserDefault::getInstance().setIntegerForKey("kGadget1", -1);
        // Created after the slot is written, because the speed is checked without any set-up in
        // between.
        CMOXConveyerBeltPlatform* belt =
            c.turbo ? CMOXTurboConveyerBeltPlatform::create() : CMOXConveyerBeltPlatform::create();
        EXPECT_FLOAT_EQ(belt->getConveyerBeltSpeed(), c.speed) << (c.turbo ? "turbo" : "plain");
        EXPECT_EQ(belt->getSneaker3SpeedFactor(), c.factor);
        EXPECT_EQ(belt->getConveyerBeltDirection(), 1);
    }
}

// The frames show a belt moving right; a belt moving left shows them mirrored
// (its arrows then point and move left), its ends swapped so that the left end
// still looks like a left end.
TEST_F(BeltTest, BeltsShowArrowsThatPointTheWayTheyMove)
{
    // Tells whether a sprite shows frame f of a part, by finding the frame in the cache under the
    // same name SetUp gave it.
    auto shows = [](eng::Sprite* s, int f, int part) {
        char name[48];
        std::snprintf(name, sizeof name, "conveyer_belt_tile_anim%d%d.png", f, part);
        return s->isFrameDisplayed(eng::SpriteFrameCache::getInstance().findSpriteFrame(name));
    };
    struct Case {
        int direction;
        bool mirrored;
        int parts[3]; // left, middle and right tile
    };
    for (const Case& c : {Case{1, false, {1, 2, 3}}, Case{-1, true, {3, 2, 1}}}) {
        SCOPED_TRACE(c.direction);
        auto* belt = w.platform<CMOXTurboConveyerBeltPlatform>(2, 3, 320, b2_staticBody, false);
        // The direction has to be known before set-up, which picks the parts, mirrors the pictures
        // and shows the first frame.
        belt->setConveyerBeltDirection(c.direction);
        belt->SetupPlatform();
        ASSERT_EQ(belt->getArrayOfImages().size(), 3u);
        EXPECT_FALSE(belt->getTileElements()[0]->getElementSprite()->isVisible());
        // Centred over the first cell, in the block layer.
        EXPECT_EQ(belt->getArrayOfImages()[0]->getPosition(), eng::Vec2(64 + 16, 320 + 16));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(belt->getArrayOfImages()[i]->isFlipX(), c.mirrored) << "tile " << i;
            // Before the animation's first step, each tile already shows its own part.
            EXPECT_TRUE(shows(belt->getArrayOfImages()[i], 1, c.parts[i])) << "tile " << i;
        }
        // 0.04 s per frame, frames 1 to 4 (sampled mid-frame at 60 frames per second).
        const int frameAt[] = {1, 4, 6, 8};
        int stepped = 0;
        for (int k = 0; k < 4; ++k) {
            // frameAt holds totals, so only the difference is stepped: 1, 3, 2 and 2. Totals of 1,
            // 4, 6 and 8 steps are about 0.017, 0.067, 0.1 and 0.133 s, which fall inside frames 1
            // to 4 when these begin at 0, 0.04, 0.08 and 0.12 s.
            w.harness.step(frameAt[k] - stepped);
            stepped = frameAt[k];
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(shows(belt->getArrayOfImages()[i], k + 1, c.parts[i])) << "sample " << k << " tile " << i;
        }
    }
}

TEST_F(BeltTest, AFrozenBeltStandsStillAndRestartsWhenThawed)
{
    auto* belt = w.platform<CMOXConveyerBeltPlatform>(2, 3, 320, b2_staticBody, false);
    // Frozen before set-up, so the belt has its pictures but must not start its animation.
    belt->setFreezed(true);
    belt->setConveyerBeltDirection(-1);
    belt->SetupPlatform();
    ASSERT_EQ(belt->getArrayOfImages().size(), 3u);
    eng::Sprite* left = belt->getArrayOfImages()[0];
    // The belt moves left, so its left tile uses part 3: anim13 is its first frame and anim23 its
    // second.
    auto* first = eng::SpriteFrameCache::getInstance().findSpriteFrame("conveyer_belt_tile_anim13.png");
    auto* second = eng::SpriteFrameCache::getInstance().findSpriteFrame("conveyer_belt_tile_anim23.png");
    // Ten steps are about 0.167 s. A running belt at 0.07 s per frame would have reached its third
    // frame by then.
    w.harness.step(10);
    EXPECT_TRUE(left->isFrameDisplayed(first));
    belt->setFreezed(false);
    // Six steps are 0.1 s, between 0.07 and 0.14 s, so a belt that starts from its first frame on
    // thawing shows the second one here.
    w.harness.step(6); // 0.07 s per frame
    EXPECT_TRUE(left->isFrameDisplayed(second));
    // Freezing again holds the picture on the frame it had reached, without going back to the
    // first.
    belt->setFreezed(true);
    w.harness.step(10);
    EXPECT_TRUE(left->isFrameDisplayed(second));
}

// --- Tunnel button and door ----------------------------------------------------------------

class TunnelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name :
             {"objects/platforms/red_such_button.png", "objects/platforms/greens_such_button.png", "tunnel_door.png"})
            w.addFrame(name);
    }
    // Called by the tests rather than by SetUp, so that a gadget can be equipped before the button
    // is set up.
    void build()
    {
        button = w.platform<CMOXTunnelButtonPlatform>(1, 1, 480, b2_staticBody, false);
        door = w.platform<CMOXTunnelDoorPlatform>(4, 2, 320, b2_staticBody, false);
        // Linked before either set-up, since with FreePass the button already opens its door while
        // being set up.
        button->setTunnelDoor(door);
        // The button goes first, so with FreePass the door must still end up open although its own
        // SetupPlatform runs last.
        button->SetupPlatform();
        door->SetupPlatform();
    }
    bool isGreen() const
    {
        return button->getButtonSprite()->isFrameDisplayed(
            eng::SpriteFrameCache::getInstance().findSpriteFrame("objects/platforms/greens_such_button.png"));
    }
    ElementsWorld w;
    // Both pointers are borrowed: w holds the platforms in its list and destroys them when it
    // goes.
    CMOXTunnelButtonPlatform* button = nullptr;
    CMOXTunnelDoorPlatform* door = nullptr;
};

TEST_F(TunnelTest, TheCharactersTouchOnTheButtonOpensTheDoorOnce)
{
    build();
    ASSERT_NE(door->getDoorSprite(), nullptr);
    EXPECT_EQ(categoryOf(door->getTileElements()[0]), CollisionCategory::Obstacle);
    EXPECT_FALSE(button->getActivated());

    // A contact with something other than the character must leave the button and the door as they
    // are.
    CMOXTile* someTile = w.cell(0, 0);
    EXPECT_FALSE(ElementsWorld::touch(button, someTile));
    EXPECT_FALSE(door->isOpen());

    CMOXPhysicsElement* c = w.character();
    // Collided answers false even on the touch that opens the door, because the button stays in
    // place. The second touch must not count the tunnel again.
    EXPECT_FALSE(ElementsWorld::touch(button, c));
    EXPECT_FALSE(ElementsWorld::touch(button, c));
    EXPECT_TRUE(button->getActivated());
    EXPECT_TRUE(isGreen());
    EXPECT_TRUE(door->isOpen());
    EXPECT_EQ(door->getDoorSprite(), nullptr);
    for (CMOXTile* tile : door->getTileElements()) {
        EXPECT_FALSE(tile->getCollisionEnabled());
        // A zero mask matches no category, so the character can pass through the open door's
        // tiles.
        EXPECT_EQ(maskOf(tile), 0);
    }
    // The opening is counted in two places, by the run's delegate and by the door itself; two
    // touches must leave both at 1.
    EXPECT_EQ(w.run.tunnelsActivated, 1);
    EXPECT_EQ(door->getTunnelsReported(), 1);
    // The door never asks to be destroyed.
    EXPECT_FALSE(ElementsWorld::touch(door, c));
}

TEST_F(TunnelTest, FreePassOpensTheDoorAtSetUpWithoutCountingIt)
{
    // Has to come before build(), because the button looks for the gadget while it is set up.
    w.equip(GadgetFreePass, "FreePass", 1);
    build();
    EXPECT_TRUE(button->getActivated());
    EXPECT_TRUE(isGreen());
    w.harness.stepSeconds(1.1f); // the blinking keeps the green picture
    EXPECT_TRUE(isGreen());
    EXPECT_TRUE(door->isOpen());
    EXPECT_EQ(door->getDoorSprite(), nullptr);
    EXPECT_EQ(maskOf(door->getTileElements()[1]), 0);
    // The door is open as after a touch, but an opening by the gadget does not count as a tunnel
    // reported.
    EXPECT_EQ(door->getTunnelsReported(), 0);
}

// --- Off the screen and back ------------------------------------------------------------------

TEST(OffScreen, PlatformsSlideOutOnTheNearSideAndComeBack)
{
    // A negative column selects the row built by hand at x 336; offset is the expected shift of
    // the whole platform in points.
    struct Case {
        int column;
        float offset;
    };
    // Columns 1-3: centre x 80, left half, right edge 128 goes to 0.
    // Columns 10.5-12.5 (x 336-400): centre exactly 384, moves right.
    for (const Case& c : {Case{1, -128}, Case{-1, 432}}) {
        ElementsWorld w;
        ASSERT_FLOAT_EQ(eng::Director::getInstance()->getVisibleSize().width, 768);
        // platform() takes whole columns, and 336 is ten and a half cells of 32, so the second
        // case cannot use it.
        CMOXPlatform* p = c.column >= 0 ? w.platform<CMOXPlatform>(c.column, 3) : nullptr;
        if (!p) {
            // Follows the same order as platform(): delegate, tiles, then set-up. Adding the
            // platform to w.platforms lets the world destroy it at the end.
            p = CMOXPlatform::create();
            p->setDelegate(&w.run);
            eng::RefVector<CMOXTile> tiles;
            for (float x : {336.0f, 368.0f, 400.0f})
                tiles.pushBack(w.cell(x, 320));
            p->setTileElements(tiles);
            p->SetupPlatform();
            w.platforms.pushBack(p);
        }
        // Copied before the move, as the pictures themselves are about to change place.
        std::vector<eng::Vec2> start;
        for (CMOXTile* t : p->getTileElements())
            start.push_back(t->getElementSprite()->getPosition());

        p->MoveObstacleOffScreen(true);
        // The offset is known as soon as the move starts. The right-hand row needs 768 - 336 = 432
        // to put its left edge at the screen's right edge.
        EXPECT_FLOAT_EQ(p->getOffscreenOffset(), c.offset);
        EXPECT_TRUE(p->getBusyWithAction());
        for (CMOXTile* t : p->getTileElements()) {
            // While the pictures slide, contacts are off, and so are position updates, which would
            // put a picture back on its body.
            EXPECT_FALSE(t->getCollisionEnabled());
            EXPECT_FALSE(t->getCanUpdatePositions());
        }
        // The slide runs at 500 points per second: 128 points take 0.256 s and 432 take 0.864 s.
        // The extra 0.05 s makes sure the last frame is past the end.
        w.seconds(std::fabs(c.offset) / 500 + 0.05f);
        for (std::size_t i = 0; i < start.size(); ++i) {
            EXPECT_NEAR(p->getTileElements()[i]->getElementSprite()->getPositionX(), start[i].x + c.offset, 0.01f);
            // Each tile keeps the place it left, which is what the way back needs.
            EXPECT_EQ(p->getTileElements()[i]->getPreviousPositionBeforeMovingOffscreen(), start[i]);
        }

        p->MoveObstacleInsideScreen(false); // always slides back
        EXPECT_TRUE(p->getBusyWithAction());
        w.seconds(std::fabs(c.offset) / 500 + 0.05f);
        EXPECT_FALSE(p->getBusyWithAction());
        for (std::size_t i = 0; i < start.size(); ++i) {
            CMOXTile* t = p->getTileElements()[i];
            // Compared exactly, unlike the outward move: the return must end on the saved place
            // without rounding drift.
            EXPECT_EQ(t->getElementSprite()->getPosition(), start[i]);
            EXPECT_TRUE(t->getCollisionEnabled());
            EXPECT_EQ(categoryOf(t), CollisionCategory::Obstacle);
            // The obstacle filter from set-up has to be back in full, or the character would fall
            // through a platform that is visible again.
            EXPECT_EQ(maskOf(t), 0xFFFF);
        }
    }
}

// The offset and the pictures are checked without stepping a frame. The left edge at 640 moves by
// 128 to 768, just outside the right side.
TEST(OffScreen, AMoveWithoutAnimationIsImmediate)
{
    ElementsWorld w;
    CMOXPlatform* p = w.platform<CMOXPlatform>(20, 2); // x 640-672: right half
    p->MoveObstacleOffScreen(false);
    EXPECT_FLOAT_EQ(p->getOffscreenOffset(), 768 - 640);
    EXPECT_FLOAT_EQ(p->getTileElements()[0]->getElementSprite()->getPositionX(), 768);
}
