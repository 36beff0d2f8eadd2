// What the HUD costs a run: the same seeded Arcade run framed (update and
// draw into an off-screen surface) with its HUD and with the HUD taken away,
// each frame timed, with the median and 99th percentile of both; with the HUD
// on, steady frames (no block made) are told apart by whether a number of the
// HUD changed, each kind with its median time, its operator-new allocations
// and its C-heap blocks (the font libraries' included); and the time from the
// pause request to the first drawn frame of the pause screen.
//
//   build/release/bench/hud_frame
// Needs the generated assets ($MUNGO_ASSETS or the build's assets/).
#include "bench/AllocationCounter.h"
#include "bench/MallocCounter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/SdlRenderer.h"
#include "game/app/AppDelegate.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "game/screens/CMOXPauseScreen.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

AppDelegate g_app;
std::unique_ptr<eng::SdlRenderer> g_renderer;

bool bootEngine()
{
    const char* env = std::getenv("MUNGO_ASSETS");
    std::string assets = env && *env ? env : MUNGO_BENCH_ASSETS;
    if (!std::filesystem::is_directory(assets))
        return false;
    std::string dir = (std::filesystem::temp_directory_path() / "mungo-bench-hud-profile").string();
    std::filesystem::create_directories(dir);
    auto& files = eng::FileUtils::getInstance();
    files.setAssetRoots({assets});
    files.setWritablePath(dir + "/");
    eng::UserDefault::getInstance().open(dir + "/UserDefault.xml");
    // A player past the first hints: a new player's run would stop at its
    // first landing for them.
    for (const char* seen : ProfileKeys::FirstRunHints)
        eng::UserDefault::getInstance().setBoolForKey(seen, false);
    eng::Clock::setFixed(1767268800);
    eng::DeviceInfo::current().densityDpi = 320;
    g_renderer = eng::SdlRenderer::createOffscreen(768, 1024);
    if (!g_renderer)
        return false;
    auto* director = eng::Director::getInstance();
    director->setFrameSize(768, 1024);
    director->setRenderer(g_renderer.get());
    if (auto* silent = eng::AudioEngine::getInstance().getSilentBackend())
        silent->setRecording(false);
    eng::Application::getInstance().setDelegate(&g_app);
    return eng::Application::getInstance().didFinishLaunching();
}

bool booted()
{
    static bool ok = bootEngine();
    return ok;
}

