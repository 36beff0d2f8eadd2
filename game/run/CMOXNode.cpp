#include "game/run/CMOXNode.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

CMOXNode::CMOXNode() = default;

CMOXNode::~CMOXNode()
{
    // Leave the active state and drop every timer and action still pending.
    if (isRunning())
        onExit();
    eng::Node::unscheduleAllSelectors();
    stopAllActions();
}

CMOXNode* CMOXNode::create()
{
    return eng::createAutoreleased<CMOXNode>();
}

bool CMOXNode::init()
{
    if (!eng::Node::init())
        return false;
    // Active at once, as if the node had entered a running scene: its timers
    // and actions run whether or not it is in the scene graph.
    if (!isRunning())
        onEnter();
    return true;
}

void CMOXNode::PerformSelector(float delay, eng::SEL_SCHEDULE selector)
{
    eng::Node::scheduleOnce(selector, delay);
}

void CMOXNode::PerformSelectorRepeatForEver(float interval, eng::SEL_SCHEDULE selector)
{
    eng::Node::schedule(selector, interval, eng::kRepeatForever, 0);
}

void CMOXNode::PerformSelector(float delay, eng::SEL_SCHEDULE selector, eng::SEL_SCHEDULE then)
{
    eng::Node::scheduleOnce(selector, delay);
    // The second selector follows in the same frame, right after the first.
    eng::Node::scheduleOnce(then, delay);
}

void CMOXNode::StopSelector(eng::SEL_SCHEDULE selector)
{
    eng::Node::unschedule(selector);
}

void CMOXNode::Pause()
{
    pauseSchedulerAndActionsRecursive();
}

void CMOXNode::Resume()
{
    resumeSchedulerAndActionsRecursive();
}

void CMOXNode::Stop()
{
    // Stops the timers and actions of the node and its subtree for good.
    cleanup();
}
