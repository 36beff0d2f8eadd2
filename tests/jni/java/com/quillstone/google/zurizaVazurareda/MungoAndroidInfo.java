package com.quillstone.google.zurizaVazurareda;

import com.mungo.jnitest.Calls;

/** A device of 480 dpi, a 6.9 inch diagonal and 1080 x 1920 pixels that records each question. */
public final class MungoAndroidInfo {
    public static int calculateDPIValue() {
        Calls.add("calculateDPIValue");
        return 480;
    }

    public static int calculateScreenLayout() {
        Calls.add("calculateScreenLayout");
        return 3;
    }

    public static double calculateScreenSizeInInches() {
        Calls.add("calculateScreenSizeInInches");
        return 6.9;
    }

    public static double getScreenHeight() {
        Calls.add("getScreenHeight");
        return 1920.0;
    }

    public static double getScreenWidth() {
        Calls.add("getScreenWidth");
        return 1080.0;
    }

    public static void openURL(String url) {
        Calls.add("openURL " + url);
    }
}
