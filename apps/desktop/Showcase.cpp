/*
 * Runs a demonstration scene that puts many engine parts to work at once: sprites, a tile map,
 * frame animations, labels, a menu, particles and audio. The delegate sets up the director and the
 * search paths, then creates the layer, whose init loads the sprite sheets and builds the picture
 * from them. From then on repeating actions move the scene, and a tap on the button plays a sound
 * and adds a particle ring. The tap count lives outside the layer, so the delegate can report it
 * without holding the layer.
 */
#include "apps/desktop/Showcase.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TMXTiledMap.h"

#include <cstdio>
#include <vector>

using namespace eng;

namespace desktop {

namespace {

int g_taps = 0;

// Finds the sound's file name in the audio table, then resolves it through the search paths. A
// name with no entry gives an empty string, which callers take as nothing to play.
std::string audioFile(const std::string& soundName)
{
    auto& files = FileUtils::getInstance();
    ValueMap table = files.getValueMapFromFile("Audio/Audio.plist");
    std::string file = valueFor(table, soundName).asString();
    return file.empty() ? std::string() : files.fullPathForFilename("Audio/" + file);
}

// Formats each index from first to last, both included, into a frame name: "fire_%02d.png" with 3
// gives "fire_03.png". Frames missing from the cache are skipped, so a gap shortens the animation.
// With none found the result is null, so callers that get an animation can rely on a first frame.
Animation* framesNamed(const char* format, int first, int last, float delay)
{
    std::vector<SpriteFrame*> frames;
    char name[160];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, format, i);
        if (SpriteFrame* f = SpriteFrameCache::getInstance().findSpriteFrame(name))
            frames.push_back(f);
    }
    return frames.empty() ? nullptr : Animation::createWithSpriteFrames(frames, delay);
}

class ShowcaseLayer : public Layer {
public:
    static ShowcaseLayer* create() { return createAutoreleased<ShowcaseLayer>(); }

    bool init() override
    {
        if (!Layer::init())
            return false;
        // The back key (Escape on a desktop) leaves the showcase.
        setKeypadEnabled(true);
        auto* director = Director::getInstance();
        Size visible = director->getVisibleSize();
        // Under the NoBorder policy the design area can overhang the window, so the positions
        // below start from this corner. A 1080 by 1920 window scales the 768 by 1024 design by
        // 1.875, which leaves 576 units visible in width, from x = 96.
        Vec2 origin = director->getVisibleOrigin();
        // The sheets must be in the cache before anything below asks for a frame by name.
        auto& frames = SpriteFrameCache::getInstance();
        // Decoded side by side.
        frames.addSpriteFramesWithFiles({{"backgrounds/normal/endless_background.plist", ""},
                                         {"characters/mungo/mungo.plist", ""},
                                         {"objects/platforms/platform.plist", ""},
                                         {"user_interface/game_play/gameplaySprites.plist", ""}});

        if (Sprite* sky = Sprite::create("backgrounds/normal/endless_bg.jpg")) {
            sky->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
            Size s = sky->getContentSize();
            // The larger ratio makes the picture cover both directions: 640 by 1024 in a 768 by
            // 1024 view is scaled by 1.2 and overflows in height. The test avoids a division by
            // zero.
            if (s.width > 0 && s.height > 0)
                sky->setScale(std::max(visible.width / s.width, visible.height / s.height));
            addChild(sky, -10);
        }
        for (int i = 0; i < 3; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "clouds_%d.png", i + 1);
            if (Sprite* cloud = Sprite::createWithSpriteFrameName(name)) {
                cloud->setPosition(origin + Vec2(120.0f + 260.0f * i, visible.height * (0.55f + 0.12f * i)));
                // The two moves cancel out, so a cloud sways without drifting away. Legs of 6, 7
                // and 8 seconds keep the three out of step.
                cloud->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(6.0f + i, Vec2(80, 0)), MoveBy::create(6.0f + i, Vec2(-80, 0)))));
                addChild(cloud, -5);
            }
        }

        if (TMXTiledMap* block = TMXTiledMap::create("TmxFiles/Belt_1.tmx")) {
            block->setPosition(origin + Vec2(0, -block->getContentSize().height + visible.height * 0.45f));
            addChild(block, 0);
        }

        if (Animation* fire = framesNamed("objects/platforms/fire_%02d.png", 1, 9, 0.07f)) {
            // Strips start every 190 units and run past the right edge: a visible width of 768
            // gives x = 0 to 950, six strips.
            for (float x = 0; x < visible.width + 200; x += 190) {
                Sprite* strip = Sprite::createWithSpriteFrame(fire->getFrames().front()->getSpriteFrame());
                strip->setAnchorPoint({0, 1});
                strip->setPosition(origin + Vec2(x, visible.height));
                strip->runAction(RepeatForever::create(Animate::create(fire)));
                addChild(strip, 5);
            }
        }

        if (Animation* run = framesNamed("running/normal/Mungo_running%04d.png", 1, 30, 0.05f)) {
            m_mungo = Sprite::createWithSpriteFrame(run->getFrames().front()->getSpriteFrame());
            m_mungo->setPosition(origin + Vec2(visible.width * 0.2f, visible.height * 0.265f));
            m_mungo->runAction(RepeatForever::create(Animate::create(run)));
            // Runs beside the frame animation: from 20% of the width to 80% and back in five
            // seconds, with a flip at each end so that the sprite faces the way it moves.
            m_mungo->runAction(
                RepeatForever::create(Sequence::create(MoveBy::create(2.5f, Vec2(visible.width * 0.6f, 0)),
                                                       CallFunc::create([this] { m_mungo->setFlipX(true); }),
                                                       MoveBy::create(2.5f, Vec2(-visible.width * 0.6f, 0)),
                                                       CallFunc::create([this] { m_mungo->setFlipX(false); }))));
            addChild(m_mungo, 10);
        }

        const char* font = "Mungo.ttf";
        if (Label* title = Label::create("Mungo's Dazaduvad", font, 64)) {
            title->setPosition(origin + Vec2(visible.width / 2, visible.height * 0.86f));
            title->setColor(Color3B(255, 236, 120));
            addChild(title, 20);
        }
        const char* greetings[] = {"Hello", "Bonjour", "Привет", "你好", "您好", "こんにちは", "안녕하세요", "สวัสดี"};
        // Two rows of four: index 5 lands in column 1 of row 1, at 38% of the width and 73% of the
        // height. The bound must match the array's length.
        for (int i = 0; i < 8; ++i) {
            if (Label* l = Label::create(greetings[i], font, 34)) {
                l->setPosition(origin + Vec2(visible.width * (0.14f + 0.24f * (i % 4)),
                                             visible.height * (0.78f - 0.05f * (i / 4))));
                l->setColor(Color3B(40, 70, 140));
                addChild(l, 20);
            }
        }

        Sprite* normal = Sprite::createWithSpriteFrameName("button_R.png");
        // A second sprite of the same frame, because the pressed look needs a tint of its own.
        Sprite* selected = Sprite::createWithSpriteFrameName("button_R.png");
        if (normal && selected) {
            selected->setColor(Color3B(200, 200, 200));
            auto* button = MenuItemSprite::create(normal, selected, nullptr, [this](Ref*) { tapped(); });
            Menu* menu = Menu::create(button);
            menu->setPosition(origin + Vec2(visible.width - 110, 120));
            addChild(menu, 30);
        }
        if (Label* hint = Label::create("Tap the button", font, 28)) {
            hint->setPosition(origin + Vec2(visible.width - 110, 220));
            addChild(hint, 30);
        }

        std::string music = audioFile("TitleAndMenu");
        if (!music.empty())
            AudioEngine::getInstance().playBackgroundMusic(music, true);
        return true;
    }

    void keyBackClicked() override { Director::getInstance()->end(); }

