// The game-over screen: what it banks and keeps in the profile, the calls it
// makes to the platform's services, the top-three table with this run's row,
// the shop hint after the fifth game, and the ways on.
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXSoundManager.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXGameOverScene.h"
#include "game/ui/CMOXTutorialLayer.h"
#include "tests/game/ui/UiFixture.h"

#include <memory>

namespace keys = ProfileKeys;

namespace {

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

// A test keeps a fixed order: SetUp builds the app and clears the scores, the test seeds the
// profile and the scores, show() opens the screen, and the checks follow. Values seeded after
// show() come too late for what the screen banks on opening.
class GameOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app});
        CMOXScores::getSharedScores()->reset();
    }
    void TearDown() override
    {
        CMOXGameOverScene::setHomeStandIn(nullptr);
        // The harness goes first, while the singletons its scenes use still exist; the purges then
        // keep the game mode and the scores from reaching the next test.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXScores::purgeSharedScores();
    }
    // The screen as the end of a run opens it.
    CMOXGameOverScene* show(EGameModes mode, EArcadeThemes theme = ThemePirate)
    {
        // Mode and theme go in before loadScene, because they decide the board a score is sent to.
        // The result is null if no game-over scene is found after one second, so callers assert it
        // before use.
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        m->setGameMode(mode);
        m->setArcadeTheme(theme);
        m->loadScene(SceneGameOver);
        h->stepSeconds(1);
        return h->findFirst<CMOXGameOverScene>();
    }
    static CMOXScores* scores() { return CMOXScores::getSharedScores(); }

    AppDelegate app;
    std::unique_ptr<eng::test::Harness> h;
};

// A run of 12 lasagnas is worth 24 with the oven: the purse goes from 100 to 124 and 24 is
// reported. The achievement counter takes the plain 12, from 500 to 512. Coins are not doubled: 40
// + 7 = 47.
TEST_F(GameOver, TheTurboOvenDoublesTheLasagnasBankedAndReportedButNotTheCounters)
{
    store().setBoolForKey(keys::KeyOfUnlockedGadget2, true);
    store().setIntegerForKey(keys::GadgetLevelKeys[GadgetTurboOven], 1);
    store().setIntegerForKey(keys::Gadget2, GadgetTurboOven);
    store().setIntegerForKey(keys::Lasagnas, 100);
    store().setIntegerForKey(keys::TotalBobbinCoins, 40);
    store().setIntegerForKey(keys::TotalDistance, 1000);
    store().setIntegerForKey(keys::CurrentLasagnas, 12);
    store().setIntegerForKey(keys::CurrentBobbinCoins, 7);
    store().setIntegerForKey(keys::CurrentDistance, 250);
    store().setIntegerForKey(keys::KeyOfCurrentScore, 2740);
    store().setIntegerForKey(keys::LasagnaAchievementKeys[0], 500);
    store().setIntegerForKey(keys::LasagnaAchievementKeys[1], 10000); // done: left alone
    scores()->setLasagnas(12);
    scores()->setNumberOfCoins(7);
    // Capturing starts before show(), since the platform calls are made while the screen opens.
    eng::LogCapture log;
    CMOXGameOverScene* screen = show(GameModeEndless);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->getAmountLabel()->getString().find("24"), std::string::npos);
    EXPECT_EQ(store().getIntegerForKey(keys::Lasagnas, 0), 124);
    EXPECT_EQ(store().getIntegerForKey(keys::TotalBobbinCoins, 0), 47);
    EXPECT_EQ(store().getIntegerForKey(keys::TotalDistance, 0), 1250);
    // The fallback of -1 tells a stored zero from a missing key: the run's values must be written
    // back as 0, not just be absent.
    for (const char* key : {keys::CurrentLasagnas, keys::CurrentBobbinCoins, keys::CurrentDistance})
        EXPECT_EQ(store().getIntegerForKey(key, -1), 0) << key;
    EXPECT_EQ(store().getIntegerForKey(keys::LasagnaAchievementKeys[0], 0), 512);
    EXPECT_EQ(store().getIntegerForKey(keys::LasagnaAchievementKeys[1], 0), 10000);
    EXPECT_EQ(screen->getCurrencyLabel()->getString(), "124");
    EXPECT_TRUE(store().getBoolForKey(keys::PlayEndlessMode, false));
    EXPECT_TRUE(log.contains("platform: submitScoreEndless 2740"));
    EXPECT_TRUE(log.contains("platform: updateAchievement1000Lasagnas 24"));
    EXPECT_TRUE(log.contains("platform: updateAchievement1000Cookies 7"));
    EXPECT_TRUE(log.contains("platform: unlockAchievementPlayEndless"));
    EXPECT_TRUE(log.contains("platform: showFullScreenAds"));
    EXPECT_FALSE(log.contains("updateAchievement10000Lasagnas"));
}

