/*
 * Runs the block layer through scripted levels and checks which blocks it places, recycles, draws
 * and skips, and when it reports checkpoints and the end of the column. A test writes small block
 * files and a mode file, loads the mode through the shared game manager, builds the layer and then
 * scrolls it frame by frame. Results are read from the layer's getters, from a delegate that
 * records its calls, or from captured log lines. The order matters: files come first, then the run
 * setup, then the layer, because building the layer already fills the column below the view.
 */
#include "game/level/CMOXBlockLayer.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "game/level/CMOXBlockLayerDelegate.h"
#include "game/progression/CMOXGameManager.h"
#include "tests/game/level/LevelTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using leveltest::Grid;

namespace {

// A controller stand-in that records what the layer tells it.
class RecordingDelegate : public CMOXBlockLayerDelegate {
public:
    // Counts calls rather than setting a flag, so a test can tell a report on each frame from a
    // single one.
    void BlockLayerDidReachEndOfCheckPoint() override { ++endReports; }
    // Stays fixed while the layer scrolls. 384 is the middle of a screen 768 points wide, the
    // width at which a metre is 35 points.
    eng::Vec2 BlockLayerGetCharacterPosition() override { return {384, 512}; }
    int BlockLayerGetItemAquiredByCharacter() override { return 0; }
    void BlockLayerStartedNewCheckpoint(ECheckPointType checkpoint, eng::Vec2) override
    {
        started.push_back(checkpoint);
    }
    void CharacterDidCompleteDailyChallengeWonCoins(int) override {}
    void CharacterDidCompleteDailyChallengeWonMystryBox(EMystryGiftType) override {}

    int endReports = 0;
    // Kept in order of arrival with repeats, so a checkpoint announced twice shows up as an extra
    // entry.
    std::vector<int> started;
};

// The layer with its bag draw in reach.
class ProbeLayer : public CMOXBlockLayer {
public:
    static ProbeLayer* make(CMOXBlockLayerDelegate* delegate, b2World* world)
    {
        auto* layer = new ProbeLayer();
        // Must be set before initWithDelegate, which already creates the first blocks and their
        // bodies in this world.
        layer->physicsWorld = world;
        if (!layer->initWithDelegate(delegate)) {
            // Not yet autoreleased at this point, so a layer that fails to initialise is deleted
            // directly.
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }
    using CMOXBlockLayer::getRandomBlockName;
    using CMOXBlockLayer::nextBombDistance;
};

struct BlockKind {
    std::string name;
    // The count the mode file claims, meaning files name_1 to name_N. Which of them exist is up to
    // writeBlocks, so a test can claim more than it writes.
    int variants;
    std::vector<int> probabilities; // per block checkpoint index
};

// Builds one checkpoint entry of a mode file. The block checkpoints are metres from the start of
// the level, not of this checkpoint, and the last one is where the checkpoint ends: {30} followed
// by {45, 100} makes the second run from 30 to 100 m. Numbers are stored as strings.
eng::ValueMap checkpoint(const std::vector<int>& blockCheckPoints, const std::vector<BlockKind>& kinds,
                         int lasagnas = 10)
{
    eng::ValueVector values;
    for (int v : blockCheckPoints)
        values.emplace_back(std::to_string(v));
    eng::ValueVector blocks;
    for (const BlockKind& kind : kinds) {
        // One entry per block checkpoint, in the same order. The number is a weight, not a
        // percentage: weights 2 and 1 put three names in the bag.
        eng::ValueVector occurance;
        for (int p : kind.probabilities)
            occurance.emplace_back(eng::ValueMap{{"Probability", eng::Value(std::to_string(p))}});
        blocks.emplace_back(eng::ValueMap{{"BlockName", eng::Value(kind.name)},
                                          {"AvailableBlocks", eng::Value(std::to_string(kind.variants))},
                                          {"Occurance", eng::Value(occurance)}});
    }
    return {{"Lasagnas", eng::Value(std::to_string(lasagnas))},
            {"BlockCheckPoints", eng::Value(values)},
            {"Blocks", eng::Value(blocks)}};
}

// Sixteen rows with a floor every fourth row, each with a way down.
const Grid kFlat = {
    "..........", "..........", "..........", "####...###", "..........", "..........", "..........", "##...#####",
    "..........", "..........", "..........", "######..##", "..........", "..........", "..........", "#...######",
};

class BlockLayerTest : public ::testing::Test {
protected:
    void writeBlocks(const std::string& name, int variants)
    {
        // Variants count from 1. Each file holds the same 16 rows, so blocks are equally high, and
        // the distances worked out in the tests depend on that.
        for (int i = 1; i <= variants; ++i)
            env.writeBlock(name + "_" + std::to_string(i), {kFlat});
    }

