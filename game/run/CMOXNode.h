// The base of the game's nodes. It is active from construction, so its
// timers and actions run whether or not it is in the scene graph; the game
// times its work with the node timers below and with actions.
#pragma once

#include "engine/core/Node.h"

class CMOXNode : public eng::Node {
public:
    static CMOXNode* create();
    bool init() override;

    // One-shot timer: calls the selector once after `delay` seconds.
    virtual void PerformSelector(float delay, eng::SEL_SCHEDULE selector);
    // Calls the selector every `interval` seconds until stopped.
    virtual void PerformSelectorRepeatForEver(float interval, eng::SEL_SCHEDULE selector);
    // The two-selector form: `selector` after `delay`, then `then` right after it.
    virtual void PerformSelector(float delay, eng::SEL_SCHEDULE selector, eng::SEL_SCHEDULE then);

    // Stops one timer.
    virtual void StopSelector(eng::SEL_SCHEDULE selector);
    // Pause, resume or stop the timers and actions of the node and its subtree.
    virtual void Pause();
    virtual void Resume();
    virtual void Stop();

    // The engine's own scheduling operations are hidden: game nodes use the
    // node timers above.
    void schedule(eng::SEL_SCHEDULE) {}
    void schedule(eng::SEL_SCHEDULE, float) {}
    void schedule(eng::SEL_SCHEDULE, float, unsigned, float) {}
    void scheduleOnce(eng::SEL_SCHEDULE, float) {}
    void scheduleUpdate() {}
    void scheduleUpdateWithPriority(int) {}

protected:
    CMOXNode();
    ~CMOXNode() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};
