// Counts every block taken from the C heap, by the program and by the
// libraries it links (SDL, SDL_ttf, FreeType, HarfBuzz), by replacing
// glibc's malloc family with thin wrappers over its own entry points.
// Include it in exactly one source file of a benchmark program, built
// without sanitizers (they replace the allocator themselves); read
// mallocCount() before and after the work to measure. operator new goes
// through malloc, so this count includes allocationCount()'s.
#pragma once

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace bench {

inline std::atomic<long> g_mallocs{0};

inline long mallocCount()
{
    return g_mallocs.load(std::memory_order_relaxed);
}

} // namespace bench

extern "C" {

void* malloc(std::size_t size) noexcept
{
    bench::g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    bench::g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept
{
    bench::g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    bench::g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    return memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
{
    void* p = memalign(alignment, size);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

void free(void* p) noexcept
{
    __libc_free(p);
}

} // extern "C"
