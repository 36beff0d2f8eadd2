#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace eng {

namespace {

// The software frame, the rasterizer's textures and the accelerated path's
// SDL textures all hold ARGB8888.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
// The accelerated path's white texture, one texel per frame pixel.
constexpr int kWhiteSize = 1024;

SDL_BlendMode sdlBlend(BlendMode mode)
{
    switch (mode) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha:
    case BlendMode::Erase:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

Rect intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// False when the machine plainly has no GPU to draw with (Linux: no DRI or
// NVIDIA device node); true when there may be one.
bool gpuMayBePresent()
{
#ifdef __linux__
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

// When the renderer draws on the CPU rather than on a GPU, what it is
// ("software", "opengl on llvmpipe"); empty for a hardware renderer.
std::string cpuRendererName(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name)
        return "an unknown renderer";
    const std::string name = info.name;
    if (name == "software" || !(info.flags & SDL_RENDERER_ACCELERATED))
        return name;
    if (name.rfind("opengl", 0) != 0)
        return {}; // Direct3D, Metal: a GPU
    // SDL's OpenGL renderers leave their context current: ask it who draws.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* gl = getString ? getString(kGlRenderer) : nullptr;
    if (!gl)
        return {};
    const std::string device = reinterpret_cast<const char*>(gl);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
        if (device.find(soft) != std::string::npos)
            return name + " on " + device;
    return {};
}

} // namespace

Color4B PixelImage::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {0, 0, 0, 0};
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool savePng(const PixelImage& image, const std::string& path)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        log("savePng: no image to write to %s", path.c_str());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("savePng: cannot wrap the pixels for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok)
        log("savePng: cannot write %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// The SDL texture of a Texture2D, owned by the Texture2D. SDL destroys every
// texture of a renderer with it, so a texture that outlives its renderer only
// forgets the handle.
struct SdlRenderer::TextureData : Texture2D::BackendData {
    std::weak_ptr<int> alive;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    bool isTarget = false;
    ~TextureData() override
    {
        if (!alive.expired())
            SDL_DestroyTexture(texture);
    }
};

std::unique_ptr<SdlRenderer> SdlRenderer::createWindowed(const WindowOptions& options)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SdlRenderer: cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    // The software path copies its frame into the window surface. Left to
    // itself SDL backs that surface with an OpenGL texture, which on a
    // machine without a GPU is Mesa's software OpenGL: most of a frame's CPU
    // time. The window system's own framebuffer is the direct way. This is
    // read when the surface is first made, so it is set before anything
    // (SDL's own software renderer included) asks for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->m_ownsVideo = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    r->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
    if (!r->m_window) {
        log("SdlRenderer: cannot open a %d x %d window: %s", options.width, options.height, SDL_GetError());
        return nullptr;
    }
    bool tryAccelerated = options.drawing != WindowOptions::Drawing::Software;
    if (options.drawing == WindowOptions::Drawing::Automatic && !gpuMayBePresent()) {
        // Asking would load a software OpenGL only to find that it is one.
        log("SdlRenderer: no GPU on this machine; drawing in software");
        tryAccelerated = false;
    }
    if (tryAccelerated) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync)
            rflags |= SDL_RENDERER_PRESENTVSYNC;
        r->m_sdl = SDL_CreateRenderer(r->m_window, -1, rflags);
        if (!r->m_sdl) {
            log("SdlRenderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
        } else if (options.drawing == WindowOptions::Drawing::Automatic) {
            const std::string cpu = cpuRendererName(r->m_sdl);
            if (!cpu.empty()) {
                log("SdlRenderer: the accelerated renderer draws on the CPU (%s); drawing in software", cpu.c_str());
                SDL_DestroyRenderer(r->m_sdl);
                r->m_sdl = nullptr;
            }
        }
    }
    r->m_soft = r->m_sdl == nullptr;
    if (!r->initCommon())
        return nullptr;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height)
{
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxDimension || height > Texture2D::kMaxDimension) {
        log("SdlRenderer: refused an off-screen frame of %d x %d", width, height);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->m_soft = true;
    r->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTextureFormat);
    if (!r->m_surface) {
        log("SdlRenderer: cannot allocate a %d x %d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    if (!r->initCommon())
        return nullptr;
    return r;
}

bool SdlRenderer::initCommon()
{
    m_alive = std::make_shared<int>(0);
    m_levels.resize(1);
    m_depth = 0;
    m_batchVertices.reserve(4096);
    m_batchIndices.reserve(6144);
    if (m_soft) {
        if (!prepareSoftFrame())
            return false;
        m_raster.setTarget(m_levels[0].buffer); // render targets may be drawn before the first frame
        m_raster.clearClip();
    } else {
        m_white = SDL_CreateTexture(m_sdl, kTextureFormat, SDL_TEXTUREACCESS_STATIC, kWhiteSize, kWhiteSize);
        m_scratch.assign(std::size_t(kWhiteSize) * kWhiteSize * 4, 0xff);
        if (!m_white || SDL_UpdateTexture(m_white, nullptr, m_scratch.data(), kWhiteSize * 4) != 0) {
            log("SdlRenderer: cannot create the white texture: %s", SDL_GetError());
            return false;
        }
    }
    const Size size = getFrameSize();
    m_levels[0].width = int(size.width);
    m_levels[0].height = int(size.height);
    // Until the director says otherwise, one point is one pixel, y up.
    m_view = {1, 0, 0, -1, 0, size.height};
    m_levels[0].toPixels = m_view;
    return true;
}

// The software frame: the off-screen surface, or for a window a surface of
// the window's pixel size (made again after a resize) copied to the window
// on endFrame.
bool SdlRenderer::prepareSoftFrame()
{
    m_drawsIntoWindow = false;
    if (m_window) {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(m_window, &w, &h);
        w = std::max(1, w);
        h = std::max(1, h);
        // Where the window's own surface holds 32-bit words laid out as the
        // rasterizer's (the usual X11 and Wayland framebuffer), the frame is
        // drawn straight into it: no copy of the frame on the way.
        SDL_Surface* ws = SDL_GetWindowSurface(m_window);
        if (ws && ws->w == w && ws->h == h && !SDL_MUSTLOCK(ws) && ws->pitch % 4 == 0 &&
            (ws->format->format == SDL_PIXELFORMAT_RGB888 || ws->format->format == kTextureFormat)) {
            if (m_surface) {
                SDL_FreeSurface(m_surface);
                m_surface = nullptr;
            }
            m_drawsIntoWindow = true;
            Level& frame = m_levels[0];
            frame.buffer = {static_cast<std::uint32_t*>(ws->pixels), w, h, ws->pitch / 4};
            frame.width = w;
            frame.height = h;
            return true;
        }
        if (!m_surface || m_surface->w != w || m_surface->h != h) {
            if (m_surface)
                SDL_FreeSurface(m_surface);
            m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kTextureFormat);
            if (!m_surface) {
                log("SdlRenderer: cannot allocate a %d x %d frame: %s", w, h, SDL_GetError());
                return false;
            }
            SDL_SetSurfaceBlendMode(m_surface, SDL_BLENDMODE_NONE);
        }
    }
    if (!m_surface)
        return false;
    Level& frame = m_levels[0];
    frame.buffer = {static_cast<std::uint32_t*>(m_surface->pixels), m_surface->w, m_surface->h, m_surface->pitch / 4};
    frame.width = m_surface->w;
    frame.height = m_surface->h;
    return true;
}

SdlRenderer::~SdlRenderer()
{
    m_alive.reset();
    if (m_white)
        SDL_DestroyTexture(m_white);
    if (m_frameScratch)
        SDL_DestroyTexture(m_frameScratch);
    if (m_sdl)
        SDL_DestroyRenderer(m_sdl);
    if (m_surface)
        SDL_FreeSurface(m_surface);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_ownsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size SdlRenderer::getFrameSize() const
{
    int w = 0, h = 0;
    if (m_soft && m_window)
        SDL_GetWindowSizeInPixels(m_window, &w, &h);
    else if (m_surface)
        return {float(m_surface->w), float(m_surface->h)};
    else if (m_sdl)
        SDL_GetRendererOutputSize(m_sdl, &w, &h);
    return {float(w), float(h)};
}

void SdlRenderer::beginFrame(Color4B clearColor)
{
    flush();
    while (m_depth > 0) {
        log("SdlRenderer: a render target was left open at the end of a frame");
        endTarget();
    }
    resetStats();
    Level& frame = m_levels[0];
    frame.toPixels = m_view;
    frame.clips.clear();
    if (m_soft) {
        prepareSoftFrame();
        m_raster.setTarget(frame.buffer);
        m_raster.clearClip();
        m_raster.fill(std::uint32_t(clearColor.a) << 24 | std::uint32_t(clearColor.r) << 16 |
                      std::uint32_t(clearColor.g) << 8 | clearColor.b);
        return;
    }
    const Size size = getFrameSize();
    frame.width = int(size.width);
    frame.height = int(size.height);
    SDL_SetRenderTarget(m_sdl, nullptr);
    SDL_RenderSetClipRect(m_sdl, nullptr);
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_sdl, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(m_sdl);
}

void SdlRenderer::endFrame()
{
    flush();
    if (m_soft) {
        if (m_drawsIntoWindow) {
            SDL_UpdateWindowSurface(m_window);
        } else if (m_window && m_surface) {
            SDL_Surface* ws = SDL_GetWindowSurface(m_window);
            if (ws) {
                // The sizes differ only between a resize and the next frame.
                if (ws->w == m_surface->w && ws->h == m_surface->h)
                    SDL_BlitSurface(m_surface, nullptr, ws, nullptr);
                else
                    SDL_BlitScaled(m_surface, nullptr, ws, nullptr);
                SDL_UpdateWindowSurface(m_window);
            }
        }
        return;
    }
    if (m_window)
        SDL_RenderPresent(m_sdl);
    else
        SDL_RenderFlush(m_sdl);
}

SDL_Texture* SdlRenderer::textureFor(const Texture2D* texture, bool asTarget)
{
    auto* data = dynamic_cast<TextureData*>(texture->getBackendData());
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (!data || data->renderer != m_sdl || data->alive.expired() || (asTarget && !data->isTarget) ||
        data->width != w || data->height != h) {
        const int access = asTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        SDL_Texture* t = SDL_CreateTexture(m_sdl, kTextureFormat, access, w, h);
        if (!t) {
            log("SdlRenderer: cannot create a %d x %d texture: %s", w, h, SDL_GetError());
            return nullptr;
        }
        if (data && data->renderer == m_sdl && !data->alive.expired() && data->isTarget == asTarget) {
            // The texture took another size (a label's new text): a new SDL
            // texture in the same record.
            flush();
            SDL_DestroyTexture(data->texture);
            data->texture = t;
            data->width = w;
            data->height = h;
            data->version = 0;
        } else {
            auto fresh = std::make_unique<TextureData>();
            fresh->alive = m_alive;
            fresh->renderer = m_sdl;
            fresh->texture = t;
            fresh->width = w;
            fresh->height = h;
            fresh->isTarget = asTarget;
            data = fresh.get();
            // A pending batch may still name the texture this replaces.
            flush();
            texture->setBackendData(std::move(fresh));
        }
    }
    if (data->version != texture->getVersion()) {
        flush();
        SDL_UpdateTexture(data->texture, nullptr, texture->getArgb().data(), texture->getPixelsWide() * 4);
        data->version = texture->getVersion();
    }
    return data->texture;
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                const std::uint16_t* indices, int indexCount, BlendMode blend)
{
    if (vertexCount <= 0 || indexCount <= 0 || !vertices || !indices)
        return;
    if (vertexCount > 65535) {
        log("SdlRenderer: %d vertices in one draw, above 65535; draw dropped", vertexCount);
        return;
    }
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount) {
            log("SdlRenderer: index %u out of %d vertices; draw dropped", unsigned(indices[i]), vertexCount);
            return;
        }
    Level& lv = level();
    if (lv.failed)
        return; // a target that could not be set up takes nothing
    if (!lv.clips.empty() && (lv.clips.back().size.width <= 0 || lv.clips.back().size.height <= 0))
        return; // clipped away entirely
    if (texture) {
        for (int i = m_depth; i >= 0; --i)
            if (m_levels[i].target == texture) {
                log("SdlRenderer: a render target cannot be drawn into itself");
                return;
            }
    }
    m_stats.triangles += indexCount / 3;
    if (blend == BlendMode::Erase && !m_soft) {
        flush();
        ++m_stats.drawCalls;
        eraseTriangles(texture, vertices, indices, indexCount);
        return;
    }
    const void* key = nullptr;
    SDL_Texture* sdlTexture = nullptr;
    if (m_soft) {
        // The rasterizer draws straight from the texture's own pixels.
        key = texture;
    } else {
        // Plain colour goes through a white texture: SDL's untextured path
        // does not blend additively on every renderer.
        sdlTexture = texture ? textureFor(texture, false) : m_white;
        if (!sdlTexture)
            return;
        key = sdlTexture;
    }
    if (m_batchOpen &&
        (key != m_batchKey || blend != m_batchBlend || m_batchVertices.size() + std::size_t(vertexCount) > 65535))
        flush();
    if (!m_batchOpen) {
        m_batchOpen = true;
        m_batchKey = key;
        m_batchTexture = sdlTexture;
        m_batchSoftTexture = m_soft ? texture : nullptr;
        m_batchBlend = blend;
    }
    const auto base = static_cast<std::uint16_t>(m_batchVertices.size());
    const AffineTransform& m = lv.toPixels;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        const float x = m.a * v.pos.x + m.c * v.pos.y + m.tx, y = m.b * v.pos.x + m.d * v.pos.y + m.ty;
        float u = v.u, tv = v.v;
        if (!texture && !m_soft) {
            // Map the white texture one texel per pixel: SDL's software
            // renderer turns rectangles into copies, and a degenerate source
            // rectangle loses the blend mode.
            u = std::clamp(x / kWhiteSize, 0.f, 1.f);
            tv = std::clamp(y / kWhiteSize, 0.f, 1.f);
        }
        m_batchVertices.push_back({x, y, v.color, u, tv});
    }
    for (int i = 0; i < indexCount; ++i)
        m_batchIndices.push_back(static_cast<std::uint16_t>(base + indices[i]));
}

