package com.quillstone.google.zurizaVazurareda.gameservices;

import com.mungo.jnitest.Calls;

/** Records each achievement call. */
public final class MungoAchievements {
    public static void unlockAchievementPlayArcade() {
        Calls.add("unlockAchievementPlayArcade");
    }

    public static void unlockAchievementPlayEndless() {
        Calls.add("unlockAchievementPlayEndless");
    }

    public static void unlockAchievement1000Cookies() {
        Calls.add("unlockAchievement1000Cookies");
    }

    public static void unlockAchievement1000Lasagnas() {
        Calls.add("unlockAchievement1000Lasagnas");
    }

    public static void unlockAchievement10000Cookies() {
        Calls.add("unlockAchievement10000Cookies");
    }

    public static void unlockAchievement10000Lasagnas() {
        Calls.add("unlockAchievement10000Lasagnas");
    }

    public static void unlockAchievement50000Cookies() {
        Calls.add("unlockAchievement50000Cookies");
    }

    public static void unlockAchievement50000Lasagnas() {
        Calls.add("unlockAchievement50000Lasagnas");
    }

    public static void unlockAchievement100000Cookies() {
        Calls.add("unlockAchievement100000Cookies");
    }

    public static void unlockAchievement100000Lasagnas() {
        Calls.add("unlockAchievement100000Lasagnas");
    }

    public static void unlockAchievementAllCharacters() {
        Calls.add("unlockAchievementAllCharacters");
    }

    public static void unlockAchievementRun1000Meter() {
        Calls.add("unlockAchievementRun1000Meter");
    }

    public static void unlockAchievementRun2000Meter() {
        Calls.add("unlockAchievementRun2000Meter");
    }

    public static void unlockAchievementRun5000Meter() {
        Calls.add("unlockAchievementRun5000Meter");
    }

    public static void unlockAchievementOver10000Points() {
        Calls.add("unlockAchievementOver10000Points");
    }

    public static void unlockAchievementOver50000Points() {
        Calls.add("unlockAchievementOver50000Points");
    }

    public static void unlockAchievementOver100000Points() {
        Calls.add("unlockAchievementOver100000Points");
    }

    public static void unlockAchievementStoneAge() {
        Calls.add("unlockAchievementStoneAge");
    }

    public static void unlockAchievementEgyptianDesert() {
        Calls.add("unlockAchievementEgyptianDesert");
    }

    public static void unlockAchievementFoodFactory() {
        Calls.add("unlockAchievementFoodFactory");
    }

    public static void unlockAchievementFuturisticCity() {
        Calls.add("unlockAchievementFuturisticCity");
    }

    public static void updateAchievement1000Cookies(int amount) {
        Calls.add("updateAchievement1000Cookies " + amount);
    }

    public static void updateAchievement1000Lasagnas(int amount) {
        Calls.add("updateAchievement1000Lasagnas " + amount);
    }

    public static void updateAchievement10000Cookies(int amount) {
        Calls.add("updateAchievement10000Cookies " + amount);
    }

    public static void updateAchievement10000Lasagnas(int amount) {
        Calls.add("updateAchievement10000Lasagnas " + amount);
    }

    public static void updateAchievement50000Cookies(int amount) {
        Calls.add("updateAchievement50000Cookies " + amount);
    }

    public static void updateAchievement50000Lasagnas(int amount) {
        Calls.add("updateAchievement50000Lasagnas " + amount);
    }

    public static void updateAchievement100000Cookies(int amount) {
        Calls.add("updateAchievement100000Cookies " + amount);
    }

    public static void updateAchievement100000Lasagnas(int amount) {
        Calls.add("updateAchievement100000Lasagnas " + amount);
    }

    public static void showAchievements() {
        Calls.add("showAchievements");
    }
}
