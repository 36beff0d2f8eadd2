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

Texture2D* Texture2D::createWithImageData(const std::vector<std::uint8_t>& bytes, const std::string& nameForLog)
{
    if (bytes.empty()) {
        log("Texture2D: %s is empty", nameForLog.c_str());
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