void SdlRenderer::flush()
{
    if (!m_batchOpen)
        return;
    m_batchOpen = false;
    if (!m_batchIndices.empty()) {
        if (m_soft) {
            const Texture2D* t = m_batchSoftTexture;
            m_raster.drawTriangles(t ? t->getArgb().data() : nullptr, t ? t->getPixelsWide() : 0,
                                   t ? t->getPixelsHigh() : 0, m_batchVertices.data(), m_batchIndices.data(),
                                   int(m_batchIndices.size()), m_batchBlend);
        } else {
            SDL_SetTextureBlendMode(m_batchTexture, sdlBlend(m_batchBlend));
            const RasterVertex* v = m_batchVertices.data();
            constexpr int stride = sizeof(RasterVertex);
            SDL_RenderGeometryRaw(m_sdl, m_batchTexture, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->color),
                                  stride, &v->u, stride, int(m_batchVertices.size()), m_batchIndices.data(),
                                  int(m_batchIndices.size()), sizeof(std::uint16_t));
        }
        ++m_stats.drawCalls;
    }
    m_batchVertices.clear();
    m_batchIndices.clear();
    m_batchKey = nullptr;
    m_batchTexture = nullptr;
    m_batchSoftTexture = nullptr;
}

void SdlRenderer::applyClip()
{
    Level& lv = level();
    if (lv.clips.empty()) {
        if (m_soft)
            m_raster.clearClip();
        else
            SDL_RenderSetClipRect(m_sdl, nullptr);
        return;
    }
    const Rect& c = lv.clips.back();
    if (c.size.width <= 0 || c.size.height <= 0)
        return; // draws are skipped while an empty clip is on top
    const SDL_Rect r{int(c.origin.x), int(c.origin.y), int(c.size.width), int(c.size.height)};
    if (m_soft)
        m_raster.setClip(r.x, r.y, r.x + r.w, r.y + r.h);
    else
        SDL_RenderSetClipRect(m_sdl, &r);
}

