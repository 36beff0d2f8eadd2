#include "game/level/CMOXBlock.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXLayer.h"
#include "game/elements/CMOXLadderPlatform.h"
#include "game/elements/CMOXMovablePlatform.h"
#include "game/elements/CMOXPlatform.h"
#include "game/elements/CMOXTile.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "tests/game/level/LevelTestSupport.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <typeinfo>

using leveltest::Grid;

namespace {

class BlockTest : public ::testing::Test {
protected:
    // A block read from grids, with its bodies in the test's world and a
    // screen exactly as wide as ten tiles, as in a run.
    CMOXBlock* build(const std::vector<Grid>& layers)
    {
        block = CMOXBlock::createWithXML(leveltest::blockXml(layers), "test block");
        if (!block)
            return nullptr;
        w = block->getTileSize().width;
        h = block->getTileSize().height;
        block->setPhysicsWorld(env.world.get());
        block->setScreenWidth(10 * w);
        block->addPhysicsToBlock();
        return block.get();
    }

    CMOXTile* tileAt(int x, int y) const
    {
        for (auto& platform : block->getPlatforms())
            for (auto& tile : platform->getTileElements())
                if (tile->getTileCoordinate() == eng::Vec2(float(x), float(y)))
                    return tile.get();
        return nullptr;
    }

    // The tile's collision strip in points: its width and the x of its
    // centre relative to the cell's left edge.
    struct Strip {
        float width, centre, height;
    };
    Strip strip(int x, int y) const
    {
        CMOXTile* tile = tileAt(x, y);
        EXPECT_NE(tile, nullptr) << "no tile at " << x << "," << y;
        if (!tile)
            return {0, 0, 0};
        b2Body* body = tile->getElementBody();
        const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (int i = 0; i < box->m_count; ++i) {
            const b2Vec2 v = b2Mul(body->GetTransform(), box->m_vertices[i]);
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            bottom = std::min(bottom, v.y);
            top = std::max(top, v.y);
        }
        return {(right - left) * PTM, (left + right) / 2 * PTM - float(x) * w, (top - bottom) * PTM};
    }

