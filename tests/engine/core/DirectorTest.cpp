/*
 * Checks how the Director queues and carries out scene changes, how fades hand over, and how a
 * frame size and a policy become a visible area and a scale. TracedScene writes its life-cycle
 * calls into the global log g_events; a test changes scenes, steps the harness so that the change
 * takes effect, then compares or counts what takeEvents returns. Reading the log empties it, so a
 * test calls takeEvents once to discard its setup and again to examine the part it is about. The
 * resolution cases run from a parameter table instead and need no scenes.
 */
#include "engine/core/Director.h"

#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/Transition.h"
#include "tests/support/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Filled in call order by every TracedScene, which is what lets a test check the order of events
// across different scenes and even after a scene has been destroyed.
std::vector<std::string> g_events;

// Logs its life cycle as "<name>:<event>" and counts instances.
class TracedScene : public Scene {
public:
    static TracedScene* create(const std::string& name)
    {
        auto* s = createAutoreleased<TracedScene>();
        s->setName(name);
        return s;
    }
    // The name lives in the base part, which is still intact while this body runs, so the last
    // entry can carry it.
    ~TracedScene() override { g_events.push_back(getName() + ":freed"); }
    void onEnter() override
    {
        // The base call comes first here and in didFinish, so the entry appears once the base
        // class has done its part. Exit and cleanup log before their base calls.
        Scene::onEnter();
        g_events.push_back(getName() + ":enter");
    }
    void onEnterTransitionDidFinish() override
    {
        Scene::onEnterTransitionDidFinish();
        g_events.push_back(getName() + ":didFinish");
    }
    void onExit() override
    {
        g_events.push_back(getName() + ":exit");
        Scene::onExit();
    }
    void cleanup() override
    {
        g_events.push_back(getName() + ":cleanup");
        Scene::cleanup();
    }
    void SceneWillPop() override { g_events.push_back(getName() + ":willPop"); }
};

// Returns the entries that contain the filter, or all of them when it is empty. The log is cleared
// either way, so entries that do not match are lost as well: take everything in one call if more
// than one kind of event is to be examined.
std::vector<std::string> takeEvents(const std::string& filter = "")
{
    std::vector<std::string> out;
    for (auto& e : g_events)
        if (filter.empty() || e.find(filter) != std::string::npos)
            out.push_back(e);
    g_events.clear();
    return out;
}

// The harness is declared before the Director pointer and so is constructed first and destroyed
// last.
class DirectorTest : public ::testing::Test {
protected:
    // Also drops what the previous test's scenes logged while its harness was being torn down,
    // which happens after that test's body has ended.
    void SetUp() override { g_events.clear(); }
    test::Harness h;
    Director* d = Director::getInstance();
};

TEST_F(DirectorTest, FirstSceneRunsAtTheNextFrame)
{
    d->runWithScene(TracedScene::create("A"));
    // The call only queues the scene; nothing runs until a frame is stepped.
    EXPECT_EQ(d->getRunningScene(), nullptr);
    h.step();
    ASSERT_NE(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getRunningScene()->getName(), "A");
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"A:enter", "A:didFinish"}));
}

TEST_F(DirectorTest, PushAndPopTellTheSceneThatBecomesCurrent)
{
    d->runWithScene(TracedScene::create("A"));
    h.step();
    takeEvents();

    d->pushScene(TracedScene::create("B"));
    h.step();
    EXPECT_EQ(d->getSceneStackSize(), 2u);
    // The covered scene leaves the stage but is not cleaned up.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"A:exit", "B:enter", "B:didFinish"}));

    d->popScene();
    h.step();
    EXPECT_EQ(d->getSceneStackSize(), 1u);
    EXPECT_EQ(d->getRunningScene()->getName(), "A");
    // The popped scene exits, is cleaned up and is freed before the one below enters. The willPop
    // call goes to A, the scene being uncovered, and comes after its didFinish.
    EXPECT_EQ(takeEvents(),
              (std::vector<std::string>{"B:exit", "B:cleanup", "B:freed", "A:enter", "A:didFinish", "A:willPop"}));
}

