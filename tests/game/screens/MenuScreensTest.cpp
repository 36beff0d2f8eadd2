// The title, main menu, stage and checkpoint screens, driven through the game
// manager's scene switching as a player reaches them, with taps and the back key.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/screens/CMOXCheckPointSelectionScene.h"
#include "game/screens/CMOXGameMenuTitleScene.h"
#include "game/screens/CMOXMainMenuScene.h"
#include "game/screens/CMOXMenuScreens.h"
#include "game/screens/CMOXProfileScene.h"
#include "game/screens/CMOXStageSelectScene.h"
#include "tests/support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using eng::test::Harness;

namespace {

// Fetches expected wording by its id, so most checks hold whatever the text table says.
std::string text(int id)
{
    return CMOXTextProvider::getLocalizedString(id);
}

// Runs the app with silent audio and opens screens through the game manager. The harness needs the
// generated assets, so every test is skipped without them.
class Menus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable must name a directory that holds an "xhdpi" directory. If it is unset or
        // points elsewhere, the tests are skipped and do not fail.
        const char* dir = std::getenv("MUNGO_ASSETS");
        if (!dir || !std::filesystem::is_directory(std::filesystem::path(dir) / "xhdpi"))
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        h = std::make_unique<Harness>(eng::test::HarnessOptions{.app = &app});
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::SilentAudioBackend>());
        h->stepSeconds(1);
    }
    void TearDown() override
    {
        // The harness goes before the manager its screens use, and the purge keeps the scene, mode
        // and theme of one test from reaching the next.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
    // Opens a screen as a button of the game would, and waits out the fade.
    template <class Screen> Screen* open(ESceneType type)
    {
        CMOXGameManager::sharedGameManager()->loadScene(type);
        h->stepSeconds(1.5f);
        // The result is null if the screen did not come up, so callers assert on it before use.
        return h->findFirst<Screen>();
    }
    // Tutorials of the Arcade path already seen.
    void hintsSeen() { h->profile().setBoolForKey("KeyCanShowArcadeTutorialMainMenu", false); }
    // Opens the checkpoint screen of a stage with `open` checkpoints unlocked and the given
    // balance. All of it is stored before the load, since the screen picks its first page from the
    // unlocked count.
    CMOXCheckPointSelectionScene* checkpoints(EArcadeThemes theme, int open, int lasagnas)
    {
        hintsSeen();
        h->profile().setIntegerForKey(ProfileKeysFor(theme), open);
        h->profile().setIntegerForKey("Lasagnas", lasagnas);
        CMOXGameManager::sharedGameManager()->setGameMode(GameModeArcade);
        CMOXGameManager::sharedGameManager()->setArcadeTheme(theme);
        // The parameter `open` hides the member template of that name, so the call needs `this->`.
        return this->open<CMOXCheckPointSelectionScene>(SceneCheckPointSelect);
    }
    // The keys stand in the order of EArcadeThemes and are indexed by it, so a new or moved theme
    // needs the same change here. The index is not checked.
    static const char* ProfileKeysFor(EArcadeThemes theme)
    {
        static const char* keys[] = {"KeyOfUnlockedCheckPointIndexPirate", "KeyOfUnlockedCheckPointIndexStoneAge",
                                     "KeyOfUnlockedCheckPointIndexEgyptian", "KeyOfUnlockedCheckPointIndexFoodFactory",
                                     "KeyOfUnlockedCheckPointIndexFuturistic"};
        return keys[theme];
    }

    AppDelegate app;
    std::unique_ptr<Harness> h;
};

} // namespace

// No scene is loaded here: the title must be what the app itself shows after its first second.
TEST_F(Menus, TheGameOpensOnTheTitleAndPlayLeadsToTheMenu)
{
    auto* title = h->findFirst<CMOXGameMenuTitleScene>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), SceneTitle);
    h->tapNode(title->getPlayButton()->getMenuItem());
    h->stepSeconds(1.5f);
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), SceneMainMenu);
    EXPECT_NE(h->findFirst<CMOXMainMenuScene>(), nullptr);
}

