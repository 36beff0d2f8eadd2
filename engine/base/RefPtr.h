// A retaining pointer: holds one reference for as long as it points at an
// object. Every retained field is a RefPtr; plain pointers never own.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace eng {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_ptr(p)
    {
        if (m_ptr)
            m_ptr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get()))
    {
    }
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o)
    {
        assign(o.m_ptr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept
    {
        if (this != &o) {
            T* old = m_ptr;
            m_ptr = std::exchange(o.m_ptr, nullptr);
            if (old)
                old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p)
    {
        assign(p);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    void reset()
    {
        if (T* old = std::exchange(m_ptr, nullptr))
            old->release();
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    operator T*() const { return m_ptr; }

private:
    void assign(T* p)
    {
        // Retain first: p may be kept alive only by the object we release.
        if (p)
            p->retain();
        T* old = std::exchange(m_ptr, p);
        if (old)
            old->release();
    }

    T* m_ptr = nullptr;
};

} // namespace eng

template <class T>
struct std::hash<eng::RefPtr<T>> {
    std::size_t operator()(const eng::RefPtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
