#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Every SDL texture of ours uses the software renderer's native format, so
// its triangle blitter never converts per pixel.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int kWhiteSize = 1024;

void rgbaToArgb(const std::uint8_t* src, std::size_t pixelCount, std::vector<std::uint8_t>& out)
{
    out.resize(pixelCount * 4);
    auto* dst = reinterpret_cast<Uint32*>(out.data());
    for (std::size_t i = 0; i < pixelCount; ++i, src += 4)
        dst[i] = (Uint32(src[3]) << 24) | (Uint32(src[0]) << 16) | (Uint32(src[1]) << 8) | Uint32(src[2]);
}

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
    Uint32 rflags = options.accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
    rflags |= SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync && options.accelerated)
        rflags |= SDL_RENDERER_PRESENTVSYNC;
    r->m_sdl = SDL_CreateRenderer(r->m_window, -1, rflags);
    if (!r->m_sdl && options.accelerated) {
        log("SdlRenderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
        r->m_sdl = SDL_CreateRenderer(r->m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r->m_sdl) {
        log("SdlRenderer: cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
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
    r->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTextureFormat);
    if (!r->m_surface) {
        log("SdlRenderer: cannot allocate a %d x %d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    r->m_sdl = SDL_CreateSoftwareRenderer(r->m_surface);
    if (!r->m_sdl) {
        log("SdlRenderer: cannot create the software renderer: %s", SDL_GetError());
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
    const Size size = getFrameSize();
    m_levels[0].width = int(size.width);
    m_levels[0].height = int(size.height);
    m_batchVertices.reserve(4096);
    m_batchIndices.reserve(6144);
    m_white = SDL_CreateTexture(m_sdl, kTextureFormat, SDL_TEXTUREACCESS_STATIC, kWhiteSize, kWhiteSize);
    m_scratch.assign(std::size_t(kWhiteSize) * kWhiteSize * 4, 0xff);
    if (!m_white || SDL_UpdateTexture(m_white, nullptr, m_scratch.data(), kWhiteSize * 4) != 0) {
        log("SdlRenderer: cannot create the white texel: %s", SDL_GetError());
        return false;
    }
    // Until the director says otherwise, one point is one pixel, y up.
    m_view = {1, 0, 0, -1, 0, size.height};
    m_levels[0].toPixels = m_view;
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
    if (m_surface)
        return {float(m_surface->w), float(m_surface->h)};
    int w = 0, h = 0;
    if (m_sdl)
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
    const Size size = getFrameSize();
    frame.width = int(size.width);
    frame.height = int(size.height);
    frame.clips.clear();
    SDL_SetRenderTarget(m_sdl, nullptr);
    SDL_RenderSetClipRect(m_sdl, nullptr);
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_sdl, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(m_sdl);
}

void SdlRenderer::endFrame()
{
    flush();
    if (m_window)
        SDL_RenderPresent(m_sdl);
    else
        SDL_RenderFlush(m_sdl);
}

SDL_Texture* SdlRenderer::textureFor(const Texture2D* texture, bool asTarget)
{
    auto* data = dynamic_cast<TextureData*>(texture->getBackendData());
    if (!data || data->renderer != m_sdl || data->alive.expired() || (asTarget && !data->isTarget)) {
        const int access = asTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        SDL_Texture* t =
            SDL_CreateTexture(m_sdl, kTextureFormat, access, texture->getPixelsWide(), texture->getPixelsHigh());
        if (!t) {
            log("SdlRenderer: cannot create a %d x %d texture: %s", texture->getPixelsWide(), texture->getPixelsHigh(),
                SDL_GetError());
            return nullptr;
        }
        auto fresh = std::make_unique<TextureData>();
        fresh->alive = m_alive;
        fresh->renderer = m_sdl;
        fresh->texture = t;
        fresh->isTarget = asTarget;
        data = fresh.get();
        // A pending batch may still name the texture this replaces.
        flush();
        texture->setBackendData(std::move(fresh));
    }
    if (data->version != texture->getVersion()) {
        flush();
        const auto& px = texture->getPixels();
        rgbaToArgb(px.data(), px.size() / 4, m_scratch);
        SDL_UpdateTexture(data->texture, nullptr, m_scratch.data(), texture->getPixelsWide() * 4);
        data->version = texture->getVersion();
    }
    return data->texture;
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                const std::uint16_t* indices, int indexCount, BlendMode blend)
{
    if (vertexCount <= 0 || indexCount <= 0 || !vertices || !indices)
        return;
    Level& lv = level();
    if (lv.target && !lv.texture)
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
    if (blend == BlendMode::Erase) {
        flush();
        ++m_stats.drawCalls;
        eraseTriangles(texture, vertices, indices, indexCount);
        return;
    }
    // Plain colour goes through a white texel: the software renderer's
    // untextured path does not blend additively.
    SDL_Texture* sdlTexture = texture ? textureFor(texture, false) : m_white;
    if (!sdlTexture)
        return;
    if (m_batchOpen && (sdlTexture != m_batchTexture || blend != m_batchBlend ||
                        m_batchVertices.size() + std::size_t(vertexCount) > 65535))
        flush();
    if (!m_batchOpen) {
        m_batchOpen = true;
        m_batchTexture = sdlTexture;
        m_batchBlend = blend;
    }
    const auto base = static_cast<std::uint16_t>(m_batchVertices.size());
    const AffineTransform& m = lv.toPixels;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        const float x = m.a * v.pos.x + m.c * v.pos.y + m.tx, y = m.b * v.pos.x + m.d * v.pos.y + m.ty;
        float u = v.u, tv = v.v;
        if (!texture) {
            // Map the white texture one texel per pixel: SDL's software
            // renderer turns rectangles into copies, and a degenerate source
            // rectangle loses the blend mode.
            u = std::clamp(x / kWhiteSize, 0.f, 1.f);
            tv = std::clamp(y / kWhiteSize, 0.f, 1.f);
        }
        m_batchVertices.push_back({x, y, v.color.r, v.color.g, v.color.b, v.color.a, u, tv});
    }
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            log("SdlRenderer: index %u out of %d vertices; draw dropped", unsigned(indices[i]), vertexCount);
            m_batchVertices.resize(base);
            m_batchIndices.resize(m_batchIndices.size() - std::size_t(i));
            return;
        }
        m_batchIndices.push_back(static_cast<std::uint16_t>(base + indices[i]));
    }
}

void SdlRenderer::flush()
{
    if (!m_batchOpen)
        return;
    m_batchOpen = false;
    if (!m_batchIndices.empty()) {
        SDL_SetTextureBlendMode(m_batchTexture, sdlBlend(m_batchBlend));
        const BatchVertex* v = m_batchVertices.data();
        constexpr int stride = sizeof(BatchVertex);
        SDL_RenderGeometryRaw(m_sdl, m_batchTexture, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride,
                              &v->u, stride, int(m_batchVertices.size()), m_batchIndices.data(),
                              int(m_batchIndices.size()), sizeof(std::uint16_t));
        ++m_stats.drawCalls;
    }
    m_batchVertices.clear();
    m_batchIndices.clear();
    m_batchTexture = nullptr;
}

void SdlRenderer::applyClip()
{
    Level& lv = level();
    if (lv.clips.empty()) {
        SDL_RenderSetClipRect(m_sdl, nullptr);
        return;
    }
    const Rect& c = lv.clips.back();
    if (c.size.width <= 0 || c.size.height <= 0)
        return; // draws are skipped while an empty clip is on top
    SDL_Rect r{int(c.origin.x), int(c.origin.y), int(c.size.width), int(c.size.height)};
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
    SDL_Texture* t = textureFor(target, true);
    if (t && SDL_SetRenderTarget(m_sdl, t) != 0) {
        log("SdlRenderer: cannot draw into a %d x %d texture: %s", target->getPixelsWide(), target->getPixelsHigh(),
            SDL_GetError());
        SDL_SetRenderTarget(m_sdl, level().texture);
        t = nullptr;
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
    lv.width = target->getPixelsWide();
    lv.height = target->getPixelsHigh();
    lv.clips.clear();
    const float sx = std::hypot(m_view.a, m_view.b), sy = std::hypot(m_view.c, m_view.d);
    lv.toPixels = {sx, 0, 0, -sy, 0, float(lv.height)};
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
    if (lv.texture && readLevelPixels(m_scratch)) {
        target->updatePixels(m_scratch.data());
        // The SDL texture already holds these pixels: no re-upload.
        if (auto* data = dynamic_cast<TextureData*>(target->getBackendData()))
            data->version = target->getVersion();
    }
    lv.target = nullptr;
    lv.texture = nullptr;
    lv.clips.clear();
    --m_depth;
    SDL_SetRenderTarget(m_sdl, level().texture);
    applyClip();
    target->release();
}

bool SdlRenderer::readLevelPixels(std::vector<std::uint8_t>& out)
{
    Level& lv = level();
    out.resize(static_cast<std::size_t>(lv.width) * lv.height * 4);
    if (SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), lv.width * 4) != 0) {
        log("SdlRenderer: cannot read back %d x %d pixels: %s", lv.width, lv.height, SDL_GetError());
        return false;
    }
    return true;
}

void SdlRenderer::eraseTriangles(const Texture2D* texture, const Vertex* vertices, const std::uint16_t* indices,
                                 int indexCount)
{
    // No SDL renderer offers (zero, one minus source alpha) on every backend,
    // so erasing is done on the CPU: read back, scale alpha, write back. This
    // is the same on the window and off-screen.
    Level& lv = level();
    if (lv.width <= 0 || lv.height <= 0 || !readLevelPixels(m_erase))
        return;
    int cx0 = 0, cy0 = 0, cx1 = lv.width, cy1 = lv.height;
    if (!lv.clips.empty()) {
        const Rect& c = lv.clips.back();
        cx0 = int(c.getMinX());
        cy0 = int(c.getMinY());
        cx1 = int(c.getMaxX());
        cy1 = int(c.getMaxY());
    }
    const std::uint8_t* texPx = texture ? texture->getPixels().data() : nullptr;
    const int tw = texture ? texture->getPixelsWide() : 0, th = texture ? texture->getPixelsHigh() : 0;
    const AffineTransform& m = lv.toPixels;
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const Vertex* v[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
        Vec2 p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = m.apply(v[k]->pos);
        const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (std::fabs(area) < 1e-6f)
            continue;
        const int x0 = std::max(cx0, int(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        const int x1 = std::min(cx1, int(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        const int y0 = std::max(cy0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        const int y1 = std::min(cy1, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Barycentric weights at the pixel centre.
                const float px = x + 0.5f, py = y + 0.5f;
                const float w0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) / area;
                const float w1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) / area;
                const float w2 = 1.f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                float a = (w0 * v[0]->color.a + w1 * v[1]->color.a + w2 * v[2]->color.a) / 255.f;
                if (texPx) {
                    const float u = w0 * v[0]->u + w1 * v[1]->u + w2 * v[2]->u;
                    const float vv = w0 * v[0]->v + w1 * v[1]->v + w2 * v[2]->v;
                    const int tx = std::clamp(int(u * tw), 0, tw - 1), ty = std::clamp(int(vv * th), 0, th - 1);
                    a *= texPx[(static_cast<std::size_t>(ty) * tw + tx) * 4 + 3] / 255.f;
                }
                std::uint8_t& dst = m_erase[(static_cast<std::size_t>(y) * lv.width + x) * 4 + 3];
                dst = static_cast<std::uint8_t>(std::lround(dst * (1.f - std::clamp(a, 0.f, 1.f))));
            }
        }
    }
    // Write back: straight into a target texture, or through a full-frame
    // texture copied without blending onto the frame.
    rgbaToArgb(m_erase.data(), m_erase.size() / 4, m_scratch);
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
    const Size size = getFrameSize();
    m_levels[0].width = int(size.width);
    m_levels[0].height = int(size.height);
    if (!readLevelPixels(img.rgba))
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
    const Size size = getFrameSize();
    const bool changed = int(size.width) != m_levels[0].width || int(size.height) != m_levels[0].height;
    m_levels[0].width = int(size.width);
    m_levels[0].height = int(size.height);
    return changed;
}

} // namespace eng
