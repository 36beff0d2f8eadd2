/*
 * Runs engine actions on nodes in fixed time steps and compares the nodes' state with values
 * worked out by hand. A typical test takes a node from the fixture, starts actions on it, calls
 * step(dt, count) and reads the node back. The first step after runAction counts as time zero, so
 * n steps of dt show an action at (n - 1) * dt, and the step counts below rely on that. Call-backs
 * record the order and number of runs, ease curves are also sampled directly, and refusals are
 * checked through the captured log.
 */
#include "ActionFixture.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

using Actions = ActionFixture;

// One row of the end-value table: prepare gives a fresh node its starting state, make builds the
// action only when its row runs, and check reads the node once the action is over.
struct EndCase {
    const char* name;
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    std::function<void(const Node*)> check;
};

} // namespace

TEST_F(Actions, PropertyActionsLandExactlyOnTheirEndValues)
{
    // 0.3 s is no whole number of 1/60 s frames, and neither is it exact in
    // binary: the end value must still be hit exactly.
    const std::vector<EndCase> cases = {
        {"MoveTo", [](Node* n) { n->setPosition(0.2f, 0.7f); },
         [] {
             // Neither 0.2 nor 10.1 is exact in binary, so start + (end - start) may round to a
             // neighbour of 10.1, which EXPECT_EQ would not accept.
             return MoveTo::create(0.3f, {10.1f, -3.7f});
         },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10.1f, -3.7f)); }},
        {"MoveBy", [](Node* n) { n->setPosition(1, 2); },
         [] {
             return MoveBy::create(0.3f, {30, 40});
         },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(31, 42)); }},
        {"JumpTo", [](Node*) {},
         [] {
             return JumpTo::create(0.3f, {50.3f, 20.1f}, 80, 3);
         },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(50.3f, 20.1f)); }},
        {"JumpBy", [](Node* n) { n->setPosition(5, 5); },
         [] {
             return JumpBy::create(0.3f, {50, 20}, 80, 2);
         },
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(55, 25)); }},
        {"ScaleTo", [](Node*) {}, [] { return ScaleTo::create(0.3f, 1.8f); },
         [](const Node* n) {
             EXPECT_EQ(n->getScaleX(), 1.8f);
             EXPECT_EQ(n->getScaleY(), 1.8f);
         }},
        {"ScaleTo x y", [](Node*) {}, [] { return ScaleTo::create(0.3f, 2.0f, 0.6f); },
         [](const Node* n) {
             EXPECT_EQ(n->getScaleX(), 2.0f);
             EXPECT_EQ(n->getScaleY(), 0.6f);
         }},
        {"ScaleBy", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(0.3f, 1.1f); },
         [](const Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 2.2f); }},
        {"RotateTo", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(0.3f, 10); },
         [](const Node* n) { EXPECT_EQ(n->getRotation(), 10.0f); }},
        {"RotateBy", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(0.3f, -90); },
         [](const Node* n) { EXPECT_EQ(n->getRotation(), -60.0f); }},
        {"FadeTo", [](Node* n) { n->setOpacity(200); }, [] { return FadeTo::create(0.3f, 80); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 80); }},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.3f); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", [](Node*) {}, [] { return FadeOut::create(0.3f); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"TintTo", [](Node*) {}, [] { return TintTo::create(0.3f, 20, 20, 20); },
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(20, 20, 20)); }},
        {"TintBy saturates",
         [](Node* n) {
             // Each channel must clamp, not wrap round as a byte would: 50 - 100 stops at 0, 220 +
             // 50 = 270 stops at 255, and 7 + 0 stays 7.
             n->setColor({50, 220, 7});
         },
         [] { return TintBy::create(0.3f, -100, 50, 0); },
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(0, 255, 7)); }},
        {"Blink restores visibility", [](Node*) {}, [] { return Blink::create(0.3f, 3); },
         [](const Node* n) { EXPECT_TRUE(n->isVisible()); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        c.prepare(n);
        n->runAction(c.make());
        // With the first step counted as zero, 25 steps give 24 / 60 = 0.4 s, which is past the
        // 0.3 s of every row.
        step(1.0f / 60.0f, 25);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        c.check(n);
    }
}

