// Device information from the app's Java side. The desktop stand-in answers
// from the device description the program (or the test harness) sets.
#pragma once

class CMOXAndroidInfo {
public:
    // Screen density in dots per inch (0 when the Java side cannot tell).
    static int calculateDPI();
    // The screen layout class.
    static int screenSize();
    // The screen diagonal in whole inches (the fraction dropped).
    static double screenSizeInches();
    static double getScreenHeight();
    static double getScreenWidth();
    // Opens a web address in the browser (logged on the desktop).
    static void openURL(const char* url);
};