TEST_F(DirectorTest, PopOfTheLastSceneEndsTheDirector)
{
    d->runWithScene(TracedScene::create("A"));
    h.step();
    d->popScene();
    h.step();
    // With no scene left to return to, the pop ends the Director, and the last scene still gets
    // its full exit, cleanup and release.
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"A:enter", "A:didFinish", "A:exit", "A:cleanup", "A:freed"}));
}

TEST_F(DirectorTest, ReplaceKeepsTheStackBelow)
{
    d->runWithScene(TracedScene::create("A"));
    h.step();
    d->pushScene(TracedScene::create("B"));
    h.step();
    takeEvents();
    d->replaceScene(TracedScene::create("C"));
    h.step();
    // C takes B's place on the stack, so the depth stays 2 and A is still there for the pop below.
    EXPECT_EQ(d->getSceneStackSize(), 2u);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"B:exit", "B:cleanup", "B:freed", "C:enter", "C:didFinish"}));
    d->popScene();
    h.step();
    EXPECT_EQ(d->getRunningScene()->getName(), "A");
}

TEST_F(DirectorTest, ClearingReplaceExitsCleansAndFreesEveryStackedScene)
{
    d->runWithScene(TracedScene::create("A"));
    h.step();
    d->pushScene(TracedScene::create("B"));
    h.step();
    d->pushScene(TracedScene::create("C"));
    h.step();
    takeEvents();

    d->replaceSceneClearingStack(TracedScene::create("D"));
    h.step();
    EXPECT_EQ(d->getSceneStackSize(), 1u);
    EXPECT_EQ(d->getRunningScene()->getName(), "D");
    // Kept in a variable because the log is empty after this call and several counts follow.
    auto events = takeEvents();
    // C was on stage and exits; A and B left the stage when covered.
    for (const char* name : {"A", "B", "C"}) {
        std::string n = name;
        // Covering a scene skips its cleanup, so A and B must get theirs now, exactly once,
        // although they left the stage long ago.
        EXPECT_EQ(std::count(events.begin(), events.end(), n + ":cleanup"), 1) << n;
        EXPECT_EQ(std::count(events.begin(), events.end(), n + ":freed"), 1) << n;
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "C:exit"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "A:exit"), 0);
    // Every old scene is gone before the new one enters.
    auto enter = std::find(events.begin(), events.end(), "D:enter");
    ASSERT_NE(enter, events.end());
    // From D's entry on, each name must start with "D:"; a late "A:freed", for example, would fail
    // here.
    for (auto it = enter; it != events.end(); ++it)
        EXPECT_EQ(it->find("D:"), 0u) << *it;

    // Nothing is left below: popping ends the director.
    d->popScene();
    h.step();
    EXPECT_TRUE(d->isEnded());
}

TEST_F(DirectorTest, FadeHandsOverOnceAndFreesTheOldScene)
{
    d->runWithScene(TracedScene::create("A"));
    h.step();
    takeEvents();
    d->replaceScene(TransitionFade::create(0.5f, TracedScene::create("B")));
    h.step();
    EXPECT_TRUE(d->isInTransition());
    // New touches are dropped while the scenes change.
    h.touchDown({10, 10});
    h.step();
    EXPECT_EQ(d->getTouchDispatcher()->getActiveTouchCount(), 0u);
    h.stepSeconds(0.5f);
    // Two more frames after the fade's full time leave room for the handover from the transition
    // to B.
    h.step(2);
    EXPECT_FALSE(d->isInTransition());
    ASSERT_NE(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getRunningScene()->getName(), "B");
    auto events = takeEvents();
    // The fade has B on stage before it becomes the running scene itself, so the handover must not
    // enter it or report didFinish a second time.
    EXPECT_EQ(std::count(events.begin(), events.end(), "B:didFinish"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "B:enter"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "A:exit"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "A:freed"), 1);
    // The new scene is on stage before it is told the transition is over.
    EXPECT_LT(std::find(events.begin(), events.end(), "B:enter"),
              std::find(events.begin(), events.end(), "B:didFinish"));
    EXPECT_TRUE(d->getRunningScene()->isVisible());
}

