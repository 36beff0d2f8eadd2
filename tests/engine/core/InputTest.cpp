/*
 * Checks which layers receive touches, back keys and tilt, and in what order. Pad is a layer with
 * settable priority, swallowing and claiming that logs its callbacks to g_log and can remove
 * itself from inside one. The fixture puts an empty scene on stage; a test adds pads, steps a
 * frame, sends input through the harness and compares the log returned by take, which also empties
 * it. The order of the entries is the order in which the dispatcher asked the layers.
 */
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/TouchDispatcher.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace eng;

namespace {

std::vector<std::string> g_log;

// A layer that claims touches inside its rectangle and logs what it receives.
class Pad : public Layer {
public:
    // With claims set to false the pad is still asked about a new touch but turns it down, so it
    // should hear nothing more of it.
    static Pad* create(const std::string& name, int priority, bool swallows, bool claims = true)
    {
        auto* p = createAutoreleased<Pad>();
        p->setName(name);
        p->setTouchPriority(priority);
        p->setSwallowsTouches(swallows);
        p->setTouchEnabled(true);
        p->claims = claims;
        return p;
    }
    bool ccTouchBegan(Touch* t, Event*) override
    {
        g_log.push_back(getName() + ":began");
        lastLocation = t->getLocation();
        if (removeOnBegan)
            removeFromParent();
        return claims;
    }
    void ccTouchMoved(Touch*, Event*) override { g_log.push_back(getName() + ":moved"); }
    void ccTouchEnded(Touch*, Event*) override
    {
        g_log.push_back(getName() + ":ended");
        if (removeOnEnded)
            removeFromParent();
    }
    void ccTouchCancelled(Touch*, Event*) override { g_log.push_back(getName() + ":cancelled"); }
    void keyBackClicked() override
    {
        g_log.push_back(getName() + ":back");
        if (removeOnEnded)
            removeFromParent();
    }
    // Copies the values, so nothing points at the event once the call is over.
    void didAccelerate(Acceleration* a) override { lastTilt = *a; }

