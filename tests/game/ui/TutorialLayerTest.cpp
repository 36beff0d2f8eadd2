// The first-time hints: where the arrow and its text go for each quarter of
// the screen, the spotlight cut into the veil, one in-run hint at a time over
// a paused run, the item hints found in a real run, and each gated hint shown
// once per profile.
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXTextProvider.h"
#include "game/items/CMOXItemSpawningHandler.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "game/screens/CMOXMainMenuScene.h"
#include "game/screens/CMOXProfileScene.h"
#include "game/screens/CMOXStageSelectScene.h"
#include "game/ui/CMOXTutorialLayer.h"
#include "tests/game/ui/UiFixture.h"

#include <memory>

namespace keys = ProfileKeys;

namespace {

// Runs the hint overlay inside the full application and reads the outcome from its arrow, texts,
// veil and parent node and from the flags in the user defaults. The fixture builds the application
// with run hints on and purges the shared manager and scores after each test. Hints are put on a
// plain scene, on a started run or on a real menu screen, and the overlay itself is fetched from
// the manager. Showing a gated hint clears its flag, so a test that wants it a second time has to
// set the flag again.
eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

class Tutorial : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp leaves out the test body but not TearDown, which then resets an empty
        // pointer and purges as usual.
        if (!uitest::haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app, .runHints = true});
        // The scores are shared by the process, so counts from an earlier run are cleared before
        // this one.
        CMOXScores::getSharedScores()->reset();
    }
    void TearDown() override
    {
        // The harness runs the scenes that work with the manager and the scores, so it goes before
        // either of them is purged.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXScores::purgeSharedScores();
    }
    static CMOXGameManager* manager() { return CMOXGameManager::sharedGameManager(); }
    // A screen between runs to put hints on.
    eng::Scene* screen()
    {
        manager()->LoadGenericSpritesheet();
        eng::Scene* scene = eng::Scene::create();
        h->show(scene);
        h->step();
        return scene;
    }
    // loadGame() takes no arguments, so mode, theme and checkpoint type must be on the manager
    // before the call. The result may be null if no run came up, and the tests assert on it.
    CMOXGameLayer* startRun(EGameModes mode)
    {
        manager()->setGameMode(mode);
        manager()->setArcadeTheme(ThemePirate);
        manager()->setCheckPointType(static_cast<ECheckPointType>(1));
        manager()->loadGame();
        h->stepSeconds(0.5f);
        return manager()->getGameLayer();
    }
    // A picture of the given size at a point of the screen.
    eng::Sprite* targetAt(eng::Node* parent, eng::Vec2 at)
    {
        eng::Sprite* target = eng::Sprite::createWithSpriteFrameName("btn_me01.png");
        // The point is given in world coordinates, while a position counts from the parent, and a
        // run's layer need not sit at the origin.
        target->setPosition(parent->convertToNodeSpace(at));
        parent->addChild(target);
        return target;
    }

    // Members are destroyed in reverse order, so the application, declared first, outlives the
    // harness that holds its address.
    AppDelegate app;
    std::unique_ptr<eng::test::Harness> h;
};

