// The item spawner: its two weighted tables and how it reads bad ones, the
// booster and obstacle draws, the fireball cadence, and places a block
// offers outside itself.
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/elements/CMOXFireball.h"
#include "game/items/CMOXCollectableItem.h"
#include "game/items/CMOXItemSpawningHandler.h"
#include "game/level/CMOXBlock.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/level/CMOXItemPlaceHolder.h"
#include "game/run/CMOXScores.h"
#include "tests/game/items/ItemsTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using itemstest::FakeBlocks;
using itemstest::ItemsRun;
using itemstest::plist;

namespace {

// Returns one key and dictionary pair, not a whole file: callers join several inside a dict and
// pass that to plist(). The distances are wrapped as strings here, but rate goes in as raw markup,
// so each caller brings its own element and can give the weight a wrong type, such as an empty
// dict.
std::string booster(const char* name, const char* lo, const char* hi, const char* rate)
{
    return std::string("<key>") + name + "</key><dict><key>SpawnLimitDistanceMin</key><string>" + lo +
           "</string><key>SpawnLimitDistanceMax</key><string>" + hi + "</string><key>SpawnRate</key>" + rate +
           "</dict>";
}

// Unlike booster(), this gives a finished file, with the array of entries as the root that a
// well-formed obstacle table has.
std::string obstacles(const std::string& entries)
{
    return plist("<array>" + entries + "</array>");
}

// The range is text rather than a number so that a case can pass a word such as "soon". The
// weights are ready-made key and value pairs, placed unchanged in the Probability dictionary.
std::string entry(const char* range, const std::string& weights)
{
    return std::string("<dict><key>Range</key><string>") + range + "</string><key>Probability</key><dict>" + weights +
           "</dict></dict>";
}

// A handler of the test's own, fed by a stand-in block layer.
struct Spawner {
    FakeBlocks blocks;
    // Declared after blocks, so it is released first, while the delegate it points at still
    // exists.
    eng::RefPtr<CMOXItemSpawningHandler> handler;
    // The booster table can be read straight after this constructor, so a Spawner has to be made
    // after the ItemsRun whose files it should read. Declared second, it is also destroyed first,
    // and its elements go while the run's physics world is still there.
    Spawner() : handler(CMOXItemSpawningHandler::create()) { handler->setDelegate(&blocks); }
    // Destroys what the handler spawned, then detaches it from the fake. The loop walks the
    // handler's own lists, so it relies on destroyElement() leaving them unchanged; telling the
    // handler is a separate call, ElementDestroyed().
    ~Spawner()
    {
        for (auto* list : {&handler->getRegularItems(), &handler->getBoosters(), &handler->getEnemiesAndObstacles(),
                           &handler->getFireBalls()})
            for (CMOXPhysicsElement* e : *list)
                e->destroyElement();
        handler->setDelegate(nullptr);
    }
};

} // namespace