    // Writes the mode file and sets the run up as the game manager would.
    void startRun(EGameModes mode, const std::vector<eng::ValueMap>& checkpoints, int start = 1)
    {
        eng::ValueVector list(checkpoints.begin(), checkpoints.end());
        env.writeModeFile(mode == GameModeArcade ? "GameModes/Arcade/arcade.plist" : "GameModes/Endless/endless.plist",
                          {{"CheckPoints", eng::Value(list)}});
        // The manager is shared between tests, so mode and start checkpoint are set anew for each
        // run, before the fetch that depends on them.
        CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
        manager->setGameMode(mode);
        manager->setCheckPointType(start);
        // A failed ASSERT here returns only from this helper; the calling test is marked as failed
        // but carries on.
        ASSERT_TRUE(manager->FetchGameInfo());
    }

    ProbeLayer* makeLayer()
    {
        // The new layer is built before the old one is released, so a second call in one test
        // briefly has both in the same world. The result is null when initialisation fails.
        layer = ProbeLayer::make(&delegate, env.world.get());
        return layer.get();
    }

    // The controller's frame, as far as the layer sees it.
    void scroll(int frames, float pointsPerFrame)
    {
        for (int i = 0; i < frames; ++i) {
            // A positive y moves the column up the screen. The move comes before update so that
            // the layer works with this frame's position.
            layer->moveBy(eng::Vec2(0, pointsPerFrame));
            layer->update(1.0f / 60);
        }
    }

    // Members are destroyed in reverse order: the layer's reference goes first, while the delegate
    // and the world it points to still exist.
    leveltest::LevelWorld env;
    RecordingDelegate delegate;
    eng::RefPtr<ProbeLayer> layer;
};

TEST_F(BlockLayerTest, RunMetreFollowsTheScreenWidth)
{
    EXPECT_EQ(CMOXBlockLayer::metreForWidth(320), 14);
    EXPECT_EQ(CMOXBlockLayer::metreForWidth(480), 22);
    // The tests below rely on this value: a block of 16 rows of 32 points is 512 points, or 512 /
    // 35 = 14.6 m.
    EXPECT_EQ(CMOXBlockLayer::metreForWidth(768), 35);
}

TEST_F(BlockLayerTest, ArcadePassesItsCheckpointsThenPinsTheColumn)
{
    writeBlocks("Flat", 3);
    startRun(GameModeArcade, {checkpoint({30}, {{"Flat", 3, {100}}}), checkpoint({60}, {{"Flat", 3, {100}}})});
    ASSERT_TRUE(makeLayer());
    // Two and a half screens of level below the view: the fourth block, at
    // 43.9 m, already belongs to the second checkpoint.
    EXPECT_EQ(layer->getBlocks().size(), 4u);
    EXPECT_EQ(delegate.started, (std::vector<int>{1, 2}));
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCheckPointType(), 2);
    EXPECT_FALSE(layer->getCreatingStopped());

    // 4000 points are 114 m, more than the 73 m that five blocks cover, so the column has run out
    // by the end.
    scroll(200, 20);
    EXPECT_EQ(delegate.started, (std::vector<int>{1, 2}));
    EXPECT_TRUE(layer->getCreatingStopped());
    // Blocks begin at 0, 14.6, 29.3, 43.9 and 58.5 m; the next would pass 60.
    EXPECT_EQ(layer->getBlocksCreated(), 5);

