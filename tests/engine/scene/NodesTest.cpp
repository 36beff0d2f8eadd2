/*
 * Checks the geometry that scene nodes hand to the renderer, mostly without drawing pixels: a
 * RecordingRenderer keeps the draw calls so that positions, texture coordinates and colours can be
 * compared as numbers. Parallax nodes are checked by where their children land, progress timers by
 * the shape they cut from their sprite. The render texture is the exception, as its own pixels are
 * read back before its draw call is checked.
 */
#include "SceneFixture.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace eng;
using scenetest::RecordingRenderer;
using scenetest::SceneFixture;

namespace {

TEST_F(SceneFixture, ParallaxChildrenLandAtOffsetPlusRatioTimesPosition)
{
    RefPtr<ParallaxNode> p = ParallaxNode::create();
    Node* slow = Node::create();
    Node* still = Node::create();
    p->addChild(slow, 1, Vec2(0, 0.5f), Vec2(10, 20));
    p->addChild(still, 2, Vec2(0, 0), Vec2(0, 0));
    Node* plain = Node::create();
    plain->setPosition(5, 5);
    p->addChild(plain); // no ratio: an ordinary child
    p->setPosition(0, -100);
    RecordingRenderer r;
    // Visiting also places the children. For slow, y is 20 + 0.5 * -100 = -30, and x stays at 10
    // because its ratio is 0. The result is in the parent's space, so the node's own position has
    // to be cancelled out of the child's.
    p->visit(r, AffineTransform::Identity, true);
    // In the parallax node's parent space.
    EXPECT_EQ(p->convertToWorldSpace(slow->getPosition()), Vec2(10, -30));
    EXPECT_EQ(p->convertToWorldSpace(still->getPosition()), Vec2(0, 0));
    EXPECT_EQ(plain->getPosition(), Vec2(5, 5));

    p->setOffset(slow, Vec2(10, 120));
    p->setPosition(0, -300);
    // Places the children without a draw: 120 + 0.5 * -300 = -30, the same spot as before.
    p->updateChildPositions();
    EXPECT_EQ(p->convertToWorldSpace(slow->getPosition()), Vec2(10, -30));
    // The increment adds to the stored offset: 120 - 40 = 80, and 80 - 150 = -70.
    p->incrementOffset(Vec2(0, -40), slow);
    p->updateChildPositions();
    EXPECT_EQ(p->convertToWorldSpace(slow->getPosition()), Vec2(10, -70));
    p->removeChild(slow);
    Vec2 ratio;
    // Removing the child drops its ratio and offset too, so the lookup fails.
    EXPECT_FALSE(p->getRatio(slow, ratio));
}

// A 40 by 100 bar that fills upwards unless a test changes it. The anchor at zero and the identity
// transform make the recorded vertices run from (0, 0) to (40, 100).
class ProgressBar : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        tex = blankTexture(40, 100);
        bar = ProgressTimer::create(Sprite::createWithTexture(tex));
        bar->setType(ProgressTimer::Type::Bar);
        bar->setMidpoint(Vec2(0.5f, 0));
        bar->setBarChangeRate(Vec2(0, 1));
        bar->setAnchorPoint(Vec2::Zero);
    }
    // Returns the vertices of the first draw call, or an empty list when nothing was drawn, which
    // is how an empty bar shows itself.
    std::vector<Vertex> drawAt(float percent)
    {
        bar->setPercentage(percent);
        RecordingRenderer r;
        bar->visit(r, AffineTransform::Identity, true);
        return r.draws.empty() ? std::vector<Vertex>{} : r.draws[0].vertices;
    }
    RefPtr<Texture2D> tex;
    RefPtr<ProgressTimer> bar;
};

TEST_F(ProgressBar, DrawsOnlyTheFilledPartFromTheMidpoint)
{
    auto full = drawAt(100);
    ASSERT_EQ(full.size(), 4u);
    EXPECT_EQ(full[3].pos, Vec2(40, 100));

    auto quarter = drawAt(25);
    ASSERT_EQ(quarter.size(), 4u);
    // Vertex 0 is the bottom-left corner of the quad and vertex 3 the top-right.
    EXPECT_EQ(quarter[0].pos, Vec2(0, 0));
    EXPECT_EQ(quarter[3].pos, Vec2(40, 25));
    // The texture is clipped with the quad: the bottom quarter of the image (v runs down).
    EXPECT_FLOAT_EQ(quarter[0].v, 1.0f);
    EXPECT_FLOAT_EQ(quarter[3].v, 0.75f);
    EXPECT_FLOAT_EQ(quarter[3].u, 1.0f);

    EXPECT_TRUE(drawAt(0).empty());
    EXPECT_EQ(drawAt(250)[3].pos, Vec2(40, 100)); // clamped
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
}

