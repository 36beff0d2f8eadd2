// One finger on the screen, and the touch delegate interface.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// Locations are in points (y up) unless named "InView" (points, y down).
class Touch : public Ref {
public:
    static Touch* create(int id);
    bool init(int id);

    int getID() const { return m_id; }
    Vec2 getLocation() const { return m_point; }
    Vec2 getPreviousLocation() const { return m_previousPoint; }
    Vec2 getStartLocation() const { return m_startPoint; }
    Vec2 getDelta() const { return m_point - m_previousPoint; }
    Vec2 getLocationInView() const { return m_viewPoint; }
    Vec2 getPreviousLocationInView() const { return m_previousViewPoint; }

    // Moves the touch; the first call also sets the start location.
    void setTouchInfo(Vec2 pointInView, Vec2 point);

private:
    Touch() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    int m_id = 0;
    bool m_started = false;
    Vec2 m_point, m_previousPoint, m_startPoint;
    Vec2 m_viewPoint, m_previousViewPoint;
};

// Passed with every touch call-back: which phase is being dispatched.
class Event {
public:
    enum class Type { TouchBegan, TouchMoved, TouchEnded, TouchCancelled };
    explicit Event(Type type) : m_type(type) {}
    Type getType() const { return m_type; }

private:
    Type m_type;
};

// A targeted touch delegate sees one touch at a time. Returning true from
// ccTouchBegan claims the touch: the delegate then receives its moves and
// its end or cancel.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool ccTouchBegan(Touch* touch, Event* event) { return false; }
    virtual void ccTouchMoved(Touch* touch, Event* event) {}
    virtual void ccTouchEnded(Touch* touch, Event* event) {}
    virtual void ccTouchCancelled(Touch* touch, Event* event) {}
    // The object the dispatcher keeps alive while it calls the delegate, so
    // that a delegate may remove itself (and be freed) from inside a call-back.
    virtual Ref* getTouchDelegateObject() { return nullptr; }
};

} // namespace eng
