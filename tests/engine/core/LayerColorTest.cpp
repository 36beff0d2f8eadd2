/*
 * Runs LayerColor nodes through a director for one frame and checks the result at two levels. The
 * first test swaps in a renderer that records vertices, so positions, cascaded opacity and
 * triangle counts can be compared exactly. The second renders for real and reads single pixels,
 * which also covers the mapping from design space to the screen.
 */
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <vector>

using namespace eng;

namespace {

// Keeps every vertex drawn in the frame.
class RecordingRenderer : public Renderer {
public:
    void beginFrame(Color4B) override { vertices.clear(); }
    void drawTriangles(const Texture2D*, const Vertex* v, int n, const std::uint16_t*, int indexCount,
                       BlendMode) override
    {
        vertices.insert(vertices.end(), v, v + n);
        m_stats.triangles += indexCount / 3;
        ++m_stats.drawCalls;
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void beginTarget(Texture2D*, bool, Color4B) override {}
    void endTarget() override {}
    std::vector<Vertex> vertices;
};

TEST(LayerColor, DrawsItsRectangleInWorldPointsWithCascadedOpacity)
{
    test::Harness h;
    RecordingRenderer r;
    h.director().setRenderer(&r);
    Scene* s = Scene::create();
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 255), 50, 40);
    layer->setPosition(5, 6);
    parent->addChild(layer);
    s->addChild(parent);
    // Fully transparent: nothing to draw.
    s->addChild(LayerColor::create(Color4B(0, 0, 0, 0), 10, 10));
    h.director().runWithScene(s);
    h.step();

    // A single quad: four vertices, and six indices / 3 = two triangles. A quad for the
    // transparent layer would make it eight vertices.
    ASSERT_EQ(r.vertices.size(), 4u);
    EXPECT_EQ(r.stats().triangles, 2);
    EXPECT_EQ(r.vertices[0].pos, Vec2(105, 206));
    // Parent plus layer gives (105, 206); adding the 50 x 40 size gives the far corner.
    EXPECT_EQ(r.vertices[3].pos, Vec2(155, 246));
    EXPECT_EQ(r.vertices[0].color, Color4B(10, 20, 30, 128));
    // r is declared after h and so is destroyed first; the director must not keep its pointer.
    h.director().setRenderer(nullptr);
}

TEST(LayerColor, ShowsInARenderedFrameWhereTheScreenFitPutsIt)
{
    test::Harness h({.framePixels = {384, 512}, .render = true});
    // Both axes scale by 0.5, so nothing is cropped and the layer covers 192 x 256 pixels.
    h.director().setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
    Scene* s = Scene::create();
    // The lower-left quarter of the design space, in red.
    s->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 384, 512));
    h.director().runWithScene(s);
    h.step();
    PixelImage img = h.frameImage();
    ASSERT_EQ(img.width, 384);
    EXPECT_EQ(img.at(10, 500), Color4B(255, 0, 0, 255)); // bottom left (rows run top down)
    EXPECT_EQ(img.at(300, 100), Color4B(0, 0, 0, 255));  // top right stays the clear colour
}

} // namespace
