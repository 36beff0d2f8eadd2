/*
 * Drives the process-wide shape cache along its whole path: a shape dictionary, read from disk or
 * built in memory, goes in, fixtures come out on bodies of a real Box2D world. The in-memory
 * dictionaries are nested by small helpers, a vertex list inside a fixture, the fixture inside a
 * body, the bodies inside a file. Refusals are checked from several sides: the return value, the
 * captured log text, and what the cache and the body hold afterwards. Since the cache outlives a
 * test, it is emptied before and after each one.
 */
#include "engine/physics/PhysicsShapeCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace eng;

namespace {

std::string testData()
{
    // Without the variable the path is relative, so the program then has to run from the directory
    // that holds tests/data.
    const char* dir = std::getenv("MUNGO_TEST_DATA");
    return dir ? dir : "tests/data";
}

class PhysicsShapeCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With one asset root and no search paths, names such as "physics/shapes.plist" don't
        // depend on settings left by an earlier test.
        FileUtils::getInstance().setAssetRoots({testData()});
        FileUtils::getInstance().setSearchPaths({});
        PhysicsShapeCache::getInstance().removeAllShapes();
    }
    void TearDown() override { PhysicsShapeCache::getInstance().removeAllShapes(); }

    PhysicsShapeCache& cache = PhysicsShapeCache::getInstance();
    // Built anew for each test, with gravity along negative y. The world owns its bodies and
    // fixtures and frees them with itself, so no test deletes any.
    b2World world{b2Vec2(0, -10)};
};

// Box2D copies the definition, so a local one is enough. The world must not be inside a step when
// this is called.
b2Body* makeBody(b2World& world, b2BodyType type, b2Vec2 at)
{
    b2BodyDef def;
    def.type = type;
    def.position = at;
    return world.CreateBody(&def);
}

// Takes a list of polygons, each itself a list of vertices. No filter or restitution keys are
// given, so the cache has to cope with their absence.
Value polygonFixture(ValueVector polygons)
{
    return Value(ValueMap{{"density", Value(1.0)},
                          {"friction", Value(0.2)},
                          {"fixture_type", Value("POLYGON")},
                          {"polygons", Value(std::move(polygons))}});
}

// Vertices stay strings in the "{x,y}" form, which lets a test pass a malformed one such as
// "{10,x}" through to the cache's own parser.
Value poly(std::initializer_list<const char*> pts)
{
    ValueVector v;
    for (const char* p : pts)
        v.emplace_back(p);
    return Value(std::move(v));
}

// The ratio of 32 turns file units into metres: an edge of 64 units becomes 2 m. Expected sizes
// and masses below depend on it.
ValueMap shapeFile(ValueMap bodies)
{
    return ValueMap{{"metadata", Value(ValueMap{{"format", Value(1)}, {"ptm_ratio", Value(32)}})},
                    {"bodies", Value(std::move(bodies))}};
}

ValueMap bodyWith(Value fixture)
{
    return ValueMap{{"anchorpoint", Value("{0.5,0.5}")}, {"fixtures", Value(ValueVector{std::move(fixture)})}};
}

} // namespace

