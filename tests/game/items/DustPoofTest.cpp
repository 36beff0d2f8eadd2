// The dust poof under a turning character: where it shows, that it goes at
// the end of its four frames, and that turns reuse the poofs made with the run.
#include "engine/scene/Sprite.h"
#include "game/items/CMOXDustPoof.h"
#include "game/level/CMOXBlockLayer.h"
#include "tests/game/items/ItemsTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

using itemstest::ItemsRun;

namespace {

// The poof sprites on the block layer.
std::vector<eng::Sprite*> poofsShown(CMOXGameLayer* run)
{
    std::vector<eng::Sprite*> out;
    for (eng::Node* child : run->getBlockLayer()->getChildren())
        if (child->getZOrder() == CMOXDustPoof::kZOrder)
            out.push_back(static_cast<eng::Sprite*>(child));
    return out;
}

} // namespace

TEST(DustPoof, ShowsBehindTheCharacterAndGoesAfterItsFrames)
{
    ItemsRun r;
    ASSERT_TRUE(r.ready());
    eng::Sprite* body = r.character()->getElementSprite();
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        body->setFlipX(mirrored);
        r.run->CharacterDidTurn();
        const auto shown = poofsShown(r.run);
        ASSERT_EQ(shown.size(), 1u);
        const eng::Vec2 p = body->getPosition();
        const eng::Size box = body->getBoundingBox().size;
        EXPECT_FLOAT_EQ(shown[0]->getPositionX(), p.x + (mirrored ? 0.1f : -0.1f) * box.width);
        EXPECT_FLOAT_EQ(shown[0]->getPositionY(), p.y - 0.1f * box.height);
        EXPECT_EQ(shown[0]->isFlipX(), mirrored);
        // Four frames of 0.08 s, then gone.
        r.harness->stepSeconds(0.4f);
        EXPECT_TRUE(poofsShown(r.run).empty());
    }
}

TEST(DustPoof, TurnsReuseThePoofsOfTheRun)
{
    ItemsRun r;
    ASSERT_TRUE(r.ready());
    for (int i = 0; i < 8; ++i) // every poof once, and more than there are
        r.run->CharacterDidTurn();
    r.harness->stepSeconds(0.5f);
    long allocations = 0;
    for (int i = 0; i < 20; ++i) {
        {
            AllocationCounter counter;
            r.run->CharacterDidTurn();
            allocations += counter.count();
        }
        r.harness->stepSeconds(0.05f);
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_LE(poofsShown(r.run).size(), 6u);
}