void SdlRenderer::pushClip(const Rect& worldRect)
{
    flush();
    Level& lv = level();
    const Rect box = lv.toPixels.apply(worldRect);
    // Pixel edges at the nearest whole pixel, so adjoining clips neither
    // overlap nor leave a gap.
    const float x0 = std::round(box.getMinX()), y0 = std::round(box.getMinY());
    const float x1 = std::round(box.getMaxX()), y1 = std::round(box.getMaxY());
    Rect px{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    px = intersect(px, Rect(0, 0, float(lv.width), float(lv.height)));
    if (!lv.clips.empty())
        px = intersect(px, lv.clips.back());
    lv.clips.push_back(px);
    applyClip();
}

void SdlRenderer::popClip()
{
    flush();
    Level& lv = level();
    if (lv.clips.empty()) {
        log("SdlRenderer: popClip without a pushClip");
        return;
    }
    lv.clips.pop_back();
    applyClip();
}

void SdlRenderer::beginTarget(Texture2D* target, bool clear, Color4B clearColor)
{
    if (!target) {
        log("SdlRenderer: beginTarget without a texture");
        return;
    }
    flush();
    SDL_Texture* t = nullptr;
    bool failed = false;
    if (!m_soft) {
        t = textureFor(target, true);
        if (t && SDL_SetRenderTarget(m_sdl, t) != 0) {
            log("SdlRenderer: cannot draw into a %d x %d texture: %s", target->getPixelsWide(), target->getPixelsHigh(),
                SDL_GetError());
            SDL_SetRenderTarget(m_sdl, level().texture);
            t = nullptr;
        }
        failed = t == nullptr;
    }
    // On failure the level still opens, so begin and end stay paired, but
    // it draws nothing.
    target->retain();
    ++m_depth;
    if (int(m_levels.size()) <= m_depth)
        m_levels.emplace_back();
    Level& lv = level();
    lv.target = target;
    lv.texture = t;
    lv.failed = failed;
    lv.width = target->getPixelsWide();
    lv.height = target->getPixelsHigh();
    lv.clips.clear();
    const float sx = std::hypot(m_view.a, m_view.b), sy = std::hypot(m_view.c, m_view.d);
    lv.toPixels = {sx, 0, 0, -sy, 0, float(lv.height)};
    const std::uint32_t clearArgb = std::uint32_t(clearColor.a) << 24 | std::uint32_t(clearColor.r) << 16 |
                                    std::uint32_t(clearColor.g) << 8 | clearColor.b;
    if (m_soft) {
        // Drawn straight into the texture's own pixels.
        lv.buffer = {target->editArgb(), lv.width, lv.height, lv.width};
        m_raster.setTarget(lv.buffer);
        m_raster.clearClip();
        if (clear)
            m_raster.fill(clearArgb);
        return;
    }
    SDL_RenderSetClipRect(m_sdl, nullptr);
    if (clear && t) {
        SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_sdl, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderClear(m_sdl);
    }
}

void SdlRenderer::endTarget()
{
    if (m_depth == 0) {
        log("SdlRenderer: endTarget without a beginTarget");
        return;
    }
    flush();
    Level& lv = level();
    Texture2D* target = lv.target;
    if (m_soft) {
        target->editArgb(); // the pixels changed in place
    } else if (!lv.failed && readLevelPixels(m_scratch, SDL_PIXELFORMAT_ARGB8888)) {
        target->updateArgb(reinterpret_cast<const std::uint32_t*>(m_scratch.data()));
        // The backend copy already holds these pixels: no upload again.
        if (auto* data = dynamic_cast<TextureData*>(target->getBackendData()))
            data->version = target->getVersion();
    }
    lv.target = nullptr;
    lv.texture = nullptr;
    lv.buffer = {};
    lv.failed = false;
    lv.clips.clear();
    --m_depth;
    if (m_soft)
        m_raster.setTarget(level().buffer);
    else
        SDL_SetRenderTarget(m_sdl, level().texture);
    applyClip();
    target->release();
}

bool SdlRenderer::readLevelPixels(std::vector<std::uint8_t>& out, std::uint32_t format)
{
    Level& lv = level();
    out.resize(static_cast<std::size_t>(lv.width) * lv.height * 4);
    if (m_soft) {
        const PixelBuffer& b = lv.buffer;
        if (!b.pixels || b.width != lv.width || b.height != lv.height)
            return false;
        return SDL_ConvertPixels(b.width, b.height, kTextureFormat, b.pixels, b.pitch * 4, format, out.data(),
                                 b.width * 4) == 0;
    }
    if (SDL_RenderReadPixels(m_sdl, nullptr, format, out.data(), lv.width * 4) != 0) {
        log("SdlRenderer: cannot read back %d x %d pixels: %s", lv.width, lv.height, SDL_GetError());
        return false;
    }
    return true;
}

void SdlRenderer::eraseTriangles(const Texture2D* texture, const Vertex* vertices, const std::uint16_t* indices,
                                 int indexCount)
{
    // SDL renderers do not all offer (zero, one minus source alpha), so an
    // accelerated renderer erases through the rasterizer: read back, erase,
    // write back. Slow, but it draws as the software path does.
    Level& lv = level();
    if (lv.width <= 0 || lv.height <= 0 || !readLevelPixels(m_scratch, kTextureFormat))
        return;
    Rasterizer raster;
    raster.setTarget({reinterpret_cast<std::uint32_t*>(m_scratch.data()), lv.width, lv.height, lv.width});
    if (lv.clips.empty()) {
        raster.clearClip();
    } else {
        const Rect& c = lv.clips.back();
        raster.setClip(int(c.getMinX()), int(c.getMinY()), int(c.getMaxX()), int(c.getMaxY()));
    }
    int vertexCount = 0;
    for (int i = 0; i < indexCount; ++i)
        vertexCount = std::max(vertexCount, int(indices[i]) + 1);
    m_batchVertices.clear();
    for (int i = 0; i < vertexCount; ++i) {
        const Vec2 p = lv.toPixels.apply(vertices[i].pos);
        m_batchVertices.push_back({p.x, p.y, vertices[i].color, vertices[i].u, vertices[i].v});
    }
    raster.drawTriangles(texture ? texture->getArgb().data() : nullptr, texture ? texture->getPixelsWide() : 0,
                         texture ? texture->getPixelsHigh() : 0, m_batchVertices.data(), indices, indexCount,
                         BlendMode::Erase);
    m_batchVertices.clear();
    // Write back: straight into a target texture, or through a full-frame
    // texture copied without blending onto the frame.
    if (lv.target) {
        SDL_UpdateTexture(lv.texture, nullptr, m_scratch.data(), lv.width * 4);
        return;
    }
    int sw = 0, sh = 0;
    if (m_frameScratch)
        SDL_QueryTexture(m_frameScratch, nullptr, nullptr, &sw, &sh);
    if (!m_frameScratch || sw != lv.width || sh != lv.height) {
        if (m_frameScratch)
            SDL_DestroyTexture(m_frameScratch);
        m_frameScratch = SDL_CreateTexture(m_sdl, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, lv.width, lv.height);
        if (!m_frameScratch) {
            log("SdlRenderer: cannot erase on the frame: %s", SDL_GetError());
            return;
        }
    }
    SDL_UpdateTexture(m_frameScratch, nullptr, m_scratch.data(), lv.width * 4);
    SDL_SetTextureBlendMode(m_frameScratch, SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(m_sdl, nullptr);
    SDL_RenderCopy(m_sdl, m_frameScratch, nullptr, nullptr);
    applyClip();
}

PixelImage SdlRenderer::readFrame()
{
    PixelImage img;
    flush();
    if (m_depth != 0) {
        log("SdlRenderer: cannot read the frame while a render target is open");
        return img;
    }
    if (!m_soft) {
        const Size size = getFrameSize();
        m_levels[0].width = int(size.width);
        m_levels[0].height = int(size.height);
    }
    if (!readLevelPixels(img.rgba, SDL_PIXELFORMAT_RGBA32))
        return {};
    img.width = m_levels[0].width;
    img.height = m_levels[0].height;
    for (std::size_t i = 3; i < img.rgba.size(); i += 4)
        img.rgba[i] = 255;
    return img;
}

bool SdlRenderer::saveScreenshot(const std::string& path)
{
    const PixelImage img = readFrame();
    if (img.rgba.empty()) {
        log("SdlRenderer: no frame to save to %s", path.c_str());
        return false;
    }
    return savePng(img, path);
}

bool SdlRenderer::isFullscreen() const
{
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlRenderer::setFullscreen(bool on)
{
    if (!m_window)
        return;
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log("SdlRenderer: cannot %s full screen: %s", on ? "enter" : "leave", SDL_GetError());
}

bool SdlRenderer::handleEvent(const SDL_Event& event)
{
    if (!m_window || event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(m_window))
        return false;
    if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED && event.window.event != SDL_WINDOWEVENT_RESIZED)
        return false;
    // The frame itself follows at the next beginFrame.
    const Size size = getFrameSize();
    return int(size.width) != m_levels[0].width || int(size.height) != m_levels[0].height;
}

} // namespace eng
