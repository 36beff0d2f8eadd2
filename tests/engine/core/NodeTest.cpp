/*
 * Checks Node inside a running scene: pausing, timers, entering and leaving, child order,
 * transforms, cascading values and nodes freed in the middle of a frame. The fixture starts a
 * scene before each test, and h.step() then advances frames, which run updates, timers and actions
 * and also empty the autorelease pool. Nodes are created autoreleased, so one that must outlive a
 * step needs a parent or a RefPtr. Small Node subclasses count their calls or change the tree from
 * inside a callback, and the live node count shows whether anything leaked.
 */
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "tests/support/Harness.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace eng;

namespace {

class Counter : public Node {
public:
    static Counter* create() { return createAutoreleased<Counter>(); }
    void tick(float) { ++ticks; }
    void update(float) override
    {
        // Counted before the removal, since no member may be touched once the node is freed.
        ++updates;
        if (removeSelfOnUpdate)
            removeFromParent(); // frees this node: only the parent held it
    }
    int ticks = 0;
    int updates = 0;
    bool removeSelfOnUpdate = false;
};

class NodeTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the harness is in place when the director is
    // used. The step leaves the scene running, so nodes added by a test enter at once.
    NodeTest()
    {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        h.step();
    }
    test::Harness h;
    // Not owned here; the director keeps the scene alive once the pool has let go of it.
    Scene* scene = nullptr;
};

TEST_F(NodeTest, SubtreePauseStopsTimersUpdatesAndActionsUnderTheNode)
{
    Node* root = Node::create();
    Counter* child = Counter::create();
    Counter* grandchild = Counter::create();
    Counter* sibling = Counter::create();
    scene->addChild(root);
    scene->addChild(sibling);
    root->addChild(child);
    child->addChild(grandchild);
    // Each node gets all three kinds of work, so a pause that misses one of them shows up.
    for (Counter* c : {child, grandchild, sibling}) {
        c->schedule(schedule_selector(Counter::tick));
        c->scheduleUpdate();
        c->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    }
    h.step(6);
    root->pauseSchedulerAndActionsRecursive();
    Vec2 held = grandchild->getPosition();
    int ticks = grandchild->ticks, updates = child->updates;
    h.step(6);
    EXPECT_EQ(grandchild->ticks, ticks);
    EXPECT_EQ(child->updates, updates);
    EXPECT_EQ(grandchild->getPosition(), held);
    // Ticks on every frame: 6 before the pause and 6 during it.
    EXPECT_EQ(sibling->ticks, 12); // outside the subtree
    EXPECT_TRUE(grandchild->isSchedulerAndActionsPaused());

    root->resumeSchedulerAndActionsRecursive();
    h.step(6);
    // Only the six new frames count; the frames spent paused are not made up for.
    EXPECT_EQ(grandchild->ticks, ticks + 6);
    EXPECT_GT(grandchild->getPositionX(), held.x);
}

TEST_F(NodeTest, PauseHoldsWhileTheSceneIsCoveredAndUncovered)
{
    Counter* c = Counter::create();
    scene->addChild(c);
    c->schedule(schedule_selector(Counter::tick));
    c->pauseSchedulerAndActionsRecursive();
    // Uncovering a scene makes its nodes enter again, which must not undo a pause that was asked
    // for explicitly.
    Director::getInstance()->pushScene(Scene::create());
    h.step(2);
    Director::getInstance()->popScene();
    h.step(3);
    EXPECT_EQ(c->ticks, 0);
    c->resumeSchedulerAndActionsRecursive();
    h.step();
    EXPECT_EQ(c->ticks, 1);
}

TEST_F(NodeTest, TimersOfANodeOffStageWaitForItToEnter)
{
    // Without a parent only this reference keeps the node alive when the step empties the pool.
    RefPtr<Counter> c = Counter::create();
    c->schedule(schedule_selector(Counter::tick));
    h.step(2);
    EXPECT_EQ(c->ticks, 0);
    scene->addChild(c);
    h.step(2);
    EXPECT_EQ(c->ticks, 2);
    // Passing false keeps the timers: the node stops ticking off stage, yet the timer is still
    // registered and could go on after another enter.
    c->removeFromParentAndCleanup(false);
    h.step(2);
    EXPECT_EQ(c->ticks, 2);
    EXPECT_TRUE(c->isScheduled(schedule_selector(Counter::tick)));
}