TEST_F(DirectorTest, SceneChangesLeaveNoNodesBehind)
{
    // Taken with the harness already up, so only nodes made by this test count towards the
    // difference.
    long before = Node::getLiveNodeCount();
    for (int i = 0; i < 3; ++i) {
        Scene* s = Scene::create();
        for (int j = 0; j < 20; ++j) {
            Node* n = Node::create();
            // A repeating timer on each node shows that a pending callback does not keep its node
            // alive.
            n->schedule([](float) {}, "tick", 0.1f);
            s->addChild(n);
            n->addChild(LayerColor::create(Color4B(1, 2, 3, 4), 10, 10));
        }
        // The three rounds cover a plain start, a replacement through a fade and a push, each of
        // which releases its scenes along a different path.
        if (i == 0)
            d->runWithScene(s);
        else if (i == 1)
            d->replaceScene(TransitionFade::create(0.2f, s));
        else
            d->pushScene(s);
        h.stepSeconds(0.5f);
    }
    d->replaceSceneClearingStack(Scene::create());
    h.step(2);
    // The one node left is the empty scene that was just put on stage; reset lets go of that too.
    EXPECT_EQ(Node::getLiveNodeCount(), before + 1);
    d->reset();
    EXPECT_EQ(Node::getLiveNodeCount(), before);
}