TEST_F(Menus, TheBackKeyOnTheTitleAsksAndASecondOneClosesTheQuestion)
{
    auto* title = h->findFirst<CMOXGameMenuTitleScene>();
    ASSERT_NE(title, nullptr);
    h->back();
    // Nothing is stepped between the key and this check, so the popup must exist as soon as the
    // key is handled.
    ASSERT_NE(title->getPopup(), nullptr);
    EXPECT_EQ(title->getPopup()->getTitle()->getString(), text(215));
    EXPECT_EQ(title->getPopup()->getDescription()->getString(), text(216));
    h->back();
    h->stepSeconds(0.5f);
    EXPECT_EQ(title->getPopup(), nullptr);
    EXPECT_FALSE(title->getIsPopupOpen());
    // The title's own pointer is already null. Searching the tree as well shows that the popup
    // node is gone and not merely forgotten.
    EXPECT_EQ(h->findFirst<CMOXPopup>(), nullptr);
    // The second back key answers the question with a no, so the game must still be running.
    EXPECT_FALSE(eng::Director::getInstance()->isEnded());
    // And a third asks again.
    h->back();
    EXPECT_NE(title->getPopup(), nullptr);
}

TEST_F(Menus, WithNoNetworkMoreGamesEndsInTheNetworkPopupAndTakesTouchesAgain)
{
    auto* title = h->findFirst<CMOXGameMenuTitleScene>();
    ASSERT_NE(title, nullptr);
    // The desktop's stand-in closes its page at once, on the next frame.
    title->MoreGamesCallback(nullptr);
    // Until the page closes, the title refuses input and shows its progress layer. Both are
    // checked before the frame that ends this state.
    EXPECT_FALSE(title->getOperationsEnabled());
    EXPECT_TRUE(title->getProgressLayer()->isVisible());
    h->step();
    EXPECT_TRUE(title->getOperationsEnabled());
    EXPECT_FALSE(title->getProgressLayer()->isVisible());

    title->DisableOperations();                        // a page that stays up
    h->tapNode(title->getPlayButton()->getMenuItem()); // swallowed while it is up
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), SceneTitle);
    // Called directly to stand for a failed connection. It has to give input back and hide the
    // progress layer as well as open the popup, or the player would be stuck behind it.
    title->noNetworkCallback();
    EXPECT_TRUE(title->getOperationsEnabled());
    EXPECT_FALSE(title->getProgressLayer()->isVisible());
    ASSERT_NE(title->getPopup(), nullptr);
    EXPECT_EQ(title->getPopup()->getTitle()->getString(), text(209));
    EXPECT_EQ(title->getPopup()->getDescription()->getString(), text(210));
}