TEST_F(NodeTest, NodeCanRemoveItselfDuringItsOwnUpdate)
{
    long before = Node::getLiveNodeCount();
    Counter* c = Counter::create();
    c->scheduleUpdate();
    c->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    c->addChild(Counter::create());
    scene->addChild(c);
    // While the pool still holds a reference, the removal would not free the node. After this step
    // the parent's is the last one, so the node goes in the middle of its own update.
    h.step(); // the pool lets go of the new nodes
    c->removeSelfOnUpdate = true;
    h.step(2);
    // c dangles by now, so only the scene and the live count are read. The count also covers the
    // child that had to go with it.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(Node::getLiveNodeCount(), before);
}

// Removes a sibling when it enters, as a screen that replaces a placeholder does.
class Replacer : public Node {
public:
    static Replacer* create() { return createAutoreleased<Replacer>(); }
    void onEnter() override
    {
        // The base call comes first, so this node is running before the sibling list changes.
        Node::onEnter();
        if (victim)
            victim->removeFromParent();
    }
    Node* victim = nullptr;
};

TEST_F(NodeTest, EveryChildEntersWhenASiblingRemovesAnotherDuringOnEnter)
{
    Node* parent = Node::create();
    Node* first = Node::create();
    Replacer* replacer = Replacer::create();
    Counter* last = Counter::create();
    parent->addChild(first);
    parent->addChild(replacer);
    parent->addChild(last);
    // first stands before replacer, so its removal moves last from index 2 to 1 while the parent
    // is walking its children. A plain index loop would go on to 2 and never let last enter.
    replacer->victim = first;
    last->schedule(schedule_selector(Counter::tick));
    scene->addChild(parent);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    EXPECT_TRUE(replacer->isRunning());
    EXPECT_TRUE(last->isRunning());
    h.step();
    EXPECT_EQ(last->ticks, 1);
}

TEST_F(NodeTest, CleanupStopsTimersAndActions)
{
    Counter* c = Counter::create();
    scene->addChild(c);
    c->schedule(schedule_selector(Counter::tick), 0.1f);
    c->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    // Keeps c valid for the checks after its parent lets go.
    RefPtr<Counter> keep = c;
    c->removeFromParent();
    EXPECT_FALSE(c->isScheduled(schedule_selector(Counter::tick)));
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, ChildrenSortByZThenArrival)
{
    Node* p = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    p->addChild(a, 1);
    p->addChild(b, -1);
    p->addChild(c, 1);
    p->addChild(d, 0);
    // Read without a draw in between: already in order.
    std::vector<Node*> order(p->getChildren().begin(), p->getChildren().end());
    // By z: b at -1, d at 0, then a and c at 1 in the order they were added.
    EXPECT_EQ(order, (std::vector<Node*>{b, d, a, c}));
    // A reorder counts as a new arrival among equals.
    p->reorderChild(a, 1);
    order.assign(p->getChildren().begin(), p->getChildren().end());
    EXPECT_EQ(order, (std::vector<Node*>{b, d, c, a}));
}

TEST_F(NodeTest, TransformsPlaceAnchorScaleAndRotation)
{
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(10, 10);
    n->setRotation(90); // clockwise
    parent->addChild(n);

    // The anchor sits on the position.
    Vec2 anchorWorld = n->convertToWorldSpace(Vec2(20, 10));
    // The anchor point (20, 10) lies at (10, 10) in the parent; doubled and moved by (100, 50)
    // that is (120, 70).
    EXPECT_NEAR(anchorWorld.x, 120, 1e-3);
    EXPECT_NEAR(anchorWorld.y, 70, 1e-3);
    // Clockwise: the node's +x points down in the world.
    Vec2 right = n->convertToWorldSpaceAR(Vec2(10, 0));
    EXPECT_NEAR(right.x, 120, 1e-3);
    // Measured from the anchor, (10, 0) turns into (0, -10) and doubles to (0, -20), so y is 70 -
    // 20 = 50.
    EXPECT_NEAR(right.y, 50, 1e-3);
    // An arbitrary point sent through both directions must come back, so the two transforms are
    // true inverses.
    Vec2 back = n->convertToNodeSpace(Vec2(37, -12));
    Vec2 again = n->convertToWorldSpace(back);
    EXPECT_NEAR(again.x, 37, 1e-3);
    EXPECT_NEAR(again.y, -12, 1e-3);
    // Rotated by 90 degrees the 40 x 20 box is 20 x 40 in the parent.
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
    EXPECT_NEAR(box.getMidX(), 10, 1e-3);
}

