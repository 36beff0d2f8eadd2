/*
 * Steps the director's action manager by hand and checks what is left after actions, nodes and
 * call-backs have changed one another in the middle of a pass. An interval action's first step
 * only records its start state, so progress runs one step behind: a one-second move by 100 stands
 * at 50 after three steps of 0.25. Tests that count live objects create them inside an inner
 * AutoreleasePool, so that once it closes only the tree, the actions or the test's own references
 * keep them alive. One test goes through the director's main loop instead.
 */
#include "ActionFixture.h"
#include "tests/support/AllocationCounter.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Scene.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

using ActionManagerTest = ActionFixture;

// An object with member call-backs, counting how many exist.
struct Listener : Ref {
    static int alive;
    static int calls;
    Listener() { ++alive; }
    ~Listener() override { --alive; }
    bool init() { return true; }
    static Listener* create() { return createAutoreleased<Listener>(); }
    void hit() { ++calls; }
};
int Listener::alive = 0;
int Listener::calls = 0;

} // namespace

TEST_F(ActionManagerTest, RemoveSelfTakesTheNodeOutAndFreesItAfterTheStep)
{
    bool ranAfterRemoval = false;
    Node* child = nullptr;
    {
        AutoreleasePool pool; // after this only the tree owns the child
        child = addNode();
        child->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), RemoveSelf::create(),
                                          CallFuncN::create([&](Node* n) { ranAfterRemoval = n == child; }), nullptr));
    }
    const long before = Node::getLiveNodeCount();
    // The steps bring the move to 0, 0.25 and 0.5 s, so in the third one the move ends and
    // RemoveSelf and the call-back run straight after it. The call-back still gets the node, which
    // must therefore outlive its own removal until the step is over.
    step(0.25f, 3);
    EXPECT_TRUE(ranAfterRemoval);
    EXPECT_EQ(m_root->getChildrenCount(), 0u);
    EXPECT_EQ(Node::getLiveNodeCount(), before - 1);
    EXPECT_EQ(manager().getNumberOfTargets(), 0u);
}

TEST_F(ActionManagerTest, CallBackThatRemovesItsNodeStopsTheNodesOtherActions)
{
    int ticks = 0;
    Node* doomed = nullptr;
    Node* bystander = nullptr;
    {
        AutoreleasePool pool;
        doomed = addNode();
        bystander = addNode();
        // Added before the repeat, so it is stepped first: in the second step the delay ends and
        // the node is removed while its repeat still waits in the same pass.
        doomed->runAction(Sequence::create(
            DelayTime::create(0.25f), CallFunc::create([&] { doomed->removeFromParentAndCleanup(true); }), nullptr));
        doomed->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++ticks; }), nullptr)));
        bystander->runAction(MoveBy::create(1.0f, {100, 0}));
    }
    const long before = Node::getLiveNodeCount();
    step(0.25f); // the repeat ticks once
    step(0.25f); // the node goes before its repeat's turn
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(Node::getLiveNodeCount(), before - 1);
    step(0.25f, 3);
    EXPECT_EQ(ticks, 1);
    EXPECT_FLOAT_EQ(bystander->getPositionX(), 100.0f);
}

TEST_F(ActionManagerTest, CallBacksMayRemoveActionsAndTargetsAnywhereInThePass)
{
    Node* first = addNode();
    Node* second = addNode();
    Node* third = addNode();
    Action* firstMove = first->runAction(MoveBy::create(1.0f, {100, 0}));
    Action* secondFade = nullptr;
    // The second node's call-back stops an action of the node stepped before
    // it, its own next action, and every action of the node after it.
    second->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
                                           first->stopAction(firstMove);
                                           second->stopAction(secondFade);
                                           third->stopAllActions();
                                       }),
                                       nullptr));
    secondFade = second->runAction(FadeOut::create(1.0f));
    third->runAction(RotateBy::create(1.0f, 90));
    third->runAction(ScaleTo::create(1.0f, 3));
    EXPECT_EQ(manager().getNumberOfTargets(), 3u);

    step(0.25f, 2);
    // The first node had already moved in the second step, 0.25 s for 25 units, when the call-back
    // stopped it. The fade and the third node's actions had only their start step, so opacity,
    // rotation and scale are untouched.
    EXPECT_FLOAT_EQ(first->getPositionX(), 25.0f);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(third->getRotation(), 0.0f);
    EXPECT_EQ(manager().getNumberOfTargets(), 0u);
    step(0.25f, 4);
    EXPECT_FLOAT_EQ(first->getPositionX(), 25.0f);
    EXPECT_EQ(third->getScaleX(), 1.0f);
}

