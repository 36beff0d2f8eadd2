/*
 * Checks what a sprite shows and where: its quad, its bounding box, the vertices it sends to a
 * renderer, and the frames an animation puts on it. The geometry tests read the quad straight from
 * the sprite, and the drawing test visits a small node tree with a recording renderer. Animation
 * is tested twice, once by setting the progress by hand and once through the director's frame
 * steps. Textures are blank because only positions and texture coordinates matter. They are held
 * by RefPtr, since the factories return bare pointers.
 */
#include "engine/scene/Sprite.h"

#include "SceneFixture.h"
#include "engine/scene/Animate.h"

#include <cmath>

using namespace eng;
using scenetest::RecordingRenderer;
using scenetest::SceneFixture;

namespace {

// The parameter w is the expected v coordinate, measured downwards from the top of the atlas.
void expectUv(const Vertex& v, float u, float w)
{
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, w);
}

TEST_F(SceneFixture, RotatedFrameMapsCornersToTheTurnedAtlasRegion)
{
    RefPtr<Texture2D> tex = blankTexture(64, 64);
    // Stored turned clockwise: 10 x 12 picture covering 12 x 10 atlas pixels at (2, 4).
    Sprite* s = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(tex, Rect(2, 4, 10, 12), true, Vec2(1, -2), Size(14, 16)));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(14, 16));
    const Vertex* q = s->getLocalQuad();
    // The trimmed picture sits at the offset from the centre of the original.
    EXPECT_EQ(q[0].pos, Vec2(3, 0));
    // The margins are (14 - 10) / 2 = 2 and (16 - 12) / 2 = 2. Adding the offset (1, -2) puts the
    // lower left corner at (3, 0), and the 10 x 12 picture ends at (13, 12).
    EXPECT_EQ(q[3].pos, Vec2(13, 12));
    // The turned frame swaps its sides in the atlas: the right edge is 2 + 12 = 14 and the bottom
    // edge is 4 + 10 = 14.
    const float l = 2 / 64.f, r = 14 / 64.f, t = 4 / 64.f, b = 14 / 64.f;
    expectUv(q[0], l, t); // picture bottom-left = atlas top-left
    expectUv(q[1], l, b);
    expectUv(q[2], r, t);
    expectUv(q[3], r, b);
}

TEST_F(SceneFixture, FlippedSpriteMirrorsPictureAndOffset)
{
    RefPtr<Texture2D> tex = blankTexture(64, 64);
    Sprite* s = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(tex, Rect(0, 0, 10, 12), false, Vec2(1, -2), Size(14, 16)));
    s->setFlipX(true);
    const Vertex* q = s->getLocalQuad();
    // Flipping mirrors the offset too: x = 2 - 1 = 1 instead of 2 + 1 = 3, while y stays 2 - 2 =
    // 0.
    EXPECT_EQ(q[0].pos, Vec2(1, 0));
    expectUv(q[0], 10 / 64.f, 12 / 64.f); // bottom-left shows the picture's bottom-right
    expectUv(q[3], 0, 0);
}

