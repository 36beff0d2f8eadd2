#include "engine/core/Scheduler.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Node.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

using namespace eng;

namespace {

// Records the frames at which its selector fires and the dt it is given.
class Probe : public Node {
public:
    static Probe* create() { return createAutoreleased<Probe>(); }
    void tick(float dt)
    {
        fired.push_back(frame);
        args.push_back(dt);
        if (stopAfter > 0 && static_cast<int>(fired.size()) >= stopAfter)
            scheduler->unschedule(schedule_selector(Probe::tick), this);
    }
    std::vector<int> fired;
    std::vector<float> args;
    int frame = 0;
    int stopAfter = 0;
    Scheduler* scheduler = nullptr;
};

// dt values are powers of two so that sums are exact.
constexpr float kDt = 0.25f;

struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    float frameDt;
    int frames;
    std::vector<int> expectFired; // frames (1-based) of each call
    std::vector<float> expectArgs;
};

void PrintTo(const TimerCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimerTiming : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTiming, FiresAtTheExpectedFrames)
{
    const TimerCase& c = GetParam();
    AutoreleasePool pool;
    Scheduler s;
    RefPtr<Probe> p = Probe::create();
    p->scheduler = &s;
    s.schedule(schedule_selector(Probe::tick), p, c.interval, c.repeat, c.delay, false);
    for (int f = 1; f <= c.frames; ++f) {
        p->frame = f;
        s.update(c.frameDt);
    }
    EXPECT_EQ(p->fired, c.expectFired);
    EXPECT_EQ(p->args, c.expectArgs);
    s.unscheduleAll();
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerTiming,
    ::testing::Values(
        TimerCase{"EveryFrame", 0, kRepeatForever, 0, kDt, 3, {1, 2, 3}, {kDt, kDt, kDt}},
        TimerCase{"Interval", 0.5f, kRepeatForever, 0, kDt, 6, {2, 4, 6}, {0.5f, 0.5f, 0.5f}},
        // repeat counts the calls after the first
        TimerCase{"Repeat", 0.5f, 2, 0, kDt, 12, {2, 4, 6}, {0.5f, 0.5f, 0.5f}},
        TimerCase{"Once", 0, 0, 1.0f, kDt, 10, {4}, {1.0f}},
        TimerCase{"DelayThenInterval", 0.5f, 1, 0.75f, kDt, 12, {3, 5}, {0.75f, 0.5f}},
        // a long frame fires the timer as many times as its interval fits
        TimerCase{
            "LongFrame", 0.25f, kRepeatForever, 0, 1.0f, 2, {1, 1, 1, 1, 2, 2, 2, 2}, std::vector<float>(8, 0.25f)},
        TimerCase{"LongFrameStopsAtRepeat", 0.25f, 2, 0, 1.0f, 2, {1, 1, 1}, {0.25f, 0.25f, 0.25f}},
        TimerCase{"LongFrameAfterDelay", 0.25f, kRepeatForever, 0.5f, 1.0f, 1, {1, 1, 1}, {0.5f, 0.25f, 0.25f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, UnscheduleFromInsideTheCallbackStopsAtOnceEvenInALongFrame)
{
    AutoreleasePool pool;
    Scheduler s;
    RefPtr<Probe> p = Probe::create();
    p->scheduler = &s;
    p->stopAfter = 2;
    s.schedule(schedule_selector(Probe::tick), p, 0.25f, kRepeatForever, 0, false);
    p->frame = 1;
    s.update(2.0f); // would fire eight times
    p->frame = 2;
    s.update(2.0f);
    EXPECT_EQ(p->fired, (std::vector<int>{1, 1}));
    EXPECT_FALSE(s.isScheduled(schedule_selector(Probe::tick), p));
    EXPECT_EQ(s.getTimerCount(), 0u);
}

TEST(Scheduler, TimerScheduledDuringAnUpdateStartsWithTheNextOne)
{
    AutoreleasePool pool;
    Scheduler s;
    RefPtr<Probe> p = Probe::create();
    RefPtr<Probe> later = Probe::create();
    int frame = 0;
    s.schedule(
        [&](float) {
            if (!s.isScheduled(schedule_selector(Probe::tick), later))
                s.schedule(schedule_selector(Probe::tick), later, 0, kRepeatForever, 0, false);
        },
        p, "starter", 0, 0, 0, false);
    for (frame = 1; frame <= 3; ++frame) {
        later->frame = frame;
        s.update(kDt);
    }
    EXPECT_EQ(later->fired, (std::vector<int>{2, 3}));
    s.unscheduleAll();
}

TEST(Scheduler, UpdatesRunByPriorityThenOrderBeforeTimers)
{
    AutoreleasePool pool;
    Scheduler s;
    std::vector<std::string> order;
    RefPtr<Node> a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    s.schedule([&](float) { order.push_back("timer"); }, a, "t", 0, kRepeatForever, 0, false);
    s.scheduleUpdate(a, 5, false, [&](float) { order.push_back("a5"); });
    s.scheduleUpdate(b, 0, false, [&](float) { order.push_back("b0"); });
    s.scheduleUpdate(c, -3, false, [&](float) { order.push_back("c-3"); });
    s.scheduleUpdate(d, 0, false, [&](float) { order.push_back("d0"); });
    s.update(kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"c-3", "b0", "d0", "a5", "timer"}));
    s.unscheduleAll();
}

TEST(Scheduler, PausedTargetKeepsItsStateAcrossNewTimers)
{
    AutoreleasePool pool;
    Scheduler s;
    RefPtr<Probe> p = Probe::create();
    s.pauseTarget(p);
    // Scheduled as unpaused, but the target is known to be paused.
    s.schedule(schedule_selector(Probe::tick), p, 0, kRepeatForever, 0, false);
    s.update(kDt);
    EXPECT_TRUE(p->fired.empty());
    s.resumeTarget(p);
    s.update(kDt);
    EXPECT_EQ(p->fired.size(), 1u);
    s.unscheduleAll();
}

TEST(Scheduler, TimeScaleStretchesEveryDt)
{
    AutoreleasePool pool;
    Scheduler s;
    RefPtr<Probe> p = Probe::create();
    s.setTimeScale(0.5f);
    s.schedule(schedule_selector(Probe::tick), p, 0, 0, 1.0f, false);
    for (int f = 1; f <= 8; ++f) {
        p->frame = f;
        s.update(kDt);
    }
    EXPECT_EQ(p->fired, (std::vector<int>{8}));
    s.unscheduleAll();
}

// Timers and target records are reused once they go: a reused one must start
// as a new one would, and a timer that goes must let go of its call-back's
// captures at once, not when its storage is next taken.
TEST(Scheduler, TimersAndTargetsThatWentLeaveNothingBehind)
{
    AutoreleasePool pool;
    Scheduler s;
    RefPtr<Probe> a = Probe::create();
    RefPtr<Probe> b = Probe::create();
    RefPtr<Probe> c = Probe::create();
    RefPtr<Probe> captured = Probe::create();
    const int capturedRefs = captured->getReferenceCount();
    int onceCalls = 0;
    s.schedule(
        [&onceCalls, keep = captured](float) {
            (void)keep;
            ++onceCalls;
        },
        a, "a fairly long key for a one-shot", 0, 0, 0.5f, false);
    s.pauseTarget(b); // a record with no timers
    for (int f = 0; f < 3; ++f)
        s.update(kDt);
    EXPECT_EQ(onceCalls, 1);
    EXPECT_EQ(captured->getReferenceCount(), capturedRefs);
    s.removeTarget(b);
    EXPECT_FALSE(s.isTargetPaused(b));

    // New timers and targets on the storage that went.
    s.schedule(schedule_selector(Probe::tick), c, 0.5f, 1, 0, false);
    s.schedule(schedule_selector(Probe::tick), b, 0, 0, 0, false);
    for (int f = 1; f <= 6; ++f) {
        b->frame = c->frame = f;
        s.update(kDt);
    }
    EXPECT_EQ(onceCalls, 1);
    EXPECT_EQ(c->fired, (std::vector<int>{2, 4}));
    EXPECT_EQ(c->args, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(b->fired, (std::vector<int>{1}));
    EXPECT_FALSE(s.isTargetPaused(b));
    EXPECT_FALSE(s.isTargetPaused(c));
    EXPECT_FALSE(s.isScheduled("a fairly long key for a one-shot", a));
    EXPECT_EQ(s.getTimerCount(), 0u);
}

// A scene's nodes leave one at a time and are freed at once, while others
// keep their timers: the records of the freed ones are never touched again,
// the survivors fire every frame, and newcomers (likely on the freed
// storage) start clean.
TEST(Scheduler, TargetsFreedOneByOneLeaveTheOthersRunning)
{
    Scheduler s;
    auto fresh = [] {
        AutoreleasePool pool;
        return RefPtr<Probe>(Probe::create());
    };
    std::vector<RefPtr<Probe>> leaving, staying;
    for (int i = 0; i < 40; ++i) {
        leaving.push_back(fresh());
        s.pauseTarget(leaving.back().get());
        staying.push_back(fresh());
        s.schedule(schedule_selector(Probe::tick), staying.back().get(), 0, kRepeatForever, 0, false);
        if (i % 4 == 0) // some leave with a timer of their own
            s.schedule(schedule_selector(Probe::tick), leaving.back().get(), 0, kRepeatForever, 0, false);
    }
    int frame = 0;
    for (auto& node : leaving) {
        s.removeTarget(node.get());
        node = nullptr;
        ++frame;
        for (auto& p : staying)
            p->frame = frame;
        s.update(kDt);
    }
    std::vector<RefPtr<Probe>> newcomers;
    for (int i = 0; i < 10; ++i) {
        newcomers.push_back(fresh());
        s.schedule(schedule_selector(Probe::tick), newcomers.back().get(), 0, 0, 0, false);
        EXPECT_FALSE(s.isTargetPaused(newcomers.back().get()));
    }
    s.update(kDt);
    for (auto& p : staying)
        EXPECT_EQ(p->fired.size(), std::size_t(frame + 1));
    for (auto& p : newcomers)
        EXPECT_EQ(p->fired.size(), 1u);
    EXPECT_EQ(s.getTimerCount(), staying.size());
    for (auto& p : staying)
        s.removeTarget(p.get());
    EXPECT_EQ(s.getTimerCount(), 0u);
}

// Dropping a call-back that went may run clean-up that schedules again (here
// a captured object's destructor): the new timer gets storage of its own,
// starts clean, and runs.
TEST(Scheduler, CleanUpOfADroppedCallBackMaySchedule)
{
    struct Rescheduler {
        Scheduler* s;
        Probe* target;
        ~Rescheduler() { s->schedule(schedule_selector(Probe::tick), target, 0, 0, 0, false); }
    };
    AutoreleasePool pool;
    Scheduler s;
    RefPtr<Probe> p = Probe::create();
    RefPtr<Probe> q = Probe::create();
    for (Probe* target : {p.get(), q.get()}) {
        auto rescheduler = std::make_shared<Rescheduler>(&s, q.get());
        s.schedule([rescheduler](float) {}, target, "once", 0, 0, 0, false);
        rescheduler.reset(); // the timer holds the last share
    }
    q->frame = 1;
    s.update(kDt); // both one-shots fire and go; the clean-ups schedule q's tick
    EXPECT_TRUE(s.isScheduled(schedule_selector(Probe::tick), q));
    EXPECT_FALSE(s.isScheduled("once", p));
    EXPECT_FALSE(s.isScheduled("once", q));
    q->frame = 2;
    s.update(kDt);
    EXPECT_EQ(q->fired, (std::vector<int>{2}));
    EXPECT_EQ(s.getTimerCount(), 0u);
}

} // namespace
