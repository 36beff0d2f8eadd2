// Counts heap allocations to check that drawing a frame allocates nothing
// once the renderer has warmed up. The replaced operators serve the whole
// test program; they only count.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {
// Atomic because any thread may allocate. It is initialised at compile time, so allocations made
// during static start-up are counted correctly too.
std::atomic<long> g_allocations{0};
}

// malloc may return null for zero bytes, which would look like failure here, so an empty request
// asks for one byte.
void* operator new(std::size_t n)
{
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    // Forwards without counting, so an array allocation adds one, not two.
    return operator new(n);
}
// Must report failure by returning null, so it can't share the throwing form's path.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept
{
    return operator new(n, t);
}
// Every delete form ends in free because every new form above ends in malloc; the two sets must
// change together.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

using namespace eng;

namespace {

TEST(FrameAllocation, SteadyFramesAllocateNothing)
{
    AutoreleasePool pool;
    auto r = SdlRenderer::createOffscreen(300, 400);
    ASSERT_TRUE(r);
    RefPtr<Texture2D> atlas = Texture2D::createWithPixels(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 200));
    RefPtr<Texture2D> target = Texture2D::createWithPixels(50, 50, std::vector<std::uint8_t>(50 * 50 * 4, 0));
    ASSERT_TRUE(atlas && target);
    std::vector<Vertex> quads(4 * 100);
    for (int i = 0; i < 100; ++i) {
        // Ten columns 30 apart and ten rows 40 apart fill the 300 by 400 surface.
        const float x = float(i % 10) * 30, y = float(i / 10) * 40;
        // Slanted quads, not upright rectangles. In the first column the third corner reaches x =
        // -5, past the surface's edge.
        const Vec2 corners[4] = {{x, y}, {x + 25, y + 5}, {x - 5, y + 30}, {x + 20, y + 35}};
        for (int k = 0; k < 4; ++k)
            quads[std::size_t(i) * 4 + k] = {corners[k], Color4B(255, 200, 100, 220), float(k % 2), float(k / 2)};
    }
    // Mixes plain and textured quads, blend modes, a clip and a texture target, so that each of
    // these paths is measured.
    auto frame = [&] {
        r->beginFrame({0, 0, 0, 255});
        for (int i = 0; i < 100; ++i)
            r->drawQuad(i % 7 ? atlas.get() : nullptr, &quads[std::size_t(i) * 4],
                        i % 3 ? BlendMode::Alpha : BlendMode::Additive);
        r->pushClip({10, 10, 100, 100});
        r->drawQuad(atlas.get(), &quads[0], BlendMode::Alpha);
        r->popClip();
        r->beginTarget(target.get(), true, {0, 0, 0, 255});
        r->drawQuad(nullptr, &quads[4], BlendMode::Erase);
        r->endTarget();
        r->drawQuad(target.get(), &quads[8], BlendMode::Alpha);
        r->endFrame();
    };
    // Buffers may grow in these frames. The measured frames repeat the same work, so nothing
    // should need to grow again.
    for (int i = 0; i < 3; ++i)
        frame();
    const long before = g_allocations.load();
    // Guards against an empty pass: with other operators linked in, the count would stay at 0 and
    // the final check would prove nothing.
    ASSERT_GT(before, 0) << "the counting operators are not in use";
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(g_allocations.load() - before, 0);
}

} // namespace
