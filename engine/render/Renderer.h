// What the draw traversal asks of a backend. Coordinates are design-space
// points (y up) already transformed by the node tree; the backend maps them
// to pixels with the director's view transform.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstdint>

namespace eng {

class Texture2D;

enum class BlendMode : std::uint8_t {
    Alpha,    // src alpha, one minus src alpha
    Additive, // src alpha, one
    Opaque,
    // Erases: the destination's alpha is scaled by one minus the source alpha
    // (zero, one minus source alpha), colour kept. Cuts holes in render
    // textures, such as a spotlight in a dark veil.
    Erase,
};

struct Vertex {
    Vec2 pos;           // points, after the node's world transform
    Color4B color;      // tint and opacity, straight alpha
    float u = 0, v = 0; // texture coordinates 0..1, v down
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Design points to frame pixels (y down), fed by the director each frame.
    void setViewTransform(const AffineTransform& t) { m_view = t; }
    const AffineTransform& getViewTransform() const { return m_view; }
    // The frame in pixels (the window's drawable size or the off-screen surface).
    virtual Size getFrameSize() const { return {}; }

    // A frame starts with a clear and ends with a present (windowed backends).
    virtual void beginFrame(Color4B clearColor) {}
    virtual void endFrame() {}

    // Texture may be null for plain colour triangles.
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                               const std::uint16_t* indices, int indexCount, BlendMode blend) = 0;
    // A textured or coloured quad: corners bottom-left, bottom-right, top-left, top-right.
    void drawQuad(const Texture2D* texture, const Vertex quad[4], BlendMode blend);

    // Clipping to a rectangle in world points (scroll and table views); nests
    // by intersection.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;

    // Redirects drawing into a texture (render textures); nests. Inside a
    // target, world points map to target pixels with the view's scale and the
    // world origin at the target's bottom-left corner; clips start afresh.
    // After endTarget the texture's pixels hold what was drawn.
    virtual void beginTarget(Texture2D* target, bool clear, Color4B clearColor) = 0;
    virtual void endTarget() = 0;

    // Counts of the frame, for benchmarks and tests.
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
    };
    const Stats& stats() const { return m_stats; }
    void resetStats() { m_stats = {}; }

protected:
    Stats m_stats;
    AffineTransform m_view;
};

} // namespace eng
