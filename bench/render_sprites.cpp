// Drawing a scene of 2 000 sprites from one atlas with the off-screen SDL
// backend at 600 x 800: the time of one frame.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace eng;

namespace {

// The atlas is 512 / 64 = 8 cells wide and high. makeSprites writes that out as the literals 64
// (cells in all) and 8 (cells per row), so a change to either constant has to be carried over
// there.
constexpr int kFrameW = 600, kFrameH = 800, kAtlas = 512, kCell = 64;

Texture2D* makeAtlas()
{
    // An 8 x 8 grid of rounded blobs with soft edges, like a packed sheet.
    std::vector<std::uint8_t> px(std::size_t(kAtlas) * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            // Distance runs from the pixel's centre to the cell's centre: the half-pixel shift
            // makes the offsets run evenly from -31.5 to 31.5.
            const float cx = float(x % kCell) - kCell / 2.f + 0.5f, cy = float(y % kCell) - kCell / 2.f + 0.5f;
            const float d = std::sqrt(cx * cx + cy * cy);
            std::uint8_t* p = &px[(std::size_t(y) * kAtlas + x) * 4];
            p[0] = std::uint8_t(x * 255 / kAtlas);
            p[1] = std::uint8_t(y * 255 / kAtlas);
            p[2] = 160;
            // Alpha is full up to a distance of about 26 pixels, 128 at 28 and zero from 30 on, so
            // blobs never touch the cell's edge. The clamp also keeps the value in range for the
            // conversion to a byte.
            p[3] = std::uint8_t(std::clamp((30.f - d) * 64.f, 0.f, 255.f));
        }
    return Texture2D::createWithPixels(kAtlas, kAtlas, std::move(px));
}

struct Sprite {
    Vertex quad[4];
};

enum class Kind { ScaledTinted, RotatedTinted, UnscaledWhite };

std::vector<Sprite> makeSprites(int count, Kind kind)
{
    std::vector<Sprite> sprites(static_cast<std::size_t>(count));
    std::uint32_t seed = 12345;
    // The multiplication wraps at 32 bits by design, and the shift drops the low bits, which
    // repeat soonest in such a generator. With the fixed seed, a kind gets the same scene on every
    // call. Kinds draw 4 to 6 numbers per sprite, so their scenes differ from the second sprite
    // on.
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (Sprite& s : sprites) {
        const float x = float(next() % kFrameW), y = float(next() % kFrameH);
        const int cell = int(next() % 64);
        // Cell 10 is column 2 of row 1, which gives u0 = 128 / 512 = 0.25 and v0 = 64 / 512 =
        // 0.125.
        const float u0 = float(cell % 8 * kCell) / kAtlas, v0 = float(cell / 8 * kCell) / kAtlas;
        const float u1 = u0 + float(kCell) / kAtlas, v1 = v0 + float(kCell) / kAtlas;
        const bool rotated = kind == Kind::RotatedTinted;
        // Unscaled sprites show the atlas cell pixel for pixel.
        const float half = kind == Kind::UnscaledWhite ? kCell / 2.f : 16.f + float(next() % 17);
        const float a = rotated ? float(next() % 360) * 0.0174533f : 0.f;
        const float c = std::cos(a) * half, sn = std::sin(a) * half;
        // These are the corners (-h,-h), (h,-h), (-h,h) and (h,h) turned by a; half is already
        // multiplied into c and sn. The uv rows below follow the same order, with v1 at the
        // corners that have the smaller y when unrotated.
        const Vec2 corners[4] = {{-c + sn, -sn - c}, {c + sn, sn - c}, {-c - sn, -sn + c}, {c - sn, sn + c}};
        const float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
        Color4B tint{255, std::uint8_t(128 + next() % 128), 255, std::uint8_t(rotated ? 200 : 255)};
        if (kind == Kind::UnscaledWhite)
            tint = {255, 255, 255, 255};
        for (int k = 0; k < 4; ++k)
            s.quad[k] = {{x + corners[k].x, y + corners[k].y}, tint, uv[k][0], uv[k][1]};
    }
    return sprites;
}

void drawSprites(benchmark::State& state, Kind kind)
{
    // Declared first, the pool is destroyed last, after the atlas reference and the renderer.
    AutoreleasePool pool;
    auto renderer = SdlRenderer::createOffscreen(kFrameW, kFrameH);
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    RefPtr<Texture2D> atlas = makeAtlas();
    // Built ahead of the loop, so only drawing is timed.
    const std::vector<Sprite> sprites = makeSprites(int(state.range(0)), kind);
    for (auto _ : state) {
        renderer->beginFrame({30, 40, 60, 255});
        for (const Sprite& s : sprites)
            renderer->drawQuad(atlas.get(), s.quad, BlendMode::Alpha);
        renderer->endFrame();
    }
    state.counters["draw_calls"] = renderer->stats().drawCalls;
    state.counters["sprites"] = double(sprites.size());
}

// Sizes 32 to 64 pixels from 64-pixel cells, tinted: a scene at a content scale.
void BM_AtlasSprites(benchmark::State& state)
{
    drawSprites(state, Kind::ScaledTinted);
}
void BM_AtlasSpritesRotatedTinted(benchmark::State& state)
{
    drawSprites(state, Kind::RotatedTinted);
}
// Atlas cells shown pixel for pixel, untinted.
void BM_AtlasSpritesUnscaled(benchmark::State& state)
{
    drawSprites(state, Kind::UnscaledWhite);
}

} // namespace

BENCHMARK(BM_AtlasSprites)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtlasSpritesRotatedTinted)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtlasSpritesUnscaled)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
