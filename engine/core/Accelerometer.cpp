#include "engine/core/Accelerometer.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace eng {

void Accelerometer::addDelegate(AccelerometerDelegate* delegate)
{
    if (!delegate || hasDelegate(delegate))
        return;
    if (m_locked)
        m_toAdd.push_back(delegate);
    else
        m_delegates.push_back({delegate, false});
}

void Accelerometer::removeDelegate(AccelerometerDelegate* delegate)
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

void Accelerometer::removeAllDelegates()
{
    m_toAdd.clear();
    for (Entry& e : m_delegates)
        e.removed = true;
    if (!m_locked)
        m_delegates.clear();
}

bool Accelerometer::hasDelegate(const AccelerometerDelegate* delegate) const
{
    return std::any_of(m_delegates.begin(), m_delegates.end(),
                       [delegate](const Entry& e) { return e.delegate == delegate && !e.removed; }) ||
           std::find(m_toAdd.begin(), m_toAdd.end(), delegate) != m_toAdd.end();
}

void Accelerometer::update(const Acceleration& sample)
{
    m_last = sample;
    if (m_locked)
        return;
    m_locked = true;
    for (std::size_t i = 0; i < m_delegates.size(); ++i) {
        if (m_delegates[i].removed)
            continue;
        AccelerometerDelegate* d = m_delegates[i].delegate;
        Ref* keep = d->getAccelerometerDelegateObject();
        if (keep)
            keep->retain();
        // Each delegate gets its own copy: one may not change what the next sees.
        Acceleration copy = sample;
        d->didAccelerate(&copy);
        if (keep)
            keep->release();
    }
    m_locked = false;
    m_delegates.erase(std::remove_if(m_delegates.begin(), m_delegates.end(), [](const Entry& e) { return e.removed; }),
                      m_delegates.end());
    for (AccelerometerDelegate* d : m_toAdd)
        m_delegates.push_back({d, false});
    m_toAdd.clear();
}

} // namespace eng
