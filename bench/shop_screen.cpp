// The shop: from building it (on its gadget or its booster tab) to the end of
// its first drawn frame, with the off-screen SDL backend at 600 x 800 and the
// xhdpi pictures. Warm: its sheets are loaded, as a screen before it leaves
// them; cold: the sheets are read and decoded as part of the build.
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
#include "game/screens/CMOXShopScene.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

const char* const kSheets[] = {"user_interface/genericSprites.plist", "objects/gadgets/gadgetSprites.plist",
                               "objects/in_game_items/itemSprites.plist",
                               "user_interface/game_play/gameplaySprites.plist"};

void setup()
{
    static bench::ScreenBench s;
}

void sampleProfile()
{
    auto& store = eng::UserDefault::getInstance();
    store.setIntegerForKey(ProfileKeys::TotalBobbinCoins, 2400);
    store.setIntegerForKey(ProfileKeys::GadgetLevelKeys[GadgetSneakers1], 1);
}

void firstFrame(benchmark::State& state, bool boosters, bool cold)
{
    setup();
    eng::Director* d = eng::Director::getInstance();
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets)
        frames.addSpriteFramesWithFile(sheet);
    for (auto _ : state) {
        state.PauseTiming();
        sampleProfile();
        if (cold) {
            for (const char* sheet : kSheets)
                frames.removeSpriteFramesFromFile(sheet);
            eng::TextureCache::getInstance().removeUnusedTextures();
        }
        eng::AutoreleasePool::current().drain();
        state.ResumeTiming();
        eng::Scene* scene = boosters ? CMOXShopScene::GetBoostersTab() : CMOXShopScene::GetScene();
        if (!scene) {
            state.SkipWithError("the shop could not be built (no asset tree?)");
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

void ShopGadgetsFirstFrameWarm(benchmark::State& state)
{
    firstFrame(state, false, false);
}
BENCHMARK(ShopGadgetsFirstFrameWarm)->Unit(benchmark::kMillisecond);

void ShopGadgetsFirstFrameCold(benchmark::State& state)
{
    firstFrame(state, false, true);
}
BENCHMARK(ShopGadgetsFirstFrameCold)->Unit(benchmark::kMillisecond);

void ShopBoostersFirstFrameWarm(benchmark::State& state)
{
    firstFrame(state, true, false);
}
BENCHMARK(ShopBoostersFirstFrameWarm)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
