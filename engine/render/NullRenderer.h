// A renderer that draws nothing and only counts: draw calls, triangles, clip
// and target nesting. For benchmarks of the draw traversal and for tests
// that check what would be drawn.
#pragma once

#include "engine/render/Renderer.h"

namespace eng {

class NullRenderer : public Renderer {
public:
    explicit NullRenderer(Size frameSize = {600, 800}) : m_frame(frameSize) {}

    Size getFrameSize() const override { return m_frame; }
    void setFrameSize(Size s) { m_frame = s; }
    void beginFrame(Color4B) override { resetStats(); }

    void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const std::uint16_t* indices,
                       int indexCount, BlendMode blend) override;
    void pushClip(const Rect&) override { ++m_clipDepth; }
    void popClip() override;
    void beginTarget(Texture2D*, bool, Color4B) override { ++m_targetDepth; }
    void endTarget() override;

    int clipDepth() const { return m_clipDepth; }
    int targetDepth() const { return m_targetDepth; }
    const Texture2D* lastTexture() const { return m_lastTexture; }

private:
    Size m_frame;
    int m_clipDepth = 0;
    int m_targetDepth = 0;
    const Texture2D* m_lastTexture = nullptr;
};

} // namespace eng