TEST_F(ActionManagerTest, StoppingEverythingFromInsideASequenceEndsIt)
{
    Node* n = addNode();
    // The call-back takes away the very sequence that is running it, so the move that follows must
    // not start, although the sequence would otherwise go on to it.
    n->runAction(
        Sequence::create(CallFunc::create([&] { n->stopAllActions(); }), MoveBy::create(1.0f, {100, 0}), nullptr));
    step(0.25f, 5);
    EXPECT_EQ(n->getPositionX(), 0.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsStartedDuringThePassTakeTheirFirstStepNextFrame)
{
    Node* early = addNode();
    Node* starter = addNode();
    Node* late = addNode();
    // Targets already stepped in this pass and targets still to come.
    early->runAction(DelayTime::create(10));
    late->runAction(DelayTime::create(10));
    starter->runAction(CallFunc::create([&] {
        early->runAction(MoveBy::create(1.0f, {100, 0}));
        late->runAction(MoveBy::create(1.0f, {100, 0}));
    }));
    step(0.25f); // the call-back
    step(0.25f); // first steps: start state only
    step(0.25f);
    // A start step and one of 0.25 s make 25. Had the new moves been stepped in the pass that
    // added them, they would stand at 50 by now.
    EXPECT_FLOAT_EQ(early->getPositionX(), 25.0f);
    EXPECT_FLOAT_EQ(late->getPositionX(), 25.0f);
}

TEST_F(ActionManagerTest, MemberCallBacksKeepTheirObjectForTheActionsLife)
{
    Node* n = addNode();
    Listener* listener = nullptr;
    {
        AutoreleasePool pool;
        listener = Listener::create();
        n->runAction(Sequence::create(DelayTime::create(0.5f),
                                      CallFunc::create(listener, callfunc_selector(Listener::hit)), nullptr));
    }
    // The pool has dropped the creator's reference, so the listener lives only because the
    // call-back action holds it.
    EXPECT_EQ(Listener::alive, 1);
    step(0.25f, 2);
    EXPECT_EQ(Listener::calls, 0);
    step(0.25f);
    EXPECT_EQ(Listener::calls, 1);
    EXPECT_EQ(Listener::alive, 0); // released with the action
}

TEST_F(ActionManagerTest, PausedTargetsHoldStillAndResumeWhereTheyStopped)
{
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    parent->runAction(MoveBy::create(1.0f, {100, 0}));
    child->runAction(RotateBy::create(1.0f, 100));
    step(0.25f, 3);
    parent->pauseSchedulerAndActionsRecursive();
    EXPECT_TRUE(manager().isTargetPaused(child));
    step(0.25f, 4);
    EXPECT_FLOAT_EQ(parent->getPositionX(), 50.0f);
    EXPECT_FLOAT_EQ(child->getRotation(), 50.0f);
    parent->resumeSchedulerAndActionsRecursive();
    step(0.25f);
    EXPECT_FLOAT_EQ(parent->getPositionX(), 75.0f);
    EXPECT_FLOAT_EQ(child->getRotation(), 75.0f);

    // A node off the running tree keeps its actions waiting until it enters.
    RefPtr<Node> loose = Node::create();
    loose->runAction(MoveBy::create(0.25f, {10, 0}));
    step(0.25f, 3);
    EXPECT_EQ(loose->getPositionX(), 0.0f);
    m_root->addChild(loose);
    step(0.25f, 2);
    EXPECT_EQ(loose->getPositionX(), 10.0f);

    // Every running target at once, for the director's pause.
    Node* mover = addNode();
    mover->runAction(MoveBy::create(1.0f, {100, 0}));
    // The earlier move and rotation had 0.25 s left and ran out during the five steps since, and
    // the loose node's move is done too, so the mover is the one target to be paused.
    auto paused = manager().pauseAllRunningActions();
    EXPECT_EQ(paused, std::vector<Node*>{mover});
    step(0.25f, 3);
    EXPECT_EQ(mover->getPositionX(), 0.0f);
    manager().resumeTargets(paused);
    step(0.25f, 2);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 25.0f);
}

