// The HUD over a run: its start sequence, pause and countdown, the booster
// bar and its numbers; the pause screen and the settings screen it opens.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/MenuItem.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/character/CMOXCharacter.h"
#include "game/items/CMOXItemLevels.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "game/screens/CMOXPauseScreen.h"
#include "game/screens/CMOXSettingsLayer.h"
#include "game/screens/CMOXSettingsManager.h"
#include "tests/game/ui/UiFixture.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <memory>

using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {

// SetUp builds no harness: a test launches through startRun with the mode and profile it needs, or
// makes its own harness. Tests that launch more than once drop h and purge the game manager
// between launches, so that no run or mode is carried over.
class Hud : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
    }
    void TearDown() override
    {
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }

    // A new launch (so the settings are read from `prepare`'s profile) and a
    // run; `drawn`: every frame is drawn off-screen, as a player sees it.
    CMOXGameLayer* startRun(EGameModes mode, void (*prepare)(eng::UserDefault&) = nullptr, bool drawn = false)
    {
        // The harness is made without launching, so that prepare can write the profile before
        // launch() lets the app read it. A test that starts again resets h first, because this
        // assignment would build the new harness while the old one is still alive.
        h = std::make_unique<Harness>(HarnessOptions{.app = &app, .launch = false, .render = drawn});
        if (prepare)
            prepare(h->profile());
        h->launch();
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        m->setGameMode(mode);
        m->setArcadeTheme(ThemePirate);
        m->setCheckPointType(static_cast<ECheckPointType>(1));
        m->loadGame();
        h->step();
        // Null if the manager's HUD is missing or of another type. The pointer is not owned and
        // goes stale once the run is left or h is reset; after a restart the new HUD has to be
        // fetched from the manager.
        hud = dynamic_cast<CMOXGameHudLayer*>(m->getHudLayer());
        return m->getGameLayer();
    }
    bool paused() const { return CMOXGameManager::sharedGameManager()->IsGamePaused(); }

    AppDelegate app;
    std::unique_ptr<Harness> h;
    CMOXGameHudLayer* hud = nullptr;
};

// Resume removes the pause screen at once, but the run stays paused until the countdown ends. A
// second pause has to stop that countdown too, or it would resume the run under the open pause
// screen.
TEST_F(Hud, PauseDuringTheCountdownShowsThePauseScreenAndTheNextCountdownStartsFromThree)
{
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(hud, nullptr);
    h->stepSeconds(1);
    ASSERT_TRUE(h->tapNode(hud->getPauseButton()->getMenuItem()));
    EXPECT_TRUE(paused());
    ASSERT_NE(hud->getPauseScreen(), nullptr);
    EXPECT_EQ(h->findAll<CMOXPauseScreen>().size(), 1u);
    EXPECT_EQ(hud->getPauseScreen()->getTitle()->getString(), "Paused");
    EXPECT_EQ(hud->getPauseScreen()->getTitleShadow()->getString(), "Paused");

    ASSERT_TRUE(h->tapNode(hud->getPauseScreen()->getResumeButton()->getMenuItem()));
    EXPECT_EQ(hud->getPauseScreen(), nullptr);
    h->stepSeconds(1.8f); // "3" at 0.85 s, "2" at 1.7 s
    ASSERT_TRUE(hud->isCountingDown());
    // At 0.85 s a count, 1.8 s falls after the second count and before the third at 2.55 s, so 2
    // is the value expected.
    EXPECT_EQ(hud->getCountdownValue(), 2);
    EXPECT_TRUE(paused());

    // The pause button again, in the middle of the countdown.
    ASSERT_TRUE(h->tapNode(hud->getPauseButton()->getMenuItem()));
    EXPECT_FALSE(hud->isCountingDown());
    EXPECT_EQ(hud->getCountImage(), nullptr);
    ASSERT_NE(hud->getPauseScreen(), nullptr);
    // Five seconds is more than a whole countdown, which the end of this test shows to be over
    // within 4 s, so a timer left running would be noticed.
    h->stepSeconds(5);
    EXPECT_TRUE(paused()); // the stopped countdown does not resume the run

    ASSERT_TRUE(h->tapNode(hud->getPauseScreen()->getResumeButton()->getMenuItem()));
    // Just past the first count at 0.85 s. A countdown that had gone on from where it was stopped
    // would not show 3 here.
    h->stepSeconds(0.9f);
    EXPECT_EQ(hud->getCountdownValue(), 3);
    h->stepSeconds(3.1f);
    EXPECT_FALSE(hud->isCountingDown());
    EXPECT_FALSE(paused());
}

