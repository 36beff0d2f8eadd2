/*
 * Rewrites the collision filters of whole bodies, measures a body's bounding box and draws random
 * integers. The filter helpers walk the fixture list and pass each change through SetFilterData,
 * because Box2D then re-filters existing contacts. A null body is ignored. The random draw shares
 * its last result among all callers, whatever their range.
 */
#include "game/run/CMOXCollisionFunctions.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

void assignCategoryAndMaskToBody(b2Body* body, std::uint16_t category, std::uint16_t mask)
{
    if (!body)
        return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter;
        filter.categoryBits = category;
        filter.maskBits = mask;
        filter.groupIndex = 0;
        f->SetFilterData(filter);
    }
}

void UpdateMaskBitForCollisionDisabling(b2Body* body, std::uint16_t bits)
{
    if (!body)
        return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        // Clears the given bits and keeps the rest: mask 0x000B with bits 0x0002 becomes 0x0009.
        filter.maskBits = static_cast<std::uint16_t>(filter.maskBits & ~bits);
        f->SetFilterData(filter);
    }
}

void UpdateMaskBitForCollisionEnabling(b2Body* body, std::uint16_t bits)
{
    if (!body)
        return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.maskBits = static_cast<std::uint16_t>(filter.maskBits | bits);
        f->SetFilterData(filter);
    }
}

void disableCollisionForBody(b2Body* body)
{
    // Box2D needs each side's mask to accept the other's category, so a zero mask ends contact
    // with everything in group 0.
    assignCategoryAndMaskToBody(body, 1, 0);
}

b2AABB getAABBForBody(b2Body* body)
{
    b2AABB box;
    box.lowerBound.Set(0, 0);
    box.upperBound.Set(0, 0);
    // The first box replaces the zero box; combining with it would stretch the result to the world
    // origin.
    bool first = true;
    if (!body)
        return box;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        // The box of the fixture's first child at the body's transform.
        b2AABB a;
        f->GetShape()->ComputeAABB(&a, body->GetTransform(), 0);
        if (first) {
            box = a;
            first = false;
        } else {
            box.Combine(a);
        }
    }
    return box;
}

namespace {
int g_lastRandom = 0;
}

int getRandomNumber(int a, int b)
{
    if (b <= a)
        return a;
    auto& rng = eng::Random48::shared();
    // Both ends are included: for 2 to 5 the range is 4, and remainders 0 to 3 give 2 to 5.
    const long range = static_cast<long>(b) - a + 1;
    long divisor = 13;
    int result = a;
    for (int attempt = 0; attempt < 7; ++attempt) {
        // Reseed from the next draw and the clock, as the game always has.
        // (next draw x time in seconds) / divisor in 64-bit integers; srand48
        // keeps the low 32 bits.
        __int128 product = static_cast<__int128>(rng.lrand48()) * static_cast<__int128>(eng::Clock::now());
        rng.srand48(static_cast<long>(static_cast<std::int64_t>(product / divisor)));
        result = static_cast<int>(a + rng.lrand48() % range);
        if (result != g_lastRandom)
            break;
        // A new divisor changes the next seed. After seven tries a repeat is accepted.
        divisor += 13;
        if (divisor > 9000)
            divisor = 13;
    }
    g_lastRandom = result;
    return result;
}
