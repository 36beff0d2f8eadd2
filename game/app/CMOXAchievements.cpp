/*
 * Forwards achievement events to static methods of one Java class through the platform call layer.
 * Every function passes the class path and a method name spelled like itself, and the progress
 * functions add an integer. Nothing is stored, counted or compared here, so the decision that a
 * goal has been reached lies with the caller or with the Java side.
 */
#include "game/app/CMOXAchievements.h"

#include "game/app/CMOXPlatformCall.h"

namespace {
// Slashes instead of dots are the JNI form of a class name. All calls below share this path, so
// moving or renaming the Java class means changing it here as well.
constexpr const char* kAchievementsClass = "com/quillstone/google/zurizaVazurareda/gameservices/MungoAchievements";
}

// The method name travels as a string, so the C++ compiler can't notice a mismatch. Renaming the
// Java method requires the same edit in the literal.
void CMOXAchievements::unlockAchievementPlayArcade()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementPlayArcade");
}

void CMOXAchievements::unlockAchievementPlayEndless()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementPlayEndless");
}

// Unlocks without looking at any amount: the 1000 is only part of the name, and the caller must
// know that the goal is met.
void CMOXAchievements::unlockAchievement1000Cookies()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievement1000Cookies");
}

void CMOXAchievements::unlockAchievement1000Lasagnas()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievement1000Lasagnas");
}

void CMOXAchievements::unlockAchievement10000Cookies()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievement10000Cookies");
}

void CMOXAchievements::unlockAchievement10000Lasagnas()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievement10000Lasagnas");
}

void CMOXAchievements::unlockAchievement50000Cookies()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievement50000Cookies");
}

void CMOXAchievements::unlockAchievement50000Lasagnas()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievement50000Lasagnas");
}

void CMOXAchievements::unlockAchievement100000Cookies()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievement100000Cookies");
}

void CMOXAchievements::unlockAchievement100000Lasagnas()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievement100000Lasagnas");
}

void CMOXAchievements::unlockAchievementAllCharacters()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementAllCharacters");
}

// The three distance goals are independent calls. Unlocking 5000 here does not also send 1000 or
// 2000.
void CMOXAchievements::unlockAchievementRun1000Meter()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementRun1000Meter");
}

void CMOXAchievements::unlockAchievementRun2000Meter()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementRun2000Meter");
}

void CMOXAchievements::unlockAchievementRun5000Meter()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementRun5000Meter");
}

void CMOXAchievements::unlockAchievementOver10000Points()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementOver10000Points");
}

void CMOXAchievements::unlockAchievementOver50000Points()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementOver50000Points");
}

void CMOXAchievements::unlockAchievementOver100000Points()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementOver100000Points");
}

void CMOXAchievements::unlockAchievementStoneAge()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementStoneAge");
}

void CMOXAchievements::unlockAchievementEgyptianDesert()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementEgyptianDesert");
}

void CMOXAchievements::unlockAchievementFoodFactory()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementFoodFactory");
}

void CMOXAchievements::unlockAchievementFuturisticCity()
{
    mox::platform::callStaticVoid(kAchievementsClass, "unlockAchievementFuturisticCity");
}

// The amount is forwarded unchanged, with no clamping to the goal: 250 is sent as 250 and 1500 as
// 1500. Reaching 1000 does not call the matching unlock function from here.
void CMOXAchievements::updateAchievement1000Cookies(int amount)
{
    mox::platform::callStaticVoidInt(kAchievementsClass, "updateAchievement1000Cookies", amount);
}

void CMOXAchievements::updateAchievement1000Lasagnas(int amount)
{
    mox::platform::callStaticVoidInt(kAchievementsClass, "updateAchievement1000Lasagnas", amount);
}

void CMOXAchievements::updateAchievement10000Cookies(int amount)
{
    mox::platform::callStaticVoidInt(kAchievementsClass, "updateAchievement10000Cookies", amount);
}

void CMOXAchievements::updateAchievement10000Lasagnas(int amount)
{
    mox::platform::callStaticVoidInt(kAchievementsClass, "updateAchievement10000Lasagnas", amount);
}

// A single amount reaches only the goal named, so a caller tracking several cookie goals needs one
// call for each.
void CMOXAchievements::updateAchievement50000Cookies(int amount)
{
    mox::platform::callStaticVoidInt(kAchievementsClass, "updateAchievement50000Cookies", amount);
}

void CMOXAchievements::updateAchievement50000Lasagnas(int amount)
{
    mox::platform::callStaticVoidInt(kAchievementsClass, "updateAchievement50000Lasagnas", amount);
}

void CMOXAchievements::updateAchievement100000Cookies(int amount)
{
    mox::platform::callStaticVoidInt(kAchievementsClass, "updateAchievement100000Cookies", amount);
}

void CMOXAchievements::updateAchievement100000Lasagnas(int amount)
{
    mox::platform::callStaticVoidInt(kAchievementsClass, "updateAchievement100000Lasagnas", amount);
}

// Takes no argument and returns nothing, so the caller gets no word on whether a list appeared.
void CMOXAchievements::showAchievements()
{
    mox::platform::callStaticVoid(kAchievementsClass, "showAchievements");
}
