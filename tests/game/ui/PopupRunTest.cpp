// The popup that offers an Endless run: OK starts one.
#include "game/app/AppDelegate.h"
#include "game/progression/CMOXGameManager.h"
#include "game/ui/CMOXPopup.h"
#include "tests/game/ui/UiFixture.h"

// Taps OK on the play-endless popup inside the full application and checks that the screen behind
// it is hidden, the mode changes and a game layer comes up. The harness sits in an inner block so
// that it is gone before the manager is purged, while the application it points to outlives it.
TEST(PopupRun, PlayEndlessStartsAnEndlessRun)
{
    if (!uitest::haveAssetTree())
        GTEST_SKIP() << "no generated asset tree (build the assets target)";
    AppDelegate app;
    {
        eng::test::Harness h({.app = &app});
        CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
        // Starting from Arcade makes sure that the Endless mode found later was set by the popup.
        manager->setGameMode(GameModeArcade);
        manager->LoadGenericSpritesheet(); // as the menus before the stage screen do
        eng::Scene* scene = eng::Scene::create();
        eng::Layer* stageScreen = eng::Layer::create();
        scene->addChild(stageScreen);
        h.show(scene);
        CMOXPopup* popup = CMOXPopup::createPopup();
        ASSERT_NE(popup, nullptr);
        popup->setPopupScreen(CMOXPopup::kScreenPlayEndless);
        stageScreen->addChild(popup);
        h.stepSeconds(0.5f);
        h.tap(eng::test::Harness::worldCenter(popup->getOkButton()->getMenuItem()));
        EXPECT_FALSE(stageScreen->isVisible());
        EXPECT_EQ(manager->getGameMode(), GameModeEndless);
        h.stepSeconds(2);
        EXPECT_NE(manager->getGameLayer(), nullptr);
    }
    CMOXGameManager::purgeSharedGameManager();
}
