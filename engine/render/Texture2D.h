// A decoded image held by the renderer. Pixel sizes are the image's own;
// sizes in points divide by the director's content scale factor.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/ImageDecode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture2D : public Ref {
public:
    // The pixels are kept once, in the format the rasterizer draws: one
    // 32-bit word per pixel, ARGB (alpha in the top byte), straight (not
    // premultiplied) alpha, rows top to bottom.
    static Texture2D* createWithArgb(int width, int height, std::vector<std::uint32_t> argb);
    // RGBA8 bytes, rows top to bottom, straight alpha; converted once.
    static Texture2D* createWithPixels(int width, int height, const std::vector<std::uint8_t>& rgba);
    // Decodes PNG or JPEG bytes; none (and a log line) when they are not an image
    // or larger than kMaxDimension on a side.
    static Texture2D* createWithImageData(const std::vector<std::uint8_t>& bytes, const std::string& nameForLog);
    // A picture decoded already (possibly on another thread); none and a log
    // line naming it when its decoding failed.
    static Texture2D* createWithDecodedImage(DecodedImage image, const std::string& nameForLog);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    const std::vector<std::uint32_t>& getArgb() const { return m_argb; }
    // One pixel as RGBA; transparent black outside the picture.
    Color4B getPixel(int x, int y) const;
    // The pixels as RGBA8 bytes (a copy).
    std::vector<std::uint8_t> copyRgba() const;
    // Replace the pixels in place (render textures): the storage never moves,
    // and the version is bumped so that backends upload them again.
    void updatePixels(const std::vector<std::uint8_t>& rgba);
    // Copies width × height × 4 RGBA bytes into the existing storage (no allocation).
    void updatePixels(const std::uint8_t* rgba);
    // Copies width × height ARGB words into the existing storage.
    void updateArgb(const std::uint32_t* argb);
    // Gives the texture a new size for pixels about to be written through
    // editArgb() (a label's text drawn again): the storage is kept when it is
    // large enough, the contents are left undefined and the version is bumped.
    // False (and a log line) for a size out of range, which changes nothing.
    bool reshape(int width, int height);
    // For writing the pixels in place (a target drawn on the CPU); bumps the version.
    std::uint32_t* editArgb()
    {
        ++m_version;
        return m_argb.data();
    }
    std::uint64_t getVersion() const { return m_version; }

    // Opaque per-backend cache (e.g. an SDL_Texture); owned by the backend.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    BackendData* getBackendData() const { return m_backend.get(); }
    void setBackendData(std::unique_ptr<BackendData> d) const { m_backend = std::move(d); }

    static constexpr int kMaxDimension = 8192;

    bool init(int w, int h, std::vector<std::uint32_t> argb);

protected:
    Texture2D() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    int m_width = 0, m_height = 0;
    std::vector<std::uint32_t> m_argb;
    std::uint64_t m_version = 1;
    mutable std::unique_ptr<BackendData> m_backend;
};

} // namespace eng