// The hints come in a fixed order: Arcade, then Endless, then the shop once five games were
// played. While one is due, its button is the only one that works.
TEST_F(Menus, TheMenuLocksItselfToTheHintOfTheFirstVisits)
{
    // The four flags and the session count are stored before the menu opens. `firstShopAfter` is
    // what KeyCanShowFirstShopTutorial must hold once it has opened.
    struct Case {
        const char* what;
        bool arcade, endless, firstShop, shopScreen;
        int sessions;
        const char* lockedTo; // "arcade", "endless", "shop" or "" for a free menu
        bool firstShopAfter;
    } const cases[] = {
        {"new profile", true, true, true, true, 0, "arcade", true},
        {"after the Arcade hint", false, true, true, true, 0, "endless", true},
        {"four games played", false, false, true, true, 4, "", true},
        {"five games played", false, false, true, true, 5, "shop", false}, // the hint clears its flag
        {"shop screen's hint seen", false, false, true, false, 5, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& p = h->profile();
        p.setBoolForKey("KeyCanShowArcadeTutorialMainMenu", c.arcade);
        p.setBoolForKey("KeyCanShowEndlessTutorialMainMenu", c.endless);
        p.setBoolForKey("KeyCanShowFirstShopTutorial", c.firstShop);
        p.setBoolForKey("CanShowShopTutorail", c.shopScreen);
        p.setIntegerForKey("KeyOfGameSessions", c.sessions);
        auto* menu = open<CMOXMainMenuScene>(SceneMainMenu);
        ASSERT_NE(menu, nullptr);
        // Made a std::string so that == below compares the text. Two const char pointers would
        // compare addresses.
        const std::string locked = c.lockedTo;
        CMOXButton* kept = locked == "arcade"    ? menu->getArcadeButton()
                           : locked == "endless" ? menu->getEndlessButton()
                           : locked == "shop"    ? menu->getShopButton()
                                                 : nullptr;
        // An empty `lockedTo` gives a null `kept`, which is also what a free menu reports.
        EXPECT_EQ(menu->getLockedTo(), kept);
        for (CMOXButton* b :
             {menu->getArcadeButton(), menu->getEndlessButton(), menu->getShopButton(), menu->getMissionButton(),
              menu->getMeButton(), menu->getSettingsButton(), menu->getHomeButton(), menu->getDailyChallengeButton(),
              menu->getAchievementsButton(), menu->getLeaderboardsButton()})
            EXPECT_EQ(b->getEnabled(), !kept || b == kept);
        // A locked menu ignores the back key too, otherwise the player could leave without
        // following the hint.
        EXPECT_EQ(menu->isKeypadEnabled(), kept == nullptr);
        // In the last row the menu stays free, yet the flag is cleared: having seen the shop's own
        // hint makes the first-shop hint needless.
        EXPECT_EQ(h->profileBool("KeyCanShowFirstShopTutorial", true), c.firstShopAfter);
    }
}

TEST_F(Menus, TheMenuShowsTheSelectedCharacterAndMungoForAnyOtherValue)
{
    // The values 0, 1, 2 and 7 name characters with pictures of their own. 8 lies just past
    // Bobbin, 12 far past and -1 below, and all three must fall back to Mungo.
    struct Case {
        int stored;
        const char* picture;
    } const cases[] = {{0, "mungo.png"},  {1, "rusko.png"},  {2, "user_interface/profile/pipkin.png"},
                       {7, "bobbin.png"}, {12, "mungo.png"}, {-1, "mungo.png"},
                       {8, "mungo.png"}};
    // Every character unlocked, so each shows (a locked one shows Mungo).
    for (const char* flag : {"IsRuskoUnlocked", "IsPipkinUnlocked", "IsBobbinUnlocked"})
        h->profile().setBoolForKey(flag, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        h->profile().setIntegerForKey("KeyOfCharacterSelected", c.stored);
        auto* menu = open<CMOXMainMenuScene>(SceneMainMenu);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getCharacterPicture(), c.picture);
        EXPECT_NE(menu->getCharacterSprite(), nullptr);
    }
    // A stored string is not a character either.
    h->profile().setStringForKey("KeyOfCharacterSelected", "3");
    // Asks the lookup itself, without opening a menu. The string "3" must not be converted to the
    // number 3.
    EXPECT_EQ(CMOXMenuScreens::selectedCharacter(), CharacterMungo);
}

