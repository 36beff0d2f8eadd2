/*
 * Delivers touches to a sorted list of delegates and remembers who claimed which touch. The public
 * touch calls end in dispatch, which finds or creates the Touch, updates it and walks m_handlers:
 * a begin asks the delegates in turn, later phases go to those whose claimed list holds the id.
 * m_locked is set during the walk, so delegates added or removed by a call-back wait in m_pending
 * and m_handlers keeps its size. applyPending carries these requests out afterwards, and
 * forgetTouch then drops a touch that has ended.
 */
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

namespace eng {

namespace {

// Holds a reference for the length of a scope, so that a delegate which removes itself in a
// call-back lives until the call returns. Null is accepted and retains nothing. A copy would
// release a reference it had not retained, so copying is deleted.
struct KeepAlive {
    explicit KeepAlive(Ref* r) : ref(r)
    {
        if (ref)
            ref->retain();
    }
    ~KeepAlive()
    {
        if (ref)
            ref->release();
    }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    Ref* ref;
};

} // namespace

// A delegate is listed once; adding it again leaves its priority and swallow flag as they were.
// With A at 0 and B at 5, adding C at 0 gives C, A, B.
void TouchDispatcher::insertHandler(TouchDelegate* delegate, int priority, bool swallows)
{
    for (const Handler& h : m_handlers)
        if (h.delegate == delegate && !h.removed)
            return;
    // Before the first handler of the same or a higher priority value: among
    // equals the newest is asked first, as an overlay opened last is on top.
    auto pos = std::find_if(m_handlers.begin(), m_handlers.end(),
                            [priority](const Handler& h) { return h.priority >= priority; });
    m_handlers.insert(pos, Handler{delegate, priority, swallows, false, {}});
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches)
{
    if (!delegate)
        return;
    // Inserting now could shift or reallocate m_handlers under the loop in dispatch, which holds
    // an index and a reference into it.
    if (m_locked) {
        m_pending.push_back({delegate, priority, swallowsTouches, true});
        return;
    }
    insertHandler(delegate, priority, swallowsTouches);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate)
{
    if (!delegate)
        return;
    if (m_locked) {
        // Marked now so that the rest of this dispatch skips it (it may be
        // freed before the dispatch ends); erased afterwards.
        for (Handler& h : m_handlers)
            if (h.delegate == delegate)
                h.removed = true;
        m_pending.push_back({delegate, 0, false, false});
        return;
    }
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [delegate](const Handler& h) { return h.delegate == delegate; }),
                     m_handlers.end());
}

void TouchDispatcher::removeAllDelegates()
{
    if (m_locked) {
        for (Handler& h : m_handlers) {
            h.removed = true;
            m_pending.push_back({h.delegate, 0, false, false});
        }
        // Adds still queued are dropped too, or applyPending would bring those delegates in after
        // all. An add made later in the same dispatch is queued behind the removals and does take
        // effect.
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), [](const Pending& p) { return p.add; }),
                        m_pending.end());
        return;
    }
    m_handlers.clear();
    m_pending.clear();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const
{
    // An entry marked removed counts as gone at once, though it is erased later. The queue then
    // has the last word: a remove followed by an add gives true.
    bool present = std::any_of(m_handlers.begin(), m_handlers.end(),
                               [delegate](const Handler& h) { return h.delegate == delegate && !h.removed; });
    // Requests made during a dispatch count in the order they were made.
    for (const Pending& p : m_pending)
        if (p.delegate == delegate)
            present = p.add;
    return present;
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate)
{
    for (Handler& h : m_handlers) {
        if (h.delegate == delegate && !h.removed) {
            if (h.priority == priority)
                return;
            h.priority = priority;
            if (!m_locked)
                std::stable_sort(m_handlers.begin(), m_handlers.end(),
                                 [](const Handler& a, const Handler& b) { return a.priority < b.priority; });
            return;
        }
    }
}

void TouchDispatcher::applyPending()
{
    if (m_pending.empty() &&
        std::none_of(m_handlers.begin(), m_handlers.end(), [](const Handler& h) { return h.removed; }))
        return;
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(), [](const Handler& h) { return h.removed; }),
                     m_handlers.end());
    // Requests are replayed in order. Add then remove leaves the delegate out; remove then add
    // lists it as new, with the new priority and no claimed touches.
    for (const Pending& p : m_pending) {
        if (p.add)
            insertHandler(p.delegate, p.priority, p.swallows);
        else
            m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                            [&p](const Handler& h) { return h.delegate == p.delegate; }),
                             m_handlers.end());
    }
    m_pending.clear();
    std::stable_sort(m_handlers.begin(), m_handlers.end(),
                     [](const Handler& a, const Handler& b) { return a.priority < b.priority; });
}