TEST_F(Tutorial, ANewPlayersFirstRunExplainsTheGameAndThenTheButtonsAtItsFirstLandings)
{
    // The item hints that follow have tests of their own.
    store().setBoolForKey(keys::KeyCanShowItemTutorial, false);
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    // Holds the run for the whole test, as it is still asked for its pause state many frames
    // later.
    eng::RefPtr<CMOXGameLayer> keep(run);
    // An empty string stands for no hint on screen: no overlay, an overlay without a parent, or
    // one without a text. The waiting loop relies on this.
    auto shownText = [&]() -> std::string {
        CMOXTutorialLayer* overlay = manager()->peekTutorialLayer();
        return overlay && overlay->getParent() && overlay->getText() ? overlay->getText()->getString() : "";
    };
    // Gives up after 600 frames, 10 s of game time, without failing by itself; the text comparison
    // that follows then reports an empty string.
    auto waitForHint = [&] {
        for (int i = 0; i < 600 && shownText().empty(); ++i)
            h->step();
    };
    // Usable only while a hint with a continue button is up, since neither pointer is checked.
    auto gotIt = [&] {
        h->tap(eng::test::Harness::worldCenter(manager()->peekTutorialLayer()->getContinueButton()->getMenuItem()));
        h->step(2);
    };
    // The first landing: what an Arcade run is about, over the paused run.
    waitForHint();
    EXPECT_EQ(shownText(), CMOXTextProvider::getLocalizedString(180));
    EXPECT_TRUE(run->IsGamePaused());
    gotIt();
    // The default of true means that an unset flag reads as still due, so false proves that the
    // hint stored it.
    EXPECT_FALSE(store().getBoolForKey(keys::KeyCanShowArcadeTutorialGameplay, true));
    // The next landing: the L and R buttons.
    waitForHint();
    EXPECT_EQ(shownText(), CMOXTextProvider::getLocalizedString(181));
    {
        // The arrow stands just above the L button (whose touch area is far
        // larger than its picture) and points down at it.
        auto* hud = dynamic_cast<CMOXGameHudLayer*>(manager()->getHudLayer());
        eng::Sprite* arrow = manager()->peekTutorialLayer()->getArrow();
        ASSERT_TRUE(hud && hud->getLeftButton() && arrow);
        // The button's picture is measured rather than its menu item, whose larger touch area
        // would put the expected edge too high.
        const eng::Node* picture = hud->getLeftButton()->getMenuItem()->getNormalImage();
        ASSERT_NE(picture, nullptr);
        const eng::Vec2 button = eng::test::Harness::worldCenter(picture);
        const eng::Vec2 at = eng::test::Harness::worldCenter(arrow);
        const float buttonTop = button.y + picture->getContentSize().height / 2;
        const float arrowBottom = at.y - arrow->getContentSize().height / 2;
        EXPECT_NEAR(at.x, button.x, 1);
        // The arrow's lower end may be 1 point below the button's top and at most half an arrow
        // above it. An arrow 80 high with its centre 50 above the top ends 10 above it and passes,
        // as the limit is 40.
        EXPECT_GE(arrowBottom, buttonTop - 1);
        EXPECT_LE(arrowBottom, buttonTop + arrow->getContentSize().height / 2);
        EXPECT_EQ(arrow->getRotation(), 0);
    }
    gotIt();
    EXPECT_FALSE(store().getBoolForKey(keys::KeyCanShowLRTutorial, true));
    // The run goes on after the countdown (until an item's hint, if one is due).
    bool resumed = false;
    // Stops at the first unpaused frame within 5 s. A single look at the end could find the run
    // paused again by another hint.
    for (int i = 0; i < 300 && !resumed; ++i) {
        h->step();
        resumed = !run->IsGamePaused();
    }
    EXPECT_TRUE(resumed);
}