    leveltest::LevelWorld env;
    eng::RefPtr<CMOXBlock> block;
    float w = 0, h = 0;
};

TEST_F(BlockTest, TileStripsFollowTheirPlaceInTheRun)
{
    struct Case {
        const char* row;
        int x;
        float width;  // in tiles
        float centre; // in tiles, from the cell's left edge
        bool bound;
    };
    const Case cases[] = {
        // A run of one tile is a left end: the right half of its cell.
        {"....#.....", 4, 0.5f, 0.75f, false},
        // Ends and middle of a longer run.
        {"...###....", 3, 0.5f, 0.75f, false},
        {"...###....", 4, 1.0f, 0.5f, false},
        {"...###....", 5, 0.5f, 0.25f, false},
        // Tiles at the screen edges reach one tile beyond the screen.
        {"###.......", 0, 2.0f, 0.0f, false},
        {".......###", 9, 2.0f, 1.0f, false},
        {"#.........", 0, 2.0f, 0.0f, false},
        // Two different runs side by side are bound: their touching ends are whole.
        {"..###III..", 4, 1.0f, 0.5f, true},
        {"..###III..", 5, 1.0f, 0.5f, true},
        {"..###III..", 7, 0.5f, 0.25f, false},
        // Interval blockers widen their ends over the gap and bind to nothing.
        {"..EEE.....", 2, 1.5f, 0.25f, false},
        {"..EEE.....", 4, 1.5f, 0.75f, false},
        {"..E#......", 3, 0.5f, 0.75f, false},
        // Disappearing and breaking platforms are whole tiles, even at an edge.
        {"DD........", 0, 1.0f, 0.5f, false},
        {"......BB..", 7, 1.0f, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " cell " + std::to_string(c.x));
        ASSERT_TRUE(build({{"..........", c.row}}));
        const Strip s = strip(c.x, 1);
        EXPECT_NEAR(s.width, c.width * w, 1e-3);
        EXPECT_NEAR(s.centre, c.centre * w, 1e-3);
        EXPECT_NEAR(s.height, 0.25f * h, 1e-3);
        if (CMOXTile* tile = tileAt(c.x, 1)) {
            EXPECT_EQ(tile->getBoundToOtherPlatform(), c.bound);
        }
    }
}

TEST_F(BlockTest, UnknownAndMissingTypesArePlainPlatforms)
{
    ASSERT_TRUE(build({{"..........", ".??..nn...", "..#S......"}}));
    int plain = 0;
    for (auto& platform : block->getPlatforms())
        if (typeid(*platform) == typeid(CMOXPlatform))
            ++plain;
    // "??", "nn" and "#" are plain; "S" is mud.
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(block->getPlatforms().size(), 4u);
}

TEST_F(BlockTest, PlatformsAreOrderedByRowThenColumn)
{
    // The second layer is read after the first, yet its platforms sort in.
    ASSERT_TRUE(build({{"..........", "......###.", "..........", "##........"},
                       {"..........", "..S.......", "..........", ".......II."}}));
    std::vector<eng::Vec2> order;
    for (auto& platform : block->getPlatforms())
        order.push_back(platform->GetCoordinate());
    const std::vector<eng::Vec2> expected = {{2, 1}, {6, 1}, {0, 3}, {7, 3}};
    EXPECT_EQ(order, expected);
}

TEST_F(BlockTest, LaddersAreReadTwoColumnsAtATime)
{
    ASSERT_TRUE(build({{
        "..HHHH....",
        "..HHHH....",
        "..HH......",
        "..HH......",
        "##########",
    }}));
    std::vector<std::size_t> ladderTiles;
    for (auto& platform : block->getPlatforms())
        if (platform->IsLadderPlatform())
            ladderTiles.push_back(platform->getTileElements().size());
    // Columns 2-3 down four rows, then columns 4-5 as a ladder of their own.
    EXPECT_EQ(ladderTiles, (std::vector<std::size_t>{8, 4}));
    for (auto& platform : block->getPlatforms())
        if (platform->IsLadderPlatform())
            for (auto& tile : platform->getTileElements()) {
                const int x = int(tile->getTileCoordinate().x);
                const int x0 = int(platform->GetCoordinate().x);
                EXPECT_TRUE(x == x0 || x == x0 + 1);
            }
    EXPECT_TRUE(block->getContainsLadder());
    EXPECT_FALSE(block->getCanPlaceBox());
    // Every fourth ladder tile offers a place: two on the long ladder, one on the short.
    EXPECT_EQ(block->getPlaceHoldersOnLadder().size(), 3u);
}

TEST_F(BlockTest, TwoByTwoPlacesNeedARowAboveAndAColumnBeside)
{
    ASSERT_TRUE(build({{
                           "..........",
                           "..........",
                           "..........",
                           "##########",
                       },
                       {
                           "1.......c.",
                           "...c......",
                           "..1...2..1",
                           "..........",
                       }}));
    // The top-row square and the one in the last column are not offered.
    EXPECT_EQ(block->getTwoCrossTwoPlaceHoldersPriorityOne().size(), 1u);
    EXPECT_EQ(block->getTwoCrossTwoPlaceHoldersPriorityTwo().size(), 1u);
    // The item layer is not drawn.
    EXPECT_EQ(block->getLayer("layer2"), nullptr);
    EXPECT_EQ(block->getItemPlaceHolders().size(), 2u);

    CMOXItemPlaceHolder* coinInSquare = block->GetPlaceholderAtIndex(3, 1);
    ASSERT_TRUE(block->getItemPlaceHolders().contains(coinInSquare));
    const eng::Vec2 p = block->GetFirstPriorityTwoCrossTwoSpawnPositionInGamePlayArea();
    ASSERT_TRUE(CMOXBlock::IsValidPosition(p));
    // The point is the shared corner of the square's four cells.
    EXPECT_NEAR(p.x, 3 * w, 1e-3);
    EXPECT_NEAR(p.y, 2 * h, 1e-3);
    // The square's cells are taken, with the coin place inside it.
    EXPECT_TRUE(coinInSquare->getIsOccupied());
    EXPECT_FALSE(block->getItemPlaceHolders().contains(coinInSquare));
    EXPECT_FALSE(CMOXBlock::IsValidPosition(block->GetFirstPriorityTwoCrossTwoSpawnPositionInGamePlayArea()));
    // Either priority serves the combined query until both are used up.
    EXPECT_TRUE(CMOXBlock::IsValidPosition(block->GetSpawnPositionFor2x2ItemInGamePlayArea()));
    EXPECT_FALSE(CMOXBlock::IsValidPosition(block->GetSpawnPositionFor2x2ItemInGamePlayArea()));
}

TEST_F(BlockTest, ALayerMixingPlatformsAndPlacesKeepsItsTiles)
{
    eng::LogCapture log;
    ASSERT_TRUE(build({{"..........", "..###..c..", "##########"}}));
    EXPECT_TRUE(log.contains("mixes platforms with item places"));
    ASSERT_NE(block->getLayer("layer1"), nullptr);
    EXPECT_FALSE(block->getLayer("layer1")->isVisible());
    // The tiles read before the place still have their sprites.
    CMOXTile* tile = tileAt(3, 1);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->getElementSprite(), nullptr);
    EXPECT_EQ(tile->getElementSprite()->getParent(), block->getLayer("layer1"));
    EXPECT_EQ(block->getItemPlaceHolders().size(), 1u);
}

