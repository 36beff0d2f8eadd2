// The character tab and the inventory tab of the profile screen: unlocking a
// character for cookies or lasagnas through the question, browsing and
// choosing, buying gadget slots and putting gadgets into them, and what a
// damaged profile shows.
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/screens/CMOXCharacterInventory.h"
#include "game/screens/CMOXCharacterSelectLayer.h"
#include "tests/game/ui/UiFixture.h"

#include <memory>

namespace keys = ProfileKeys;

namespace {

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

// A missing balance also reads as 0, so the tests that expect 0 cookies store another amount
// first.
int cookies()
{
    return store().getIntegerForKey(keys::TotalBobbinCoins, 0);
}

// Gives each test its own running app and an empty scene to hang the tabs in. A test writes the
// profile first, then builds a tab with selection() or inventory(), drives it by callbacks or
// taps, and reads the result back from the profile and the tab.
class ProfileTabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp leaves out the test body, but TearDown still runs, with h still null;
        // reset() on an empty pointer does nothing.
        if (!uitest::haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app});
        scene = eng::Scene::create();
        h->show(scene);
    }
    void TearDown() override
    {
        // The harness goes before the managers, so the app is no longer running when they are
        // purged. Purging makes the next test start with new managers instead of this one's mode,
        // theme and chosen character.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXMissionManager::purgeSharedManager();
    }
    CMOXCharacterSelectLayer* selection()
    {
        CMOXCharacterSelectLayer* layer = CMOXCharacterSelectLayer::create();
        if (layer)
            scene->addChild(layer);
        // The frame is stepped even when create() returned null; the caller has to check the
        // result before using it.
        h->step();
        return layer;
    }
    CMOXCharacterInventory* inventory()
    {
        CMOXCharacterInventory* layer = CMOXCharacterInventory::create();
        if (layer)
            scene->addChild(layer);
        h->step();
        return layer;
    }
    // The open question answered with YES (or OK), as a finger would.
    void confirm(CMOXPopup* popup)
    {
        // A failed ASSERT here only leaves confirm(), not the calling test, so the checks after
        // the call still run.
        ASSERT_NE(popup, nullptr);
        h->stepSeconds(0.5f);
        // Both buttons can be asked for on one popup, so visibility decides: YES if it shows,
        // otherwise OK.
        CMOXButton* button = popup->getYesButton()->isVisible() ? popup->getYesButton() : popup->getOkButton();
        ASSERT_TRUE(h->tapNode(button->getTouchItem()));
        h->step(2);
    }

    // Declared before the harness, which keeps a pointer to it: members are destroyed in reverse
    // order, so the app outlives the harness.
    AppDelegate app;
    std::unique_ptr<eng::test::Harness> h;
    eng::Scene* scene = nullptr;
};

// One character for sale: the profile key of the balance that pays, the price in that currency,
// and the flag that records the unlock.
struct PaidCase {
    ECharacterType who;
    const char* balanceKey;
    int price;
    const char* flag;
};