    // The column runs out: it stops with its bottom on the screen's bottom.
    delegate.endReports = 0;
    scroll(10, 20);
    // The end is reported again on each frame after the column has stopped, ten frames giving ten
    // reports.
    EXPECT_EQ(delegate.endReports, 10);
    // scroll keeps pushing the layer up, so this holds only because update puts it back each
    // frame. The next block's top is also the bottom of the last block placed.
    EXPECT_NEAR(layer->convertToWorldSpace(layer->getNextBlockTop()).y, 0, 1e-3);
}

TEST_F(BlockLayerTest, LaterStartCheckpointCountsFromItsBeginning)
{
    writeBlocks("Flat", 1);
    startRun(GameModeArcade, {checkpoint({30}, {{"Flat", 1, {100}}}), checkpoint({45, 100}, {{"Flat", 1, {100, 100}}})},
             2);
    ASSERT_TRUE(makeLayer());
    EXPECT_EQ(layer->getCurrentCheckPointType(), 2);
    EXPECT_EQ(layer->GetLastBlockCheckPointOfPreviousLevelCheckPoint(), 30);
    EXPECT_FLOAT_EQ(layer->GetDistanceCoveredInGame(), 30 + layer->getDistanceCovered());
    // The third block, 29.3 m below the start, lies past 45 m: the mix changes.
    EXPECT_EQ(layer->getBlockCheckPointIndex(), 1);
}

TEST_F(BlockLayerTest, CoinsPerBlockShareTheCheckpointsLasagnas)
{
    writeBlocks("Flat", 1);
    startRun(GameModeArcade,
             {checkpoint({30}, {{"Flat", 1, {100}}}, 50), checkpoint({630}, {{"Flat", 1, {100}}}, 300)});
    ASSERT_TRUE(makeLayer());
    // The run starts at checkpoint 1, but the column is built ahead to 43.9 m, past the 30 m mark,
    // so the coin share below uses the second checkpoint's figures.
    ASSERT_EQ(layer->getCheckPoint(), 2);
    // The second checkpoint is 600 m long; a block of 16 rows is
    // 16 x 32 / 35 = 14.6 m of it: 300 x 14.6 / 600 lasagnas.
    CMOXBlock* block = layer->getBlocks()[0];
    ASSERT_FLOAT_EQ(block->getTileSize().height, 32);
    // 300 x 14.63 / 600 = 7.3, which gives 7 whole coins.
    EXPECT_EQ(layer->GetNumbrOfCoinsTobeSpawn(block), 7);
}

TEST_F(BlockLayerTest, EndlessRecyclesBlocksAndRepeatsTheLastCheckpoint)
{
    writeBlocks("Flat", 3);
    startRun(GameModeEndless, {checkpoint({100, 200}, {{"Flat", 3, {100, 100}}})});
    ASSERT_TRUE(makeLayer());
    std::size_t mostBlocks = 0, mostChildren = 0;
    int mostBodies = 0;
    for (int second = 0; second < 50; ++second) {
        scroll(60, 20);
        // Peaks are sampled once per 60 frames, not on each frame.
        mostBlocks = std::max(mostBlocks, layer->getBlocks().size());
        mostChildren = std::max(mostChildren, layer->getChildrenCount());
        mostBodies = std::max(mostBodies, env.world->GetBodyCount());
    }
    // 60 000 points are about 117 blocks; a handful live at any time.
    EXPECT_GT(layer->getBlocksRecycled(), 100);
    EXPECT_LE(mostBlocks, 7u);
    EXPECT_LE(mostChildren, 7u);
    // The block limit times 28 bodies; bodies left behind by recycled blocks would soon exceed it.
    EXPECT_LE(mostBodies, 7 * 28);
    EXPECT_EQ(layer->getBlocksCreated() - layer->getBlocksRecycled(), int(layer->getBlocks().size()));
    // The last checkpoint keeps starting anew, its block checkpoints shifted
    // ahead of the distance.
    EXPECT_TRUE(layer->getEndlessRepeat());
    // 60 000 points are about 1714 m, and a 200 m checkpoint fits into that eight times.
    EXPECT_GE(delegate.started.size(), 8u);
    EXPECT_GT(float(layer->getCurrentBlockCheckPoint()), layer->GetDistanceCoveredInGame() - 20);
    EXPECT_LT(float(layer->getCurrentBlockCheckPoint()), layer->GetDistanceCoveredInGame() + 120);
}

TEST_F(BlockLayerTest, DrawsRejectTheTwoLatestBlocks)
{
    writeBlocks("Many", 20);
    startRun(GameModeEndless, {checkpoint({100000}, {{"Many", 20, {100}}})});
    ASSERT_TRUE(makeLayer());
    // Nothing is placed between these draws, so the two blocks to avoid stay the same. With 20
    // equally likely files, a draw that ignored them would hit one about once in ten times.
    for (int i = 0; i < 300; ++i) {
        const std::string file = layer->getRandomBlockName();
        ASSERT_NE(file, layer->getBlocks()[0]->getBlockIdentifier());
        ASSERT_NE(file, layer->getBlocks()[1]->getBlockIdentifier());
    }
    scroll(600, 20);
    const auto& blocks = layer->getBlocks();
    // Written as i + 2 < size because size() - 2 would wrap around for a column of fewer than two
    // blocks.
    for (std::size_t i = 0; i + 2 < blocks.size(); ++i) {
        EXPECT_NE(blocks[i]->getBlockIdentifier(), blocks[i + 1]->getBlockIdentifier());
        EXPECT_NE(blocks[i]->getBlockIdentifier(), blocks[i + 2]->getBlockIdentifier());
    }
}

TEST_F(BlockLayerTest, ASingleFileIsPlacedAgainAfterSixTries)
{
    writeBlocks("One", 1);
    startRun(GameModeEndless, {checkpoint({100000}, {{"One", 1, {100}}})});
    ASSERT_TRUE(makeLayer());
    EXPECT_EQ(layer->getBlocks().size(), 4u);
    // The blocks already placed are this same file, so the draw has to give up on avoiding repeats
    // instead of looping forever.
    EXPECT_EQ(layer->getRandomBlockName(), "TmxFiles/One_1.tmx");
}

TEST_F(BlockLayerTest, ShortBagIsDrawnWhole)
{
    writeBlocks("A", 1);
    writeBlocks("B", 1);
    startRun(GameModeEndless, {checkpoint({100000}, {{"A", 1, {2}}, {"B", 1, {1}}})});
    ASSERT_TRUE(makeLayer());
    // Weights 2 and 1 give A, A, B. The bag holds block names; the variant number is added when a
    // file is drawn.
    EXPECT_EQ(layer->getBlockBag().size(), 3u);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(layer->getRandomBlockName());
    EXPECT_EQ(seen, (std::set<std::string>{"TmxFiles/A_1.tmx", "TmxFiles/B_1.tmx"}));
}

TEST_F(BlockLayerTest, UnreadableBlockFilesAreSkipped)
{
    writeBlocks("Gap", 1);
    // Gap_2 exists but cannot be parsed, while Gap_3 is claimed by the mode file and never
    // written, so both kinds of failure are covered.
    env.write("TmxFiles/Gap_2.tmx", "not a map");
    eng::LogCapture log;
    startRun(GameModeEndless, {checkpoint({100000}, {{"Gap", 3, {100}}})});
    ASSERT_TRUE(makeLayer());
    scroll(120, 20);
    // Four blocks exist at the start, and 2400 points of scrolling make room for at least four
    // more of 512 points.
    EXPECT_GE(layer->getBlocksCreated(), 8);
    for (auto& block : layer->getBlocks())
        EXPECT_EQ(block->getBlockIdentifier(), "TmxFiles/Gap_1.tmx");
    EXPECT_TRUE(log.contains("Gap_2.tmx"));
    EXPECT_TRUE(log.contains("Gap_3.tmx"));
    // Each bad file is tried once.
    EXPECT_EQ(log.count("skipping level block 'TmxFiles/Gap_3.tmx'"), 1u);
}

TEST_F(BlockLayerTest, NoReadableBlockStopsTheColumnWithoutCrashing)
{
    eng::LogCapture log;
    startRun(GameModeEndless, {checkpoint({100000}, {{"Nowhere", 2, {100}}})});
    // Having no usable block is not an initialisation failure: the layer is still created, with an
    // empty column.
    ASSERT_TRUE(makeLayer());
    EXPECT_TRUE(layer->getBlocks().empty());
    EXPECT_TRUE(layer->getCreatingStopped());
    EXPECT_TRUE(log.contains("no readable level block"));
    scroll(10, 20);
}

TEST_F(BlockLayerTest, BombsComeEvery300MetresWithShortBurstsFromTheSixth)
{
    writeBlocks("Flat", 3);
    startRun(GameModeEndless, {checkpoint({100000}, {{"Flat", 3, {100}}})});
    ASSERT_TRUE(makeLayer());
    // Each placed bomb moves the threshold for the next one on.
    std::vector<float> thresholds{layer->nextBombDistance};
    while (thresholds.size() < 24) {
        // 175 points are 5 m, far less than the shortest gap of 40 m, so one frame cannot step
        // over a threshold unseen.
        scroll(1, 35 * 5);
        if (layer->nextBombDistance != thresholds.back())
            thresholds.push_back(layer->nextBombDistance);
        // Ends the loop if the threshold stops moving. The expected pattern needs at most 500 + 16
        // x 300 + 7 x 80 = 5860 m.
        ASSERT_LT(layer->getDistanceCovered(), 20000);
    }
    EXPECT_GE(thresholds[0], 300);
    EXPECT_LE(thresholds[0], 500);
    // L: 300 m to the next bomb; S: 40 to 80 m, a burst. From the sixth bomb
    // on every third one starts a burst of 1, 2, 3, 1, ... bombs.
    std::string gaps;
    for (std::size_t i = 1; i < thresholds.size(); ++i) {
        const float gap = thresholds[i] - thresholds[i - 1];
        if (gap == 300)
            gaps += 'L';
        else if (gap >= 40 && gap <= 80)
            gaps += 'S';
        else
            gaps += '?';
    }
    // 24 thresholds give 23 gaps: five long ones, then bursts of 1, 2, 3 and 1 short gaps with
    // three long ones between bursts, cut off two long gaps after the last burst.
    EXPECT_EQ(gaps, "LLLLLSLLLSSLLLSSSLLLSLL");
}

TEST_F(BlockLayerTest, TooFewCheckpointsGiveNoLayer)
{
    writeBlocks("Flat", 1);
    eng::LogCapture log;
    // The mode file itself loads; it is the layer's initialisation that fails, since checkpoint 3
    // is asked for and only one exists.
    startRun(GameModeArcade, {checkpoint({30}, {{"Flat", 1, {100}}})}, 3);
    EXPECT_EQ(makeLayer(), nullptr);
    EXPECT_TRUE(log.contains("checkpoint 3"));
}

} // namespace