TEST_F(BlockTest, EveryCellHasOnePlaceOfItsOwn)
{
    ASSERT_TRUE(build({{"..........", "..###.....", "##########"}, {".c........", "..........", ".........."}}));
    // Asked cell by cell or as the whole map, each cell gives the same place,
    // at its coordinate, taken where a tile covers it.
    auto& map = block->getPlaceHolderMap();
    ASSERT_EQ(map.size(), 10u);
    for (int x = 0; x < 10; ++x) {
        ASSERT_EQ(map[std::size_t(x)].size(), 3u);
        for (int y = 0; y < 3; ++y) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            CMOXItemPlaceHolder* place = block->GetPlaceholderAtIndex(x, y);
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place, map[std::size_t(x)][std::size_t(y)]);
            EXPECT_EQ(place->getCoordinate(), eng::Vec2(float(x), float(y)));
            const bool tile = y == 2 || (y == 1 && x >= 2 && x <= 4);
            EXPECT_EQ(place->getIsOccupied(), tile);
            EXPECT_EQ(place->getCanPlaceItem(), x == 1 && y == 0);
        }
    }
    for (auto [x, y] : {std::pair{-1, 0}, {10, 0}, {0, -1}, {0, 3}})
        EXPECT_EQ(block->GetPlaceholderAtIndex(x, y), nullptr);
}

TEST_F(BlockTest, SingleItemPlacesAreTakenOnce)
{
    ASSERT_TRUE(build({{"..........", "##########"}, {".c..c.....", ".........."}}));
    block->setPosition(eng::Vec2(0, 1000));
    ASSERT_TRUE(block->IsPlaceAvailable());
    const eng::Vec2 p = block->GetSpawnPositionForItemInGamePlayArea(1);
    // In the parent's space: the block's position plus the cell's centre.
    EXPECT_NEAR(p.x, 4.5f * w, 1e-3);
    EXPECT_NEAR(p.y, 1000 + 1.5f * h, 1e-3);
    EXPECT_TRUE(block->GetPlaceholderAtIndex(4, 0)->getIsOccupied());
    EXPECT_FALSE(CMOXBlock::IsValidPosition(block->GetSpawnPositionForItemInGamePlayArea(5)));
    EXPECT_TRUE(CMOXBlock::IsValidPosition(block->GetSpawnPositionForItemInGamePlayArea()));
    EXPECT_FALSE(block->IsPlaceAvailable());
    EXPECT_FALSE(CMOXBlock::IsValidPosition(block->GetSpawnPositionForItemInGamePlayArea()));
}