TEST_F(ActionManagerTest, BadFrameTimesCountAsNoTime)
{
    Node* n = addNode();
    n->runAction(MoveBy::create(1.0f, {100, 0}));
    step(0.25f, 2);
    // Neither frame may touch the elapsed time: a NaN once added would stay in every later sum,
    // and a negative step would run the move backwards. The three good steps afterwards still
    // complete the full second.
    step(std::nanf(""));
    step(-5.0f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25.0f);
    step(0.25f, 3);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.0f);
}

TEST_F(ActionManagerTest, TagsFindAndStopActions)
{
    Node* n = addNode();
    auto* fade = FadeOut::create(1.0f);
    fade->setTag(275);
    auto* move = MoveBy::create(1.0f, {100, 0});
    move->setTag(275);
    n->runAction(fade);
    n->runAction(move);
    n->runAction(RotateBy::create(1.0f, 10));
    // Tags need not be unique: lookup and stopActionByTag take the action added first, so the move
    // turns up once the fade is gone. removeAllActionsByTag clears the remaining match and leaves
    // the untagged rotation.
    EXPECT_EQ(n->getActionByTag(275), fade);
    EXPECT_EQ(n->getActionByTag(9), nullptr);
    n->stopActionByTag(275);
    EXPECT_EQ(n->getActionByTag(275), move);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    manager().removeAllActionsByTag(275, n);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);

    // One action object runs on one node at a time.
    LogCapture log;
    Node* other = addNode();
    Action* rotate = RotateBy::create(1, 1);
    n->runAction(rotate);
    n->runAction(rotate);
    other->runAction(rotate);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(log.count("already runs"), 2u);
}

