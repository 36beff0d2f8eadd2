// Contact delivery after the world step, in a real run's world: probe
// elements far to the side of the level meet each other, and the
// controller's own step delivers their contacts and destroys what asked.
#include "game/app/AppDelegate.h"
#include "game/elements/CMOXPlatform.h"
#include "game/elements/CMOXTile.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXContactListener.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXPhysicsElement.h"
#include "tests/support/Harness.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {

// Far to the left of the level: nothing of the run comes here.
constexpr float kFarX = -2000;
// One sixtieth of a second, handed to each UpdatePhysicsWorld call. At 2 m/s a body moves only
// about 0.033 m in that time, so the tests that run a single step start their boxes already
// overlapping.
constexpr float kDt = 1.0f / 60;

using CallLog = std::vector<std::string>;

// Counts what the controller does to an element.
template <class Base> class Probe : public Base {
public:
    // No sprite is needed, and the body may be null too: a platform that consists only of tiles is
    // built that way below.
    bool init(b2Body* body) { return this->initWithSpriteAndBody(nullptr, body); }
    // The result is the element's wish to be destroyed. The call is counted and logged whatever
    // the answer is, so a test can tell a delivery from its consequence.
    bool Collided() override
    {
        ++collided;
        if (log)
            log->push_back(name);
        return answer;
    }
    void destroyElement() override
    {
        ++destroyed;
        if (goneLog)
            goneLog->push_back(name);
        // The real removal still has to run, because the tests check afterwards that the body has
        // left the world.
        Base::destroyElement();
    }
    int collided = 0;
    int destroyed = 0;
    bool answer = false;
    // Both logs are borrowed and stay null unless a test wants the order of calls. Several probes
    // may share one log, which then shows the order across elements.
    CallLog* log = nullptr;
    CallLog* goneLog = nullptr;
    std::string name;
};

class ProbeElement : public Probe<CMOXPhysicsElement> {};

class ProbeCharacter : public Probe<CMOXPhysicsElement> {
public:
    // The probe answers as a character but derives from CMOXPhysicsElement only, so whatever acts
    // on this answer must not cast it to CMOXCharacter.
    bool IsCharacter() override { return true; }
};

class ProbePlatform : public Probe<CMOXPlatform> {
public:
    bool WillCollide() override { return solid; }
    bool IsLadderPlatform() override { return ladder; }
    // The base version is not called, so a request is recorded but has no effect on the platform.
    // It may therefore come more than once, and the edge test only asks whether the count is above
    // zero.
    void DisableCollisionWithCharacter() override { ++released; }
    bool solid = true;
    bool ladder = false;
    int released = 0;
};

class ProbeTile : public Probe<CMOXTile> {
public:
    bool IsPerspectiveEdge() override { return perspective; }
    void DisableCollisionWithCharacter() override { ++released; }
    bool perspective = false;
    int released = 0;
};

eng::RefVector<CMOXTile> tiles(std::initializer_list<CMOXTile*> list)
{
    eng::RefVector<CMOXTile> out;
    for (CMOXTile* t : list)
        out.pushBack(t);
    return out;
}

eng::RefVector<eng::Node> nodes(std::initializer_list<eng::Node*> list)
{
    eng::RefVector<eng::Node> out;
    for (eng::Node* n : list)
        out.pushBack(n);
    return out;
}

// Creation can give null, hence the check here and the asserts in the tests. The RefPtr held by
// the caller keeps the element alive after the run has destroyed it, so its counters and body
// pointer can still be read.
template <class T> eng::RefPtr<T> make(b2Body* body, const std::string& name = {})
{
    eng::RefPtr<T> e = eng::createAutoreleased<T>(body);
    if (e)
        e->name = name;
    return e;
}

class ContactDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The harness is given a pointer to the app, which is declared before it and so outlives
        // it. It has to be up before the manager is asked to load a run.
        h = std::make_unique<Harness>(HarnessOptions{.app = &app});
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        m->setGameMode(GameModeArcade);
        m->setArcadeTheme(ThemePirate);
        m->setCheckPointType(static_cast<ECheckPointType>(1));
        m->loadGame();
        run = m->getGameLayer();
        // A fatal failure in SetUp keeps the test body from running, so the tests use run and
        // world without checking them again.
        ASSERT_NE(run, nullptr);
        world = run->getPhysicsWorld();
        ASSERT_NE(world, nullptr);
    }
    void TearDown() override
    {
        // The locals of the test body, with their element references, are gone by now. The harness
        // goes first and the manager last; run and world must not be used after this.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }

    // A box body (metres, relative to the far corner) with one fixture per
    // entry of `offsets`.
    b2Body* box(b2BodyType type, b2Vec2 at, float halfWidth, float halfHeight, bool sensor = false,
                std::vector<float> offsets = {0})
    {
        b2BodyDef def;
        def.type = type;
        def.position.Set(kFarX + at.x, at.y);
        // Without rotation a box cannot tip over an edge, so its sides stay parallel to the axes
        // and the overlaps worked out in the tests hold.
        def.fixedRotation = true;
        b2Body* body = world->CreateBody(&def);
        for (float dx : offsets) {
            b2PolygonShape shape;
            // The offset is in the body's own frame. Offsets of -0.6 and 0.6 with a half width of
            // 0.5 give boxes from -1.1 to -0.1 and from 0.1 to 1.1: two separate fixtures that
            // each make their own Box2D contact. CreateFixture clones the shape, so a local one
            // will do.
            shape.SetAsBox(halfWidth, halfHeight, b2Vec2(dx, 0), 0);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1;
            fixture.isSensor = sensor;
            body->CreateFixture(&fixture);
        }
        return body;
    }

    AppDelegate app;
    std::unique_ptr<Harness> h;
    CMOXGameLayer* run = nullptr;
    b2World* world = nullptr;
};

TEST_F(ContactDispatch, TwoFixturesOfOneBodyMakeOneDelivery)
{
    auto ground = make<ProbeElement>(box(b2_staticBody, {0, 0}, 3, 0.5f));
    // Two feet side by side, both sunk a little into the ground.
    auto walker = make<ProbeCharacter>(box(b2_dynamicBody, {0, 0.98f}, 0.5f, 0.5f, false, {-0.6f, 0.6f}));
    ASSERT_TRUE(ground && walker);
    // The feet end at 0.98 - 0.5 = 0.48 and the ground's top is at 0.5, so both fixtures touch in
    // this one step. Box2D sees two contacts, but they join the same two elements and must arrive
    // as one.
    run->UpdatePhysicsWorld(kDt);
    EXPECT_EQ(ground->collided, 1);
    EXPECT_EQ(walker->collided, 1);
    EXPECT_EQ(ground->getCollidedElement(), walker.get());
    EXPECT_EQ(walker->getCollidedElement(), ground.get());
    EXPECT_GT(walker->getCollisionImpulse(), 0);
    EXPECT_EQ(walker->getCollisionImpulse(), ground->getCollisionImpulse());
    EXPECT_NEAR(walker->getCollisionPoint().y, 0.5f, 0.05f); // on the ground's top, in metres
    // The sets are emptied: a frame without new contacts delivers nothing new
    // beyond the one contact that still touches.
    EXPECT_TRUE(run->getContactListener()->getSolidContacts().empty());
    EXPECT_TRUE(run->getContactListener()->getSensorContacts().empty());
}

TEST_F(ContactDispatch, ASensorContactIsDeliveredToTheSensorOnly)
{
    struct Case {
        const char* name;
        bool groundIsSensor;
    };
    // The bodies are placed alike in both cases, 0.1 m into each other; only the sensor flag
    // changes sides. This shows that the flag picks the receiver, not the body type.
    for (Case c : {Case{"static sensor", true}, {"moving sensor", false}}) {
        SCOPED_TRACE(c.name);
        auto ground = make<ProbeElement>(box(b2_staticBody, {0, 0}, 1, 0.5f, c.groundIsSensor));
        auto mover = make<ProbeElement>(box(b2_dynamicBody, {0, 0.9f}, 0.5f, 0.5f, !c.groundIsSensor));
        ASSERT_TRUE(ground && mover);
        run->UpdatePhysicsWorld(kDt);
        ProbeElement* sensor = c.groundIsSensor ? ground.get() : mover.get();
        ProbeElement* other = c.groundIsSensor ? mover.get() : ground.get();
        EXPECT_EQ(sensor->collided, 1);
        EXPECT_EQ(other->collided, 0);
        EXPECT_EQ(sensor->getCollidedElement(), other);
        // The other side is not called, yet it still learns whom it met.
        EXPECT_EQ(other->getCollidedElement(), sensor);
        // Box2D does not solve sensor contacts, so there is no impulse to pass on.
        EXPECT_EQ(sensor->getCollisionImpulse(), 0);
        world->DestroyBody(ground->getElementBody());
        world->DestroyBody(mover->getElementBody());
        // The world has just freed the body, so the element must drop its pointer. The bodies have
        // to go at all because the next case builds its own in the same place.
        ground->setElementBody(nullptr);
        mover->setElementBody(nullptr);
    }
}

