// An off-screen picture that nodes can be drawn into and that shows itself
// through a sprite child. Clearing and cutting clear circles work on the
// texture's pixels directly, so they need no renderer; drawing nodes into it
// goes through the director's renderer.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

class RenderTexture : public Node {
public:
    // Width and height in points; the texture has that many points times the
    // view's scale in pixels, as the renderer draws into it. Starts fully transparent. None for an
    // empty or oversized size.
    static RenderTexture* create(int width, int height);
    using Node::init;
    bool init(int width, int height);

    Texture2D* getTexture() const { return m_texture.get(); }
    // The sprite that shows the texture, centred on this node's content.
    Sprite* getSprite() const { return m_sprite.get(); }

    // Fills every pixel with the colour (channels 0..1).
    void clear(float r, float g, float b, float a);
    // Starts drawing into the texture: nodes visited until end() land on it,
    // with (0, 0) at its bottom-left corner, in points.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return m_drawing; }
    // Draws a node into the texture with its own position in the texture's space.
    void drawNode(Node* node);

    // Makes a disc of the texture fully transparent: centre and radius in
    // points of the texture, edge pixels faded by their coverage. The
    // texture's points are this node's own: convertToNodeSpace(worldPoint)
    // gives the centre of a spotlight on a world position.
    void eraseCircle(const Vec2& centre, float radius);

    float getPixelScale() const { return m_pixelScale; }
    // The colour of a pixel (x, y in pixels from the top-left), for tests and screenshots.
    Color4B pixelAt(int x, int y) const;

protected:
    RenderTexture() = default;
    ~RenderTexture() override;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    void beginTarget(bool clearFirst, Color4B color);

    RefPtr<Texture2D> m_texture;
    RefPtr<Sprite> m_sprite;
    float m_pixelScale = 1; // texture pixels per point
    bool m_drawing = false;
};

} // namespace eng
