// The character's own share of a frame: after a world step, its position
// update and its motion and animation rules, for a Mungo that walks back and
// forth on a wide platform, turns, wraps around the screen edges and is lifted
// up again every two seconds to fall and land. Measured beside the world step
// of the same small world, with the heap allocations per frame counted by
// replacing the global operator new.
//
//   build/<dir>/bench/character_frame [--benchmark_min_time=5]
// Needs the generated assets ($MUNGO_ASSETS or the build's assets/).
#include "bench/AllocationCounter.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/character/CMOXCharacters.h"
#include "game/elements/CMOXPlatform.h"
#include "game/elements/CMOXTile.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

namespace {

// A Mungo in the benchmark's own world (there is no run controller here).
class BenchMungo : public CMOXMungoCharacter {
public:
    explicit BenchMungo(b2World* w) { world = w; }
};

void CharacterFrame(benchmark::State& state)
{
    const char* env = std::getenv("MUNGO_ASSETS");
    const std::string assets = env && *env ? env : MUNGO_BENCH_ASSETS;
    if (!std::filesystem::is_directory(assets + "/xhdpi/characters")) {
        state.SkipWithError("no asset tree (set MUNGO_ASSETS)");
        return;
    }
    eng::FileUtils::getInstance().setAssetRoots({assets});
    eng::FileUtils::getInstance().setSearchPaths({"xhdpi"});
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize(768, 1024);
    CMOXGameManager::sharedGameManager()->setTileSize({76.8f, 76.8f});

    b2World world(b2Vec2(0, -10));
    // One platform across the whole width (and past it), as a tile of a plain platform.
    b2BodyDef def;
    def.position.Set(384 / PTM, 200 / PTM);
    b2Body* ground = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(600 / PTM, 20 / PTM);
    ground->CreateFixture(&box, 0);
    eng::RefPtr<CMOXTile> tile = CMOXTile::create(nullptr, ground);
    eng::RefPtr<CMOXPlatform> platform = CMOXPlatform::create();
    tile->setPlatform(platform.get());

    auto* character = new BenchMungo(&world);
    if (!character->initWithSpriteAndBody(nullptr, nullptr)) {
        character->release();
        state.SkipWithError("the character could not be built");
        return;
    }
    character->setAcceleroPower(42);
    // The sprite lives in a running node, as in the block layer of a run, so
    // that its animations play.
    eng::RefPtr<eng::Node> layer = eng::Node::create();
    layer->onEnter();
    layer->addChild(character->getElementSprite(), 20);
    b2Body* body = character->getElementBody();
    eng::ActionManager* actions = director->getActionManager();

    const float dt = 1.0f / 60;
    double frameMs = 0, stepMs = 0;
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        // Steer like a player: a change of direction every second; every two
        // seconds the character is lifted to fall and land again.
        const float input = (frames / 60) % 2 ? -3.9f : 3.9f;
        if (frames % 120 == 0)
            body->SetTransform(b2Vec2(body->GetPosition().x, 700 / PTM), 0);
        const long before = bench::allocationCount();
        auto t0 = std::chrono::steady_clock::now();
        world.Step(dt, 8, 1);
        auto t1 = std::chrono::steady_clock::now();
        character->setDeltaTime(dt);
        character->updatePositions();
        character->ApplyDirectionAndMotion(input);
        actions->update(dt);
        auto t2 = std::chrono::steady_clock::now();
        if (frames >= 240) // the first frames start every action once
            allocations += bench::allocationCount() - before;
        stepMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        frameMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++frames;
    }
    state.counters["character_ms"] = frameMs / static_cast<double>(frames);
    state.counters["step_ms"] = stepMs / static_cast<double>(frames);
    state.counters["character_over_step"] = stepMs > 0 ? frameMs / stepMs : 0;
    state.counters["allocs_per_frame"] =
        frames > 240 ? static_cast<double>(allocations) / static_cast<double>(frames - 240) : 0;
    layer->removeAllChildren();
    layer->onExit();
    character->release();
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
}
BENCHMARK(CharacterFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