TEST_F(Tutorial, TheArrowAndItsTextFollowTheQuarterOfTheScreenTheTargetIsIn)
{
    CMOXTutorialLayer* overlay = manager()->getTutorialLayer();
    ASSERT_NE(overlay, nullptr);
    eng::Scene* scene = screen();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Offsets are in target sizes, so the table holds for whatever picture is used. For a target
    // 100 wide and 50 high in the upper right quarter, the arrow stands 60 to the left of the
    // point and 5 below it.
    struct Case {
        eng::Vec2 point;
        float dx; // arrow x from the point, in target widths
        float dy; // arrow y from the point, in target heights
        float rotation;
        bool flipX, flipY;
        bool textBelow;
    };
    // The arrow moves sideways towards the middle of the screen, and the text goes below it in the
    // upper half and above it in the lower half. The flips belong to the rotation beside them:
    // both right-hand cases turn by 90 degrees, but in opposite directions.
    const Case cases[] = {
        {{0.8f * win.width, 0.85f * win.height}, -0.6f, -0.1f, 90, false, true, true}, // upper right
        {{0.8f * win.width, 0.3f * win.height}, -0.6f, 0.1f, -90, false, false, false},
        {{0.2f * win.width, 0.85f * win.height}, 0.6f, -0.1f, 90, false, false, true},
        {{0.2f * win.width, 0.3f * win.height}, 0.6f, 0.1f, 90, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        eng::Sprite* target = targetAt(scene, c.point);
        const eng::Size t = target->getContentSize();
        eng::Sprite* arrow = overlay->GetArrowSpriteForPosition(c.point, target);
        ASSERT_NE(arrow, nullptr);
        EXPECT_NEAR(arrow->getPositionX(), c.point.x + c.dx * t.width, 0.01f);
        EXPECT_NEAR(arrow->getPositionY(), c.point.y + c.dy * t.height, 0.01f);
        EXPECT_EQ(arrow->getRotation(), c.rotation);
        EXPECT_EQ(arrow->isFlipX(), c.flipX);
        EXPECT_EQ(arrow->isFlipY(), c.flipY);

        // A text wider than the room beside the arrow stays on the screen.
        eng::Label* label = eng::Label::create("Avoid the fatal traps of the deep", CMOXTutorialLayer::kFont, 30);
        overlay->AddLabelWithRespectToArrowSprite(label, arrow);
        EXPECT_EQ(label->getParent(), overlay);
        const eng::Size l = label->getContentSize();
        // The label's position is its centre, so half its width on either side must stay between 0
        // and the screen's width; 0.01 is for rounding.
        EXPECT_LE(label->getPositionX() + l.width * 0.5f, win.width + 0.01f);
        EXPECT_GE(label->getPositionX() - l.width * 0.5f, -0.01f);
        EXPECT_EQ(label->getPositionY() < arrow->getPositionY(), c.textBelow);
    }
}

TEST_F(Tutorial, ANewProfilesHintIsShownOnceAndRemembered)
{
    eng::Scene* scene = screen();
    CMOXTutorialLayer* overlay = manager()->getTutorialLayerForProfileScene();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->ShowInstructionForInventory(scene));
    EXPECT_EQ(overlay->getParent(), scene);
    ASSERT_NE(overlay->getContinueButton(), nullptr);
    // The flag is cleared when the hint is shown, before the tap on GOT IT, so a hint left open
    // counts as seen.
    EXPECT_FALSE(h->profileBool(keys::CanShowInventoryTutorial, true));

    // GOT IT closes it and calls the opener back.
    h->tap(eng::test::Harness::worldCenter(overlay->getContinueButton()->getMenuItem()));
    EXPECT_EQ(overlay->getParent(), nullptr);

    // Never again for this profile.
    EXPECT_EQ(manager()->getTutorialLayerForProfileScene(), nullptr);
    // The overlay outlives the closed hint because others are still due, so it can be asked
    // directly; it refuses and stays without a parent.
    EXPECT_FALSE(overlay->ShowInstructionForInventory(scene));
    EXPECT_EQ(overlay->getParent(), nullptr);

    // Once every hint is done the overlay goes.
    for (const char* flag : {keys::CanShowShopTutorail, keys::CanShowDailyChallengeTutorial,
                             keys::CanShowDailyChallengeTutorial2, keys::CanShowDailyChallengeTutorial3,
                             keys::KeyCanShowArcadeTutorialMainMenu, keys::KeyCanShowArcadeTutorialGameplay,
                             keys::KeyCanShowEndlessTutorialMainMenu, keys::KeyCanShowEndlessTutorialGameplay})
        store().setBoolForKey(flag, false);
    // The manager has a switch of its own besides the stored flags, so both are turned off before
    // the getters are expected to return null. The inventory flag was already cleared by the hint
    // above.
    manager()->setCanShowTutorial(false);
    EXPECT_EQ(manager()->getTutorialLayer(), nullptr);
    EXPECT_EQ(manager()->getTutorialLayerForShopScene(), nullptr);
}