// Leaving the app cuts the start sequence short. The run then counts as started but paused, so it
// goes on by the usual way: pause screen, countdown, run.
TEST_F(Hud, AnEndlessRunSentAwayDuringItsStartSequenceComesBackPausedWithThePauseScreen)
{
    CMOXGameLayer* run = startRun(GameModeEndless);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->isGameStarted());
    EXPECT_TRUE(hud->areControlsDisabled());
    h->stepSeconds(0.5f);
    h->enterBackground();
    h->enterForeground();
    EXPECT_TRUE(hud->isGameStarted());
    EXPECT_TRUE(paused());
    ASSERT_NE(hud->getPauseScreen(), nullptr);
    // The start sequence's timer is gone: nothing resumes or starts the run.
    h->stepSeconds(3);
    EXPECT_TRUE(paused());
    // The block layer's height is the sign that the run moves: it rises as the run goes on.
    const float blocks = run->getBlockLayer()->getPositionY();
    h->back(); // resume: countdown, then the run goes
    h->stepSeconds(4.5f);
    EXPECT_FALSE(paused());
    EXPECT_GT(run->getBlockLayer()->getPositionY(), blocks);
}

TEST_F(Hud, AnEndlessRunStartsAfterGoAndTheButtonsComeOn)
{
    CMOXGameLayer* run = startRun(GameModeEndless);
    ASSERT_NE(run, nullptr);
    const float blocks = run->getBlockLayer()->getPositionY();
    h->stepSeconds(1.4f);
    EXPECT_EQ(run->getBlockLayer()->getPositionY(), blocks); // not yet started
    EXPECT_TRUE(hud->areControlsDisabled());
    // Together with the 1.4 s above this makes 1.6 s, so the start sequence has to end between
    // those two times.
    h->stepSeconds(0.2f);
    EXPECT_TRUE(hud->isGameStarted());
    EXPECT_FALSE(hud->areControlsDisabled());
    h->step(5);
    EXPECT_GT(run->getBlockLayer()->getPositionY(), blocks);
}

// After 2 of 5 s, 3 / 5 = 60% is left. The pause and the countdown must not use up any of the
// remaining 3 s.
TEST_F(Hud, APausedTimeBarRunsOnForTheTimeLeftAfterTheCountdown)
{
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    hud->ShowTimerWithDuration(5);
    ASSERT_NE(hud->getTimerBar(), nullptr);
    h->stepSeconds(2);
    EXPECT_NEAR(hud->getTimerBar()->getPercentage(), 60, 1);
    hud->PlayPauseGame();
    h->stepSeconds(3); // paused: the bar stands
    EXPECT_NEAR(hud->getTimerBar()->getPercentage(), 60, 1);
    hud->getPauseScreen()->ResumeCallback(nullptr);
    h->stepSeconds(4); // the countdown
    ASSERT_FALSE(paused());
    ASSERT_NE(hud->getTimerBar(), nullptr);
    // The 4 s step outlasts the countdown a little, so the bar has already run on: 59 give or take
    // 2 means that 2.85 to 3.05 s are left.
    EXPECT_NEAR(hud->getTimerBar()->getPercentage(), 59, 2);
    h->stepSeconds(2.7f);
    ASSERT_NE(hud->getTimerBar(), nullptr);
    // With about 2.95 s left, 2.7 s more leaves roughly 0.25 s, or 5%, so the bar must still be
    // there.
    EXPECT_GT(hud->getTimerBar()->getPercentage(), 0);
    h->stepSeconds(0.6f); // 3 s after the resume the bar is out, faded, gone
    EXPECT_EQ(hud->getTimerBar(), nullptr);
}

