/*
 * Counts draw calls and triangles without drawing, and logs an unmatched pop or end instead of
 * letting the depth fall below zero.
 */
#include "engine/render/NullRenderer.h"

#include "engine/base/Log.h"

namespace eng {

void NullRenderer::drawTriangles(const Texture2D* texture, const Vertex*, int vertexCount, const std::uint16_t*,
                                 int indexCount, BlendMode)
{
    if (vertexCount <= 0 || indexCount <= 0)
        return;
    m_lastTexture = texture;
    ++m_stats.drawCalls;
    // The division drops an incomplete last triangle: 8 indices count as 2.
    m_stats.triangles += indexCount / 3;
}

void NullRenderer::popClip()
{
    if (m_clipDepth == 0) {
        log("NullRenderer: popClip without a pushClip");
        return;
    }
    --m_clipDepth;
}

void NullRenderer::endTarget()
{
    if (m_targetDepth == 0) {
        log("NullRenderer: endTarget without a beginTarget");
        return;
    }
    --m_targetDepth;
}

} // namespace eng