TEST_F(ProfileTabs, AnExactBalanceUnlocksAPaidCharacterToZeroAndOneShortBuysNothing)
{
    const PaidCase cases[] = {
        {CharacterRusko, keys::TotalBobbinCoins, 5000, keys::IsRuskoUnlocked},
        {CharacterPipkin, keys::TotalBobbinCoins, 2000, keys::IsPipkinUnlocked},
        {CharacterNimbo, keys::TotalBobbinCoins, 10000, keys::IsNimboUnlocked},
        {CharacterBarley, keys::Lasagnas, 100000, keys::IsBarleyUnlocked},
    };
    // The rounds share one profile. The balance is set anew in both halves of a round, but the
    // flags stay, so later rounds build the tab with the earlier characters already unlocked.
    for (const PaidCase& c : cases) {
        SCOPED_TRACE(c.flag);
        // One short: the not-enough text, and nothing changes.
        store().setIntegerForKey(c.balanceKey, c.price - 1);
        CMOXCharacterSelectLayer* tab = selection();
        ASSERT_NE(tab, nullptr);
        ASSERT_NE(tab->getBanner(c.who), nullptr);
        tab->UnlockButtonCallback(tab->getUnlockButton(c.who));
        CMOXCharacterSelectPopup* popup = tab->getUnlockPopup();
        ASSERT_NE(popup, nullptr);
        const bool lasagnas = c.who == CharacterBarley;
        // The two currencies fail on different screens, because the lasagna one offers an Endless
        // run while the cookie one only informs.
        EXPECT_EQ(popup->getPopupScreen(), lasagnas ? CMOXPopup::kScreenPlayEndless : 8);
        EXPECT_EQ(popup->getDescription()->getString(),
                  lasagnas ? "You do not have enough Lasagnas to unlock this character."
                           : "You do not have enough Cookies to unlock this character.");
        if (!lasagnas) // OK on the lasagna shortfall starts an Endless run.
            confirm(popup);
        // For Rusko 4999 must still be there: neither the tap nor closing the message may charge a
        // part of the price.
        EXPECT_EQ(store().getIntegerForKey(c.balanceKey, 0), c.price - 1);
        EXPECT_FALSE(store().getBoolForKey(c.flag, false));
        tab->removeFromParent();

        // Exactly the price: the offer, then a balance of 0 and the flag stored.
        store().setIntegerForKey(c.balanceKey, c.price);
        // A new tab is built for the second half, after the first was removed, so the two never
        // share the scene.
        tab = selection();
        ASSERT_NE(tab, nullptr);
        tab->UnlockButtonCallback(tab->getUnlockButton(c.who));
        popup = tab->getUnlockPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getPopupScreen(), CMOXCharacterSelectLayer::kScreenConfirmUnlock);
        EXPECT_EQ(popup->getCharacterType(), c.who);
        confirm(popup);
        // The default of -1 tells a stored 0 from a key that is missing.
        EXPECT_EQ(store().getIntegerForKey(c.balanceKey, -1), 0);
        EXPECT_TRUE(store().getBoolForKey(c.flag, false));
        // Unlocking takes the banner and the button off the open tab, and both getters then return
        // null. A caller has to expect that for an unlocked character.
        EXPECT_EQ(tab->getBanner(c.who), nullptr);
        EXPECT_EQ(tab->getUnlockButton(c.who), nullptr);
        tab->removeFromParent();
        h->step();
    }
}

TEST_F(ProfileTabs, TwoQuickTapsUnlockOnceAndChargeOnce)
{
    // Enough for two charges of 5000, so a double charge would show as 2000 instead of being
    // hidden by an empty balance; one charge leaves 7000.
    store().setIntegerForKey(keys::TotalBobbinCoins, 12000);
    CMOXCharacterSelectLayer* tab = selection();
    ASSERT_NE(tab, nullptr);
    tab->UnLockRusko();
    CMOXCharacterSelectPopup* first = tab->getUnlockPopup();
    tab->UnLockRusko(); // a second question is not opened over the first
    EXPECT_EQ(tab->getUnlockPopup(), first);
    EXPECT_EQ(h->findAll<CMOXCharacterSelectPopup>().size(), 1u);
    h->stepSeconds(0.5f);
    // Both calls come without a frame between them, so the popup itself has to ignore the second
    // answer; it can't rely on being gone from the scene.
    first->YesButtonCallback(first->getYesButton());
    first->YesButtonCallback(first->getYesButton());
    h->step(2);
    EXPECT_EQ(cookies(), 7000);
    // The character is unlocked: its button is gone and no new question opens.
    tab->UnLockRusko();
    EXPECT_EQ(h->findAll<CMOXCharacterSelectPopup>().size(), 0u);
    EXPECT_EQ(cookies(), 7000);
}

TEST_F(ProfileTabs, TheBalanceIsReadAgainWhenTheUnlockIsConfirmed)
{
    // The offer opens because 5000 covers the price. By the time YES is tapped only 4000 is left,
    // so the unlock must go by the stored balance and not by the one seen when the question
    // opened.
    store().setIntegerForKey(keys::TotalBobbinCoins, 5000);
    CMOXCharacterSelectLayer* tab = selection();
    ASSERT_NE(tab, nullptr);
    tab->UnLockRusko();
    store().setIntegerForKey(keys::TotalBobbinCoins, 4000); // spent elsewhere meanwhile
    confirm(tab->getUnlockPopup());
    EXPECT_EQ(cookies(), 4000);
    EXPECT_FALSE(store().getBoolForKey(keys::IsRuskoUnlocked, false));
    EXPECT_NE(tab->getBanner(CharacterRusko), nullptr);
}

