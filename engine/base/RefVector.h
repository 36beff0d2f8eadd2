// A vector that retains its members, as the engine's arrays do.
#pragma once

#include "engine/base/RefPtr.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace eng {

// Each slot is a RefPtr holding its own reference: adding retains, and erasing, clearing or
// destroying the vector releases. An object added twice is retained twice. The accessors return
// plain pointers, so retain an object before removing it if it is still needed afterwards.
template <class T>
class RefVector {
public:
    using iterator = typename std::vector<RefPtr<T>>::iterator;
    using const_iterator = typename std::vector<RefPtr<T>>::const_iterator;

    void pushBack(T* obj) { m_items.emplace_back(obj); }
    // An index equal to size() appends; a larger one is not allowed.
    void insert(std::size_t index, T* obj) { m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<T>(obj)); }
    // The index must be below size(); unlike the standard vector's at(), this does not check it.
    T* at(std::size_t i) const { return m_items[i].get(); }
    T* operator[](std::size_t i) const { return m_items[i].get(); }
    T* front() const { return m_items.empty() ? nullptr : m_items.front().get(); }
    T* back() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    bool contains(const T* obj) const { return indexOf(obj) >= 0; }
    // Linear search by address, not by content. The result is signed so that -1 can mean absent.
    std::ptrdiff_t indexOf(const T* obj) const
    {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == obj)
                return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    // Removes the first occurrence; returns whether one was found.
    bool eraseObject(const T* obj)
    {
        auto i = indexOf(obj);
        if (i < 0)
            return false;
        // This may drop the last reference and delete the object, leaving the caller's obj
        // dangling.
        m_items.erase(m_items.begin() + i);
        return true;
    }
    // Later items move down one place, so a forward loop must not advance after erasing.
    void erase(std::size_t index) { m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index)); }
    void clear() { m_items.clear(); }
    void reserve(std::size_t n) { m_items.reserve(n); }

    // Iteration yields RefPtr items; adding or erasing during it can invalidate the iterators.
    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    std::vector<RefPtr<T>> m_items;
};

} // namespace eng
