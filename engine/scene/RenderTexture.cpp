/*
 * Holds an ARGB texture sized by the view scale and shows it through a child sprite. Drawing is a
 * bracket around shared state: begin or beginWithClear sets m_drawing and points the renderer at
 * the texture, drawNode works only inside the bracket, and end closes it. clear and eraseCircle
 * change the pixels themselves and do not depend on that state. init must have succeeded first,
 * since these methods use m_texture without testing it.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

RenderTexture* RenderTexture::create(int width, int height)
{
    return createAutoreleased<RenderTexture>(width, height);
}

RenderTexture::~RenderTexture()
{
    // Closes an open bracket while m_texture is still held; the members are released only after
    // this body.
    if (m_drawing)
        end();
}

bool RenderTexture::init(int width, int height)
{
    if (!Node::init())
        return false;
    // The renderer maps points to target pixels with the view's scale, so the
    // texture has that many pixels per point.
    const float vs = Director::getInstance()->getViewScale();
    // A scale of zero or less would give a texture without pixels, so one pixel per point is used
    // instead.
    m_pixelScale = vs > 0 ? vs : 1.0f;
    // Rounded up so a partial pixel is still covered: 101 points at scale 1.5 give 151.5, so 152
    // pixels.
    const int pw = static_cast<int>(std::ceil(width * m_pixelScale));
    const int ph = static_cast<int>(std::ceil(height * m_pixelScale));
    // Must come before the buffer is sized, where a negative number would turn into a huge size_t.
    if (width <= 0 || height <= 0 || pw > Texture2D::kMaxDimension || ph > Texture2D::kMaxDimension) {
        log("RenderTexture: refused size %d x %d", width, height);
        return false;
    }
    m_texture = Texture2D::createWithArgb(pw, ph, std::vector<std::uint32_t>(std::size_t(pw) * std::size_t(ph), 0));
    if (!m_texture)
        return false;
    m_sprite = Sprite::createWithTexture(m_texture.get());
    if (!m_sprite)
        return false;
    setContentSize(Size(float(width), float(height)));
    setAnchorPoint({0.5f, 0.5f});
    // Sprites size textures by the content scale factor; scale back to the asked size.
    m_sprite->setScaleX(width / m_sprite->getContentSize().width);
    // For example, 200 points at pixel scale 1.5 are 300 pixels; with a content scale factor of 2
    // the sprite is 150 points high and is scaled by 200 / 150.
    m_sprite->setScaleY(height / m_sprite->getContentSize().height);
    m_sprite->setPosition(Vec2(width * 0.5f, height * 0.5f));
    addChild(m_sprite.get());
    return true;
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clampf(v, 0, 1) * 255)); };
    const std::uint32_t argb =
        std::uint32_t(byte(a)) << 24 | std::uint32_t(byte(r)) << 16 | std::uint32_t(byte(g)) << 8 | byte(b);
    std::uint32_t* pixels = m_texture->editArgb();
    std::fill(pixels, pixels + m_texture->getArgb().size(), argb);
}

void RenderTexture::begin()
{
    beginTarget(false, Color4B(0, 0, 0, 0));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    // beginTarget has the same test, but by then clear would have wiped a picture still being
    // drawn.
    if (m_drawing)
        return;
    // Cleared here as well as by the backend, so the pixels are right without a renderer too.
    clear(r, g, b, a);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clampf(v, 0, 1) * 255)); };
    beginTarget(true, Color4B(byte(r), byte(g), byte(b), byte(a)));
}

void RenderTexture::beginTarget(bool clearFirst, Color4B color)
{
    if (m_drawing)
        return;
    // Set even without a renderer, so begin and end still pair up and isDrawing answers the same.
    m_drawing = true;
    if (Renderer* r = Director::getInstance()->getRenderer())
        r->beginTarget(m_texture.get(), clearFirst, color);
}

void RenderTexture::end()
{
    if (!m_drawing)
        return;
    m_drawing = false;
    if (Renderer* r = Director::getInstance()->getRenderer())
        r->endTarget();
}

void RenderTexture::drawNode(Node* node)
{
    if (!node || !m_drawing)
        return;
    if (Renderer* r = Director::getInstance()->getRenderer())
        node->visit(*r, AffineTransform::Identity, true);
}

void RenderTexture::eraseCircle(const Vec2& centre, float radius)
{
    // Written as a negation so that NaN is refused too.
    if (!(radius > 0))
        return;
    const float f = m_pixelScale;
    const int w = m_texture->getPixelsWide();
    const int h = m_texture->getPixelsHigh();
    // Pixel space: x right, y down from the top-left.
    const float cx = centre.x * f;
    // Flips the axis: 20 points up at scale 1.5 in a 300 pixel high texture is row 270.
    const float cy = h - centre.y * f;
    const float rad = radius * f;
    // The box has a pixel to spare for the soft edge and is cut to the texture; a disc wholly
    // outside leaves it empty.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - rad - 1)));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(cx + rad + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - rad - 1)));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(cy + rad + 1)));
    if (x0 > x1 || y0 > y1)
        return;
    std::uint32_t* pixels = m_texture->editArgb();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Measured from the pixel's centre. With a radius of 10, a distance of 10 gives cover
            // 0.5.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Coverage of the disc over this pixel, 1 inside, 0 outside, linear over one pixel.
            const float cover = clampf(rad - d + 0.5f, 0, 1);
            if (cover <= 0)
                continue;
            std::uint32_t& p = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            // Scales the alpha already there, so overlapping discs add up: at cover 0.5, 200
            // becomes 100, then 50. The colour bits stay.
            const auto alpha = static_cast<std::uint32_t>(std::lround(float(p >> 24) * (1.0f - cover)));
            p = (p & 0x00ffffffu) | alpha << 24;
        }
    }
}

Color4B RenderTexture::pixelAt(int x, int y) const
{
    return m_texture->getPixel(x, y);
}

} // namespace eng