TEST_F(ProfileTabs, StageCharactersOnlyShowTheirHintAndOpenOnceTheStageIsDone)
{
    CMOXCharacterSelectLayer* tab = selection();
    ASSERT_NE(tab, nullptr);
    tab->UnlockDottie();
    ASSERT_NE(tab->getUnlockPopup(), nullptr);
    EXPECT_EQ(tab->getUnlockPopup()->getPopupScreen(), CMOXPopup::kScreenOkOnly);
    EXPECT_EQ(tab->getUnlockPopup()->getDescription()->getString(),
              "Complete Pirate theme in \n the Arcade mode to unlock");
    confirm(tab->getUnlockPopup());
    EXPECT_FALSE(store().getBoolForKey(keys::IsDottieUnlocked, false));
    tab->removeFromParent();

    // Mode and theme are set before StageCompleted(), which takes no arguments and works from the
    // manager's state. Finishing the Pirate theme opens Dottie alone; Hank keeps his banner.
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeArcade);
    m->setArcadeTheme(ThemePirate);
    m->StageCompleted();
    tab = selection();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getBanner(CharacterDottie), nullptr);
    EXPECT_NE(tab->getBanner(CharacterHank), nullptr);
}

TEST_F(ProfileTabs, ASelectedCharacterOutsideTheRosterOrStillLockedShowsMungo)
{
    // 12 and -3 lie outside the roster, while Rusko is a real character that is still locked. All
    // three must fall back to Mungo.
    for (int stored : {12, -3, static_cast<int>(CharacterRusko)}) {
        SCOPED_TRACE(stored);
        store().setIntegerForKey(keys::KeyOfCharacterSelected, stored);
        // The manager starts on Bobbin, so finding Mungo there afterwards shows that the tab
        // corrected the manager too, not just its own display.
        CMOXGameManager::sharedGameManager()->setCharacterType(CharacterBobbin);
        CMOXCharacterSelectLayer* tab = selection();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getInitialCharacter(), CharacterMungo);
        EXPECT_EQ(tab->getShownCharacter(), CharacterMungo);
        EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCharacterType(), CharacterMungo);
        // Mungo is already the chosen character, so there is nothing to select, and he is first in
        // the strip, so there is nothing to the left.
        EXPECT_FALSE(tab->getSelectButton()->isVisible());
        EXPECT_FALSE(tab->getLeftArrow()->isVisible());
        tab->removeFromParent();
    }
}

TEST_F(ProfileTabs, ANegativeBalanceShowsZeroAndUnlocksNothing)
{
    store().setIntegerForKey(keys::TotalBobbinCoins, -2000);
    store().setIntegerForKey(keys::Lasagnas, -1);
    CMOXCharacterSelectLayer* tab = selection();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getCookieLabel()->getString(), " 0");
    EXPECT_EQ(tab->getLasagnaLabel()->getString(), " 0");
    tab->UnLockPipkin();
    ASSERT_NE(tab->getUnlockPopup(), nullptr);
    EXPECT_EQ(tab->getUnlockPopup()->getPopupScreen(), 8);
    confirm(tab->getUnlockPopup());
    // Showing 0 is only a matter of display: the stored -2000 is left as it was.
    EXPECT_EQ(cookies(), -2000);
    EXPECT_FALSE(store().getBoolForKey(keys::IsPipkinUnlocked, false));

    CMOXCharacterInventory* inv = inventory();
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(inv->getCookieLabel()->getString(), " 0");
    inv->Slot2ButtonCallback(nullptr);
    ASSERT_NE(inv->getPopup(), nullptr);
    // The shortfall counts from the shown 0, not from the stored balance: 2000 - 0 = 2000, where
    // -2000 would have given 4000.
    EXPECT_EQ(inv->getPopup()->getDescription()->getString(), "You need 2000 more Cookies to buy this item");
}

