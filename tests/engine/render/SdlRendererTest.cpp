/*
 * Draws small scenes with an SdlRenderer, reads the frame back and compares chosen pixels with
 * colours worked out by hand. makeQuad places quads in world points with y up, and sample turns
 * such a point into an image row, so both rely on the frame being kW x kH. Drawing follows
 * beginFrame, and the frame can be read while it is still open or after endFrame. Further tests
 * feed Texture2D with good, damaged and oversized images and look at what it logs. The windowed
 * tests run on request and mostly compare drawScene in a window with the same scene offscreen.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace eng;

namespace {

// Without a view transform one world point is one pixel, so these are both the frame size and the
// extent of the world.
constexpr int kW = 200, kH = 200;

// A quad of the given size centred at c, rotated counter-clockwise by deg.
void makeQuad(Vertex q[4], Vec2 c, Size s, float deg, Color4B color)
{
    // Corners are built around the origin and turned there, then moved to c, so the quad spins
    // about its own centre.
    const float r = degToRad(deg), cs = std::cos(r), sn = std::sin(r);
    const Vec2 local[4] = {{-s.width / 2, -s.height / 2},
                           {s.width / 2, -s.height / 2},
                           {-s.width / 2, s.height / 2},
                           {s.width / 2, s.height / 2}};
    // The lower corners get v = 1 because texture rows run from the top down while world y runs
    // up. Corner order is lower left, lower right, upper left, upper right.
    const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        q[i].pos = {c.x + local[i].x * cs - local[i].y * sn, c.y + local[i].x * sn + local[i].y * cs};
        q[i].color = color;
        q[i].u = uv[i][0];
        q[i].v = uv[i][1];
    }
}

Texture2D* solidTexture(int w, int h, Color4B c)
{
    // Four bytes a pixel in the order red, green, blue, alpha. The cast comes first so that the
    // product is computed in std::size_t.
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return Texture2D::createWithPixels(w, h, std::move(px));
}

// Sample at a world point (y up, one point per pixel).
Color4B sample(const PixelImage& img, float x, float y)
{
    // World y 195 is image row 5. A y of 0 would give row kH, one past the last, so callers stay
    // above it.
    return img.at(int(x), int(kH - y));
}

// Alpha is not compared, though callers write one; where alpha matters the tests compare it on the
// texture itself.
void expectNear(Color4B got, Color4B want, int tol, const char* where)
{
    EXPECT_NEAR(got.r, want.r, tol) << where;
    EXPECT_NEAR(got.g, want.g, tol) << where;
    EXPECT_NEAR(got.b, want.b, tol) << where;
}

// Gives each test a fresh offscreen renderer and a pool for the textures it creates. Members are
// destroyed in reverse order, so the renderer goes before the pool, and a RefPtr local to a test
// goes before both.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        r = SdlRenderer::createOffscreen(kW, kH);
        // A fatal failure here keeps the test body from running with a null renderer.
        ASSERT_TRUE(r);
    }
    AutoreleasePool pool;
    std::unique_ptr<SdlRenderer> r;
};

TEST_F(SdlRendererTest, RotatedTintedHalfTransparentQuadLandsWhereItShould)
{
    // Top half white, bottom half black: shows the picture is upright.
    std::vector<std::uint8_t> px(16 * 16 * 4, 255);
    // Clears red, green and blue of the lower rows and leaves their alpha at 255, so black differs
    // from transparent.
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            px[(y * 16 + x) * 4] = px[(y * 16 + x) * 4 + 1] = px[(y * 16 + x) * 4 + 2] = 0;
    RefPtr<Texture2D> tex = Texture2D::createWithPixels(16, 16, std::move(px));
    ASSERT_TRUE(tex);

    r->beginFrame({0, 0, 255, 255});
    Vertex q[4];
    makeQuad(q, {100, 100}, {60, 40}, 30, {255, 64, 0, 128});
    r->drawQuad(tex.get(), q, BlendMode::Alpha);
    r->endFrame();
    const PixelImage img = r->readFrame();

    // Repeats makeQuad's rotation for a single point: at(20, 10) is about (112.3, 118.7).
    auto at = [](float lx, float ly) { // a local point of the quad in world space
        const float a = degToRad(30);
        return Vec2{100 + lx * std::cos(a) - ly * std::sin(a), 100 + lx * std::sin(a) + ly * std::cos(a)};
    };
    // The quad reaches 30 and 20 points from its centre along its own axes. The first two points
    // lie well inside, while 33 is past the right edge.
    const Vec2 upper = at(20, 10), lower = at(-20, -10), outside = at(33, 18);
    // White times the tint is (255, 64, 0); at alpha 128 over blue that is about 128, 32 and 127,
    // which the tolerance covers.
    expectNear(sample(img, upper.x, upper.y), {128, 32, 128, 255}, 3, "upper half: tint x alpha over blue");
    expectNear(sample(img, lower.x, lower.y), {0, 0, 128, 255}, 3, "lower half: black x alpha over blue");
    // Inside the unrotated rectangle's corner but outside the rotated quad.
    expectNear(sample(img, 128, 118), {0, 0, 255, 255}, 0, "corner of the unrotated box");
    // The point tested just above, (128, 118), is 28 and 18 from the centre. Turned back by 30
    // degrees it lies 28 * 0.866 + 18 * 0.5, about 33.2, along the quad's width, past the 30 it
    // reaches.
    expectNear(sample(img, outside.x, outside.y), {0, 0, 255, 255}, 0, "beyond the right edge");
    expectNear(sample(img, 5, 5), {0, 0, 255, 255}, 0, "background");
}

// The last two numbers of the transform are the offset: design (25, 75) becomes x = 2 * 25 = 50
// and y = -2 * 75 + 200 = 50. The 10 point quad therefore covers pixels 40 to 59 both ways.
TEST_F(SdlRendererTest, ViewTransformMapsDesignPointsToPixels)
{
    // Design space 100 x 100 on a 200 x 200 frame: scale 2, y flipped.
    r->setViewTransform({2, 0, 0, -2, 0, float(kH)});
    r->beginFrame({0, 0, 0, 255});
    Vertex q[4];
    makeQuad(q, {25, 75}, {10, 10}, 0, {0, 255, 0, 255});
    r->drawQuad(nullptr, q, BlendMode::Alpha);
    const PixelImage img = r->readFrame();
    expectNear(img.at(50, 50), {0, 255, 0, 255}, 0, "design (25,75) is pixel (50,50)");
    // Without the flip, y = 75 would land on row 150.
    expectNear(img.at(50, 150), {0, 0, 0, 255}, 0, "mirror position stays empty");
}

TEST_F(SdlRendererTest, ClipsCutDrawingAndNestByIntersection)
{
    // Clips are pushed in the order listed; inside must be painted and outside must keep the
    // background.
    struct Case {
        std::vector<Rect> clips;
        Vec2 inside, outside;
    };
    // Rects are x, y, width, height. The nested pair covers 0 to 100 and 50 to 150, so just 50 to
    // 100 is left. (125, 125) lies in the second clip alone and (25, 25) in the first alone, which
    // catches a renderer that obeys only one of them.
    const Case cases[] = {
        {{{50, 50, 50, 50}}, {75, 75}, {110, 75}},
        {{{0, 0, 100, 100}, {50, 50, 100, 100}}, {75, 75}, {125, 125}},
        {{{0, 0, 100, 100}, {50, 50, 100, 100}}, {75, 75}, {25, 25}},
    };
    for (const Case& c : cases) {
        r->beginFrame({0, 0, 0, 255});
        for (const Rect& rc : c.clips)
            r->pushClip(rc);
        Vertex q[4];
        makeQuad(q, {100, 100}, {200, 200}, 0, {255, 0, 0, 255});
        r->drawQuad(nullptr, q, BlendMode::Opaque);
        // One pop for each push. The renderer is shared by the cases, so a clip left behind would
        // cut the next one.
        for (std::size_t i = 0; i < c.clips.size(); ++i)
            r->popClip();
        // Once the clips are gone, drawing reaches everywhere again.
        makeQuad(q, {5, 195}, {10, 10}, 0, {0, 255, 0, 255});
        r->drawQuad(nullptr, q, BlendMode::Opaque);
        const PixelImage img = r->readFrame();
        expectNear(sample(img, c.inside.x, c.inside.y), {255, 0, 0, 255}, 0, "inside the clip");
        expectNear(sample(img, c.outside.x, c.outside.y), {0, 0, 0, 255}, 0, "outside the clip");
        // (5, 195) is outside all the clips in the table, so green there shows that the pops
        // really lifted them.
        expectNear(sample(img, 5, 195), {0, 255, 0, 255}, 0, "after the pops");
    }
}

// The clips span 0 to 50 and 100 to 150 and have nothing in common. An empty intersection must
// stay a clip that stops everything and not be taken for no clip at all.
TEST_F(SdlRendererTest, DisjointNestedClipsDrawNothing)
{
    r->beginFrame({0, 0, 0, 255});
    r->pushClip({0, 0, 50, 50});
    r->pushClip({100, 100, 50, 50});
    Vertex q[4];
    makeQuad(q, {100, 100}, {200, 200}, 0, {255, 0, 0, 255});
    r->drawQuad(nullptr, q, BlendMode::Opaque);
    r->popClip();
    r->popClip();
    const PixelImage img = r->readFrame();
    // One point inside the first clip, one inside the second, and the corner where the second
    // begins.
    for (Vec2 p : {Vec2{25, 25}, Vec2{125, 125}, Vec2{100, 100}})
        expectNear(sample(img, p.x, p.y), {0, 0, 0, 255}, 0, "nothing drawn");
}

TEST_F(SdlRendererTest, AdditiveBlendingBrightensAndAlphaBlendingMixes)
{
    // The grey background makes the two modes tell apart: Additive gives 100 + 50, 100 + 20 and
    // 100 + 0, while Alpha at full opacity leaves nothing of the grey.
    r->beginFrame({100, 100, 100, 255});
    Vertex q[4];
    makeQuad(q, {50, 100}, {40, 40}, 0, {50, 20, 0, 255});
    r->drawQuad(nullptr, q, BlendMode::Additive);
    makeQuad(q, {150, 100}, {40, 40}, 0, {50, 20, 0, 255});
    r->drawQuad(nullptr, q, BlendMode::Alpha);
    const PixelImage img = r->readFrame();
    expectNear(sample(img, 50, 100), {150, 120, 100, 255}, 1, "additive");
    expectNear(sample(img, 150, 100), {50, 20, 0, 255}, 1, "opaque colour with alpha blending replaces");
}

TEST_F(SdlRendererTest, SharedEdgesAreCoveredExactlyOnce)
{
    // Half-transparent white over black: a pixel blended twice (on a quad's
    // diagonal or where two quads meet) would come out brighter, a gap black.
    r->beginFrame({0, 0, 0, 255});
    Vertex q[4];
    // At 17 degrees neither the sides nor the diagonal follow the pixel grid, so the edge between
    // the quad's two triangles crosses pixels at many different offsets.
    makeQuad(q, {60, 100}, {50, 70}, 17, {255, 255, 255, 128});
    r->drawQuad(nullptr, q, BlendMode::Alpha);
    // This quad spans x 120 to 150.5 and the next 150.5 to 181. The shared edge runs exactly
    // through the pixel centres of column 150, where one quad, and not both or neither, must take
    // the pixel.
    makeQuad(q, {135.25f, 100}, {30.5f, 40}, 0, {255, 255, 255, 128});
    r->drawQuad(nullptr, q, BlendMode::Alpha);
    makeQuad(q, {165.75f, 100}, {30.5f, 40}, 0, {255, 255, 255, 128});
    r->drawQuad(nullptr, q, BlendMode::Alpha);
    const PixelImage img = r->readFrame();
    int covered = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int v = img.at(x, y).r;
            // White at 128 over black gives 128 once; a second blend would give about 192. No
            // other value is accepted, so edges must not be smoothed either.
            ASSERT_TRUE(v == 0 || v == 128) << "pixel " << x << "," << y << " = " << v;
            covered += v == 128;
        }
    // The areas add up to 3500 + 2440 = 5940 pixels. The slack is for the slanted edges, where the
    // pixel count only comes close to the area.
    EXPECT_NEAR(covered, 50 * 70 + 2 * 30.5 * 40, 60);
    // No gap where the two right-hand quads meet.
    for (int y = 82; y < 118; ++y)
        EXPECT_EQ(img.at(150, y).r, 128) << y;
}

// Draws that follow each other with the same texture and blend mode go out together. A change of
// either starts a new batch: ten quads with a, one with b, and one with b in another mode make
// three draw calls.
TEST_F(SdlRendererTest, DrawsWithOneTextureAndBlendAreBatched)
{
    RefPtr<Texture2D> a = solidTexture(4, 4, {255, 255, 255, 255});
    // Same size and colour as a, but another object: batches are split by texture identity, not by
    // content.
    RefPtr<Texture2D> b = solidTexture(4, 4, {255, 255, 255, 255});
    r->beginFrame({0, 0, 0, 255});
    Vertex q[4];
    makeQuad(q, {50, 50}, {10, 10}, 0, {255, 255, 255, 255});
    for (int i = 0; i < 10; ++i)
        r->drawQuad(a.get(), q, BlendMode::Alpha);
    r->drawQuad(b.get(), q, BlendMode::Alpha);
    r->drawQuad(b.get(), q, BlendMode::Additive);
    r->endFrame();
    EXPECT_EQ(r->stats().drawCalls, 3);
    // Twelve quads of two triangles; batching lowers the number of calls, not of triangles.
    EXPECT_EQ(r->stats().triangles, 24);
}

TEST_F(SdlRendererTest, RenderTargetCapturesDrawingAndCanBeDrawnAgain)
{
    // Starts fully transparent, and any texture of this kind can serve as a target: no special
    // creation call is used.
    RefPtr<Texture2D> target = solidTexture(64, 64, {0, 0, 0, 0});
    r->beginFrame({0, 0, 0, 255});
    // The target is opened inside the frame. Until endTarget, coordinates are points of the 64 x
    // 64 target, not of the frame.
    r->beginTarget(target.get(), true, {0, 0, 0, 0});
    Vertex q[4];
    makeQuad(q, {16, 32}, {32, 64}, 0, {255, 0, 0, 255}); // the left half, in target points
    r->drawQuad(nullptr, q, BlendMode::Alpha);
    r->endTarget();

    // Reads the texture's own pixels, so what was drawn has to be in them once endTarget returns.
    auto texel = [&](int x, int y) { return target->getPixel(x, y); };
    EXPECT_EQ(texel(8, 10), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(texel(50, 10).a, 0);

    // Drawn on the frame, the captured picture shows red on the left only.
    makeQuad(q, {100, 100}, {64, 64}, 0, {255, 255, 255, 255});
    // The quad covers x 68 to 132 with its middle at 100, so 80 falls in the red half and 120 in
    // the clear one.
    r->drawQuad(target.get(), q, BlendMode::Alpha);
    PixelImage img = r->readFrame();
    expectNear(sample(img, 80, 100), {255, 0, 0, 255}, 0, "left half of the target");
    expectNear(sample(img, 120, 100), {0, 0, 0, 255}, 0, "transparent right half");

    // Drawing into it again without clearing keeps the old content.
    r->beginTarget(target.get(), false, {});
    // This quad covers just the right half, x 32 to 64, so red on the left can only be left over
    // from the first pass.
    makeQuad(q, {48, 32}, {32, 64}, 0, {0, 0, 255, 255});
    r->drawQuad(nullptr, q, BlendMode::Alpha);
    r->endTarget();
    EXPECT_EQ(texel(8, 10), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(texel(50, 10), (Color4B{0, 0, 255, 255}));
}

TEST_F(SdlRendererTest, VeilIsDarkWithAClearRoundHole)
{
    // The tutorial veil: an opaque black target with a triangle fan erased,
    // drawn at opacity 180 over the scene.
    const Vec2 centre{90, 110};
    const float radius = 40;
    // As large as the frame, so that target points and frame points are the same and the hole
    // lands at centre.
    RefPtr<Texture2D> veil = solidTexture(kW, kH, {0, 0, 0, 0});
    r->beginFrame({255, 255, 255, 255});
    r->beginTarget(veil.get(), true, {0, 0, 0, 255});
    constexpr int kPoints = 44;
    // One vertex for the hub at index 0, and the rim at 1 to kPoints.
    std::vector<Vertex> fan(kPoints + 1);
    std::vector<std::uint16_t> idx;
    fan[0].pos = centre;
    for (int i = 1; i <= kPoints; ++i) {
        // The rim starts one step past angle 0 and ends at the full turn.
        const float a = float(i) * 6.2831853f / kPoints;
        fan[i].pos = {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    }
    // Erase takes away alpha according to the source's alpha, so 255 clears the target fully; the
    // black itself has no effect.
    for (auto& v : fan)
        v.color = {0, 0, 0, 255};
    // Each triangle joins the hub, a rim point and the next one. The remainder closes the circle:
    // i = 43 is followed by 44, and i = 44 by 1.
    for (int i = 1; i <= kPoints; ++i)
        idx.insert(idx.end(), {0, std::uint16_t(i), std::uint16_t(i % kPoints + 1)});
    r->drawTriangles(nullptr, fan.data(), int(fan.size()), idx.data(), int(idx.size()), BlendMode::Erase);
    r->endTarget();

    Vertex q[4];
    // The vertex alpha of 180 scales the whole veil: the cleared hole stays at 0 and the black
    // becomes 180 of 255.
    makeQuad(q, {kW / 2.f, kH / 2.f}, {float(kW), float(kH)}, 0, {255, 255, 255, 180});
    r->drawQuad(veil.get(), q, BlendMode::Alpha);
    const PixelImage img = r->readFrame();

    const int dark = 255 - 180; // white under black at 180 of 255
    // Probes 3 points either side of the rim. The fan is a 44-sided polygon whose sides dip about
    // 0.1 inside the circle, so the margin covers that and the rounding to whole pixels.
    for (float a = 0; a < 6.28f; a += 0.3f) {
        const Vec2 in = centre + Vec2{std::cos(a), std::sin(a)} * (radius - 3);
        const Vec2 out = centre + Vec2{std::cos(a), std::sin(a)} * (radius + 3);
        EXPECT_EQ(sample(img, in.x, in.y).r, 255) << "inside at angle " << a;
        EXPECT_NEAR(sample(img, out.x, out.y).r, dark, 2) << "outside at angle " << a;
    }
    EXPECT_EQ(sample(img, centre.x, centre.y).r, 255);
    EXPECT_NEAR(sample(img, 5, 5).r, dark, 2);
    EXPECT_NEAR(sample(img, 195, 195).r, dark, 2);
}

TEST_F(SdlRendererTest, TextureChangesAreUploadedAgain)
{
    RefPtr<Texture2D> tex = solidTexture(4, 4, {255, 0, 0, 255});
    Vertex q[4];
    makeQuad(q, {100, 100}, {50, 50}, 0, {255, 255, 255, 255});
    r->beginFrame({0, 0, 0, 255});
    r->drawQuad(tex.get(), q, BlendMode::Alpha);
    // Read before the pixels change, so the red has reached the frame and the green seen later
    // must come from the second draw.
    expectNear(r->readFrame().at(100, 100), {255, 0, 0, 255}, 0, "first upload");
    std::vector<std::uint8_t> green(4 * 4 * 4, 255);
    // Starting from 255 everywhere, clearing red and blue leaves opaque green.
    for (std::size_t i = 0; i < green.size(); i += 4)
        green[i] = green[i + 2] = 0;
    tex->updatePixels(std::move(green));
    // The same texture object in the same open frame: a picture remembered from the first draw
    // would show red again.
    r->drawQuad(tex.get(), q, BlendMode::Alpha);
    expectNear(r->readFrame().at(100, 100), {0, 255, 0, 255}, 0, "after updatePixels");
    // Drawn in software straight from the texture's own pixels: no second
    // copy is made of a picture (a 2048 x 2048 sheet is 16 MB).
    EXPECT_EQ(tex->getBackendData(), nullptr);
}

TEST_F(SdlRendererTest, TextureMayOutliveTheRenderer)
{
    RefPtr<Texture2D> tex = solidTexture(4, 4, {255, 0, 0, 255});
    Vertex q[4];
    makeQuad(q, {100, 100}, {50, 50}, 0, {255, 255, 255, 255});
    r->beginFrame({0, 0, 0, 255});
    r->drawQuad(tex.get(), q, BlendMode::Alpha);
    r->endFrame();
    // tex still holds its reference here, so the texture lives on while the renderer it was drawn
    // with is destroyed.
    r.reset();
    // A new renderer must make its own SDL texture, and the old one is not freed twice.
    r = SdlRenderer::createOffscreen(kW, kH);
    r->beginFrame({0, 0, 0, 255});
    r->drawQuad(tex.get(), q, BlendMode::Alpha);
    expectNear(r->readFrame().at(100, 100), {255, 0, 0, 255}, 0, "drawn by the second renderer");
}

TEST_F(SdlRendererTest, ScreenshotIsAPngOfTheFrame)
{
    // The process id in the name keeps test processes that run side by side from overwriting each
    // other's file.
    const auto path = std::filesystem::temp_directory_path() / ("mungo_shot_" + std::to_string(::getpid()) + ".png");
    r->beginFrame({10, 20, 30, 255});
    Vertex q[4];
    makeQuad(q, {50, 150}, {20, 20}, 0, {200, 100, 0, 255});
    r->drawQuad(nullptr, q, BlendMode::Alpha);
    // Taken while the frame is still open, before anything is presented.
    ASSERT_TRUE(r->saveScreenshot(path.string()));
    r->endFrame();

    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks, so a failing one leaves no file behind.
    std::filesystem::remove(path);
    RefPtr<Texture2D> back = Texture2D::createWithImageData(bytes, path.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPixelsWide(), kW);
    EXPECT_EQ(back->getPixelsHigh(), kH);
    // World y 150 is row 50 from the top, and getPixel counts rows from the top as the PNG does.
    EXPECT_EQ(back->getPixel(50, 50), (Color4B{200, 100, 0, 255}));
    EXPECT_EQ(back->getPixel(0, 0), (Color4B{10, 20, 30, 255}));
}

TEST(Texture2D, DecodesJpegAtItsRealSizeAndChecksItsDeclaredSize)
{
    AutoreleasePool pool;
    // RGBA32 names the byte order in memory, whatever the machine's endianness. The two sides
    // differ so that a swapped width and height would show.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 10, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(s);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    const auto path = std::filesystem::temp_directory_path() / ("mungo_jpg_" + std::to_string(::getpid()) + ".jpg");
    // The function returns 0 on success; 90 is the JPEG quality.
    ASSERT_EQ(IMG_SaveJPG(s, path.string().c_str(), 90), 0);
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);

    Texture2D* t = Texture2D::createWithImageData(bytes, "photo.jpg");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getPixelsWide(), 24);
    EXPECT_EQ(t->getPixelsHigh(), 10);
    // JPEG is lossy, so the colour may shift a little. The format stores no alpha, hence the exact
    // 255 below.
    EXPECT_NEAR(t->getPixel(0, 0).r, 200, 8);
    EXPECT_EQ(t->getPixel(0, 0).a, 255);

    // The same file with its frame header claiming 9000 pixels of width.
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xff && (bytes[i + 1] == 0xc0 || bytes[i + 1] == 0xc2)) {
            // After the two marker bytes (0xc0 baseline, 0xc2 progressive) come the length in two,
            // the precision in one, the height in two and the width in two, high byte first. The
            // width is thus at offsets 7 and 8, and 9000 is written as 0x23, 0x28. The height
            // stays 10, as the logged message must say.
            bytes[i + 7] = 9000 >> 8;
            bytes[i + 8] = 9000 & 0xff;
            break;
        }
    LogCapture logs;
    EXPECT_EQ(Texture2D::createWithImageData(bytes, "wide.jpg"), nullptr);
    EXPECT_TRUE(logs.contains("wide.jpg is 9000 x 10"));
}

TEST(Texture2D, RefusesWhatIsNotAnImageOrTooLarge)
{
    AutoreleasePool pool;
    LogCapture logs;
    // Neither five stray bytes nor no bytes at all may crash the decoder; both give null and a log
    // line with the name passed in.
    EXPECT_EQ(Texture2D::createWithImageData({1, 2, 3, 4, 5}, "junk.png"), nullptr);
    EXPECT_EQ(Texture2D::createWithImageData({}, "empty.png"), nullptr);
    EXPECT_TRUE(logs.contains("junk.png"));
    EXPECT_TRUE(logs.contains("empty.png"));

    // A real PNG one pixel too wide.
    PixelImage wide{Texture2D::kMaxDimension + 1, 1, std::vector<std::uint8_t>((Texture2D::kMaxDimension + 1) * 4)};
    // The image is a single row of zero bytes, so it stays tiny on disk although its width is over
    // the limit.
    const auto path = std::filesystem::temp_directory_path() / ("mungo_wide_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(savePng(wide, path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // Drops the earlier messages, so the next check can only be met by a new one.
    logs.clear();
    EXPECT_EQ(Texture2D::createWithImageData(bytes, "wide.png"), nullptr);
    EXPECT_TRUE(logs.contains("wide.png"));
    // A header that claims a huge picture is refused before decoding.
    std::vector<std::uint8_t> huge = {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                                      'R',  0,   1,   0x86, 0xa0, 0,    1,    0x86, 0xa0, 8, 6, 0,  0,   0};
    // The bytes 0, 1, 0x86, 0xa0 are 0x186a0, which is 100000, once for the width and once for the
    // height. No pixel data follows, so the size in the message can only come from the header;
    // decoded at four bytes a pixel it would need 40 GB.
    logs.clear();
    EXPECT_EQ(Texture2D::createWithImageData(huge, "huge.png"), nullptr);
    EXPECT_TRUE(logs.contains("huge.png is 100000 x 100000"));
    // A zero side is refused, and so is a buffer of the wrong length: 2 x 2 needs 16 bytes and
    // gets 3.
    EXPECT_EQ(Texture2D::createWithPixels(0, 4, {}), nullptr);
    EXPECT_EQ(Texture2D::createWithPixels(2, 2, std::vector<std::uint8_t>(3)), nullptr);
}

} // namespace

namespace {

// Draws a small scene: plain colour, a rotated tinted texture, additive
// blending, a clip and a render target.
PixelImage drawScene(SdlRenderer& r)
{
    // Textures made here go away on return, while the returned image carries its own pixels.
    AutoreleasePool pool;
    std::vector<std::uint8_t> px(8 * 8 * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // Bytes wrap on purpose to vary the texels: at i = 100 red is 300 - 256 = 44, green 155
        // and alpha 100. No randomness is used, because two renderers must be given the same
        // scene.
        px[i] = std::uint8_t(i * 3);
        px[i + 1] = std::uint8_t(255 - i);
        px[i + 2] = 90;
        px[i + 3] = std::uint8_t(i % 255);
    }
    RefPtr<Texture2D> tex = Texture2D::createWithPixels(8, 8, std::move(px));
    RefPtr<Texture2D> target = solidTexture(64, 64, {0, 0, 0, 0});
    r.beginFrame({20, 30, 40, 255});
    Vertex q[4];
    makeQuad(q, {50, 60}, {70, 30}, 0, {200, 10, 10, 255});
    r.drawQuad(nullptr, q, BlendMode::Alpha);
    makeQuad(q, {100, 100}, {90, 60}, 33, {255, 200, 100, 160});
    r.drawQuad(tex.get(), q, BlendMode::Alpha);
    r.pushClip({120, 20, 60, 60});
    makeQuad(q, {150, 50}, {100, 100}, 10, {40, 90, 160, 255});
    r.drawQuad(tex.get(), q, BlendMode::Additive);
    r.popClip();
    // Filled with opaque black, then a tilted square is erased from it, so the target drawn later
    // has both covered and clear parts.
    r.beginTarget(target.get(), true, {0, 0, 0, 255});
    makeQuad(q, {32, 32}, {30, 30}, 45, {0, 0, 0, 255});
    r.drawQuad(nullptr, q, BlendMode::Erase);
    r.endTarget();
    makeQuad(q, {60, 150}, {64, 64}, 0, {255, 255, 255, 180});
    r.drawQuad(target.get(), q, BlendMode::Alpha);
    // The frame is left open; a caller with a window calls endFrame itself to present it.
    return r.readFrame();
}

// Windowed tests need a display (Xvfb will do) and run only when asked:
// MUNGO_WINDOW_TESTS=1. The system's display libraries leave allocations the
// leak checker reports, so run them with detect_leaks=0.
TEST(SdlRendererWindow, DrawsExactlyAsOffscreen)
{
    if (!std::getenv("MUNGO_WINDOW_TESTS"))
        GTEST_SKIP() << "set MUNGO_WINDOW_TESTS=1 to run windowed tests";
    SdlRenderer::WindowOptions opts;
    opts.width = kW;
    opts.height = kH;
    opts.resizable = false;
    opts.drawing = SdlRenderer::WindowOptions::Drawing::Software;
    // Also keeps the messages of a failed window creation out of the test output.
    LogCapture quiet; // no display is not a failure here
    auto window = SdlRenderer::createWindowed(opts);
    if (!window)
        GTEST_SKIP() << "no display";
    // The comparison goes pixel by pixel, so a window of another size would prove nothing.
    if (window->getFrameSize() != Size(kW, kH))
        GTEST_SKIP() << "the window manager changed the window size";
    auto offscreen = SdlRenderer::createOffscreen(kW, kH);
    ASSERT_TRUE(offscreen);
    const PixelImage a = drawScene(*window);
    window->endFrame();
    const PixelImage b = drawScene(*offscreen);
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    // Both renderers draw in software here, so the bytes must be equal, with no tolerance.
    EXPECT_TRUE(a.rgba == b.rgba);

    // What was presented is the frame.
    SDL_Surface* shown = SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(window->getWindow()), SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a new surface, which has to be freed below; the window's own surface
    // stays with SDL.
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->w, kW);
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Rows are stepped by pitch, which may be larger than four bytes times the width.
            const std::uint8_t* p = static_cast<const std::uint8_t*>(shown->pixels) + y * shown->pitch + x * 4;
            const Color4B want = a.at(x, y);
            // Only the three colours count; the window's framebuffer need not keep an alpha.
            differing += p[0] != want.r || p[1] != want.g || p[2] != want.b;
        }
    SDL_FreeSurface(shown);
    EXPECT_EQ(differing, 0);
    // The frame went into the window system's framebuffer, not through an
    // SDL texture (an OpenGL one without a GPU: most of the frame's time).
    EXPECT_EQ(SDL_GetWindowData(window->getWindow(), "_SDL_WindowTextureData"), nullptr);
}

} // namespace

namespace {

// Runs the shared scene through the GPU path. Its rounding and edge rules may differ a little from
// the software path, so the pictures are compared by how many channels are far apart.
TEST(SdlRendererWindow, AcceleratedWindowDrawsLikeSoftware)
{
    if (!std::getenv("MUNGO_WINDOW_TESTS"))
        GTEST_SKIP() << "set MUNGO_WINDOW_TESTS=1 to run windowed tests";
    SdlRenderer::WindowOptions opts;
    opts.width = kW;
    opts.height = kH;
    opts.resizable = false;
    opts.drawing = SdlRenderer::WindowOptions::Drawing::Accelerated;
    // Presenting need not wait for the display in a test.
    opts.vsync = false;
    LogCapture quiet;
    auto window = SdlRenderer::createWindowed(opts);
    // Asking for acceleration can still yield a window that draws in software, and comparing
    // software with itself would say nothing about the GPU path.
    if (!window || window->isSoftware())
        GTEST_SKIP() << "no accelerated renderer";
    if (window->getFrameSize() != Size(kW, kH))
        GTEST_SKIP() << "the window manager changed the window size";
    auto offscreen = SdlRenderer::createOffscreen(kW, kH);
    const PixelImage a = drawScene(*window);
    window->endFrame();
    const PixelImage b = drawScene(*offscreen);
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    // Edges may fall a pixel apart; the picture must be the same.
    std::size_t far = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        far += std::abs(int(a.rgba[i]) - int(b.rgba[i])) > 12;
    // The frame has 200 * 200 * 4 = 160000 channel values, so fewer than 3200 of them, two in a
    // hundred, may be far off.
    EXPECT_LT(far, a.rgba.size() / 50) << "channels that differ by more than 12";
}

} // namespace

namespace {

// A texture drawn again at another size (a label's new text) gets a GPU
// texture of that size: the new picture shows, whole and undistorted.
TEST(SdlRendererWindow, AcceleratedWindowDrawsATextureThatTookAnotherSize)
{
    if (!std::getenv("MUNGO_WINDOW_TESTS"))
        GTEST_SKIP() << "set MUNGO_WINDOW_TESTS=1 to run windowed tests";
    SdlRenderer::WindowOptions opts;
    opts.width = kW;
    opts.height = kH;
    opts.resizable = false;
    opts.drawing = SdlRenderer::WindowOptions::Drawing::Accelerated;
    opts.vsync = false;
    LogCapture quiet;
    auto window = SdlRenderer::createWindowed(opts);
    if (!window || window->isSoftware())
        GTEST_SKIP() << "no accelerated renderer";
    AutoreleasePool pool;
    RefPtr<Texture2D> tex = solidTexture(4, 4, {255, 0, 0, 255});
    Vertex q[4];
    // The quad spans x 20 to 180 and y 60 to 140 and is used for both pictures, so only the
    // texture changes.
    makeQuad(q, {100, 100}, {160, 80}, 0, {255, 255, 255, 255});
    window->beginFrame({0, 0, 0, 255});
    window->drawQuad(tex.get(), q, BlendMode::Alpha);
    // Drawing and reading once makes sure the texture has been used at 4 x 4 before it changes
    // size.
    expectNear(window->readFrame().at(100, 100), {255, 0, 0, 255}, 0, "first picture");
    window->endFrame();

    // Two pixels now: green on the left, blue on the right.
    ASSERT_TRUE(tex->reshape(2, 1));
    // Fetched after the reshape, so it points at the new pixels, two words with alpha on top
    // followed by red, green and blue.
    std::uint32_t* px = tex->editArgb();
    px[0] = 0xff00ff00u;
    px[1] = 0xff0000ffu;
    window->beginFrame({0, 0, 0, 255});
    window->drawQuad(tex.get(), q, BlendMode::Alpha);
    const PixelImage img = window->readFrame();
    // The two texels are stretched to x 20 to 100 and 100 to 180. Columns 60 and 140 are their
    // middles, as far as possible from the seam where filtering could mix them.
    expectNear(img.at(60, 100), {0, 255, 0, 255}, 0, "left half");
    expectNear(img.at(140, 100), {0, 0, 255, 255}, 0, "right half");
    window->endFrame();
}

} // namespace
