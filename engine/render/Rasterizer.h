// Draws textured, colour-modulated triangles into a 32-bit ARGB pixel buffer
// on the CPU: the drawing of the software (window and off-screen) backend.
// Pixel centres are sampled, edges follow the top-left rule (two triangles
// sharing an edge never both cover a pixel), textures are sampled nearest.
#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>

namespace eng {

// A picture in ARGB8888 (one 32-bit word per pixel, alpha in the top byte),
// straight alpha; rows top to bottom, `pitch` words apart.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

struct RasterVertex {
    float x, y; // pixels, y down
    Color4B color;
    float u, v;
};

class Rasterizer {
public:
    void setTarget(const PixelBuffer& target) { m_target = target; }
    const PixelBuffer& getTarget() const { return m_target; }
    // Pixels outside [x0, x1) × [y0, y1) are never written.
    void setClip(int x0, int y0, int x1, int y1);
    void clearClip() { setClip(0, 0, m_target.width, m_target.height); }

    // Texture may be null: plain colour.
    void drawTriangles(const std::uint32_t* texture, int textureWidth, int textureHeight, const RasterVertex* vertices,
                       const std::uint16_t* indices, int indexCount, BlendMode blend);

    void fill(std::uint32_t argb);

private:
    void triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);

    PixelBuffer m_target;
    int m_clipX0 = 0, m_clipY0 = 0, m_clipX1 = 0, m_clipY1 = 0;
    // The draw in progress.
    const std::uint32_t* m_tex = nullptr;
    int m_texW = 0, m_texH = 0;
    BlendMode m_blend = BlendMode::Alpha;
};

} // namespace eng
