// The mission list and the daily-challenge overview: from building each to
// the end of its first drawn frame, with the off-screen SDL backend at
// 600 x 800 and the xhdpi pictures. Warm: the menus' sheets are loaded, as
// the main menu leaves them; cold: the sheets are read and decoded as part of
// opening the screen.
#include "bench/ScreenBench.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/screens/CMOXDailyChallange.h"
#include "game/screens/CMOXMissionScene.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// What the menus leave loaded when these screens open.
const char* const kSheets[] = {
    "user_interface/genericSprites.plist",     "user_interface/missions/missionSprites.plist",
    "objects/in_game_items/itemSprites.plist", "objects/gadgets/gadgetSprites.plist",
    "user_interface/menuSprites.plist",        "objects/food/foodSprites.plist"};

void setup()
{
    static bench::ScreenBench s([] {
        // The mission list and the day's challenge, as a launch prepares them.
        CMOXMissionManager::sharedManager();
        CMOXDailyChallengeHandler::SharedHandler();
    });
}

template <eng::Scene* (*Build)()> void firstFrame(benchmark::State& state, bool cold)
{
    setup();
    eng::Director* d = eng::Director::getInstance();
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets)
        frames.addSpriteFramesWithFile(sheet);
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) {
            for (const char* sheet : kSheets)
                frames.removeSpriteFramesFromFile(sheet);
            eng::TextureCache::getInstance().removeUnusedTextures();
        }
        eng::AutoreleasePool::current().drain();
        state.ResumeTiming();
        if (cold)
            for (const char* sheet : kSheets)
                frames.addSpriteFramesWithFile(sheet);
        eng::Scene* scene = Build();
        if (!scene) {
            state.SkipWithError("the screen could not be built (no asset tree?)");
            return;
        }
        d->replaceScene(scene);
        d->mainLoop(1.0f / 60);
        if (d->getRunningScene() != scene) {
            state.SkipWithError("the frame did not show the screen");
            return;
        }
    }
}

void MissionsFirstFrameWarm(benchmark::State& state)
{
    firstFrame<CMOXMissionScene::GetScene>(state, false);
}
BENCHMARK(MissionsFirstFrameWarm)->Unit(benchmark::kMillisecond);

void MissionsFirstFrameCold(benchmark::State& state)
{
    firstFrame<CMOXMissionScene::GetScene>(state, true);
}
BENCHMARK(MissionsFirstFrameCold)->Unit(benchmark::kMillisecond);

void DailyChallengeFirstFrameWarm(benchmark::State& state)
{
    firstFrame<CMOXDailyChallange::GetScene>(state, false);
}
BENCHMARK(DailyChallengeFirstFrameWarm)->Unit(benchmark::kMillisecond);

void DailyChallengeFirstFrameCold(benchmark::State& state)
{
    firstFrame<CMOXDailyChallange::GetScene>(state, true);
}
BENCHMARK(DailyChallengeFirstFrameCold)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
