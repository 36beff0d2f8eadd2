// Platforms as the block reader builds them from a map.
#include "game/elements/CMOXConveyerBeltPlatform.h"
#include "game/elements/CMOXMovablePlatform.h"
#include "game/level/CMOXBlock.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "tests/game/level/LevelTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Builds a block from rows of text, gives it physics, and checks how the platforms that result
// move, leave the screen and lose tiles. Each test calls build() once, which puts the block into a
// shown scene, and then reads the platforms through the block. Time advances in two ways: the row
// pair test steps the physics world by hand, while the sliding test runs the harness. The block
// and its layer are fixture members, so teardown can undo them even when an assertion ends a test
// early.
class BlockPlatforms : public ::testing::Test {
protected:
    // Returns null when the map can't be read, so callers assert on the result before touching the
    // block.
    CMOXBlock* build(const std::vector<leveltest::Grid>& layers)
    {
        env.harness.show(eng::Scene::create());
        blockLayer = eng::Node::create();
        env.harness.scene()->addChild(blockLayer);
        block = CMOXBlock::createWithXML(leveltest::blockXml(layers), "test block");
        if (!block)
            return nullptr;
        blockLayer->addChild(block);
        // World and screen width are set before the physics is added, so both are in place when
        // the platforms are built. The width is ten tiles, matching the ten characters in each row
        // of the maps below.
        block->setPhysicsWorld(env.world.get());
        block->setScreenWidth(10 * block->getTileSize().width);
        block->addPhysicsToBlock();
        return block.get();
    }
    void TearDown() override
    {
        // block is still null if build() failed or never got that far.
        if (block)
            block->destroy();
        if (blockLayer)
            blockLayer->removeFromParent();
    }
    float vx(CMOXPhysicsElement* e) const { return e->getElementBody()->GetLinearVelocity().x; }

    // Declared first and so destroyed last: the world outlives the references to the block and its
    // layer.
    leveltest::LevelWorld env;
    eng::RefPtr<eng::Node> blockLayer;
    eng::RefPtr<CMOXBlock> block;
};

TEST_F(BlockPlatforms, ARowPairIsExtendedPastTheEdgeAndMovesItsGapAcross)
{
    ASSERT_NE(build({{
                  "..........",
                  "MM....MM..",
                  "..........",
              }}),
              nullptr);
    ASSERT_EQ(block->getPlatforms().size(), 2u);
    // The left run comes first in the list and is the child; the right run is the parent. A
    // platform of another type would give null here, which the assertion below catches before any
    // use.
    auto* child = dynamic_cast<CMOXMovablePlatform*>(block->getPlatforms()[0]);
    auto* parent = dynamic_cast<CMOXMovablePlatform*>(block->getPlatforms()[1]);
    ASSERT_TRUE(child && parent);
    ASSERT_EQ(parent->getChildRowPlatform(), child);
    ASSERT_EQ(child->getParentRowPlaform(), parent);

    // The left one touches the screen edge: 10 - (2 + 2) cells added past it.
    const float w = block->getTileSize().width;
    EXPECT_TRUE(child->getExtendedToLeft());
    ASSERT_EQ(child->getTileElements().size(), 8u);
    EXPECT_EQ(parent->getTileElements().size(), 2u);
    // Six tiles are added to the left of cell 0, whose centre is w / 2, so the first centre lies
    // six widths further left.
    EXPECT_NEAR(child->getTileElements().front()->getPosition().x, w / 2 - 6 * w, 1e-3f);
    for (CMOXTile* t : child->getTileElements()) {
        EXPECT_EQ(t->getPlatform(), child);
        // The filter is checked on all eight tiles, so the added ones must collide like those
        // drawn in the map.
        EXPECT_EQ(t->getElementBody()->GetFixtureList()->GetFilterData().categoryBits, CollisionCategory::MovableTile);
    }
    EXPECT_EQ(child->getElementSprite()->getChildrenCount(), 8u);

    auto frame = [&](int n) {
        for (int i = 0; i < n; ++i) {
            env.world->Step(1.0f / 60, 8, 1);
            child->updatePositions();
            parent->updatePositions();
        }
    };
    // The gap's left side starts at 2 w - 6 and moves left at 60 points per
    // second; the pair turns when it reaches 0.
    frame(2);
    EXPECT_FLOAT_EQ(vx(parent), -60 / PTM);
    EXPECT_FLOAT_EQ(vx(child), -60 / PTM);
    const float turnAfter = (2 * w - 6) / 60;
    // At 60 points per second and 60 steps per second the pair moves one point a frame. If w were
    // 50, the turn would be due after 94 frames: the checks fall at 2 + 90 = 92, still moving
    // left, and at 100, moving right. The margin absorbs rounding and the exact frame of the turn.
    frame(int(turnAfter * 60) - 4);
    EXPECT_LT(vx(parent), 0);
    frame(8);
    EXPECT_FLOAT_EQ(vx(parent), 60 / PTM);
    EXPECT_FLOAT_EQ(vx(child), 60 / PTM);
    // The two keep their distance.
    const float gap =
        parent->getTileElements().front()->getPosition().x - child->getTileElements().back()->getPosition().x;
    // Cells 1 and 6 face each other across the gap, so their centres are five widths apart.
    EXPECT_NEAR(gap, 5 * w, 0.5f);
}