TEST_F(ProfileTabs, BrowsingStopsAtBothEndsAndSwipesNeedMoreThanSixtyPoints)
{
    CMOXCharacterSelectLayer* tab = selection();
    ASSERT_NE(tab, nullptr);
    // At the first character the press neither moves nor starts a slide, so the next press is not
    // swallowed.
    tab->LeftPressed(nullptr);
    EXPECT_EQ(tab->getShownCharacter(), CharacterMungo);
    EXPECT_FALSE(tab->getSliding());

    tab->RightPressed(nullptr);
    tab->RightPressed(nullptr); // ignored while the strip slides
    EXPECT_TRUE(tab->getSliding());
    // Long enough for a slide to end; only then do the arrows answer again.
    h->stepSeconds(0.7f);
    EXPECT_EQ(tab->getShownCharacter(), CharacterRusko);
    EXPECT_FALSE(tab->getSliding());
    EXPECT_TRUE(tab->getLeftArrow()->isVisible());
    EXPECT_TRUE(tab->getUnlockLabel()->isVisible());
    EXPECT_FALSE(tab->getSelectButton()->isVisible()); // Rusko is locked

    // A swipe of exactly 60 points does nothing; 61 to the left shows the next.
    const eng::Vec2 from(600, 300);
    // The distance is taken between touch down and touch up, with no move event needed: 600 to 540
    // is 60 points and too short, 600 to 539 is 61 and counts.
    h->touchDown(from);
    h->touchUp({from.x - 60, from.y});
    h->stepSeconds(0.7f);
    EXPECT_EQ(tab->getShownCharacter(), CharacterRusko);
    h->touchDown(from);
    h->touchUp({from.x - 61, from.y});
    h->stepSeconds(0.7f);
    EXPECT_EQ(tab->getShownCharacter(), CharacterPipkin);

    // Pipkin is third and Bobbin eighth, so five presses reach the end and the other five must do
    // nothing.
    for (int i = 0; i < 10; ++i) {
        tab->RightPressed(nullptr);
        h->stepSeconds(0.7f);
    }
    EXPECT_EQ(tab->getShownCharacter(), CharacterBobbin);
    EXPECT_FALSE(tab->getRightArrow()->isVisible());
    // Each character takes one visible width, so the eighth rests at minus seven widths.
    EXPECT_FLOAT_EQ(tab->getStrip()->getPosition().x, -7 * eng::Director::getInstance()->getVisibleSize().width);
}

TEST_F(ProfileTabs, SelectingAnUnlockedCharacterStoresItForTheNextRun)
{
    store().setBoolForKey(keys::IsPipkinUnlocked, true);
    CMOXCharacterSelectLayer* tab = selection();
    ASSERT_NE(tab, nullptr);
    tab->RightPressed(nullptr);
    // The slide has to finish before the second press, or that press is ignored and the tab stays
    // on Rusko.
    h->stepSeconds(0.7f);
    tab->RightPressed(nullptr);
    h->stepSeconds(0.7f);
    ASSERT_EQ(tab->getShownCharacter(), CharacterPipkin);
    ASSERT_TRUE(tab->getSelectButton()->isVisible());
    // Selecting writes the profile for later and the manager for the current session, and the
    // button hides because the shown character is now the chosen one.
    tab->SelectButtonCallback(nullptr);
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfCharacterSelected, 0), CharacterPipkin);
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCharacterType(), CharacterPipkin);
    EXPECT_FALSE(tab->getSelectButton()->isVisible());
}

