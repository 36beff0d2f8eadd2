// Ways through the screens between runs as a player takes them, tap by tap:
// a checkpoint bought late in a stage and played at once, and the shop left
// for the main menu that opened it.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Value.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXCheckPointSelectionScene.h"
#include "game/screens/CMOXGameMenuTitleScene.h"
#include "game/screens/CMOXMainMenuScene.h"
#include "game/screens/CMOXMenuScreens.h"
#include "game/screens/CMOXShopScene.h"
#include "game/screens/CMOXStageSelectScene.h"
#include "tests/game/ui/UiFixture.h"

#include <functional>
#include <memory>

namespace keys = ProfileKeys;

namespace {

// Where checkpoint `n` of the Arcade mode file ends, in run metres.
float endOfCheckPoint(int n)
{
    // The run reads the same Arcade mode file, so the expected start follows the game's data and
    // need not be changed here when the stages are retuned.
    const eng::ValueMap mode = CMOXGameManager::GetDictionaryForFilename("GameModes/Arcade/arcade.plist");
    const eng::ValueVector& checkPoints = eng::valueFor(mode, "CheckPoints").asValueVector();
    // Checkpoints count from 1 while the array counts from 0, so 5 reads entry 4. A number outside
    // the array gives -1, which no run distance should match.
    if (n < 1 || n > static_cast<int>(checkPoints.size()))
        return -1;
    // Each checkpoint lists its block ends in "BlockCheckPoints", and the last of them is taken as
    // the end of the checkpoint. An empty list gives -1, like a missing checkpoint.
    const eng::ValueVector& ends =
        eng::valueFor(checkPoints[static_cast<std::size_t>(n - 1)].asValueMap(), "BlockCheckPoints").asValueVector();
    return ends.empty() ? -1 : ends.back().asFloat();
}

// Runs the whole app in a harness with silent audio and the menu hints already seen, so that a
// test can tap its way between screens. Each test gets a new app, harness and set of managers.
class MenuPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves `h` null. TearDown still runs after it, and resetting a null unique_ptr
        // does nothing.
        if (!uitest::haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app});
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::SilentAudioBackend>());
        // The flags say that a hint may still be shown, so false means it was seen. With a hint
        // due, the main menu locks all its buttons but one, and the taps in these tests would not
        // lead on.
        for (const char* seen : {keys::KeyCanShowArcadeTutorialMainMenu, keys::KeyCanShowEndlessTutorialMainMenu,
                                 keys::KeyCanShowFirstShopTutorial, keys::CanShowShopTutorail})
            h->profile().setBoolForKey(seen, false);
        h->stepSeconds(1);
    }
    void TearDown() override
    {
        // The managers are singletons and outlive the fixture. Purging them keeps the mode, theme
        // and scene of one test out of the next, and the harness goes first because its screens
        // work through them.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXMissionManager::purgeSharedManager();
        CMOXScores::purgeSharedScores();
    }
    CMOXGameManager* manager() { return CMOXGameManager::sharedGameManager(); }
    // A tap on a popup's YES (or its OK), once its opening has settled.
    void answer(CMOXPopup* popup)
    {
        // A failed ASSERT returns from this helper only, so the calling test carries on and must
        // check the outcome itself.
        ASSERT_NE(popup, nullptr);
        h->stepSeconds(0.5f);
        // A YES that exists but is hidden counts as absent. An offer is therefore answered with
        // YES, and a popup that only informs is closed with OK.
        CMOXButton* b =
            popup->getYesButton() && popup->getYesButton()->isVisible() ? popup->getYesButton() : popup->getOkButton();
        ASSERT_TRUE(h->tapNode(b->getTouchItem()));
        h->stepSeconds(0.5f);
    }

    // Members are destroyed in reverse order, so `app` must stay above `h`, which is built with a
    // pointer to it.
    AppDelegate app;
    std::unique_ptr<eng::test::Harness> h;
};

