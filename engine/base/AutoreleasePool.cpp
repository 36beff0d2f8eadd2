#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace eng {

namespace {
AutoreleasePool* g_current = nullptr;

// The root pool lives for the whole process. It is drained at exit so that
// leak checks see no object that was only waiting for a frame end.
struct RootHolder {
    AutoreleasePool* pool = nullptr;
    ~RootHolder()
    {
        if (pool) {
            pool->drain();
        }
    }
};
RootHolder g_root;
} // namespace

AutoreleasePool::AutoreleasePool(RootTag) : m_isRoot(true) {}

AutoreleasePool::AutoreleasePool()
{
    current(); // make sure the root exists below us
    m_previous = g_current;
    g_current = this;
}

AutoreleasePool::~AutoreleasePool()
{
    drain();
    if (!m_isRoot)
        g_current = m_previous;
}

AutoreleasePool& AutoreleasePool::current()
{
    if (!g_current) {
        static AutoreleasePool root{RootTag{}};
        g_root.pool = &root;
        g_current = &root;
    }
    return *g_current;
}

void AutoreleasePool::add(Ref* obj)
{
    m_objects.push_back(obj);
}

bool AutoreleasePool::contains(const Ref* obj) const
{
    return std::find(m_objects.begin(), m_objects.end(), obj) != m_objects.end();
}

void AutoreleasePool::drain()
{
    // Releasing can run destructors that autorelease more objects; swap the
    // list out first and repeat until nothing is left.
    while (!m_objects.empty()) {
        m_draining.swap(m_objects);
        for (Ref* obj : m_draining)
            obj->release();
        m_draining.clear();
    }
}

} // namespace eng