// The distance counters keep the larger value: 400 becomes 1500, 2100 stays, and the unset third
// one becomes 1500. The endless score counter stays at 300 although 1500 would beat it, since this
// was an arcade run.
TEST_F(GameOver, AnArcadeRunGoesToItsStageBoardAndOnlyTheDistanceCountersItBeats)
{
    store().setIntegerForKey(keys::CurrentDistance, 1500);
    store().setIntegerForKey(keys::KeyOfCurrentScore, 1500);
    store().setIntegerForKey(keys::DistanceAchievementKeys[0], 400);
    store().setIntegerForKey(keys::DistanceAchievementKeys[1], 2100);
    store().setIntegerForKey(keys::EndlessScoreAchievementKeys[0], 300);
    scores()->setCurrentDistance(1500);
    eng::LogCapture log;
    CMOXGameOverScene* screen = show(GameModeArcade, ThemeEgyptianDesert);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(log.contains("platform: submitScoreEgyptianDesert 1500"));
    EXPECT_FALSE(log.contains("submitScoreEndless"));
    EXPECT_EQ(store().getIntegerForKey(keys::DistanceAchievementKeys[0], 0), 1500);
    EXPECT_EQ(store().getIntegerForKey(keys::DistanceAchievementKeys[1], 0), 2100);
    EXPECT_EQ(store().getIntegerForKey(keys::DistanceAchievementKeys[2], 0), 1500);
    EXPECT_EQ(store().getIntegerForKey(keys::EndlessScoreAchievementKeys[0], 0), 300);
    EXPECT_TRUE(log.contains("platform: unlockAchievementRun1000Meter"));
    // The run made 1500 metres, so this unlock rests on the 2100 already stored, not on the run.
    // The third counter's 1500 falls short of 5000.
    EXPECT_TRUE(log.contains("platform: unlockAchievementRun2000Meter"));
    EXPECT_FALSE(log.contains("unlockAchievementRun5000Meter"));
    EXPECT_EQ(store().getIntegerForKey(keys::GameOverCount, 0), 1);
}

