// What a running game does every few frames, over and over: nodes leave and
// rejoin the tree (pausing and resuming their timers and actions), start a
// short action on a node that had none, and arm one-shot timers. Once the
// engine's bookkeeping has grown to the largest such round, a round
// allocates nothing.
#include "ActionFixture.h"
#include "tests/support/AllocationCounter.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Scheduler.h"

#include <vector>

using namespace eng;

namespace {

struct Ticker : Node {
    static Ticker* create() { return createAutoreleased<Ticker>(); }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

using SteadyChurnTest = ActionFixture;

TEST_F(SteadyChurnTest, NodesComingAndGoingAllocateNothingOnceWarm)
{
    // A few subtrees, each a parent with children, that take turns off the tree.
    std::vector<RefPtr<Ticker>> parents;
    std::vector<RefPtr<Ticker>> children;
    std::vector<RefPtr<FiniteTimeAction>> moves;
    for (int i = 0; i < 8; ++i) {
        Ticker* parent = Ticker::create();
        m_root->addChild(parent);
        parents.emplace_back(parent);
        for (int j = 0; j < 6; ++j) {
            Ticker* child = Ticker::create();
            parent->addChild(child);
            children.emplace_back(child);
            moves.emplace_back(MoveBy::create(0.05f, {1, 0}));
        }
    }
    Scheduler& scheduler = *Director::getInstance()->getScheduler();
    int fired = 0;
    auto round = [&](int r) {
        Ticker* leaving = parents[static_cast<std::size_t>(r) % parents.size()].get();
        m_root->removeChild(leaving, false);
        m_root->addChild(leaving);
        for (std::size_t k = 0; k < children.size(); k += 3) {
            Ticker* child = children[(k + static_cast<std::size_t>(r)) % children.size()].get();
            if (child->getNumberOfRunningActions() == 0)
                child->runAction(moves[k].get());
            child->scheduleOnce(schedule_selector(Ticker::tick), 0.02f);
            child->scheduleOnce([&fired](float) { ++fired; }, "one-shot", 0.03f);
        }
        for (int f = 0; f < 4; ++f) {
            manager().update(1.0f / 60);
            scheduler.update(1.0f / 60);
        }
    };
    for (int r = 0; r < 16; ++r)
        round(r);
    const int firedBefore = fired;
    long allocations = 0;
    {
        AllocationCounter counter;
        for (int r = 16; r < 64; ++r)
            round(r);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(fired, firedBefore); // the timers did run
    for (auto& p : parents)
        p->removeFromParentAndCleanup(true);
}

} // namespace
