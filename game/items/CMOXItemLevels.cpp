/*
 * Turns a booster's level into the seconds or metres it is worth. Three functions take the level
 * from the caller; the other four fetch it through GetItemLevel first. All seven pick from their
 * own fixed numbers in byLevel.
 */
#include "game/items/CMOXItemLevels.h"

#include "engine/io/UserDefault.h"
#include "game/progression/CMOXProfileKeys.h"

namespace {

// The value for levels 1, 2 and 3 of a table, or its default.
int byLevel(int level, int l1, int l2, int l3, int other)
{
    switch (level) {
    case 1:
        return l1;
    case 2:
        return l2;
    case 3:
        return l3;
    default:
        return other;
    }
}

} // namespace

int GetItemLevel(EIngameItemType type)
{
    if (type < ItemExtremePogoStick || type > ItemThunderBolt)
        return 0;
    // The keys are indexed by type less one, so the range test above must come first. A key not
    // yet stored reads as 0.
    return eng::UserDefault::getInstance().getIntegerForKey(ProfileKeys::BoosterLevelKeys[type - 1], 0);
}

int GetDurationForIceCubeWithLevel(int level)
{
    return byLevel(level, 6, 9, 12, 4);
}

int GetDurationForThunderboltWithLevel(int level)
{
    return byLevel(level, 5, 8, 10, 3);
}

int GetDurationForToyCarWithLevel(int level)
{
    return byLevel(level, 5, 8, 10, 3);
}

int GetDistanceForPogostick()
{
    return byLevel(GetItemLevel(ItemExtremePogoStick), 250, 350, 500, 200);
}

int GetDistanceForAnchor()
{
    return byLevel(GetItemLevel(ItemAnchor), 250, 350, 500, 200);
}

int GetDurationForSuperman()
{
    return byLevel(GetItemLevel(ItemSuperman), 5, 8, 10, 3);
}

float GetDurationForDuckyItem()
{
    return float(byLevel(GetItemLevel(ItemDucky), 5, 8, 10, 3));
}
