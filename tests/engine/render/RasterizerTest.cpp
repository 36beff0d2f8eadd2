/*
 * Draws textured quads into pixel buffers that the tests own and checks the result pixel by pixel.
 * Each test hands the rasterizer a target, then sets or clears the clip, then draws; the target is
 * the vector's own memory, so the vector must stay in place while drawing goes on. One test works
 * out what each blend mode should give from a copy of the background, the other fills a small clip
 * from extreme corners. Pixels are 32-bit words with alpha in the top byte.
 */
#include "engine/render/Rasterizer.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace eng;

namespace {

// Plain ints, so that a difference between two channels can go below zero without wrapping round.
struct Px {
    int a, r, g, b;
};
// Splits a word from the top byte down: 0x80ff4000 becomes alpha 128, red 255, green 64, blue 0.
Px unpack(std::uint32_t p)
{
    return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
}

// Texel-exact quads over random pixels, checked against the blend equations
// computed in floating point.
TEST(Rasterizer, BlendsMatchTheirEquations)
{
    constexpr int W = 67, H = 9; // odd width: four-pixel groups and a tail
    // A fixed seed gives the same pixels on each run, so a failing index can be reproduced. The
    // unsigned arithmetic wraps by definition.
    std::uint32_t seed = 7;
    auto rnd = [&] { return (seed = seed * 1664525u + 1013904223u); };
    std::vector<std::uint32_t> tex(W * H), bg(W * H);
    for (auto& t : tex) {
        t = rnd();
        if (t % 5 == 0)
            t &= 0x00ffffffu; // some fully clear texels
        if (t % 7 == 0)
            t |= 0xff000000u; // and some opaque ones
    }
    for (auto& b : bg)
        b = rnd();

    using Expect = std::function<Px(Px s, Px d)>;
    // A null expect falls back to the equation of cases[0], so an Alpha entry has to stay first in
    // the table.
    const struct Case {
        BlendMode mode;
        Color4B tint;
        Expect expect;
    } cases[] = {
        {BlendMode::Alpha,
         {255, 255, 255, 255},
         [](Px s, Px d) {
             // Texel colours are not premultiplied, so they are scaled by a here, while the alpha
             // is added whole. With s.a 128, s.r 200 and d.r 100 the red is 200 * 0.502 + 100 *
             // 0.498, about 150.
             const double a = s.a / 255.0;
             return Px{int(std::lround(s.a + d.a * (1 - a))), int(std::lround(s.r * a + d.r * (1 - a))),
                       int(std::lround(s.g * a + d.g * (1 - a))), int(std::lround(s.b * a + d.b * (1 - a)))};
         }},
        {BlendMode::Alpha, {200, 150, 100, 180}, nullptr},
        {BlendMode::Additive,
         {255, 255, 255, 255},
         [](Px s, Px d) {
             const double a = s.a / 255.0;
             // Sums stop at 255 instead of wrapping, and the destination keeps its own alpha.
             auto add = [&](int sc, int dc) { return std::min(255, int(std::lround(dc + sc * a))); };
             return Px{d.a, add(s.r, d.r), add(s.g, d.g), add(s.b, d.b)};
         }},
        {BlendMode::Erase,
         {255, 255, 255, 255},
         [](Px s, Px d) {
             // Only the destination's alpha shrinks; its colour stays even where the alpha reaches
             // 0.
             return Px{int(std::lround(d.a * (1 - s.a / 255.0))), d.r, d.g, d.b};
         }},
        {BlendMode::Opaque, {255, 255, 255, 255}, [](Px s, Px) { return s; }},
    };
    // Scale 1 reads texels in a row, scale 2 steps half a texel per pixel.
    for (int scale : {1, 2})
        for (const Case& c : cases) {
            const int TW = W * scale, TH = H * scale;
            std::vector<std::uint32_t> dst(std::size_t(TW) * TH);
            // Each background pixel is repeated scale times both ways. At scale 2 a row has 134
            // pixels, so i = 137 is row 1, column 3 and takes bg[1].
            for (int i = 0; i < TW * TH; ++i)
                dst[i] = bg[(i / TW / scale) * W + (i % TW) / scale];
            // The expected values need the background as it was, and drawing overwrites dst.
            const std::vector<std::uint32_t> under = dst;
            Rasterizer r;
            r.setTarget({dst.data(), TW, TH, TW});
            r.clearClip();
            const RasterVertex q[4] = {{0, float(TH), c.tint, 0, 1},
                                       {float(TW), float(TH), c.tint, 1, 1},
                                       {0, 0, c.tint, 0, 0},
                                       {float(TW), 0, c.tint, 1, 0}};
            // Both triangles share the edge between corners 1 and 2. A pixel on it that was
            // blended twice would miss its expected value.
            const std::uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
            r.drawTriangles(tex.data(), W, H, q, idx, 6, c.mode);
            for (int i = 0; i < TW * TH; ++i) {
                Px s = unpack(tex[(i / TW / scale) * W + (i % TW) / scale]);
                // The tint scales every channel of the texel first.
                s = {int(std::lround(s.a * c.tint.a / 255.0)), int(std::lround(s.r * c.tint.r / 255.0)),
                     int(std::lround(s.g * c.tint.g / 255.0)), int(std::lround(s.b * c.tint.b / 255.0))};
                const Expect& f = c.expect ? c.expect : cases[0].expect;
                const Px want = f(s, unpack(under[i]));
                const Px got = unpack(dst[i]);
                // One step of slack for rounding: the expected value is itself rounded twice,
                // after the tint and after the blend.
                ASSERT_NEAR(got.a, want.a, 1) << "mode " << int(c.mode) << " scale " << scale << " pixel " << i;
                ASSERT_NEAR(got.r, want.r, 1) << "mode " << int(c.mode) << " scale " << scale << " pixel " << i;
                ASSERT_NEAR(got.g, want.g, 1) << "mode " << int(c.mode) << " scale " << scale << " pixel " << i;
                ASSERT_NEAR(got.b, want.b, 1) << "mode " << int(c.mode) << " scale " << scale << " pixel " << i;
            }
        }
}

TEST(Rasterizer, ClipAndCoordinatesOutsideTheTargetAreSafe)
{
    std::vector<std::uint32_t> dst(32 * 32, 0);
    Rasterizer r;
    r.setTarget({dst.data(), 32, 32, 32});
    // The last two arguments are the right and bottom edges, not a size: the check below expects
    // columns and rows 8 to 15.
    r.setClip(8, 8, 16, 16);
    const Color4B red{255, 0, 0, 255};
    // Huge, far away and non-finite corners must neither crash nor draw outside the clip.
    const RasterVertex q[4] = {
        {-1e5f, 1e5f, red, -3, 4}, {1e5f, 1e5f, red, 4, 4}, {-1e5f, -1e5f, red, -3, -3}, {1e5f, -1e5f, red, 4, -3}};
    const std::uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    // All four texels are the same red, so the result does not depend on which one the far-off
    // coordinates pick.
    const std::uint32_t tex[4] = {0xffff0000u, 0xffff0000u, 0xffff0000u, 0xffff0000u};
    r.drawTriangles(tex, 2, 2, q, idx, 6, BlendMode::Alpha);
    // One corner is not a number, and there is no texture. The count of 3 takes just the first
    // three entries of idx.
    const RasterVertex bad[3] = {{NAN, 0, red, 0, 0}, {30, 0, red, 0, 0}, {0, 30, red, 0, 0}};
    r.drawTriangles(nullptr, 0, 0, bad, idx, 3, BlendMode::Opaque);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inClip = x >= 8 && x < 16 && y >= 8 && y < 16;
            ASSERT_EQ(dst[y * 32 + x], inClip ? 0xffff0000u : 0u) << x << "," << y;
        }
}

} // namespace
