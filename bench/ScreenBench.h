// The world a screen benchmark builds its screen in: the off-screen SDL
// backend at 600 x 800, the xhdpi pictures of the generated asset tree, a
// profile kept in memory and a scratch writable directory, and a running
// scene. Made once per program, on first use.
#pragma once

#include "engine/base/Log.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/SdlRenderer.h"
#include "game/app/CMOXGameUtils.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace bench {

class ScreenBench {
public:
    // `prepare` runs once the device and the director are set, before the
    // first scene: what a launch would have made ready for the screen.
    explicit ScreenBench(const std::function<void()>& prepare = {})
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mungo-bench-XXXXXX").string();
        m_dir = ::mkdtemp(pattern.data()) ? pattern : std::string();
        eng::setLogSink([](const std::string&) {});
        eng::FileUtils& fu = eng::FileUtils::getInstance();
        fu.setAssetRoots({MUNGO_BENCH_ASSETS});
        fu.setWritablePath(m_dir + "/");
        eng::UserDefault::getInstance().openInMemory();
        auto& device = eng::DeviceInfo::current();
        device.densityDpi = 320;
        device.screenPixels = eng::Size(600, 800);
        m_renderer = eng::SdlRenderer::createOffscreen(600, 800);
        eng::Director* d = eng::Director::getInstance();
        d->setFrameSize(600, 800);
        d->setRenderer(m_renderer.get());
        CMOXGameUtils::SetUpContentScaleFactor();
        CMOXGameUtils::SetUpResoltionPolicy(1);
        if (prepare)
            prepare();
        d->runWithScene(eng::Scene::create());
        d->mainLoop(1.0f / 60);
    }
    ~ScreenBench()
    {
        eng::Director::getInstance()->reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    ScreenBench(const ScreenBench&) = delete;
    ScreenBench& operator=(const ScreenBench&) = delete;

private:
    std::string m_dir;
    std::unique_ptr<eng::SdlRenderer> m_renderer;
};

} // namespace bench