TEST_F(Actions, FirstStepShowsTheStartAndZeroDurationsFinishAtOnce)
{
    Node* n = addNode();
    n->runAction(MoveBy::create(1.0f, {100, 0}));
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) {
        step(0.25f);
        xs.push_back(n->getPositionX());
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 25, 50, 75, 100}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    Node* m = addNode({3, 4});
    // Progress taken as elapsed / duration would be 0 / 0 here, so a zero duration has to count as
    // complete already; both actions finish within a single step.
    m->runAction(MoveTo::create(0, {9, 9}));
    m->runAction(FadeTo::create(0, 10));
    step(0.25f);
    EXPECT_EQ(m->getPosition(), Vec2(9, 9));
    EXPECT_EQ(m->getOpacity(), 10);
    EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, InBetweenValuesFollowTheirPaths)
{
    // Two hops of height 40: apex at a quarter, on the ground at the half.
    Node* jumper = addNode();
    jumper->runAction(JumpBy::create(1.0f, {100, 0}, 40, 2));
    // 350° to 10° goes up through 360°, not down through 180°.
    Node* turner = addNode();
    turner->setRotation(350);
    turner->runAction(RotateTo::create(1.0f, 10));
    Node* tinted = addNode();
    tinted->setColor({200, 0, 100});
    tinted->runAction(TintTo::create(1.0f, 0, 200, 100));

    step(0.125f, 2); // t = 0.125
    EXPECT_FLOAT_EQ(jumper->getPositionX(), 12.5f);
    // A quarter into the first hop, the parabola 4 * h * f * (1 - f) gives 4 * 40 * 0.25 * 0.75 =
    // 30.
    EXPECT_FLOAT_EQ(jumper->getPositionY(), 30.0f);
    step(0.125f); // t = 0.25
    EXPECT_FLOAT_EQ(jumper->getPositionY(), 40.0f);
    step(0.125f, 2); // t = 0.5
    EXPECT_FLOAT_EQ(jumper->getPositionX(), 50.0f);
    EXPECT_NEAR(jumper->getPositionY(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(turner->getRotation(), 360.0f);
    EXPECT_EQ(tinted->getColor(), Color3B(100, 100, 100));
}

// Relative moves have to add their change since the last step to the node's current position.
// Writing start + delta instead would let one action overwrite the others and the shift made from
// outside.
TEST_F(Actions, MovesByAddUpWithEachOtherAndWithOutsideMoves)
{
    Node* n = addNode();
    n->runAction(MoveBy::create(1.0f, {100, 0}));
    n->runAction(MoveBy::create(0.5f, {0, 50}));
    n->runAction(JumpBy::create(1.0f, {-20, 0}, 10, 1));
    step(0.25f, 3);
    n->setPositionY(n->getPositionY() + 200); // the game moves it meanwhile
    step(0.25f, 3);
    // In x, 100 - 20 = 80. In y, 50 + 200 = 250: the jump is at its apex of 10 when the outside
    // shift comes, and takes that height back on its way down.
    EXPECT_FLOAT_EQ(n->getPositionX(), 80.0f);
    EXPECT_FLOAT_EQ(n->getPositionY(), 250.0f);
}

TEST_F(Actions, SequenceCarriesLeftoverTimeIntoTheNextAction)
{
    Node* n = addNode();
    n->runAction(Sequence::create(MoveBy::create(1.0f, {100, 0}), MoveBy::create(1.0f, {0, 100}), nullptr));
    step(0.3f, 5); // 1.2 s: the first move ended 0.2 s ago
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.0f);
    // The second move has had 0.2 s, hence 20 of its 100. A sequence that dropped the overshoot of
    // the frame ending the first move would still show 0.
    EXPECT_NEAR(n->getPositionY(), 20.0f, 1e-3f);
    step(0.3f, 3);
    EXPECT_EQ(n->getPosition(), Vec2(100, 100));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, CallBacksInASequenceRunOnceInOrderWhateverTheFrameTime)
{
    for (float bigStep : {0.5f, 10.0f}) {
        SCOPED_TRACE(bigStep);
        std::string calls;
        auto mark = [&calls](char c) { return CallFunc::create([&calls, c] { calls += c; }); };
        Node* n = addNode();
        n->runAction(Sequence::create(mark('a'), DelayTime::create(0.5f), mark('b'), mark('c'),
                                      MoveBy::create(0.5f, {10, 0}), mark('d'), nullptr));
        step(bigStep);
        calls += '|';
        step(bigStep);
        calls += '|';
        step(bigStep);
        // Steps of 0.5 s fall on 0, 0.5 and 1.0, so d comes in the third frame. At 10 s the second
        // frame swallows the rest of the sequence and must still run b, c and d in order.
        EXPECT_EQ(calls, bigStep < 1 ? "a|bc|d" : "a|bcd|");
        EXPECT_FLOAT_EQ(n->getPositionX(), 10.0f);
    }
}

TEST_F(Actions, SpawnRunsTogetherAndShorterActionsHoldTheirEnd)
{
    int calls = 0;
    Node* n = addNode();
    auto* spawn = Spawn::create(MoveBy::create(1.0f, {100, 0}), FadeOut::create(0.5f),
                                CallFunc::create([&calls] { ++calls; }), nullptr);
    EXPECT_EQ(spawn->getDuration(), 1.0f);
    n->runAction(spawn);
    step(0.25f, 3); // 0.5 s
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50.0f);
    step(0.25f);
    // At 0.75 s the fade has been over for 0.25 s. The spawn holds its end value and stays on the
    // node as one action until the longer move is done.
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    step(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(Actions, RepeatCountsExactlyAcrossLongAndShortFrames)
{
    // Three bodies of 0.25 s take 0.75 s. At 0.1 s a body spans several frames, at 0.6 s one frame
    // ends two bodies, and at 5 s one frame holds all three; the totals must not differ.
    for (float dt : {0.1f, 0.6f, 5.0f}) {
        SCOPED_TRACE(dt);
        int calls = 0;
        Node* n = addNode();
        n->runAction(Repeat::create(
            Sequence::create(MoveBy::create(0.25f, {10, 0}), CallFunc::create([&calls] { ++calls; }), nullptr), 3));
        step(dt, 12);
        EXPECT_EQ(calls, 3);
        EXPECT_FLOAT_EQ(n->getPositionX(), 30.0f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(Actions, RepeatForeverKeepsTheRhythmOverManyFrames)
{
    int cycles = 0;
    Node* n = addNode();
    n->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([&cycles] { ++cycles; }), nullptr)));
    // 320 counted steps of 1/64 s, exact in binary, make ten bodies of 0.5 s, so the tenth call
    // falls precisely on the last step.
    step(1.0f / 64.0f, 321); // the first step, then exactly 5 s
    EXPECT_EQ(cycles, 10);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.0f);

    // A frame spanning several cycles runs each and keeps the remainder.
    step(1.3f);
    // Now 6.3 s in: twelve whole bodies moved the node 120, and 0.3 s of the thirteenth adds 0.3 /
    // 0.5 * 10 = 6.
    EXPECT_EQ(cycles, 12);
    EXPECT_NEAR(n->getPositionX(), 126.0f, 1e-3f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);

    // A zero-length body runs once per step.
    int ticks = 0;
    Node* m = addNode();
    // Catching up body by body could never use up time on a body of length zero, hence the limit
    // of one run per step. The first step counts here too.
    m->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&ticks] { ++ticks; }), nullptr)));
    step(0.016f, 7);
    EXPECT_EQ(ticks, 7);
}

