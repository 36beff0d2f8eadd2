// The screens a tester opens by name come up as a player would see them.
#include "apps/desktop/ScreenRegistry.h"

#include "game/app/AppDelegate.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXGameMenuTitleScene.h"
#include "game/ui/CMOXPopup.h"
#include "game/ui/CMOXTutorialLayer.h"
#include "tests/game/ui/UiFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ScreenRegistry, TheTutorialScreenShowsTheFirstHintOverAPausedRun)
{
    if (!uitest::haveAssetTree())
        GTEST_SKIP() << "no generated asset tree (build the assets target)";
    AppDelegate app;
    {
        // Hints in the run are asked for explicitly here, as this test depends on one appearing.
        eng::test::Harness h({.app = &app, .runHints = true});
        const desktop::ScreenEntry* entry = desktop::findScreen("tutorial");
        ASSERT_NE(entry, nullptr);
        // The entry is opened with default options, so the screen needs nothing from the command
        // line.
        ASSERT_TRUE(entry->open(desktop::Options{}));
        h.step();
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        CMOXTutorialLayer* hint = m->peekTutorialLayer();
        ASSERT_NE(hint, nullptr);
        // The hint hangs on the game layer itself, and the run beneath it must stand still while
        // it is read.
        EXPECT_EQ(hint->getParent(), m->getGameLayer());
        EXPECT_TRUE(m->getGameLayer()->IsGamePaused());
        // The expected text comes from the text provider too, so the check holds in whichever
        // language is in use.
        EXPECT_EQ(hint->getText()->getString(), CMOXTextProvider::getLocalizedString(179));
        EXPECT_NE(hint->getContinueButton(), nullptr);
    }
    // Opening this screen starts a run, so the shared scores are purged along with the manager,
    // after the harness is gone.
    CMOXGameManager::purgeSharedGameManager();
    CMOXScores::purgeSharedScores();
}

TEST(ScreenRegistry, TheNetworkScreenIsTheTitleAnsweringMoreGamesWithoutANetwork)
{
    if (!uitest::haveAssetTree())
        GTEST_SKIP() << "no generated asset tree (build the assets target)";
    AppDelegate app;
    {
        eng::test::Harness h({.app = &app});
        // The program gets a second to come up before the screen is opened over it.
        h.stepSeconds(1);
        const desktop::ScreenEntry* entry = desktop::findScreen("network");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->open(desktop::Options{}));
        h.step(2);
        auto* title = h.findFirst<CMOXGameMenuTitleScene>();
        ASSERT_NE(title, nullptr);
        // An assertion, because the next line reads the description through this pointer.
        ASSERT_NE(title->getPopup(), nullptr);
        EXPECT_EQ(title->getPopup()->getDescription()->getString(), CMOXTextProvider::getLocalizedString(210));
        // The progress display must be hidden again, so that the popup is the answer and not
        // something shown over a wait.
        EXPECT_FALSE(title->getProgressLayer()->isVisible());
    }
    CMOXGameManager::purgeSharedGameManager();
}

} // namespace
