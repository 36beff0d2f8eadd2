// Boxes, traps, black holes, fireballs and slow-down bombs meeting the
// character in a real run: who breaks what, who is caught, who is safe.
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXBox.h"
#include "game/elements/CMOXFireball.h"
#include "game/elements/CMOXSlowDownBomb.h"
#include "game/elements/CMOXStaticEnemy.h"
#include "game/elements/CMOXTrap.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "tests/game/items/ItemsTestSupport.h"

#include <gtest/gtest.h>

using itemstest::ItemsRun;
using itemstest::RecordingRun;
using itemstest::Redirect;

namespace {

// The three hazards under test. Kind::Enemy is the black hole, which a run counts as an enemy
// rather than a trap.
enum class Kind { Box, Trap, Enemy };

CMOXPhysicsElement* makeHazard(Kind kind, eng::Vec2 at)
{
    switch (kind) {
    case Kind::Box:
        return CMOXBox::create(at);
    case Kind::Trap:
        return CMOXTrap::create(at);
    case Kind::Enemy:
        return CMOXStaticEnemy::create(at);
    }
    // Reached only by a value outside the enumerators; the caller's ASSERT_NE then stops the test.
    return nullptr;
}

const char* nameOf(Kind kind)
{
    return kind == Kind::Box ? "box" : kind == Kind::Trap ? "trap" : "black hole";
}

} // namespace

// Builds one run per character state, then plays the table rows for that state against the same
// character. A row gives the answer Collided must return and the reports the hazard must send to
// its delegate.
TEST(Hazards, WhoBreaksWhatAndWhoIsCaught)
{
    enum class Who { Plain, Pogo, Jetpack, Hamster, Superman, Anchor, Barley };
    // destroyed is the value Collided returns. The two counts are kept apart from it because a
    // hazard can break without a report (a superman's trap) or report without breaking (a plain
    // character's black hole).
    struct Case {
        Who who;
        Kind kind;
        bool destroyed;
        int trapReports, enemyReports;
    };
    // Combinations without a row, such as the pogo stick and a box, are not checked here.
    const Case cases[] = {
        {Who::Plain, Kind::Box, false, 0, 0},    {Who::Plain, Kind::Trap, true, 1, 0},
        {Who::Plain, Kind::Enemy, false, 0, 1}, // a black hole stays when it catches
        {Who::Pogo, Kind::Trap, false, 0, 0},    {Who::Pogo, Kind::Enemy, false, 0, 0},
        {Who::Jetpack, Kind::Trap, false, 0, 0}, {Who::Hamster, Kind::Enemy, false, 0, 0},
        {Who::Superman, Kind::Box, true, 0, 0},  {Who::Superman, Kind::Trap, true, 0, 0},
        {Who::Anchor, Kind::Enemy, true, 0, 0},  {Who::Barley, Kind::Box, true, 0, 0},
        {Who::Barley, Kind::Trap, true, 0, 0},   {Who::Barley, Kind::Enemy, true, 0, 0},
    };
    for (Who who : {Who::Plain, Who::Pogo, Who::Jetpack, Who::Hamster, Who::Superman, Who::Anchor, Who::Barley}) {
        // The character type is chosen when the run is built, so Barley cannot be switched on
        // later like a booster; this is why the loop makes a new run for each state.
        ItemsRun r(GameModeArcade, who == Who::Barley ? CharacterBarley : CharacterMungo);
        ASSERT_TRUE(r.ready());
        CMOXCharacter* character = r.character();
        ASSERT_EQ(character->IsBarleyCharacter(), who == Who::Barley);
        // Three states are boosters, two are flags set below, and Barley is the character itself.
        // Plain, Jetpack, Hamster and Barley therefore all run with ItemNone.
        character->setActiveBooster(who == Who::Pogo       ? ItemExtremePogoStick
                                    : who == Who::Superman ? ItemSuperman
                                    : who == Who::Anchor   ? ItemAnchor
                                                           : ItemNone);
        character->setIsJetPackActive(who == Who::Jetpack);
        character->setIsHamsterballActive(who == Who::Hamster);
        for (const Case& c : cases) {
            if (c.who != who)
                continue;
            // c refers into the array, so the pointer difference is the row index: the superman's
            // trap is reported as case 8.
            SCOPED_TRACE(std::string(nameOf(c.kind)) + " / case " + std::to_string(&c - cases));
            CMOXPhysicsElement* hazard = makeHazard(c.kind, {384, 300});
            ASSERT_NE(hazard, nullptr);
            // A new record for each row keeps one hazard's reports out of the next row's counts.
            // It is declared before the redirect and so outlives it.
            RecordingRun record;
            Redirect redirect(hazard, &record);
            // Collided takes no argument and judges the element stored here, so the store must
            // come first.
            hazard->setCollidedElement(character);
            EXPECT_EQ(hazard->Collided(), c.destroyed);
            EXPECT_EQ(record.trap, c.trapReports);
            EXPECT_EQ(record.enemy, c.enemyReports);
            // Anything but the character leaves it alone.
            hazard->setCollidedElement(hazard);
            EXPECT_FALSE(hazard->Collided());
            // The hazard is still in use after Collided has answered true, as the second contact
            // shows, so the row itself has to destroy it.
            hazard->destroyElement();
        }
        character->setActiveBooster(ItemNone);
        character->setIsJetPackActive(false);
        character->setIsHamsterballActive(false);
    }
}

