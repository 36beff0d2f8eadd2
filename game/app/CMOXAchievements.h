// The game-services achievements on the app's Java side: one call to unlock
// each, a progress call for the currency ones, and the platform's own list.
#pragma once

// A stateless set of static functions, callable without creating an object. The cookie and lasagna
// goals come in pairs, an unlock and an update with the same ending, for 1000, 10000, 50000 and
// 100000; the other goals have an unlock only. Every function returns void, so game code can't
// learn from it whether an achievement was already held or the request succeeded. A new goal needs
// a declaration here and a definition that names its Java method.
class CMOXAchievements {
public:
    static void unlockAchievementPlayArcade();
    static void unlockAchievementPlayEndless();
    static void unlockAchievement1000Cookies();
    static void unlockAchievement1000Lasagnas();
    static void unlockAchievement10000Cookies();
    static void unlockAchievement10000Lasagnas();
    static void unlockAchievement50000Cookies();
    static void unlockAchievement50000Lasagnas();
    static void unlockAchievement100000Cookies();
    static void unlockAchievement100000Lasagnas();
    static void unlockAchievementAllCharacters();
    static void unlockAchievementRun1000Meter();
    static void unlockAchievementRun2000Meter();
    static void unlockAchievementRun5000Meter();
    static void unlockAchievementOver10000Points();
    static void unlockAchievementOver50000Points();
    static void unlockAchievementOver100000Points();
    static void unlockAchievementStoneAge();
    static void unlockAchievementEgyptianDesert();
    static void unlockAchievementFoodFactory();
    static void unlockAchievementFuturisticCity();

    static void updateAchievement1000Cookies(int amount);
    static void updateAchievement1000Lasagnas(int amount);
    static void updateAchievement10000Cookies(int amount);
    static void updateAchievement10000Lasagnas(int amount);
    static void updateAchievement50000Cookies(int amount);
    static void updateAchievement50000Lasagnas(int amount);
    static void updateAchievement100000Cookies(int amount);
    static void updateAchievement100000Lasagnas(int amount);

    static void showAchievements();
};