TEST_F(Hud, ADistanceBarFollowsTheRunsMetresAndIsEmptyAtItsEnd)
{
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    run->pauseSchedulerAndActionsRecursive(); // the test moves the distance
    CMOXScores* scores = CMOXScores::getSharedScores();
    scores->setCurrentLevelDistance(1000);
    // The bar covers 250 from the current distance of 1000, so it is full at 1000, half at 1125
    // and empty at 1250.
    hud->ShowTimerForDistance(250);
    ASSERT_NE(hud->getTimerBar(), nullptr);
    EXPECT_TRUE(hud->isTimerByDistance());
    hud->PauseProgressbar(); // a distance bar is not paused
    scores->setCurrentLevelDistance(1125);
    h->step();
    EXPECT_NEAR(hud->getTimerBar()->getPercentage(), 50, 0.01);
    scores->setCurrentLevelDistance(1250);
    h->step();
    // At zero the bar is still there for a moment and is removed within the next half second; from
    // then on getTimerBar() returns null.
    ASSERT_NE(hud->getTimerBar(), nullptr);
    EXPECT_EQ(hud->getTimerBar()->getPercentage(), 0);
    h->stepSeconds(0.5f);
    EXPECT_EQ(hud->getTimerBar(), nullptr);
}

TEST_F(Hud, EachBoosterShowsItsBarByTimeOrByDistance)
{
    struct Case {
        const char* what;
        void (CMOXCharacter::*start)();
        bool byDistance;
        float length;
    };
    const Case cases[] = {
        {"pogo stick", &CMOXCharacter::StartPogoStickEffect, true, static_cast<float>(GetDistanceForPogostick())},
        {"anchor", &CMOXCharacter::StartAnchorEffect, true, static_cast<float>(GetDistanceForAnchor())},
        {"superman", &CMOXCharacter::StartSuperManEffect, false, static_cast<float>(GetDurationForSuperman())},
    };
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->getCharacter(), nullptr);
    // Starting at 40 instead of 0 brings out the difference in the total: a distance bar stores
    // its end mark, so a length of 100 would give 140, while a time bar stores its plain length.
    CMOXScores::getSharedScores()->setCurrentLevelDistance(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (run->getCharacter()->*c.start)();
        ASSERT_NE(hud->getTimerBar(), nullptr);
        EXPECT_EQ(hud->isTimerByDistance(), c.byDistance);
        EXPECT_FLOAT_EQ(hud->getTimerTotal(), c.byDistance ? 40 + c.length : c.length);
        run->getCharacter()->StopPogoStickEffect();
    }
    run->getCharacter()->IceCubeEffectStarted(4);
    EXPECT_FLOAT_EQ(hud->getTimerTotal(), 4);
    EXPECT_FALSE(hud->isTimerByDistance());
}

