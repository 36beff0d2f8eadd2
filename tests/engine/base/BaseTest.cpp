/*
 * Exercises the reference-counted base types, the Value variant and the 48-bit generator. Counted
 * keeps a static tally of live instances, so the ownership tests can tell a released object from a
 * leaked one, while FailsInit drives the failure path of createAutoreleased.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/base/Value.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
struct Counted : Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
    static Counted* create() { return createAutoreleased<Counted>(); }
};
int Counted::alive = 0;

struct FailsInit : Ref {
    bool init() { return false; }
};
} // namespace

TEST(Ref, CreateIsAutoreleasedAndOwnersKeepIt)
{
    RefPtr<Counted> kept;
    {
        AutoreleasePool pool;
        Counted* loose = Counted::create();
        kept = Counted::create();
        // The pool accounts for one reference on both objects, and kept adds its own, hence 1
        // against 2.
        EXPECT_EQ(loose->getReferenceCount(), 1);
        EXPECT_EQ(kept->getReferenceCount(), 2);
        EXPECT_EQ(Counted::alive, 2);
    }
    // Destroying the pool drops its references: loose goes from 1 to 0 and dies, kept from 2 to 1.
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1);
    kept = nullptr;
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(createAutoreleased<FailsInit>(), nullptr);
}

TEST(Ref, SelfAssignmentAndVectorRetain)
{
    AutoreleasePool pool;
    RefPtr<Counted> p = Counted::create();
    p = p.get();
    EXPECT_EQ(p->getReferenceCount(), 2);
    RefVector<Counted> v;
    v.pushBack(p);
    EXPECT_EQ(p->getReferenceCount(), 3);
    EXPECT_TRUE(v.eraseObject(p));
    EXPECT_FALSE(v.eraseObject(p));
    EXPECT_EQ(p->getReferenceCount(), 2);
}

TEST(Value, CoercesNumbersAndStrings)
{
    EXPECT_EQ(Value("42").asInt(), 42);
    EXPECT_FLOAT_EQ(Value(3).asFloat(), 3.0f);
    EXPECT_EQ(Value(2.9).asInt(), 2);
    EXPECT_TRUE(Value("true").asBool());
    EXPECT_EQ(Value("abc").asInt(), 0);
    // 1e30 does not fit an int, so the conversion has to clamp.
    EXPECT_EQ(Value(1e30).asInt(), std::numeric_limits<int>::max());
    ValueMap m{{"a", Value(ValueVector{Value(1), Value("x")})}};
    Value v(m);
    EXPECT_EQ(v["a"].at(1).asString(), "x");
    EXPECT_TRUE(v["missing"].isNull());
    EXPECT_TRUE(v["a"].at(7).isNull());
    Value copy = v;
    EXPECT_EQ(copy, v);
    copy.asValueMap()["b"] = 2;
    EXPECT_NE(copy, v);
}

TEST(Random48, MatchesTheCLibrary)
{
    Random48 r(1234);
    ::srand48(1234);
    // Each draw advances the state, so a single wrong step would spoil the later comparisons too.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(r.lrand48(), ::lrand48());
        ASSERT_EQ(r.drand48(), ::drand48());
        ASSERT_EQ(r.mrand48(), ::mrand48());
    }
}
