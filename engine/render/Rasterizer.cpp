/*
 * Draws indexed triangles in software into a buffer of 32-bit ARGB pixels. Each triangle is
 * snapped to fixed point and set up once: three edge functions decide which pixels it covers, and
 * planes give texture coordinates and colours at any pixel. The row loop narrows each row to one
 * span and hands it to a span function chosen by blend mode and pixel kind. The clip is clamped to
 * the target's size when it is set, and spans stay inside the clip, so the target must be in place
 * first. drawTriangles keeps the texture and blend mode in members for the triangles of that call.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

constexpr int kSubBits = 8; // positions in 1/256 pixel
constexpr std::int64_t kOne = 1 << kSubBits;
constexpr std::int64_t kHalf = kOne / 2;

// Rounded x / 255 without a division, for x up to 255 × 255. For 128 × 255 = 32640: 32640 + 128 =
// 32768, plus 128 is 32896, and the shift gives 128.
inline std::uint32_t div255(std::uint32_t x)
{
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// Rounds to the nearest 1/256 pixel, so 0.3 becomes 77. Triangles that share a vertex get exactly
// the same point, which keeps their common edge free of gaps.
inline std::int64_t toFixed(float v)
{
    return std::int64_t(std::llround(double(v) * kOne));
}

// Multiplies channel by channel, alpha included; a factor of 255 leaves a channel unchanged.
inline std::uint32_t modulate(std::uint32_t s, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    return div255((s >> 24) * a) << 24 | div255(((s >> 16) & 0xff) * r) << 16 | div255(((s >> 8) & 0xff) * g) << 8 |
           div255((s & 0xff) * b);
}

inline void blendPixel(std::uint32_t& d, std::uint32_t s, BlendMode mode)
{
    const std::uint32_t sa = s >> 24;
    switch (mode) {
    case BlendMode::Opaque:
        d = s;
        return;
    case BlendMode::Alpha: {
        if (sa == 0)
            return;
        if (sa == 255) {
            d = s;
            return;
        }
        // Red and blue share one multiply: each 16-bit lane holds at most
        // 255 × 255.
        const std::uint32_t inv = 255 - sa;
        // Adds the rounding term to both lanes at once, and the mask removes what spills between
        // them. Here t >> 8 is added where div255 adds (t + 128) >> 8; blendAlphaX4 does the same
        // for colour, and the two must stay alike for equal results.
        std::uint32_t rb = (s & 0xff00ffu) * sa + (d & 0xff00ffu) * inv;
        rb = ((rb + 0x800080u + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
        // Green stays at bits 8 to 15, so its rounding constant is 128 shifted up by 8.
        std::uint32_t g = (s & 0xff00u) * sa + (d & 0xff00u) * inv;
        g = ((g + 0x8000u + ((g >> 8) & 0xff00u)) >> 8) & 0xff00u;
        // An opaque target stays opaque: with sa = 128, 128 + 255 × 127 / 255 = 255.
        const std::uint32_t a = sa + div255((d >> 24) * inv);
        d = a << 24 | rb | g;
        return;
    }
    // Adds the source scaled by its alpha and stops at 255, so 200 plus an opaque 100 gives 255.
    // The target's alpha is kept.
    case BlendMode::Additive: {
        if (sa == 0)
            return;
        const std::uint32_t r = std::min(255u, ((d >> 16) & 0xff) + div255(((s >> 16) & 0xff) * sa));
        const std::uint32_t g = std::min(255u, ((d >> 8) & 0xff) + div255(((s >> 8) & 0xff) * sa));
        const std::uint32_t b = std::min(255u, (d & 0xff) + div255((s & 0xff) * sa));
        d = (d & 0xff000000u) | r << 16 | g << 8 | b;
        return;
    }
    case BlendMode::Erase:
        // Only the target's alpha shrinks, by the source's alpha; the source's colour plays no
        // part. A source alpha of 255 leaves 0.
        d = (d & 0x00ffffffu) | div255((d >> 24) * (255 - sa)) << 24;
        return;
    }
}

struct Plane {
    double at = 0, dx = 0, dy = 0; // value at the row's first pixel; steps
};

struct SpanSetup {
    const std::uint32_t* tex = nullptr;
    // texMaxX and texMaxY are the last valid column and row, not the size.
    int texW = 0, texMaxX = 0, texMaxY = 0;
    Color4B flat;
    // c holds red, green, blue and alpha in that order, and is filled only when the vertex colours
    // differ.
    Plane u, v, c[4];
};

using SpanFn = void (*)(const SpanSetup&, std::uint32_t* row, int offset, int xs, int xe);

inline std::uint32_t channel(double d)
{
    // Clamping comes first, because rounding errors in the plane can take a value slightly below 0
    // or above 255, and a negative double has no valid unsigned conversion. Adding 0.5 rounds:
    // 127.6 gives 128.
    return std::uint32_t(std::clamp(d, 0.0, 255.0) + 0.5);
}

#if defined(__SSE2__)
// (x + 128 + ((x + 128) >> 8)) >> 8 in each 16-bit lane: x / 255, rounded.
inline __m128i div255x8(__m128i x)
{
    // The largest sum, 65025 + 128 + 254 = 65407, still fits an unsigned 16-bit lane.
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four texels, optionally times one colour, blended over four pixels with
// source alpha: the same arithmetic as modulate() and blendPixel(), so the
// result does not depend on which path drew a pixel.
template <bool Tint> inline void blendAlphaX4(std::uint32_t* dst, const std::uint32_t* src, __m128i tint)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    // The test uses the alpha before tinting, which is enough, as zero times any tint stays zero.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xffff)
        return; // four clear texels
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i c255 = _mm_set1_epi16(255);
    __m128i out[2];
    // Each half widens two pixels to 16 bits a channel, which leaves room for the products.
    for (int half = 0; half < 2; ++half) {
        __m128i sv = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
        const __m128i dv = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        if constexpr (Tint)
            sv = div255x8(_mm_mullo_epi16(sv, tint));
        // Copies each pixel's alpha into all four of its lanes. Alpha 0 and 255 need no early exit
        // as in blendPixel, since the formulas then give back exactly d or s.
        const __m128i sa =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(sv, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i inv = _mm_sub_epi16(c255, sa);
        const __m128i dInv = _mm_mullo_epi16(dv, inv);
        // Colour: (t + 128 + (t >> 8)) >> 8 with t = s·a + d·(255 − a).
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(sv, sa), dInv);
        const __m128i rgb =
            _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(128)), _mm_srli_epi16(t, 8)), 8);
        // Alpha: a + (d·(255 − a)) / 255.
        const __m128i a = _mm_add_epi16(sa, div255x8(dInv));
        out[half] = _mm_or_si128(_mm_andnot_si128(alphaLane, rgb), _mm_and_si128(alphaLane, a));
    }
    // Each lane is at most 255 here, so the saturating pack changes no value.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(out[0], out[1]));
}
#endif

// Kind: 0 texture, 1 texture × one colour, 2 texture × interpolated colour,
// 3 one colour, 4 interpolated colour.
template <BlendMode B, int Kind, bool Clamp>
void spanPixels(const SpanSetup& s, std::uint32_t* row, int xs, int xe, std::int64_t u, std::int64_t v, std::int64_t du,
                std::int64_t dv, double* c, const double* dc)
{
    // u and v are 16.16 fixed point, and the span covers xs up to but not including xe. c is
    // advanced in place.
    const std::uint32_t fr = s.flat.r, fg = s.flat.g, fb = s.flat.b, fa = s.flat.a;
    const std::uint32_t flatArgb = fa << 24 | fr << 16 | fg << 8 | fb;
#if defined(__SSE2__)
    // Only unclamped alpha blending with no colour or one colour goes four pixels at a time. Up to
    // three remaining pixels fall through to the scalar loop, so xs, u and v must be left pointing
    // at the first of them.
    if constexpr (B == BlendMode::Alpha && (Kind == 0 || Kind == 1) && !Clamp) {
        // Lanes in memory order: blue, green, red, alpha.
        const __m128i tint =
            _mm_set_epi16(short(fa), short(fr), short(fg), short(fb), short(fa), short(fr), short(fg), short(fb));
        if (du == std::int64_t(1) << 16 && dv == 0) {
            // One texel per pixel along the row (unscaled, unrotated): the
            // texels are contiguous.
            const std::uint32_t* src = s.tex + std::size_t(v >> 16) * s.texW + std::size_t(u >> 16);
            for (; xs + 4 <= xe; xs += 4, src += 4, u += 4 * du)
                blendAlphaX4<Kind == 1>(row + xs, src, tint);
        }
        std::uint32_t texels[4];
        // Scaled or rotated texture: the four texels are collected one by one. After the
        // contiguous loop above fewer than four pixels are left, so this one does not run.
        for (; xs + 4 <= xe; xs += 4) {
            for (int k = 0; k < 4; ++k) {
                texels[k] = s.tex[std::size_t(v >> 16) * s.texW + std::size_t(u >> 16)];
                u += du;
                v += dv;
            }
            blendAlphaX4<Kind == 1>(row + xs, texels, tint);
        }
    }
#endif
    for (int x = xs; x < xe; ++x) {
        std::uint32_t px;
        if constexpr (Kind <= 2) {
            // The shift rounds down, so a coordinate of -0.25 gives texel -1, which the clamp then
            // brings to 0.
            int tx = int(u >> 16), ty = int(v >> 16);
            if constexpr (Clamp) {
                tx = std::clamp(tx, 0, s.texMaxX);
                ty = std::clamp(ty, 0, s.texMaxY);
            }
            px = s.tex[std::size_t(ty) * s.texW + tx];
            u += du;
            v += dv;
            // Opaque is left out because it must overwrite the target even with a clear texel.
            if constexpr (B != BlendMode::Opaque) {
                // A clear texel changes nothing, whatever the colour.
                if (px < 0x01000000u) {
                    // The colours still have to step past a skipped pixel, or the rest of the span
                    // would be shaded from the wrong place.
                    if constexpr (Kind == 2)
                        for (int k = 0; k < 4; ++k)
                            c[k] += dc[k];
                    continue;
                }
            }
            if constexpr (Kind == 1)
                px = modulate(px, fr, fg, fb, fa);
            if constexpr (Kind == 2)
                px = modulate(px, channel(c[0]), channel(c[1]), channel(c[2]), channel(c[3]));
        } else if constexpr (Kind == 3) {
            px = flatArgb;
        } else {
            px = channel(c[3]) << 24 | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
        }
        if constexpr (Kind == 2 || Kind == 4)
            for (int k = 0; k < 4; ++k)
                c[k] += dc[k];
        blendPixel(row[x], px, B);
    }
}

template <BlendMode B, int Kind> void span(const SpanSetup& s, std::uint32_t* row, int offset, int xs, int xe)
{
    constexpr double kFix = 65536.0;
    std::int64_t u = 0, v = 0, du = 0, dv = 0;
    if constexpr (Kind <= 2) {
        // offset counts pixels from the triangle's first column, where the planes are anchored, to
        // the span's start. floor keeps small negative coordinates negative, so the range test
        // below sees them.
        u = std::int64_t(std::floor((s.u.at + s.u.dx * offset) * kFix));
        v = std::int64_t(std::floor((s.v.at + s.v.dx * offset) * kFix));
        du = std::int64_t(std::llround(s.u.dx * kFix));
        dv = std::int64_t(std::llround(s.v.dx * kFix));
    }
    double c[4] = {}, dc[4] = {};
    if constexpr (Kind == 2 || Kind == 4)
        for (int k = 0; k < 4; ++k) {
            c[k] = s.c[k].at + s.c[k].dx * offset;
            dc[k] = s.c[k].dx;
        }
    if constexpr (Kind <= 2) {
        // Texel lookups need no clamping when both ends of the span are
        // inside the texture: the coordinates are linear along it.
        const std::int64_t n = xe - xs - 1;
        // Uses the same rounded steps that the pixel loop adds, so this is exactly the last
        // coordinate it looks up. n is one less than the pixel count for that reason.
        const std::int64_t uEnd = u + du * n, vEnd = v + dv * n;
        const std::int64_t maxU = std::int64_t(s.texMaxX + 1) << 16, maxV = std::int64_t(s.texMaxY + 1) << 16;
        if (std::min(u, uEnd) >= 0 && std::max(u, uEnd) < maxU && std::min(v, vEnd) >= 0 && std::max(v, vEnd) < maxV) {
            spanPixels<B, Kind, false>(s, row, xs, xe, u, v, du, dv, c, dc);
            return;
        }
    }
    // Reached by spans that leave the texture, and by the untextured kinds, for which Clamp makes
    // no difference.
    spanPixels<B, Kind, true>(s, row, xs, xe, u, v, du, dv, c, dc);
}

// Turns the run-time kind into a template argument, so the pixel loop carries no branches on it.
// The numbers must match those listed at spanPixels and chosen in triangle.
template <BlendMode B> SpanFn spanFor(int kind)
{
    switch (kind) {
    case 0:
        return span<B, 0>;
    case 1:
        return span<B, 1>;
    case 2:
        return span<B, 2>;
    case 3:
        return span<B, 3>;
    default:
        return span<B, 4>;
    }
}

SpanFn spanFunction(BlendMode mode, int kind)
{
    switch (mode) {
    case BlendMode::Opaque:
        return spanFor<BlendMode::Opaque>(kind);
    case BlendMode::Additive:
        return spanFor<BlendMode::Additive>(kind);
    case BlendMode::Erase:
        return spanFor<BlendMode::Erase>(kind);
    case BlendMode::Alpha:
        break;
    }
    // Alpha is also the fallback for a value outside the enumeration.
    return spanFor<BlendMode::Alpha>(kind);
}

} // namespace

void Rasterizer::setClip(int x0, int y0, int x1, int y1)
{
    m_clipX0 = std::clamp(x0, 0, m_target.width);
    m_clipY0 = std::clamp(y0, 0, m_target.height);
    // The lower bound is the clip's own start, so a reversed range becomes empty: with width 100,
    // x0 = 80 and x1 = 50 give 80 to 80.
    m_clipX1 = std::clamp(x1, m_clipX0, m_target.width);
    m_clipY1 = std::clamp(y1, m_clipY0, m_target.height);
}

// Ignores the clip. It goes row by row because the pitch, counted in pixels, may differ from the
// width.
void Rasterizer::fill(std::uint32_t argb)
{
    for (int y = 0; y < m_target.height; ++y)
        std::fill_n(m_target.pixels + std::size_t(y) * m_target.pitch, m_target.width, argb);
}

void Rasterizer::drawTriangles(const std::uint32_t* texture, int textureWidth, int textureHeight,
                               const RasterVertex* vertices, const std::uint16_t* indices, int indexCount,
                               BlendMode blend)
{
    if (!m_target.pixels || m_clipX0 >= m_clipX1 || m_clipY0 >= m_clipY1)
        return;
    // A texture without a positive size is treated as none, and the triangles are drawn from their
    // colours alone.
    m_tex = texture && textureWidth > 0 && textureHeight > 0 ? texture : nullptr;
    m_texW = textureWidth;
    m_texH = textureHeight;
    m_blend = blend;
    // One or two leftover indices are ignored. Every index must lie within vertices, whose length
    // is not passed in.
    for (int i = 0; i + 2 < indexCount; i += 3)
        triangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
}

void Rasterizer::triangle(const RasterVertex& va, const RasterVertex& vb0, const RasterVertex& vc0)
{
    if (!std::isfinite(va.x) || !std::isfinite(va.y) || !std::isfinite(vb0.x) || !std::isfinite(vb0.y) ||
        !std::isfinite(vc0.x) || !std::isfinite(vc0.y))
        return;
    // Far outside any buffer: nothing to draw, and the fixed-point maths
    // below stays in range.
    constexpr float kLimit = 1 << 20;
    // At this limit a coordinate is 2^28 in fixed point and a difference 2^29, so the area's
    // products reach 2^58 and their difference fits 64 bits.
    for (const RasterVertex* v : {&va, &vb0, &vc0})
        if (std::fabs(v->x) > kLimit || std::fabs(v->y) > kLimit)
            return;

    const RasterVertex* v[3] = {&va, &vb0, &vc0};
    std::int64_t px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        px[i] = toFixed(v[i]->x);
        py[i] = toFixed(v[i]->y);
    }
    // Edge i runs opposite vertex i; E_i(p) > 0 inside.
    std::int64_t area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
    // A triangle without area covers nothing, and 1 / area below would divide by zero.
    if (area == 0)
        return;
    // The vertex pointers are swapped together with the positions, so colours and texture
    // coordinates stay with their corners.
    if (area < 0) { // make the winding uniform
        std::swap(v[1], v[2]);
        std::swap(px[1], px[2]);
        std::swap(py[1], py[2]);
        area = -area;
    }
    struct Edge {
        std::int64_t dx, dy, x0, y0, bias;
    } e[3];
    for (int i = 0; i < 3; ++i) {
        const int a = (i + 1) % 3, b = (i + 2) % 3;
        e[i].dx = px[b] - px[a];
        e[i].dy = py[b] - py[a];
        e[i].x0 = px[a];
        e[i].y0 = py[a];
        // Top-left rule (y down): pixels exactly on a left or top edge are in.
        const bool topLeft = e[i].dy < 0 || (e[i].dy == 0 && e[i].dx > 0);
        // E is an integer, so the bias of -1 turns the later test E >= 0 into E > 0 for the other
        // edges. A pixel centre exactly on an edge shared by two triangles is thus drawn once, not
        // twice or never.
        e[i].bias = topLeft ? 0 : -1;
    }
    auto edgeAt = [](const Edge& ed, std::int64_t x, std::int64_t y) {
        return ed.dx * (y - ed.y0) - ed.dy * (x - ed.x0);
    };

    const std::int64_t minXf = std::min({px[0], px[1], px[2]}), maxXf = std::max({px[0], px[1], px[2]});
    const std::int64_t minYf = std::min({py[0], py[1], py[2]}), maxYf = std::max({py[0], py[1], py[2]});
    // Pixel centres lie at half positions, hence kHalf. The box may be a pixel too wide: a left
    // end at 2.0 gives (512 - 128) >> 8 = 1, whose centre 1.5 is outside, and the row loop drops
    // it. The right end is exclusive: 10.5 gives 10 + 1 = 11.
    const int x0 = std::max(m_clipX0, int((minXf - kHalf) >> kSubBits));
    const int x1 = std::min(m_clipX1, int(((maxXf - kHalf) >> kSubBits) + 1));
    const int y0 = std::max(m_clipY0, int((minYf - kHalf) >> kSubBits));
    const int y1 = std::min(m_clipY1, int(((maxYf - kHalf) >> kSubBits) + 1));
    if (x0 >= x1 || y0 >= y1)
        return;

    // Attributes are planes over the pixel grid: a value at the centre of
    // pixel (x0, y0) plus a constant step per pixel in x and in y.
    const double inv = 1.0 / double(area);
    // How much each edge function changes for one whole pixel to the right; stepY is the same for
    // one pixel down.
    const std::int64_t stepX[3] = {-e[0].dy * kOne, -e[1].dy * kOne, -e[2].dy * kOne};
    const std::int64_t stepY[3] = {e[0].dx * kOne, e[1].dx * kOne, e[2].dx * kOne};
    const std::int64_t cx = (std::int64_t(x0) << kSubBits) + kHalf, cy = (std::int64_t(y0) << kSubBits) + kHalf;
    std::int64_t rowE[3];
    for (int i = 0; i < 3; ++i)
        rowE[i] = edgeAt(e[i], cx, cy);
    // E_i / area is the weight of vertex i: 1 at that vertex and 0 on the opposite edge. The
    // weighted sum of the three values is the attribute at a point, and the same sum over the
    // steps gives its slopes.
    auto plane = [&](float a0, float a1, float a2) {
        Plane p;
        p.dx = (double(stepX[0]) * a0 + double(stepX[1]) * a1 + double(stepX[2]) * a2) * inv;
        p.dy = (double(stepY[0]) * a0 + double(stepY[1]) * a1 + double(stepY[2]) * a2) * inv;
        p.at = (double(rowE[0]) * a0 + double(rowE[1]) * a1 + double(rowE[2]) * a2) * inv;
        return p;
    };
    // Added only after the planes are built, because the bias belongs to the coverage test and
    // would shift the attributes slightly.
    for (int i = 0; i < 3; ++i)
        rowE[i] += e[i].bias;

    SpanSetup sp;
    sp.tex = m_tex;
    sp.texW = m_texW;
    sp.texMaxX = m_texW - 1;
    sp.texMaxY = m_texH - 1;
    const bool textured = m_tex != nullptr;
    const bool flat = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    sp.flat = v[0]->color;
    if (textured) {
        // Scaled to texels here, so the span code needs no further multiplication by the texture
        // size.
        sp.u = plane(v[0]->u * float(m_texW), v[1]->u * float(m_texW), v[2]->u * float(m_texW));
        sp.v = plane(v[0]->v * float(m_texH), v[1]->v * float(m_texH), v[2]->v * float(m_texH));
    }
    if (!flat) {
        sp.c[0] = plane(v[0]->color.r, v[1]->color.r, v[2]->color.r);
        sp.c[1] = plane(v[0]->color.g, v[1]->color.g, v[2]->color.g);
        sp.c[2] = plane(v[0]->color.b, v[1]->color.b, v[2]->color.b);
        sp.c[3] = plane(v[0]->color.a, v[1]->color.a, v[2]->color.a);
    }
    // One white colour over a texture changes nothing, so that case gets kind 0 and skips the
    // multiplication.
    const int kind = textured ? (flat ? (sp.flat == Color4B(255, 255, 255, 255) ? 0 : 1) : 2) : (flat ? 3 : 4);
    const SpanFn fn = spanFunction(m_blend, kind);

    for (int y = y0; y < y1; ++y) {
        // The row's span: where all three edge functions are at least zero.
        int xs = x0, xe = x1;
        for (int i = 0; i < 3 && xs < xe; ++i) {
            const std::int64_t E = rowE[i], st = stepX[i];
            // A horizontal edge has the same value along the whole row, so the row is either
            // untouched by it or emptied.
            if (st == 0) {
                if (E < 0)
                    xe = xs;
            } else if (st > 0) {
                // Left side: skip pixels until E reaches zero, rounding up. E = -1000 with st =
                // 512 gives (1000 + 511) / 512 = 2, and E is 24 at the third pixel. The comparison
                // is made in 64 bits, since the quotient may not fit an int.
                if (E < 0)
                    xs = int(std::min<std::int64_t>(xe, std::max<std::int64_t>(xs, x0 + (-E + st - 1) / st)));
            } else {
                // Right side: E only falls along the row, so a negative start empties it. E = 1000
                // with st = -512 gives 1 + 1 = 2 pixels, with values 1000 and 488; the next would
                // be -24.
                if (E < 0)
                    xe = xs;
                else
                    xe = int(std::min<std::int64_t>(xe, x0 + E / -st + 1));
            }
        }
        if (xs < xe)
            fn(sp, m_target.pixels + std::size_t(y) * m_target.pitch, xs - x0, xs, xe);
        // Runs for empty rows too, since each row starts from the one before. These are integers,
        // so no error builds up over the rows.
        for (int i = 0; i < 3; ++i)
            rowE[i] += stepY[i];
        // Moves the planes down one row in step with the edges; planes that were not filled have
        // zero steps and stay at zero.
        sp.u.at += sp.u.dy;
        sp.v.at += sp.v.dy;
        for (auto& c : sp.c)
            c.at += c.dy;
    }
}

} // namespace eng
