// One frame of a scene of 2 000 nodes with running actions: the director's
// frame without a renderer (input, scheduler, actions, pool), and the draw
// traversal into a renderer that only counts. Heap allocations per
// steady-state frame are counted by replacing the global operator new.
#include "bench/AllocationCounter.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <new>

using namespace eng;

namespace {

// The counts fit the grids in buildScene: 40 groups fill 8 columns by 5 rows, and 49 leaves fill 7
// by 7.
constexpr int kGroups = 40;
constexpr int kPerGroup = 49; // 40 groups + 1 960 leaves = 2 000 nodes
constexpr float kDt = 1.0f / 60;

// A node with a per-frame update, as the game's elements have.
class Spinner : public LayerColor {
public:
    static Spinner* create(Color4B c) { return createAutoreleased<Spinner>(c); }
    bool init(Color4B c) { return initWithColor(c, 8, 8); }
    void update(float dt) override { m_phase += dt; }

private:
    float m_phase = 0;
};

Scene* buildScene()
{
    Scene* scene = Scene::create();
    for (int g = 0; g < kGroups; ++g) {
        Node* group = Node::create();
        // The last group, g = 39, lands at (630, 800).
        group->setPosition(float(g % 8) * 90.f, float(g / 8) * 200.f);
        group->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
        scene->addChild(group, g % 3);
        for (int i = 0; i < kPerGroup; ++i) {
            // The casts hold while the products stay within 255: the largest are 48 * 5 = 240 and
            // 39 * 6 = 234. More than 52 leaves or 43 groups would wrap the colour.
            Spinner* leaf = Spinner::create(Color4B(std::uint8_t(i * 5), 128, std::uint8_t(g * 6), 200));
            leaf->setPosition(float(i % 7) * 10.f, float(i / 7) * 10.f);
            // The two half-second moves cancel out, so a leaf swings around its place however long
            // the benchmark runs and never drifts away.
            leaf->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, Vec2(4, 0)), MoveBy::create(0.5f, Vec2(-4, 0)), nullptr)));
            // This picks i = 0, 4, ... 48, which is 13 leaves per group and 520 per-frame updates
            // in the whole scene.
            if (i % 4 == 0)
                leaf->scheduleUpdate();
            group->addChild(leaf, i % 5 - 2);
        }
    }
    return scene;
}

// Google Benchmark may call a benchmark function several times while it settles on an iteration
// count, so each call rebuilds the scene from a reset director.
void setUp()
{
    Director* d = Director::getInstance();
    d->reset();
    d->setFrameSize(600, 800);
    // Both sizes are 3:4 (600 / 768 = 800 / 1024 = 0.78125), so NoBorder has nothing to crop.
    d->setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
    // The 120 warm-up frames span about two seconds, roughly one turn of a group and two swings of
    // a leaf.
    d->runWithScene(buildScene());
    // Warm up: the scene enters, the pool lets go, vectors reach their size.
    for (int i = 0; i < 120; ++i)
        d->mainLoop(kDt);
}

void BM_MainLoopNoRenderer(benchmark::State& state)
{
    setUp();
    Director* d = Director::getInstance();
    // Read after setUp, so building and warming up the scene don't count towards allocs_per_frame.
    long before = bench::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        d->mainLoop(kDt);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::allocationCount() - before) / double(frames);
    state.counters["nodes"] = double(Node::getLiveNodeCount());
    d->reset();
}
BENCHMARK(BM_MainLoopNoRenderer)->Unit(benchmark::kMicrosecond);

void BM_VisitCountingRenderer(benchmark::State& state)
{
    setUp();
    Director* d = Director::getInstance();
    NullRenderer renderer(d->getFrameSize());
    Scene* scene = d->getRunningScene();
    long before = bench::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        renderer.beginFrame(Color4B(0, 0, 0, 255));
        // Visiting the scene directly leaves out mainLoop, so no time passes between iterations
        // and the same picture is traversed each time.
        scene->visit(renderer, AffineTransform::Identity, false);
        benchmark::DoNotOptimize(renderer.stats().triangles);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::allocationCount() - before) / double(frames);
    // Read once after the loop and not divided by frames, unlike the allocation count.
    state.counters["draw_calls"] = double(renderer.stats().drawCalls);
    d->reset();
}
BENCHMARK(BM_VisitCountingRenderer)->Unit(benchmark::kMicrosecond);

void BM_FullFrameCountingRenderer(benchmark::State& state)
{
    setUp();
    Director* d = Director::getInstance();
    NullRenderer renderer(d->getFrameSize());
    // The director gets the address of a local, so no frame may draw through it once this function
    // has returned.
    d->setRenderer(&renderer);
    long before = bench::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        d->mainLoop(kDt);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::allocationCount() - before) / double(frames);
    state.counters["draw_calls"] = double(renderer.stats().drawCalls);
    d->reset();
}
BENCHMARK(BM_FullFrameCountingRenderer)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
