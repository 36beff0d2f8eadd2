/*
 * Gives actions their fallback behaviour: remembering and clearing the target, doing nothing on
 * step and update, and answering reverse() with a log line and no action.
 */
#include "engine/actions/Action.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

namespace eng {

void Action::logNoReverse() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    eng::log("Action: %s has no reverse", status == 0 && readable ? readable : mangled);
    // __cxa_demangle allocates its result with malloc, so it is freed here; free accepts null.
    std::free(readable);
}

Action* Action::reverse() const
{
    logNoReverse();
    return nullptr;
}

void Action::startWithTarget(Node* target)
{
    m_originalTarget = target;
    m_target = target;
}

void Action::stop()
{
    m_target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const
{
    logNoReverse();
    return nullptr;
}

} // namespace eng