TEST_F(BlockPlatforms, EveryPlatformSlidesOffTheScreenAndBack)
{
    ASSERT_NE(build({{
                  "..........",
                  "#####.....",
                  "..........",
                  "....>>>>..",
                  "..........",
                  ".EEE......",
                  "..........",
                  "......MMM.",
                  "..........",
              }}),
              nullptr);
    const float screen = block->getScreenWidth();
    // Start positions are kept in the order pictures() lists them, because the final check
    // compares them by index.
    struct Seen {
        CMOXPlatform* platform;
        std::vector<eng::Vec2> pictures;
    };
    // The pictures that show a platform: its tiles', or its belt's, or its container.
    auto pictures = [](CMOXPlatform* p) {
        std::vector<eng::Node*> out;
        if (p->IsConveyerBeltPlatform())
            for (eng::Sprite* s : static_cast<CMOXConveyerBeltPlatform*>(p)->getArrayOfImages())
                out.push_back(s);
        else if (p->IsMovablePlatform())
            out.push_back(p->getElementSprite());
        // Applies to every kind of platform, in addition to the pictures above; tiles without a
        // sprite of their own are skipped.
        for (CMOXTile* t : p->getTileElements())
            if (t->getElementSprite())
                out.push_back(t->getElementSprite());
        return out;
    };
    std::vector<Seen> before;
    for (CMOXPlatform* p : block->getPlatforms()) {
        Seen seen{p, {}};
        for (eng::Node* n : pictures(p))
            seen.pictures.push_back(n->getPosition());
        before.push_back(seen);
    }
    // One platform per run of symbols. Without this check the loops below could pass on an empty
    // list.
    ASSERT_EQ(before.size(), 4u);

    block->MoveAllPlatformsOffTheScreen(true);
    // Time to cross one screen width at 500 points per second, plus a tenth of a second of slack.
    // A 1000 point screen would get 2.1 seconds.
    env.harness.stepSeconds(screen / 500 + 0.1f);
    for (CMOXPlatform* p : block->getPlatforms()) {
        SCOPED_TRACE(p->getElementType());
        // A platform stays busy while it is parked outside, not just while it slides; the flag
        // clears once it is back.
        EXPECT_TRUE(p->getBusyWithAction());
        for (CMOXTile* t : p->getTileElements())
            EXPECT_FALSE(t->getCollisionEnabled());
        // Every picture is past one edge of the screen or the other.
        for (eng::Node* n : pictures(p)) {
            // A container's own box need not cover its children, so the range is widened by each
            // child's box, offset by the container's position. A container at 400 with a child
            // from 20 to 70 reaches 470.
            float left = n->getBoundingBox().getMinX(), right = n->getBoundingBox().getMaxX();
            for (eng::Node* child : n->getChildren()) { // a container's pictures
                left = std::min(left, n->getPositionX() + child->getBoundingBox().getMinX());
                right = std::max(right, n->getPositionX() + child->getBoundingBox().getMaxX());
            }
            EXPECT_TRUE(right <= 0.5f || left >= screen - 0.5f) << "picture from " << left << " to " << right;
        }
    }

    block->MoveAllPlatformsIndideScreen(true);
    env.harness.stepSeconds(screen / 500 + 0.1f);
    for (const Seen& seen : before) {
        SCOPED_TRACE(seen.platform->getElementType());
        EXPECT_FALSE(seen.platform->getBusyWithAction());
        const std::vector<eng::Node*> now = pictures(seen.platform);
        // Must hold before the loop, which indexes both lists together.
        ASSERT_EQ(now.size(), seen.pictures.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_NEAR(now[i]->getPositionX(), seen.pictures[i].x, 0.01f);
            EXPECT_NEAR(now[i]->getPositionY(), seen.pictures[i].y, 0.01f);
        }
    }
    // Collisions are back (the barrier's follow its cycle).
    for (CMOXPlatform* p : block->getPlatforms()) {
        if (p->IsIntervalBlockerPlatform())
            continue;
        for (CMOXTile* t : p->getTileElements())
            EXPECT_TRUE(t->getCollisionEnabled());
    }
}

TEST_F(BlockPlatforms, DestroyedTilesLeaveTheirPicturesHiddenInTheMap)
{
    ASSERT_NE(build({{
                  "..........",
                  "..####....",
                  "..........",
              }}),
              nullptr);
    CMOXTile* tile = block->getPlatforms()[0]->getTileElements()[1];
    // The reference keeps the picture alive after the tile gives up its sprite, so it can still be
    // examined below.
    eng::RefPtr<eng::Sprite> picture = tile->getElementSprite();
    // Read before the destruction, since the tile can no longer lead to its picture afterwards.
    eng::Node* layer = picture->getParent();
    ASSERT_EQ(layer, tile->getParentLayer());
    tile->destroyElement();
    tile->destroyElement(); // once only
    EXPECT_EQ(tile->getElementBody(), nullptr);
    EXPECT_EQ(tile->getElementSprite(), nullptr);
    EXPECT_EQ(picture->getParent(), layer);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(tile->WillCollide());
}

} // namespace
