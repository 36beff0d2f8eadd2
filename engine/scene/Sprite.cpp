/*
 * Keeps a picture as a rectangle, rotation, trim offset and untrimmed size in texture pixels, and
 * turns that into a quad in node space. The ways of giving it a picture lead to setTextureRect or
 * setSpriteFrame, which replace the whole description, set the content size and call updateQuad;
 * the flips only rebuild the quad. draw merely transforms the stored corners and adds colour, so a
 * changed description needs updateQuad before it shows. Points and pixels are converted with
 * SpriteFrame::contentScaleFactor.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <utility>

namespace eng {

namespace {
// Shared by the factories: initWith gets the new sprite and reports success, so a failed load or a
// null argument comes out as a null sprite.
template <class F> Sprite* makeSprite(F&& initWith)
{
    auto* s = createAutoreleased<Sprite>();
    if (!s || !initWith(s))
        return nullptr; // the autorelease pool frees it
    return s;
}
} // namespace

Sprite* Sprite::create()
{
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file)
{
    return makeSprite([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rectInPoints)
{
    return makeSprite([&](Sprite* s) { return s->initWithFile(file, rectInPoints); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated)
{
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rectInPoints, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    updateQuad();
    return true;
}

bool Sprite::initWithFile(const std::string& file)
{
    Texture2D* tex = TextureCache::getInstance().addImage(file);
    // A failed load stops here, before the sprite is changed.
    return tex && initWithTexture(tex);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rectInPoints)
{
    Texture2D* tex = TextureCache::getInstance().addImage(file);
    return tex && initWithTexture(tex, rectInPoints);
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    if (!texture)
        return false;
    float f = SpriteFrame::contentScaleFactor();
    // The rectangle is wanted in points: 300 pixels at a factor of 2 are 150 points.
    // setTextureRect multiplies them back.
    return initWithTexture(texture, Rect(0, 0, texture->getPixelsWide() / f, texture->getPixelsHigh() / f));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated)
{
    if (!texture)
        return false;
    // Set before the rectangle, because updateQuad divides by the texture's size.
    m_texture = texture;
    setTextureRect(rectInPoints, rotated, rectInPoints.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name)
{
    // A missing name arrives as null, which initWithSpriteFrame turns into false.
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture2D* texture)
{
    m_frame = nullptr;
    m_texture = texture;
    if (!texture) {
        // Without a texture the content size shrinks to zero as well, so the node does not keep
        // the old picture's extent.
        setTextureRect(Rect::Zero);
        return;
    }
    float f = SpriteFrame::contentScaleFactor();
    setTextureRect(Rect(0, 0, texture->getPixelsWide() / f, texture->getPixelsHigh() / f));
}

void Sprite::setTexture(const std::string& file)
{
    // When loading fails, the current picture stays.
    if (Texture2D* tex = TextureCache::getInstance().addImage(file))
        setTexture(tex);
}

void Sprite::setTextureRect(const Rect& rectInPoints)
{
    setTextureRect(rectInPoints, false, rectInPoints.size);
}

void Sprite::setTextureRect(const Rect& rectInPoints, bool rotated, Size untrimmedSizeInPoints)
{
    float f = SpriteFrame::contentScaleFactor();
    // A rectangle set by hand no longer matches the frame, so getSpriteFrame must not return it.
    m_frame = nullptr;
    m_rectInPixels = {rectInPoints.origin * f, rectInPoints.size * f};
    m_rectRotated = rotated;
    // Without an offset the picture sits centred in the untrimmed size.
    m_offsetInPixels = Vec2::Zero;
    m_untrimmedInPixels = untrimmedSizeInPoints * f;
    // Must precede updateQuad, which places the picture inside the content size.
    setContentSize(untrimmedSizeInPoints);
    updateQuad();
}

Rect Sprite::getTextureRect() const
{
    float f = SpriteFrame::contentScaleFactor();
    return {m_rectInPixels.origin / f, m_rectInPixels.size / f};
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    // Null leaves the sprite as it is, so setting a frame by an unknown name keeps the old
    // picture.
    if (!frame)
        return;
    RefPtr<SpriteFrame> keep(frame); // the frame may be held only by the old one's owner
    m_texture = frame->getTexture();
    m_rectInPixels = frame->getRectInPixels();
    m_rectRotated = frame->isRotated();
    m_offsetInPixels = frame->getOffsetInPixels();
    m_untrimmedInPixels = frame->getOriginalSizeInPixels();
    setContentSize(frame->getOriginalSize());
    // Stored along with the copied values, so getSpriteFrame and isFrameDisplayed can answer with
    // the very same object.
    m_frame = std::move(keep);
    updateQuad();
}

void Sprite::setSpriteFrame(const std::string& frameName)
{
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    if (m_frame)
        return m_frame.get();
    if (!m_texture)
        return nullptr;
    // This frame is not stored, so each call builds another; compare with isFrameDisplayed, not by
    // pointer.
    return SpriteFrame::createWithTexture(m_texture.get(), m_rectInPixels, m_rectRotated, m_offsetInPixels,
                                          m_untrimmedInPixels);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const
{
    if (!frame || !m_texture)
        return false;
    if (frame == m_frame.get())
        return true;
    // Different frame objects count as the same when they show the same region of the same
    // texture. The untrimmed size is not compared.
    return frame->getTexture() == m_texture.get() && frame->getRectInPixels() == m_rectInPixels &&
           frame->isRotated() == m_rectRotated && frame->getOffsetInPixels() == m_offsetInPixels;
}

void Sprite::setFlipX(bool flip)
{
    if (m_flipX != flip) {
        m_flipX = flip;
        updateQuad();
    }
}

void Sprite::setFlipY(bool flip)
{
    if (m_flipY != flip) {
        m_flipY = flip;
        updateQuad();
    }
}

void Sprite::updateQuad()
{
    const float f = SpriteFrame::contentScaleFactor();
    const Size content = getContentSize();
    const float w = m_rectInPixels.size.width / f;
    const float h = m_rectInPixels.size.height / f;
    // The offset runs from the centre of the content to the centre of the picture, so mirroring
    // the picture changes its sign.
    Vec2 off = m_offsetInPixels / f;
    if (m_flipX)
        off.x = -off.x;
    if (m_flipY)
        off.y = -off.y;
    // With content 100 wide, a trimmed picture of 60 and an offset of 10, x0 is 10 + 20 = 30 and
    // the right edge 90. Flipped, the edges are 10 and 70, so the empty margins trade places.
    const float x0 = off.x + (content.width - w) * 0.5f;
    const float y0 = off.y + (content.height - h) * 0.5f;
    m_quad[0].pos = {x0, y0};
    m_quad[1].pos = {x0 + w, y0};
    m_quad[2].pos = {x0, y0 + h};
    m_quad[3].pos = {x0 + w, y0 + h};

    // The coordinates stay zero without a usable texture, which also avoids dividing by zero.
    float l = 0, r = 0, t = 0, b = 0;
    if (m_texture && m_texture->getPixelsWide() > 0 && m_texture->getPixelsHigh() > 0) {
        const float tw = static_cast<float>(m_texture->getPixelsWide());
        const float th = static_cast<float>(m_texture->getPixelsHigh());
        // The rectangle holds the size of the upright picture. A rotated one of 60 x 40 takes up
        // 40 x 60 in the atlas, so the sides are exchanged here.
        const float aw = m_rectRotated ? m_rectInPixels.size.height : m_rectInPixels.size.width;
        const float ah = m_rectRotated ? m_rectInPixels.size.width : m_rectInPixels.size.height;
        l = m_rectInPixels.origin.x / tw;
        r = (m_rectInPixels.origin.x + aw) / tw;
        // Texture rows count down from the top, so t is the smaller coordinate although it belongs
        // to the upper edge.
        t = m_rectInPixels.origin.y / th;
        b = (m_rectInPixels.origin.y + ah) / th;
    }
    // Texture coordinates of the picture's bottom-left, bottom-right,
    // top-left and top-right. A rotated picture is stored turned clockwise:
    // its bottom-left is the atlas region's top-left.
    Vec2 uv[4];
    if (m_rectRotated) {
        uv[0] = {l, t};
        uv[1] = {l, b};
        uv[2] = {r, t};
        uv[3] = {r, b};
    } else {
        uv[0] = {l, b};
        uv[1] = {r, b};
        uv[2] = {l, t};
        uv[3] = {r, t};
    }
    // Flips exchange texture coordinates and leave the corner positions in order. Done after the
    // rotation is resolved, they mirror the picture as seen, also when it is stored turned.
    if (m_flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (m_flipY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    for (int i = 0; i < 4; ++i) {
        m_quad[i].u = uv[i].x;
        m_quad[i].v = uv[i].y;
    }
}

Color4B Sprite::getQuadColor() const
{
    Color3B c = getDisplayedColor();
    return Color4B(c, getDisplayedOpacity());
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!m_texture || m_rectInPixels.size.width <= 0 || m_rectInPixels.size.height <= 0)
        return;
    const Color4B color = getQuadColor();
    // A fully transparent quad is skipped, except in Opaque mode, where it is still sent.
    if (color.a == 0 && m_blend != BlendMode::Opaque)
        return;
    // Works on a copy: m_quad must stay in node space, or the transform would pile up from frame
    // to frame.
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        q[i] = m_quad[i];
        q[i].pos = nodeToWorld.apply(m_quad[i].pos);
        q[i].color = color;
    }
    renderer.drawQuad(m_texture.get(), q, m_blend);
}

} // namespace eng
