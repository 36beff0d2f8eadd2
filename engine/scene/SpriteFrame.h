// A picture inside a texture: the rectangle it occupies in the atlas, whether
// it is stored turned, and where the trimmed picture sits in the original.
// Everything is kept in pixels; point sizes divide by the content scale factor.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <string>

namespace eng {

class SpriteFrame : public Ref {
public:
    // The whole rectangle is the picture: no trim, not rotated.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    // rectInPixels: origin top left in the atlas, size unrotated (a rotated
    // frame covers h x w atlas pixels). offset: centre of the trimmed picture
    // minus centre of the original, y up.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                          Vec2 offsetInPixels, Size originalSizeInPixels);
    // Loads the image through the texture cache.
    static SpriteFrame* create(const std::string& imageName, const Rect& rectInPixels);

    bool init(Texture2D* texture, const Rect& rectInPixels, bool rotated, Vec2 offsetInPixels,
              Size originalSizeInPixels);

    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }

    const Rect& getRectInPixels() const { return m_rectInPixels; }
    void setRectInPixels(const Rect& r) { m_rectInPixels = r; }
    bool isRotated() const { return m_rotated; }
    void setRotated(bool r) { m_rotated = r; }
    Vec2 getOffsetInPixels() const { return m_offsetInPixels; }
    void setOffsetInPixels(Vec2 o) { m_offsetInPixels = o; }
    Size getOriginalSizeInPixels() const { return m_originalSizeInPixels; }
    void setOriginalSizeInPixels(Size s) { m_originalSizeInPixels = s; }

    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;

    SpriteFrame* clone() const;

    // The director's content scale factor (pixels per point), 1 when unset.
    static float contentScaleFactor();

protected:
    SpriteFrame() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rectInPixels;
    bool m_rotated = false;
    Vec2 m_offsetInPixels;
    Size m_originalSizeInPixels;
};

} // namespace eng
