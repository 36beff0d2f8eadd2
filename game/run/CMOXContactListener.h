// Records the world's contacts during a step; the run controller delivers
// them after the step, when bodies may be created and destroyed again.
#pragma once

#include <box2d/box2d.h>
#include <vector>

class CMOXPhysicsElement;

struct MyContact {
    CMOXPhysicsElement* A = nullptr;
    CMOXPhysicsElement* B = nullptr;
    float impulse = 0;
    b2Vec2 point{0, 0};
    // Two records join the same pair in either order.
    bool samePair(const MyContact& o) const { return (A == o.A && B == o.B) || (A == o.B && B == o.A); }
};

class CMOXContactListener : public b2ContactListener {
public:
    CMOXContactListener();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    bool getPassThrough() const { return passThrough; }
    void setPassThrough(bool on) { passThrough = on; }

    // At most one record per pair of elements, in the order recorded; the
    // controller visits them most recent first and then empties the set.
    std::vector<MyContact>& getSolidContacts() { return solidContacts; }
    std::vector<MyContact>& getSensorContacts() { return sensorContacts; }

private:
    static void record(std::vector<MyContact>& set, const MyContact& c);
    void applyEdgeRule(CMOXPhysicsElement* character, CMOXPhysicsElement* surface, bool& stop);

    bool passThrough = false;
    std::vector<MyContact> solidContacts;
    std::vector<MyContact> sensorContacts;
};
