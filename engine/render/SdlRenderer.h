// The SDL2 backend of the renderer: a window, or an off-screen surface for
// headless runs and screenshots. Both draw with the same software
// rasterizer, so a headless screenshot shows what a player sees; a window
// may instead ask for an accelerated SDL renderer (SDL_RenderGeometry).
#pragma once

#include "engine/render/Rasterizer.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace eng {

// RGBA8 pixels, rows top to bottom.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Color4B at(int x, int y) const;
};

// Writes the image as a PNG file; false and a log line on failure.
bool savePng(const PixelImage& image, const std::string& path);

class SdlRenderer : public Renderer {
public:
    struct WindowOptions {
        int width = 600, height = 800;
        std::string title = "Mungo's Dazaduvad";
        bool resizable = true;
        bool fullscreen = false;
        // Software draws with the same rasterizer as the off-screen backend,
        // pixel for pixel, and copies the frame straight into the window's
        // own framebuffer. Accelerated draws with an SDL renderer, which may
        // differ in the last bit of rasterisation and filtering. Automatic
        // takes the accelerated renderer when it runs on a GPU, software
        // otherwise (a software OpenGL would only cost more).
        enum class Drawing { Automatic, Software, Accelerated };
        Drawing drawing = Drawing::Automatic;
        bool vsync = true;
    };

    // Opens a window (initialises SDL's video); none and a log line on failure.
    static std::unique_ptr<SdlRenderer> createWindowed(const WindowOptions& options);
    // Draws into a surface of its own; needs no display and no video driver.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Size getFrameSize() const override;
    void beginFrame(Color4B clearColor) override;
    void endFrame() override;

    void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const std::uint16_t* indices,
                       int indexCount, BlendMode blend) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void beginTarget(Texture2D* target, bool clear, Color4B clearColor) override;
    void endTarget() override;

    // The frame drawn so far (call before endFrame on a window). Frames are
    // opaque: alpha reads 255.
    PixelImage readFrame();
    bool saveScreenshot(const std::string& path);

    // Window only (no-ops off-screen).
    SDL_Window* getWindow() const { return m_window; }
    bool isFullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    // Feed window events; true when the frame size changed (a resize).
    bool handleEvent(const SDL_Event& event);

    bool isOffscreen() const { return m_window == nullptr; }
    // True when drawing is done by the engine's own rasterizer (off-screen
    // and the default window) rather than by an accelerated SDL renderer.
    bool isSoftware() const { return m_soft; }

private:
    SdlRenderer() = default;
    struct Level {
        Texture2D* target = nullptr;    // none for the frame
        SDL_Texture* texture = nullptr; // accelerated: the SDL target
        PixelBuffer buffer;             // software: the pixels drawn into
        bool failed = false;            // a target that could not be set up
        AffineTransform toPixels;
        int width = 0, height = 0;
        std::vector<Rect> clips; // pixel rectangles, already intersected
    };
    struct TextureData;

    bool initCommon();
    SDL_Texture* textureFor(const Texture2D* texture, bool asTarget);
    bool prepareSoftFrame();
    void flush();
    void applyClip();
    Level& level() { return m_levels[m_depth]; }
    void eraseTriangles(const Texture2D* texture, const Vertex* vertices, const std::uint16_t* indices, int indexCount);
    // The current level's pixels in an SDL pixel format (RGBA32 or ARGB8888).
    bool readLevelPixels(std::vector<std::uint8_t>& out, std::uint32_t format);

    bool m_soft = false;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr; // software: the frame (a window's: unless drawn straight into the window)
    bool m_drawsIntoWindow = false;   // software window: the frame is the window's own surface
    SDL_Renderer* m_sdl = nullptr;    // accelerated only
    bool m_ownsVideo = false;
    Rasterizer m_raster;
    // Textures' backend data outlive neither the renderer nor SDL's own
    // destruction of its textures: they check this token first.
    std::shared_ptr<int> m_alive;

    std::vector<Level> m_levels; // [0] is the frame; never shrinks, so clips keep their storage
    int m_depth = 0;

    // The batch: consecutive draws with one texture and blend go out together.
    const void* m_batchKey = nullptr; // the SDL texture, or the Texture2D drawn in software
    SDL_Texture* m_batchTexture = nullptr;
    const Texture2D* m_batchSoftTexture = nullptr;
    BlendMode m_batchBlend = BlendMode::Alpha;
    std::vector<RasterVertex> m_batchVertices; // colour laid out as an SDL_Color
    std::vector<std::uint16_t> m_batchIndices;
    bool m_batchOpen = false;

    std::vector<std::uint8_t> m_scratch;
    SDL_Texture* m_white = nullptr;        // accelerated: white, for plain colour
    SDL_Texture* m_frameScratch = nullptr; // accelerated: full-frame copy for erasing on the frame
};

} // namespace eng
