// Adverts, offer events and the contact and more-apps web pages on the app's
// Java side, and the two call-backs the Java side sends back for the title
// screen that opened a page.
#pragma once

#include <string>

// What the bridge asks of the title screen when the Java side calls back. The
// bridge keeps the screen without retaining it; a screen that goes away is
// forgotten by the bridge at once, so a late call-back never reaches it.
class CMOXGameMenuTitleDelegate {
public:
    // The web page closed: the screen takes input again.
    virtual void EnableOperations() = 0;
    // The page could not open for want of a network.
    virtual void noNetworkCallback() = 0;

protected:
    CMOXGameMenuTitleDelegate() = default;
    CMOXGameMenuTitleDelegate(const CMOXGameMenuTitleDelegate&) = delete;
    CMOXGameMenuTitleDelegate& operator=(const CMOXGameMenuTitleDelegate&) = delete;
    virtual ~CMOXGameMenuTitleDelegate();
};

class CMOXVantorBridge {
public:
    static void showBannerAds();
    static void showFullScreenAds();
    // Both remember `titleScene` as the screen to call back first.
    static void showContactUsWebPage(CMOXGameMenuTitleDelegate* titleScene);
    static void showMoreAppsWebPage(CMOXGameMenuTitleDelegate* titleScene);
    static void reportTapjoyEvent(const char* name);

    static CMOXGameMenuTitleDelegate* getGameMenuTitleDelegate() { return gameMenuTitleDelegate; }
    static void setGameMenuTitleDelegate(CMOXGameMenuTitleDelegate* delegate) { gameMenuTitleDelegate = delegate; }

    // The Java side's call-backs. They may arrive on any thread: each is
    // handed to the main thread and runs at the start of its next frame.
    static void postEnableOperation();
    static void postNoNetworkCallback(std::string tag);

    // The same, run on the main thread.
    static void enableOperation();
    static void noNetworkCallback(const std::string& tag);

    // The tag the title screen's pages report with.
    static constexpr const char* kTitleMenuTag = "GameTitleMenu";

private:
    friend class CMOXGameMenuTitleDelegate;
    static CMOXGameMenuTitleDelegate* gameMenuTitleDelegate;
};
