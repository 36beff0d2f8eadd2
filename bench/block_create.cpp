// Creating one level block as a run does it (read the map, make the tiles
// with their bodies, the platforms and the item places, then the items and
// obstacles the spawner puts into it) against a bare pugixml load of the
// same file, for every block of the generated asset tree. The blocks go into
// the world of a run booted headless, as in a game. After the runs a summary
// gives each block's ratio and the worst one.
//
//   MUNGO_ASSETS=build/<dir>/assets build/<dir>/bench/block_create
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Application.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/items/CMOXItemSpawningHandler.h"
#include "game/level/CMOXBlock.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXPhysicsElement.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string findAssets(const char* argv0)
{
    if (const char* env = std::getenv("MUNGO_ASSETS"); env && *env)
        return env;
    // build/<dir>/bench/block_create -> build/<dir>/assets
    return (fs::absolute(argv0).parent_path().parent_path() / "assets").string();
}

// The block layer's side of the spawner: each block lies 40 m further, so
// that every one gets an obstacle, and a booster whenever one is ready.
class BenchBlocks : public CMOXItemSpawningHandlerDelegate {
public:
    float metres = 0;
    float getDistanceCovered() const override { return metres; }
    int GetNumbrOfCoinsTobeSpawn(CMOXBlock*) override { return 8; }
    int GetItemAquiredByCharacter() override { return 0; }
    void AddItem(CMOXPhysicsElement* item) override { host->addChild(item->getElementSprite()); }
    void AddObstacle(CMOXPhysicsElement* obstacle) override
    {
        if (obstacle->getElementSprite())
            host->addChild(obstacle->getElementSprite());
    }
    float GetDistanceCoveredInGame() const override { return metres; }
    eng::Node* host = nullptr;
};

AppDelegate g_app;

// A run booted headless, for its world and the pictures it loads.
CMOXGameLayer* bootRun(const std::string& assets)
{
    const std::string dir = (fs::temp_directory_path() / "mungo-bench-profile").string();
    fs::create_directories(dir);
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setAssetRoots({assets});
    files.setWritablePath(dir + "/");
    eng::UserDefault::getInstance().open(dir + "/UserDefault.xml");
    eng::Clock::setFixed(1767268800);
    eng::Random48::shared().srand48(7);
    eng::DeviceInfo::current().densityDpi = 320;
    eng::Director::getInstance()->setFrameSize(768, 1024);
    eng::Application::getInstance().setDelegate(&g_app);
    eng::Application::getInstance().didFinishLaunching();
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeArcade);
    m->setArcadeTheme(ThemePirate);
    m->setCheckPointType(1);
    m->loadGame();
    eng::Director::getInstance()->mainLoop(1.0f / 60);
    return m->getGameLayer();
}

void BM_BlockCreate(benchmark::State& state, std::string name)
{
    CMOXGameLayer* run = CMOXGameManager::sharedGameManager()->getGameLayer();
    b2World& world = *run->getPhysicsWorld();
    eng::RefPtr<eng::Node> host = eng::Node::create();
    BenchBlocks blocks;
    blocks.host = host.get();
    eng::RefPtr<CMOXItemSpawningHandler> spawner = CMOXItemSpawningHandler::create();
    spawner->setDelegate(&blocks);
    long items = 0;
    for (auto _ : state) {
        eng::AutoreleasePool pool;
        CMOXBlock* block = CMOXBlock::create(name);
        if (!block) {
            state.SkipWithError("the block did not load");
            break;
        }
        block->setPhysicsWorld(&world);
        host->addChild(block);
        block->addPhysicsToBlock();
        blocks.metres += 40;
        spawner->SpawnItemForBlock(block);
        benchmark::DoNotOptimize(block->getPlatforms().size());
        state.PauseTiming();
        // As in a run, a step files the new bodies before they go again.
        world.Step(1.0f / 60, 8, 1);
        items += long(spawner->getRegularItems().size() + spawner->getBoosters().size() +
                      spawner->getEnemiesAndObstacles().size());
        for (auto* list : {&spawner->getRegularItems(), &spawner->getBoosters(), &spawner->getEnemiesAndObstacles()}) {
            for (CMOXPhysicsElement* e : *list)
                e->destroyElement();
            list->clear();
        }
        block->destroy();
        host->removeAllChildren();
        state.ResumeTiming();
    }
    state.counters["items_per_block"] = benchmark::Counter(double(items), benchmark::Counter::kAvgIterations);
    spawner->setDelegate(nullptr);
}

void BM_PugixmlLoad(benchmark::State& state, std::string path)
{
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(path.c_str()));
    }
}

// Keeps the per-iteration times of the runs for the summary.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    const std::string assets = findAssets(argv[0]);
    const std::string blocks = assets + "/xhdpi/TmxFiles";
    if (!fs::is_directory(blocks)) {
        std::fprintf(stderr, "block_create: no level blocks in %s (build the assets target or set MUNGO_ASSETS)\n",
                     blocks.c_str());
        return 1;
    }
    if (!bootRun(assets)) {
        std::fprintf(stderr, "block_create: no run could be started from %s\n", assets.c_str());
        return 1;
    }

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(blocks))
        if (entry.path().extension() == ".tmx")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string stem = fs::path(name).stem().string();
        benchmark::RegisterBenchmark(("BM_BlockCreate/" + stem).c_str(), BM_BlockCreate, "TmxFiles/" + name)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_PugixmlLoad/" + stem).c_str(), BM_PugixmlLoad, blocks + "/" + name)
            ->Unit(benchmark::kMicrosecond);
    }

    // Pictures are decoded once per run: load every block before measuring.
    {
        eng::AutoreleasePool pool;
        for (const std::string& name : names)
            CMOXBlock::create("TmxFiles/" + name);
    }

    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    double worstRatio = 0, sumRatio = 0, worstTime = 0;
    std::string worstRatioBlock, worstTimeBlock;
    int counted = 0;
    for (const std::string& name : names) {
        const std::string stem = fs::path(name).stem().string();
        auto create = reporter.times.find("BM_BlockCreate/" + stem);
        auto parse = reporter.times.find("BM_PugixmlLoad/" + stem);
        if (create == reporter.times.end() || parse == reporter.times.end() || parse->second <= 0)
            continue;
        const double ratio = create->second / parse->second;
        sumRatio += ratio;
        ++counted;
        if (ratio > worstRatio) {
            worstRatio = ratio;
            worstRatioBlock = stem;
        }
        if (create->second > worstTime) {
            worstTime = create->second;
            worstTimeBlock = stem;
        }
    }
    if (counted) {
        std::printf("\nblocks: %d; creation / bare XML load: mean ratio %.1f, worst ratio %.1f (%s)\n", counted,
                    sumRatio / counted, worstRatio, worstRatioBlock.c_str());
        std::printf("slowest block to create: %s, %.1f us\n", worstTimeBlock.c_str(), worstTime);
    }
    benchmark::Shutdown();
    return 0;
}