TEST_F(Menus, MeOpensTheProfileWhoseBackKeyClosesOnePopupBeforeLeaving)
{
    // Both hints are marked as seen because a menu locked to one of them would not react to the Me
    // button.
    h->profile().setBoolForKey("KeyCanShowArcadeTutorialMainMenu", false);
    h->profile().setBoolForKey("KeyCanShowEndlessTutorialMainMenu", false);
    // A first balance that differs from the 1234 stored later, so the label can show that it was
    // refreshed.
    h->profile().setIntegerForKey("TotalBobbinCoins", 6000);
    auto* menu = open<CMOXMainMenuScene>(SceneMainMenu);
    ASSERT_NE(menu, nullptr);
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    h->tapNode(menu->getMeButton()->getMenuItem());
    h->stepSeconds(1.5f);
    ASSERT_EQ(m->getCurrentScene(), SceneProfile);
    auto* profile = h->findFirst<CMOXProfileScene>();
    ASSERT_NE(profile, nullptr);
    CMOXTabView* tabs = profile->getTabView();
    EXPECT_EQ(tabs->getEnabledTab(), CMOXProfileScene::kSelectionTab);
    // The cast is unchecked and relies on the tab button's text being drawn by an eng::Label.
    EXPECT_EQ(static_cast<eng::Label*>(tabs->getTabButtons().at(0)->getButtonText()->getLabel())->getString(),
              text(17));
    EXPECT_EQ(static_cast<eng::Label*>(tabs->getTabButtons().at(1)->getButtonText()->getLabel())->getString(),
              text(18));
    EXPECT_EQ(profile->getInventory()->getTag(), CMOXProfileScene::kInventoryTag);

    // Cookies spent elsewhere show on the Selection tab within a second.
    h->profile().setIntegerForKey("TotalBobbinCoins", 1234);
    // Slightly more than the one second within which the label must follow the profile.
    h->stepSeconds(1.1f);
    EXPECT_NE(profile->getSelectLayer()->getCookieLabel()->getString().find("1234"), std::string::npos);

    // The unlock question: the back key closes it and the screen stays.
    CMOXCharacterSelectLayer* select = profile->getSelectLayer();
    // The callback is called directly with the button it expects, so the question opens wherever
    // the button lies on the screen.
    select->UnlockButtonCallback(select->getUnlockButton(CharacterRusko));
    ASSERT_NE(select->getUnlockPopup(), nullptr);
    h->back();
    // One frame is enough for the closed popup to leave the tree, which the search below relies
    // on.
    h->step();
    EXPECT_EQ(select->getUnlockPopup(), nullptr);
    EXPECT_EQ(h->findFirst<CMOXPopup>(), nullptr);
    EXPECT_EQ(m->getCurrentScene(), SceneProfile);
    // Closing the question with the back key must not count as a yes, so no cookies are spent.
    EXPECT_EQ(h->profile().getIntegerForKey("TotalBobbinCoins", 0), 1234);

    // A popup left open on the hidden tab is not the shown tab's: nothing
    // happens until the player goes back to it.
    select->UnlockButtonCallback(select->getUnlockButton(CharacterRusko));
    ASSERT_NE(select->getUnlockPopup(), nullptr);
    tabs->setEnabledTab(CMOXProfileScene::kInventoryTab);
    h->back();
    h->stepSeconds(0.2f);
    EXPECT_EQ(m->getCurrentScene(), SceneProfile);
    // The popup of the hidden tab survives the back key, and the screen does not close either.
    // Once its tab is shown again, the next back key closes it.
    EXPECT_NE(select->getUnlockPopup(), nullptr);
    tabs->setEnabledTab(CMOXProfileScene::kSelectionTab);
    h->back();
    h->step();
    EXPECT_EQ(select->getUnlockPopup(), nullptr);

    // With nothing open it returns to the main menu.
    h->back();
    h->stepSeconds(1.5f);
    EXPECT_EQ(m->getCurrentScene(), SceneMainMenu);
    ASSERT_NE(h->findFirst<CMOXMainMenuScene>(), nullptr);
}

TEST_F(Menus, TheInventorysPopupClosesOnTheBackKey)
{
    auto* profile = open<CMOXProfileScene>(SceneProfile);
    ASSERT_NE(profile, nullptr);
    // The back key closes only a popup of the tab on show, so the inventory has to be in front
    // before its slot asks.
    profile->getTabView()->setEnabledTab(CMOXProfileScene::kInventoryTab);
    CMOXCharacterInventory* inventory = profile->getInventory();
    // Slot 3 is not bought: it asks.
    inventory->Slot3ButtonCallback(inventory->getSlotButton(3));
    ASSERT_NE(inventory->getPopup(), nullptr);
    h->back();
    h->step();
    EXPECT_EQ(inventory->getPopup(), nullptr);
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), SceneProfile);
}