// Marker and highlight are found in different ways. The marker goes to the first row whose score
// equals the run's; the blinking row comes from the rank that the scores object holds, counted
// from 1, with 0 for no place.
TEST_F(GameOver, TheTableMarksTheFirstRowHoldingTheScoreAndHighlightsTheRunsRank)
{
    struct Case {
        int table[3];
        int current;
        int rank;      // of the run, from the end of the run
        int markedRow; // -1: none
        bool shown[3]; // name and score of each row
    };
    // In the first case 3000 stands in rows 1 and 2, counted from 0, and the marker takes row 1.
    // Rows with a score of 0 are hidden unless the run itself holds the row, as in the third case.
    // In the last, 100 is not in the table, so nothing is marked.
    const Case cases[] = {
        {{5000, 3000, 3000}, 3000, 2, 1, {true, true, true}},
        {{4000, 4000, 0}, 4000, 1, 0, {true, true, false}},
        {{0, 0, 0}, 0, 1, 0, {true, false, false}},
        {{900, 800, 700}, 100, 0, -1, {true, true, true}},
    };
    // The cases share one harness and profile, and each opened screen counts as a game. Four cases
    // stay below the fifth game, where the shop hint would come in.
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            store().setIntegerForKey(keys::HighScoreEndlessKeys[i], c.table[i]);
            store().setIntegerForKey(keys::HighScoreEndlessCharacterKeys[i], i + 2);
        }
        store().setIntegerForKey(keys::KeyOfCurrentScore, c.current);
        scores()->setCurrentHighScore(c.rank);
        CMOXGameOverScene* screen = show(GameModeEndless);
        ASSERT_NE(screen, nullptr);
        SCOPED_TRACE(c.current);
        EXPECT_EQ(screen->getRankMarker()->isVisible(), c.markedRow >= 0);
        EXPECT_EQ(screen->getRankLabel()->isVisible(), c.markedRow >= 0);
        if (c.markedRow >= 0) {
            EXPECT_EQ(screen->getRankLabel()->getString(), std::string(1, static_cast<char>('A' + c.markedRow)));
            EXPECT_FLOAT_EQ(screen->getRankMarker()->getPositionY(), screen->getRowLetter(c.markedRow)->getPositionY());
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(screen->getRowName(i)->isVisible(), c.shown[i]) << i;
            EXPECT_EQ(screen->getRowScore(i)->isVisible(), c.shown[i]) << i;
            EXPECT_TRUE(screen->getRowLetter(i)->isVisible()) << i;
            // Only the run's row blinks.
            const bool highlighted = c.rank == i + 1;
            // Blinking is recognised by a running action on the label. The rank counts from 1 and
            // the rows from 0, so rank 2 lights row 1 and rank 0 lights none.
            EXPECT_EQ(screen->getRowScore(i)->getNumberOfRunningActions() > 0, highlighted) << i;
            EXPECT_EQ(screen->getRowName(i)->getNumberOfRunningActions() > 0, highlighted) << i;
        }
        EXPECT_EQ(screen->getRowName(0)->getString(), "Pipkin");
        EXPECT_EQ(screen->getRowScore(0)->getString(), std::to_string(c.table[0]));
    }
}

// The count goes up on opening, so 4 stored games make this the fifth. The lock also needs the
// shop flag. The third case shows that the fifth game uses up the first-shop flag even when no
// hint appears.
TEST_F(GameOver, TheFifthGameLeavesOnlyTheBoostButtonForTheShopHint)
{
    struct Case {
        int sessionsBefore;
        bool shopFlag;
        bool locked;
        bool firstFlagAfter;
    };
    // The hint clears its own flag when it is shown.
    for (Case c : {Case{3, true, false, true}, Case{4, true, true, false}, Case{4, false, false, false}}) {
        store().setIntegerForKey(keys::KeyOfGameSessions, c.sessionsBefore);
        store().setBoolForKey(keys::KeyCanShowFirstShopTutorial, true);
        store().setBoolForKey(keys::CanShowShopTutorail, c.shopFlag);
        CMOXGameOverScene* screen = show(GameModeEndless);
        ASSERT_NE(screen, nullptr);
        SCOPED_TRACE(c.sessionsBefore * 10 + c.shopFlag);
        EXPECT_EQ(store().getIntegerForKey(keys::KeyOfGameSessions, 0), c.sessionsBefore + 1);
        EXPECT_EQ(store().getBoolForKey(keys::KeyCanShowFirstShopTutorial, true), c.firstFlagAfter);
        EXPECT_EQ(screen->getHomeButton()->getEnabled(), !c.locked);
        EXPECT_EQ(screen->getRetryButton()->getEnabled(), !c.locked);
        EXPECT_TRUE(screen->getBoostButton()->getEnabled());
        EXPECT_EQ(screen->getBackKeyLocked(), c.locked);
        CMOXTutorialLayer* overlay = CMOXGameManager::sharedGameManager()->peekTutorialLayer();
        // The tutorial layer is shared and may be null or hang on another screen, so its being
        // there is not enough: its parent has to be this screen.
        EXPECT_EQ(overlay && overlay->getParent() == screen, c.locked);
        if (c.locked) {
            // The overlay points at the boost button, which stays above it.
            ASSERT_NE(overlay->getArrow(), nullptr);
            EXPECT_EQ(overlay->getContinueButton(), nullptr);
            eng::Node* boost = screen->getBoostButton()->getMenuItem();
            const eng::Vec2 at = eng::test::Harness::worldCenter(boost);
            EXPECT_NEAR(overlay->getArrow()->getPositionY(), at.y + 0.1f * boost->getContentSize().height, 1);
            EXPECT_LT(overlay->getTouchPriority(), 0);
            // The priorities have to rise from the boost button through the overlay to 0, which
            // puts the button ahead of the overlay. The tap below depends on it to reach the
            // button.
            EXPECT_LT(screen->getBoostButton()->getTouchPriority(), overlay->getTouchPriority());
            EXPECT_EQ(screen->getBoostButton()->getZOrder(), CMOXGameOverScene::kLockedButtonZ);
            EXPECT_EQ(screen->getBoostButton()->getTouchPriority(), CMOXGameOverScene::kLockedButtonPriority);
            // The back key is ignored until the hint is followed.
            int home = 0;
            CMOXGameOverScene::setHomeStandIn([&home] { ++home; });
            h->back();
            EXPECT_EQ(home, 0);
            h->tap(eng::test::Harness::worldCenter(screen->getBoostButton()->getMenuItem()));
            // Followed: the hint leaves this screen (the shop may show its own).
            EXPECT_NE(overlay->getParent(), screen);
            EXPECT_TRUE(screen->getHomeButton()->getEnabled());
            EXPECT_FALSE(screen->getBackKeyLocked());
        }
    }
}

