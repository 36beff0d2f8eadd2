package com.quillstone.google.zurizaVazurareda.vantor;

import com.mungo.jnitest.Calls;

/** Records each advert, page and offer call; declares the native call-backs the library exports. */
public final class MungoVantorWrapper {
    public static native void enableOperation();

    public static native void noNetworkCallback(String tag);

    public static void showBannerAds() {
        Calls.add("showBannerAds");
    }

    public static void showFullScreenAds() {
        Calls.add("showFullScreenAds");
    }

    public static void showContactUsWebPage() {
        Calls.add("showContactUsWebPage");
    }

    public static void showMoreAppsWebPage() {
        Calls.add("showMoreAppsWebPage");
    }

    public static void reportTapjoyEvent(String name) {
        Calls.add("reportTapjoyEvent " + name);
    }
}
