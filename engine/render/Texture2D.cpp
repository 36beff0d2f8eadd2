/*
 * Builds pixel pictures, rewrites them in place and reads them back, all over one array of ARGB
 * words. The factories that take RGBA bytes or a decoded image end in createWithArgb(), and init()
 * refuses sides out of range or a pixel count that does not match them. After that m_argb holds
 * width × height words, which getPixel() and the pointer updates rely on because they have no
 * length to check. Each rewrite that goes through bumps m_version.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/render/ImageDecode.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

std::uint32_t argbOf(const std::uint8_t* rgba)
{
    // Each byte is widened before its shift, since an alpha of 128 or more moved up 24 bits would
    // not fit a signed int. Bytes 11 22 33 44 (hex, RGBA) become 0x44112233.
    return std::uint32_t(rgba[3]) << 24 | std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 | rgba[2];
}

void rgbaToArgb(const std::uint8_t* src, std::size_t count, std::uint32_t* dst)
{
    for (std::size_t i = 0; i < count; ++i, src += 4)
        dst[i] = argbOf(src);
}

} // namespace

Texture2D* Texture2D::createWithArgb(int width, int height, std::vector<std::uint32_t> argb)
{
    return createAutoreleased<Texture2D>(width, height, std::move(argb));
}

Texture2D* Texture2D::createWithPixels(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // Checked before converting, because the loop below sizes itself from the byte count alone. A
    // 2 x 2 image needs exactly 16 bytes.
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension ||
        rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        log("Texture2D: %zu bytes given for a %d x %d RGBA image (sides must be 1 to %d pixels)", rgba.size(), width,
            height, kMaxDimension);
        return nullptr;
    }
    std::vector<std::uint32_t> argb(rgba.size() / 4);
    rgbaToArgb(rgba.data(), argb.size(), argb.data());
    return createWithArgb(width, height, std::move(argb));
}

bool Texture2D::init(int w, int h, std::vector<std::uint32_t> argb)
{
    if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension) {
        log("Texture2D: refused a %d x %d image (sides must be 1 to %d pixels)", w, h, kMaxDimension);
        return false;
    }
    // The sides are known to be positive here, so the casts cannot turn a negative number into a
    // huge count. Members are set only once both checks pass.
    if (argb.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        log("Texture2D: %zu pixels given for a %d x %d image", argb.size(), w, h);
        return false;
    }
    m_width = w;
    m_height = h;
    m_argb = std::move(argb);
    return true;
}

Texture2D* Texture2D::createWithImageData(const std::vector<std::uint8_t>& bytes, const std::string& nameForLog)
{
    return createWithDecodedImage(decodeImage(bytes.data(), bytes.size(), kMaxDimension), nameForLog);
}

Texture2D* Texture2D::createWithDecodedImage(DecodedImage image, const std::string& nameForLog)
{
    if (!image.ok()) {
        log("Texture2D: %s %s", nameForLog.c_str(), image.error.c_str());
        return nullptr;
    }
    // A refusal in init() logs the sizes but not which picture it was, hence the second line with
    // the name.
    Texture2D* tex = createWithArgb(image.width, image.height, std::move(image.argb));
    if (!tex)
        log("Texture2D: cannot make a texture of %s", nameForLog.c_str());
    return tex;
}

Color4B Texture2D::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {0, 0, 0, 0};
    // Rows follow each other without padding: in a picture 4 wide, pixel (1, 2) is word 2 * 4 + 1
    // = 9.
    const std::uint32_t p = m_argb[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
    return {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)};
}

std::vector<std::uint8_t> Texture2D::copyRgba() const
{
    std::vector<std::uint8_t> out(m_argb.size() * 4);
    std::uint8_t* dst = out.data();
    for (const std::uint32_t p : m_argb) {
        *dst++ = std::uint8_t(p >> 16);
        *dst++ = std::uint8_t(p >> 8);
        *dst++ = std::uint8_t(p);
        *dst++ = std::uint8_t(p >> 24);
    }
    return out;
}

void Texture2D::updatePixels(const std::vector<std::uint8_t>& rgba)
{
    if (rgba.size() != m_argb.size() * 4) {
        log("Texture2D: updatePixels got %zu bytes for a %d x %d texture", rgba.size(), m_width, m_height);
        return;
    }
    updatePixels(rgba.data());
}

void Texture2D::updatePixels(const std::uint8_t* rgba)
{
    // The current size decides how much is read, so the caller must supply four bytes for each
    // pixel held now.
    rgbaToArgb(rgba, m_argb.size(), m_argb.data());
    ++m_version;
}

bool Texture2D::reshape(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
        log("Texture2D: refused a %d x %d image (sides must be 1 to %d pixels)", width, height, kMaxDimension);
        return false;
    }
    // For 100 x 20 this is 2000 words; if they do not fit, room for 2500 is reserved, and a later
    // 120 x 20 text (2400) fits without allocating.
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // A quarter to spare: the next picture is often a little larger (a
    // number with a wider digit) and then needs no new storage.
    if (count > m_argb.capacity())
        m_argb.reserve(count + count / 4);
    // Old words keep their index, not their row and column, so after a change of width they no
    // longer form the old picture.
    m_argb.resize(count);
    m_width = width;
    m_height = height;
    ++m_version;
    return true;
}

void Texture2D::updateArgb(const std::uint32_t* argb)
{
    // Reads as many words as the texture holds now, so any reshape() must come before this call.
    std::copy(argb, argb + m_argb.size(), m_argb.data());
    ++m_version;
}

} // namespace eng
