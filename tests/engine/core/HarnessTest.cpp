/*
 * Tests the test harness itself. The first test boots TinyApp with fixed settings, checks that
 * clock, random seed, language, density and frame size reach the engine, follows it through the
 * background and back, and then checks that destroying the harness undoes it all. The second sends
 * taps through the frame mapping to a button and tries stepUntil with and without success.
 */
#include "tests/support/Harness.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Layer.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// A tiny app: one scene with a tagged, named layer; counts its life-cycle calls.
class TinyApp : public ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override
    {
        ++launches;
        Scene* s = Scene::create();
        Layer* l = Layer::create();
        l->setTag(7);
        l->setName("board");
        l->addChild(LayerColor::create(Color4B(1, 1, 1, 255), 10, 10));
        s->addChild(l);
        Director::getInstance()->runWithScene(s);
        // Writes to the profile so that the test can read the value back through the harness.
        UserDefault::getInstance().setIntegerForKey("Launches", launches);
        return true;
    }
    void applicationDidEnterBackground() override
    {
        ++backgrounds;
        // Stopping the animation here is what halts the frame count that the test watches.
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override
    {
        ++foregrounds;
        Director::getInstance()->startAnimation();
    }
    int launches = 0, backgrounds = 0, foregrounds = 0;
};

TEST(Harness, BootsTheAppInAFixedWorldAndCleansUp)
{
    // The app and the directory name are declared outside the block because they are needed after
    // the harness is gone.
    TinyApp app;
    std::string dir;
    {
        test::Harness h(
            {.app = &app, .clock = 86400, .seed = 42, .language = 2, .densityDpi = 240, .framePixels = {480, 800}});
        dir = h.writableDir();
        EXPECT_TRUE(h.launched());
        EXPECT_EQ(app.launches, 1);
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        EXPECT_EQ(FileUtils::getInstance().getWritablePath(), dir);
        EXPECT_EQ(Clock::now(), 86400);
        EXPECT_EQ(Application::getInstance().getCurrentLanguage(), 2);
        EXPECT_EQ(DeviceInfo::current().densityDpi, 240);
        EXPECT_EQ(h.director().getFrameSize(), Size(480, 800));
        Random48 expected(42);
        // Equal first draws mean that the shared generator was seeded with 42 and that launching
        // drew nothing from it.
        EXPECT_EQ(Random48::shared().lrand48(), expected.lrand48());

        // The scene was only queued at launch; the searches below need it running.
        h.step();
        EXPECT_NE(h.findByTag(7), nullptr);
        EXPECT_EQ(h.findByName("board"), h.findByTag(7));
        EXPECT_EQ(h.findAll<LayerColor>().size(), 1u);
        EXPECT_EQ(h.findFirst<Layer>(), h.findByTag(7));
        EXPECT_EQ(h.profileInt("Launches"), 1);

        // In the background the frame loop stops: no frames are counted.
        h.enterBackground();
        unsigned long frames = h.frames();
        h.step(3);
        EXPECT_EQ(h.frames(), frames);
        h.enterForeground();
        h.step();
        EXPECT_EQ(h.frames(), frames + 1);
        EXPECT_EQ(app.backgrounds, 1);
        EXPECT_EQ(app.foregrounds, 1);
        h.profile().setIntegerForKey("Launches", 5);
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_FALSE(Clock::isFixed());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(Application::getInstance().getDelegate(), nullptr);
}

TEST(Harness, TapsReachANodeWhereverTheFrameMapsIt)
{
    struct Button : Layer {
        static Button* create() { return createAutoreleased<Button>(); }
        bool ccTouchBegan(Touch* t, Event*) override
        {
            // In node space the test does not depend on where the button sits or how the frame is
            // scaled. Points on the edge count as inside.
            Vec2 p = convertTouchToNodeSpace(t);
            return p.x >= 0 && p.y >= 0 && p.x <= getContentSize().width && p.y <= getContentSize().height;
        }
        void ccTouchEnded(Touch*, Event*) override { ++taps; }
        int taps = 0;
    };
    test::Harness h({.framePixels = {1080, 1920}});
    h.director().setDesignResolutionSize(768, 1024, ResolutionPolicy::FixedWidth);
    Scene* s = Scene::create();
    Button* b = Button::create();
    b->setContentSize(Size(100, 50));
    // A height of 1200 is above the design's 1024 but within the 1366 points that a fixed width
    // gives this frame.
    b->setPosition(600, 1200);
    b->setTouchEnabled(true);
    s->addChild(b);
    EXPECT_EQ(h.show(s), s);
    h.tapNode(b);
    // Misses the button, so the count must stay at 1.
    h.tap({10, 10});
    EXPECT_EQ(b->taps, 1);
    int frames = 0;
    // The condition counts its own calls and first holds on the sixth.
    EXPECT_TRUE(h.stepUntil([&] { return ++frames > 5; }));
    // A condition that never holds makes stepUntil give up after half a second and return false.
    EXPECT_FALSE(h.stepUntil([] { return false; }, 0.5f));
}

} // namespace
