package com.quillstone.google.zurizaVazurareda.gameservices;

import com.mungo.jnitest.Calls;

/** Records each leaderboard call. */
public final class MungoLeaderboard {
    public static void submitScoreEndless(int value) {
        Calls.add("submitScoreEndless " + value);
    }

    public static void submitScorePirateShip(int value) {
        Calls.add("submitScorePirateShip " + value);
    }

    public static void submitScoreStoneAge(int value) {
        Calls.add("submitScoreStoneAge " + value);
    }

    public static void submitScoreEgyptianDesert(int value) {
        Calls.add("submitScoreEgyptianDesert " + value);
    }

    public static void submitScoreFoodFactory(int value) {
        Calls.add("submitScoreFoodFactory " + value);
    }

    public static void submitScoreFuturisticCity(int value) {
        Calls.add("submitScoreFuturisticCity " + value);
    }

    public static void showLeaderBoard() {
        Calls.add("showLeaderBoard");
    }
}