TEST_F(ActionManagerTest, TheDirectorStepsActionsEachFrameUnlessPaused)
{
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.0f, {100, 0}));
    director->runWithScene(scene);
    director->mainLoop(0.25f);
    director->mainLoop(0.25f);
    director->mainLoop(0.25f);
    // Only a positive value is checked, so the test does not depend on how many of the three
    // frames go to entering the scene.
    const float x = n->getPositionX();
    EXPECT_GT(x, 0.0f);
    director->pause();
    director->mainLoop(0.25f);
    EXPECT_EQ(n->getPositionX(), x);
    director->resume();
    for (int i = 0; i < 6; ++i)
        director->mainLoop(0.25f);
    EXPECT_EQ(n->getPositionX(), 100.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, SteppingAllocatesNothing)
{
    int calls = 0;
    for (int i = 0; i < 50; ++i) {
        Node* n = addNode({float(i), 0});
        // One round lasts 0.65 s: 0.2 for the longer half of the spawn, 0.3 for the eased scale,
        // 0.05 for the delay, nothing for the call-back and two turns of 0.05.
        n->runAction(RepeatForever::create(Sequence::create(
            Spawn::create(MoveBy::create(0.2f, {5, 0}), FadeTo::create(0.1f, 40), nullptr),
            EaseElasticOut::create(ScaleTo::create(0.3f, 1.5f), 0.4f), DelayTime::create(0.05f),
            CallFunc::create([&calls] { ++calls; }), Repeat::create(RotateBy::create(0.05f, 3), 2), nullptr)));
        n->runAction(RepeatForever::create(JumpBy::create(0.5f, {0, 0}, 10, 2)));
    }
    // The start steps of the outer actions fall outside the count. After 0.15 s the sequence is
    // still in its spawn, so the ease, delay, call-back and inner repeat begin inside the counted
    // part.
    step(1.0f / 60.0f, 10);
    long allocations = 0;
    {
        AllocationCounter counter;
        step(1.0f / 60.0f, 200);
        // 0.7 s is longer than a round and than the 0.5 s jump, so a single frame has to run
        // through the end of a repeat and into the next turn.
        step(0.7f, 3); // long frames too
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(calls, 50 * 5);
}

// Call-backs that stop, start, pause and remove things at random, on their own
// node and on others, while nodes are dropped by everything but the manager:
// the sanitizers and the final node count catch any slip in the bookkeeping.
TEST_F(ActionManagerTest, RandomChangesFromInsideCallBacksKeepTheBookkeepingSound)
{
    const long baseline = Node::getLiveNodeCount();
    Random48 random(20261223);
    // Gives 0 to n - 1. n must not be zero, which is why picks from the node list come after a
    // check that it isn't empty.
    auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random.lrand48() % long(n)); };
    std::vector<RefPtr<Node>> nodes;
    {
        AutoreleasePool pool;
        for (int i = 0; i < 40; ++i) {
            // Every fifth node hangs under the one before it (4 under 3, 9 under 8), so recursive
            // pauses and removals also reach a child.
            Node* parent = i % 5 == 4 ? nodes.back().get() : m_root.get();
            Node* n = Node::create();
            parent->addChild(n);
            nodes.emplace_back(n);
        }
    }

    // Declared before its body is known because mutate starts random actions and these in turn
    // call mutate. mutate captures it by reference, so it uses the body assigned below.
    std::function<FiniteTimeAction*()> randomAction;
    auto mutate = [&] {
        if (nodes.empty())
            return;
        Node* n = nodes[pick(nodes.size())];
        switch (pick(9)) {
        case 0:
            n->stopAllActions();
            break;
        case 1:
            n->stopActionByTag(int(pick(3)));
            break;
        case 2:
            n->removeFromParentAndCleanup(true);
            break;
        case 3:
            n->removeFromParentAndCleanup(false);
            break;
        case 4:
            n->pauseSchedulerAndActionsRecursive();
            break;
        case 5:
            n->resumeSchedulerAndActionsRecursive();
            break;
        case 6:
            if (!n->getParent())
                m_root->addChild(n);
            break;
        case 7:
            // The index is picked anew, so the dropped node may be any in the list, including the
            // one whose call-back is running.
            nodes.erase(nodes.begin() + std::ptrdiff_t(pick(nodes.size())));
            break; // drop our reference
        default:
            n->runAction(randomAction());
            break;
        }
    };
    randomAction = [&]() -> FiniteTimeAction* {
        FiniteTimeAction* a = nullptr;
        switch (pick(6)) {
        case 0:
            a = MoveBy::create(0.1f * float(pick(4)), {1, 1});
            break;
        case 1:
            a = Sequence::create(DelayTime::create(0.05f * float(pick(3))), CallFunc::create(mutate), nullptr);
            break;
        case 2:
            a = Spawn::create(FadeOut::create(0.1f), CallFunc::create(mutate), RotateBy::create(0.2f, 5), nullptr);
            break;
        case 3:
            a = Repeat::create(Sequence::create(CallFunc::create(mutate), DelayTime::create(0.03f), nullptr), 3);
            break;
        case 4:
            a = Sequence::create(ScaleTo::create(0.05f, 2), RemoveSelf::create(pick(2) == 0), nullptr);
            break;
        default:
            a = Sequence::create(CallFunc::create(mutate), CallFunc::create(mutate), nullptr);
            break;
        }
        a->setTag(int(pick(3)));
        return a;
    };

    for (int frame = 0; frame < 400; ++frame) {
        {
            AutoreleasePool pool;
            for (int k = 0; k < 3 && !nodes.empty(); ++k)
                nodes[pick(nodes.size())]->runAction(randomAction());
            if (frame % 7 == 0)
                nodes[0]->runAction(RepeatForever::create(
                    Sequence::create(CallFunc::create(mutate), DelayTime::create(0.02f), nullptr)));
            step(1.0f / 60.0f);
        }
        // The manager's pause follows the node's state: off the tree or paused.
        for (const auto& n : nodes)
            if (n->getNumberOfRunningActions() > 0) {
                ASSERT_EQ(manager().isTargetPaused(n), !n->isRunning() || n->isSchedulerAndActionsPaused());
            }
        // Refilling by one keeps the list from being empty when a frame begins, which nodes[0]
        // above depends on. Without the inner pool the fixture's pool would hold the node until
        // after the final count.
        if (nodes.size() < 10) {
            AutoreleasePool pool;
            Node* n = Node::create();
            m_root->addChild(n);
            nodes.emplace_back(n);
        }
    }
    EXPECT_GT(manager().getNumberOfTargets(), 0u);
    // The order leaves the manager for last: the test's references go, then the tree's, and
    // reset() must then let go of nodes kept only by their actions.
    nodes.clear();
    m_root->removeAllChildrenWithCleanup(true);
    Director::getInstance()->reset();
    EXPECT_EQ(Node::getLiveNodeCount(), baseline); // the root alone
}
