// A list of non-owning delegates that may be changed while it is being
// walked: delegates removed during a walk are skipped and dropped after it,
// delegates added during a walk join after it (they hear the next event).
#pragma once

#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace eng {

template <class Delegate> class DelegateList {
public:
    void add(Delegate* delegate)
    {
        if (!delegate || contains(delegate))
            return;
        if (m_walking)
            m_toAdd.push_back(delegate);
        else
            m_entries.push_back({delegate, false});
    }

    void remove(Delegate* delegate)
    {
        m_toAdd.erase(std::remove(m_toAdd.begin(), m_toAdd.end(), delegate), m_toAdd.end());
        for (Entry& e : m_entries)
            if (e.delegate == delegate)
                e.removed = true;
        if (!m_walking)
            dropRemoved();
    }

    void clear()
    {
        m_toAdd.clear();
        for (Entry& e : m_entries)
            e.removed = true;
        if (!m_walking)
            m_entries.clear();
    }

    bool contains(const Delegate* delegate) const
    {
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [delegate](const Entry& e) { return e.delegate == delegate && !e.removed; }) ||
               std::find(m_toAdd.begin(), m_toAdd.end(), delegate) != m_toAdd.end();
    }

    std::size_t size() const
    {
        std::size_t n = m_toAdd.size();
        for (const Entry& e : m_entries)
            n += e.removed ? 0 : 1;
        return n;
    }

    // Calls fn(delegate) on each delegate in order. `owner(delegate)` names the
    // object kept alive for the call, since a delegate may close its screen and
    // free itself from inside it. A walk started from inside a walk does nothing.
    template <class Owner, class Fn> void forEach(Owner owner, Fn fn)
    {
        if (m_walking)
            return;
        m_walking = true;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].removed)
                continue;
            Delegate* d = m_entries[i].delegate;
            Ref* keep = owner(d);
            if (keep)
                keep->retain();
            fn(d);
            if (keep)
                keep->release();
        }
        m_walking = false;
        dropRemoved();
        for (Delegate* d : m_toAdd)
            m_entries.push_back({d, false});
        m_toAdd.clear();
    }

private:
    struct Entry {
        Delegate* delegate;
        bool removed;
    };
    void dropRemoved()
    {
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.removed; }),
                        m_entries.end());
    }

    std::vector<Entry> m_entries;
    std::vector<Delegate*> m_toAdd;
    bool m_walking = false;
};

} // namespace eng
