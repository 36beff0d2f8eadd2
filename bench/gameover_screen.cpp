// The game-over screen: from building it to the end of its first drawn frame,
// with the off-screen SDL backend at 600 x 800 and the xhdpi pictures. Warm:
// its sheets are loaded, as the end of a run leaves them; cold: the sheets
// are read and decoded as part of the build.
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
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/screens/CMOXGameOverScene.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// One list serves both the loading before the loop and the dropping in cold runs, so the two
// cannot drift apart.
const char* const kSheets[] = {"user_interface/game_over/gameoverSprites.plist", "user_interface/menuSprites.plist",
                               "user_interface/genericSprites.plist", "user_interface/game_play/gameplaySprites.plist",
                               "objects/in_game_items/itemSprites.plist"};

void setup()
{
    // Being a function-local static, the bench world is built by the first call, shared by both
    // benchmarks and torn down at program exit. The mode is set before the first scene runs.
    static bench::ScreenBench s([] { CMOXGameManager::sharedGameManager()->setGameMode(GameModeEndless); });
}

// Called before each build, so that every screen starts from the same stored results, whatever the
// one before it left there.
void sampleRun()
{
    auto& store = eng::UserDefault::getInstance();
    store.setIntegerForKey(ProfileKeys::CurrentDistance, 1234);
    store.setIntegerForKey(ProfileKeys::CurrentLasagnas, 5);
    store.setIntegerForKey(ProfileKeys::KeyOfCurrentScore, 12440);
    store.setIntegerForKey(ProfileKeys::KeyOfGameSessions, 0);
}

void firstFrame(benchmark::State& state, bool cold)
{
    setup();
    eng::Director* d = eng::Director::getInstance();
    auto& frames = eng::SpriteFrameCache::getInstance();
    // Loaded outside the timed loop, so that even the first warm iteration finds its sheets ready.
    for (const char* sheet : kSheets)
        frames.addSpriteFramesWithFile(sheet);
    for (auto _ : state) {
        state.PauseTiming();
        sampleRun();
        if (cold) {
            for (const char* sheet : kSheets)
                frames.removeSpriteFramesFromFile(sheet);
            eng::TextureCache::getInstance().removeUnusedTextures();
        }
        // Drained while the clock is stopped; otherwise freeing the previous iteration's
        // autoreleased objects would count towards this one.
        eng::AutoreleasePool::current().drain();
        state.ResumeTiming();
        eng::Scene* scene = CMOXGameOverScene::GetScene();
        if (!scene) {
            // After SkipWithError the loop has to be left at once, hence the return here and
            // below.
            state.SkipWithError("the game-over screen could not be built (no asset tree?)");
            return;
        }
        d->replaceScene(scene);
        d->mainLoop(1.0f / 60);
        // Guards the measurement: a frame that left another scene running would give a time for
        // the wrong work.
        if (d->getRunningScene() != scene) {
            state.SkipWithError("the frame did not show the screen");
            return;
        }
    }
}

void GameOverFirstFrameWarm(benchmark::State& state)
{
    firstFrame(state, false);
}
BENCHMARK(GameOverFirstFrameWarm)->Unit(benchmark::kMillisecond);

void GameOverFirstFrameCold(benchmark::State& state)
{
    firstFrame(state, true);
}
// With no fixed iteration count, the library repeats the loop until its minimum time is reached;
// paused stretches do not count towards it.
BENCHMARK(GameOverFirstFrameCold)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