TEST(ItemSpawning, BadTablesAreReadAsSpawningNothingOfThatKind)
{
    // A single obstacle kind from 0 m makes the draw certain. The booster cases use it to show
    // that a bad booster file leaves the obstacle draw working.
    const std::string goodObstacles = obstacles(entry("0", "<key>Box</key><string>1</string>"));
    struct Case {
        const char* what;
        std::string items, obstacles;
        // Compared as a whole vector, so the order has to match the order in which the table is
        // walked.
        std::vector<EIngameItemType> boosters; // the booster table read
        ERandomObstacleType drawn;             // what an obstacle draw at 200 m gives
    };
    // A bad entry drops out alone. With Superman weighted "many" and Anchor weighted 2, the table
    // read is just Anchor. With Trap at -2, Box at "x" and Enemy at 1, only Enemy is left to draw,
    // so one call is enough to check it.
    const Case cases[] = {
        {"a booster file that is an array", plist("<array/>"), goodObstacles, {}, ObstacleBox},
        {"a booster file that is no property list", "not a plist at all", goodObstacles, {}, ObstacleBox},
        {"a weight that is not a number",
         plist("<dict>" + booster("Superman", "0", "900", "<string>many</string>") +
               booster("Anchor", "0", "900", "<string>2</string>") + "</dict>"),
         goodObstacles,
         {ItemAnchor},
         ObstacleBox},
        {"a weight that is a dictionary",
         plist("<dict>" + booster("Superman", "0", "900", "<dict/>") + "</dict>"),
         goodObstacles,
         {},
         ObstacleBox},
        {"negative and zero weights",
         plist("<dict>" + booster("Superman", "0", "900", "<string>-3</string>") +
               booster("Anchor", "0", "900", "<integer>0</integer>") + "</dict>"),
         goodObstacles,
         {},
         ObstacleBox},
        {"a name outside the name table",
         plist("<dict>" + booster("Rocket", "0", "900", "<string>5</string>") + "</dict>"),
         goodObstacles,
         {},
         ObstacleBox},
        {"an obstacle file that is a dictionary", plist("<dict/>"), plist("<dict/>"), {}, ObstacleNone},
        {"obstacle weights that sum to 0",
         plist("<dict/>"),
         obstacles(entry("0", "<key>Box</key><string>0</string><key>Trap</key><string>0</string>")),
         {},
         ObstacleNone},
        {"negative and mistyped obstacle weights",
         plist("<dict/>"),
         obstacles(entry("0", "<key>Trap</key><string>-2</string><key>Box</key><string>x</string>"
                              "<key>Enemy</key><string>1</string>")),
         {},
         ObstacleEnemy},
        {"an obstacle range that is not a number",
         plist("<dict/>"),
         obstacles(entry("soon", "<key>Box</key><string>1</string>")),
         {},
         ObstacleNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemsRun r(GameModeArcade, CharacterMungo,
                   {{"ItemSpawningInfo.plist", c.items}, {"ObstacleSpawnInfo.plist", c.obstacles}});
        ASSERT_TRUE(r.ready());
        Spawner s;
        std::vector<EIngameItemType> read;
        for (const auto& [type, info] : s.handler->getBoosterTable())
            read.push_back(type);
        EXPECT_EQ(read, c.boosters);
        // 200 m lies inside every booster stretch used above (0 to 900) and past the obstacle
        // range that starts at 0, so a draw of nothing comes from the weights or the file, not
        // from the distance.
        s.blocks.inGame = 200;
        EXPECT_EQ(s.handler->GetObstacleTobeSpawned(), c.drawn);
        // Only an empty table has a certain answer here; the case that keeps Anchor is left to the
        // table comparison above.
        if (c.boosters.empty()) {
            EXPECT_EQ(s.handler->GetItemTobeSpawned(), ItemNone);
        }
    }
}

TEST(ItemSpawning, ABadTableIsLoggedOnceNotOnEveryRun)
{
    // Opened before the first run so that it hears all three loads. Each pass tears down the
    // harness and the game manager, so the memory of having logged the entry has to outlive them.
    eng::LogCapture log;
    for (int run = 0; run < 3; ++run) {
        ItemsRun r(GameModeArcade, CharacterMungo,
                   {{"ItemSpawningInfo.plist",
                     plist("<dict>" + booster("Anchor", "0", "900", "<string>-1</string>") + "</dict>")}});
        ASSERT_TRUE(r.ready());
        EXPECT_TRUE(r.run->getBlockLayer()->getItemSpawner()->getBoosterTable().empty());
    }
    EXPECT_EQ(log.count("Anchor has a negative weight"), 1u);
}

TEST(ItemSpawning, AnObstacleTableThatSumsToNothingPutsNothingIntoABlock)
{
    ItemsRun r(GameModeArcade, CharacterMungo,
               {{"ObstacleSpawnInfo.plist", obstacles(entry("0", "<key>Box</key><string>0</string>"))}});
    ASSERT_TRUE(r.ready());
    // A spawner of its own keeps the run's spawner out of the result: its lists and the fake's
    // obstacles start empty and hold only what the loop below puts there.
    Spawner s;
    auto& blocks = r.run->getBlockLayer()->getBlocks();
    ASSERT_FALSE(blocks.empty());
    // Goes through 18 distances, 200 m to 1900 m, offering every block of the run at each one.
    for (int metres = 200; metres < 2000; metres += 100) {
        s.blocks.inGame = float(metres);
        for (CMOXBlock* block : blocks)
            s.handler->SpawnItemForBlock(block);
    }
    EXPECT_TRUE(s.handler->getEnemiesAndObstacles().empty());
    EXPECT_TRUE(s.blocks.obstacles.empty());
}

TEST(ItemSpawning, TwoBoostersInARowAreNeverOfTheSameType)
{
    // The weights are uneven on purpose. Independent draws at 5, 1 and 2 out of 8 would repeat the
    // previous type about 47% of the time (25 + 1 + 4 out of 64), so 300 draws would soon show a
    // missing rule.
    ItemsRun r(GameModeArcade, CharacterMungo,
               {{"ItemSpawningInfo.plist", plist("<dict>" + booster("Superman", "0", "5000", "<string>5</string>") +
                                                 booster("Anchor", "0", "5000", "<string>1</string>") +
                                                 booster("Duck", "0", "5000", "<string>2</string>") + "</dict>")}});
    ASSERT_TRUE(r.ready());
    Spawner s;
    s.blocks.inGame = 1000;
    EIngameItemType previous = ItemNone;
    int drawn = 0;
    for (int i = 0; i < 300; ++i) {
        const EIngameItemType type = s.handler->GetItemTobeSpawned();
        // An empty draw leaves previous as it was, so the comparison reaches across the gap to the
        // last real booster.
        if (type == ItemNone)
            continue;
        ++drawn;
        EXPECT_NE(type, previous) << "draw " << i;
        previous = type;
        // The draw is called directly, without placing a booster, so the test itself reports the
        // type that the next draw must avoid.
        s.handler->setLastBoosterType(type);
    }
    // Without this the loop would also pass if nearly every draw gave nothing.
    EXPECT_GT(drawn, 250);
}

TEST(ItemSpawning, ABoosterPastItsLastDistanceIsNotDrawnAgain)
{
    // Duck holds 6 of the 8 parts of the weight, so a draw that still counted it past 300 m would
    // give it early in the 100 tries.
    ItemsRun r(GameModeArcade, CharacterMungo,
               {{"ItemSpawningInfo.plist", plist("<dict>" + booster("Duck", "0", "300", "<string>6</string>") +
                                                 booster("Superman", "0", "5000", "<string>1</string>") +
                                                 booster("Anchor", "0", "5000", "<string>1</string>") + "</dict>")}});
    ASSERT_TRUE(r.ready());
    Spawner s;
    // One metre past the end of Duck's stretch, and well inside the other two.
    s.blocks.inGame = 301;
    for (int i = 0; i < 100; ++i) {
        const EIngameItemType type = s.handler->GetItemTobeSpawned();
        EXPECT_NE(type, ItemDucky);
        if (type != ItemNone)
            s.handler->setLastBoosterType(type);
    }
    for (EIngameItemType type : s.handler->getBoosterDrawList())
        EXPECT_NE(type, ItemDucky);

    // The one type left after its stretch is given once more, then nothing.
    ItemsRun last(GameModeArcade, CharacterMungo,
                  {{"ItemSpawningInfo.plist",
                    plist("<dict>" + booster("Icecube", "0", "300", "<string>2</string>") + "</dict>")}});
    ASSERT_TRUE(last.ready());
    Spawner one;
    one.blocks.inGame = 400;
    // At 400 m the only entry is already past its 300 m. Its weight of 2 does not earn a second
    // one: the first call gives the ice cube and the next gives nothing.
    EXPECT_EQ(one.handler->GetItemTobeSpawned(), ItemIceCube);
    EXPECT_EQ(one.handler->GetItemTobeSpawned(), ItemNone);
}

TEST(ItemSpawning, FireballsStartAfter1000MetresAndComeFasterDownTo2Seconds)
{
    ItemsRun r;
    ASSERT_TRUE(r.ready());
    Spawner s;
    // The fireball cadence reads the shared scores, not the distances of FakeBlocks, which stay at
    // 0 in this test.
    CMOXScores* scores = CMOXScores::getSharedScores();
    scores->setDistance(1000);
    s.handler->UpdateItems(0);
    EXPECT_TRUE(s.handler->getFireBalls().empty());
    scores->setDistance(1001);
    // The step is 0 seconds, so the first fireball comes as soon as 1000 m is exceeded, without
    // waiting out an interval.
    s.handler->UpdateItems(0);
    ASSERT_EQ(s.handler->getFireBalls().size(), 1u);
    EXPECT_TRUE(s.handler->getFireBalls()[0]->IsFireball());
    EXPECT_FLOAT_EQ(s.handler->getFireballInterval(), 5.0f);

    struct Case {
        int metres;
        float interval;
    };
    // One half second per spawn that finds the next thousand passed.
    const Case cases[] = {{1500, 5.0f}, {2001, 4.5f}, {2500, 4.5f}, {3001, 4.0f},  {4001, 3.5f}, {5001, 3.0f},
                          {6001, 2.5f}, {7001, 2.0f}, {8001, 2.0f}, {20000, 2.0f}, {20000, 2.0f}};
    // The cases run in order and build on each other. 2001 m takes 5.0 down to 4.5, 2500 m is
    // still in the same thousand and changes nothing, and 7001 m makes the sixth cut, to 2.0,
    // where the interval stays.
    for (const Case& c : cases) {
        scores->setDistance(c.metres);
        s.handler->SpawnFireBall();
        EXPECT_FLOAT_EQ(s.handler->getFireballInterval(), c.interval) << c.metres << " m";
    }
    // Still the one fireball: another waits until it has gone.
    EXPECT_EQ(s.handler->getFireBalls().size(), 1u);
    // The scores are shared by the whole process, so the distance is put back for the tests that
    // follow.
    scores->setDistance(0);
}

TEST(ItemSpawning, APlaceOutsideTheBlockIsSkipped)
{
    ItemsRun r;
    ASSERT_TRUE(r.ready());
    Spawner s;
    CMOXBlock* block = r.run->getBlockLayer()->getBlocks()[0];
    auto& tunnel = block->getPlaceHoldersOnTunnel();
    tunnel.clear();
    // With the ladder places gone too, the three made below are the only ones the spawner can use.
    block->getPlaceHoldersOnLadder().clear();
    const eng::Size size = block->getContentSize();
    CMOXItemPlaceHolder* inside = CMOXItemPlaceHolder::create({0, 0}, true, false);
    inside->setPositionWithinBlock({size.width / 2, size.height / 2});
    CMOXItemPlaceHolder* below = CMOXItemPlaceHolder::create({0, 0}, true, false);
    below->setPositionWithinBlock({size.width / 2, -3 * size.height});
    CMOXItemPlaceHolder* aside = CMOXItemPlaceHolder::create({0, 0}, true, false);
    aside->setPositionWithinBlock({size.width * 4, size.height / 2});
    // The usable place goes between the two bad ones, so skipping the first must not end the walk
    // over the list.
    tunnel.pushBack(below);
    tunnel.pushBack(inside);
    tunnel.pushBack(aside);
    s.handler->SpawnItemForBlock(block);
    ASSERT_EQ(s.handler->getRegularItems().size(), 1u);
    EXPECT_TRUE(s.handler->getRegularItems()[0]->IsCoin());
    // A place is stored relative to its block, so the item's position is the sum of the two.
    EXPECT_EQ(s.handler->getRegularItems()[0]->getPosition(), block->getPosition() + inside->getPositionWithinBlock());
}

TEST(ItemSpawning, TheNextBoosterComesSoonerAfterOneThatScrolledAway)
{
    struct Case {
        bool collected;
        int lo, hi; // metres after the distance where the last one went
    };
    for (Case c : {Case{true, 100, 300}, Case{false, 100, 200}}) {
        SCOPED_TRACE(c.collected ? "collected" : "scrolled away");
        ItemsRun r;
        ASSERT_TRUE(r.ready());
        CMOXBlockLayer* layer = r.run->getBlockLayer();
        CMOXBlock* model = layer->getBlocks()[0];
        // Both start outside the possible results so that the first sample replaces them.
        int lo = 1 << 30, hi = 0, rounds = 0;
        for (int round = 0; round < 40; ++round) {
            // A new spawner each round, so no last type or prepared distance carries over.
            Spawner s;
            s.blocks.inGame = 1000;
            s.handler->UpdateItems(0);
            ASSERT_TRUE(s.handler->getBoosterPrepared());
            // A block of the run with all its places free takes the booster.
            eng::RefPtr<CMOXBlock> block = CMOXBlock::create(model->getBlockIdentifier());
            ASSERT_TRUE(block);
            // The world and the position are set, and the block is in the layer, before
            // addPhysicsToBlock(), which needs a world to make bodies in.
            block->setPhysicsWorld(r.run->getPhysicsWorld());
            block->setPosition(model->getPosition());
            layer->addChild(block.get());
            block->addPhysicsToBlock();
            s.blocks.inGame = 1500;
            s.handler->SpawnItemForBlock(block.get());
            // A round whose block got no booster adds no sample; the count of rounds below makes
            // sure enough did.
            if (!s.handler->getBoosters().empty()) {
                ++rounds;
                auto* booster = static_cast<CMOXCollectableItem*>(s.handler->getBoosters()[0]);
                if (c.collected)
                    booster->setIsCollected(true);
                // Keeps the element alive through destroyElement() and ElementDestroyed(), both of
                // which may drop a reference to it.
                eng::RefPtr<CMOXCollectableItem> keep = booster;
                booster->destroyElement(); // as the block layer removes it
                s.handler->ElementDestroyed(booster);
                s.handler->UpdateItems(0);
                ASSERT_TRUE(s.handler->getBoosterPrepared());
                // The fake still stands at 1500 m when the booster goes, so a next distance of
                // 1620 counts as 120.
                const int after = s.handler->getNextBoosterDistance() - 1500;
                lo = std::min(lo, after);
                hi = std::max(hi, after);
            }
            // The block is taken out again so that the next round can put its own in the same
            // spot.
            block->destroy();
            block->removeFromParent();
        }
        ASSERT_GT(rounds, 10);
        EXPECT_GE(lo, c.lo);
        EXPECT_LE(hi, c.hi);
        // The bounds alone would also accept 100 to 200 for a collected booster, so one sample
        // above 200 is needed to tell the two cases apart.
        if (c.collected) {
            EXPECT_GT(hi, 200); // a collected booster may be followed two hundreds further
        }
    }
}