// Checkpoints past the fifth are bought like the others; each then plays from
// its own start.
TEST_F(MenuPaths, ACheckpointBoughtPastTheFifthIsPlayedFromTheScreen)
{
    // The first and the last stage, each with 5 and then 9 checkpoints open, make four cases. They
    // buy checkpoint 6 and checkpoint 10, the last of a stage.
    for (EArcadeThemes theme : {ThemePirate, ThemeFuturisticCity}) {
        for (int open : {5, 9}) {
            SCOPED_TRACE(testing::Message() << "stage " << theme + 1 << ", " << open << " open");
            // The unlocked count, mode and theme are set before the scene loads, because the
            // screen opens on the page of the last open checkpoint of the chosen stage.
            h->profile().setIntegerForKey(keys::UnlockedCheckPointKeys[theme], open);
            h->profile().setIntegerForKey(keys::Lasagnas, 5000);
            manager()->setGameMode(GameModeArcade);
            manager()->setArcadeTheme(theme);
            manager()->loadScene(SceneCheckPointSelect);
            h->stepSeconds(1.5f);
            auto* screen = h->findFirst<CMOXCheckPointSelectionScene>();
            ASSERT_NE(screen, nullptr);
            const int next = open + 1;
            const int price = screen->priceOf(next);
            // With a price of 0 the balance check below would pass even if nothing had been
            // charged.
            ASSERT_GT(price, 0);

            // The arrow to the next page, its checkpoint, YES, and OK to what was bought.
            ASSERT_TRUE(h->tapNode(screen->getRightArrow()->getMenuItem()));
            h->stepSeconds(1);
            // The screen opened on page `open`, so one tap on the arrow must land on the
            // checkpoint for sale.
            ASSERT_EQ(screen->getCurrentPage(), next);
            // Buttons count from 0, but pages, prices and the stored count start at 1: checkpoint
            // 6 is button 5.
            ASSERT_TRUE(h->tapNode(screen->getCheckPointButton(next - 1)->getMenuItem()));
            answer(screen->getPopup());
            EXPECT_EQ(h->profileInt(keys::UnlockedCheckPointKeys[theme]), next);
            EXPECT_EQ(h->profileInt(keys::Lasagnas), 5000 - price);
            // YES closes the offer and puts a second popup in its place, so the popup is fetched
            // again here and not kept from before.
            ASSERT_NE(screen->getPopup(), nullptr);
            EXPECT_EQ(screen->getPopup()->getDescription()->getString(),
                      CMOXMenuScreens::fill(142, {std::to_string(next)}));
            answer(screen->getPopup());
            EXPECT_EQ(screen->getPopup(), nullptr);

            // And a tap on it now starts the run there.
            ASSERT_TRUE(h->tapNode(screen->getCheckPointButton(next - 1)->getMenuItem()));
            h->stepSeconds(1.5f);
            EXPECT_EQ(manager()->getCurrentScene(), SceneGameplay);
            EXPECT_EQ(manager()->getCheckPointType(), next);
            CMOXGameLayer* run = manager()->getGameLayer();
            ASSERT_NE(run, nullptr);
            ASSERT_NE(run->getCharacter(), nullptr);
            EXPECT_EQ(run->getBlockLayer()->getCurrentCheckPointType(), next);
            // It goes on, from the distance where the checkpoint begins.
            h->stepSeconds(4);
            // The same layer after four seconds shows that the run neither ended nor started over
            // in the meantime.
            ASSERT_EQ(manager()->getGameLayer(), run);
            EXPECT_GT(run->getBlockLayer()->getDistanceCovered(), 0);
            // One distance counts from the start of the stage, the other from where this run
            // began, so their difference is the starting point. With 5 open, checkpoint 6 must
            // begin where checkpoint 5 ends.
            EXPECT_FLOAT_EQ(run->getBlockLayer()->GetDistanceCoveredInGame() -
                                run->getBlockLayer()->getDistanceCovered(),
                            endOfCheckPoint(open));
            // Leaves the run, so that the next case starts from a menu and not from gameplay.
            manager()->loadScene(SceneMainMenu);
            h->stepSeconds(1.5f);
        }
    }
}