// Checks the shapes first as data, then by simulation. The platform must stay at the origin,
// because the ramp's resting height is measured against it.
TEST_F(PhysicsShapeCacheTest, LoadsAFileAndBuildsFixturesOnARealBody)
{
    LogCapture logs;
    ASSERT_TRUE(cache.addShapesWithFile("physics/shapes.plist"));
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_FLOAT_EQ(cache.getPtmRatio(), 32);
    EXPECT_EQ(cache.anchorPointForShape("platform"), Vec2(0.5f, 0.5f));
    EXPECT_EQ(cache.anchorPointForShape("coin"), Vec2(0.5f, 0.25f));

    b2Body* platform = makeBody(world, b2_staticBody, b2Vec2(0, 0));
    ASSERT_TRUE(cache.addFixturesToBody(platform, "platform"));
    b2Fixture* top = platform->GetFixtureList();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetNext(), nullptr);
    ASSERT_EQ(top->GetType(), b2Shape::e_polygon);
    const auto* box = static_cast<const b2PolygonShape*>(top->GetShape());
    ASSERT_EQ(box->m_count, 4);
    b2AABB aabb;
    // Box2D widens a polygon's box by its skin, b2_polygonRadius, on each side. Taking that off
    // leaves a left edge at -1 m and a top at 0.25 m.
    box->ComputeAABB(&aabb, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    EXPECT_NEAR(aabb.lowerBound.x, -1.0f - b2_polygonRadius, 1e-5);
    EXPECT_NEAR(aabb.upperBound.y, 0.25f + b2_polygonRadius, 1e-5);
    EXPECT_FLOAT_EQ(top->GetFriction(), 0.2f);
    EXPECT_EQ(top->GetFilterData().categoryBits, 2);
    // 65533 is 65535 - 2: all sixteen category bits except the platform's own.
    EXPECT_EQ(top->GetFilterData().maskBits, 65533);
    EXPECT_EQ(top->GetFilterData().groupIndex, -1);
    EXPECT_FALSE(top->IsSensor());

    b2Body* coin = makeBody(world, b2_dynamicBody, b2Vec2(0, 3));
    ASSERT_TRUE(cache.addFixturesToBody(coin, "coin"));
    const b2Fixture* c = coin->GetFixtureList();
    ASSERT_EQ(c->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(c->GetShape()->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(static_cast<const b2CircleShape*>(c->GetShape())->m_p.y, 0.25f);
    // A sensor reports contacts but pushes nothing, so the coin can't disturb the ramp in the
    // simulation below.
    EXPECT_TRUE(c->IsSensor());
    EXPECT_FLOAT_EQ(c->GetRestitution(), 0.5f);

    // Two polygons, one written clockwise: both become fixtures.
    b2Body* ramp = makeBody(world, b2_dynamicBody, b2Vec2(-1.5f, 2));
    ASSERT_TRUE(cache.addFixturesToBody(ramp, "ramp"));
    int count = 0;
    for (b2Fixture* f = ramp->GetFixtureList(); f; f = f->GetNext())
        ++count;
    EXPECT_EQ(count, 2);
    // Triangle 2 × 1 / 2 = 1 m², square 1 × 1 = 1 m², density 2.
    EXPECT_NEAR(ramp->GetMass(), 4.0f, 1e-4);

    // The ramp falls onto the platform and rests on it.
    for (int i = 0; i < 240; ++i)
        world.Step(1.0f / 60, 8, 1);
    // The platform's top is at 0.25 m; the band of 0.05 m either way leaves room for the skin and
    // the solver's tolerance.
    EXPECT_GT(ramp->GetPosition().y, 0.2f);
    EXPECT_LT(ramp->GetPosition().y, 0.3f);
}

// Each case pairs one bad outline with a sound body in the same file. The load must report failure
// and still keep the sound body.
TEST_F(PhysicsShapeCacheTest, BadPolygonsAreRefusedBeforeBox2DSeesThem)
{
    struct Case {
        const char* what;
        Value polygon;
        const char* fragment;
    };
    // The star turns the same way at every corner, so a test of turn directions alone would pass
    // it; it winds round twice. In the last case 1e38 still fits a float, whose limit is about
    // 3.4e38, but the product of two such coordinates doesn't.
    const std::vector<Case> cases = {
        {"two vertices", poly({"{0,0}", "{10,0}"}), "fewer than 3"},
        {"nine vertices",
         poly({"{10,0}", "{8,6}", "{3,9}", "{-3,9}", "{-8,6}", "{-10,0}", "{-8,-6}", "{0,-10}", "{8,-6}"}),
         "more than 8"},
        {"collinear", poly({"{0,0}", "{10,0}", "{20,0}"}), "no area"},
        {"repeated vertex", poly({"{0,0}", "{10,0}", "{10,0}", "{10,10}"}), "coincide"},
        {"concave", poly({"{0,0}", "{20,0}", "{20,20}", "{10,5}", "{0,20}"}), "not convex"},
        {"self-crossing", poly({"{0,0}", "{20,20}", "{20,0}", "{0,10}"}), "not convex"},
        {"star", poly({"{0,10}", "{6,-8}", "{-10,3}", "{10,3}", "{-6,-8}"}), "not convex"},
        {"bad vertex", poly({"{0,0}", "{10,x}", "{10,10}"}), "bad vertex"},
        {"huge", poly({"{0,0}", "{1e38,0}", "{1e38,1e38}"}), "out of range"},
    };
    // The cache isn't emptied between cases, so "good" is loaded again each time, and that reload
    // must not log anything either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture logs;
        const ValueMap file = shapeFile(
            ValueMap{{"bad", Value(bodyWith(polygonFixture(ValueVector{c.polygon})))},
                     {"good", Value(bodyWith(polygonFixture(ValueVector{poly({"{0,0}", "{10,0}", "{10,10}"})})))}});
        EXPECT_FALSE(cache.addShapesWithDictionary(file, "shapes.plist"));
        // Stops the test on any other count, which also keeps the lines()[0] below from reading an
        // empty list.
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_TRUE(logs.contains("shapes.plist: body 'bad' refused")) << logs.lines()[0];
        EXPECT_TRUE(logs.contains(c.fragment)) << logs.lines()[0];
        EXPECT_EQ(cache.getShape("bad"), nullptr);
        EXPECT_NE(cache.getShape("good"), nullptr);
        b2Body* body = makeBody(world, b2_staticBody, b2Vec2(0, 0));
        EXPECT_FALSE(cache.addFixturesToBody(body, "bad"));
        // A refused name must leave the body untouched, not partly built.
        EXPECT_EQ(body->GetFixtureList(), nullptr);
    }
}

TEST_F(PhysicsShapeCacheTest, CollinearAndClockwiseOutlinesAreKept)
{
    // A point on an edge, listed clockwise: still the same rectangle.
    const ValueMap file = shapeFile(ValueMap{
        {"r", Value(bodyWith(polygonFixture(ValueVector{poly({"{0,0}", "{0,32}", "{64,32}", "{64,0}", "{32,0}"})})))}});
    ASSERT_TRUE(cache.addShapesWithDictionary(file, "shapes.plist"));
    b2Body* body = makeBody(world, b2_dynamicBody, b2Vec2(0, 0));
    ASSERT_TRUE(cache.addFixturesToBody(body, "r"));
    const auto* shape = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
    // Five points were listed; {32,0} lies on the edge from {64,0} to {0,0} and is dropped.
    EXPECT_EQ(shape->m_count, 4);
    EXPECT_NEAR(body->GetMass(), 2.0f, 1e-4); // 2 m by 1 m at density 1
    // The rectangle runs from 0 to 64 units, or 0 to 2 m, so its centre is at 1 m.
    EXPECT_NEAR(body->GetLocalCenter().x, 1.0f, 1e-5);
}

TEST_F(PhysicsShapeCacheTest, BadFilesAndFixturesAreRefused)
{
    const Value circleNoRadius(
        ValueMap{{"fixture_type", Value("CIRCLE")},
                 {"circle", Value(ValueMap{{"radius", Value(0)}, {"position", Value("{0,0}")}})}});
    // The triangle itself is valid, here and in the next fixture, so the refusal can come only
    // from the value under test.
    const Value negativeDensity(ValueMap{{"density", Value(-1)},
                                         {"fixture_type", Value("POLYGON")},
                                         {"polygons", Value(ValueVector{poly({"{0,0}", "{10,0}", "{10,10}"})})}});
    // Filter bits are 16 wide, up to 65535. Cut to that width, 70000 would quietly become 4464, a
    // different mask.
    const Value badMask(ValueMap{{"filter_maskBits", Value(70000)},
                                 {"fixture_type", Value("POLYGON")},
                                 {"polygons", Value(ValueVector{poly({"{0,0}", "{10,0}", "{10,10}"})})}});
    struct Case {
        const char* what;
        ValueMap file;
        const char* fragment;
    };
    // The first three cases fail for the file as a whole, the others for a fixture of body "b".
    // Each expects a single log line with its own reason.
    const std::vector<Case> cases = {
        {"empty", ValueMap{}, "not a shape file"},
        {"zero ptm", ValueMap{{"metadata", Value(ValueMap{{"ptm_ratio", Value(0)}})}, {"bodies", Value(ValueMap{})}},
         "no positive ptm_ratio"},
        {"format 2",
         ValueMap{{"metadata", Value(ValueMap{{"format", Value(2)}, {"ptm_ratio", Value(32)}})},
                  {"bodies", Value(ValueMap{})}},
         "unsupported format 2"},
        {"circle without radius", shapeFile(ValueMap{{"b", Value(bodyWith(circleNoRadius))}}), "positive radius"},
        {"negative density", shapeFile(ValueMap{{"b", Value(bodyWith(negativeDensity))}}), "at least 0"},
        {"mask out of range", shapeFile(ValueMap{{"b", Value(bodyWith(badMask))}}), "filter out of range"},
        {"unknown type", shapeFile(ValueMap{{"b", Value(bodyWith(Value(ValueMap{{"fixture_type", Value("EDGE")}})))}}),
         "unknown fixture type 'EDGE'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture logs;
        EXPECT_FALSE(cache.addShapesWithDictionary(c.file, "shapes.plist"));
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_TRUE(logs.contains(c.fragment)) << logs.lines()[0];
    }
    // Holds for all the cases together, as nothing cleared the cache between them.
    EXPECT_EQ(cache.getShape("b"), nullptr);

    // Asked for from a contact callback, inside the step.
    struct Listener : b2ContactListener {
        PhysicsShapeCache* cache = nullptr;
        int refused = 0;
        void BeginContact(b2Contact* contact) override
        {
            // Box2D locks the world while it steps, and fixtures can't be created then. The cache
            // has to notice this and return false, which adds one to the count.
            refused += !cache->addFixturesToBody(contact->GetFixtureA()->GetBody(), "b2");
        }
    } listener;
    listener.cache = &cache;
    ASSERT_TRUE(cache.addShapesWithDictionary(
        shapeFile(ValueMap{{"b2", Value(bodyWith(polygonFixture(ValueVector{poly({"{0,0}", "{32,0}", "{0,32}"})})))}}),
        "shapes.plist"));
    world.SetContactListener(&listener);
    b2Body* a = makeBody(world, b2_dynamicBody, b2Vec2(0, 0));
    // Triangles with 1 m legs, 0.1 m apart, overlap from the start, so contact begins in the first
    // step. One fixture each gives one contact, hence one refusal.
    b2Body* b = makeBody(world, b2_staticBody, b2Vec2(0.1f, 0.1f));
    ASSERT_TRUE(cache.addFixturesToBody(a, "b2"));
    ASSERT_TRUE(cache.addFixturesToBody(b, "b2"));
    {
        // A capture of its own, so the message found must come from the step.
        LogCapture stepLogs;
        world.Step(1.0f / 60, 8, 1);
        EXPECT_EQ(listener.refused, 1);
        EXPECT_TRUE(stepLogs.contains("during the world step"));
    }
    // The world keeps a bare pointer and outlives the listener, which is a local of this test.
    world.SetContactListener(nullptr);

    LogCapture logs;
    EXPECT_FALSE(cache.addShapesWithFile("physics/none.plist"));
    EXPECT_TRUE(logs.contains("physics/none.plist"));
    EXPECT_FALSE(cache.addFixturesToBody(makeBody(world, b2_staticBody, b2Vec2(0, 0)), "nothing"));
    // An unknown name gives a zero anchor, so a caller can't tell it from a real anchor at {0,0}.
    EXPECT_EQ(cache.anchorPointForShape("nothing"), Vec2::Zero);
}
