// Kept in a file of its own: inlined into code that frees through it, the
// replaced operators confuse the compiler's new/delete pairing checks.
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_armed = false;
thread_local long t_count = 0;
} // namespace

AllocationCounter::AllocationCounter()
{
    t_count = 0;
    t_armed = true;
}

AllocationCounter::~AllocationCounter()
{
    t_armed = false;
}

long AllocationCounter::count() const
{
    return t_count;
}

void* operator new(std::size_t size)
{
    if (t_armed)
        ++t_count;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

// The standard library's temporary buffers (stable sorts) ask for memory
// without exceptions; they must come from the same heap as the rest.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (t_armed)
        ++t_count;
    return std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