TEST_F(Menus, ALockedStageAnswersWithAPopupAndPirateAlwaysOpens)
{
    hintsSeen();
    // A stage flag stored as a string is no flag: the stage stays locked.
    h->profile().setStringForKey("KeyOfUnlockedEgyptian", "true");
    auto* stages = open<CMOXStageSelectScene>(SceneStageSelect);
    ASSERT_NE(stages, nullptr);
    EXPECT_FALSE(stages->getLock(0)->isVisible());
    // Pirate is stage 0 and is left out. On this profile every later stage must be locked,
    // Egyptian with its string flag included.
    for (int theme = 1; theme < CMOXStageSelectScene::kStages; ++theme)
        EXPECT_TRUE(stages->getLock(theme)->isVisible()) << theme;

    h->tapNode(stages->getStageButton(1)->getMenuItem());
    ASSERT_NE(stages->getPopup(), nullptr);
    EXPECT_EQ(stages->getPopup()->getTitle()->getString(), text(42));
    EXPECT_EQ(stages->getPopup()->getDescription()->getString(), text(143));
    // Pins the actual wording once, because comparing text(143) with the popup would also pass if
    // the table held the wrong sentence.
    EXPECT_EQ(text(143), "Complete Pirate Dazaduvad to unlock");
    h->back(); // closes the popup, stays
    // The popup must be gone at once. The half second after it would let a wrongly started change
    // of scene show itself.
    EXPECT_EQ(stages->getPopup(), nullptr);
    h->stepSeconds(0.5f);
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), SceneStageSelect);

    // Pirate opens even with its own flag stored false.
    h->profile().setBoolForKey("KeyOfUnlockedPirate", false);
    h->tapNode(stages->getStageButton(0)->getMenuItem());
    h->stepSeconds(1.5f);
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), SceneCheckPointSelect);
    // Opening the stage must also choose its theme, since the checkpoint screen shows whatever
    // theme the manager holds.
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getArcadeTheme(), ThemePirate);
}

// The stored count chooses the page, within 1 to 10. Anything outside, such as 11 or -3, is read
// as 1.
TEST_F(Menus, TheCheckpointScreenOpensOnTheLastOpenPage)
{
    // `page` is expected both as the page shown and as the unlocked count. The left arrow is
    // hidden only on page 1, the right one only on page 10.
    struct Case {
        EArcadeThemes theme;
        int stored, page;
        const char* title;
        bool left, right;
    } const cases[] = {
        {ThemePirate, 1, 1, "Stage 1-1", false, true},  {ThemePirate, 4, 4, "Stage 1-4", true, true},
        {ThemeStoneAge, 5, 5, "Stage 2-5", true, true}, {ThemeFuturisticCity, 10, 10, "Stage 5-10", true, false},
        {ThemePirate, 11, 1, "Stage 1-1", false, true}, // more than there are: the default
        {ThemePirate, -3, 1, "Stage 1-1", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto* screen = checkpoints(c.theme, c.stored, 0);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getCurrentPage(), c.page);
        EXPECT_EQ(screen->getmUnlockedCheckPointIndex(), c.page);
        EXPECT_EQ(screen->getTitle()->getString(), c.title);
        EXPECT_EQ(screen->getLeftArrow()->isVisible(), c.left);
        EXPECT_EQ(screen->getRightArrow()->isVisible(), c.right);
        // The pages lie side by side, one screen width each, and their container moves left: page
        // 4 stands at minus three widths.
        EXPECT_FLOAT_EQ(screen->getPages()->getPosition().x, -(c.page - 1) * CMOXMenuScreens::visibleSize().width);
        EXPECT_FALSE(screen->getLock(c.page - 1)->isVisible());
    }
}

TEST_F(Menus, BuyingTheNextCheckpointOnceWithTwoQuickTaps)
{
    // Enough for checkpoint 4 and a few lasagnas more.
    auto* screen = checkpoints(ThemePirate, 3, 1000);
    ASSERT_NE(screen, nullptr);
    // The price comes from the screen and the balance is then set 7 above it. One purchase leaves
    // exactly 7, while a second charge could not.
    const int price = screen->priceOf(4);
    ASSERT_GT(price, 0);
    const int balance = price + 7;
    h->profile().setIntegerForKey("Lasagnas", balance);

    // Pressing and releasing are separate callbacks. The press opens the offer, and the release
    // that follows must leave it standing. Button 3 is checkpoint 4.
    screen->CheckPointButtonBeginCallback(screen->getCheckPointButton(3)->getMenuItem());
    screen->CheckPointButtonEndCallback(screen->getCheckPointButton(3)->getMenuItem());
    CMOXPopup* offer = screen->getPopup();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getTitle()->getString(), text(0));
    EXPECT_EQ(offer->getDescription()->getString(),
              CMOXMenuScreens::fill(138, {"4", std::to_string(price), std::to_string(balance)}));
    // The check above builds its text with the game's own fill, so a mistake there could pass
    // unseen. This one looks for the number and price in plain words.
    EXPECT_NE(offer->getDescription()->getString().find("CheckPoint 4 for " + std::to_string(price)),
              std::string::npos);
    h->stepSeconds(0.5f);
    // The first tap closes the offer. This reference keeps the object alive, so `offer` never
    // points at freed memory while the taps run.
    eng::RefPtr<CMOXPopup> keep(offer);
    // Taken before the first tap, so the second lands on the same spot after the offer has given
    // way to the information popup.
    const eng::Vec2 yes = Harness::worldCenter(offer->getYesButton()->getMenuItem());
    h->tap(yes);
    h->tap(yes);
    EXPECT_EQ(h->profileInt("Lasagnas"), 7);
    EXPECT_EQ(h->profileInt("KeyOfUnlockedCheckPointIndexPirate"), 4);
    EXPECT_EQ(screen->getmUnlockedCheckPointIndex(), 4);
    EXPECT_FALSE(screen->getLock(3)->isVisible());
    // The second tap must not have closed the new popup, which still has to tell the player what
    // was bought.
    ASSERT_NE(screen->getPopup(), nullptr);
    EXPECT_EQ(screen->getPopup()->getTitle()->getString(), text(201));
    EXPECT_EQ(screen->getPopup()->getDescription()->getString(), CMOXMenuScreens::fill(142, {"4"}));
    // The information popup's OK buys nothing more.
    screen->PopupOkCallBack(screen->getPopup());
    EXPECT_EQ(h->profileInt("Lasagnas"), 7);
    EXPECT_EQ(h->profileInt("KeyOfUnlockedCheckPointIndexPirate"), 4);
}