// Three characters meet a fireball. Contact is delivered by hand without stepping the run, so the
// fireball's height plays no part in the result.
TEST(Hazards, BarleyBreaksAFireballAndAFireballThatStartsNothingStays)
{
    struct Case {
        ECharacterType who;
        int booster;
        bool destroyed; // the fireball broke or slowed the character down
    };
    // A superman's slow-down does not start, so the fireball falls on.
    for (Case c : {Case{CharacterBarley, ItemNone, true},
                   {CharacterMungo, ItemNone, true},
                   {CharacterMungo, ItemSuperman, false}}) {
        SCOPED_TRACE(testing::Message() << c.who << " " << c.booster);
        ItemsRun r(GameModeArcade, c.who);
        ASSERT_TRUE(r.ready());
        r.character()->setActiveBooster(c.booster);
        CMOXFireball* fireball = CMOXFireball::create({384, 900});
        ASSERT_NE(fireball, nullptr);
        fireball->setCollidedElement(r.character());
        EXPECT_EQ(fireball->Collided(), c.destroyed);
        // The slow-down and the destruction differ for Barley: he breaks the fireball and is not
        // slowed. Plain Mungo is slowed and the fireball goes; for the superman both values are
        // false.
        EXPECT_EQ(r.character()->getIsBombActive(), c.destroyed && c.who != CharacterBarley);
        fireball->destroyElement();
    }
}

TEST(Hazards, ABombTurnsAtTheSidesAndAFrozenOneLeavesTheCharacterAlone)
{
    ItemsRun r;
    ASSERT_TRUE(r.ready());
    CMOXBlockLayer* layer = r.run->getBlockLayer();
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    RecordingRun record;
    // x is a position on the screen and vx the bomb's starting speed, negative to the left.
    struct Case {
        float x, vx;
        bool turns;
    };
    // Just past 0.98 of the width (753.64 on a view 768 wide) and at 9 on the left, a bomb turns
    // if it is heading outwards. One already heading inwards must keep its direction, or it would
    // flip back and forth at the edge.
    const Case cases[] = {{0.98f * width + 1, 4, true},
                          {0.98f * width + 1, -4, false},
                          {9, -4, true},
                          {9, 4, false},
                          {width / 2, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The sides are judged on the screen, while create takes a place in the block layer, so
        // the point is converted first.
        const eng::Vec2 at = layer->convertToNodeSpace({c.x, 500});
        CMOXSlowDownBomb* bomb = CMOXSlowDownBomb::create(at);
        ASSERT_NE(bomb, nullptr);
        layer->addChild(bomb->getElementSprite(), CMOXBlockLayer::BombZOrder);
        Redirect redirect(bomb, &record);
        bomb->getElementBody()->SetLinearVelocity({c.vx, 0});
        bomb->updatePositions();
        const float vx = bomb->getElementBody()->GetLinearVelocity().x;
        // A negative product means the sign changed, whatever the new speed is: 4 turned into -4
        // gives -16. A bomb stopped at 0 would count as not turned.
        EXPECT_EQ(vx * c.vx < 0, c.turns) << vx;
        bomb->destroyElement();
    }

    CMOXSlowDownBomb* bomb = CMOXSlowDownBomb::create(layer->convertToNodeSpace({384, 500}));
    ASSERT_NE(bomb, nullptr);
    layer->addChild(bomb->getElementSprite(), CMOXBlockLayer::BombZOrder);
    Redirect redirect(bomb, &record);
    // Reads the filter afresh at each call, because freezing and thawing rewrite it on the same
    // fixture.
    auto touchesCharacter = [&] {
        return (bomb->getElementBody()->GetFixtureList()->GetFilterData().maskBits & CollisionCategory::Character) != 0;
    };
    EXPECT_TRUE(touchesCharacter());
    // The bomb takes up the freeze in updatePositions: it drops the character bit, is disabled and
    // stops moving.
    record.frozen = true;
    bomb->updatePositions();
    EXPECT_FALSE(touchesCharacter());
    EXPECT_FALSE(bomb->getIsEnabled());
    EXPECT_EQ(bomb->getElementBody()->GetLinearVelocity(), b2Vec2(0, 0));
    // While frozen it explodes on nothing.
    bomb->setCollidedElement(r.character());
    EXPECT_FALSE(bomb->Collided());
    record.frozen = false;
    bomb->updatePositions();
    EXPECT_TRUE(touchesCharacter());
    EXPECT_TRUE(bomb->getIsEnabled());
    // The character stored during the freeze is still the collided element, so the thaw alone
    // changes the answer from false to true.
    EXPECT_TRUE(bomb->Collided());
    bomb->destroyElement();
}