// The expected box is in the parent's coordinates, for a 20 x 10 sprite placed at (100, 50).
struct BoxCase {
    const char* name;
    Vec2 anchor;
    float scale;
    float rotation;
    Rect expect;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpriteBoundingBox : public SceneFixture, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(SpriteBoundingBox, FollowsAnchorScaleAndRotation)
{
    const BoxCase& c = GetParam();
    RefPtr<Texture2D> tex = blankTexture(20, 10);
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(100, 50);
    s->setAnchorPoint(c.anchor);
    s->setScale(c.scale);
    s->setRotation(c.rotation);
    const Rect bb = s->getBoundingBox();
    // A tolerance is needed because the quarter turn goes through floating-point trigonometry.
    EXPECT_NEAR(bb.origin.x, c.expect.origin.x, 1e-3);
    EXPECT_NEAR(bb.origin.y, c.expect.origin.y, 1e-3);
    EXPECT_NEAR(bb.size.width, c.expect.size.width, 1e-3);
    EXPECT_NEAR(bb.size.height, c.expect.size.height, 1e-3);
}

// Centred, the box starts at (100 - 10, 50 - 5). For the quarter turn the 40 x 20 scaled sprite
// becomes 20 x 40 around the same centre, so it starts at (100 - 10, 50 - 20) = (90, 30).
INSTANTIATE_TEST_SUITE_P(Cases, SpriteBoundingBox,
                         ::testing::Values(BoxCase{"centred", {0.5f, 0.5f}, 1, 0, {90, 45, 20, 10}},
                                           BoxCase{"cornerScaled", {0, 0}, 2, 0, {100, 50, 40, 20}},
                                           BoxCase{"quarterTurn", {0.5f, 0.5f}, 2, 90, {90, 30, 20, 40}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFixture, DrawnQuadCarriesWorldPositionAndCascadedTint)
{
    RefPtr<Texture2D> tex = blankTexture(20, 10);
    RefPtr<Node> parent = Node::create();
    parent->setPosition(10, 0);
    // Opacity reaches children only where the parent has cascading switched on; the drawn alpha of
    // 128 depends on this line.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(100, 50);
    s->setColor(Color3B(255, 0, 0));
    s->setAdditiveBlending(true);
    parent->addChild(s);
    RecordingRenderer r;
    parent->visit(r, AffineTransform::Identity, true);
    ASSERT_EQ(r.draws.size(), 1u);
    const auto& v = r.draws[0].vertices;
    // Parent 10 plus sprite 100 less half the width gives x = 100, and 50 - 5 gives y = 45.
    EXPECT_EQ(v[0].pos, Vec2(100, 45));
    EXPECT_EQ(v[3].pos, Vec2(120, 55));
    EXPECT_EQ(v[0].color, Color4B(255, 0, 0, 128));
    EXPECT_EQ(r.draws[0].blend, BlendMode::Additive);

    s->setVisible(false);
    // The recorder keeps adding to its list, so it must be emptied before checking that a hidden
    // sprite draws nothing.
    r.draws.clear();
    parent->visit(r, AffineTransform::Identity, true);
    EXPECT_TRUE(r.draws.empty());
}

TEST_F(SceneFixture, AnimateShowsEachFrameForItsShareOfTheTime)
{
    RefPtr<Texture2D> tex = blankTexture(64, 8);
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(SpriteFrame::createWithTexture(tex, Rect(float(8 * i), 0, 8, 8)));
    // This frame starts at x = 56, apart from the three animated ones, so its return after stop
    // cannot be mistaken for an animation frame.
    RefPtr<SpriteFrame> original = SpriteFrame::createWithTexture(tex, Rect(56, 0, 8, 8));
    RefPtr<Sprite> s = Sprite::createWithSpriteFrame(original);

    Animation* anim = Animation::createWithSpriteFrames(frames, 0.1f, 2);
    anim->setRestoreOriginalFrame(true);
    RefPtr<Animate> a = Animate::create(anim);
    // Three frames of 0.1 seconds, played twice.
    EXPECT_FLOAT_EQ(a->getDuration(), 0.6f);
    a->startWithTarget(s);
    // Progress over two loops of three frames.
    const std::pair<float, int> steps[] = {{0.0f, 0}, {0.1f, 0},  {0.17f, 1}, {0.34f, 2},
                                           {0.5f, 0}, {0.95f, 2}, {1.0f, 2}};
    // Progress times six gives the slot: 0.17 falls in slot 1, 0.5 opens the second loop at slot
    // 3, which is frame 0 again, and 0.95 is in slot 5. At exactly 1.0 the last frame must stay
    // instead of wrapping to the first.
    for (auto [t, idx] : steps) {
        a->update(t);
        EXPECT_TRUE(s->isFrameDisplayed(frames[std::size_t(idx)])) << "t=" << t;
    }
    a->stop();
    EXPECT_TRUE(s->isFrameDisplayed(original));
}

TEST_F(SceneFixture, AnimateRunsOnTheFrameClock)
{
    Scene* scene = runScene();
    RefPtr<Texture2D> tex = blankTexture(32, 8);
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back(SpriteFrame::createWithTexture(tex, Rect(float(8 * i), 0, 8, 8)));
    // The vector above holds bare pointers; these references keep the frames valid for the
    // comparisons made after several frame steps.
    std::vector<RefPtr<SpriteFrame>> keep(frames.begin(), frames.end());
    Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
    scene->addChild(s);
    s->runAction(Animate::create(Animation::createWithSpriteFrames(frames, 0.25f)));
    frame(0.25f); // the first step shows the start
    std::vector<int> shown;
    for (int f = 0; f < 5; ++f) {
        frame(0.25f);
        for (int i = 0; i < 4; ++i)
            if (s->isFrameDisplayed(frames[std::size_t(i)]))
                shown.push_back(i);
    }
    // After the starting step the elapsed times are 0.25, 0.5, 0.75, 1.0 and 1.25 seconds. The
    // action lasts one second, so the last frame stays on and the action is removed.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 3, 3}));
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

} // namespace

namespace {

TEST_F(SceneFixture, HighDensityPicturesAreSizedInPoints)
{
    Director::getInstance()->setContentScaleFactor(2);
    RefPtr<Texture2D> tex = blankTexture(64, 64);
    RefPtr<SpriteFrame> frame =
        SpriteFrame::createWithTexture(tex, Rect(8, 8, 20, 10), false, Vec2(2, 0), Size(24, 10));
    // Frames are created in pixels and read back in points, so at a scale of 2 each value is
    // halved.
    EXPECT_EQ(frame->getRect(), Rect(4, 4, 10, 5));
    EXPECT_EQ(frame->getOriginalSize(), Size(12, 5));
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(s->getContentSize(), Size(12, 5));
    EXPECT_EQ(s->getLocalQuad()[0].pos, Vec2(2, 0)); // offset 1 point + (12 - 10) / 2
    // Texture coordinates still come from pixels: the right edge is 8 + 20 = 28 of 64.
    EXPECT_FLOAT_EQ(s->getLocalQuad()[3].u, 28 / 64.f);
    Sprite* whole = Sprite::createWithTexture(tex);
    EXPECT_EQ(whole->getContentSize(), Size(32, 32));
    // The director is shared by all cases, so the scale is put back for those that follow.
    Director::getInstance()->setContentScaleFactor(1);
}

} // namespace