TEST_F(ProfileTabs, SlotOneTakesAGadgetAndIsEmptiedAgainAndNoGadgetGoesIntoTwoSlots)
{
    // A stored level marks a gadget as owned. Slot 1 needs no purchase, whereas slot 2 is opened
    // here by its flag.
    store().setIntegerForKey(keys::GadgetLevelKeys[GadgetJetpack], 1);
    store().setIntegerForKey(keys::GadgetLevelKeys[GadgetSneakers1], 2);
    store().setBoolForKey(keys::KeyOfUnlockedGadget2, true);
    CMOXCharacterInventory* inv = inventory();
    ASSERT_NE(inv, nullptr);

    // No slot chosen yet.
    inv->GadgetSelectionCallback(GadgetJetpack);
    ASSERT_NE(inv->getPopup(), nullptr);
    EXPECT_EQ(inv->getPopup()->getDescription()->getString(), "Select a slot first!!!");
    confirm(inv->getPopup());

    inv->Slot1ButtonCallback(nullptr);
    EXPECT_EQ(inv->getCurrentSlot(), 1);
    EXPECT_TRUE(inv->getSlotHighlight(1)->isVisible());
    inv->GadgetSelectionCallback(GadgetJetpack);
    EXPECT_EQ(store().getIntegerForKey(keys::Gadget1, -1), GadgetJetpack);
    EXPECT_TRUE(inv->getGadgetImage(1)->isVisible());
    // Placing a gadget ends the choice of slot, so another gadget needs another tap on a slot.
    EXPECT_EQ(inv->getCurrentSlot(), CMOXCharacterInventory::kNoSlot);
    EXPECT_FALSE(inv->getSlotHighlight(1)->isVisible());

    // The same gadget in slot 2: nothing happens, slot 2 stays empty.
    inv->Slot2ButtonCallback(nullptr);
    // The refused jetpack leaves slot 2 chosen, which is why the sneakers below go in without a
    // new tap on the slot.
    inv->GadgetSelectionCallback(GadgetJetpack);
    EXPECT_EQ(store().getIntegerForKey(keys::Gadget2, -1), GadgetNone);
    EXPECT_FALSE(inv->getGadgetImage(2)->isVisible());
    inv->GadgetSelectionCallback(GadgetSneakers1);
    EXPECT_EQ(store().getIntegerForKey(keys::Gadget2, -1), GadgetSneakers1);

    // A gadget not owned is refused with its name.
    inv->Slot1ButtonCallback(nullptr);
    // Tapping a filled slot empties it at once, before a new gadget is picked. The refusal that
    // follows therefore leaves the slot empty and does not bring the jetpack back.
    EXPECT_EQ(store().getIntegerForKey(keys::Gadget1, -1), GadgetNone);
    EXPECT_FALSE(inv->getGadgetImage(1)->isVisible());
    inv->GadgetSelectionCallback(GadgetHamsterBall);
    ASSERT_NE(inv->getPopup(), nullptr);
    EXPECT_EQ(inv->getPopup()->getDescription()->getString(), "You haven't bought this gadget");
    EXPECT_EQ(store().getIntegerForKey(keys::Gadget1, -1), GadgetNone);
}

TEST_F(ProfileTabs, SlotThreeWith1999CookiesShowsTheShortfallAndWith2000IsBought)
{
    store().setIntegerForKey(keys::TotalBobbinCoins, 1999);
    CMOXCharacterInventory* inv = inventory();
    ASSERT_NE(inv, nullptr);
    EXPECT_TRUE(inv->getPriceLabel(3)->isVisible());
    inv->Slot3ButtonCallback(nullptr);
    ASSERT_NE(inv->getPopup(), nullptr);
    EXPECT_EQ(inv->getPopup()->getPopupScreen(), CMOXCharacterInventory::kScreenNotEnoughCookies);
    EXPECT_EQ(inv->getPopup()->getDescription()->getString(), "You need 1 more Cookies to buy this item");
    confirm(inv->getPopup());
    EXPECT_EQ(cookies(), 1999);
    EXPECT_FALSE(store().getBoolForKey(keys::KeyOfUnlockedGadget3, false));
    // A slot that could not be bought must not become the chosen one, or a gadget could be put
    // into it.
    EXPECT_EQ(inv->getCurrentSlot(), CMOXCharacterInventory::kNoSlot);

    store().setIntegerForKey(keys::TotalBobbinCoins, 2000);
    // The same tab is used on purpose: the tap has to read the new balance from the profile, not
    // one kept from when the tab was built.
    inv->Slot3ButtonCallback(nullptr);
    CMOXPopup* popup = inv->getPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPopupScreen(), CMOXCharacterInventory::kScreenBuySlot3);
    EXPECT_EQ(popup->getDescription()->getString(), "Proceed to buy the slot 3?");
    h->stepSeconds(0.5f);
    popup->YesButtonCallback(nullptr);
    popup->YesButtonCallback(nullptr); // a second tap buys nothing more
    h->step(2);
    // One charge takes 2000 to 0; a second would have left -2000.
    EXPECT_EQ(cookies(), 0);
    EXPECT_TRUE(store().getBoolForKey(keys::KeyOfUnlockedGadget3, false));
    EXPECT_FALSE(inv->getPriceLabel(3)->isVisible());
    EXPECT_FALSE(inv->getLockIcon(3)->isVisible());
    // The same button that asked to buy now chooses the slot.
    inv->Slot3ButtonCallback(nullptr);
    EXPECT_EQ(inv->getCurrentSlot(), 3);
}

