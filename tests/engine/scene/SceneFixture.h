// The scene tests' fixture: a temporary asset root with files written by the
// test, an empty director between cases, and the shared caches emptied.
#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace scenetest {

// Keeps what is drawn, for checks on geometry.
class RecordingRenderer : public eng::Renderer {
public:
    // The vertices are copied but the texture is a bare pointer, so the test must hold the texture
    // for as long as it looks at it.
    struct Draw {
        const eng::Texture2D* texture;
        std::vector<eng::Vertex> vertices;
        eng::BlendMode blend;
    };
    // The index arguments are dropped, so a check sees the vertices in the order they were passed,
    // not triangle by triangle.
    void drawTriangles(const eng::Texture2D* texture, const eng::Vertex* vertices, int vertexCount,
                       const std::uint16_t*, int, eng::BlendMode blend) override
    {
        draws.push_back({texture, std::vector<eng::Vertex>(vertices, vertices + vertexCount), blend});
    }
    // Clips stay in the list when popped, so balanced clipping shows as clips.size() equal to
    // pops.
    void pushClip(const eng::Rect& r) override { clips.push_back(r); }
    void popClip() override { ++pops; }
    // Targets are ignored: drawing done between beginTarget and endTarget lands in the same draws
    // list as the rest.
    void beginTarget(eng::Texture2D*, bool, eng::Color4B) override {}
    void endTarget() override {}

    std::vector<Draw> draws;
    std::vector<eng::Rect> clips;
    int pops = 0;
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the six X characters, so it needs this writable
        // string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "mungo-scene-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        m_root = made;
        auto& fu = eng::FileUtils::getInstance();
        // The file lookup is shared by the whole process, so its old roots and paths are saved
        // before they are replaced, and TearDown puts them back.
        m_oldRoots = fu.getAssetRoots();
        m_oldPaths = fu.getSearchPaths();
        fu.setAssetRoots({m_root});
        fu.setSearchPaths({});
        eng::Director::getInstance()->reset();
    }

    void TearDown() override
    {
        // The order goes from users to what they use: the director first, then frames and
        // animations, then textures. The pool is drained after them, so that autoreleased objects
        // do not reach the next case.
        eng::Director::getInstance()->reset();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::AnimationCache::getInstance().removeAllAnimations();
        eng::TextureCache::getInstance().removeAllTextures();
        eng::AutoreleasePool::current().drain();
        auto& fu = eng::FileUtils::getInstance();
        fu.setAssetRoots(m_oldRoots);
        fu.setSearchPaths(m_oldPaths);
        // With an error code remove_all reports failure instead of throwing, and a leftover
        // directory does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    std::string path(const std::string& name) const { return m_root + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
        // statement, so the file is complete when write returns.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // A PNG whose pixel (x, y) has colour fn(x, y); plain white by default.
    void writePng(const std::string& name, int w, int h,
                  const std::function<eng::Color4B(int, int)>& fn = nullptr) const
    {
        eng::PixelImage img;
        img.width = w;
        img.height = h;
        img.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                eng::Color4B c = fn ? fn(x, y) : eng::Color4B(255, 255, 255, 255);
                // Four bytes a pixel, rows one after another: with w = 4, pixel (1, 1) starts at
                // byte (1 * 4 + 1) * 4 = 20.
                std::uint8_t* p = &img.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_TRUE(eng::savePng(img, path(name)));
    }

    eng::Texture2D* blankTexture(int w, int h) const
    {
        // Every byte is 255, which makes the pixels opaque white.
        return eng::Texture2D::createWithPixels(w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 255));
    }

    // Runs a new scene and steps one frame so that it is on screen.
    eng::Scene* runScene()
    {
        eng::Scene* s = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(s);
        frame();
        return s;
    }

    void frame(float dt = 1.0f / 60) { eng::Director::getInstance()->mainLoop(dt); }

    // Touches at points (y up); the director takes frame pixels.
    void touchDown(eng::Vec2 p, int id = 1) { eng::Director::getInstance()->touchBegan(id, pixel(p)); }
    void touchMove(eng::Vec2 p, int id = 1) { eng::Director::getInstance()->touchMoved(id, pixel(p)); }
    void touchUp(eng::Vec2 p, int id = 1) { eng::Director::getInstance()->touchEnded(id, pixel(p)); }
    // Press and release get a frame each, so the scene steps once with the finger down and once
    // after it is lifted.
    void tap(eng::Vec2 p)
    {
        touchDown(p);
        frame();
        touchUp(p);
        frame();
    }

    static eng::Vec2 pixel(eng::Vec2 p) { return eng::Director::getInstance()->convertToUI(p); }

    std::string m_root;

private:
    std::vector<std::string> m_oldRoots, m_oldPaths;
};

} // namespace scenetest
