// The program's screen timings: from the input (or the frame, or the
// program's start) that caused a scene change to the end of the first frame
// with the new scene on stage, and the frame in which it first showed.
#include "apps/desktop/ScreenTimer.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Timed {
    double clock = 1000;
    std::string name = "first";
    desktop::ScreenTimer timer{[this] { return clock; }, [this] { return name; }, 900};

    // One frame that starts at `start` ms and ends `spent` ms later.
    bool frame(double start, double spent)
    {
        clock = start;
        timer.frameStarted();
        eng::Director::getInstance()->mainLoop(1.0f / 60);
        clock = start + spent;
        return timer.frameEnded();
    }
};

TEST(ScreenTimer, TimesEachChangeFromItsCauseToItsFirstFrameAndItsFirstVisibleFrame)
{
    eng::test::Harness h({.launch = false});
    Timed t;
    auto* d = eng::Director::getInstance();

    // The first screen: from the program's start.
    d->runWithScene(eng::Scene::create());
    ASSERT_TRUE(t.frame(1000, 4));
    EXPECT_TRUE(t.timer.last().atLaunch);
    EXPECT_DOUBLE_EQ(t.timer.last().firstFrameMs, 104);
    EXPECT_FALSE(t.frame(1016, 2)); // the same scene: nothing new

    // A tap whose release builds a screen shown through a fade: the
    // change is on stage in the tap's frame, and shows half-way through.
    t.clock = 1030;
    t.timer.inputGiven();
    t.name = "second";
    d->replaceScene(eng::TransitionFade::create(0.09f, eng::Scene::create()));
    EXPECT_FALSE(t.frame(1033, 20)); // on stage, still hidden by the curtain
    double start = 1050;
    bool done = false;
    for (int i = 0; i < 10 && !done; ++i)
        done = t.frame(start += 16, i == 2 ? 7 : 1);
    ASSERT_TRUE(done);
    const desktop::ScreenTimer::Change& c = t.timer.last();
    EXPECT_EQ(c.from, "first");
    EXPECT_EQ(c.to, "second");
    EXPECT_TRUE(c.byInput);
    EXPECT_DOUBLE_EQ(c.firstFrameMs, 23);  // 1030 -> 1053
    EXPECT_DOUBLE_EQ(c.visibleFrameMs, 7); // the third frame, at 0.05 s of 0.09
    // The fade ends: the same scene, no new change.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(t.frame(start += 16, 1));

    // A change no input caused (a run that ended) is timed from its frame;
    // an input of an earlier frame is not its cause.
    t.timer.inputGiven();
    EXPECT_FALSE(t.frame(start += 16, 1));
    t.name = "third";
    d->pushScene(eng::Scene::create());
    ASSERT_TRUE(t.frame(start += 16, 9));
    EXPECT_FALSE(t.timer.last().byInput);
    EXPECT_DOUBLE_EQ(t.timer.last().firstFrameMs, 9);

    // Back to the scene below: a change too.
    t.clock = start + 12;
    t.timer.inputGiven();
    t.name = "second";
    d->popScene();
    ASSERT_TRUE(t.frame(start += 16, 3));
    EXPECT_EQ(t.timer.last().from, "third");
    EXPECT_EQ(t.timer.last().to, "second");
    EXPECT_EQ(t.timer.changes().size(), 4u);
    EXPECT_NE(desktop::ScreenTimer::describe(t.timer.last()).find("screen second (from third): 7.0 ms from the input"),
              std::string::npos);
}

} // namespace
