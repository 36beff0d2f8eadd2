/*
 * Checks how the game manager turns profile records and the chosen mode, theme and character into
 * scenes and runs, and how progress unlocks characters. Each test builds its own harness first and
 * then asks for the shared manager. The harness is a local, so it is gone before TearDown purges
 * the manager. A record that the manager reads as it is made has to be stored before that, which a
 * test gets by not launching the app or by purging the manager again.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXSoundManager.h"
#include "game/character/CMOXCharacters.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXGameLayer.h"
#include "tests/support/Harness.h"

#include <filesystem>
#include <gtest/gtest.h>

using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {
class GameManager : public ::testing::Test {
protected:
    // Without the purge the next test would get this manager, with its mode, theme and character
    // still set.
    void TearDown() override { CMOXGameManager::purgeSharedGameManager(); }
    AppDelegate app;
};
} // namespace

TEST_F(GameManager, LookupTablesTurnWordsIntoCodes)
{
    Harness h({.app = &app});
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    EXPECT_EQ(m->GetTileEnumFromString("move"), 3);
    EXPECT_EQ(m->GetTileEnumFromString("door"), 20);
    // The table holds words of several kinds, and their codes overlap: right and move both give 3.
    // A code alone does not tell which word it came from.
    EXPECT_EQ(m->GetTileEnumFromString("right"), 3);
    EXPECT_EQ(m->GetTileEnumFromString("lava"), -1);
    EXPECT_EQ(m->GetFoodItemEnumFromString("coke_can"), 21);
    EXPECT_EQ(m->GetFoodItemEnumFromString("fries"), 24);
    EXPECT_EQ(m->GetFoodItemEnumFromString("pbj_sandwich"), 28);
    EXPECT_EQ(m->GetFoodItemEnumFromString("pizza"), -1);
}

TEST_F(GameManager, AFreshProfileAndTheLaunchBookkeeping)
{
    Harness h({.app = &app, .runHints = true});
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    EXPECT_EQ(m->getCharacterType(), CharacterMungo);
    EXPECT_EQ(m->getCheckPointType(), 1);
    EXPECT_EQ(m->getCurrentScene(), SceneTitle);
    EXPECT_EQ(m->getGameLayer(), nullptr);
    EXPECT_FALSE(m->GetIsRuskoUnlocked());
    EXPECT_TRUE(h.profileBool("KeyCanShowLRTutorial", true));
}

TEST_F(GameManager, ASelectedCharacterOutsideTheRosterReadsAsMungo)
{
    Harness h({.app = &app});
    struct Case {
        int stored;
        ECharacterType read;
    } cases[] = {{8, CharacterMungo}, {-1, CharacterMungo}, {2147483647, CharacterMungo}, {5, CharacterBarley}};
    eng::UserDefault::getInstance().setBoolForKey("IsBarleyUnlocked", true); // bought: a locked one reads as Mungo
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The stored character is read when the manager is made, so the old manager has to go
        // before the next number can count.
        CMOXGameManager::purgeSharedGameManager();
        eng::UserDefault::getInstance().setIntegerForKey("KeyOfCharacterSelected", c.stored);
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        EXPECT_EQ(m->getCharacterType(), c.read);
        m->setGameMode(GameModeArcade);
        m->setArcadeTheme(ThemePirate);
        m->loadGame();
        ASSERT_NE(m->getGameLayer(), nullptr);
        EXPECT_NE(m->getGameLayer()->getCharacter(), nullptr);
        h.step(1);
    }
}

TEST_F(GameManager, CompletingStagesUnlocksCharacters)
{
    Harness h({.app = &app});
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeEndless);
    m->setArcadeTheme(ThemePirate);
    m->StageCompleted();
    EXPECT_FALSE(m->GetIsPirateCompleted()); // never in Endless mode
    m->setGameMode(GameModeArcade);
    m->StageCompleted();
    EXPECT_TRUE(m->GetIsDottieUnlocked());
    m->setArcadeTheme(ThemeEgyptianDesert);
    m->StageCompleted();
    EXPECT_TRUE(m->GetIsHankUnlocked());
    for (EArcadeThemes t : {ThemeStoneAge, ThemeFoodFactory}) {
        m->setArcadeTheme(t);
        m->StageCompleted();
    }
    // Four themes are done by now: pirate, Egyptian desert, stone age and food factory. Bobbin
    // stays locked until the fifth is completed below.
    EXPECT_FALSE(m->GetIsBobbinUnlocked());
    m->setArcadeTheme(ThemeFuturisticCity);
    m->StageCompleted();
    EXPECT_TRUE(m->GetIsBobbinUnlocked());
}

TEST_F(GameManager, StreakCountersStopAtTheirLimits)
{
    // Nothing is launched, so the records below can be written before the manager is made, which
    // then updates the counters from them.
    Harness h({.app = &app, .launch = false});
    h.profile().setIntegerForKey("5DailyChallenge", 4);
    h.profile().setIntegerForKey("ContinuousDailyChallengeWins", 7);
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    EXPECT_EQ(h.profileInt("5DailyChallenge"), 7);
    EXPECT_EQ(h.profileInt("20DailyChallenge"), 7);
    h.profile().setIntegerForKey("ContinuousDailyChallengeWins", 9);
    m->CheckDailyChallengeMission();
    // The 5-day counter stood at 4, below its limit, and so took the whole streak of 7. Being past
    // 5 it is left alone when the streak reaches 9, while the 20-day counter still follows.
    EXPECT_EQ(h.profileInt("5DailyChallenge"), 7);
    EXPECT_EQ(h.profileInt("20DailyChallenge"), 9);
}

TEST_F(GameManager, AMissingModeFileLeavesTheCurrentScreen)
{
    std::filesystem::path empty = std::filesystem::temp_directory_path() / "mungo-empty-assets";
    std::filesystem::create_directories(empty);
    // The empty folder is the asset root, so the mode's file cannot be found. loadGame must then
    // give up before it changes the scene.
    Harness h({.app = &app, .assetRoots = {empty.string()}});
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeArcade);
    m->loadGame();
    EXPECT_EQ(m->getCurrentScene(), SceneTitle);
    EXPECT_EQ(m->getGameLayer(), nullptr);
    EXPECT_FALSE(h.profileBool("CanShowTutorial", true));
}

TEST_F(GameManager, MenuMusicIsNotRestartedAndGameOverSwitchesTrack)
{
    Harness h({.app = &app});
    auto& audio = eng::AudioEngine::getInstance();
    // The silent backend records the calls made to it and has to be in place before the first
    // scene below plays its music.
    audio.setBackend(std::make_unique<eng::SilentAudioBackend>());
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    CMOXSoundManager* sound = CMOXSoundManager::ShredSoundManager();
    m->loadScene(SceneMainMenu);
    ASSERT_EQ(sound->getCurrentBackGroundMusic(), AudioTitleAndMenu);
    auto* silent = audio.getSilentBackend();
    auto musicStarts = [&] {
        std::size_t n = 0;
        for (const auto& call : silent->calls())
            n += call.op == "playMusic";
        return n;
    };
    std::size_t before = musicStarts();
    m->loadScene(SceneMainMenu);
    EXPECT_EQ(musicStarts(), before); // already playing: not restarted
    m->loadScene(SceneGameOver);
    EXPECT_EQ(sound->getCurrentBackGroundMusic(), AudioScoreAndSlotMachine);
    m->loadScene(SceneMainMenu);
    EXPECT_EQ(sound->getCurrentBackGroundMusic(), AudioTitleAndMenu);
    EXPECT_EQ(m->getLastScene(), SceneGameOver);
    // The background scene is still the title: loading the menu and game over did not change it.
    EXPECT_EQ(m->getBackgroundScene(), SceneTitle);
}

TEST_F(GameManager, ARestartStartsFromTheHighestUnlockedCheckpoint)
{
    Harness h({.app = &app});
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeArcade);
    m->setArcadeTheme(ThemeStoneAge);
    // The run stood at checkpoint 6, but 3 is the highest unlocked in this theme, so the restart
    // goes back to 3.
    m->setCheckPointType(6);
    h.profile().setIntegerForKey("KeyOfUnlockedCheckPointIndexStoneAge", 3);
    m->GameRestartSetup();
    EXPECT_EQ(m->getCheckPointType(), 3);
    // A damaged count opens no checkpoint: the restart is from the first.
    for (int stored : {-3, 0, 11}) {
        SCOPED_TRACE(stored);
        // Put back to 6 in each pass, so that the 1 below must come from the restart and not from
        // the pass before.
        m->setCheckPointType(6);
        h.profile().setIntegerForKey("KeyOfUnlockedCheckPointIndexStoneAge", stored);
        m->GameRestartSetup();
        EXPECT_EQ(m->getCheckPointType(), 1);
    }
    m->setGameMode(GameModeEndless);
    m->setCheckPointType(4);
    m->GameRestartSetup();
    EXPECT_EQ(m->getCheckPointType(), 1);
}

// The launch shows the menu sheet's screens; a run never does. Once the run
// is on screen its picture is gone, and the run's own sheets, the selected
// character's among them, are in.
TEST_F(GameManager, ARunReleasesTheMenuSheetAndLoadsItsOwnSheets)
{
    Harness h({.app = &app});
    auto& textures = eng::TextureCache::getInstance();
    // The launch loads this picture when the assets are built, so without it there is nothing to
    // release and the test is skipped.
    if (!textures.getTextureForKey("user_interface/menuSprites.png"))
        GTEST_SKIP() << "no generated asset tree";
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeEndless);
    // Not the character a fresh profile has, so the sheet checked at the end has to follow from
    // this choice.
    m->setCharacterType(CharacterRusko);
    m->loadGame();
    ASSERT_NE(m->getGameLayer(), nullptr);
    h.step(2); // the run's scene has arrived
    EXPECT_EQ(textures.getTextureForKey("user_interface/menuSprites.png"), nullptr);
    auto& frames = eng::SpriteFrameCache::getInstance();
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("user_interface/menuSprites.plist"));
    for (const auto& [plist, texture] : CMOXGameManager::GameplaySpriteSheets())
        EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded(plist)) << plist;
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded(CMOXCharacterSheetFile(CharacterRusko)));
}