TEST_F(ContactDispatch, AHitTileHandsTheContactToItsPlatform)
{
    struct Case {
        bool tileAnswer, platformAnswer;
    };
    // All four pairs of answers are tried, to show that the platform's answer alone decides about
    // destruction and that the tile's answer does not stop the platform from being asked.
    for (Case c : {Case{false, false}, {false, true}, {true, false}, {true, true}}) {
        SCOPED_TRACE(testing::Message() << "tile " << c.tileAnswer << ", platform " << c.platformAnswer);
        CallLog log;
        // Without a body the platform cannot touch anything itself, so whatever it receives has
        // come through the tile.
        auto platform = make<ProbePlatform>(nullptr, "platform");
        auto tile = make<ProbeTile>(box(b2_staticBody, {0, 0}, 0.5f, 0.5f), "tile");
        auto walker = make<ProbeCharacter>(box(b2_dynamicBody, {0, 0.98f}, 0.4f, 0.5f), "character");
        ASSERT_TRUE(platform && tile && walker);
        platform->setTileElements(tiles({tile.get()}));
        // The hand-over depends on this back link, which setTileElements sets.
        ASSERT_EQ(tile->getPlatform(), platform.get());
        tile->log = &log;
        platform->log = &log;
        tile->answer = c.tileAnswer;
        platform->answer = c.platformAnswer;

        run->UpdatePhysicsWorld(kDt);
        EXPECT_EQ(log, (CallLog{"tile", "platform"}));
        EXPECT_EQ(platform->getCollidedElement(), walker.get());
        EXPECT_EQ(platform->getCollisionImpulse(), tile->getCollisionImpulse());
        EXPECT_EQ(platform->destroyed, c.platformAnswer ? 1 : 0);
        // A tile goes only with its platform, never on its own answer.
        EXPECT_EQ(tile->destroyed, c.platformAnswer ? 1 : 0);
        EXPECT_EQ(tile->getElementBody() != nullptr, !c.platformAnswer);
        EXPECT_EQ(walker->collided, 1);
        // If the platform agreed to go, the tile's body was already destroyed during the step and
        // its pointer is null. Destroying it by hand is right only in the other cases.
        if (tile->getElementBody())
            world->DestroyBody(tile->getElementBody());
        world->DestroyBody(walker->getElementBody());
        tile->setElementBody(nullptr);
        walker->setElementBody(nullptr);
    }
}

TEST_F(ContactDispatch, PassThroughLetsTheCharacterThroughAPlatformThatWillNotCollide)
{
    for (bool solid : {false, true}) {
        SCOPED_TRACE(solid ? "solid platform" : "open platform");
        run->getContactListener()->setPassThrough(true);
        auto platform = make<ProbePlatform>(nullptr);
        platform->solid = solid;
        auto left = make<ProbeTile>(box(b2_staticBody, {-0.5f, 0}, 0.5f, 0.25f));
        auto right = make<ProbeTile>(box(b2_staticBody, {0.5f, 0}, 0.5f, 0.25f));
        // Falling onto the seam, so it meets both tiles.
        auto walker = make<ProbeCharacter>(box(b2_dynamicBody, {0, 1.5f}, 0.7f, 0.5f));
        ASSERT_TRUE(platform && left && right && walker);
        platform->setTileElements(tiles({left.get(), right.get()}));
        // One second of steps. The tiles' top is at 0.25, so a walker held by them rests with its
        // centre near 0.25 + 0.5 = 0.75. One that falls through has to drop from 1.5 to below -1,
        // well clear of the tiles' underside at -0.25.
        for (int i = 0; i < 60; ++i)
            run->UpdatePhysicsWorld(kDt);
        const float y = walker->getElementBody()->GetPosition().y;
        if (solid) {
            EXPECT_GT(y, 0.5f);
            EXPECT_GT(walker->collided, 0);
        } else {
            EXPECT_LT(y, -1.0f);
            EXPECT_EQ(walker->collided, 0);
            // The platform was asked, and learnt who was passing.
            EXPECT_EQ(platform->getCollidedElement(), walker.get());
        }
        // Each delivery to the walker has its counterpart at exactly one of the tiles, so the two
        // tile counts add up to the walker's.
        EXPECT_EQ(left->collided + right->collided, solid ? walker->collided : 0);
        for (ProbeTile* t : {left.get(), right.get()}) {
            world->DestroyBody(t->getElementBody());
            t->setElementBody(nullptr);
        }
        world->DestroyBody(walker->getElementBody());
        walker->setElementBody(nullptr);
        run->getContactListener()->setPassThrough(false);
    }
}

