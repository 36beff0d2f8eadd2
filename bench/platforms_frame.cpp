// The per-frame work of a block's platforms (every tile and platform follows
// its body, movable platforms drive their bodies, and the timers and actions
// of belts, blockers, buttons and cracks run) beside the Box2D step of the
// same block, with the heap allocations of those frames counted by replacing
// the global operator new. One benchmark per block kind of the asset tree.
//
//   MUNGO_ASSETS=build/<dir>/assets build/<dir>/bench/platforms_frame
#include "bench/AllocationCounter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "game/elements/CMOXPlatform.h"
#include "game/level/CMOXBlock.h"
#include "game/progression/CMOXGameManager.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A non-empty MUNGO_ASSETS wins. Otherwise two directory levels are dropped from the program's
// path, so build/x/bench/platforms_frame gives build/x/assets.
std::string findAssets(const char* argv0)
{
    if (const char* env = std::getenv("MUNGO_ASSETS"); env && *env)
        return env;
    return (fs::absolute(argv0).parent_path().parent_path() / "assets").string();
}

void BM_PlatformsFrame(benchmark::State& state, std::string file)
{
    constexpr float dt = 1.0f / 60;
    eng::Director* director = eng::Director::getInstance();
    // Declared before the two RefPtrs, so it is destroyed after they let go of the host and the
    // block.
    b2World world(b2Vec2(0, -10));
    eng::RefPtr<eng::Node> host = eng::Node::create();
    director->getRunningScene()->addChild(host);
    eng::RefPtr<CMOXBlock> block = CMOXBlock::create(file);
    if (!block) {
        state.SkipWithError("the block did not load");
        return;
    }
    block->setPhysicsWorld(&world);
    host->addChild(block);
    block->addPhysicsToBlock();
    // The timed loop walks this flat list instead of the block's own containers. The pointers own
    // nothing and the list is never refreshed, so the block has to keep these platforms and tiles
    // until the loop ends.
    std::vector<CMOXPhysicsElement*> elements;
    for (CMOXPlatform* p : block->getPlatforms()) {
        elements.push_back(p);
        for (CMOXTile* t : p->getTileElements())
            elements.push_back(t);
    }
    // Settle: the first frames run the set-up's one-shot work.
    for (int i = 0; i < 60; ++i) {
        // 8 velocity iterations and 1 position iteration, the same as in the measured loop, for
        // one simulated second.
        world.Step(dt, 8, 1);
        director->mainLoop(dt);
    }

    double ownMs = 0, stepMs = 0;
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        world.Step(dt, 8, 1);
        auto t1 = std::chrono::steady_clock::now();
        // Taken after the step, so Box2D's own allocations are left out and only updatePositions
        // and mainLoop are counted.
        const long before = bench::allocationCount();
        for (CMOXPhysicsElement* e : elements)
            e->updatePositions();
        director->mainLoop(dt);
        allocations += bench::allocationCount() - before;
        auto t2 = std::chrono::steady_clock::now();
        // t0 to t1 is the physics step and t1 to t2 the platforms' work together with the
        // director's frame. Splitting by hand is needed because the benchmark's own time covers
        // both.
        stepMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        ownMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++frames;
    }
    state.counters["platforms"] = static_cast<double>(block->getPlatforms().size());
    // Milliseconds summed over the run become microseconds per frame: 60 ms over 3000 frames gives
    // 1000 * 60 / 3000 = 20.
    state.counters["own_us"] = 1000 * ownMs / static_cast<double>(frames);
    state.counters["step_us"] = 1000 * stepMs / static_cast<double>(frames);
    state.counters["own_over_step"] = stepMs > 0 ? ownMs / stepMs : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // The block is torn down while its world still exists, and the host leaves the shared scene so
    // that the next block kind starts without it.
    block->destroy();
    host->removeFromParent();
}

} // namespace

// Written out instead of BENCHMARK_MAIN because the list of benchmarks depends on which block
// files exist at run time.
int main(int argc, char** argv)
{
    const std::string assets = findAssets(argv[0]);
    const std::string blocks = assets + "/xhdpi/TmxFiles";
    if (!fs::is_directory(blocks)) {
        std::fprintf(stderr, "platforms_frame: no level blocks in %s (build the assets target or set MUNGO_ASSETS)\n",
                     blocks.c_str());
        return 1;
    }
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setAssetRoots({assets});
    files.setSearchPaths({"xhdpi", "Common"});
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize(768, 1024);
    // BM_PlatformsFrame adds its host node to the running scene, so an empty one has to be in
    // place before the benchmarks run.
    director->runWithScene(eng::Scene::create());
    director->mainLoop(1.0f / 60);
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    manager->LoadGenericSpritesheet();
    manager->LoadGameplaySpriteSheet();
    manager->LoadStageSpritesheet();

    for (const char* kind :
         {"Plain", "Ghost", "Ice", "Mud", "Blocker", "Crack", "Wafer", "Mover", "Belt", "Ladder", "Tunnel", "Mixed"}) {
        const std::string file = std::string("TmxFiles/") + kind + "_1.tmx";
        // A kind without a file is passed over silently. The check needs the full path, while the
        // block is created from the shorter name relative to the search paths.
        if (!fs::exists(blocks + "/" + kind + "_1.tmx"))
            continue;
        // A fixed count makes every kind cover the same 3000 / 60 = 50 simulated seconds, instead
        // of a length that depends on its speed.
        benchmark::RegisterBenchmark((std::string("BM_PlatformsFrame/") + kind).c_str(), BM_PlatformsFrame, file)
            ->Iterations(3000)
            ->Unit(benchmark::kMicrosecond);
    }
    // Registration has to be finished before RunSpecifiedBenchmarks, which picks from the
    // registered names using the options parsed here.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