TEST_F(BlockTest, BoxPlacesNeedFreeNeighbours)
{
    ASSERT_TRUE(build({{"..........", "..#.......", "##########"}, {"..........", "...x...x..", ".........."}}));
    // The box beside the tile at (2, 1) is never offered; the other one is,
    // once, and takes its neighbours with it.
    const eng::Vec2 p = block->GetSpawnPositionForBoxInGamePlayArea();
    ASSERT_TRUE(CMOXBlock::IsValidPosition(p));
    EXPECT_NEAR(p.x, 7.5f * w, 1e-3);
    EXPECT_TRUE(block->GetPlaceholderAtIndex(6, 1)->getIsOccupied());
    EXPECT_TRUE(block->GetPlaceholderAtIndex(8, 1)->getIsOccupied());
    EXPECT_FALSE(CMOXBlock::IsValidPosition(block->GetSpawnPositionForBoxInGamePlayArea()));
}

TEST_F(BlockTest, BoxIndexNeedsALongPlainMudOrIcePlatform)
{
    // Short platforms only: no index, however often asked.
    ASSERT_TRUE(build({{"..........", "##..SS..II"}, {"cccccccccc", ".........."}}));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(block->GetPositionIndexForBox(), -1);

    // A long platform offers the place above its second or second-to-last tile.
    ASSERT_TRUE(build({{"..........", "..........", "...#####.."}, {"..........", "cccccccccc", ".........."}}));
    int found = -1;
    for (int i = 0; i < 20 && found < 0; ++i)
        found = block->GetPositionIndexForBox();
    ASSERT_GE(found, 0);
    const float x = block->getItemPlaceHolders()[std::size_t(found)]->getCoordinate().x;
    EXPECT_TRUE(x == 4 || x == 6) << x;
}

TEST_F(BlockTest, MovablePlatformsInOneRowArePairedAndDrawnAbove)
{
    ASSERT_TRUE(build({{"..........", "....##....", ".........."}, {"..........", "MM......MM", ".........."}}));
    ASSERT_EQ(block->getPlatforms().size(), 3u);
    CMOXPlatform* left = block->getPlatforms()[0];
    CMOXPlatform* middle = block->getPlatforms()[1];
    CMOXPlatform* right = block->getPlatforms()[2];
    EXPECT_TRUE(left->IsMovablePlatform());
    EXPECT_TRUE(right->IsMovablePlatform());
    EXPECT_EQ(left->getPlatformOrder(), 12);
    EXPECT_EQ(middle->getPlatformOrder(), 13);
    EXPECT_EQ(right->getPlatformOrder(), 14);

    // Alone in their row, two movable platforms move as a pair.
    ASSERT_TRUE(build({{"..........", "MM.....MMM", ".........."}}));
    ASSERT_EQ(block->getPlatforms().size(), 2u);
    auto* first = static_cast<CMOXMovablePlatform*>(block->getPlatforms()[0]);
    auto* second = static_cast<CMOXMovablePlatform*>(block->getPlatforms()[1]);
    EXPECT_TRUE(first->getIsRowMovable());
    EXPECT_TRUE(second->getIsRowMovable());
    EXPECT_EQ(second->getChildRowPlatform(), first);
    EXPECT_EQ(first->getParentRowPlaform(), second);
}

