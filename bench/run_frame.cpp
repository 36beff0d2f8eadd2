// Ten minutes of frames of an Arcade run (everything the run does in a frame except
// drawing) beside the Box2D step alone, measured in the same loop, with the
// heap allocations of steady-state frames counted by replacing the global
// operator new. Frames that create a block are counted apart. A run that
// reaches the end of its stage is followed by a new one from the same seed,
// and each repetition starts anew.
//
//   build/release/bench/run_frame [--benchmark_repetitions=2]
// Needs the generated assets ($MUNGO_ASSETS or the build's assets/).
#include "bench/AllocationCounter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXGameLayer.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

namespace {

AppDelegate g_app;

bool bootEngine()
{
    const char* env = std::getenv("MUNGO_ASSETS");
    std::string assets = env && *env ? env : MUNGO_BENCH_ASSETS;
    if (!std::filesystem::is_directory(assets))
        return false;
    std::string dir = (std::filesystem::temp_directory_path() / "mungo-bench-profile").string();
    std::filesystem::create_directories(dir);
    auto& files = eng::FileUtils::getInstance();
    files.setAssetRoots({assets});
    files.setWritablePath(dir + "/");
    eng::UserDefault::getInstance().open(dir + "/UserDefault.xml");
    eng::Clock::setFixed(1767268800);
    eng::DeviceInfo::current().densityDpi = 320;
    eng::Director::getInstance()->setFrameSize(768, 1024);
    // Sound stays silent, and nobody reads what it would have played.
    if (auto* silent = eng::AudioEngine::getInstance().getSilentBackend())
        silent->setRecording(false);
    eng::Application::getInstance().setDelegate(&g_app);
    return eng::Application::getInstance().didFinishLaunching();
}

// A new Arcade run from the same seed, two seconds in: every repetition, and
// every run that reaches the end of its stage, starts from the same point.
CMOXGameLayer* startRun()
{
    eng::Random48::shared().srand48(7);
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeArcade);
    m->setArcadeTheme(ThemePirate);
    m->setCheckPointType(1);
    m->loadGame();
    auto* director = eng::Director::getInstance();
    for (int i = 0; i < 120; ++i)
        director->mainLoop(1.0f / 60);
    return m->getGameLayer();
}

void RunFrame(benchmark::State& state)
{
    static bool booted = bootEngine();
    CMOXGameLayer* run = booted ? startRun() : nullptr;
    if (!run) {
        state.SkipWithError("no asset tree (set MUNGO_ASSETS)");
        return;
    }
    auto* director = eng::Director::getInstance();
    CMOXBlockLayer* blocks = run->getBlockLayer();
    double frameMs = 0, stepMs = 0;
    long frames = 0, steadyFrames = 0, steadyAllocations = 0, blockFrames = 0, blockAllocations = 0, runs = 1;
    for (auto _ : state) {
        if (run->hasEnded()) {
            // The stage is over: the frames go on in a new run.
            state.PauseTiming();
            run = startRun();
            blocks = run ? run->getBlockLayer() : nullptr;
            ++runs;
            state.ResumeTiming();
            if (!run) {
                state.SkipWithError("the run could not be started again");
                break;
            }
        }
        // Steer like a player: a change of direction every two seconds.
        if ((frames / 120) % 2)
            run->LeftControlButtonPressed();
        else
            run->RightControlButtonPressed();
        long created = blocks ? blocks->getBlocksCreated() : 0;
        long before = bench::allocationCount();
        auto t0 = std::chrono::steady_clock::now();
        director->mainLoop(1.0f / 60);
        frameMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        long allocations = bench::allocationCount() - before;
        stepMs += run->getLastStepMilliseconds();
        ++frames;
        if (blocks && blocks->getBlocksCreated() != created) {
            ++blockFrames;
            blockAllocations += allocations;
        } else {
            ++steadyFrames;
            steadyAllocations += allocations;
        }
    }
    if (frames == 0)
        return;
    state.counters["frame_ms"] = frameMs / static_cast<double>(frames);
    state.counters["step_ms"] = stepMs / static_cast<double>(frames);
    state.counters["own_over_step"] = stepMs > 0 ? (frameMs - stepMs) / stepMs : 0;
    state.counters["allocs_per_steady_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0;
    state.counters["block_frames"] = static_cast<double>(blockFrames);
    state.counters["allocs_per_block_frame"] =
        blockFrames ? static_cast<double>(blockAllocations) / static_cast<double>(blockFrames) : 0;
    state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(RunFrame)->Iterations(36000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
