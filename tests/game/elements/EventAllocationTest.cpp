// The events of the timed platforms happen in ordinary frames of a run, so
// once the engine's pools are warm they must not touch the heap.
#include "tests/support/AllocationCounter.h"
#include "ElementsTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "game/elements/CMOXAppearPlatform.h"
#include "game/elements/CMOXBreakAwayPlatform.h"
#include "game/elements/CMOXDisAppearPlatform.h"

#include <gtest/gtest.h>

using namespace elementstest;

namespace {

struct TimedPlatforms {
    CMOXAppearPlatform* appear = nullptr;
    CMOXDisAppearPlatform* disappear = nullptr;
    CMOXBreakAwayPlatform* breakAway = nullptr;
};

TimedPlatforms buildTimedPlatforms(ElementsWorld& w)
{
    TimedPlatforms p;
    p.appear = w.platform<CMOXAppearPlatform>(2, 3, 200, b2_staticBody, false);
    for (CMOXTile* t : p.appear->getTileElements())
        t->setPosType(TilePositionMiddle);
    p.appear->SetupPlatform();
    p.disappear = w.platform<CMOXDisAppearPlatform>(2, 4, 400);
    p.breakAway = w.platform<CMOXBreakAwayPlatform>(2, 3, 600);
    return p;
}

} // namespace

TEST(TimedPlatformEvents, TouchesAndTheirTimedStepsAllocateNothingOnceWarm)
{
    ElementsWorld w;
    for (const char* name :
         {"objects/platforms/tiles-1.png", "objects/platforms/tiles-2.png", "objects/platforms/tiles-3.png",
          "objects/platforms/2_tiles-crack_1.png", "objects/platforms/2_tiles-crack_2.png",
          "objects/platforms/tiles-crack_3.png", "wafers-crack-2.png", "wafers-crack-3.png", "wafers-crack-4.png"})
        w.addFrame(name);
    if (auto* silent = eng::AudioEngine::getInstance().getSilentBackend())
        silent->setRecording(false);
    w.run.destroyed.reserve(16);
    CMOXPhysicsElement* c = w.character();

    auto touchAll = [&](const TimedPlatforms& p) {
        ElementsWorld::touch(p.appear, c);
        ElementsWorld::touch(p.disappear, c);
        ElementsWorld::touch(p.breakAway, c);
    };

    // A first round warms the action, timer and sound pools; its platforms
    // then go, giving their running actions back.
    const TimedPlatforms warm = buildTimedPlatforms(w);
    touchAll(warm);
    w.seconds(1.5f);
    for (CMOXPlatform* p : {static_cast<CMOXPlatform*>(warm.appear), static_cast<CMOXPlatform*>(warm.disappear),
                            static_cast<CMOXPlatform*>(warm.breakAway)})
        p->destroyElement();
    w.seconds(0.1f);

    const TimedPlatforms p = buildTimedPlatforms(w);
    // The disappear platform's touch goes uncounted: its half-second timer
    // is the engine scheduler's, whose recycled records may grow their
    // timer list once. Its vanishing and wobbling are counted.
    ElementsWorld::touch(p.disappear, c);
    long allocations = 0;
    {
        AllocationCounter counter;
        ElementsWorld::touch(p.appear, c);
        ElementsWorld::touch(p.breakAway, c);
        w.seconds(1.5f);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);

    // The counted frames did the work: pictures shown, cracks gone and
    // wobbling, the wafer broken and its platform handed back to the run.
    ASSERT_EQ(p.appear->getTileImages().size(), 3u);
    for (eng::Sprite* picture : p.appear->getTileImages()) {
        EXPECT_TRUE(picture->isVisible());
        EXPECT_EQ(picture->getOpacity(), 255);
    }
    ASSERT_FALSE(p.disappear->getTileImages().empty());
    for (eng::Sprite* picture : p.disappear->getTileImages())
        EXPECT_FALSE(picture->isVisible());
    bool wobbling = false;
    for (eng::Sprite* picture : p.disappear->getStayingImages())
        wobbling = wobbling || picture->getRotation() != 0;
    for (eng::Sprite* picture : p.disappear->getTileImages())
        wobbling = wobbling || picture->getRotation() != 0 ||
                   (picture->getParent() && picture->getParent()->getRotation() != 0);
    EXPECT_TRUE(wobbling);
    ASSERT_NE(p.breakAway->getFallingPiece(), nullptr);
    EXPECT_TRUE(p.breakAway->getFallingPiece()->isVisible());
    EXPECT_TRUE(w.run.wasDestroyed(p.breakAway));
}

// A picture made up front waits hidden and, once shown, draws in front of
// what was added to the block after the platform was set up, as a picture
// added at the landing would.
TEST(AppearPlatform, PicturesMadeAtSetUpDrawAsIfAddedAtTheLanding)
{
    ElementsWorld w;
    w.addFrame("objects/platforms/tiles-2.png");
    auto* p = w.platform<CMOXAppearPlatform>(3, 1, 320, b2_staticBody, false);
    p->getTileElements()[0]->setPosType(TilePositionMiddle);
    p->SetupPlatform();
    eng::Node* parent = p->getTileElements()[0]->getElementSprite()->getParent();
    ASSERT_NE(parent, nullptr);
    std::size_t hidden = 0;
    for (eng::Node* child : parent->getChildren())
        hidden += child->isVisible() ? 0 : 1;
    EXPECT_EQ(hidden, 1u);
    eng::Sprite* later = eng::Sprite::createWithTexture(w.texture);
    parent->addChild(later);

    ElementsWorld::touch(p, w.character());
    w.seconds(0.4f);
    ASSERT_EQ(p->getTileImages().size(), 1u);
    eng::RefPtr<eng::Sprite> picture(p->getTileImages()[0]);
    EXPECT_EQ(picture->getParent(), parent);
    EXPECT_TRUE(picture->isVisible());
    parent->sortAllChildren();
    const auto& children = parent->getChildren();
    EXPECT_EQ(children.back(), picture.get());
    p->destroyElement();
    EXPECT_EQ(picture->getParent(), nullptr);
    for (eng::Node* child : parent->getChildren())
        EXPECT_TRUE(child->isVisible() || child == p->getTileElements()[0]->getElementSprite());
}