// Two quick taps on a button that leads on open the next screen once: the
// screen it left is the one before it, not a copy of the next.
TEST_F(MenuPaths, TwoQuickTapsLeadOnOnce)
{
    // `button` is a function because the button exists only once the `from` screen is open, long
    // after the table is built.
    struct Case {
        const char* what;
        ESceneType from, to;
        std::function<eng::Node*()> button;
    };
    auto menu = [this] { return h->findFirst<CMOXMainMenuScene>(); };
    const Case cases[] = {
        {"Play", SceneTitle, SceneMainMenu,
         [this] { return h->findFirst<CMOXGameMenuTitleScene>()->getPlayButton()->getMenuItem(); }},
        {"Arcade", SceneMainMenu, SceneStageSelect, [&] { return menu()->getArcadeButton()->getMenuItem(); }},
        {"Shop", SceneMainMenu, SceneShop, [&] { return menu()->getShopButton()->getMenuItem(); }},
        {"Me", SceneMainMenu, SceneProfile, [&] { return menu()->getMeButton()->getMenuItem(); }},
        {"Mission", SceneMainMenu, SceneMissions, [&] { return menu()->getMissionButton()->getMenuItem(); }},
        {"daily challenge", SceneMainMenu, SceneDailyChallenge,
         [&] { return menu()->getDailyChallengeButton()->getMenuItem(); }},
        {"Pirate", SceneStageSelect, SceneCheckPointSelect,
         [this] { return h->findFirst<CMOXStageSelectScene>()->getStageButton(ThemePirate)->getMenuItem(); }},
        {"checkpoint 1", SceneCheckPointSelect, SceneGameplay,
         [this] { return h->findFirst<CMOXCheckPointSelectionScene>()->getCheckPointButton(0)->getMenuItem(); }},
        {"Endless", SceneMainMenu, SceneGameplay, [&] { return menu()->getEndlessButton()->getMenuItem(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager()->setGameMode(GameModeArcade);
        manager()->setArcadeTheme(ThemePirate);
        manager()->loadScene(c.from);
        h->stepSeconds(1.5f);
        ASSERT_EQ(manager()->getCurrentScene(), c.from);
        eng::Node* button = c.button();
        ASSERT_NE(button, nullptr);
        // The position is taken once, before the first tap, so the second tap hits the same spot
        // even if the first has already begun to change the screen.
        const eng::Vec2 at = eng::test::Harness::worldCenter(button);
        h->tap(at);
        h->tap(at);
        h->stepSeconds(1.5f);
        EXPECT_EQ(manager()->getCurrentScene(), c.to);
        // If the second tap had loaded the next screen again, the last scene would be `to` and not
        // `from`.
        EXPECT_EQ(manager()->getLastScene(), c.from);
    }
}

TEST_F(MenuPaths, TheShopOpenedFromTheMainMenuLeadsBackToIt)
{
    manager()->loadScene(SceneMainMenu);
    h->stepSeconds(1.5f);
    auto* menu = h->findFirst<CMOXMainMenuScene>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(h->tapNode(menu->getShopButton()->getMenuItem()));
    h->stepSeconds(1.5f);
    ASSERT_EQ(manager()->getCurrentScene(), SceneShop);
    auto* shop = h->findFirst<CMOXShopScene>();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(h->tapNode(shop->getBackButton()->getMenuItem()));
    h->stepSeconds(1.5f);
    // The manager's scene id and the node tree are checked separately, since the id alone would
    // not show that the menu was really built.
    EXPECT_EQ(manager()->getCurrentScene(), SceneMainMenu);
    EXPECT_NE(h->findFirst<CMOXMainMenuScene>(), nullptr);

    // The back key leaves the same way.
    manager()->loadScene(SceneShop);
    // The shop was loaded from the main menu again, so the back key has the same screen to return
    // to as the button had.
    h->stepSeconds(1.5f);
    h->back();
    h->stepSeconds(1.5f);
    EXPECT_EQ(manager()->getCurrentScene(), SceneMainMenu);
    EXPECT_NE(h->findFirst<CMOXMainMenuScene>(), nullptr);
}

} // namespace
