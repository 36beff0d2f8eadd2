// The game-services leaderboards on the app's Java side: one board for the
// Endless score and one per Arcade stage for its distance.
#pragma once

class CMOXLeaderboard {
public:
    static void submitScoreEndless(int score);
    static void submitScorePirateShip(int distance);
    static void submitScoreStoneAge(int distance);
    static void submitScoreEgyptianDesert(int distance);
    static void submitScoreFoodFactory(int distance);
    static void submitScoreFuturisticCity(int distance);
    static void showLeaderBoard();
};