// Updates for coins and lasagnas are sent in both modes although the HUD has just one of the two
// labels in each, so an update without its label has to be harmless.
TEST_F(Hud, NumbersShowInTheirModeAndANegativeDistanceShowsZero)
{
    for (EGameModes mode : {GameModeArcade, GameModeEndless}) {
        SCOPED_TRACE(mode);
        ASSERT_NE(startRun(mode), nullptr);
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        // One of each: the labels and buttons are built once, the pause
        // button in the top left corner whatever the picture scale.
        EXPECT_EQ(h->findAll<CMOXButton>(hud).size(), 3u);
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        const eng::Vec2 pause = eng::test::Harness::worldCenter(hud->getPauseButton()->getMenuItem());
        // The button's centre is a fourteenth of the window in from the left, times the picture
        // scale, and a fourteenth down from the top: in a window 1400 high, y is 1300.
        EXPECT_NEAR(pause.x, win.width / 14 * CMOXGameUtils::getFixedWidthImageScaleFactorX(), 1);
        EXPECT_NEAR(pause.y, win.height - win.height / 14, 1);
        m->UpdateDistanceValue(-12);
        EXPECT_EQ(hud->getDistanceLabel()->getString(), "0");
        m->UpdateDistanceValue(1234);
        EXPECT_EQ(hud->getDistanceLabel()->getString(), "1234");
        m->UpdateCoinsValue(7);
        m->UpdateLasagnasValue(3);
        if (mode == GameModeArcade) {
            EXPECT_EQ(hud->getCookieLabel()->getString(), "7");
            EXPECT_EQ(hud->getLasagnaLabel(), nullptr);
        } else {
            EXPECT_EQ(hud->getCookieLabel(), nullptr);
            EXPECT_EQ(hud->getLasagnaLabel()->getString(), "3");
        }
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
}

TEST_F(Hud, NewNumbersEveryFrameTakeNothingFromTheHeapOnceWarm)
{
    // The last argument turns on off-screen drawing, so text layout and label pictures fall under
    // the count as well as the HUD's updates.
    ASSERT_NE(startRun(GameModeArcade, nullptr, true), nullptr);
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    h->step(10);
    // The world stands still (no blocks made, nothing collected), the HUD is
    // updated and drawn every frame, and its two numbers and their shadows
    // change in each, keeping their number of digits.
    m->PauseGameWithNoPauseScene();
    // Seventy frames take the numbers from 1000 to 1069 and from 100 to 169. A start near 9999 or
    // 999 would add a digit midway, and longer text may need new storage.
    int metres = 1000, cookies = 100;
    auto frame = [&] {
        m->UpdateDistanceValue(metres++);
        m->UpdateCoinsValue(cookies++);
        h->step();
    };
    // The first frames open the fonts at their sizes and give the labels'
    // pictures and the text layout their storage.
    for (int i = 0; i < 10; ++i)
        frame();
    long allocations = 0;
    {
        // The counter lives in this inner block and is read before it ends; the check comes
        // afterwards, so whatever the test macros allocate is left out.
        AllocationCounter counter;
        for (int i = 0; i < 60; ++i)
            frame();
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    // The last of the 10 + 60 frames passes 1000 + 69. The check matters because labels that had
    // stopped changing would also take nothing from the heap.
    EXPECT_EQ(hud->getDistanceLabel()->getString(), "1069");
    EXPECT_EQ(hud->getCookieLabel()->getString(), "169");
}

TEST_F(Hud, EquippedGadgetsAreShownAndEmptyOrUnknownSlotsAreNot)
{
    // Slots and levels are seeded before the launch. Slot 1 holds a gadget with level 1; the
    // values in slots 2 and 3 have no icon, and the HUD has to give null for them, not a wrong
    // picture.
    startRun(GameModeArcade, [](eng::UserDefault& store) {
        store.setIntegerForKey("kGadget1", GadgetJetpack);
        store.setIntegerForKey("Jetpack", 1);
        store.setIntegerForKey("kGadget2", 10);
        store.setIntegerForKey("kGadget3", 42);
    });
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(hud->getGadgetIcon(1), nullptr);
    EXPECT_EQ(hud->getGadgetIcon(2), nullptr);
    EXPECT_EQ(hud->getGadgetIcon(3), nullptr);
    // The picture depends on the gadget's level as well as its kind: level 2 and level 0 of the
    // same gadget give different files.
    EXPECT_STREQ(CMOXGameHudLayer::GadgetIconFor(GadgetHamsterBall, 2), "hamster_ball-wired.png");
    EXPECT_STREQ(CMOXGameHudLayer::GadgetIconFor(GadgetHamsterBall, 0), "hamster_ball-plastic.png");
}

// Tilt needs a properly stored true. A missing flag and a 7 both give the buttons, so a stray
// value still leaves the player a way to steer.
TEST_F(Hud, AFreshInstallSteersWithTheButtonsAndAStrayStoredValueToo)
{
    struct Case {
        const char* what;
        void (*prepare)(eng::UserDefault&);
        EControlType expected;
    };
    const Case cases[] = {
        {"fresh install", nullptr, ControlButtons},
        {"tilt chosen", [](eng::UserDefault& s) { s.setBoolForKey("IsAccelerometer", true); }, ControlTilt},
        {"a 7 in the flag", [](eng::UserDefault& s) { s.setIntegerForKey("IsAccelerometer", 7); }, ControlButtons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMOXGameLayer* run = startRun(GameModeArcade, c.prepare);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(CMOXSettingsManager::SharedSettingsManager()->GetControlType(), c.expected);
        EXPECT_EQ(hud->getLeftButton()->isVisible(), c.expected == ControlButtons);
        EXPECT_EQ(run->isAccelerometerEnabled(), c.expected == ControlTilt);
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
}

// The sign of the control input gives the direction: positive for right, negative for left. The
// touch is held over a step and then released, to show that the direction outlives the touch.
TEST_F(Hud, TheSteeringButtonsSteerTheRun)
{
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    h->stepSeconds(0.2f);
    h->touchDown(eng::test::Harness::worldCenter(hud->getRightButton()->getMenuItem()));
    h->step();
    EXPECT_GT(run->getControlInput(), 0);
    h->touchUp(eng::test::Harness::worldCenter(hud->getRightButton()->getMenuItem()));
    h->step();
    EXPECT_GT(run->getControlInput(), 0); // the character keeps the way chosen
    ASSERT_TRUE(h->tapNode(hud->getLeftButton()->getMenuItem()));
    EXPECT_LT(run->getControlInput(), 0);
}

// NO is answered first in both passes, so the second request comes from a pause screen that has
// already closed one popup.
TEST_F(Hud, RestartAndQuitAskFirstAndThenLeaveTheRun)
{
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "restart");
        CMOXGameLayer* run = startRun(GameModeArcade);
        ASSERT_NE(run, nullptr);
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        int homes = 0;
        m->setHomeFallback([&homes] { ++homes; });
        hud->PlayPauseGame();
        CMOXPauseScreen* screen = hud->getPauseScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(h->tapNode((quit ? screen->getQuitButton() : screen->getRestartButton())->getMenuItem()));
        ASSERT_NE(screen->getPopup(), nullptr);
        h->stepSeconds(0.5f);
        // NO keeps the paused run and its pause screen.
        ASSERT_TRUE(h->tapNode(screen->getPopup()->getNoButton()->getMenuItem()));
        h->step(2);
        EXPECT_EQ(screen->getPopup(), nullptr);
        EXPECT_EQ(hud->getPauseScreen(), screen);
        EXPECT_EQ(m->getGameLayer(), run);

        ASSERT_TRUE(h->tapNode((quit ? screen->getQuitButton() : screen->getRestartButton())->getMenuItem()));
        h->stepSeconds(0.5f);
        ASSERT_TRUE(h->tapNode(screen->getPopup()->getYesButton()->getMenuItem()));
        h->step(2);
        if (quit) {
            // The main menu exists, so the stand-in for it is not needed.
            EXPECT_EQ(homes, 0);
            EXPECT_EQ(m->getCurrentScene(), SceneMainMenu);
            EXPECT_EQ(m->getHudLayer(), nullptr);
        } else {
            EXPECT_EQ(homes, 0);
            ASSERT_NE(m->getGameLayer(), nullptr);
            EXPECT_NE(m->getGameLayer(), run);
            // The member hud belongs to the run just left, so the new HUD is taken from the
            // manager.
            auto* fresh = dynamic_cast<CMOXGameHudLayer*>(m->getHudLayer());
            ASSERT_NE(fresh, nullptr);
            EXPECT_EQ(fresh->getPauseScreen(), nullptr);
            EXPECT_FALSE(paused());
        }
        // The fallback refers to homes, a local of this pass, so it is cleared before homes goes
        // out of scope.
        m->setHomeFallback(nullptr);
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
}

TEST_F(Hud, TheRunsMusicWaitsForTheRunWhileTheAppIsAwayAndTheCountdownBringsItBack)
{
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    auto& audio = eng::AudioEngine::getInstance();
    // This backend records its calls, which the count at the end reads. It replaces the one used
    // so far, so the music is started again on it.
    audio.setBackend(std::make_unique<eng::SilentAudioBackend>());
    CMOXSoundManager* sound = CMOXSoundManager::ShredSoundManager();
    sound->PlayBackgroundMusic(AudioGameplay, true);
    ASSERT_TRUE(audio.isBackgroundMusicPlaying());
    h->enterBackground();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()); // paused by the run's pause
    h->enterForeground();
    h->stepSeconds(1);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()); // the run is still paused
    h->back();
    h->stepSeconds(4);
    EXPECT_FALSE(paused());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Each step of the countdown was heard.
    const std::string file = sound->GetFilePathFromEnum(AudioCountDown);
    // An empty name would match the end of every path and count all effects, so it is ruled out
    // first.
    ASSERT_FALSE(file.empty());
    std::size_t counts = 0;
    // Paths are compared by their ending, so a folder in front of the file name does not matter.
    for (const auto& call : audio.getSilentBackend()->calls())
        counts += call.op == "playEffect" && call.path.size() >= file.size() &&
                  call.path.compare(call.path.size() - file.size(), file.size(), file) == 0;
    EXPECT_EQ(counts, 4u);
}

TEST_F(Hud, TheSwitchesSetTheVolumesAndEffectsPlayOnSilently)
{
    h = std::make_unique<Harness>(HarnessOptions{.app = &app});
    auto& audio = eng::AudioEngine::getInstance();
    audio.setBackend(std::make_unique<eng::SilentAudioBackend>());
    CMOXSettingsManager* settings = CMOXSettingsManager::SharedSettingsManager();
    settings->SetSFX(false);
    settings->SetMusic(false);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    // An effect played with the switch off still gets an id other than 0: switching off sets the
    // volume to zero and does not suppress the call.
    EXPECT_NE(CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioCollectCookie), 0u);
    settings->SetSFX(true);
    settings->SetMusic(true);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(h->profileBool("IsSFXOn") && h->profileBool("IsMusicOn"));
}

