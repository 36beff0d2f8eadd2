/*
 * Passes scores, and the request to show the boards, to static Java methods through mox::platform;
 * nothing is stored and no result comes back, so callers cannot tell whether a score arrived.
 */
#include "game/app/CMOXLeaderboard.h"

#include "game/app/CMOXPlatformCall.h"

namespace {
// JNI wants slashes between the package parts. Class and method names are looked up as text at run
// time, so the compiler does not notice when the Java side renames one.
constexpr const char* kBoardClass = "com/quillstone/google/zurizaVazurareda/gameservices/MungoLeaderboard";
}

void CMOXLeaderboard::submitScoreEndless(int score)
{
    mox::platform::callStaticVoidInt(kBoardClass, "submitScoreEndless", score);
}

void CMOXLeaderboard::submitScorePirateShip(int distance)
{
    mox::platform::callStaticVoidInt(kBoardClass, "submitScorePirateShip", distance);
}

void CMOXLeaderboard::submitScoreStoneAge(int distance)
{
    mox::platform::callStaticVoidInt(kBoardClass, "submitScoreStoneAge", distance);
}

void CMOXLeaderboard::submitScoreEgyptianDesert(int distance)
{
    mox::platform::callStaticVoidInt(kBoardClass, "submitScoreEgyptianDesert", distance);
}

void CMOXLeaderboard::submitScoreFoodFactory(int distance)
{
    mox::platform::callStaticVoidInt(kBoardClass, "submitScoreFoodFactory", distance);
}

void CMOXLeaderboard::submitScoreFuturisticCity(int distance)
{
    mox::platform::callStaticVoidInt(kBoardClass, "submitScoreFuturisticCity", distance);
}

void CMOXLeaderboard::showLeaderBoard()
{
    mox::platform::callStaticVoid(kBoardClass, "showLeaderBoard");
}
