// The block layer as host of items and hazards: the dollar pack's shower,
// bombs faded away, the pogo stick's hiding of obstacles, and a run started
// over one still on screen.
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXSlowDownBomb.h"
#include "game/elements/CMOXTrap.h"
#include "game/items/CMOXCollectableItem.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "tests/game/items/ItemsTestSupport.h"

#include <gtest/gtest.h>

using itemstest::ItemsRun;

TEST(BlockLayerItems, TheShowerDropsEighteenCookiesOrLasagnasAcrossTheScreen)
{
    for (EGameModes mode : {GameModeArcade, GameModeEndless}) {
        SCOPED_TRACE(mode == GameModeArcade ? "arcade" : "endless");
        ItemsRun r(mode);
        ASSERT_TRUE(r.ready());
        CMOXBlockLayer* layer = r.run->getBlockLayer();
        const eng::Size screen = eng::Director::getInstance()->getVisibleSize();
        // Starts from an empty list, so the count of 18 below covers this shower alone.
        layer->getFallingCoins().clear();
        r.run->ShowFallingCoins();
        auto& items = layer->getFallingCoins();
        ASSERT_EQ(items.size(), 18u);
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto* item = static_cast<CMOXCollectableItem*>(items[i]);
            EXPECT_EQ(item->IsCoin(), mode == GameModeArcade);
            EXPECT_EQ(item->IsLasagna(), mode == GameModeEndless);
            // The falling flag belongs to the concrete class, so the cast follows the game mode:
            // coins in arcade, lasagnas in endless.
            const bool falling = mode == GameModeArcade ? static_cast<CMOXCoin*>(item)->getIsFallingCoin()
                                                        : static_cast<CMOXLasagna*>(item)->getIsFallingLasagna();
            EXPECT_TRUE(falling);
            b2Body* body = item->getElementBody();
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->GetType(), b2_dynamicBody);
            // A quarter of normal gravity makes the items drop slowly, and the mask on the next
            // check lets them pass through platforms and meet just the character.
            EXPECT_FLOAT_EQ(body->GetGravityScale(), 0.25f);
            EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, CollisionCategory::Character);
            // The sprite's position is relative to the layer, so it is converted to world space
            // before being compared with the screen.
            const eng::Vec2 world = layer->convertToWorldSpace(item->getElementSprite()->getPosition());
            // Nine columns stand at tenths of the screen width. Item 0 is at 1/10, item 8 at 9/10,
            // and item 9 starts again at 1/10, so the 18 items cross the screen twice.
            EXPECT_NEAR(world.x, float(i % 9 + 1) * screen.width / 10, 0.01f);
            // Item i starts 200 * i points above the top edge plus an offset of up to 600. Item 17
            // is thus 3400 to 4000 points up. The 0.01 allows for rounding in the conversion.
            EXPECT_GE(world.y, screen.height + 200.0f * float(i) - 0.01f);
            EXPECT_LE(world.y, screen.height + 200.0f * float(i) + 600.01f);
        }
    }
}

TEST(BlockLayerItems, BombsFadeAwayAndObstaclesHideDuringThePogoStick)
{
    ItemsRun r;
    ASSERT_TRUE(r.ready());
    CMOXBlockLayer* layer = r.run->getBlockLayer();
    CMOXItemSpawningHandler* spawner = layer->getItemSpawner();
    ASSERT_NE(spawner, nullptr);

    layer->getBombs().clear();
    for (float x : {200.0f, 500.0f}) {
        CMOXSlowDownBomb* bomb = CMOXSlowDownBomb::create(layer->convertToNodeSpace({x, 300}));
        ASSERT_NE(bomb, nullptr);
        // A bomb is registered twice: its sprite as a child of the layer and the bomb itself in
        // the list that is expected to empty once the fade is over.
        layer->addChild(bomb->getElementSprite(), CMOXBlockLayer::BombZOrder);
        layer->getBombs().pushBack(bomb);
    }
    layer->MoveAllBombsOffScreen();
    r.harness->stepSeconds(0.5f);
    EXPECT_TRUE(layer->getBombs().empty());

    CMOXTrap* trap = CMOXTrap::create(layer->convertToNodeSpace({384, 300}));
    ASSERT_NE(trap, nullptr);
    layer->AddObstacle(trap);
    // The trap also has to join the spawner's list of enemies and obstacles, besides being added
    // to the layer, before the blocks are hidden.
    spawner->getEnemiesAndObstacles().pushBack(trap);
    layer->MoveAllBlocksOffTheScreen();
    EXPECT_TRUE(spawner->getCanMoveBlocksOffTheScreen());
    // Hiding takes effect at once, without a step of the harness. Collisions go off along with the
    // picture, so nothing can run into an unseen trap, and both come back together.
    EXPECT_FALSE(trap->getElementSprite()->isVisible());
    EXPECT_FALSE(trap->getCollisionEnabled());
    layer->MoveAllBlocksOffInsideScreen();
    EXPECT_FALSE(spawner->getCanMoveBlocksOffTheScreen());
    EXPECT_TRUE(trap->getElementSprite()->isVisible());
    EXPECT_TRUE(trap->getCollisionEnabled());
}

TEST(BlockLayerItems, ARunStartedOverOneOnScreenLeavesNoneOfItsItemsInTheWorld)
{
    // The old run's level still plays while the new scene fades in; what it
    // makes then lands in the new run's world and must go with the old level.
    ItemsRun r;
    ASSERT_TRUE(r.ready());
    // The pointer is kept because the manager's current layer changes with loadGame(). It must not
    // be used after the three seconds below, when the first run has gone.
    CMOXGameLayer* first = r.run;
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->loadGame();
    CMOXGameLayer* second = m->getGameLayer();
    ASSERT_NE(second, first);
    first->getBlockLayer()->ShowFallingCoins(first);
    ASSERT_EQ(first->getBlockLayer()->getFallingCoins().size(), 18u);
    r.harness->stepSeconds(3); // the first run is gone by now
    // Walks all bodies in the new world. Those without user data are skipped; any other must
    // belong to an element that still names this very body as its own, which a body left behind by
    // the old run would not satisfy.
    for (b2Body* b = second->getPhysicsWorld()->GetBodyList(); b; b = b->GetNext())
        if (auto* e = reinterpret_cast<CMOXPhysicsElement*>(b->GetUserData().pointer)) {
            EXPECT_EQ(e->getElementBody(), b);
        }
}