TEST_F(Actions, InstantsChangeTheNodeWhenReached)
{
    Node* n = addNode();
    n->runAction(Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create(), Place::create({7, 8}),
                                  ToggleVisibility::create(), nullptr));
    step(0.25f);
    EXPECT_FALSE(n->isVisible());
    // The delay ends on the second of these steps, and the three instants behind it all run in
    // that same frame.
    step(0.25f, 2);
    EXPECT_FALSE(n->isVisible()); // shown, then toggled
    EXPECT_EQ(n->getPosition(), Vec2(7, 8));
}

TEST_F(Actions, ElasticEaseOutOvershootsAndSettlesOnTheEnd)
{
    for (float period : {0.3f, 0.4f, 0.1f}) {
        SCOPED_TRACE(period);
        auto* ease = EaseElasticOut::create(MoveBy::create(1.0f, {100, 0}), period);
        // The spring first reaches the end a quarter period in.
        EXPECT_NEAR(ease->ease(period / 4), 1.0f, 1e-5f);
        Node* n = addNode();
        n->runAction(ease);
        float highest = 0;
        float lateError = 0;
        for (int i = 0; i < 70; ++i) {
            step(1.0f / 64.0f);
            highest = std::max(highest, n->getPositionX());
            if (i > 48)
                lateError = std::max(lateError, std::abs(n->getPositionX() - 100.0f));
        }
        // Going beyond 110 shows that the ease passes progress above 1 on to the inner move
        // unclamped; clamping it would flatten the spring.
        EXPECT_GT(highest, 110.0f);
        EXPECT_LT(lateError, 1.0f);
        EXPECT_EQ(n->getPositionX(), 100.0f);
    }
    EXPECT_EQ(EaseElasticOut::create(DelayTime::create(1))->getPeriod(), 0.3f);
}

