// Ten minutes of frames of an Arcade run (everything the run does in a frame except
// drawing) beside the Box2D step alone, measured in the same loop, with the
// heap allocations of steady-state frames counted by replacing the global
// operator new. Frames that create a block are counted apart. A run that
// ends (the fire, the end of its stage) is followed by a new one from the
// same seed, and each repetition starts anew.
//
// The game's own work (the frame less the step) is broken down by part from
// the run's frame profile, switched on every other second: each part the run
// does gets a `<part>_ms` counter per frame, `rest_ms` is what no part claims
// (timers, actions, the character, the camera) and `profile_cost_ms` what the
// profile's clock reads add to a profiled frame (its scopes times two timed
// clock reads). `frame_ms`, `step_ms` and `own_ms` come from the frames
// without it.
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
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXFrameProfile.h"
#include "game/run/CMOXGameLayer.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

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
    // A player past the first hints: a new player's run would stop at its
    // first landing for them, and the frames measured would be of a paused run.
    for (const char* seen : ProfileKeys::FirstRunHints)
        eng::UserDefault::getInstance().setBoolForKey(seen, false);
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
    // Every other second is timed part by part; the frame and step figures come
    // from the frames between, so the profile's own clock reads stay out of them.
    double frameMs = 0, stepMs = 0, profiledFrameMs = 0, profiledStepMs = 0;
    long frames = 0, profiledFrames = 0, steadyFrames = 0, steadyAllocations = 0, blockFrames = 0, blockAllocations = 0,
         runs = 1;
    CMOXFrameProfile::reset();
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
        const long frame = frames + profiledFrames;
        if ((frame / 120) % 2)
            run->LeftControlButtonPressed();
        else
            run->RightControlButtonPressed();
        const bool profiled = (frame / 60) % 2 == 1;
        CMOXFrameProfile::setEnabled(profiled);
        long created = blocks ? blocks->getBlocksCreated() : 0;
        long before = bench::allocationCount();
        auto t0 = std::chrono::steady_clock::now();
        director->mainLoop(1.0f / 60);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        long allocations = bench::allocationCount() - before;
        if (profiled) {
            profiledFrameMs += ms;
            profiledStepMs += run->getLastStepMilliseconds();
            ++profiledFrames;
        } else {
            frameMs += ms;
            stepMs += run->getLastStepMilliseconds();
            ++frames;
        }
        if (blocks && blocks->getBlocksCreated() != created) {
            ++blockFrames;
            blockAllocations += allocations;
        } else {
            ++steadyFrames;
            steadyAllocations += allocations;
        }
    }
    CMOXFrameProfile::setEnabled(false);
    if (frames == 0 || profiledFrames == 0)
        return;
    const double n = static_cast<double>(frames);
    const double np = static_cast<double>(profiledFrames);
    state.counters["frame_ms"] = frameMs / n;
    state.counters["step_ms"] = stepMs / n;
    state.counters["own_ms"] = (frameMs - stepMs) / n;
    state.counters["own_over_step"] = stepMs > 0 ? (frameMs - stepMs) / stepMs : 0;
    // The game's own work of a profiled frame, part by part.
    double claimed = 0;
    for (int p = CMOXFrameProfile::Elements; p < CMOXFrameProfile::PartCount; ++p) {
        const auto part = static_cast<CMOXFrameProfile::Part>(p);
        if (CMOXFrameProfile::samples(part) == 0)
            continue; // a part this run does not have
        claimed += CMOXFrameProfile::milliseconds(part);
        state.counters[std::string(CMOXFrameProfile::nameOf(part)) + "_ms"] = CMOXFrameProfile::milliseconds(part) / np;
    }
    state.counters["rest_ms"] = (profiledFrameMs - profiledStepMs - claimed) / np;
    // Two clock reads per timed scope (the step's own time is read anyway).
    long scopes = 0;
    for (int p = CMOXFrameProfile::Elements; p < CMOXFrameProfile::PartCount; ++p)
        scopes += CMOXFrameProfile::samples(static_cast<CMOXFrameProfile::Part>(p));
    constexpr int kReads = 1 << 20;
    const auto r0 = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last = r0;
    for (int i = 0; i < kReads; ++i) {
        last = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(last);
    }
    const double readMs = std::chrono::duration<double, std::milli>(last - r0).count() / kReads;
    state.counters["profile_cost_ms"] = 2.0 * static_cast<double>(scopes) / np * readMs;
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
