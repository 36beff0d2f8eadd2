#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace eng {

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<std::uint8_t> rgba)
{
    return createAutoreleased<Texture2D>(width, height, std::move(rgba));
}

bool Texture2D::init(int w, int h, std::vector<std::uint8_t> rgba)
{
    if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension) {
        log("Texture2D: refused a %d x %d image (sides must be 1 to %d pixels)", w, h, kMaxDimension);
        return false;
    }
    if (rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        log("Texture2D: %zu bytes given for a %d x %d RGBA image", rgba.size(), w, h);
        return false;
    }
    m_width = w;
    m_height = h;
    m_pixels = std::move(rgba);
    return true;
}

namespace {

std::uint32_t be32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
int be16(const std::uint8_t* p)
{
    return p[0] << 8 | p[1];
}

// The size a PNG or JPEG header declares, read before decoding so that a
// huge image is refused without allocating its pixels. False when unknown.
bool peekImageSize(const std::vector<std::uint8_t>& b, long& w, long& h)
{
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 24 && std::memcmp(b.data(), kPng, 8) == 0 && std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
        w = long(be32(b.data() + 16));
        h = long(be32(b.data() + 20));
        return true;
    }
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8)
        return false;
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xff)
            return false;
        const std::uint8_t marker = b[i + 1];
        if (marker == 0xff) { // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) { // markers without a length
            i += 2;
            continue;
        }
        const int len = be16(b.data() + i + 2);
        const bool isFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (isFrame) {
            if (i + 9 > b.size())
                return false;
            h = be16(b.data() + i + 5);
            w = be16(b.data() + i + 7);
            return true;
        }
        if (len < 2)
            return false;
        i += 2 + std::size_t(len);
    }
    return false;
}

} // namespace

Texture2D* Texture2D::createWithImageData(const std::vector<std::uint8_t>& bytes, const std::string& nameForLog)
{
    if (bytes.empty()) {
        log("Texture2D: %s is empty", nameForLog.c_str());
        return nullptr;
    }
    long declaredW = 0, declaredH = 0;
    if (peekImageSize(bytes, declaredW, declaredH) && (declaredW > kMaxDimension || declaredH > kMaxDimension)) {
        log("Texture2D: %s is %ld x %ld pixels, above the %d limit", nameForLog.c_str(), declaredW, declaredH,
            kMaxDimension);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        log("Texture2D: cannot read %s: %s", nameForLog.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (!decoded) {
        log("Texture2D: %s is not a PNG or JPEG image: %s", nameForLog.c_str(), IMG_GetError());
        return nullptr;
    }
    const int w = decoded->w, h = decoded->h;
    if (w > kMaxDimension || h > kMaxDimension) {
        log("Texture2D: %s is %d x %d pixels, above the %d limit", nameForLog.c_str(), w, h, kMaxDimension);
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    // RGBA32 is the byte order R, G, B, A whatever the host's endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        log("Texture2D: cannot convert %s: %s", nameForLog.c_str(), SDL_GetError());
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    Texture2D* tex = createWithPixels(w, h, std::move(pixels));
    if (!tex)
        log("Texture2D: cannot make a texture of %s", nameForLog.c_str());
    return tex;
}

void Texture2D::updatePixels(std::vector<std::uint8_t> rgba)
{
    if (rgba.size() != m_pixels.size()) {
        log("Texture2D: updatePixels got %zu bytes for a %d x %d texture", rgba.size(), m_width, m_height);
        return;
    }
    m_pixels = std::move(rgba);
    ++m_version;
}

void Texture2D::updatePixels(const std::uint8_t* rgba)
{
    std::memcpy(m_pixels.data(), rgba, m_pixels.size());
    ++m_version;
}

} // namespace eng