TEST_F(ProfileTabs, SlotsHoldingWhatIsNotAGadgetOrNotBoughtShowEmpty)
{
    // Three ways for a slot to be invalid: 42 is no gadget, the jetpack is owned but sits in a
    // slot that was not bought, and -7 is no gadget in a slot that was.
    store().setIntegerForKey(keys::GadgetLevelKeys[GadgetJetpack], 1);
    store().setIntegerForKey(keys::Gadget1, 42);
    store().setIntegerForKey(keys::Gadget2, GadgetJetpack); // slot 2 never bought
    store().setBoolForKey(keys::KeyOfUnlockedGadget3, true);
    store().setIntegerForKey(keys::Gadget3, -7);
    // Opened before the tab is built, so that it catches what is logged while the slots are read.
    eng::LogCapture log;
    CMOXCharacterInventory* inv = inventory();
    ASSERT_NE(inv, nullptr);
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(CMOXCharacterInventory::GadgetInSlot(slot), GadgetNone);
        EXPECT_FALSE(inv->getGadgetImage(slot)->isVisible());
    }
    EXPECT_TRUE(log.contains("\"kGadget1\" holds 42"));
    // The jetpack can go into slot 1: it is not really in slot 2.
    inv->Slot1ButtonCallback(nullptr);
    // Had the leftover value in slot 2 counted, the rule against one gadget in two slots would
    // have refused this.
    inv->GadgetSelectionCallback(GadgetJetpack);
    EXPECT_EQ(store().getIntegerForKey(keys::Gadget1, -1), GadgetJetpack);
}

TEST_F(ProfileTabs, FingerTapsBrowseToALockedCharacterAndOpenItsQuestion)
{
    store().setIntegerForKey(keys::TotalBobbinCoins, 5000);
    CMOXCharacterSelectLayer* tab = selection();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(h->tapNode(tab->getRightArrow()->getTouchItem()));
    h->stepSeconds(0.7f);
    ASSERT_EQ(tab->getShownCharacter(), CharacterRusko);
    // One balance label and one name on screen: the tab is built once.
    std::size_t balances = 0, names = 0;
    for (eng::Label* label : h->findAll<eng::Label>()) {
        // A comparison adds 0 or 1, so each sum is a count. Balances count even when hidden, names
        // only when visible.
        balances += label->getString() == " 5000";
        names += label->isVisible() && label->getString() == "Rusko";
    }
    EXPECT_EQ(balances, 1u);
    EXPECT_EQ(names, 1u);
    ASSERT_TRUE(h->tapNode(tab->getUnlockButton(CharacterRusko)->getTouchItem()));
    ASSERT_NE(tab->getUnlockPopup(), nullptr);
    EXPECT_EQ(tab->getUnlockPopup()->getDescription()->getString(), "Unlock Rusko for 5000 cookies?");
    confirm(tab->getUnlockPopup());
    EXPECT_EQ(cookies(), 0);
    // The open tab refreshes itself after the purchase: Rusko can be selected at once, without
    // browsing away and back.
    EXPECT_TRUE(tab->getSelectButton()->isVisible());
}

} // namespace