TEST_F(Tutorial, ANewPlayerIsLedFromTheArcadeButtonToThePirateStage)
{
    // No Show method is called in this test; the screens put up their hints by themselves as they
    // load.
    manager()->loadScene(SceneMainMenu);
    h->stepSeconds(1);
    auto* menu = h->findFirst<CMOXMainMenuScene>();
    ASSERT_NE(menu, nullptr);
    CMOXTutorialLayer* overlay = manager()->peekTutorialLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), menu);
    ASSERT_NE(overlay->getArrow(), nullptr);
    EXPECT_EQ(overlay->getContinueButton(), nullptr); // the Arcade button itself ends it
    const eng::Vec2 arcade = eng::test::Harness::worldCenter(menu->getArcadeButton()->getMenuItem());
    // The arrow's own position is compared with a world point, which works while the overlay sits
    // unscaled at the screen's origin. One button width is the allowed distance, as the exact
    // offset is checked elsewhere.
    EXPECT_LT(overlay->getArrow()->getPosition().distance(arcade),
              menu->getArcadeButton()->getMenuItem()->getContentSize().width);

    h->tap(arcade);
    h->stepSeconds(1.5f);
    auto* stages = h->findFirst<CMOXStageSelectScene>();
    ASSERT_NE(stages, nullptr);
    // This is the same overlay object as on the main menu, now moved to the stage screen rather
    // than built anew.
    EXPECT_EQ(overlay->getParent(), stages);
    ASSERT_NE(overlay->getArrow(), nullptr);
    // Still due: the hint of these screens ends with the first Arcade run's explanation.
    EXPECT_TRUE(h->profileBool(keys::KeyCanShowArcadeTutorialMainMenu, true));
}

TEST_F(Tutorial, WhileTheVeilTakesTouchesOnlyItsButtonAndTheKeptButtonAnswer)
{
    eng::Scene* scene = screen();
    uitest::Recorder* below = uitest::Recorder::create();
    scene->addChild(below);
    CMOXButton* behind = CMOXButton::createScalable("btn_me01.png", below, menu_selector(uitest::Recorder::Pressed));
    ASSERT_NE(behind, nullptr);
    behind->setPosition({200, 600});
    scene->addChild(behind);
    CMOXTutorialLayer* overlay = manager()->getTutorialLayerForShopScene();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->ShowinstructionForShopScene(scene));
    h->tap(eng::test::Harness::worldCenter(behind->getMenuItem()));
    // The button lies in plain sight of the tap, so a count of 0 means that the veil took the
    // touch.
    EXPECT_EQ(below->count("pressed"), 0u);
    // A button raised above the veil, as the screens keep the one the hint is about.
    behind->setTouchPriority(CMOXTutorialLayer::kButtonPriority);
    h->tap(eng::test::Harness::worldCenter(behind->getMenuItem()));
    EXPECT_EQ(below->count("pressed"), 1u);
}

TEST_F(Tutorial, TheEndlessExplanationAddsWhatLasagnasUnlockOnlyInEnglish)
{
    struct Case {
        int language;
        std::size_t texts;
    };
    // Language 0 expects the explanation and a second label, language 8 the explanation alone.
    for (Case c : {Case{0, 2}, Case{8, 1}}) {
        SCOPED_TRACE(c.language);
        eng::Application::getInstance().setCurrentLanguage(c.language);
        // Showing the hint clears this flag, so without setting it again the second language would
        // be refused.
        store().setBoolForKey(keys::KeyCanShowEndlessTutorialGameplay, true);
        eng::Scene* scene = screen();
        CMOXTutorialLayer* overlay = manager()->getTutorialLayer();
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(overlay->ShowinstructionForEndlessModeGameplay({384, 700}, nullptr, scene));
        // The search also finds the labels inside the continue button, so they are taken off: with
        // one on the button, 3 found leave 2.
        EXPECT_EQ(h->findAll<eng::Label>(overlay).size() - h->findAll<eng::Label>(overlay->getContinueButton()).size(),
                  c.texts);
        EXPECT_EQ(overlay->getText()->getString(), CMOXTextProvider::getLocalizedString(199));
        EXPECT_FALSE(h->profileBool(keys::KeyCanShowEndlessTutorialGameplay, true));
        // The same call is refused now because the first one cleared the flag.
        EXPECT_FALSE(overlay->ShowinstructionForEndlessModeGameplay({384, 700}, nullptr, scene));
        // Closes the hint without a tap, so that the next language starts with the overlay off the
        // scene.
        overlay->ContinuePressed();
    }
    // The language belongs to the application instance, not to this test, so it is put back to 0.
    eng::Application::getInstance().setCurrentLanguage(0);
}

