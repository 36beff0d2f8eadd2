// Counts heap allocations by replacing the global operator new. Include it
// in exactly one source file of a benchmark program; read allocationCount()
// before and after the work to measure.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<long> g_allocations{0};

inline long allocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

// Out of line, so that the compiler does not pair malloc and free across the
// replaced operators and warn about a mismatch that is not there.
[[gnu::noinline]] inline void* countedAllocate(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] inline void countedFree(void* p) noexcept
{
    std::free(p);
}

} // namespace bench

void* operator new(std::size_t size)
{
    return bench::countedAllocate(size);
}
void* operator new[](std::size_t size)
{
    return bench::countedAllocate(size);
}
void operator delete(void* p) noexcept
{
    bench::countedFree(p);
}
void operator delete[](void* p) noexcept
{
    bench::countedFree(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    bench::countedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    bench::countedFree(p);
}