// Setting a value again keeps the cached transforms; any real change, read
// through either direction of the cache, shows at once.
TEST_F(NodeTest, CachedTransformsFollowEveryRealChange)
{
    Node* n = Node::create();
    n->setPosition(10, 20);
    n->setRotation(90);
    // Reads the inverse first, so both directions are cached before the values are set again.
    EXPECT_NEAR(n->getParentToNodeTransform().apply(Vec2(10, 20)).x, 0, 1e-4);
    const Vec2 before = n->getNodeToParentTransform().apply(Vec2(1, 0));
    n->setPosition(10, 20);
    n->setRotation(90);
    EXPECT_EQ(n->getNodeToParentTransform().apply(Vec2(1, 0)), before);
    // Only y changes here, and both directions must drop what they cached.
    n->setPosition(10, 30);
    EXPECT_NEAR(n->getParentToNodeTransform().apply(Vec2(10, 30)).y, 0, 1e-4);
    EXPECT_NEAR(n->getNodeToParentTransform().apply(Vec2(0, 0)).y, 30, 1e-4);
    n->setRotation(0);
    EXPECT_NEAR(n->getParentToNodeTransform().apply(Vec2(11, 30)).x, 1, 1e-4);
    EXPECT_NEAR(n->getNodeToParentTransform().apply(Vec2(1, 0)).x, 11, 1e-4);
    // -0 is a value of its own.
    n->setPosition(0, 0);
    // -0 == 0 holds, so a setter that skips equal values by == would keep the old sign; signbit
    // tells the two apart.
    n->setPosition(-0.0f, 0);
    EXPECT_TRUE(std::signbit(n->getPositionX()));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenTheParentCascades)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor(Color3B(255, 0, 128));
    parent->setCascadeColorEnabled(true);
    child->setColor(Color3B(255, 255, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    // Leaving the parent restores the own values.
    RefPtr<Node> keep = child;
    child->removeFromParent();
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::White);
}

TEST_F(NodeTest, RefusesASecondParentAndCycles)
{
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    LogCapture log;
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    // Nor may a node hold one of its ancestors.
    child->addChild(a);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    // One line for each refusal; the capture starts after the valid addChild.
    EXPECT_EQ(log.lines().size(), 2u);
}

} // namespace

namespace {

// Every update removes (and so frees) another node, starts a timer on a
// third and a timer or action on itself: the scheduler and the action
// manager must survive their targets vanishing in the middle of a pass.
class Chaos : public Node {
public:
    static Chaos* create(int seed) { return createAutoreleased<Chaos>(seed); }
    bool init(int seed)
    {
        // The sequence depends on the seed alone, so runs can be repeated; seed 0 gives a state of
        // 1.
        m_state = static_cast<unsigned>(seed) * 2654435761u + 1;
        return true;
    }
    void update(float) override
    {
        Node* parent = getParent();
        if (!parent || parent->getChildrenCount() < 2)
            return;
        // The modulus is never zero: there are at least two children on entry, and the removal
        // below spares this node.
        auto pick = [&] { return parent->getChildren().at(next() % parent->getChildrenCount()); };
        if (Node* victim = pick(); victim != this && next() % 3 == 0)
            victim->removeFromParent();
        // The lambda may hold a bare pointer because the timer belongs to other and is dropped by
        // its clean-up.
        if (Node* other = pick(); other != this)
            other->scheduleOnce([other](float) { other->setPositionX(other->getPositionX() + 1); }, "nudge", 0);
        if (next() % 4 == 0)
            runAction(MoveBy::create(0.05f, Vec2(1, 0)));
        if (next() % 7 == 0)
            removeFromParent(); // last: this may be freed now
    }

private:
    // The low bits of such a generator repeat after short periods, which would make the % 4 test
    // cyclic; the shift drops the lowest eight.
    unsigned next() { return m_state = m_state * 1103515245u + 12345u, m_state >> 8; }
    unsigned m_state = 1;
};

TEST_F(NodeTest, UpdatesThatFreeOtherNodesMidFrameAreSafe)
{
    long before = Node::getLiveNodeCount();
    Node* field = Node::create();
    scene->addChild(field);
    for (int i = 0; i < 200; ++i) {
        Chaos* c = Chaos::create(i);
        field->addChild(c);
        // Priorities -1, 0 and 1 in turn, so a victim may come before or after the running node in
        // the pass.
        c->scheduleUpdateWithPriority(i % 3 - 1);
    }
    for (int frame = 0; frame < 120 && field->getChildrenCount() > 1; ++frame)
        h.step();
    field->removeFromParent();
    h.step();
    // Any node kept alive by a leftover timer, action or list entry would show up here.
    EXPECT_EQ(Node::getLiveNodeCount(), before);
}

} // namespace
