#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "tests/support/Harness.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace eng;

namespace {

// Nodes whose timers and actions draw from the shared generator and write
// into one log: the result depends on the order everything runs in.
std::string runScenario()
{
    test::Harness h({.seed = 7});
    std::string trace;
    Scene* s = Scene::create();
    for (int i = 0; i < 30; ++i) {
        Node* n = Node::create();
        // Allocations in between scatter the nodes' addresses.
        for (int k = 0; k < i % 4; ++k)
            Node::create();
        n->setTag(i);
        s->addChild(n, (i * 7) % 5);
        n->schedule(
            [n, &trace](float dt) {
                long r = Random48::shared().lrand48() % 100;
                trace += std::to_string(n->getTag()) + ":" + std::to_string(r) + " ";
                n->setPositionX(n->getPositionX() + float(r) * dt);
            },
            "wander", 0.05f * float(1 + i % 3));
        n->runAction(Sequence::create(
            MoveBy::create(0.3f, Vec2(float(i), 0)),
            CallFunc::create([n, &trace] { trace += "done" + std::to_string(n->getTag()) + " "; }), nullptr));
    }
    h.director().runWithScene(s);
    h.step(40);
    for (Node* n : s->getChildren()) {
        float x = n->getPositionX();
        std::uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        trace += std::to_string(bits) + " ";
    }
    return trace;
}

TEST(Determinism, SameSeedAndStepsGiveTheSameResultBitForBit)
{
    std::string first = runScenario();
    // Different heap layout for the second run.
    std::vector<RefPtr<Node>> ballast;
    for (int i = 0; i < 100; ++i)
        ballast.emplace_back(Node::create());
    std::string second = runScenario();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

} // namespace
