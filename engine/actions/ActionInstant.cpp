/*
 * Carries out changes that take no time: showing, hiding, toggling, placing or removing the target
 * node, and calling back into other code. An instant run on its own gets step, which calls update
 * with 1; Sequence, Spawn and Repeat call update themselves. The update methods here ignore the
 * progress value and act on each call, so the caller must see to it that they run once per run.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/base/Log.h"
#include "engine/core/Node.h"

#include <utility>

namespace eng {

void ActionInstant::step(float)
{
    update(1.0f);
}

Show* Show::create()
{
    return createAutoreleased<Show>();
}

// Hides the node even if it was already visible before the Show ran, as the earlier state is not
// recorded.
ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float)
{
    if (m_target)
        m_target->setVisible(true);
}

Hide* Hide::create()
{
    return createAutoreleased<Hide>();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float)
{
    if (m_target)
        m_target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create()
{
    return createAutoreleased<ToggleVisibility>();
}

void ToggleVisibility::update(float)
{
    // Flips on each call, so a second update in the same run would undo the first.
    if (m_target)
        m_target->setVisible(!m_target->isVisible());
}

Place* Place::create(const Vec2& position)
{
    return createAutoreleased<Place>(position);
}

bool Place::init(const Vec2& position)
{
    m_position = position;
    return true;
}

void Place::update(float)
{
    if (m_target)
        m_target->setPosition(m_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return createAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup)
{
    m_cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float)
{
    if (m_target)
        m_target->removeFromParentAndCleanup(m_cleanup);
}

CallFunc* CallFunc::create(Ref* selectorTarget, SEL_CallFunc selector)
{
    return createAutoreleased<CallFunc>(selectorTarget, selector);
}

CallFunc* CallFunc::create(std::function<void()> function)
{
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(Ref* selectorTarget, SEL_CallFunc selector)
{
    if (!selectorTarget || !selector) {
        eng::log("CallFunc: no object or no member function to call");
        return false;
    }
    m_selectorTarget = selectorTarget;
    m_selector = selector;
    return true;
}

bool CallFunc::init(std::function<void()> function)
{
    if (!function) {
        eng::log("CallFunc: no function to call");
        return false;
    }
    m_function = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const
{
    // init sets either the function or the object with its selector, so m_function tells which
    // kind to copy. The clone refers to the same object, or gets its own copy of the function and
    // what it captured.
    return m_function ? create(m_function) : create(m_selectorTarget.get(), m_selector);
}

void CallFunc::update(float)
{
    if (m_function) {
        m_function();
    } else if (m_selectorTarget) {
        // Hold the object: the call may drop the last other reference to it.
        RefPtr<Ref> keep = m_selectorTarget;
        (keep.get()->*m_selector)();
    }
}

CallFuncN* CallFuncN::create(Ref* selectorTarget, SEL_CallFuncN selector)
{
    return createAutoreleased<CallFuncN>(selectorTarget, selector);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    return createAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(Ref* selectorTarget, SEL_CallFuncN selector)
{
    if (!selectorTarget || !selector) {
        eng::log("CallFuncN: no object or no member function to call");
        return false;
    }
    m_selectorTarget = selectorTarget;
    m_selector = selector;
    return true;
}

bool CallFuncN::init(std::function<void(Node*)> function)
{
    if (!function) {
        eng::log("CallFuncN: no function to call");
        return false;
    }
    m_function = std::move(function);
    return true;
}

CallFuncN* CallFuncN::clone() const
{
    return m_function ? create(m_function) : create(m_selectorTarget.get(), m_selector);
}

void CallFuncN::update(float)
{
    if (m_function) {
        // The node is passed as it stands, without the null check the visibility actions make, so
        // a call-back gets null if update runs with no target set.
        m_function(m_target);
    } else if (m_selectorTarget) {
        // If the call destroys this action, m_selectorTarget goes with it; the local reference
        // holds the object until the member function returns.
        RefPtr<Ref> keep = m_selectorTarget;
        (keep.get()->*m_selector)(m_target);
    }
}

} // namespace eng
