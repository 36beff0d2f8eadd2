// A decoded image held by the renderer. Pixel sizes are the image's own;
// sizes in points divide by the director's content scale factor.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture2D : public Ref {
public:
    // RGBA8, rows top to bottom, straight (not premultiplied) alpha.
    static Texture2D* createWithPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Decodes PNG or JPEG bytes; none (and a log line) when they are not an image
    // or larger than kMaxDimension on a side.
    static Texture2D* createWithImageData(const std::vector<std::uint8_t>& bytes, const std::string& nameForLog);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    // Replaces the pixels (render textures); bumps the version so backends re-upload.
    void updatePixels(std::vector<std::uint8_t> rgba);
    // Copies width × height × 4 bytes into the existing storage (no allocation).
    void updatePixels(const std::uint8_t* rgba);
    std::uint64_t getVersion() const { return m_version; }

    // Opaque per-backend cache (e.g. an SDL_Texture); owned by the backend.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    BackendData* getBackendData() const { return m_backend.get(); }
    void setBackendData(std::unique_ptr<BackendData> d) const { m_backend = std::move(d); }

    static constexpr int kMaxDimension = 8192;

    bool init(int w, int h, std::vector<std::uint8_t> rgba);

protected:
    Texture2D() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    int m_width = 0, m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::uint64_t m_version = 1;
    mutable std::unique_ptr<BackendData> m_backend;
};

} // namespace eng