TEST_F(Tutorial, AnInRunHintPausesTheRunCutsASpotlightAndRefusesASecondOne)
{
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    CMOXTutorialLayer* overlay = manager()->getTutorialLayer();
    ASSERT_NE(overlay, nullptr);
    const eng::Vec2 at(500, 600);
    eng::Sprite* target = targetAt(run, at);
    ASSERT_TRUE(overlay->ShowInstructionForEnemy(at, target));
    EXPECT_EQ(overlay->getParent(), run);
    EXPECT_TRUE(run->IsGamePaused());
    EXPECT_TRUE(overlay->getHintShowing());
    EXPECT_EQ(overlay->getText()->getString(), CMOXTextProvider::getLocalizedString(177));

    // The veil is dark but for a clear circle 20 points below the target.
    eng::RenderTexture* veil = overlay->getDarkTexture();
    EXPECT_EQ(overlay->getSpotlightCentre(), eng::Vec2(at.x, at.y - 20));
    // The radius follows the target's width: a picture 100 wide gets a circle of 70.
    EXPECT_NEAR(overlay->getSpotlightRadius(), 0.7f * target->getContentSize().width, 0.01f);
    // Goes from world to node coordinates and then to pixels. Node y runs upwards while pixelAt()
    // counts rows from the other end, so y is turned round: in a texture 1000 pixels high, 580
    // becomes row 1000 - 1 - 580 = 419.
    auto alphaAt = [&](eng::Vec2 world) {
        const eng::Vec2 p = veil->convertToNodeSpace(world) * veil->getPixelScale();
        const int height = veil->getTexture()->getPixelsHigh();
        return veil->pixelAt(static_cast<int>(p.x), height - 1 - static_cast<int>(p.y)).a;
    };
    EXPECT_EQ(alphaAt(overlay->getSpotlightCentre()), 0);
    EXPECT_EQ(alphaAt({50, 100}), 255);
    // The texture itself is fully opaque outside the circle; how dark the veil looks is set by its
    // sprite's opacity.
    EXPECT_EQ(veil->getSprite()->getOpacity(), CMOXTutorialLayer::kDarkTextureOpacity);

    // One in-run hint at a time.
    EXPECT_FALSE(overlay->ShowInstructionForObstacles(at, target));
    EXPECT_EQ(overlay->getText()->getString(), CMOXTextProvider::getLocalizedString(177));

    h->tap(eng::test::Harness::worldCenter(overlay->getContinueButton()->getMenuItem()));
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_FALSE(run->IsGamePaused());
    EXPECT_FALSE(overlay->getHintShowing());
    // The call that was refused above succeeds once the first hint is closed, so what blocked it
    // was the open hint and not a stored flag.
    EXPECT_TRUE(overlay->ShowInstructionForObstacles(at, target));
}

TEST_F(Tutorial, AHintLeftOpenWithItsRunDoesNotBlockTheNextRunsHints)
{
    CMOXGameLayer* first = startRun(GameModeEndless);
    ASSERT_NE(first, nullptr);
    CMOXTutorialLayer* overlay = manager()->getTutorialLayer();
    ASSERT_NE(overlay, nullptr);
    // This hint is never answered: the next run starts while it is still up, so nothing but the
    // change of run can end it.
    ASSERT_TRUE(overlay->ShowInstructionForEnemy({400, 600}, targetAt(first, {400, 600})));
    CMOXGameLayer* second = startRun(GameModeEndless);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    h->stepSeconds(1);
    // If the overlay still counted the first run's hint as open, this call would be refused like a
    // second hint in the same run.
    EXPECT_TRUE(overlay->ShowInstructionForEnemy({400, 600}, targetAt(second, {400, 600})));
    EXPECT_EQ(overlay->getParent(), second);
}

