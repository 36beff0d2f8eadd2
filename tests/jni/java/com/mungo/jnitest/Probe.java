package com.mungo.jnitest;

import com.quillstone.google.zurizaVazurareda.vantor.MungoVantorWrapper;

/** Helpers the native test drives: strings both ways, a throwing method, call-backs from a thread. */
public final class Probe {
    public static void load(String path) {
        System.load(path);
    }

    /** The code points of s as "U+XXXX" words, so the test sees what really arrived. */
    public static String describe(String s) {
        StringBuilder b = new StringBuilder();
        s.codePoints().forEach(cp -> {
            if (b.length() > 0)
                b.append(' ');
            b.append(String.format("U+%04X", cp));
        });
        return b.toString();
    }

    public static String echo(String s) {
        return s;
    }

    /** Thai, CJK, an emoji (outside the Basic Multilingual Plane) and an embedded NUL, made in Java. */
    public static String sample() {
        return "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35 \u6F22\u5B57 \uD83D\uDE00 a\u0000b";
    }

    public static void fail() {
        throw new IllegalStateException("thrown on purpose");
    }

    public static String bigTag(int length) {
        return "x".repeat(length);
    }

    /** Calls both native call-backs from a thread of its own and waits for it. */
    public static void fireFromThread(String tag) throws InterruptedException {
        Thread t = new Thread(() -> {
            MungoVantorWrapper.enableOperation();
            MungoVantorWrapper.noNetworkCallback(tag);
        }, "java-callbacks");
        t.start();
        t.join();
    }
}
