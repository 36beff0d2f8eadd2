// The character and inventory tabs of the profile screen: from building a tab
// in a new scene to the end of its first drawn frame, with the off-screen SDL
// backend at 600 x 800 and the xhdpi pictures. Warm: the tab's sheets are
// loaded, as the main menu leaves them; cold: the sheets and the character
// pictures are read and decoded as part of the build.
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
#include "game/screens/CMOXCharacterInventory.h"
#include "game/screens/CMOXCharacterSelectLayer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

const char* const kSheets[] = {"user_interface/genericSprites.plist", "user_interface/menuSprites.plist",
                               "user_interface/stage/stageSprites.plist", "objects/in_game_items/itemSprites.plist",
                               "objects/gadgets/gadgetSprites.plist"};

void setup()
{
    static bench::ScreenBench s;
}

// A player some way in: Pipkin chosen, four gadgets owned, two slots filled.
void sampleProfile()
{
    using namespace ProfileKeys;
    auto& store = eng::UserDefault::getInstance();
    store.setIntegerForKey(TotalBobbinCoins, 6200);
    store.setIntegerForKey(Lasagnas, 350);
    store.setBoolForKey(IsPipkinUnlocked, true);
    store.setIntegerForKey(KeyOfCharacterSelected, CharacterPipkin);
    for (int g : {GadgetLottoTicket, GadgetSneakers1, GadgetHamsterBall, GadgetJetpack})
        store.setIntegerForKey(GadgetLevelKeys[g], 1);
    store.setBoolForKey(KeyOfUnlockedGadget2, true);
    store.setIntegerForKey(Gadget1, GadgetSneakers1);
    store.setIntegerForKey(Gadget2, GadgetJetpack);
}

template <class Tab> void firstFrame(benchmark::State& state, bool cold)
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
            d->replaceScene(eng::Scene::create());
            d->mainLoop(1.0f / 60);
            for (const char* sheet : kSheets)
                frames.removeSpriteFramesFromFile(sheet);
            eng::TextureCache::getInstance().removeUnusedTextures();
        }
        eng::AutoreleasePool::current().drain();
        state.ResumeTiming();
        Tab* tab = Tab::create();
        eng::Scene* scene = eng::Scene::create();
        if (!tab || !scene) {
            state.SkipWithError("the tab could not be built (no asset tree?)");
            return;
        }
        scene->addChild(tab);
        d->replaceScene(scene);
        d->mainLoop(1.0f / 60);
        if (d->getRunningScene() != scene) {
            state.SkipWithError("the frame did not show the tab");
            return;
        }
    }
}

void CharacterTabFirstFrameWarm(benchmark::State& state)
{
    firstFrame<CMOXCharacterSelectLayer>(state, false);
}
BENCHMARK(CharacterTabFirstFrameWarm)->Unit(benchmark::kMillisecond);

void CharacterTabFirstFrameCold(benchmark::State& state)
{
    firstFrame<CMOXCharacterSelectLayer>(state, true);
}
BENCHMARK(CharacterTabFirstFrameCold)->Unit(benchmark::kMillisecond);

void InventoryTabFirstFrameWarm(benchmark::State& state)
{
    firstFrame<CMOXCharacterInventory>(state, false);
}
BENCHMARK(InventoryTabFirstFrameWarm)->Unit(benchmark::kMillisecond);

void InventoryTabFirstFrameCold(benchmark::State& state)
{
    firstFrame<CMOXCharacterInventory>(state, true);
}
BENCHMARK(InventoryTabFirstFrameCold)->Unit(benchmark::kMillisecond);

// One sheet read and decoded: what a cold tab spends its time on.
void SheetLoad(benchmark::State& state)
{
    setup();
    auto& frames = eng::SpriteFrameCache::getInstance();
    const char* sheet = kSheets[state.range(0)];
    state.SetLabel(sheet);
    for (auto _ : state) {
        state.PauseTiming();
        frames.removeSpriteFramesFromFile(sheet);
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::getInstance().removeUnusedTextures();
        state.ResumeTiming();
        frames.addSpriteFramesWithFile(sheet);
    }
}
BENCHMARK(SheetLoad)->DenseRange(0, std::size(kSheets) - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
