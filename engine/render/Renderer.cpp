#include "engine/render/Renderer.h"

namespace eng {

void Renderer::drawQuad(const Texture2D* texture, const Vertex quad[4], BlendMode blend)
{
    // Corners bottom-left, bottom-right, top-left, top-right: two triangles
    // sharing the diagonal from bottom-right to top-left.
    static constexpr std::uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, quad, 4, kIndices, 6, blend);
}

} // namespace eng