TEST_F(ContactDispatch, ACharacterSlidesOffAnEdgeItMostlyOverhangs)
{
    enum Surface { Platform, EdgeTile, InnerTile, LadderEdgeTile };
    struct Case {
        const char* name;
        Surface surface;
        bool rightEnd; // overhanging the surface's right end, else its left end
        float overlap; // share of the character's width still over the surface
        float vx;      // metres per second
        bool released;
    };
    const Case cases[] = {
        {"right end, moving away", Platform, true, 0.4f, 2, true},
        {"right end, moving back on", Platform, true, 0.4f, -2, false},
        {"left end, moving away", Platform, false, 0.4f, -2, true},
        {"left end, moving back on", Platform, false, 0.4f, 2, false},
        {"right end, half still on", Platform, true, 0.5f, 2, false},
        {"left end, half still on", Platform, false, 0.5f, -2, false},
        {"right end, standing still", Platform, true, 0.4f, 0, false},
        {"perspective edge tile", EdgeTile, true, 0.4f, 2, true},
        {"tile that is no edge", InnerTile, true, 0.4f, 2, false},
        {"edge tile of a ladder", LadderEdgeTile, true, 0.4f, 2, false},
    };
    // Box2D widens a polygon's bounding box by this skin on every side, so the overlap has to be
    // worked out with it.
    const float r = b2_polygonRadius;
    const float surfaceHalf = 2, charHalf = 0.5f;
    float column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        column += 20; // every case on its own ground
        b2Body* surfaceBody = box(b2_staticBody, {column, 0}, surfaceHalf, 0.25f);
        // For a plain platform the surface is the platform's own body. In the other cases the tile
        // carries the body and the platform has none.
        eng::RefPtr<ProbePlatform> platform = make<ProbePlatform>(c.surface == Platform ? surfaceBody : nullptr);
        eng::RefPtr<ProbeTile> tile;
        if (c.surface != Platform) {
            tile = make<ProbeTile>(surfaceBody);
            // The ladder case is a perspective edge as well, so the platform's ladder answer is
            // the only thing that sets it apart from the edge tile that lets go.
            tile->perspective = c.surface != InnerTile;
            platform->ladder = c.surface == LadderEdgeTile;
            platform->setTileElements(tiles({tile.get()}));
        }
        // Box edges as the rule sees them: the fixtures' boxes with their skin.
        const float sx0 = column - surfaceHalf - r, sx1 = column + surfaceHalf + r;
        const float width = 2 * charHalf + 2 * r;
        // Solves for the centre that leaves the wanted share of the width over the surface.
        // Leaving out the skin, an overlap of 0.4 at the right end gives column + 2 - 0.4 + 0.5 =
        // column + 2.1: the character's left side is at column + 1.6, 0.4 m inside the edge. The
        // left end mirrors this at column - 2.1.
        const float cx = c.rightEnd ? sx1 - c.overlap * width + charHalf + r : sx0 + c.overlap * width - charHalf - r;
        b2Body* body = box(b2_dynamicBody, {cx, 0.25f + charHalf - 0.02f}, charHalf, charHalf);
        // The direction has to be set before the step, since the same overhang lets go when moving
        // outwards and holds when moving back or standing still.
        body->SetLinearVelocity(b2Vec2(c.vx, 0));
        auto walker = make<ProbeCharacter>(body);
        ASSERT_TRUE(platform && walker);

        run->UpdatePhysicsWorld(kDt);
        const int released = c.surface == Platform ? platform->released : tile->released;
        EXPECT_EQ(released > 0, c.released);
        if (tile) {
            EXPECT_EQ(platform->released, 0); // a tile's edge lets go by itself
        }
        world->DestroyBody(surfaceBody);
        world->DestroyBody(body);
        (c.surface == Platform ? static_cast<CMOXPhysicsElement*>(platform.get()) : tile.get())
            ->setElementBody(nullptr);
        walker->setElementBody(nullptr);
    }
}

