#include "engine/core/KeypadDispatcher.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace eng {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate)
{
    if (!delegate || hasDelegate(delegate))
        return;
    if (m_locked)
        m_toAdd.push_back(delegate);
    else
        m_delegates.push_back({delegate, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate)
{
    m_toAdd.erase(std::remove(m_toAdd.begin(), m_toAdd.end(), delegate), m_toAdd.end());
    for (Entry& e : m_delegates)
        if (e.delegate == delegate)
            e.removed = true;
    if (!m_locked)
        m_delegates.erase(
            std::remove_if(m_delegates.begin(), m_delegates.end(), [](const Entry& e) { return e.removed; }),
            m_delegates.end());
}

void KeypadDispatcher::removeAllDelegates()
{
    m_toAdd.clear();
    for (Entry& e : m_delegates)
        e.removed = true;
    if (!m_locked)
        m_delegates.clear();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const
{
    return std::any_of(m_delegates.begin(), m_delegates.end(),
                       [delegate](const Entry& e) { return e.delegate == delegate && !e.removed; }) ||
           std::find(m_toAdd.begin(), m_toAdd.end(), delegate) != m_toAdd.end();
}

std::size_t KeypadDispatcher::getDelegateCount() const
{
    std::size_t n = m_toAdd.size();
    for (const Entry& e : m_delegates)
        n += e.removed ? 0 : 1;
    return n;
}

void KeypadDispatcher::dispatchKey(Key key)
{
    if (m_locked)
        return;
    m_locked = true;
    for (std::size_t i = 0; i < m_delegates.size(); ++i) {
        if (m_delegates[i].removed)
            continue;
        KeypadDelegate* d = m_delegates[i].delegate;
        // The delegate may close its screen and free itself from the call.
        Ref* keep = d->getKeypadDelegateObject();
        if (keep)
            keep->retain();
        if (key == Key::Back)
            d->keyBackClicked();
        else
            d->keyMenuClicked();
        if (keep)
            keep->release();
    }
    m_locked = false;
    m_delegates.erase(std::remove_if(m_delegates.begin(), m_delegates.end(), [](const Entry& e) { return e.removed; }),
                      m_delegates.end());
    for (KeypadDelegate* d : m_toAdd)
        m_delegates.push_back({d, false});
    m_toAdd.clear();
}

} // namespace eng
