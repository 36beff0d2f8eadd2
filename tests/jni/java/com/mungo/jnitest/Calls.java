package com.mungo.jnitest;

import java.util.ArrayList;
import java.util.List;

/** What the native side called, one line per call: "method arg...". */
public final class Calls {
    private static final List<String> lines = new ArrayList<>();

    public static synchronized void add(String line) {
        lines.add(line);
    }

    /** Every line since the last take, joined by newlines, and forgets them. */
    public static synchronized String take() {
        String all = String.join("\n", lines);
        lines.clear();
        return all;
    }
}