TEST_F(Tutorial, TheFirstCookiesOfARunAreExplainedOnceTheItemHintsAreOn)
{
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    CMOXTutorialLayer* overlay = manager()->getTutorialLayer();
    ASSERT_NE(overlay, nullptr);
    // Switches the item hints on and clears their flag at once, before an item has been explained.
    run->getBlockLayer()->ShowTutorialForItems();
    EXPECT_FALSE(h->profileBool(keys::KeyCanShowItemTutorial, true));
    ASSERT_TRUE(h->stepUntil([&] { return overlay->getParent() != nullptr; }, 20));
    EXPECT_EQ(overlay->getParent(), run);
    EXPECT_TRUE(run->IsGamePaused());
    CMOXItemSpawningHandler* spawner = run->getBlockLayer()->getItemSpawner();
    // Which thing came up first depends on the level; it is remembered for the run.
    const std::string text = overlay->getText()->getString();
    // The two arrays run in parallel: a thing of kinds[i] is explained by string ids[i], for
    // example cookies by 179.
    const int kinds[] = {CMOXItemSpawningHandler::TutorialCookies, CMOXItemSpawningHandler::TutorialBoosters,
                         CMOXItemSpawningHandler::TutorialBlackHole, CMOXItemSpawningHandler::TutorialTraps};
    const int ids[] = {179, 178, 177, 198};
    int shown = 0;
    for (int i = 0; i < 4; ++i) {
        if (spawner->getTutorialShown(kinds[i])) {
            ++shown;
            EXPECT_EQ(text, CMOXTextProvider::getLocalizedString(ids[i]));
        }
    }
    // A first bomb sets none of the four marks, so with no mark found its text is the one left to
    // expect. It shares string 198 with the traps.
    if (shown == 0) {
        EXPECT_EQ(text, CMOXTextProvider::getLocalizedString(198)); // the first bomb
    }
    // The open hint pauses the run, so a second kind should not have been marked by now.
    EXPECT_LE(shown, 1);
    overlay->ContinuePressed();
    EXPECT_FALSE(run->IsGamePaused());
}

} // namespace

TEST_F(Tutorial, TheInventoryHintVeilsTheWholeProfileScreen)
{
    manager()->loadScene(SceneProfile);
    h->stepSeconds(1.5f);
    auto* profile = h->findFirst<CMOXProfileScene>();
    ASSERT_NE(profile, nullptr);
    // Opening the inventory tab is what brings up the hint; the test does not ask for it directly.
    profile->getTabView()->setEnabledTab(CMOXProfileScene::kInventoryTab);
    h->step(2);
    CMOXTutorialLayer* overlay = manager()->peekTutorialLayer();
    ASSERT_TRUE(overlay && overlay->getParent() && overlay->getContinueButton());
    // The tab buttons and the back button are drawn under the veil, so none
    // of them covers GOT IT (which stands where the Selection tab does).
    for (const eng::Node* node : {static_cast<const eng::Node*>(profile->getTabView()),
                                  static_cast<const eng::Node*>(profile->getBackButton())}) {
        // Z orders compare only between children of one parent, so this climbs from the button to
        // its ancestor beside the overlay. It ends at null if the overlay's parent is not above
        // the button at all.
        const eng::Node* under = node;
        while (under && under->getParent() != overlay->getParent())
            under = under->getParent();
        ASSERT_NE(under, nullptr) << "the veil is not over the profile screen";
        // Strictly greater, since with equal z orders the drawing order would depend on which
        // child was added first.
        EXPECT_GT(overlay->getZOrder(), under->getZOrder());
    }
    h->tap(eng::test::Harness::worldCenter(overlay->getContinueButton()->getMenuItem()));
    h->step();
    EXPECT_EQ(overlay->getParent(), nullptr);
}
