#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXContactListener.h"

#include <gtest/gtest.h>
#include <vector>

TEST(RandomNumber, EmptyRangesAndNoImmediateRepeats)
{
    eng::Clock::setFixed(1772445600);
    eng::Random48::shared().srand48(3);
    EXPECT_EQ(getRandomNumber(5, 5), 5);
    EXPECT_EQ(getRandomNumber(7, 3), 7);
    int last = getRandomNumber(1, 4);
    int repeats = 0;
    for (int i = 0; i < 500; ++i) {
        int r = getRandomNumber(1, 4);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 4);
        repeats += r == last;
        last = r;
    }
    EXPECT_LE(repeats, 2); // only when seven draws in a row hit the previous one
    // The same seed, clock and previous result give the same number; the
    // clock takes part in every reseed, so another second gives another one.
    auto draw = [] {
        eng::Random48::shared().srand48(3);
        getRandomNumber(2000, 3000); // the same previous result each time
        return getRandomNumber(0, 1000);
    };
    const int a = draw();
    EXPECT_EQ(draw(), a);
    eng::Clock::setFixed(1772445601);
    EXPECT_NE(draw(), a);
    eng::Clock::clearFixed();
}

TEST(RandomNumber, TwoValuesAlternateAndTheSameSeedRepeatsTheSequence)
{
    eng::Clock::setFixed(1772445600);
    auto sequence = [] {
        eng::Random48::shared().srand48(11);
        // A draw outside the range below leaves the same previous result
        // whatever came before.
        getRandomNumber(100, 200);
        std::vector<int> out;
        for (int i = 0; i < 40; ++i)
            out.push_back(getRandomNumber(0, 1));
        return out;
    };
    const std::vector<int> first = sequence();
    EXPECT_EQ(sequence(), first);
    int repeats = 0;
    for (std::size_t i = 1; i < first.size(); ++i)
        repeats += first[i] == first[i - 1];
    // A repeat needs seven draws in a row on the previous value: 1 in 128.
    EXPECT_LE(repeats, 2);
    eng::Clock::clearFixed();
}

TEST(CollisionFilters, MasksChangeOnEveryFixture)
{
    b2World world(b2Vec2(0, -10));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1, 1);
    body->CreateFixture(&box, 1);
    body->CreateFixture(&box, 1);
    assignCategoryAndMaskToBody(body, CollisionCategory::Obstacle, 0xFFFF);
    UpdateMaskBitForCollisionDisabling(body, 0x0060);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_EQ(f->GetFilterData().categoryBits, CollisionCategory::Obstacle);
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFF9F);
    }
    UpdateMaskBitForCollisionEnabling(body, 0x0040);
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, 0xFFDF);
    disableCollisionForBody(body);
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 1);
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, 0);
    b2AABB aabb = getAABBForBody(body);
    EXPECT_FLOAT_EQ(aabb.lowerBound.x, -1 - b2_polygonRadius);
    EXPECT_FLOAT_EQ(aabb.upperBound.y, 1 + b2_polygonRadius);
}

TEST(ContactRecords, OnePerPairInEitherOrder)
{
    auto* a = reinterpret_cast<CMOXPhysicsElement*>(0x10);
    auto* b = reinterpret_cast<CMOXPhysicsElement*>(0x20);
    MyContact ab{a, b, 1, {0, 0}}, ba{b, a, 2, {0, 0}}, aa{a, a, 3, {0, 0}};
    EXPECT_TRUE(ab.samePair(ba));
    EXPECT_FALSE(ab.samePair(aa));
}
