// What the widget tests share: a headless engine on the generated asset tree
// with the common pictures loaded, a silent audio backend that records what
// plays, a running scene to put widgets in, and a target that counts calls.
#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

inline bool haveAssetTree()
{
    const char* dir = std::getenv("MUNGO_ASSETS");
    return dir && std::filesystem::is_regular_file(std::filesystem::path(dir) / "xhdpi" / "user_interface" /
                                                   "genericSprites.plist");
}

// Records which of its handlers were called, with what sender.
class Recorder : public eng::Layer {
public:
    static Recorder* create()
    {
        auto* r = eng::createAutoreleased<Recorder>();
        return r && r->init() ? r : nullptr;
    }
    void Pressed(eng::Ref* sender) { calls.push_back("pressed"), senders.push_back(sender); }
    void Began(eng::Ref* sender) { calls.push_back("began"), senders.push_back(sender); }
    void Ended(eng::Ref* sender) { calls.push_back("ended"), senders.push_back(sender); }
    std::size_t count(const std::string& what) const
    {
        std::size_t n = 0;
        for (const auto& c : calls)
            n += c == what;
        return n;
    }
    std::vector<std::string> calls;
    std::vector<eng::Ref*> senders;
};

class Widgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        h = std::make_unique<eng::test::Harness>();
        eng::FileUtils::getInstance().setSearchPaths({"xhdpi", "Common/Localization/mungo_en", "Common"});
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("user_interface/genericSprites.plist");
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("user_interface/game_play/gameplaySprites.plist");
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::SilentAudioBackend>());
        scene = eng::Scene::create();
        h->show(scene);
        recorder = Recorder::create();
        scene->addChild(recorder);
    }
    void TearDown() override
    {
        h.reset();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::TextureCache::getInstance().removeAllTextures();
    }
    // Button sounds started since the test began.
    std::size_t buttonSounds() const
    {
        std::size_t n = 0;
        for (const auto& call : eng::AudioEngine::getInstance().getSilentBackend()->calls())
            n += call.op == "playEffect" && call.path.find("button_select") != std::string::npos;
        return n;
    }

    std::unique_ptr<eng::test::Harness> h;
    eng::Scene* scene = nullptr;
    Recorder* recorder = nullptr;
};

} // namespace uitest
