// What the run being played has met, by kind: the boosters the character
// picked up and the hazards that acted on it. Testers and the bot's report
// read it; nothing in the game depends on it. One per process, emptied when
// a run's level is built.
#pragma once

#include "game/app/CMOXTypes.h"

#include <array>

class CMOXRunTally {
public:
    enum Hazard { HazardBox, HazardTrap, HazardBlackHole, HazardFireball, HazardBomb, HazardCount };

    static CMOXRunTally& shared();
    void reset();

    // Types outside 1 to 8 are not counted.
    void countBooster(EIngameItemType type);
    void countHazard(Hazard hazard);
    int getBoosters(EIngameItemType type) const;
    int getHazards(Hazard hazard) const;

    // Names in reports: "pogo-stick", "toy-car", "us-dollar", "ducky",
    // "ice-cube", "superman", "anchor", "thunderbolt"; none outside 1 to 8.
    static const char* boosterName(EIngameItemType type);
    // "box", "trap", "black-hole", "fireball", "bomb".
    static const char* hazardName(Hazard hazard);

private:
    std::array<int, ItemThunderBolt + 1> boosters{};
    std::array<int, HazardCount> hazards{};
};
