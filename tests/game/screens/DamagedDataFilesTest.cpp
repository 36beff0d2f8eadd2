// The screens between runs on damaged data files, laid over the generated
// tree in a scratch asset root of their own: checkpoints the price list does
// not price are not for sale, a run whose mode file is unusable leaves its
// screen usable, and missions the text file does not name are left out.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXCheckPointSelectionScene.h"
#include "game/screens/CMOXMainMenuScene.h"
#include "game/screens/CMOXMissionScene.h"
#include "tests/game/ui/UiFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace keys = ProfileKeys;

namespace {

// Each test writes damaged files into the scratch root, calls launch() to start the app on them,
// then open() to reach a screen. A test that launches more than once has to reset the harness and
// purge the shared managers itself before the next launch, as TearDown does only at the end.
class DamagedData : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        // The process id keeps test processes running side by side apart. Tests of one process
        // share the name, so each relies on the previous TearDown having removed the directory.
        root = std::filesystem::temp_directory_path() / ("damaged-data-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Common");
    }
    void TearDown() override
    {
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXMissionManager::purgeSharedManager();
        CMOXScores::purgeSharedScores();
        std::error_code ec;
        // The overload with an error code reports a failure in ec instead of throwing out of the
        // teardown.
        std::filesystem::remove_all(root, ec);
    }
    // The scratch root's files come before the generated tree's.
    void write(const std::string& name, const std::string& bytes)
    {
        // The name may hold folders, as in "GameModes/Arcade/arcade.plist", so the parent path is
        // created first. This overload takes raw bytes, for files the dictionary writer could not
        // produce.
        const std::filesystem::path path = root / "Common" / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a launch reads it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void write(const std::string& name, const eng::ValueMap& dict)
    {
        const std::filesystem::path path = root / "Common" / name;
        std::filesystem::create_directories(path.parent_path());
        eng::FileUtils::getInstance().writeToFile(dict, path.string());
    }
    void launch()
    {
        h = std::make_unique<eng::test::Harness>(
            eng::test::HarnessOptions{.app = &app, .assetRoots = {root.string(), std::getenv("MUNGO_ASSETS")}});
        // The price test rewrites CheckPoints.plist between launches; an entry cached from the
        // launch before could hide the new content.
        eng::FileUtils::getInstance().purgeCachedEntries();
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::SilentAudioBackend>());
        for (const char* seen : {keys::KeyCanShowArcadeTutorialMainMenu, keys::KeyCanShowEndlessTutorialMainMenu,
                                 keys::KeyCanShowFirstShopTutorial})
            h->profile().setBoolForKey(seen, false);
        h->stepSeconds(1);
    }
    template <class Screen> Screen* open(ESceneType type)
    {
        // The wait lets the change of scene finish. The search gives null if no such screen is
        // there, so callers assert on the result before using it.
        CMOXGameManager::sharedGameManager()->loadScene(type);
        h->stepSeconds(1.5f);
        return h->findFirst<Screen>();
    }

    std::filesystem::path root;
    AppDelegate app;
    // Declared after app, whose address the harness is given: members are destroyed in reverse
    // order, so app outlives it.
    std::unique_ptr<eng::test::Harness> h;
};

