// The desktop program's keys reach the run through the HUD, and quit starts
// the program's run again while there is no main menu.
#include "apps/desktop/GameBridge.h"

#include "game/app/AppDelegate.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXGameLayer.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "game/screens/CMOXPauseScreen.h"
#include "game/screens/CMOXSettingsManager.h"
#include "tests/support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

bool haveAssets()
{
    const char* dir = std::getenv("MUNGO_ASSETS");
    // An unset variable gives a null pointer, which must be ruled out before it is turned into a
    // path.
    return dir && std::filesystem::is_directory(dir);
}

TEST(GameBridgeKeys, ArrowsPressTheButtonsPPausesAndResumesAndQuitLeadsToTheMainMenu)
{
    if (!haveAssets())
        GTEST_SKIP() << "no generated asset tree";
    AppDelegate app;
    {
        // The harness and the bridge live in this inner scope, so both are gone before the shared
        // game manager is purged, while the app outlives them.
        eng::test::Harness h({.app = &app});
        desktop::GameBridge bridge;
        desktop::GameHooks hooks = bridge.hooks();
        ASSERT_TRUE(hooks.startRun(desktop::StartRequest{}, -1));
        h.stepSeconds(0.5f);
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        CMOXGameLayer* run = m->getGameLayer();
        auto* hud = dynamic_cast<CMOXGameHudLayer*>(m->getHudLayer());
        ASSERT_NE(hud, nullptr);

        EXPECT_FALSE(hooks.usesTiltControls());
        // The first argument is true for the left button, the second true for a press and false
        // for a release.
        hooks.controlButton(false, true);
        EXPECT_GT(run->getControlInput(), 0);
        // Right is let go first, so that the negative input below comes from the left button
        // alone.
        hooks.controlButton(false, false);
        hooks.controlButton(true, true);
        EXPECT_LT(run->getControlInput(), 0);

        hooks.pause();
        EXPECT_TRUE(run->IsGamePaused());
        ASSERT_NE(hud->getPauseScreen(), nullptr);
        hooks.controlButton(false, true); // under the pause screen the buttons do nothing
        // Left is still held from before the pause, so the input stays negative unless the press
        // of right gets through.
        EXPECT_LT(run->getControlInput(), 0);
        hooks.pause();
        EXPECT_EQ(hud->getPauseScreen(), nullptr);
        // The pause screen goes at once, but the run is given four seconds before it must be
        // moving again.
        h.stepSeconds(4);
        EXPECT_FALSE(run->IsGamePaused());

        CMOXSettingsManager::SharedSettingsManager()->SetTypeOfControl(ControlTilt);
        EXPECT_TRUE(hooks.usesTiltControls());
        // The settings manager is shared, so the control type is put back before the test goes on.
        CMOXSettingsManager::SharedSettingsManager()->SetTypeOfControl(ControlButtons);

        hooks.pause();
        hud->getPauseScreen()->QuitCallback(nullptr);
        h.step(2);
        // Quit leaves the run for the main menu.
        EXPECT_EQ(m->getCurrentScene(), SceneMainMenu);
        EXPECT_EQ(hooks.currentScreen(), "menu");
        EXPECT_EQ(m->getHudLayer(), nullptr);
    }
    CMOXGameManager::purgeSharedGameManager();
}

} // namespace
