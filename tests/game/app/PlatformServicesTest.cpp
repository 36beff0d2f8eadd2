// The platform services of the desktop build: with no Java side they answer
// the device questions from the program's device description and write every
// other call to the log, and the web pages of the title screen close at once.
#include "engine/base/Log.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXAchievements.h"
#include "game/app/CMOXAndroidInfo.h"
#include "game/app/CMOXLeaderboard.h"
#include "game/app/CMOXPlatformCall.h"
#include "game/app/CMOXVantorBridge.h"
#include "game/progression/CMOXGameManager.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <memory>

using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {

// Counts the calls instead of setting a flag, so a test can tell a second call from the first.
struct TitleScreen : CMOXGameMenuTitleDelegate {
    int enabled = 0;
    void EnableOperations() override { ++enabled; }
    void noNetworkCallback() override {}
};

} // namespace

TEST(DesktopPlatformServices, DeviceQuestionsAreAnsweredFromTheDeviceDescription)
{
    Harness h(HarnessOptions{.densityDpi = 240, .diagonalInches = 7, .framePixels = {480, 800}});
    EXPECT_FALSE(mox::platform::hasJavaBridge());
    EXPECT_EQ(CMOXAndroidInfo::calculateDPI(), 240);
    EXPECT_EQ(CMOXAndroidInfo::screenSize(), 4);
    EXPECT_EQ(CMOXAndroidInfo::screenSizeInches(), 7.0);
    // Compared with the device description, not with the literals 480 and 800, so the test asks
    // for agreement between the two sources.
    EXPECT_EQ(CMOXAndroidInfo::getScreenWidth(), eng::DeviceInfo::current().screenPixels.width);
    EXPECT_EQ(CMOXAndroidInfo::getScreenHeight(), eng::DeviceInfo::current().screenPixels.height);
}

TEST(DesktopPlatformServices, EveryOtherCallIsWrittenToTheLog)
{
    // The capture must exist before the first call. No Harness is built in this test, so the calls
    // have to log without one.
    eng::LogCapture log;
    CMOXLeaderboard::submitScoreEndless(12440);
    CMOXAchievements::updateAchievement1000Cookies(321);
    CMOXAchievements::unlockAchievementPlayArcade();
    CMOXVantorBridge::showFullScreenAds();
    CMOXVantorBridge::reportTapjoyEvent("PlayanArcadeGame");
    // A text from the caller never breaks the log line.
    CMOXAndroidInfo::openURL("https://example.org/a\nb");
    // A null event name must still give a line. It is logged as "(none)".
    CMOXVantorBridge::reportTapjoyEvent(nullptr);
    // The doubled backslash stands for one in the log: the newline in "a\nb" comes out as the four
    // characters \x0a, followed by the letter b. The whole list is compared in order, so an extra
    // or missing line fails too.
    const std::vector<std::string> expected = {
        "platform: submitScoreEndless 12440",           "platform: updateAchievement1000Cookies 321",
        "platform: unlockAchievementPlayArcade",        "platform: showFullScreenAds",
        "platform: reportTapjoyEvent PlayanArcadeGame", "platform: openURL https://example.org/a\\x0ab",
        "platform: reportTapjoyEvent (none)",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST(DesktopPlatformServices, TheTitleScreensWebPageClosesAtTheNextFrame)
{
    Harness h;
    TitleScreen title;
    CMOXVantorBridge::showMoreAppsWebPage(&title);
    // The callback may not run inside the show call itself. It waits for the next pass of the main
    // loop.
    EXPECT_EQ(title.enabled, 0);
    eng::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(title.enabled, 1);

    // A screen that goes before the frame is never called.
    {
        // The inner scope destroys this delegate while its request is still waiting for a frame.
        TitleScreen gone;
        CMOXVantorBridge::showContactUsWebPage(&gone);
    }
    // The bridge has to forget the delegate when it is destroyed. A pointer left behind would be
    // called on the next frame, after the object is gone.
    EXPECT_EQ(CMOXVantorBridge::getGameMenuTitleDelegate(), nullptr);
    eng::Director::getInstance()->mainLoop(1.0f / 60);
    // Still 1: the earlier title screen is not called a second time either.
    EXPECT_EQ(title.enabled, 1);
}

TEST(DesktopPlatformServices, ARunShowsTheBannerAndReportsEachModesFirstGameOnce)
{
    struct Case {
        EGameModes mode;
        bool alreadyReported;
        bool expectEvent;
        const char* event;
    };
    // The last two rows differ only in the stored flag, so they show that the flag alone holds the
    // event back. The banner is expected in all three.
    const Case cases[] = {
        {GameModeArcade, false, true, "PlayanArcadeGame"},
        {GameModeEndless, false, true, "PlayanEndlessGame"},
        {GameModeEndless, true, false, "PlayanEndlessGame"},
    };
    for (const Case& c : cases) {
        AppDelegate app;
        // The delegate is declared before the harness that points to it, so it outlives the
        // harness even when the ASSERT below leaves the test early.
        auto h = std::make_unique<Harness>(HarnessOptions{.app = &app});
        // Written for false as well as true, so a value left under the same key by an earlier case
        // cannot decide the result.
        eng::UserDefault::getInstance().setBoolForKey(c.event, c.alreadyReported);
        // Capturing starts after the harness is up, so the counts cover only the setup and loading
        // of the game.
        eng::LogCapture log;
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        // Mode, theme and checkpoint type are chosen before loadGame, so that they are in place
        // when the game loads.
        m->setGameMode(c.mode);
        m->setArcadeTheme(ThemePirate);
        m->setCheckPointType(static_cast<ECheckPointType>(1));
        m->loadGame();
        ASSERT_NE(m->getGameLayer(), nullptr);
        EXPECT_EQ(log.count("platform: showBannerAds"), 1u) << c.event;
        EXPECT_EQ(log.count(std::string("platform: reportTapjoyEvent ") + c.event), c.expectEvent ? 1u : 0u)
            << c.event << (c.alreadyReported ? " (already reported)" : "");
        // Harness and manager both go before the next row, which then starts with new ones.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
}
