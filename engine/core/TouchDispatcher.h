// Targeted touch dispatch with priorities and swallowing.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"

#include <vector>

namespace eng {

class TouchDispatcher {
public:
    // Lower priority values are asked first; among equal priorities the
    // delegate added last is asked first. A delegate that claims a touch and
    // swallows hides it from the delegates after it. Adding a delegate that
    // is already there does nothing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const TouchDelegate* delegate) const;
    void setPriority(int priority, TouchDelegate* delegate);

    // Off during scene transitions: new touches are dropped.
    void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    // Locations are in points (y up) and in the view (points, y down).
    void touchBegan(int id, Vec2 pointInView, Vec2 point);
    void touchMoved(int id, Vec2 pointInView, Vec2 point);
    void touchEnded(int id, Vec2 pointInView, Vec2 point);
    void touchCancelled(int id, Vec2 pointInView, Vec2 point);
    // Cancels every active touch (the app leaves the foreground, tests).
    void cancelAllTouches();

    std::size_t getActiveTouchCount() const { return m_touches.size(); }

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        bool removed;
        std::vector<int> claimed; // touch ids
    };
    struct Pending {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        bool add;
    };
    enum class Phase { Began, Moved, Ended, Cancelled };

    void dispatch(Phase phase, int id, Vec2 pointInView, Vec2 point);
    void insertHandler(TouchDelegate* delegate, int priority, bool swallows);
    void applyPending();
    Touch* findTouch(int id) const;
    void forgetTouch(int id);

    std::vector<Handler> m_handlers;
    std::vector<Pending> m_pending;
    std::vector<RefPtr<Touch>> m_touches;
    bool m_locked = false;
    bool m_dispatchEvents = true;
};

} // namespace eng
