// Platforms meeting the real character.
#include "ElementsTestSupport.h"
#include "engine/base/Log.h"
#include "game/elements/CMOXConveyerBeltPlatform.h"
#include "game/elements/CMOXMovablePlatform.h"
#include "tests/game/character/CharacterTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace elementstest;

namespace {

using Mungo = chartest::InWorld<CMOXMungoCharacter>;

// Gives each test a real character with a physics body inside the ElementsWorld. TearDown runs
// before the members are destroyed, so the character is released while the world that holds its
// body still exists. The log capture is declared before the world and is therefore destroyed after
// it.
class WithCharacter : public ::testing::Test {
protected:
    void SetUp() override
    {
        character = new Mungo(w.world.get(), &w.run);
        ASSERT_TRUE(
            character->initWithSpriteAndBody(eng::Sprite::create(), chartest::makeCharacterBody(*w.world, {12, 12})));
    }
    void TearDown() override
    {
        if (character)
            character->release();
    }
    eng::LogCapture quiet; // no character sheets here
    ElementsWorld w;
    Mungo* character = nullptr;
};

TEST_F(WithCharacter, BeltsCarryTheStandingCharacterTheirWayAtTheirSpeed)
{
    w.write("Gadgets.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Sneakers3</key><dict>
<key>Level1</key><dict><key>value</key><string>20</string></dict>
</dict></dict></plist>)");
    struct Case {
        bool turbo;
        int direction;
        bool sneakers;
        float speed; // points per second
    };
    // The sneakers' value of 20 takes 20 percent off the belt's speed: 50 * 0.8 = 40 for the plain
    // belt and 85 * 0.8 = 68 for the turbo belt.
    for (const Case& c :
         {Case{false, 1, false, 50}, Case{true, -1, false, 85}, Case{false, -1, true, 40}, Case{true, 1, true, 68}}) {
        SCOPED_TRACE(testing::Message() << (c.turbo ? "turbo " : "plain ") << c.direction
                                        << (c.sneakers ? " with Sneakers3" : ""));
        // The store keeps its values from one pass to the next, so a case without sneakers has to
        // empty the slot with -1.
        eng::UserDefault::getInstance().setIntegerForKey("kGadget1", c.sneakers ? GadgetSneakers3 : -1);
        eng::UserDefault::getInstance().setIntegerForKey("Sneakers3", 1);
        CMOXConveyerBeltPlatform* belt =
            c.turbo ? w.platform<CMOXTurboConveyerBeltPlatform>(2, 3, 320, b2_staticBody, false)
                    : w.platform<CMOXConveyerBeltPlatform>(2, 3, 320, b2_staticBody, false);
        belt->setConveyerBeltDirection(c.direction);
        belt->SetupPlatform();

        // Clears the speed left by the previous belt, which could otherwise hide a belt that sets
        // nothing.
        character->getElementBody()->SetLinearVelocity({0, 0});
        // The landing is staged without a world step: the middle tile is handed over as the
        // collided element, Collided() reacts to it, and a direction of 0 adds no steering, so
        // what remains is the belt's push.
        character->setCollidedElement(belt->getTileElements()[1]);
        character->Collided();
        character->ApplyDirectionAndMotion(0);
        ASSERT_EQ(character->getState(), CMOXCharacter::Standing);
        EXPECT_FLOAT_EQ(character->getElementBody()->GetLinearVelocity().x, c.direction * c.speed / PTM);
    }
    character->setCollidedElement(nullptr);
}

TEST_F(WithCharacter, SupermanAndAnchorDivesDestroyTheObstaclesTheyTouch)
{
    for (int booster : {int(ItemNone), int(ItemExtremePogoStick), int(ItemSuperman), int(ItemAnchor)}) {
        SCOPED_TRACE(booster);
        CMOXPlatform* p = w.platform<CMOXPlatform>(2, 2);
        character->activeBooster = booster;
        p->setCollidedElement(character);
        // The pogo stick is in the list as a counterexample: a booster is active, yet the platform
        // collides as usual.
        const bool dives = booster == ItemSuperman || booster == ItemAnchor;
        EXPECT_EQ(p->WillCollide(), !dives);
        EXPECT_EQ(w.run.wasDestroyed(p), dives);
        // Once destroyed it takes part in no contact, and is queued once.
        EXPECT_EQ(p->WillCollide(), !dives);
        EXPECT_EQ(std::count(w.run.destroyed.begin(), w.run.destroyed.end(), p), dives ? 1 : 0);
        // The platform's world outlives the character, so the link is cleared before TearDown
        // releases it.
        p->setCollidedElement(nullptr);
    }
}

TEST_F(WithCharacter, DivingThroughOnePlatformOfARowTakesTheOtherAlong)
{
    auto* child = w.platform<CMOXMovablePlatform, CMOXMovableTile>(0, 2, 320, b2_dynamicBody, false);
    auto* parent = w.platform<CMOXMovablePlatform, CMOXMovableTile>(5, 2, 320, b2_dynamicBody, false);
    child->setIsRowMovable(true);
    parent->setIsRowMovable(true);
    parent->setChildRowPlatform(child);
    child->setParentRowPlaform(parent);
    child->SetupPlatform();
    parent->SetupPlatform();

    character->activeBooster = ItemAnchor;
    child->setCollidedElement(character);
    // The child alone is asked about the contact, yet both platforms must end up destroyed and
    // neither may keep a pointer to the other.
    EXPECT_FALSE(child->WillCollide());
    EXPECT_TRUE(w.run.wasDestroyed(child));
    EXPECT_TRUE(w.run.wasDestroyed(parent));
    EXPECT_EQ(child->getParentRowPlaform(), nullptr);
    EXPECT_EQ(parent->getChildRowPlatform(), nullptr);
    child->setCollidedElement(nullptr);
}

} // namespace