    bool claims = true;
    bool removeOnBegan = false;
    bool removeOnEnded = false;
    Vec2 lastLocation;
    Acceleration lastTilt;
};

class InputTest : public ::testing::Test {
protected:
    // The harness member is constructed before this body runs, so the Director is ready. The step
    // puts the scene on stage, and pads added later join a running scene.
    InputTest()
    {
        g_log.clear();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        h.step();
    }
    std::vector<std::string> take()
    {
        auto out = g_log;
        g_log.clear();
        return out;
    }
    test::Harness h;
    Scene* scene = nullptr;
};

TEST_F(InputTest, LowerPriorityFirstAndASwallowingClaimHidesTheTouch)
{
    // The lower number is asked first. The menu claims and swallows, so the layer does not even
    // see the start of the touch.
    scene->addChild(Pad::create("menu", -128, true));
    scene->addChild(Pad::create("layer", 0, true));
    h.step();
    h.tap({100, 100});
    EXPECT_EQ(take(), (std::vector<std::string>{"menu:began", "menu:ended"}));
}

TEST_F(InputTest, ANonSwallowingClaimLetsOthersClaimToo)
{
    scene->addChild(Pad::create("list", -10, false));
    scene->addChild(Pad::create("peek", -5, false, false));
    scene->addChild(Pad::create("back", 0, true));
    h.step();
    h.touchDown({10, 10});
    h.step();
    h.touchMove({20, 10});
    h.step();
    h.touchUp({20, 10});
    h.step();
    // "peek" did not claim, so it sees neither the move nor the end.
    EXPECT_EQ(take(), (std::vector<std::string>{"list:began", "peek:began", "back:began", "list:moved", "back:moved",
                                                "list:ended", "back:ended"}));
}

TEST_F(InputTest, AmongEqualPrioritiesTheNewestIsAskedFirst)
{
    // Both pads join a scene that is already running, one after the other, so the later one counts
    // as newer.
    scene->addChild(Pad::create("under", -200, true));
    scene->addChild(Pad::create("popup", -200, true));
    h.step();
    h.tap({1, 1});
    EXPECT_EQ(take(), (std::vector<std::string>{"popup:began", "popup:ended"}));
}

TEST_F(InputTest, AmongEqualPrioritiesTheLayerDrawnOnTopIsAskedFirst)
{
    // Both enter with the scene; the one added first is drawn on top.
    Scene* next = Scene::create();
    // The z-order of 5 against 1 must decide here. If the order of adding did, the later "bottom"
    // would be asked first.
    next->addChild(Pad::create("top", 0, true), 5);
    next->addChild(Pad::create("bottom", 0, true), 1);
    Director::getInstance()->replaceScene(next);
    h.step();
    h.tap({1, 1});
    EXPECT_EQ(take(), (std::vector<std::string>{"top:began", "top:ended"}));
}

TEST_F(InputTest, ADelegateMayRemoveAndFreeItselfDuringDispatch)
{
    // Counted before the pads exist, so an equal number at the end means that both were freed.
    long before = Node::getLiveNodeCount();
    Pad* a = Pad::create("a", -10, false);
    // This pad leaves while the dispatcher is still going through the delegates, and b must be
    // asked all the same. Having gone, it gets no end event although it claimed the touch.
    a->removeOnBegan = true;
    Pad* b = Pad::create("b", 0, true);
    b->removeOnEnded = true;
    scene->addChild(a);
    scene->addChild(b);
    h.step();
    h.tap({5, 5});
    EXPECT_EQ(take(), (std::vector<std::string>{"a:began", "b:began", "b:ended"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(Node::getLiveNodeCount(), before);
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->getActiveTouchCount(), 0u);
}

TEST_F(InputTest, TouchLocationsAreDesignPoints)
{
    Director* d = Director::getInstance();
    d->setFrameSize(1080, 1920);
    d->setDesignResolutionSize(768, 1024, ResolutionPolicy::FixedWidth);
    Pad* p = Pad::create("p", 0, true);
    scene->addChild(p);
    h.step();
    // The frame's bottom-left pixel is the origin; y grows upward in points.
    h.touchDownPixel({0, 1920});
    h.step();
    // The tolerance is wide because the height of 1365.33 points is rounded up to 1366, which puts
    // the bottom edge of the frame at about 0.33 instead of 0.
    EXPECT_NEAR(p->lastLocation.x, 0, 0.5);
    EXPECT_NEAR(p->lastLocation.y, 0, 0.5);
    h.touchUpPixel({0, 1920});
    h.step();
    // The centre of the 768 by 1366 visible area, where the rounding cancels out and a tight
    // tolerance holds.
    h.tap({384, 683});
    EXPECT_NEAR(p->lastLocation.x, 384, 1e-2);
    EXPECT_NEAR(p->lastLocation.y, 683, 1e-2);
}

TEST_F(InputTest, GoingToTheBackgroundCancelsHeldTouches)
{
    // A delegate that does nothing, so the cancelled touch is the engine's own doing and not the
    // app's.
    struct Quiet : ApplicationDelegate {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app;
    Application::getInstance().setDelegate(&app);
    scene->addChild(Pad::create("button", 0, true));
    h.step();
    h.touchDown({3, 3});
    h.step();
    h.enterBackground();
    h.enterForeground();
    // The finger lifts after the cancel, and no "ended" may follow for a touch that is already
    // over.
    h.touchUp({3, 3});
    h.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"button:began", "button:cancelled"}));
    // The delegate is a local that dies before the fixture's harness does, so the application must
    // let go of it here.
    Application::getInstance().setDelegate(nullptr);
}

TEST_F(InputTest, TouchesFollowTheRunningState)
{
    Pad* p = Pad::create("p", 0, true);
    // Holds the pad while it has no parent; otherwise removing it could free it before it is added
    // again.
    RefPtr<Pad> keep = p;
    scene->addChild(p);
    h.step();
    // Taken off the stage without cleanup, the pad keeps its touch setting but must not be asked
    // while it is not running.
    p->removeFromParentAndCleanup(false);
    h.tap({1, 1});
    EXPECT_TRUE(take().empty());
    scene->addChild(p);
    // The other half of the rule: a running pad with touches turned off is not asked either.
    p->setTouchEnabled(false);
    h.tap({1, 1});
    EXPECT_TRUE(take().empty());
    p->setTouchEnabled(true);
    h.tap({1, 1});
    // One tap gives a began and an ended, so the pad must be registered once and not twice after
    // the changes above.
    EXPECT_EQ(take().size(), 2u);
}

TEST_F(InputTest, BackKeyReachesEveryEnabledLayerAndTiltTheEnabledOnes)
{
    Pad* a = Pad::create("a", 0, true);
    Pad* b = Pad::create("b", 0, true);
    Pad* c = Pad::create("c", 0, true);
    a->setKeypadEnabled(true);
    b->setKeypadEnabled(true);
    // Removing itself in the middle of the first back key must not disturb the others, and the
    // second key then reaches a alone.
    b->removeOnEnded = true; // closes on the back key
    a->setAccelerometerEnabled(true);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    h.step();
    h.back();
    // The key is not swallowed: both enabled pads hear it, while c, which has only touches
    // enabled, does not.
    EXPECT_EQ(take(), (std::vector<std::string>{"a:back", "b:back"}));
    h.back();
    EXPECT_EQ(take(), (std::vector<std::string>{"a:back"}));

    h.tilt(0.25, -0.5, -1);
    h.step();
    EXPECT_DOUBLE_EQ(a->lastTilt.x, 0.25);
    EXPECT_DOUBLE_EQ(a->lastTilt.y, -0.5);
    // Never enabled for tilt, so c keeps its initial value.
    EXPECT_DOUBLE_EQ(c->lastTilt.x, 0);
}

} // namespace