TEST_F(ProgressBar, HorizontalBarGrowsFromTheCentre)
{
    bar->setMidpoint(Vec2(0.5f, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    auto half = drawAt(50);
    ASSERT_EQ(half.size(), 4u);
    // Half of 40 is 20 points, spread evenly about x 20, so the bar spans 10..30 at full height.
    EXPECT_EQ(half[0].pos, Vec2(10, 0));
    EXPECT_EQ(half[3].pos, Vec2(30, 100));
}

TEST_F(ProgressBar, RadialSweepsClockwiseFromTwelveOClock)
{
    bar->setType(ProgressTimer::Type::Radial);
    bar->setMidpoint(Vec2(0.5f, 0.5f));
    auto quarter = drawAt(25);
    // The centre, the top middle, the top right corner, then the right middle.
    ASSERT_EQ(quarter.size(), 6u);
    EXPECT_EQ(quarter[0].pos, Vec2(20, 50));
    EXPECT_EQ(quarter[1].pos, Vec2(20, 100));
    EXPECT_EQ(quarter[2].pos, Vec2(40, 100));
    EXPECT_NEAR(quarter[5].pos.x, 40, 1e-3);
    EXPECT_NEAR(quarter[5].pos.y, 50, 1e-3);
    EXPECT_NEAR(quarter[5].u, 1.0f, 1e-5);
    EXPECT_NEAR(quarter[5].v, 0.5f, 1e-5);

    auto half = drawAt(50);
    ASSERT_EQ(half.size(), 9u);
    EXPECT_NEAR(half[8].pos.x, 20, 1e-3);
    EXPECT_NEAR(half[8].pos.y, 0, 1e-3);

    auto full = drawAt(100);
    ASSERT_EQ(full.size(), 15u); // around all four corners and back to the top
    EXPECT_NEAR(full[14].pos.x, 20, 1e-3);
    EXPECT_NEAR(full[14].pos.y, 100, 1e-3);
    EXPECT_TRUE(drawAt(0).empty());
}

TEST_F(ProgressBar, ProgressToMovesThePercentageOverTime)
{
    Scene* scene = runScene();
    scene->addChild(bar);
    bar->setPercentage(100);
    bar->runAction(ProgressTo::create(1.0f, 0));
    // Three frames of 0.25 s bring the one-second action only to its middle, since the first of
    // them counts as time zero. Three more reach 1.25 s, past the end, and the value rests at 0.
    for (int i = 0; i < 3; ++i)
        frame(0.25f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
    for (int i = 0; i < 3; ++i)
        frame(0.25f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
}

TEST_F(SceneFixture, RenderTextureVeilHasAClearRoundHole)
{
    RefPtr<RenderTexture> rt = RenderTexture::create(100, 80);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getSprite()->getBoundingBox().size, Size(100, 80));
    rt->clear(0, 0, 0, 1);
    rt->eraseCircle(Vec2(50, 40), 20); // points from the bottom-left
    const float s = rt->getPixelScale();
    // Takes points from the bottom-left and turns them into pixels: y is flipped against the
    // height of 80, then both are scaled.
    auto at = [&](float x, float y) { return rt->pixelAt(int(x * s), int((80 - y) * s)); };
    EXPECT_EQ(at(50, 40).a, 0);
    // The samples lie at 18 and 23 points from the centre, clear of the edge at radius 20, where a
    // pixel may be only partly erased.
    EXPECT_EQ(at(50 + 18, 40).a, 0);
    EXPECT_EQ(at(50, 40 + 23).a, 255);
    EXPECT_EQ(at(5, 5), Color4B(0, 0, 0, 255));
    rt->getSprite()->setOpacity(180);
    RecordingRenderer r;
    rt->visit(r, AffineTransform::Identity, true);
    ASSERT_EQ(r.draws.size(), 1u);
    EXPECT_EQ(r.draws[0].texture, rt->getTexture());
    // The sprite's opacity travels in the vertex colour; the texture's own pixels stay as they
    // were.
    EXPECT_EQ(r.draws[0].vertices[0].color.a, 180);

    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

} // namespace