TEST_F(BlockLayerTest, BagWeightsAreNeverExpandedPastWhatADrawReaches)
{
    writeBlocks("Huge", 1);
    writeBlocks("Tail", 1);
    // The first weight still fits an int, but one bag entry per unit would need two billion
    // strings. The bag stops at 100 entries, all Huge, so Tail never gets in.
    startRun(GameModeEndless, {checkpoint({100000}, {{"Huge", 1, {2000000000}}, {"Tail", 1, {5}}})});
    ASSERT_TRUE(makeLayer());
    EXPECT_EQ(layer->getBlockBag().size(), 100u);
    EXPECT_EQ(layer->getRandomBlockName(), "TmxFiles/Huge_1.tmx");
}

TEST_F(BlockLayerTest, UnusableWeightsAndVariantCountsFallBackWithALogLine)
{
    writeBlocks("Good", 2);
    writeBlocks("Odd", 1);
    struct Case {
        // A null weight means that the key is removed from the entry altogether.
        eng::Value weight, variants;
        long inBag;         // copies of the block in the bag
        const char* logged; // what the one log line names
    } cases[] = {
        {eng::Value("0"), eng::Value("1"), 0, "\"0\" as \"Probability\""},
        {eng::Value("-7"), eng::Value("1"), 0, "\"-7\" as \"Probability\""},
        {eng::Value("lots"), eng::Value("1"), 0, "\"lots\" as \"Probability\""},
        {eng::Value(), eng::Value("1"), 0, "nothing as \"Probability\""},
        {eng::Value("2.5"), eng::Value("1"), 0, "\"2.5\" as \"Probability\""},
        {eng::Value("3"), eng::Value("0"), 3, "\"0\" as \"AvailableBlocks\""},
        {eng::Value("3"), eng::Value("-2"), 3, "\"-2\" as \"AvailableBlocks\""},
        {eng::Value("3"), eng::Value("six"), 3, "\"six\" as \"AvailableBlocks\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        eng::ValueMap cp = checkpoint({100000}, {{"Odd", 1, {3}}, {"Good", 2, {100}}});
        // Odd is listed before Good, so its copies enter the bag before Good's weight of 100 fills
        // the rest: 3 + 97, or 0 + 100 when Odd's weight is unusable.
        eng::ValueMap& odd = cp["Blocks"].asValueVector()[0].asValueMap();
        odd["AvailableBlocks"] = c.variants;
        eng::ValueMap& occurance = odd["Occurance"].asValueVector()[0].asValueMap();
        if (c.weight.isNull())
            occurance.erase("Probability");
        else
            occurance["Probability"] = c.weight;
        startRun(GameModeEndless, {cp});
        // Capturing starts after startRun, so only lines logged while the layer is built and drawn
        // from are counted.
        eng::LogCapture log;
        ASSERT_TRUE(makeLayer());
        const auto& bag = layer->getBlockBag();
        EXPECT_EQ(bag.size(), 100u);
        EXPECT_EQ(std::count(bag.begin(), bag.end(), "Odd"), c.inBag);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(log.count("\"Odd\""), 1u) << (log.lines().empty() ? "" : log.lines()[0]);
        // Whatever was drawn exists: a bad variant count draws variant 1.
        for (int i = 0; i < 50; ++i) {
            const std::string file = layer->getRandomBlockName();
            EXPECT_TRUE(file == "TmxFiles/Odd_1.tmx" || file == "TmxFiles/Good_1.tmx" || file == "TmxFiles/Good_2.tmx")
                << file;
        }
    }
}