TEST_F(DirectorTest, MainThreadCallsRunAtTheStartOfTheNextFrame)
{
    std::vector<int> order;
    Scene* s = Scene::create();
    s->schedule([&](float) { order.push_back(2); }, "update", 0, 0, 0);
    d->runWithScene(s);
    h.step();
    // Uses the same key as the schedule made before the scene was running. The expected order
    // holds a single 2, so the two together must fire only once.
    s->schedule([&](float) { order.push_back(2); }, "update", 0, 0, 0);
    // Queued after the timer was scheduled and still expected first, because queued functions run
    // before the timers of a frame.
    d->performFunctionInMainThread([&] {
        order.push_back(1);
        // Queued from a queued call: waits for another frame.
        d->performFunctionInMainThread([&] { order.push_back(3); });
    });
    h.step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    h.step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// One row of the table: a frame of fw by fh pixels and what a 768 by 1024 design must turn into
// under the policy. The cropOrigin is compared for NoBorder only.
struct PolicyCase {
    ResolutionPolicy policy;
    float fw, fh;
    Size visible;
    Vec2 cropOrigin; // of the part of the design space the frame shows
    float scale;
};

// Policies that the table does not use fall through to "Other".
const char* policyName(ResolutionPolicy policy)
{
    switch (policy) {
    case ResolutionPolicy::ExactFit:
        return "ExactFit";
    case ResolutionPolicy::NoBorder:
        return "NoBorder";
    case ResolutionPolicy::ShowAll:
        return "ShowAll";
    case ResolutionPolicy::FixedWidth:
        return "FixedWidth";
    default:
        return "Other";
    }
}

// "NoBorder_1080x1920": the test name and what a failure prints.
std::string caseName(const PolicyCase& c)
{
    // The casts to int matter because std::to_string on a float prints "1080.000000", and a dot is
    // not allowed in a test name. Names must also be unique, so two rows may not share both policy
    // and frame size.
    return std::string(policyName(c.policy)) + "_" + std::to_string(int(c.fw)) + "x" + std::to_string(int(c.fh));
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PolicyCase.
void PrintTo(const PolicyCase& c, std::ostream* os)
{
    *os << caseName(c);
}

// Does not derive from DirectorTest, so the test body creates a harness of its own.
class ResolutionPolicies : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(ResolutionPolicies, VisibleAreaAndScale)
{
    const PolicyCase& c = GetParam();
    test::Harness h;
    Director* d = Director::getInstance();
    d->setFrameSize(c.fw, c.fh);
    d->setDesignResolutionSize(768, 1024, c.policy);
    EXPECT_EQ(d->getVisibleSize(), c.visible);
    EXPECT_EQ(d->getVisibleOrigin(), Vec2::Zero);
    Rect shown = d->getFrameRectInPoints();
    if (c.policy == ResolutionPolicy::NoBorder) {
        // The crop is the same on both sides. A 1080x1920 frame has ratios 1.40625 and 1.875; the
        // larger shows 1080 / 1.875 = 576 of 768 points, so 192 are hidden, 96 at each edge, and
        // the frame spans x from 96 to 672.
        EXPECT_NEAR(shown.origin.x, c.cropOrigin.x, 1e-3);
        EXPECT_NEAR(shown.origin.y, c.cropOrigin.y, 1e-3);
        EXPECT_NEAR(shown.getMaxX(), c.visible.width - c.cropOrigin.x, 1e-3);
        EXPECT_NEAR(shown.getMaxY(), c.visible.height - c.cropOrigin.y, 1e-3);
    }
    EXPECT_FLOAT_EQ(d->getViewScaleX(), c.scale);
    EXPECT_FLOAT_EQ(d->getViewScaleY(), c.scale);
    EXPECT_EQ(d->getWinSize(), c.visible);
    // The frame's centre is the centre of the design space, and a pixel
    // round-trips through points.
    Vec2 centre = d->convertToGL(Vec2(c.fw / 2, c.fh / 2));
    EXPECT_NEAR(centre.x, c.visible.width / 2, 1e-2);
    EXPECT_NEAR(centre.y, c.visible.height / 2, 1e-2);
    // Compares within a tolerance because the trip divides and multiplies by a scale that is
    // seldom exact in floating point.
    Vec2 back = d->convertToUI(d->convertToGL(Vec2(10, 20)));
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 20, 1e-3);
    // The top-left pixel under a fixed width is the top-left point.
    if (c.policy == ResolutionPolicy::FixedWidth) {
        Vec2 topLeft = d->convertToGL(Vec2(0, 0));
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        // The visible height is rounded up, and the excess is split between top and bottom. For
        // 1080x1920 the frame is 1365.33 points high inside 1366, so its top edge lies 0.33 below
        // the top, at about 1365.67.
        EXPECT_NEAR(topLeft.y, c.visible.height - (c.visible.height - c.fh / c.scale) / 2, 1e-2);
    }
}

// The fixed-width heights come from fh / (fw / 768), rounded up: 1920 / 1.40625 = 1365.33 gives
// 1366, and 854 / 0.625 = 1366.4 gives 1367.
INSTANTIATE_TEST_SUITE_P(Director, ResolutionPolicies,
                         ::testing::Values(
                             // No border: scale by the larger ratio, visible size stays the design size.
                             PolicyCase{ResolutionPolicy::NoBorder, 768, 1024, {768, 1024}, {0, 0}, 1.0f},
                             PolicyCase{ResolutionPolicy::NoBorder, 600, 800, {768, 1024}, {0, 0}, 600.0f / 768},
                             PolicyCase{ResolutionPolicy::NoBorder, 1080, 1920, {768, 1024}, {96, 0}, 1920.0f / 1024},
                             PolicyCase{ResolutionPolicy::NoBorder, 1536, 1024, {768, 1024}, {0, 256}, 2.0f},
                             // Fixed width: scale by the width, the height follows the frame (rounded up).
                             PolicyCase{ResolutionPolicy::FixedWidth, 768, 1024, {768, 1024}, {0, 0}, 1.0f},
                             PolicyCase{ResolutionPolicy::FixedWidth, 600, 800, {768, 1024}, {0, 0}, 600.0f / 768},
                             PolicyCase{ResolutionPolicy::FixedWidth, 1080, 1920, {768, 1366}, {0, 0}, 1080.0f / 768},
                             PolicyCase{ResolutionPolicy::FixedWidth, 480, 854, {768, 1367}, {0, 0}, 480.0f / 768}),
                         [](const auto& info) { return caseName(info.param); });

TEST_F(DirectorTest, FrameStatisticsCountFrameTime)
{
    d->runWithScene(Scene::create());
    LogCapture log;
    h.step(59);
    // One frame short of sixty is too early for a rate, which reads 0 until the first one has been
    // worked out.
    EXPECT_FLOAT_EQ(d->getFrameRate(), 0);
    h.step(60);
    EXPECT_NEAR(d->getFrameRate(), 60, 0.5);
    EXPECT_EQ(log.count("fps"), 0u); // off unless asked for
    d->setDisplayStats(true);
    h.step(60);
    // Sixty frames at this rate are about one second, and that must produce one line, not one per
    // frame.
    EXPECT_EQ(log.count("fps"), 1u);
}

TEST_F(DirectorTest, FrameResizeKeepsThePolicy)
{
    d->setDesignResolutionSize(768, 1024, ResolutionPolicy::FixedWidth);
    d->setFrameSize(1080, 1920);
    // Only the frame size changed, so the height must be worked out again from the stored policy:
    // 1920 * 768 / 1080 = 1365.33, rounded up.
    EXPECT_EQ(d->getVisibleSize(), Size(768, 1366));
    d->setFrameSize(768, 1024);
    EXPECT_EQ(d->getVisibleSize(), Size(768, 1024));
}

} // namespace