TEST_F(Actions, EaseCurvesPassThroughTheirKnownPoints)
{
    auto inner = [] { return MoveBy::create(1.0f, {100, 0}); };
    struct Point {
        const char* name;
        ActionEase* ease;
        float t, expected;
    };
    // EaseIn is t^rate, 0.5^2 = 0.25, and EaseOut the inverse power, 0.25^(1/2) = 0.5. EaseInOut 3
    // gives 0.5 * 0.5^3 = 0.0625 early and 1 minus that late. A third of the sine quarter wave is
    // 30°. Elastic-in at 0.8 is half a period of 0.4 before its end, where the swing is 2^-2 =
    // 0.25, below the start.
    const Point points[] = {
        {"EaseIn 2", EaseIn::create(inner(), 2), 0.5f, 0.25f},
        {"EaseOut 2", EaseOut::create(inner(), 2), 0.25f, 0.5f},
        {"EaseInOut 3", EaseInOut::create(inner(), 3), 0.25f, 0.0625f},
        {"EaseInOut 3 late", EaseInOut::create(inner(), 3), 0.75f, 0.9375f},
        {"EaseSineIn", EaseSineIn::create(inner()), 1.0f / 3.0f, 1.0f - std::sqrt(3.0f) / 2.0f},
        {"EaseSineOut", EaseSineOut::create(inner()), 1.0f / 3.0f, 0.5f},
        {"EaseSineInOut", EaseSineInOut::create(inner()), 0.25f, 0.5f - std::sqrt(2.0f) / 4.0f},
        {"EaseElasticIn ends", EaseElasticIn::create(inner()), 1.0f, 1.0f},
        {"EaseElasticIn winds up", EaseElasticIn::create(inner(), 0.4f), 0.8f, -0.25f},
        {"EaseElasticOut starts", EaseElasticOut::create(inner()), 0.0f, 0.0f},
        {"EaseElasticInOut middle", EaseElasticInOut::create(inner()), 0.5f, 0.5f},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(p.ease->ease(p.t), p.expected, 1e-5f);
        // The ends must be exact, not merely near, or an eased action would stop a little off its
        // end value.
        EXPECT_EQ(p.ease->ease(0), 0.0f);
        EXPECT_EQ(p.ease->ease(1), 1.0f);
    }
}

TEST_F(Actions, EasedSequenceSwingingBackRunsItsCallBackOnce)
{
    int calls = 0;
    auto* ease =
        EaseElasticOut::create(Sequence::create(MoveBy::create(0.9f, {90, 0}), CallFunc::create([&calls] { ++calls; }),
                                                MoveBy::create(0.1f, {10, 0}), nullptr));
    int crossings = 0;
    // Counts neighbouring samples on opposite sides of 0.9, where the first move ends and the
    // call-back sits. The curve starts below and ends above, so the count is odd, and more than
    // two means at least over, back and over again.
    for (int i = 1; i <= 64; ++i)
        crossings += (ease->ease((i - 1) / 64.0f) < 0.9f) != (ease->ease(i / 64.0f) < 0.9f);
    ASSERT_GT(crossings, 2); // the curve does swing back over the call-back
    Node* n = addNode();
    n->runAction(ease);
    step(1.0f / 64.0f, 70);
    // Falling back below 0.9 returns the sequence to its first move; rising again must not fire
    // the call-back a second time.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getPositionX(), 100.0f);
}

