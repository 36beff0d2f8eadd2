/*
 * Turns Box2D's contact callbacks into lists of touching element pairs and decides which contacts
 * hold the character. BeginContact notes sensor pairs, PostSolve notes solid pairs with their
 * impulse, and PreSolve runs before the solver, where it can still switch a contact off. A contact
 * switched off there is not solved, so it reaches no PostSolve and leaves no solid record.
 */
#include "game/run/CMOXContactListener.h"

#include "game/elements/CMOXObstacle.h"
#include "game/elements/CMOXPlatform.h"
#include "game/elements/CMOXTile.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXPhysicsElement.h"

#include <algorithm>

namespace {

CMOXPhysicsElement* elementOf(b2Fixture* fixture)
{
    // A body without user data gives null, which every callback checks before using the element.
    return reinterpret_cast<CMOXPhysicsElement*>(fixture->GetBody()->GetUserData().pointer);
}

bool firstFixtureIsSensor(CMOXPhysicsElement* e)
{
    // Only the head of the fixture list is asked, so that fixture classifies the whole body,
    // whichever fixture is touching.
    b2Body* body = e->getElementBody();
    return body && body->GetFixtureList() && body->GetFixtureList()->IsSensor();
}

} // namespace

namespace {
// Tiles know their platform; the edge rule asks platforms and perspective-edge
// tiles to let the character go.
CMOXPhysicsElement* platformOfTile(CMOXPhysicsElement* tile)
{
    // The cast is unchecked, so callers must test IsTile first.
    return static_cast<CMOXTile*>(tile)->getPlatform();
}
bool tileIsPerspectiveEdge(CMOXPhysicsElement* tile)
{
    return static_cast<CMOXTile*>(tile)->IsPerspectiveEdge();
}
void surfaceDisableCollisionWithCharacter(CMOXPhysicsElement* surface)
{
    // Only tiles and platforms reach here, and both are obstacles.
    static_cast<CMOXObstacle*>(surface)->DisableCollisionWithCharacter();
}
} // namespace

CMOXContactListener::CMOXContactListener()
{
    solidContacts.reserve(64);
    sensorContacts.reserve(64);
}

void CMOXContactListener::record(std::vector<MyContact>& set, const MyContact& c)
{
    // The first record of a pair wins: later impulses and points for it are dropped until the set
    // is emptied.
    for (const MyContact& r : set)
        if (r.samePair(c))
            return;
    set.push_back(c);
}

void CMOXContactListener::BeginContact(b2Contact* contact)
{
    CMOXPhysicsElement* a = elementOf(contact->GetFixtureA());
    CMOXPhysicsElement* b = elementOf(contact->GetFixtureB());
    if (!a || !b)
        return;
    if (firstFixtureIsSensor(a) || firstFixtureIsSensor(b))
        record(sensorContacts, MyContact{a, b, 0, b2Vec2(0, 0)});
}

// Records stay when a contact ends, so a pair that touches and parts before the sets are read is
// still delivered.
void CMOXContactListener::EndContact(b2Contact*) {}

void CMOXContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse)
{
    CMOXPhysicsElement* a = elementOf(contact->GetFixtureA());
    CMOXPhysicsElement* b = elementOf(contact->GetFixtureB());
    if (!a || !b)
        return;
    float largest = 0;
    for (int i = 0; i < impulse->count; ++i)
        largest = std::max(largest, impulse->normalImpulses[i]);
    // The point stays at the origin when the manifold has no points.
    b2Vec2 point(0, 0);
    if (contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        point = wm.points[0];
    }
    record(solidContacts, MyContact{a, b, largest, point});
}

void CMOXContactListener::applyEdgeRule(CMOXPhysicsElement* character, CMOXPhysicsElement* surface, bool& stop)
{
    CMOXPhysicsElement* platform = surface->IsTile() ? platformOfTile(surface) : nullptr;
    if (surface->IsTile() && platform && platform->IsLadderPlatform()) {
        stop = true;
        return;
    }
    b2AABB cb = getAABBForBody(character->getElementBody());
    b2AABB sb = getAABBForBody(surface->getElementBody());
    float cx0 = cb.lowerBound.x * PTM, cx1 = cb.upperBound.x * PTM, cy0 = cb.lowerBound.y * PTM;
    float sx0 = sb.lowerBound.x * PTM, sx1 = sb.upperBound.x * PTM, sy1 = sb.upperBound.y * PTM;
    // The edge rule applies only while the character's bottom is at or below the surface's top.
    if (!(cy0 <= sy1))
        return;
    if (surface->IsTile() && !tileIsPerspectiveEdge(surface)) {
        stop = true;
        return;
    }
    // The character must hang over the edge by more than 55% of its width while moving outwards.
    // With a character from 100 to 140 the limit is 22: a surface starting at 125 leaves 25
    // outside, so moving left lets go.
    float w = (cx1 - cx0) * 0.55f;
    float vx = character->getElementBody() ? character->getElementBody()->GetLinearVelocity().x : 0;
    bool apply = sx0 >= cx0 ? (w < sx0 - cx0 && vx < 0) : (cx1 - sx1 > w && vx > 0);
    // A surface positioned higher than the character keeps its collision.
    if (apply && !(surface->getPosition().y > character->getPosition().y))
        surfaceDisableCollisionWithCharacter(surface);
}

void CMOXContactListener::PreSolve(b2Contact* contact, const b2Manifold*)
{
    CMOXPhysicsElement* p = elementOf(contact->GetFixtureA());
    CMOXPhysicsElement* q = elementOf(contact->GetFixtureB());
    if (!p || !q)
        return;

    if (passThrough) {
        CMOXPhysicsElement* deciding = nullptr;
        CMOXPhysicsElement* character = nullptr;
        CMOXPhysicsElement* obstacle = nullptr;
        if (p->IsCharacter() && q->IsObstacle()) {
            character = p;
            obstacle = q;
        } else if (p->IsObstacle() && q->IsCharacter()) {
            character = q;
            obstacle = p;
        }
        if (!obstacle)
            return;
        // A tile defers to its platform, and decides for itself when it has none.
        deciding = obstacle->IsTile() ? platformOfTile(obstacle) : obstacle;
        if (!deciding)
            deciding = obstacle;
        // The character is handed over first, so it is already set when WillCollide is asked.
        // Box2D re-enables contacts on each update, so the answer holds for this step only.
        deciding->setCollidedElement(character);
        contact->SetEnabled(deciding->WillCollide());
        return;
    }

    bool stop = false;
    if (p->IsCharacter() && (q->IsTile() || q->IsPlatform())) {
        applyEdgeRule(p, q, stop);
        if (stop)
            return;
    }
    // Fixture order is up to Box2D, so the character may be on either side.
    if (q->IsCharacter() && (p->IsTile() || p->IsPlatform()))
        applyEdgeRule(q, p, stop);
}