namespace {

TEST_F(DirectorTest, PushedFadeLeavesTheCoveredSceneIntactForThePop)
{
    d->runWithScene(TracedScene::create("A"));
    h.step();
    d->pushScene(TransitionFade::create(0.25f, TracedScene::create("B")));
    // Twice the length of the fade, so B has replaced the transition on the stack by now.
    h.stepSeconds(0.5f);
    ASSERT_EQ(d->getRunningScene()->getName(), "B");
    EXPECT_EQ(d->getSceneStackSize(), 2u);
    auto events = takeEvents();
    // A pushed fade covers A instead of replacing it, so A must keep its timers and actions for
    // the return.
    EXPECT_EQ(std::count(events.begin(), events.end(), "A:cleanup"), 0);
    d->popScene();
    h.step();
    Scene* a = d->getRunningScene();
    ASSERT_EQ(a->getName(), "A");
    // A was the leaving side of a fade, so it must come back visible as well as running.
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(takeEvents("willPop"), (std::vector<std::string>{"A:willPop"}));
}

} // namespace

namespace {

TEST_F(DirectorTest, ASceneChangeDuringAFadeLeavesNothingOnStage)
{
    d->runWithScene(TracedScene::create("A"));
    h.step();
    d->replaceScene(TransitionFade::create(1.0f, TracedScene::create("B")));
    h.step(10);
    // Discards the entries of A and B so far; both are still on stage, and the exits counted below
    // come from the interruption alone.
    takeEvents();
    d->replaceScene(TracedScene::create("C"));
    h.step();
    EXPECT_EQ(d->getRunningScene()->getName(), "C");
    auto events = takeEvents();
    for (const char* name : {"A", "B"}) {
        std::string n = name;
        EXPECT_EQ(std::count(events.begin(), events.end(), n + ":exit"), 1) << n;
        EXPECT_EQ(std::count(events.begin(), events.end(), n + ":freed"), 1) << n;
    }
    // A fade blocks touches while it runs, so one that is cut short has to turn them on again.
    EXPECT_TRUE(d->getTouchDispatcher()->isDispatchEvents());
    // At about 60 frames a second, 10 + 70 frames reach past the one-second fade, so a timer that
    // had survived would have put B on stage by now.
    h.step(70); // the fade's timer is gone with it
    EXPECT_EQ(d->getRunningScene()->getName(), "C");
}

TEST_F(DirectorTest, AFadeDuringAFadeEndsOnTheLastScene)
{
    d->runWithScene(TracedScene::create("A"));
    h.step();
    d->replaceScene(TransitionFade::create(0.5f, TracedScene::create("B")));
    // Five frames are well short of half a second, so the second fade starts while the first is
    // under way.
    h.step(5);
    d->replaceScene(TransitionFade::create(0.5f, TracedScene::create("C")));
    h.stepSeconds(1.5f);
    ASSERT_NE(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getRunningScene()->getName(), "C");
    EXPECT_EQ(d->getSceneStackSize(), 1u);
    auto events = takeEvents();
    for (const char* name : {"A", "B"}) {
        std::string n = name;
        // Entries and exits are compared with each other, so each time a scene went on stage must
        // be matched by its leaving.
        EXPECT_EQ(std::count(events.begin(), events.end(), n + ":enter"),
                  std::count(events.begin(), events.end(), n + ":exit"))
            << n;
        EXPECT_EQ(std::count(events.begin(), events.end(), n + ":freed"), 1) << n;
    }
}

TEST_F(DirectorTest, FadesStartedFasterThanTheyEndHoldNoMoreThanTwoScenes)
{
    d->runWithScene(TracedScene::create("S0"));
    h.step();
    const int changes = 40;
    // Counts names that end in ":freed", six characters long. It reads g_events without clearing
    // it, so the number grows over the whole loop and the final checks still see every event.
    auto freed = [] {
        return std::count_if(g_events.begin(), g_events.end(), [](const std::string& e) {
            return e.size() > 6 && e.compare(e.size() - 6, 6, ":freed") == 0;
        });
    };
    for (int i = 1; i <= changes; ++i) {
        d->replaceScene(TransitionFade::create(0.7f, TracedScene::create("S" + std::to_string(i))));
        h.step(); // far less than the fade takes
        // The scene that is leaving and the one that arrives; every older one is gone.
        EXPECT_LE(i + 1 - freed(), 2) << "after change " << i;
    }
    // Longer than the 0.7 seconds of the last fade, the only one that gets to finish.
    h.stepSeconds(1.0f);
    ASSERT_NE(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getRunningScene()->getName(), "S" + std::to_string(changes));
    EXPECT_FALSE(d->isInTransition());
    EXPECT_TRUE(d->getTouchDispatcher()->isDispatchEvents());
    auto events = takeEvents();
    // Stops before the last scene, which is still running and so has neither exited nor been
    // freed.
    for (int i = 0; i < changes; ++i) {
        const std::string n = "S" + std::to_string(i);
        EXPECT_EQ(std::count(events.begin(), events.end(), n + ":enter"), 1) << n;
        EXPECT_EQ(std::count(events.begin(), events.end(), n + ":exit"), 1) << n;
        EXPECT_EQ(std::count(events.begin(), events.end(), n + ":cleanup"), 1) << n;
        EXPECT_EQ(std::count(events.begin(), events.end(), n + ":freed"), 1) << n;
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "S" + std::to_string(changes) + ":didFinish"), 1);
    EXPECT_TRUE(d->getRunningScene()->isVisible());
}

TEST_F(DirectorTest, PopToRootLeavesOnlyTheRoot)
{
    d->runWithScene(TracedScene::create("A"));
    h.step();
    d->pushScene(TracedScene::create("B"));
    h.step();
    d->pushScene(TracedScene::create("C"));
    h.step();
    takeEvents();
    d->popToRootScene();
    h.step();
    EXPECT_EQ(d->getSceneStackSize(), 1u);
    EXPECT_EQ(d->getRunningScene()->getName(), "A");
    auto events = takeEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "B:freed"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "C:freed"), 1);
    // The notice to A must follow everything that happens to the scenes above it.
    EXPECT_EQ(events.back(), "A:willPop");
}

} // namespace