// Runs the same screen once per kind of bad price, with a fresh launch each time. Only checkpoint
// 2 is damaged, so its neighbours show that the rest of the list is still read.
TEST_F(DamagedData, ACheckpointThePriceListDoesNotPriceIsNotForSale)
{
    eng::ValueMap pirate;
    // Checkpoint n costs 10 * n, stored as text: "10" for the first up to "100" for the tenth.
    for (int n = 1; n <= 10; ++n)
        pirate["CheckPoint" + std::to_string(n)] = eng::Value(std::to_string(10 * n));
    const struct {
        const char* what;
        eng::Value price; // of checkpoint 2; null: absent
    } cases[] = {
        {"absent", eng::Value()},         {"negative", eng::Value("-20")},
        {"a word", eng::Value("free")},   {"not a number", eng::Value(std::nan(""))},
        {"a fraction", eng::Value(12.5)}, {"a list", eng::Value(eng::ValueVector{})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::ValueMap prices = pirate;
        // A null price stands for a missing key, so the key is removed rather than written with an
        // empty value.
        if (c.price.isNull())
            prices.erase("CheckPoint2");
        else
            prices["CheckPoint2"] = c.price;
        write("CheckPoints.plist", eng::ValueMap{{"Pirate", eng::Value(prices)}});
        launch();
        // 500 is above the highest price of 100, so a lack of lasagnas cannot be why checkpoint 2
        // is refused.
        h->profile().setIntegerForKey(keys::Lasagnas, 500);
        eng::LogCapture log;
        // Mode and theme are set before the scene loads, so the screen is built for Pirate, the
        // one theme the written file has.
        CMOXGameManager::sharedGameManager()->setGameMode(GameModeArcade);
        CMOXGameManager::sharedGameManager()->setArcadeTheme(ThemePirate);
        auto* screen = open<CMOXCheckPointSelectionScene>(SceneCheckPointSelect);
        ASSERT_NE(screen, nullptr);
        // priceOf() takes the checkpoint's number, counted from 1, while the buttons and
        // isShortOfLasagnas() take an index from 0: checkpoint 2 is button 1.
        EXPECT_EQ(screen->priceOf(2), CMOXCheckPointSelectionScene::kNoPrice);
        EXPECT_EQ(screen->priceOf(3), 30);
        EXPECT_TRUE(log.contains("CheckPoints.plist gives checkpoint 2 of Pirate no count of lasagnas"));
        EXPECT_TRUE(screen->isShortOfLasagnas(1)) << "drawn as locked, with no price to pay";

        // Pressed, it offers nothing and nothing is bought; the one after it asks for this one first.
        screen->CheckPointButtonBeginCallback(screen->getCheckPointButton(1)->getMenuItem());
        EXPECT_EQ(screen->getPopup(), nullptr);
        screen->UpdateScreen();
        screen->CheckPointButtonBeginCallback(screen->getCheckPointButton(2)->getMenuItem());
        ASSERT_NE(screen->getPopup(), nullptr);
        EXPECT_EQ(screen->getPopup()->getPopupScreen(), CMOXCheckPointSelectionScene::kPopupInformation);
        screen->PopupOkCallBack(screen->getPopup());
        EXPECT_EQ(h->profileInt(keys::Lasagnas), 500);
        // The second argument is the default, so a count that was never written passes as 1 too.
        EXPECT_EQ(h->profileInt(keys::UnlockedCheckPointKeys[ThemePirate], 1), 1);
        // The next pass writes another price list and launches again, so nothing that has read
        // this one may stay alive.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXMissionManager::purgeSharedManager();
    }
}

// The two mode files fail in different ways: the arcade one breaks off in mid-document, the
// endless one is well formed but lists no checkpoints. Both must stop the run before the current
// screen is given up.
TEST_F(DamagedData, ARunWhoseModeFileIsDamagedLeavesItsScreenUsable)
{
    write("GameModes/Arcade/arcade.plist", "<plist><dict><key>CheckPoints</key>");
    write("GameModes/Endless/endless.plist", eng::ValueMap{{"CheckPoints", eng::Value(eng::ValueVector{})}});
    launch();
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeArcade);
    m->setArcadeTheme(ThemePirate);
    auto* checkpoints = open<CMOXCheckPointSelectionScene>(SceneCheckPointSelect);
    ASSERT_NE(checkpoints, nullptr);
    // Capturing starts once the screen is open, so the message about the arcade file comes from
    // trying to start the run.
    eng::LogCapture log;
    ASSERT_TRUE(h->tapNode(checkpoints->getCheckPointButton(0)->getMenuItem()));
    h->stepSeconds(1);
    EXPECT_TRUE(log.contains("\"GameModes/Arcade/arcade.plist\" is missing or empty"));
    EXPECT_EQ(m->getCurrentScene(), SceneCheckPointSelect);
    // Comparing pointers shows that it is the same screen object, not a new one built after the
    // failure.
    EXPECT_EQ(h->findFirst<CMOXCheckPointSelectionScene>(), checkpoints);
    EXPECT_TRUE(checkpoints->isVisible());
    // Play Endless, offered for the lasagnas the next checkpoint needs, cannot start either.
    checkpoints->CheckPointButtonBeginCallback(checkpoints->getCheckPointButton(1)->getMenuItem());
    CMOXPopup* short_ = checkpoints->getPopup();
    ASSERT_NE(short_, nullptr);
    ASSERT_EQ(short_->getPopupScreen(), CMOXPopup::kScreenPlayEndless);
    h->stepSeconds(0.5f);
    ASSERT_TRUE(h->tapNode(short_->getOkButton()->getTouchItem()));
    h->stepSeconds(1);
    EXPECT_EQ(m->getCurrentScene(), SceneCheckPointSelect);
    // The refused endless run must not leave its mode behind, or the next checkpoint pressed here
    // would be started in the wrong mode.
    EXPECT_EQ(m->getGameMode(), GameModeArcade);
    EXPECT_TRUE(checkpoints->isVisible());
    // Its back key still leads back.
    h->back();
    h->stepSeconds(1.5f);
    EXPECT_EQ(m->getCurrentScene(), SceneStageSelect);

    auto* menu = open<CMOXMainMenuScene>(SceneMainMenu);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(h->tapNode(menu->getEndlessButton()->getMenuItem()));
    h->stepSeconds(1);
    EXPECT_TRUE(log.contains("\"GameModes/Endless/endless.plist\" has 0 checkpoints"));
    EXPECT_EQ(m->getCurrentScene(), SceneMainMenu);
    EXPECT_TRUE(menu->isVisible());
    // A button left disabled by the failed start would lock the player out of Endless until the
    // menu is rebuilt; the shop tap below shows that the rest of the menu takes input as well.
    EXPECT_TRUE(menu->getEndlessButton()->getEnabled());
    ASSERT_TRUE(h->tapNode(menu->getShopButton()->getMenuItem()));
    h->stepSeconds(1.5f);
    EXPECT_EQ(m->getCurrentScene(), SceneShop);
}

