/*
 * Wraps a texture and a pixel rectangle as an autoreleased frame and converts its measures to
 * points on demand. Both createWithTexture overloads and clone run init, which stores pixel values
 * untouched. The point getters divide by the current scale factor at each call, so no stored value
 * goes stale when the factor changes.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/core/Director.h"
#include "engine/scene/TextureCache.h"

namespace eng {

float SpriteFrame::contentScaleFactor()
{
    float f = Director::getInstance()->getContentScaleFactor();
    // Zero, a negative value and NaN all fail this test, so the getters never divide by them.
    return f > 0 ? f : 1.0f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels)
{
    return createAutoreleased<SpriteFrame>(texture, rectInPixels, false, Vec2::Zero, rectInPixels.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                            Vec2 offsetInPixels, Size originalSizeInPixels)
{
    return createAutoreleased<SpriteFrame>(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
}

SpriteFrame* SpriteFrame::create(const std::string& imageName, const Rect& rectInPixels)
{
    Texture2D* tex = TextureCache::getInstance().addImage(imageName);
    if (!tex)
        return nullptr;
    return createWithTexture(tex, rectInPixels);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels, bool rotated, Vec2 offsetInPixels,
                       Size originalSizeInPixels)
{
    if (!texture)
        return false;
    m_texture = texture;
    m_rectInPixels = rectInPixels;
    m_rotated = rotated;
    m_offsetInPixels = offsetInPixels;
    m_originalSizeInPixels = originalSizeInPixels;
    return true;
}

Rect SpriteFrame::getRect() const
{
    // With a factor of 2, a rectangle at (64, 32) sized 100 x 50 becomes (32, 16) sized 50 x 25.
    float f = contentScaleFactor();
    return {m_rectInPixels.origin / f, m_rectInPixels.size / f};
}

Vec2 SpriteFrame::getOffset() const
{
    return m_offsetInPixels / contentScaleFactor();
}

Size SpriteFrame::getOriginalSize() const
{
    return m_originalSizeInPixels / contentScaleFactor();
}

SpriteFrame* SpriteFrame::clone() const
{
    // The copy shares the texture and has its own rectangle, rotation, offset and original size.
    return createWithTexture(m_texture.get(), m_rectInPixels, m_rotated, m_offsetInPixels, m_originalSizeInPixels);
}

} // namespace eng
