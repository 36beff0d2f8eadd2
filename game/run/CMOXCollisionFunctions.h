// Collision categories and masks of the run's bodies, the helpers that set
// them, and the game's random number draw.
#pragma once

#include <box2d/box2d.h>
#include <cstdint>

// Points per physics metre.
inline constexpr float PTM = 32.0f;

namespace CollisionCategory {
inline constexpr std::uint16_t Character = 0x0001;
inline constexpr std::uint16_t Obstacle = 0x0002;
inline constexpr std::uint16_t Booster = 0x0004;
inline constexpr std::uint16_t Collectable = 0x0008;
inline constexpr std::uint16_t SideWall = 0x0010;
inline constexpr std::uint16_t MovableTile = 0x0020;
inline constexpr std::uint16_t SlowDownBomb = 0x0040;
} // namespace CollisionCategory

void assignCategoryAndMaskToBody(b2Body* body, std::uint16_t category, std::uint16_t mask);
void UpdateMaskBitForCollisionDisabling(b2Body* body, std::uint16_t bits);
void UpdateMaskBitForCollisionEnabling(b2Body* body, std::uint16_t bits);
void disableCollisionForBody(b2Body* body);
b2AABB getAABBForBody(b2Body* body);

// An integer in [a, b] (a when b <= a) that differs from the previous result
// when it can; draws from the shared 48-bit generator.
int getRandomNumber(int a, int b);