// Each mode opens three screens: home by the back key, home by the button, then play again.
TEST_F(GameOver, PlayAgainAndHomeAndTheBackKeyLeadWhereTheModeSays)
{
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    // Six game-over screens in a row: the shop hint of the fifth game would lock them.
    store().setBoolForKey(keys::KeyCanShowFirstShopTutorial, false);
    for (EGameModes mode : {GameModeEndless, GameModeArcade}) {
        int standIn = 0;
        CMOXGameOverScene::setHomeStandIn([&standIn] { ++standIn; });
        for (bool byKey : {true, false}) {
            CMOXGameOverScene* screen = show(mode);
            ASSERT_NE(screen, nullptr);
            if (byKey)
                h->back();
            else
                h->tap(eng::test::Harness::worldCenter(screen->getHomeButton()->getMenuItem()));
            h->stepSeconds(1);
            EXPECT_EQ(m->getCurrentScene(), SceneMainMenu) << mode << byKey;
        }
        EXPECT_EQ(standIn, 0) << mode; // the menu opened: no stand-in needed
        // Cleared here because the lambda refers to standIn, which ends with this pass of the
        // loop.
        CMOXGameOverScene::setHomeStandIn(nullptr);
        CMOXGameOverScene* screen = show(mode);
        ASSERT_NE(screen, nullptr);
        h->tap(eng::test::Harness::worldCenter(screen->getRetryButton()->getMenuItem()));
        h->stepSeconds(1);
        EXPECT_EQ(m->getGameMode(), mode);
        if (mode == GameModeArcade) {
            // Arcade mode plays again through the stage's checkpoints.
            EXPECT_EQ(m->getCurrentScene(), SceneCheckPointSelect);
            continue;
        }
        ASSERT_NE(m->getGameLayer(), nullptr) << mode;
        EXPECT_EQ(m->getCurrentScene(), SceneGameplay);
    }
}

// An empty scene takes the shop's place and plays nothing itself, so the track has to come back
// through the game-over screen's own return.
TEST_F(GameOver, ItsMusicComesBackWhenAScreenOpenedOverItCloses)
{
    ASSERT_NE(show(GameModeArcade), nullptr);
    CMOXSoundManager* sound = CMOXSoundManager::ShredSoundManager();
    EXPECT_EQ(sound->getCurrentBackGroundMusic(), AudioScoreAndSlotMachine);
    // The shop's own music replaced it; closing the shop brings it back.
    sound->PlayBackgroundMusic(AudioTitleAndMenu, true);
    h->director().pushScene(eng::Scene::create());
    // This step lets the pushed scene take over before it is popped; without it the game-over
    // screen might not leave and return.
    h->step();
    h->director().popScene();
    h->step(2);
    EXPECT_EQ(sound->getCurrentBackGroundMusic(), AudioScoreAndSlotMachine);
    // The track id alone could be right with nothing sounding, so playback is checked too.
    EXPECT_TRUE(eng::AudioEngine::getInstance().isBackgroundMusicPlaying());
}

} // namespace
