// Collectables and boosters picked up by the character: what each reports,
// what a second touch does, and how an attracted cookie goes.
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "game/items/CMOXCollectableItem.h"
#include "game/items/CMOXItemBooster.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/run/CMOXRunTally.h"
#include "tests/game/items/ItemsTestSupport.h"

#include <gtest/gtest.h>

using itemstest::ItemsRun;
using itemstest::RecordingRun;
using itemstest::Redirect;

TEST(Collectables, ASecondTouchDoesNothingButTheSoundsAndTheDollarPack)
{
    ItemsRun r;
    ASSERT_TRUE(r.ready());
    CMOXBlockLayer* layer = r.run->getBlockLayer();
    CMOXRunTally::shared().reset();
    const int powerupsBefore = CMOXMissionManager::sharedManager()->getTotalCollectedPowerup();
    RecordingRun record;
    auto touch = [&](CMOXCollectableItem* item) {
        item->setCollidedElement(r.character());
        return item->Collided();
    };
    const eng::Vec2 at = layer->convertToNodeSpace({384, 600});

    CMOXIceCube* ice = CMOXIceCube::create(at);
    ASSERT_NE(ice, nullptr);
    {
        Redirect redirect(ice, &record);
        EXPECT_TRUE(touch(ice));
        EXPECT_FALSE(touch(ice));
        ASSERT_EQ(record.freezes.size(), 1u); // frozen once, for the level-0 time
        EXPECT_FLOAT_EQ(record.freezes[0], 4);
    }
    ice->destroyElement();

    CMOXSuperman* superman = CMOXSuperman::create(at);
    ASSERT_NE(superman, nullptr);
    {
        Redirect redirect(superman, &record);
        EXPECT_TRUE(touch(superman));
        EXPECT_FALSE(touch(superman));
        EXPECT_EQ(record.superman, 1);
    }
    superman->destroyElement();
    // Each booster picked up counts once, whatever it did to the run.
    EXPECT_EQ(record.items, 2);
    EXPECT_EQ(CMOXMissionManager::sharedManager()->getTotalCollectedPowerup() - powerupsBefore, 2);
    EXPECT_EQ(CMOXRunTally::shared().getBoosters(ItemIceCube), 1);
    EXPECT_EQ(CMOXRunTally::shared().getBoosters(ItemSuperman), 1);

    CMOXUSDollar* dollar = CMOXUSDollar::create(at);
    ASSERT_NE(dollar, nullptr);
    {
        Redirect redirect(dollar, &record);
        EXPECT_FALSE(touch(dollar));
        EXPECT_FALSE(touch(dollar));
        EXPECT_EQ(record.dollars, 2); // every touch pays out
        EXPECT_EQ(CMOXRunTally::shared().getBoosters(ItemUSDollar), 1);
    }
    dollar->destroyElement();
}

TEST(Collectables, AnAttractedCookieGoesAtOnceAndARestingOneAfterItsCrumbs)
{
    ItemsRun r;
    ASSERT_TRUE(r.ready());
    CMOXBlockLayer* layer = r.run->getBlockLayer();
    RecordingRun record;
    for (bool attracted : {true, false}) {
        SCOPED_TRACE(attracted ? "attracted" : "resting");
        // Held the way the spawner's list holds it while frames go by.
        eng::RefPtr<CMOXCoin> cookie = CMOXCoin::create(layer->convertToNodeSpace({384, 600}));
        ASSERT_NE(cookie, nullptr);
        layer->addChild(cookie->getElementSprite(), CMOXBlockLayer::ItemZOrder);
        Redirect redirect(cookie.get(), &record);
        record.destroyed.clear();
        if (attracted)
            cookie->MoveToBody(nullptr, r.character());
        EXPECT_EQ(cookie->getElementBody()->GetType(), attracted ? b2_dynamicBody : b2_staticBody);
        const eng::Texture2D* whole = cookie->getElementSprite()->getTexture();
        cookie->setCollidedElement(r.character());
        EXPECT_FALSE(cookie->Collided());
        // The bitten cookie shows only where it rested.
        EXPECT_EQ(cookie->getElementSprite()->getTexture() != whole, !attracted);
        EXPECT_EQ(record.cookies, attracted ? 1 : 2);
        EXPECT_EQ(record.destroyed.size(), attracted ? 1u : 0u);
        // A second touch counts nothing more.
        EXPECT_FALSE(cookie->Collided());
        EXPECT_EQ(record.cookies, attracted ? 1 : 2);
        if (!attracted) {
            r.harness->stepSeconds(0.3f);
            EXPECT_EQ(record.destroyed.size(), 1u); // after the 0.2 s fade
        }
        cookie->destroyElement();
    }
}
