// What the hazards share: how a contact with the character is to be taken
// (a dive breaks the hazard, Barley breaks it, a pogo stick, jetpack or
// hamster ball keeps the character safe), the frame animations they and the
// items play, and the bodies they are made of.
#pragma once

#include "engine/base/Geometry.h"

#include <box2d/box2d.h>

namespace eng {
class Animate;
class ParticleSystem;
} // namespace eng
class CMOXPhysicsElement;

enum class HazardContact {
    NotCharacter, // something else touched the hazard
    Dive,         // a superman flight or anchor dive breaks it
    Barley,       // Barley breaks it and feels nothing
    Protected,    // pogo stick, jetpack or hamster ball: the hazard does nothing
    Exposed,      // the hazard acts on the character
};

// How the contact with `other` is to be taken.
HazardContact ClassifyHazardContact(CMOXPhysicsElement* other);

// Frames named by `format` (one %d) from `first` to `last`, from the
// sprite-frame cache, each shown `delay` seconds; none when a frame is missing.
eng::Animate* AnimateFrames(const char* format, int first, int last, float delay);

// A static body at `position` (points) with one circle fixture of `radius`
// points, friction 0.2; none without a world.
b2Body* CreateCircleBody(b2World* world, eng::Vec2 position, float radius, b2BodyType type, bool sensor);

// The burst shown where a fireball or bomb meets the character, made ready
// beforehand (its description is read once per process); none when the
// effect cannot be loaded.
eng::ParticleSystem* CreateExplodingRing();

// The extreme pogo stick's way with a hazard: off the screen it takes part
// in no contact and is hidden; back inside it is both again.
void MoveHazardOffScreen(CMOXPhysicsElement* hazard, bool off);

// The obstacle filter of the hazards: everything but movable tiles and bombs.
void ApplyHazardFilter(CMOXPhysicsElement* hazard);

// Two named frames once, each shown `delay` seconds; none when one is missing.
eng::Animate* AnimateFramePair(const char* first, const char* second, float delay);