TEST_F(ContactDispatch, AnElementAskedToGoTwiceInAFrameGoesOnce)
{
    // A falling crate that breaks on anything lands across two grounds at once.
    auto a = make<ProbeElement>(box(b2_staticBody, {-1, 0}, 0.9f, 0.5f));
    // The grounds span -1.9 to -0.1 and 0.1 to 1.9, and the crate reaches from -1.5 to 1.5, so it
    // meets both in the same step.
    auto b = make<ProbeElement>(box(b2_staticBody, {1, 0}, 0.9f, 0.5f));
    auto crate = make<ProbeElement>(box(b2_dynamicBody, {0, 0.98f}, 1.5f, 0.5f));
    ASSERT_TRUE(a && b && crate);
    crate->answer = true;
    // The run has bodies of its own in this world, so only the difference from this count means
    // anything.
    const int bodies = world->GetBodyCount();
    run->UpdatePhysicsWorld(kDt);
    // The crate asks to go at its first delivery and still gets the second: destruction waits
    // until the contacts have been handed out.
    EXPECT_EQ(crate->collided, 2);
    EXPECT_EQ(crate->destroyed, 1);
    EXPECT_EQ(crate->getElementBody(), nullptr);
    EXPECT_EQ(world->GetBodyCount(), bodies - 1);

    // Asked directly, by both routes, and for a node that is no element.
    run->DestroyPhysicsElement(a.get());
    run->DestroyPhysicsElement(a.get());
    // Element a is now asked for a third time, through the list, while b is asked for the first
    // time.
    run->DestroyPhysicsElements(nodes({a.get(), b.get()}));
    run->DestroyPhysicsElement(eng::Node::create());
    run->CleanupPhysicsElements();
    EXPECT_EQ(a->destroyed, 1);
    EXPECT_EQ(b->destroyed, 1);
    // The crate, a and b are gone; the repeated requests and the plain node took nothing else with
    // them.
    EXPECT_EQ(world->GetBodyCount(), bodies - 3);
    // A later frame has nothing left to destroy.
    run->CleanupPhysicsElements();
    EXPECT_EQ(a->destroyed, 1);
}

TEST_F(ContactDispatch, ElementsGoInTheOrderTheyWereAsked)
{
    // The world after the removals (and every later step) must not depend on
    // where the elements happen to live in memory: ask from the highest
    // address down, and they go in that order.
    CallLog gone;
    std::vector<eng::RefPtr<ProbeElement>> elements;
    for (int i = 0; i < 6; ++i) {
        // Centres 3 m apart with a half width of 1 leave gaps of 1 m, so the elements do not touch
        // and only the explicit requests below can remove them.
        elements.push_back(make<ProbeElement>(box(b2_staticBody, {3.0f * i, 0}, 1, 1), std::to_string(i)));
        ASSERT_TRUE(elements.back());
        elements.back()->goneLog = &gone;
    }
    std::vector<ProbeElement*> asked;
    for (auto& e : elements)
        asked.push_back(e.get());
    // std::greater gives a total order even for pointers to unrelated objects, which the plain
    // operator does not promise. A queue sorted by address would go the opposite way and fail the
    // comparison.
    std::sort(asked.begin(), asked.end(), std::greater<>());
    CallLog expected;
    for (ProbeElement* e : asked) {
        run->DestroyPhysicsElement(e);
        expected.push_back(e->name);
    }
    run->DestroyPhysicsElement(asked.front()); // asked again later: still goes first, once
    run->CleanupPhysicsElements();
    EXPECT_EQ(gone, expected);
}

} // namespace
