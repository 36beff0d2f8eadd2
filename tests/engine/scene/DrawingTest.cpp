// Scene nodes drawn by the off-screen SDL backend, checked by pixel colour.
#include "SceneFixture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace eng;
using scenetest::SceneFixture;

namespace {

// Draws real pixels instead of recording draw calls. Frame and design resolution are both 200 by
// 200, so one point is one pixel and tests can give positions in points. Tests hang nodes under
// root, call draw() and read the image through at(), which turns a y measured upwards into a row
// counted from the top: y 130 is row 70.
class DrawingTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        Director* d = Director::getInstance();
        d->setFrameSize(200, 200);
        d->setDesignResolutionSize(200, 200, ResolutionPolicy::ExactFit);
        renderer = SdlRenderer::createOffscreen(200, 200);
        ASSERT_NE(renderer, nullptr);
        d->setRenderer(renderer.get());
        root = Node::create();
    }
    void TearDown() override
    {
        // The Director was given a bare pointer, so it must let go before renderer.reset()
        // destroys the object. The nodes are released while the renderer still exists.
        Director::getInstance()->setRenderer(nullptr);
        root = nullptr;
        renderer.reset();
        SceneFixture::TearDown();
    }
    PixelImage draw()
    {
        // The view transform is set afresh for each picture, before the frame begins. The frame is
        // cleared to opaque black, so a point that nothing covers reads (0, 0, 0, 255).
        renderer->setViewTransform(Director::getInstance()->getViewTransform());
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        root->visit(*renderer, AffineTransform::Identity, true);
        return renderer->readFrame();
    }
    // Colour at a point (y up).
    static Color4B at(const PixelImage& img, float x, float y) { return img.at(int(x), int(200 - y)); }

    std::unique_ptr<SdlRenderer> renderer;
    RefPtr<Node> root;
};

TEST_F(DrawingTest, RotatedFrameIsDrawnUpright)
{
    // A 10 x 20 picture, red on top and blue below, stored turned clockwise in
    // a 20 x 10 atlas: its top edge is the atlas's right side.
    std::vector<std::uint8_t> px(20 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // Four bytes per pixel, rows one after another: the right half, x from 10, is red and
            // the left half blue.
            std::uint8_t* p = &px[std::size_t(y * 20 + x) * 4];
            p[0] = x >= 10 ? 255 : 0;
            p[2] = x >= 10 ? 0 : 255;
            p[1] = 0;
            p[3] = 255;
        }
    RefPtr<Texture2D> atlas = Texture2D::createWithPixels(20, 10, px);
    // The rect gives the upright size, 10 by 20, although the picture takes up 20 by 10 in the
    // atlas; the true flag marks it as turned.
    Sprite* s = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(atlas, Rect(0, 0, 10, 20), true, Vec2::Zero, Size(10, 20)));
    s->setScale(4);
    s->setPosition(100, 100);
    root->addChild(s);
    PixelImage img = draw();
    // At scale 4 the sprite is 80 points high, 60..140, so 130 lies in its red upper half and 70
    // in its blue lower half.
    EXPECT_EQ(at(img, 100, 130), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(img, 100, 70), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(img, 125, 100), Color4B(0, 0, 0, 255)); // 40 points wide: 80..120
}

TEST_F(DrawingTest, ProgressBarShowsOnlyItsFilledPart)
{
    writePng("bar.png", 20, 100, [](int, int) { return Color4B(0, 255, 0, 255); });
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    ASSERT_NE(bar, nullptr);
    // The bar fills from its bottom edge and only its height changes. At 30 percent of 100 points,
    // placed at y 50, it covers 50..80: 75 is inside and 85 is not.
    bar->setMidpoint(Vec2(0.5f, 0));
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPercentage(30);
    bar->setAnchorPoint(Vec2::Zero);
    bar->setPosition(50, 50);
    root->addChild(bar);
    PixelImage img = draw();
    EXPECT_EQ(at(img, 60, 60), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(img, 60, 75), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(img, 60, 85), Color4B(0, 0, 0, 255));
}

TEST_F(DrawingTest, VeilDrawnIntoARenderTextureKeepsItsHole)
{
    RefPtr<RenderTexture> rt = RenderTexture::create(200, 200);
    ASSERT_NE(rt, nullptr);
    // Nothing is drawn between begin and end; the pair just fills the texture with opaque black,
    // which eraseCircle then cuts into.
    rt->beginWithClear(0, 0, 0, 1);
    rt->end();
    rt->eraseCircle(Vec2(100, 100), 30);
    rt->getSprite()->setOpacity(180);
    rt->setPosition(100, 100);
    writePng("bg.png", 200, 200, [](int, int) { return Color4B(255, 255, 255, 255); });
    Sprite* bg = Sprite::create("bg.png");
    bg->setPosition(100, 100);
    // The white background goes in first so that the veil is blended over it.
    root->addChild(bg);
    root->addChild(rt);
    PixelImage img = draw();
    EXPECT_EQ(at(img, 100, 100), Color4B(255, 255, 255, 255)); // the hole
    const Color4B dark = at(img, 20, 20);
    EXPECT_NEAR(dark.r, 255 - 180, 2); // white under black at 180/255
}

} // namespace
