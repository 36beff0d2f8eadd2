/*
 * Counts booster pickups and hazard hits in two arrays of one process-wide object, indexed
 * directly by the enum values, and gives the report name of a kind. Counting and reading apply the
 * same range checks, so a value that is not counted also reads as 0.
 */
#include "game/run/CMOXRunTally.h"

CMOXRunTally& CMOXRunTally::shared()
{
    static CMOXRunTally tally;
    return tally;
}

void CMOXRunTally::reset()
{
    boosters.fill(0);
    hazards.fill(0);
}

void CMOXRunTally::countBooster(EIngameItemType type)
{
    // The check guards the array: a type past ItemThunderBolt would write behind its end.
    if (type >= ItemExtremePogoStick && type <= ItemThunderBolt)
        ++boosters[type];
}

void CMOXRunTally::countHazard(Hazard hazard)
{
    // HazardCount is the array's size, not a kind, so it is refused too.
    if (hazard >= 0 && hazard < HazardCount)
        ++hazards[hazard];
}

int CMOXRunTally::getBoosters(EIngameItemType type) const
{
    return type >= ItemExtremePogoStick && type <= ItemThunderBolt ? boosters[type] : 0;
}

int CMOXRunTally::getHazards(Hazard hazard) const
{
    return hazard >= 0 && hazard < HazardCount ? hazards[hazard] : 0;
}

const char* CMOXRunTally::boosterName(EIngameItemType type)
{
    switch (type) {
    case ItemExtremePogoStick:
        return "pogo-stick";
    case ItemToyCar:
        return "toy-car";
    case ItemUSDollar:
        return "us-dollar";
    case ItemDucky:
        return "ducky";
    case ItemIceCube:
        return "ice-cube";
    case ItemSuperman:
        return "superman";
    case ItemAnchor:
        return "anchor";
    case ItemThunderBolt:
        return "thunderbolt";
    default:
        // Callers must test for null before they print the name.
        return nullptr;
    }
}

const char* CMOXRunTally::hazardName(Hazard hazard)
{
    switch (hazard) {
    case HazardBox:
        return "box";
    case HazardTrap:
        return "trap";
    case HazardBlackHole:
        return "black-hole";
    case HazardFireball:
        return "fireball";
    case HazardBomb:
        return "bomb";
    default:
        return nullptr;
    }
}
