// The bot's way with items: away from a trap, a black hole or a bomb close
// below, toward a pick-up in reach while falling; and the report's counts.
#include "apps/desktop/GameBridge.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXSlowDownBomb.h"
#include "game/elements/CMOXStaticEnemy.h"
#include "game/elements/CMOXTrap.h"
#include "game/items/CMOXItemBooster.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXRunTally.h"
#include "tests/game/items/ItemsTestSupport.h"

#include <gtest/gtest.h>

using itemstest::ItemsRun;

namespace {

enum class Thing { Trap, BlackHole, Bomb, Booster };

// Puts a thing `dx`, `dy` metres from the character into the level and
// returns the side the bot then steers to (-1 left, 1 right).
int sideFor(Thing thing, float dx, float dy)
{
    ItemsRun r;
    EXPECT_TRUE(r.ready());
    // EXPECT_TRUE records a failure but goes on, and the ASSERT_ forms need a void function, so
    // the helper leaves by hand. The 0 it returns matches no side in the table.
    if (!r.ready())
        return 0;
    CMOXBlockLayer* layer = r.run->getBlockLayer();
    CMOXItemSpawningHandler* spawner = layer->getItemSpawner();
    b2Body* body = r.character()->getElementBody();
    // Mid-screen, falling.
    body->SetTransform(b2Vec2(12, body->GetPosition().y), 0);
    body->SetLinearVelocity(b2Vec2(0, -5));
    // Read after SetTransform, so the offsets count from x = 12 and not from where the character
    // started.
    const b2Vec2 p = body->GetPosition();
    // Offsets are in metres and elements are placed in points, hence PTM. A dx of -0.5 and dy of
    // -2 puts the thing at x = 11.5 m, two metres below the character.
    const eng::Vec2 at((p.x + dx) * PTM, (p.y + dy) * PTM);
    CMOXPhysicsElement* e = nullptr;
    // Each kind goes into the list that holds it in a run: traps and black holes share the
    // spawner's obstacle list, bombs sit in the block layer's own, boosters in the spawner's.
    switch (thing) {
    case Thing::Trap:
        e = CMOXTrap::create(at);
        spawner->getEnemiesAndObstacles().pushBack(e);
        break;
    case Thing::BlackHole:
        e = CMOXStaticEnemy::create(at);
        spawner->getEnemiesAndObstacles().pushBack(e);
        break;
    case Thing::Bomb:
        e = CMOXSlowDownBomb::create(at);
        layer->getBombs().pushBack(e);
        break;
    case Thing::Booster:
        e = CMOXSuperman::create(at);
        spawner->getBoosters().pushBack(e);
        break;
    }
    EXPECT_NE(e, nullptr);
    if (!e)
        return 0;
    layer->AddObstacle(e); // the sprite into the level
    desktop::GameBridge bridge;
    // One bot step with no harness step after it, so the input read next is the bot's direct
    // answer to this layout.
    bridge.autoplay(1.0f / 60);
    const float input = r.run->getControlInput();
    return input > 0 ? 1 : input < 0 ? -1 : 0;
}

} // namespace

TEST(BotItems, SteersAwayFromHazardsAndTowardPickUps)
{
    struct Case {
        Thing thing;
        float dx, dy;
        int side;
    };
    // Hazards expect the side opposite to the sign of dx, the booster the same side. The bomb at
    // dx 0.3 therefore expects -1, the booster at dx 2 expects 1.
    const Case cases[] = {
        {Thing::Trap, -0.5f, -2, 1},   {Thing::Trap, 0.5f, -2, -1}, {Thing::BlackHole, -1, -3, 1},
        {Thing::BlackHole, 1, -3, -1}, {Thing::Bomb, 0.3f, -1, -1}, {Thing::Booster, 2, -3, 1},
        {Thing::Booster, -2, -3, -1},
    };
    for (const Case& c : cases) {
        // The pointer difference is the row's index, which tells failing rows apart.
        SCOPED_TRACE(std::to_string(&c - cases));
        EXPECT_EQ(sideFor(c.thing, c.dx, c.dy), c.side);
    }
}

TEST(BotItems, TheReportCountsBoostersAndHazardsByName)
{
    ItemsRun r;
    ASSERT_TRUE(r.ready());
    desktop::GameBridge bridge;
    ASSERT_TRUE(bridge.hooks().startRun(desktop::StartRequest{}, 0));
    CMOXRunTally& tally = CMOXRunTally::shared();
    // The tally is shared, so it is emptied after the run has started and just before the counts
    // under test.
    tally.reset();
    tally.countBooster(ItemSuperman);
    tally.countBooster(ItemSuperman);
    tally.countHazard(CMOXRunTally::HazardTrap);
    const std::string json = desktop::toJson(bridge.report());
    // The whole object is compared, so names, order and the zero entries are all fixed by this
    // test.
    EXPECT_NE(json.find("\"boosters_collected\": {\"pogo-stick\": 0, \"toy-car\": 0, \"us-dollar\": 0, \"ducky\": 0, "
                        "\"ice-cube\": 0, \"superman\": 2, \"anchor\": 0, \"thunderbolt\": 0}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"hazards_hit\": {\"box\": 0, \"trap\": 1, \"black-hole\": 0, \"fireball\": 0, \"bomb\": 0}"),
              std::string::npos)
        << json;
}