Touch* TouchDispatcher::findTouch(int id) const
{
    for (const auto& t : m_touches)
        if (t->getID() == id)
            return t.get();
    return nullptr;
}

void TouchDispatcher::forgetTouch(int id)
{
    m_touches.erase(
        std::remove_if(m_touches.begin(), m_touches.end(), [id](const RefPtr<Touch>& t) { return t->getID() == id; }),
        m_touches.end());
}

void TouchDispatcher::touchBegan(int id, Vec2 pointInView, Vec2 point)
{
    dispatch(Phase::Began, id, pointInView, point);
}

void TouchDispatcher::touchMoved(int id, Vec2 pointInView, Vec2 point)
{
    dispatch(Phase::Moved, id, pointInView, point);
}

void TouchDispatcher::touchEnded(int id, Vec2 pointInView, Vec2 point)
{
    dispatch(Phase::Ended, id, pointInView, point);
}

void TouchDispatcher::touchCancelled(int id, Vec2 pointInView, Vec2 point)
{
    dispatch(Phase::Cancelled, id, pointInView, point);
}

void TouchDispatcher::cancelAllTouches()
{
    while (!m_touches.empty()) {
        Touch* t = m_touches.back();
        dispatch(Phase::Cancelled, t->getID(), t->getLocationInView(), t->getLocation());
    }
}

void TouchDispatcher::dispatch(Phase phase, int id, Vec2 pointInView, Vec2 point)
{
    if (m_locked)
        return; // input is never delivered from inside a touch call-back
    RefPtr<Touch> touch = findTouch(id);
    if (phase == Phase::Began) {
        // m_locked is still false here, so this nested call runs to its end: old claims are
        // cleared and the old touch is forgotten before the id is used again. That happens even
        // when the new touch is dropped below.
        if (touch) // the platform lost the end of the previous touch with this id
            dispatch(Phase::Cancelled, id, touch->getLocationInView(), touch->getLocation());
        if (!m_dispatchEvents)
            return;
        touch = Touch::create(id);
        // The touch is recorded even if no delegate claims it; its later phases then match no
        // claimed id, and its end still removes it.
        m_touches.emplace_back(touch);
    } else if (!touch) {
        return;
    }
    touch->setTouchInfo(pointInView, point);

    // The entries must stay in the order of Phase, whose value is the index.
    static constexpr Event::Type kTypes[] = {Event::Type::TouchBegan, Event::Type::TouchMoved, Event::Type::TouchEnded,
                                             Event::Type::TouchCancelled};
    Event event(kTypes[static_cast<int>(phase)]);
    m_locked = true;
    for (std::size_t i = 0; i < m_handlers.size(); ++i) {
        Handler& h = m_handlers[i];
        if (h.removed)
            continue;
        TouchDelegate* d = h.delegate;
        KeepAlive keep(d->getTouchDelegateObject());
        bool claimed = false;
        if (phase == Phase::Began) {
            claimed = d->ccTouchBegan(touch, &event);
            // The call may have removed the delegate, so the flag is read after it. A removed
            // delegate gets no claim recorded, but its true answer still counts for swallowing
            // below.
            if (claimed && !m_handlers[i].removed)
                m_handlers[i].claimed.push_back(id);
        } else {
            auto& ids = h.claimed;
            auto it = std::find(ids.begin(), ids.end(), id);
            if (it == ids.end())
                continue;
            claimed = true;
            // Erased before the call-back. An id can come back with a new touch, which this
            // delegate must not seem to have claimed already.
            if (phase != Phase::Moved)
                ids.erase(it);
            switch (phase) {
            case Phase::Moved:
                d->ccTouchMoved(touch, &event);
                break;
            case Phase::Ended:
                d->ccTouchEnded(touch, &event);
                break;
            default:
                d->ccTouchCancelled(touch, &event);
                break;
            }
        }
        if (claimed && m_handlers[i].swallows)
            break;
    }
    m_locked = false;
    applyPending();
    if (phase == Phase::Ended || phase == Phase::Cancelled)
        forgetTouch(id);
}

} // namespace eng