// --- The settings screen ---------------------------------------------------------

class Settings : public Hud {
protected:
    // Goes through a paused run and calls the pause screen's callback directly. Returns null when
    // no run or no settings screen comes up, so callers assert it. The run and its pause screen
    // stay underneath.
    CMOXSettingsLayer* openFromPause()
    {
        if (!startRun(GameModeArcade))
            return nullptr;
        hud->PlayPauseGame();
        hud->getPauseScreen()->SettingsCallback(nullptr);
        h->step(2);
        return h->findFirst<CMOXSettingsLayer>();
    }
    // Drags the knob to `x` and lets go.
    void dragKnobTo(eng::MenuItemToggle* knob, float x)
    {
        // The touch keeps the knob's starting height and moves sideways. A step follows each
        // event, so that press, move and release are handled one at a time.
        const eng::Vec2 start = eng::test::Harness::worldCenter(knob);
        h->touchDown(start);
        h->step();
        h->touchMove({x, start.y});
        h->step();
        h->touchUp({x, start.y});
        h->step();
    }
};

TEST_F(Settings, AKnobReleasedAtTheTrackCentreTurnsItsSwitchOffAndJustRightOfATenthOn)
{
    CMOXSettingsLayer* screen = openFromPause();
    ASSERT_NE(screen, nullptr);
    eng::MenuItemToggle* knob = screen->getMusicToggle();
    eng::Sprite* track = screen->getMusicTrack();
    ASSERT_NE(knob, nullptr);
    // Positions are measured in parts of the drawn track width w. With w = 200, letting go at t
    // selects index 1, off, and parks the knob at t - 40; letting go at t + 22, just past a tenth,
    // selects index 0, on, and parks it at t + 40.
    const float t = track->getPositionX(), w = track->getContentSize().width * track->getScaleX();
    auto* settings = CMOXSettingsManager::SharedSettingsManager();

    dragKnobTo(knob, t);
    EXPECT_EQ(knob->getSelectedIndex(), 1u);
    EXPECT_FALSE(settings->GetIsMusicOn());
    // The fallback is true, so this passes just when false was really stored.
    EXPECT_FALSE(h->profileBool("IsMusicOn", true));
    EXPECT_FLOAT_EQ(knob->getPositionX(), t - 0.2f * w);

    dragKnobTo(knob, t + 0.1f * w + 2);
    EXPECT_EQ(knob->getSelectedIndex(), 0u);
    EXPECT_TRUE(settings->GetIsMusicOn());
    EXPECT_FLOAT_EQ(knob->getPositionX(), t + 0.2f * w);

    // A plain tap on a knob leaves its switch as it is.
    ASSERT_TRUE(h->tapNode(screen->getSfxToggle()));
    EXPECT_EQ(screen->getSfxToggle()->getSelectedIndex(), 0u);
    EXPECT_TRUE(settings->GetIsSFXOn());
}