// A new Arcade run from the same seed, two seconds in.
CMOXGameLayer* startRun(bool withHud)
{
    eng::Random48::shared().srand48(7);
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeArcade);
    m->setArcadeTheme(ThemePirate);
    m->setCheckPointType(1);
    m->loadGame();
    auto* director = eng::Director::getInstance();
    director->mainLoop(1.0f / 60); // the run's scene on screen
    if (!withHud) {
        if (eng::Layer* hud = m->getHudLayer())
            hud->removeFromParent();
        m->DestroyHUDLayer();
    }
    for (int i = 0; i < 120; ++i)
        director->mainLoop(1.0f / 60);
    return m->getGameLayer();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void RunFrame(benchmark::State& state, bool withHud)
{
    CMOXGameLayer* run = booted() ? startRun(withHud) : nullptr;
    if (!run) {
        state.SkipWithError("no asset tree (set MUNGO_ASSETS) or no off-screen surface");
        return;
    }
    auto* director = eng::Director::getInstance();
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
    std::vector<double> steadyMs, textMs;
    steadyMs.reserve(frameMs.capacity());
    textMs.reserve(frameMs.capacity());
    long frames = 0, steadyFrames = 0, steadyAllocations = 0, textFrames = 0, textAllocations = 0;
    long steadyMallocs = 0, textMallocs = 0;
    auto* hud = dynamic_cast<CMOXGameHudLayer*>(CMOXGameManager::sharedGameManager()->getHudLayer());
    for (auto _ : state) {
        if (run->hasEnded()) {
            state.PauseTiming();
            run = startRun(withHud);
            hud = dynamic_cast<CMOXGameHudLayer*>(CMOXGameManager::sharedGameManager()->getHudLayer());
            state.ResumeTiming();
            if (!run) {
                state.SkipWithError("the run could not be started again");
                break;
            }
        }
        if ((frames / 120) % 2)
            run->LeftControlButtonPressed();
        else
            run->RightControlButtonPressed();
        CMOXBlockLayer* blocks = run->getBlockLayer();
        const long created = blocks ? blocks->getBlocksCreated() : 0;
        // The numbers on show (short: no allocation to copy them).
        const std::string distance = hud ? hud->getDistanceLabel()->getString() : std::string();
        const std::string cookies = hud ? hud->getCookieLabel()->getString() : std::string();
        const long before = bench::allocationCount(), mallocsBefore = bench::mallocCount();
        const auto t0 = std::chrono::steady_clock::now();
        director->mainLoop(1.0f / 60);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const long allocations = bench::allocationCount() - before, mallocs = bench::mallocCount() - mallocsBefore;
        frameMs.push_back(ms);
        ++frames;
        if (blocks && blocks->getBlocksCreated() != created)
            continue;
        if (hud &&
            (hud->getDistanceLabel()->getString() != distance || hud->getCookieLabel()->getString() != cookies)) {
            // A new number: its label alone is drawn again.
            ++textFrames;
            textAllocations += allocations;
            textMallocs += mallocs;
            textMs.push_back(ms);
        } else {
            ++steadyFrames;
            steadyAllocations += allocations;
            steadyMallocs += mallocs;
            steadyMs.push_back(ms);
        }
    }
    state.counters["median_ms"] = percentile(frameMs, 0.5);
    state.counters["p99_ms"] = percentile(frameMs, 0.99);
    state.counters["allocs_per_steady_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0;
    state.counters["new_number_frames"] = static_cast<double>(textFrames);
    state.counters["allocs_per_new_number_frame"] =
        textFrames ? static_cast<double>(textAllocations) / static_cast<double>(textFrames) : 0;
    if (withHud) {
        state.counters["mallocs_per_steady_frame"] =
            steadyFrames ? static_cast<double>(steadyMallocs) / static_cast<double>(steadyFrames) : 0;
        state.counters["mallocs_per_new_number_frame"] =
            textFrames ? static_cast<double>(textMallocs) / static_cast<double>(textFrames) : 0;
        state.counters["steady_median_ms"] = percentile(steadyMs, 0.5);
        state.counters["new_number_median_ms"] = percentile(textMs, 0.5);
    }
}

void RunFrameWithHud(benchmark::State& state)
{
    RunFrame(state, true);
}
void RunFrameWithoutHud(benchmark::State& state)
{
    RunFrame(state, false);
}
BENCHMARK(RunFrameWithHud)->Iterations(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RunFrameWithoutHud)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// A new distance and a new cookie count written into the HUD of a run, as a
// frame where both change does before it draws: the formatting, the layout
// and rendering of the four labels (numbers and shadows) and what they hand
// to the renderer. The numbers keep their length, as they mostly do in a run.
void HudNumbersChange(benchmark::State& state)
{
    CMOXGameLayer* run = booted() ? startRun(true) : nullptr;
    auto* hud = dynamic_cast<CMOXGameHudLayer*>(CMOXGameManager::sharedGameManager()->getHudLayer());
    if (!run || !hud) {
        state.SkipWithError("no asset tree (set MUNGO_ASSETS) or no HUD");
        return;
    }
    int value = 1000;
    auto write = [&] {
        hud->SetDistance(value);
        hud->SetCoins(value / 7);
        value = value < 9999 ? value + 1 : 1000;
        eng::AutoreleasePool::current().drain(); // as the frame's end does
    };
    for (int i = 0; i < 200; ++i)
        write();
    long writes = 0;
    const long allocationsBefore = bench::allocationCount(), mallocsBefore = bench::mallocCount();
    for (auto _ : state) {
        write();
        ++writes;
    }
    state.counters["allocs_per_change"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) / static_cast<double>(writes);
    state.counters["mallocs_per_change"] =
        static_cast<double>(bench::mallocCount() - mallocsBefore) / static_cast<double>(writes);
}
BENCHMARK(HudNumbersChange)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// From the pause request to the end of the first frame that draws the pause screen.
void PauseScreenFirstFrame(benchmark::State& state)
{
    CMOXGameLayer* run = booted() ? startRun(true) : nullptr;
    auto* hud = dynamic_cast<CMOXGameHudLayer*>(CMOXGameManager::sharedGameManager()->getHudLayer());
    if (!run || !hud) {
        state.SkipWithError("no asset tree (set MUNGO_ASSETS) or no HUD");
        return;
    }
    auto* director = eng::Director::getInstance();
    for (auto _ : state) {
        hud->PlayPauseGame();
        director->mainLoop(1.0f / 60);
        state.PauseTiming();
        if (CMOXPauseScreen* screen = hud->getPauseScreen())
            screen->ResumeCallback(nullptr);
        for (int i = 0; i < 240 && hud->isCountingDown(); ++i)
            director->mainLoop(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(PauseScreenFirstFrame)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
