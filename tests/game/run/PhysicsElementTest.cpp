// A physics element on its own, outside any run: the sprite following the
// body, the position it reports, and switching its collisions off and on.
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Sprite.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXPhysicsElement.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class PhysicsElement : public ::testing::Test {
protected:
    void TearDown() override
    {
        eng::AutoreleasePool::current().drain();
        CMOXGameManager::purgeSharedGameManager();
    }
    b2Body* box(b2Vec2 at, float angle = 0)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        def.angle = angle;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(1, 1);
        body->CreateFixture(&shape, 1);
        body->CreateFixture(&shape, 1);
        return body;
    }
    b2World world{b2Vec2(0, -10)};
};

TEST_F(PhysicsElement, TheSpriteFollowsTheBodyUnlessToldNot)
{
    eng::RefPtr<eng::Sprite> sprite = eng::Sprite::create();
    b2Body* body = box(b2Vec2(2, 3), static_cast<float>(M_PI / 2));
    CMOXPhysicsElement* e = CMOXPhysicsElement::create(sprite.get(), body);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(reinterpret_cast<CMOXPhysicsElement*>(body->GetUserData().pointer), e);
    EXPECT_TRUE(body->IsBullet());
    e->updatePositions();
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 64);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 96);
    EXPECT_NEAR(sprite->getRotation(), -90, 1e-4);
    EXPECT_FLOAT_EQ(e->getPosition().x, 64);

    e->setCanUpdatePositions(false);
    body->SetTransform(b2Vec2(5, 5), 0);
    e->updatePositions();
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 64);
    EXPECT_FLOAT_EQ(e->getPosition().x, 160); // the body's, not the sprite's

    // Without a body the sprite's position; without either, the no-position value.
    e->destroyElement();
    EXPECT_EQ(e->getElementBody(), nullptr);
    EXPECT_EQ(world.GetBodyCount(), 0);
    EXPECT_EQ(e->getPosition().x, CMOXPhysicsElement::kNoPosition);
    e->setElementSprite(sprite.get());
    EXPECT_FLOAT_EQ(e->getPosition().x, 64);
}

TEST_F(PhysicsElement, CollisionsComeBackWithTheFilterTheyHadWhenSwitchedOff)
{
    b2Body* body = box(b2Vec2(0, 0));
    assignCategoryAndMaskToBody(body, CollisionCategory::Obstacle, 0xFFFF);
    CMOXPhysicsElement* e = CMOXPhysicsElement::create(nullptr, body);
    ASSERT_NE(e, nullptr);
    // A mask change made after the element was built is kept too.
    UpdateMaskBitForCollisionDisabling(body, 0x0060);
    e->setCollisionEnabled(false);
    e->DisableCollission(); // again: the kept filter is not overwritten
    EXPECT_FALSE(e->getCollisionEnabled());
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_EQ(f->GetFilterData().categoryBits, 1);
        EXPECT_EQ(f->GetFilterData().maskBits, 0);
    }
    e->setCollisionEnabled(true);
    e->EnableCollission();
    EXPECT_TRUE(e->getCollisionEnabled());
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_EQ(f->GetFilterData().categoryBits, CollisionCategory::Obstacle);
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFF9F);
    }
    // Without a body nothing changes.
    CMOXPhysicsElement* bare = CMOXPhysicsElement::create(nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    bare->DisableCollission();
    EXPECT_TRUE(bare->getCollisionEnabled());
}

} // namespace
