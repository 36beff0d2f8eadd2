// A map from object pointers to pointers, for the per-frame bookkeeping of
// the scheduler and the action manager. Open addressing in one array: once
// the table has grown to the most entries it has held, inserts and erases
// allocate nothing (a node-based map allocates on every insert). Keys are
// never null; a lookup of a missing key gives a null value. Iteration order
// is not offered: owners keep their own ordered lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

template <class K, class V> class PointerMap {
    static_assert(sizeof(K) == sizeof(void*) && sizeof(V) == sizeof(void*), "keys and values are pointers");

public:
    V find(K key) const
    {
        if (m_slots.empty() || !key)
            return nullptr;
        for (std::size_t i = home(key);; i = next(i)) {
            const Slot& s = m_slots[i];
            if (s.key == key)
                return s.value;
            if (!s.key)
                return nullptr;
        }
    }

    // Sets the key's value, adding the key if it is new.
    void insert(K key, V value)
    {
        if (!key)
            return;
        if ((m_size + 1) * 2 > m_slots.size())
            grow();
        for (std::size_t i = home(key);; i = next(i)) {
            Slot& s = m_slots[i];
            if (s.key == key) {
                s.value = value;
                return;
            }
            if (!s.key) {
                s = Slot{key, value};
                ++m_size;
                return;
            }
        }
    }

    // True when the key was there.
    bool erase(K key)
    {
        if (m_slots.empty() || !key)
            return false;
        std::size_t i = home(key);
        while (m_slots[i].key != key) {
            if (!m_slots[i].key)
                return false;
            i = next(i);
        }
        // Shift later entries of the probe run back into the hole, so that
        // no lookup stops early at it (no tombstones to clean up later).
        for (std::size_t j = next(i); m_slots[j].key; j = next(j)) {
            std::size_t want = home(m_slots[j].key);
            if (((j - want) & mask()) >= ((j - i) & mask())) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = Slot{};
        --m_size;
        return true;
    }

    // Empties the map and keeps its table.
    void clear()
    {
        for (Slot& s : m_slots)
            s = Slot{};
        m_size = 0;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    struct Slot {
        K key = nullptr;
        V value = nullptr;
    };

    std::size_t mask() const { return m_slots.size() - 1; }
    std::size_t next(std::size_t i) const { return (i + 1) & mask(); }
    std::size_t home(K key) const
    {
        // Fibonacci hashing: the multiply spreads the aligned low bits of an
        // address over the high bits, which pick the slot.
        auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        std::size_t capacity = old.empty() ? 16 : old.size() * 2;
        m_slots.assign(capacity, Slot{});
        m_shift = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1)
            --m_shift;
        m_size = 0;
        for (const Slot& s : old)
            if (s.key)
                insert(s.key, s.value);
    }

    std::vector<Slot> m_slots; // size is zero or a power of two
    std::size_t m_size = 0;
    unsigned m_shift = 64;
};

} // namespace eng