TEST_F(BlockTest, OversizedMapsAreRefused)
{
    struct Case {
        int columns, rows;
        bool accepted;
    };
    const Case cases[] = {{10, 42, true}, {11, 4, false}, {10, 43, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        Grid grid(std::size_t(c.rows), std::string(std::size_t(c.columns), '.'));
        grid.back() = std::string(std::size_t(c.columns), '#');
        eng::LogCapture log;
        eng::RefPtr<CMOXBlock> b = CMOXBlock::createWithXML(leveltest::blockXml({grid}), "big block");
        EXPECT_EQ(b.get() != nullptr, c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(log.contains("big block"));
        }
    }
}

TEST_F(BlockTest, MissingOrBrokenFilesGiveNoBlock)
{
    env.write("TmxFiles/Broken_1.tmx", "<map width=");
    eng::LogCapture log;
    EXPECT_EQ(CMOXBlock::create("TmxFiles/Missing_1.tmx"), nullptr);
    EXPECT_TRUE(log.contains("Missing_1.tmx"));
    EXPECT_EQ(CMOXBlock::create("TmxFiles/Broken_1.tmx"), nullptr);
}

TEST_F(BlockTest, DestroyTakesTheBodiesOutOfTheWorld)
{
    ASSERT_TRUE(build({{"..........", "####..IIII", "..HH......", "..HH......"}}));
    EXPECT_EQ(env.world->GetBodyCount(), 12);
    block->destroy();
    EXPECT_EQ(env.world->GetBodyCount(), 0);
    EXPECT_TRUE(block->getPlatforms().empty());
}

} // namespace

TEST_F(BlockTest, AFileReadAgainGivesTheSameBlockAndAChangedFileTheNewOne)
{
    const Grid first = {"..........", "####......"};
    const Grid changed = {"..........", "######IIII"}; // the same size on disk
    env.writeBlock("Again_1", {first});
    eng::RefPtr<CMOXBlock> a = CMOXBlock::create("TmxFiles/Again_1.tmx");
    eng::RefPtr<CMOXBlock> b = CMOXBlock::create("TmxFiles/Again_1.tmx");
    ASSERT_TRUE(a && b);
    for (CMOXBlock* blk : {a.get(), b.get()}) {
        blk->setPhysicsWorld(env.world.get());
        blk->addPhysicsToBlock();
    }
    ASSERT_EQ(a->getPlatforms().size(), 1u);
    ASSERT_EQ(b->getPlatforms().size(), 1u);
    EXPECT_EQ(b->getPlatforms()[0]->getTileElements().size(), 4u);
    // Blocks of one file are apart: destroying one leaves the other whole.
    a->destroy();
    EXPECT_EQ(b->getPlatforms()[0]->getTileElements().size(), 4u);

    env.writeBlock("Again_1", {changed});
    eng::RefPtr<CMOXBlock> c = CMOXBlock::create("TmxFiles/Again_1.tmx");
    ASSERT_TRUE(c);
    c->setPhysicsWorld(env.world.get());
    c->addPhysicsToBlock();
    EXPECT_EQ(c->getPlatforms().size(), 2u);
    b->destroy();
    c->destroy();
}

TEST_F(BlockTest, AFileThatHasSettledIsStillSeenToChange)
{
    // A file kept for some seconds is known by its stamp, not read each time;
    // a change of the same size is still seen.
    env.writeBlock("Settled_1", {{"..........", "####......"}});
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    for (int i = 0; i < 2; ++i) {
        eng::RefPtr<CMOXBlock> a = CMOXBlock::create("TmxFiles/Settled_1.tmx");
        ASSERT_TRUE(a);
        a->setPhysicsWorld(env.world.get());
        a->addPhysicsToBlock();
        EXPECT_EQ(a->getPlatforms().size(), 1u);
    }
    env.writeBlock("Settled_1", {{"..........", "######IIII"}});
    eng::RefPtr<CMOXBlock> c = CMOXBlock::create("TmxFiles/Settled_1.tmx");
    ASSERT_TRUE(c);
    c->setPhysicsWorld(env.world.get());
    c->addPhysicsToBlock();
    EXPECT_EQ(c->getPlatforms().size(), 2u);
    c->destroy();
}