TEST_F(Actions, ReversedEaseRetracesTheOriginal)
{
    auto* forward = EaseElasticOut::create(MoveBy::create(1.0f, {100, 0}), 0.4f);
    // Reversing the inner move alone would not do: the curve must be mirrored as well, g(t) = 1 -
    // f(1 - t), to pass the same places at mirrored times.
    auto* backward = forward->reverse();
    ASSERT_NE(backward, nullptr);
    Node* a = addNode();
    Node* b = addNode({100, 0});
    a->runAction(forward);
    b->runAction(backward);
    std::vector<float> as, bs;
    for (int i = 0; i <= 64; ++i) {
        step(1.0f / 64.0f);
        as.push_back(a->getPositionX());
        bs.push_back(b->getPositionX());
    }
    for (int i = 0; i <= 64; ++i)
        EXPECT_NEAR(bs[i], as[64 - i], 1e-3f) << "frame " << i;
}

TEST_F(Actions, ReverseUndoesAndCloneRepeatsComposites)
{
    // The lengths add up to 0.5 + 0.5 + 0.25 + 0.5 + 0.25 = 2 s, the spawn counting as its longer
    // member, the fade.
    auto* there = Sequence::create(MoveBy::create(0.5f, {40, -10}), ScaleBy::create(0.5f, 2.0f, 1.1f),
                                   RotateBy::create(0.25f, 90),
                                   Spawn::create(FadeOut::create(0.5f), TintBy::create(0.25f, -55, 0, 0), nullptr),
                                   DelayTime::create(0.25f), nullptr);
    auto* back = there->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getDuration(), there->getDuration());
    Node* a = addNode({5, 5});
    Node* b = addNode({5, 5});
    b->runAction(there->clone());
    a->runAction(Sequence::create(there, back, nullptr));
    // There and back take 4 s, and 40 steps cover 39 * 0.125 = 4.875 s.
    step(0.125f, 40);
    EXPECT_FLOAT_EQ(a->getPositionX(), 5.0f);
    EXPECT_FLOAT_EQ(a->getPositionY(), 5.0f);
    EXPECT_FLOAT_EQ(a->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(a->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(a->getRotation(), 0.0f);
    EXPECT_EQ(a->getOpacity(), 255);
    EXPECT_EQ(a->getColor(), Color3B::White);
    EXPECT_EQ(b->getPosition(), Vec2(45, -5));
    EXPECT_EQ(b->getOpacity(), 0);
    EXPECT_EQ(b->getColor(), Color3B(200, 255, 255));

    LogCapture log;
    EXPECT_EQ(MoveTo::create(1, {})->reverse(), nullptr);
    // One member without a reverse is enough to leave the whole sequence without one.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), JumpTo::create(1, {}, 1, 1), nullptr)->reverse(), nullptr);
    EXPECT_TRUE(log.contains("eng::MoveTo has no reverse"));
    EXPECT_TRUE(log.contains("eng::JumpTo has no reverse"));
}

TEST_F(Actions, BadArgumentsGiveNoActionAndSaySo)
{
    LogCapture log;
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // Inside a vector a null refuses the whole spawn, unlike the null in the argument list further
    // down, which only ends the list.
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{DelayTime::create(1), nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(CallFunc::create(std::function<void()>()), nullptr);
    EXPECT_EQ(CallFunc::create(nullptr, nullptr), nullptr);
    // The period divides the time inside the spring's sine, so 0 has to be refused at creation.
    EXPECT_EQ(EaseElasticOut::create(MoveBy::create(1, {}), 0), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(log.lines().size(), 8u);

    // A none in the middle of a list ends it, and the loss is reported.
    log.clear();
    auto* seq = Sequence::create(DelayTime::create(1), static_cast<FiniteTimeAction*>(nullptr), DelayTime::create(2));
    ASSERT_NE(seq, nullptr);
    // The 2 s delay behind the null does not count, else this would be 3.
    EXPECT_EQ(seq->getDuration(), 1.0f);
    EXPECT_TRUE(log.contains("left out"));
}
