// A node that shows a sprite frame (or a rectangle of a texture) as one quad.
// Its content size is the frame's untrimmed size in points; the trimmed
// picture is placed inside it by the frame's offset.
#pragma once

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrame.h"

#include <string>

namespace eng {

class Sprite : public Node {
public:
    // An empty sprite: no texture, draws nothing until given a frame.
    static Sprite* create();
    // An image file through the texture cache; none when it cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rectInPoints);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; none (logged) when missing.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rectInPoints);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    Texture2D* getTexture() const { return m_texture.get(); }
    // Shows the whole texture.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& file);

    // The shown rectangle of the texture, in points; untrimmed size = rect size.
    void setTextureRect(const Rect& rectInPoints);
    void setTextureRect(const Rect& rectInPoints, bool rotated, Size untrimmedSizeInPoints);
    Rect getTextureRect() const;
    bool isTextureRectRotated() const { return m_rectRotated; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // The frame shown, or a new frame describing the current rectangle.
    SpriteFrame* getSpriteFrame() const;
    SpriteFrame* displayFrame() const { return getSpriteFrame(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    void setBlendMode(BlendMode mode) { m_blend = mode; }
    BlendMode getBlendMode() const { return m_blend; }
    // Additive (source alpha, one) instead of normal alpha blending.
    void setAdditiveBlending(bool additive) { m_blend = additive ? BlendMode::Additive : BlendMode::Alpha; }

    // The quad in node space (corners bottom-left, bottom-right, top-left,
    // top-right), texture coordinates set; colours are filled at draw time.
    const Vertex* getLocalQuad() const { return m_quad; }
    // Vertex colour from the displayed colour and opacity.
    Color4B getQuadColor() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    void updateQuad();

    RefPtr<Texture2D> m_texture;
    RefPtr<SpriteFrame> m_frame; // the frame last set, if the rectangle still comes from it
    Rect m_rectInPixels;
    bool m_rectRotated = false;
    Vec2 m_offsetInPixels;
    Size m_untrimmedInPixels;
    bool m_flipX = false, m_flipY = false;
    BlendMode m_blend = BlendMode::Alpha;
    Vertex m_quad[4];
};

} // namespace eng
