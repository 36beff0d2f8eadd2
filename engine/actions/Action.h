// The base of every action: something a node runs over time through the
// action manager. Finite actions know their duration; instants take none.
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int InvalidTag = -1;

    // A fresh, unstarted copy (autoreleased).
    virtual Action* clone() const = 0;
    // The action played backwards (autoreleased), or none (logged) when the
    // action has no meaningful reverse.
    virtual Action* reverse() const;

    virtual bool isDone() const { return true; }
    // Called by the action manager before the first step; may be called
    // again to restart the action on the same or another target.
    virtual void startWithTarget(Node* target);
    // Called once the action is done (or by a container that ends it early).
    // Clears the target.
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(float dt);
    // Applies progress t: 0 is the start, 1 the end. Eased actions may pass
    // values outside [0, 1].
    virtual void update(float t);

    // The node the action acts on. Not retained: the action manager retains
    // the targets of the actions it runs.
    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    Node* getOriginalTarget() const { return m_originalTarget; }

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    // One log line naming this action's class, for reverse() without one.
    void logNoReverse() const;

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = InvalidTag;
};

// An action with a known duration in seconds (0 for instants).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;

    float m_duration = 0;
};

} // namespace eng
