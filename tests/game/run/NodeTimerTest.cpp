// Node timers of game nodes: one-shot and repeating selectors, stopping one,
// and pausing, resuming or stopping a node with its subtree.
#include "engine/actions/ActionInterval.h"
#include "game/run/CMOXNode.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using eng::test::Harness;

namespace {

class TimedNode : public CMOXNode {
public:
    void tick(float)
    {
        ++ticks;
        if (outside)
            ++*outside;
    }
    void first(float) { calls.push_back("first"); }
    void second(float) { calls.push_back("second"); }
    int ticks = 0;
    int* outside = nullptr; // also counts the ticks, and outlives the node
    std::vector<std::string> calls;
};

TEST(NodeTimers, RunOutsideTheSceneGraphAndStopOneByOne)
{
    Harness h;
    eng::RefPtr<TimedNode> node = eng::createAutoreleased<TimedNode>();
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->isRunning()); // active without a parent
    node->PerformSelectorRepeatForEver(0.1f, schedule_selector(TimedNode::tick));
    node->PerformSelector(0.5f, schedule_selector(TimedNode::first), schedule_selector(TimedNode::second));
    h.stepSeconds(0.4f);
    EXPECT_TRUE(node->calls.empty());
    h.stepSeconds(0.2f);
    EXPECT_EQ(node->calls, (std::vector<std::string>{"first", "second"}));
    h.stepSeconds(1);
    EXPECT_EQ(node->calls.size(), 2u); // one-shot
    EXPECT_GE(node->ticks, 14);
    EXPECT_LE(node->ticks, 17);

    node->StopSelector(schedule_selector(TimedNode::tick));
    const int ticks = node->ticks;
    h.stepSeconds(1);
    EXPECT_EQ(node->ticks, ticks);
}

TEST(NodeTimers, PauseResumeAndStopReachTheWholeSubtree)
{
    Harness h;
    eng::RefPtr<TimedNode> node = eng::createAutoreleased<TimedNode>();
    ASSERT_TRUE(node);
    eng::Node* child = eng::Node::create();
    node->addChild(child);
    node->PerformSelectorRepeatForEver(0.1f, schedule_selector(TimedNode::tick));
    node->PerformSelector(0.5f, schedule_selector(TimedNode::first));
    child->runAction(eng::RepeatForever::create(eng::MoveBy::create(1, eng::Vec2(100, 0))));
    h.stepSeconds(0.25f);

    node->Pause();
    const int ticks = node->ticks;
    const float x = child->getPositionX();
    h.stepSeconds(1);
    EXPECT_EQ(node->ticks, ticks);
    EXPECT_TRUE(node->calls.empty());
    EXPECT_EQ(child->getPositionX(), x);

    node->Resume();
    h.stepSeconds(0.35f); // the one-shot keeps what was left of its delay
    EXPECT_GT(node->ticks, ticks);
    EXPECT_EQ(node->calls, std::vector<std::string>{"first"});
    EXPECT_GT(child->getPositionX(), x);

    node->Stop();
    const int stoppedTicks = node->ticks;
    const float stoppedX = child->getPositionX();
    node->Resume(); // nothing is left to resume
    h.stepSeconds(1);
    EXPECT_EQ(node->ticks, stoppedTicks);
    EXPECT_EQ(child->getPositionX(), stoppedX);
}

TEST(NodeTimers, ANodeGoneWithTimersPendingIsNeverCalled)
{
    Harness h;
    const long liveBefore = eng::Node::getLiveNodeCount();
    int ticks = 0;
    {
        eng::RefPtr<TimedNode> node = eng::createAutoreleased<TimedNode>();
        ASSERT_TRUE(node);
        node->outside = &ticks;
        node->PerformSelectorRepeatForEver(0.05f, schedule_selector(TimedNode::tick));
        node->PerformSelector(2, schedule_selector(TimedNode::first));
        node->runAction(eng::MoveBy::create(0.3f, eng::Vec2(10, 0)));
        h.stepSeconds(0.12f);
        EXPECT_GE(ticks, 2);
    }
    // A running action keeps its node until it ends; pending timers do not.
    h.stepSeconds(0.1f);
    EXPECT_EQ(eng::Node::getLiveNodeCount(), liveBefore + 1);
    h.stepSeconds(0.2f);
    EXPECT_EQ(eng::Node::getLiveNodeCount(), liveBefore);
    // Gone: neither its repeating timer nor its one-shot call it again.
    const int ticksWhenGone = ticks;
    h.stepSeconds(2.5f);
    EXPECT_EQ(ticks, ticksWhenGone);
}

} // namespace
