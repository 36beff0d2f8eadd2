// Stepping the action manager: one frame of 2 000 nodes, each running a
// looping composite (moves, fades, an eased scale, a call-back) and a jump,
// and the cost of nodes that come and go with short effects every frame.
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <benchmark/benchmark.h>

using namespace eng;

namespace {

eng::Action* loopingComposite(int& calls)
{
    return RepeatForever::create(
        Sequence::create(Spawn::create(MoveBy::create(0.2f, {5, 0}), FadeTo::create(0.1f, 40), nullptr),
                         EaseElasticOut::create(ScaleTo::create(0.3f, 1.5f), 0.4f), DelayTime::create(0.05f),
                         CallFunc::create([&calls] { ++calls; }), MoveBy::create(0.2f, {-5, 0}), nullptr));
}

void BM_StepRunningActions(benchmark::State& state)
{
    AutoreleasePool pool;
    ActionManager& manager = *Director::getInstance()->getActionManager();
    RefPtr<Node> root = Node::create();
    root->onEnter();
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        Node* n = Node::create();
        root->addChild(n);
        n->runAction(loopingComposite(calls));
        n->runAction(RepeatForever::create(JumpBy::create(0.5f, {0, 0}, 10, 2)));
    }
    for (auto _ : state)
        manager.update(1.0f / 60.0f);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    root->onExit();
    root->cleanup();
    root = nullptr;
    Director::getInstance()->reset();
}
BENCHMARK(BM_StepRunningActions)->Arg(200)->Arg(2000);

// Every frame 20 short-lived effects start (a fade and a removal) on fresh
// nodes while 500 others keep running: the adding, finishing and tidying.
void BM_ShortEffectsComingAndGoing(benchmark::State& state)
{
    AutoreleasePool pool;
    ActionManager& manager = *Director::getInstance()->getActionManager();
    RefPtr<Node> root = Node::create();
    root->onEnter();
    int calls = 0;
    for (int i = 0; i < 500; ++i) {
        Node* n = Node::create();
        root->addChild(n);
        n->runAction(loopingComposite(calls));
    }
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            Node* n = Node::create();
            root->addChild(n);
            n->runAction(Sequence::create(FadeOut::create(0.05f), RemoveSelf::create(), nullptr));
        }
        manager.update(1.0f / 60.0f);
        pool.drain();
    }
    root->onExit();
    root->cleanup();
    root = nullptr;
    Director::getInstance()->reset();
}
BENCHMARK(BM_ShortEffectsComingAndGoing);

} // namespace

BENCHMARK_MAIN();
