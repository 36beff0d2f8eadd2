#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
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

    ASSERT_EQ(r.vertices.size(), 4u);
    EXPECT_EQ(r.stats().triangles, 2);
    EXPECT_EQ(r.vertices[0].pos, Vec2(105, 206));
    EXPECT_EQ(r.vertices[3].pos, Vec2(155, 246));
    EXPECT_EQ(r.vertices[0].color, Color4B(10, 20, 30, 128));
    h.director().setRenderer(nullptr);
}

} // namespace