// The offer is made while the balance covers the price, so accepting it has to check the balance
// again. One lasagna too few must leave both the balance and the unlocked count as they were.
TEST_F(Menus, AnOfferAcceptedAfterTheBalanceFellBuysNothing)
{
    auto* screen = checkpoints(ThemePirate, 3, 1000);
    ASSERT_NE(screen, nullptr);
    screen->CheckPointButtonBeginCallback(screen->getCheckPointButton(3)->getMenuItem());
    ASSERT_NE(screen->getPopup(), nullptr);
    h->profile().setIntegerForKey("Lasagnas", screen->priceOf(4) - 1); // spent elsewhere meanwhile
    screen->PopupOkCallBack(screen->getPopup());
    EXPECT_EQ(h->profileInt("Lasagnas"), screen->priceOf(4) - 1);
    EXPECT_EQ(h->profileInt("KeyOfUnlockedCheckPointIndexPirate"), 3);
}

TEST_F(Menus, PressingALockedCheckpointSaysWhatIsMissing)
{
    // Three checkpoints are open, so button 3 is the next one, checkpoint 4, and button 5 is
    // checkpoint 6, which cannot be bought yet. The rows are: too early with enough lasagnas, too
    // early and 12 short, and next in line but 12 short.
    struct Case {
        int pressed;       // 0-based
        int lasagnasShort; // below the price by this much; 0: enough
        int screen, message;
        bool byShortfall;
    } const cases[] = {
        {5, 0, CMOXCheckPointSelectionScene::kPopupInformation, 139, false},
        {5, 12, CMOXPopup::kScreenPlayEndless, 141, true},
        {3, 12, CMOXPopup::kScreenPlayEndless, 140, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto* screen = checkpoints(ThemePirate, 3, 0);
        ASSERT_NE(screen, nullptr);
        const int price = screen->priceOf(c.pressed + 1);
        // The balance is set after the screen opened, so the press has to read it from the profile
        // at that moment.
        h->profile().setIntegerForKey("Lasagnas", c.lasagnasShort ? price - c.lasagnasShort : price);
        screen->CheckPointButtonBeginCallback(screen->getCheckPointButton(c.pressed)->getMenuItem());
        ASSERT_NE(screen->getPopup(), nullptr);
        // A player who is short of lasagnas gets the popup that points to Endless. One who has
        // enough but is too early only gets the information.
        EXPECT_EQ(screen->getPopup()->getPopupScreen(), c.screen);
        EXPECT_EQ(screen->getPopup()->getTitle()->getString(), text(42));
        const std::string expected =
            c.byShortfall ? CMOXMenuScreens::fill(c.message, {std::to_string(c.lasagnasShort)}) : text(c.message);
        EXPECT_EQ(screen->getPopup()->getDescription()->getString(), expected);
        screen->PopupOkCallBack(screen->getPopup());
        // OK on any of these popups unlocks nothing, not even in the first row, where the balance
        // covers the price.
        EXPECT_EQ(h->profileInt("KeyOfUnlockedCheckPointIndexPirate"), 3);
    }
}

TEST_F(Menus, ASwipeMustBeLongerThanSixtyPoints)
{
    auto* screen = checkpoints(ThemePirate, 1, 0);
    ASSERT_NE(screen, nullptr);
    // Well above the checkpoint pictures, clear of the arrows and the back button.
    const eng::Vec2 from{500, 900};
    // Goes halfway, then lifts at the full distance, so `dx` is the whole way between touch and
    // release: -60 goes from 500 to 440. A negative `dx` leads to the next page.
    auto swipe = [&](float dx) {
        h->touchDown(from);
        h->touchMove({from.x + dx / 2, from.y});
        h->touchUp({from.x + dx, from.y});
        h->stepSeconds(1);
    };
    // Exactly 60 points either way must do nothing, while 61 turns the page. This pins the limit
    // as "longer than", not "at least".
    swipe(-60);
    EXPECT_EQ(screen->getCurrentPage(), 1);
    swipe(60);
    EXPECT_EQ(screen->getCurrentPage(), 1);
    swipe(-61);
    EXPECT_EQ(screen->getCurrentPage(), 2);
    EXPECT_EQ(screen->getTitle()->getString(), "Stage 1-2");
    swipe(61);
    EXPECT_EQ(screen->getCurrentPage(), 1);
    swipe(61); // nothing before the first page
    EXPECT_EQ(screen->getCurrentPage(), 1);
    // The swipe beyond the first page must also leave the container where it was, not just the
    // page number.
    EXPECT_FLOAT_EQ(screen->getPages()->getPosition().x, 0);

    auto* last = checkpoints(ThemePirate, 10, 0);
    ASSERT_NE(last, nullptr);
    // Loading the scene again built a new screen, so the pointer to the old one is replaced and no
    // longer used.
    screen = last;
    swipe(-200); // nothing after the tenth
    EXPECT_EQ(last->getCurrentPage(), 10);
    EXPECT_FALSE(last->getRightArrow()->isVisible());
}

TEST_F(Menus, AnOpenCheckpointStartsTheRunThereAndTheBackKeyLeadsBack)
{
    auto* screen = checkpoints(ThemePirate, 4, 0);
    ASSERT_NE(screen, nullptr);
    h->back();
    h->stepSeconds(1.5f);
    // The back key goes up one level to the stage selection, not straight to the main menu.
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), SceneStageSelect);

    // The screen was left above, so it is opened again, and the earlier pointer is replaced.
    screen = checkpoints(ThemePirate, 4, 0);
    ASSERT_NE(screen, nullptr);
    h->tapNode(screen->getCheckPointButton(3)->getMenuItem());
    h->stepSeconds(1);
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    // Button 3 is handed on as checkpoint 4, because the manager counts from 1. It is the last one
    // open, so the tap starts a run and no offer appears.
    EXPECT_EQ(m->getCheckPointType(), 4);
    EXPECT_EQ(m->getCurrentScene(), SceneGameplay);
    EXPECT_NE(m->getGameLayer(), nullptr);
}

TEST_F(Menus, AMissingOrBadPriceCountsNothing)
{
    // Both %d and %s take the next string as it is, and %% becomes a single percent sign.
    EXPECT_EQ(CMOXMenuScreens::fillText("%d of %s, 100%%", {"1", "two"}), "1 of two, 100%");
    // A placeholder with no value left becomes empty text, so a short list cannot read past its
    // end.
    EXPECT_EQ(CMOXMenuScreens::fillText("%d and %d", {"1"}), "1 and ");
    auto* screen = checkpoints(ThemePirate, 1, 0);
    ASSERT_NE(screen, nullptr);
    // A stage has ten checkpoints, so 11 has no entry and gets the marker for not being sold. The
    // marker matters because 0 is a real price, that of checkpoint 1.
    EXPECT_EQ(screen->priceOf(11), CMOXCheckPointSelectionScene::kNoPrice); // no such entry: not for sale
    EXPECT_EQ(screen->priceOf(1), 0);
}