private:
    void tapped()
    {
        ++g_taps;
        std::string sound = audioFile("CollectCookie");
        if (!sound.empty())
            AudioEngine::getInstance().playEffect(sound);
        if (ParticleSystemQuad* ring = ParticleSystemQuad::create("ExplodingRing.plist")) {
            // Without this, each tap would leave a finished ring on the layer.
            ring->setAutoRemoveOnFinish(true);
            // Ring and runner are children of the same layer, so the position carries over
            // directly; the fallback is the centre of the 768 by 1024 design.
            ring->setPosition(m_mungo ? m_mungo->getPosition() : Vec2(384, 512));
            addChild(ring, 40);
        }
    }

    Sprite* m_mungo = nullptr; // a child of this layer
};

} // namespace

bool ShowcaseDelegate::applicationDidFinishLaunching()
{
    auto* director = Director::getInstance();
    // The design size and search paths are set before the layer is created, because its init reads
    // the visible area and loads files.
    director->setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
    // The largest picture set, as a high-density phone would choose.
    FileUtils::getInstance().setSearchPaths({"xhdpi", "Common/Localization/mungo_en", "Common"});
    director->setContentScaleFactor(1.25f);
    director->setAnimationInterval(1.0 / 60);
    Scene* scene = Scene::create();
    ShowcaseLayer* layer = ShowcaseLayer::create();
    if (!scene || !layer)
        return false;
    scene->addChild(layer);
    director->runWithScene(scene);
    return true;
}

void ShowcaseDelegate::applicationDidEnterBackground()
{
    AudioEngine::getInstance().pauseBackgroundMusic();
    AudioEngine::getInstance().pauseAllEffects();
}

void ShowcaseDelegate::applicationWillEnterForeground()
{
    AudioEngine::getInstance().resumeBackgroundMusic();
    AudioEngine::getInstance().resumeAllEffects();
}

std::string ShowcaseDelegate::describe() const
{
    return "showcase: " + std::to_string(g_taps) + " taps";
}

} // namespace desktop