TEST_F(Settings, ClosingStoresTheKeptSensitivityAndReturnsToThePausedRunWithTheNewControls)
{
    CMOXSettingsLayer* screen = openFromPause();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(h->profile().hasKey("KeyOfAccelerometer"));
    EXPECT_EQ(CMOXSettingsManager::SharedSettingsManager()->GetControlType(), ControlButtons);
    ASSERT_TRUE(screen->getRightArrow()->isVisible());
    ASSERT_TRUE(h->tapNode(screen->getRightArrow())); // to tilt
    // The control choice is stored as soon as the arrow is tapped, while the sensitivity is
    // written on closing; that is why its key is still missing at the start.
    EXPECT_TRUE(h->profileBool("IsAccelerometer"));
    EXPECT_TRUE(screen->getTiltLabel()->isVisible());
    EXPECT_FALSE(screen->getButtonsLabel()->isVisible());
    h->back();
    h->step(2);
    EXPECT_FLOAT_EQ(h->profileFloat("KeyOfAccelerometer", -5), 0.25f);
    EXPECT_EQ(h->findFirst<CMOXSettingsLayer>(), nullptr);
    // Back over the run: still paused under its pause screen, tilt in force.
    EXPECT_TRUE(paused());
    ASSERT_NE(hud->getPauseScreen(), nullptr);
    // The HUD was built with the buttons in force, so it and the run have to take over the new
    // control type when the settings close, without a restart.
    EXPECT_FALSE(hud->getLeftButton()->isVisible());
    EXPECT_TRUE(CMOXGameManager::sharedGameManager()->getGameLayer()->isAccelerometerEnabled());
}

TEST_F(Settings, AStoredSensitivityOutOfRangeIsKeptAsTheDefault)
{
    h = std::make_unique<Harness>(HarnessOptions{.app = &app});
    // Stored before create(), as the screen takes its sensitivity from the profile while it is
    // made. The -1 then gives way to the default of 0.25.
    h->profile().setFloatForKey("KeyOfAccelerometer", -1);
    CMOXSettingsLayer* screen = CMOXSettingsLayer::create();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->getKeptSensitivity(), 0.25f);
}

} // namespace
