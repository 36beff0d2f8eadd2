// Booster levels and what they buy: the level of each booster is read afresh
// from the profile store on every call, and fixed tables turn a level into a
// duration or a distance. A level outside 1 to 3 reads as the table's default.
#pragma once

#include "game/app/CMOXTypes.h"

// The level stored under the booster's level key (0 to 3; 0 when never bought
// or for a type that is not a booster).
int GetItemLevel(EIngameItemType type);

// Seconds by the level given.
int GetDurationForIceCubeWithLevel(int level);     // 6, 9, 12; else 4
int GetDurationForThunderboltWithLevel(int level); // 5, 8, 10; else 3
int GetDurationForToyCarWithLevel(int level);      // 5, 8, 10; else 3

// By the booster's own stored level.
int GetDistanceForPogostick();   // metres: 250, 350, 500; else 200
int GetDistanceForAnchor();      // metres: 250, 350, 500; else 200
int GetDurationForSuperman();    // seconds: 5, 8, 10; else 3
float GetDurationForDuckyItem(); // seconds: 5, 8, 10; else 3