// The first launch serves to read the real text file; the second runs on an edited copy of it, so
// the other missions keep their generated texts.
TEST_F(DamagedData, MissionsTheTextFileDoesNotNameAreLeftOut)
{
    launch();
    eng::ValueMap texts = eng::FileUtils::getInstance().getValueMapFromFile("MissionsData.plist");
    ASSERT_TRUE(texts["coins"].isVector());
    // A reference into texts, so the edits below change the map that is written back.
    eng::ValueVector& coins = texts["coins"].asValueVector();
    // Two forms of a missing name: the first mission loses the key, the second keeps it with an
    // empty string.
    coins[0].asValueMap().erase("name");
    coins[1].asValueMap()["name"] = eng::Value("");
    h.reset();
    CMOXGameManager::purgeSharedGameManager();
    CMOXMissionManager::purgeSharedManager();
    write("Localization/mungo_en/MissionsData.plist", texts);
    launch();
    // The rows are counted from the mission data, not from what the screen shows, which gives the
    // number to expect before the unnamed ones are dropped: with 30 rows here the screen must have
    // 28.
    const std::size_t all =
        CMOXMissionScene::BuildRows(CMOXMissionManager::sharedManager()->getMissionDataDictionary()).size();
    // More than three rows ensures that some remain once two are left out, so the loop at the end
    // has something to check.
    ASSERT_GT(all, 3u);
    eng::LogCapture log;
    auto* screen = open<CMOXMissionScene>(SceneMissions);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getRowCount(), static_cast<int>(all) - 2);
    // The log counts missions from 1, so these are the entries 0 and 1 edited above.
    EXPECT_TRUE(log.contains("\"MissionsData.plist\" has no name for mission 1 of \"coins\"; it is left out"));
    EXPECT_TRUE(log.contains("\"MissionsData.plist\" has no name for mission 2 of \"coins\"; it is left out"));
    // A row's index is its mission's place in the "coins" list, not its place on the screen, so a
    // remaining mission must keep an index of 2 or more.
    for (int i = 0; i < screen->getRowCount(); ++i)
        EXPECT_FALSE(screen->getProgressRow(i).kind == "coins" && screen->getProgressRow(i).index < 2) << i;
}

} // namespace
