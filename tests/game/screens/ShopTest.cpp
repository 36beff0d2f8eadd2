// The shop: what a purchase charges and stores, the popups that ask and tell,
// what counts for the missions, rows the data files do not price, and where
// leaving the shop leads.
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXGameOverScene.h"
#include "game/screens/CMOXShopScene.h"
#include "tests/game/ui/UiFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace keys = ProfileKeys;

namespace {

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

// Read from the store and not from the shop's label, so the tests can tell what was charged from
// what is shown. A stored -500, for one, is shown as 0.
int balance()
{
    return store().getIntegerForKey(keys::TotalBobbinCoins, 0);
}

// The gadget keys are indexed by the type itself, unlike the booster keys below. A key never
// written reads as level 0, not owned.
int gadgetLevel(EGadgetType type)
{
    return store().getIntegerForKey(keys::GadgetLevelKeys[type], 0);
}

// Booster types start at 1 and their keys at index 0, so type 1 reads entry 0. The type passed in
// must be at least 1.
int boosterLevel(EIngameItemType type)
{
    return store().getIntegerForKey(keys::BoosterLevelKeys[type - 1], 0);
}

// Takes expected texts from the same provider as the game, so they follow the language in force.
std::string text(int id)
{
    return CMOXTextProvider::getLocalizedString(id);
}

CMOXMissionManager* missions()
{
    return CMOXMissionManager::sharedManager();
}

// Drives the shop inside the whole application. A test opens the shop, starts a purchase with
// tapBuy or buy, and settles each popup with answer; purchase joins these steps for an item that
// can be bought.
class Shop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app});
        // A player who has seen the shop's first-visit hint: its veil would take the taps.
        h->profile().setBoolForKey("CanShowShopTutorail", false);
    }
    void TearDown() override
    {
        // The harness goes before the shared objects that its scenes use. Purging those keeps
        // mission counts and scores out of the next test.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXMissionManager::purgeSharedManager();
        CMOXScores::purgeSharedScores();
    }
    // SceneShop opens on the gadgets and SceneShopBoosters on the boosters. Another call loads a
    // new scene, so a shop pointer from an earlier call should not be used after it.
    CMOXShopScene* open(ESceneType type = SceneShop)
    {
        CMOXGameManager::sharedGameManager()->loadScene(type);
        h->stepSeconds(1);
        return h->findFirst<CMOXShopScene>();
    }
    // The row's own buy button when the row is on screen.
    CMOXButton* rowButton(CMOXShopTabLayer* tab, int type)
    {
        // A buy button carries its item's type as its tag, which is how it is told from its
        // neighbours.
        for (CMOXButton* b : h->findAll<CMOXButton>(tab->getTableView()))
            if (b->getTag() == type)
                return b;
        return nullptr;
    }
    // A tap on the row's buy button, as the player does it.
    void tapBuy(CMOXShopTabLayer* tab, int type)
    {
        CMOXButton* b = rowButton(tab, type);
        // A fatal check leaves only this helper, not the test that called it. Callers therefore
        // check the popup themselves before they use it.
        ASSERT_NE(b, nullptr) << "no buy button for type " << type;
        ASSERT_TRUE(h->tapNode(b->getTouchItem()));
        h->stepSeconds(0.5f);
    }
    // The button's call for a row that may be scrolled out of sight.
    void buy(CMOXShopTabLayer* tab, int type)
    {
        // A loose button that belongs to no row: the callback needs only the type, and reads it
        // from its sender's tag.
        CMOXButton* sender = CMOXButton::create("Buy", nullptr, nullptr);
        sender->setTag(type);
        tab->BuyButtonCallBack(sender);
        h->stepSeconds(0.5f);
    }
    void answer(CMOXShopTabLayer* tab, bool yes)
    {
        CMOXPopup* popup = tab->getPopup();
        ASSERT_NE(popup, nullptr);
        // Only a yes/no popup heeds the argument; any other kind has a single OK button, which is
        // tapped whether yes is true or false.
        CMOXButton* b = popup->getPopupType() == PopupTypeYesNo ? (yes ? popup->getYesButton() : popup->getNoButton())
                                                                : popup->getOkButton();
        ASSERT_TRUE(h->tapNode(b->getTouchItem()));
        // Time for the popup to close and for the one that follows it to come up.
        h->stepSeconds(0.5f);
    }
    // Buy, agree, and close what the shop says then.
    void purchase(CMOXShopTabLayer* tab, int type)
    {
        buy(tab, type);
        // Expects an item below its top level and a balance that covers it, as otherwise a
        // shortfall or information popup comes first. Each tab has its own confirm screen, and the
        // cast tells which tab this is.
        ASSERT_EQ(tab->getPopup()->getPopupScreen(), dynamic_cast<CMOXBoostersLayer*>(tab)
                                                         ? CMOXShopTabLayer::kScreenConfirmBooster
                                                         : CMOXShopTabLayer::kScreenConfirmGadget);
        // The first answer is the YES to the question, the second the OK that closes the message
        // of success.
        answer(tab, true);
        answer(tab, true);
    }

    // Outlives the harness that points to it, being declared first and so destroyed last.
    AppDelegate app;
    std::unique_ptr<eng::test::Harness> h;
};

TEST_F(Shop, TheLottoTicketIsAcquiredAtOnceAndThenOnlyToldSo)
{
    store().setIntegerForKey(keys::TotalBobbinCoins, 6000);
    const int gadgetsBought = missions()->getTotalCollectedGadget();
    CMOXShopScene* shop = open();
    ASSERT_NE(shop, nullptr);
    CMOXGadgetsLayer* tab = shop->getGadgetsLayer();
    // The label puts a space before the number.
    EXPECT_EQ(shop->getCoinLabel()->getString(), " 6000");

    tapBuy(tab, GadgetLottoTicket);
    ASSERT_NE(tab->getPopup(), nullptr);
    EXPECT_EQ(tab->getPopup()->getPopupScreen(), CMOXShopTabLayer::kScreenConfirmGadget);
    EXPECT_EQ(tab->getPopup()->getDescription()->getString(), "Proceed to buy Lotto Ticket for 5000 Cookies?");
    answer(tab, true);

    // The ticket has no steps: one payment of 5000 takes it straight to level 3, the top, and
    // leaves 6000 - 5000 = 1000.
    EXPECT_EQ(gadgetLevel(GadgetLottoTicket), 3);
    EXPECT_EQ(balance(), 1000);
    EXPECT_EQ(missions()->getTotalCollectedGadget(), gadgetsBought + 1);
    ASSERT_NE(tab->getPopup(), nullptr);
    EXPECT_EQ(tab->getPopup()->getPopupScreen(), CMOXShopTabLayer::kScreenInfo);
    // No level is named for an item that is complete at once, and the message ends with a space.
    // An upgrade adds "to level 2" at this place.
    EXPECT_EQ(tab->getPopup()->getDescription()->getString(), "Successfully bought Lotto Ticket ");
    answer(tab, true);
    EXPECT_EQ(shop->getCoinLabel()->getString(), " 1000");
    // The row's button is looked up again after the purchase and now carries another text.
    EXPECT_EQ(rowButton(tab, GadgetLottoTicket)->getButtonTextLabelBlack()->getString(), text(203));

    tapBuy(tab, GadgetLottoTicket);
    ASSERT_NE(tab->getPopup(), nullptr);
    // An item at its top level skips the question and goes straight to the message.
    EXPECT_EQ(tab->getPopup()->getPopupScreen(), CMOXShopTabLayer::kScreenInfo);
    EXPECT_EQ(tab->getPopup()->getDescription()->getString(), "You have already acquired this item");
    // The refused tap must leave no item selected, so that no later answer can act on it.
    EXPECT_EQ(tab->getSelectedItem(), GadgetNone);
    EXPECT_EQ(balance(), 1000);
}

TEST_F(Shop, TheQuestionPutsNameAndPriceWhereTheLanguageHasThem)
{
    // The language is fixed when a harness is made, so the one from SetUp has to be replaced. It
    // is reset first because an assignment alone would build the new harness while the old one
    // still exists.
    h.reset();
    CMOXGameManager::purgeSharedGameManager();
    h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app, .language = 8});
    store().setIntegerForKey(keys::TotalBobbinCoins, 6000);
    CMOXShopScene* shop = open();
    ASSERT_NE(shop, nullptr);
    tapBuy(shop->getGadgetsLayer(), GadgetLottoTicket);
    ASSERT_NE(shop->getGadgetsLayer()->getPopup(), nullptr);
    // Here the name opens the sentence and the price stands in the middle of it, without the
    // English word order around them.
    EXPECT_EQ(shop->getGadgetsLayer()->getPopup()->getDescription()->getString(),
              text(66) + "をクッキー5000枚で買いますか？");
}

TEST_F(Shop, UpgradingSneakers1ToLevel2ChargesTheLevel2PriceAndFlagsTheUpgrade)
{
    store().setIntegerForKey(keys::TotalBobbinCoins, 2500);
    // Written before the shop opens, so that its rows are built for a player who already owns
    // level 1.
    store().setIntegerForKey(keys::GadgetLevelKeys[GadgetSneakers1], 1);
    const int gadgetsBought = missions()->getTotalCollectedGadget();
    CMOXShopScene* shop = open();
    ASSERT_NE(shop, nullptr);
    CMOXGadgetsLayer* tab = shop->getGadgetsLayer();
    // A gadget owned below its top level has its own button text, different from the one of a
    // finished item.
    EXPECT_EQ(rowButton(tab, GadgetSneakers1)->getButtonTextLabelBlack()->getString(), text(171));

    tapBuy(tab, GadgetSneakers1);
    // The question names the price of the next level, 2000, not the 800 of the first.
    EXPECT_EQ(tab->getPopup()->getDescription()->getString(), "Proceed to buy Sneakers 1 for 2000 Cookies?");
    answer(tab, true);
    EXPECT_EQ(gadgetLevel(GadgetSneakers1), 2);
    EXPECT_EQ(balance(), 500);
    EXPECT_EQ(tab->getPopup()->getDescription()->getString(), "Successfully bought Sneakers 1 to level 2");
    // The default is false, so only a flag that was really stored passes.
    EXPECT_TRUE(store().getBoolForKey(keys::KeyOfGadgetUpdated, false));
    EXPECT_EQ(missions()->getTotalCollectedGadget(), gadgetsBought) << "an upgrade is not a new gadget";
}

TEST_F(Shop, AShortfallIsToldAndNothingIsBought)
{
    struct Case {
        int tab;
        int type;
        int balance;
        const char* told;
        const char* shown;
    };
    // The prices are 800 for Sneakers 1 and 400 for the toy car, so the first two cases are one
    // cookie short: 800 - 799 and 400 - 399. For -500 the shop asks for the full 800, not 1300,
    // because a negative balance counts as 0.
    const Case cases[] = {
        {CMOXShopScene::kGadgetsTab, GadgetSneakers1, 799, "You need 1 more Cookies to buy this item", " 799"},
        {CMOXShopScene::kBoostersTab, ItemToyCar, 399, "You need 1 more Cookies to buy this item", " 399"},
        // A damaged store's negative balance is no cookies, and is left as it is.
        {CMOXShopScene::kGadgetsTab, GadgetSneakers1, -500, "You need 800 more Cookies to buy this item", " 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        // Set before the shop is opened, since the label is checked without any purchase to
        // refresh it.
        store().setIntegerForKey(keys::TotalBobbinCoins, c.balance);
        CMOXShopScene* shop = open(c.tab == CMOXShopScene::kGadgetsTab ? SceneShop : SceneShopBoosters);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getCoinLabel()->getString(), c.shown);
        // The cast gives both branches a common type, as the two tabs are different classes.
        CMOXShopTabLayer* tab = c.tab == CMOXShopScene::kGadgetsTab
                                    ? static_cast<CMOXShopTabLayer*>(shop->getGadgetsLayer())
                                    : shop->getBoostersLayer();
        tapBuy(tab, c.type);
        ASSERT_NE(tab->getPopup(), nullptr);
        EXPECT_EQ(tab->getPopup()->getPopupScreen(), CMOXShopTabLayer::kScreenShortfall);
        EXPECT_EQ(tab->getPopup()->getDescription()->getString(), c.told);
        answer(tab, true);
        // The stored balance must be untouched, even the negative one that the label shows as 0.
        EXPECT_EQ(balance(), c.balance);
        EXPECT_EQ(gadgetLevel(GadgetSneakers1), 0);
        EXPECT_EQ(boosterLevel(ItemToyCar), 0);
    }
}

TEST_F(Shop, OnlyFirstPurchasesCountForTheMissions)
{
    store().setIntegerForKey(keys::TotalBobbinCoins, 50000);
    // The counts are compared with their values at the start, so the test does not depend on what
    // the missions begin with.
    const int gadgets = missions()->getTotalCollectedGadget();
    const int upgrades = missions()->getTotalCollectedUpgrade();
    CMOXShopScene* shop = open();
    ASSERT_NE(shop, nullptr);
    CMOXGadgetsLayer* g = shop->getGadgetsLayer();
    // Three purchases take the item from level 0 to 3. Only the first one, from 0 to 1, raises the
    // mission count.
    for (int i = 0; i < 3; ++i)
        purchase(g, GadgetSneakers2);
    EXPECT_EQ(gadgetLevel(GadgetSneakers2), 3);
    EXPECT_EQ(missions()->getTotalCollectedGadget(), gadgets + 1);

    // Switches tabs inside the open shop, without loading another scene.
    shop->getTabView()->setEnabledTab(CMOXShopScene::kBoostersTab);
    h->stepSeconds(0.5f);
    CMOXBoostersLayer* b = shop->getBoostersLayer();
    for (int i = 0; i < 3; ++i)
        purchase(b, ItemIceCube);
    EXPECT_EQ(boosterLevel(ItemIceCube), 3);
    // Boosters have a mission count of their own, the upgrade count, and leave the gadget count
    // alone.
    EXPECT_EQ(missions()->getTotalCollectedUpgrade(), upgrades + 1);
    EXPECT_EQ(missions()->getTotalCollectedGadget(), gadgets + 1);
    // Sneakers 2 at 800 + 2000 + 4500, the ice cube at 600 + 1800 + 4500.
    EXPECT_EQ(balance(), 50000 - 7300 - 6900);

    // A fourth purchase meets an item at level 3 and gets only the message. It uses buy because
    // purchase expects a question.
    buy(b, ItemIceCube);
    EXPECT_EQ(b->getPopup()->getPopupScreen(), CMOXShopTabLayer::kScreenInfo);
    EXPECT_EQ(b->getPopup()->getDescription()->getString(), "You have already acquired this item");
}

TEST_F(Shop, APurchaseIsChargedOnceAndNeverBeyondTheBalance)
{
    // Enough for one Sneakers 1 at 800 but not for two, so a double charge would show as a
    // negative balance.
    store().setIntegerForKey(keys::TotalBobbinCoins, 900);
    CMOXShopScene* shop = open();
    ASSERT_NE(shop, nullptr);
    CMOXGadgetsLayer* tab = shop->getGadgetsLayer();

    // Two quick taps on the row and on YES buy once.
    CMOXButton* row = rowButton(tab, GadgetSneakers1);
    ASSERT_TRUE(h->tapNode(row->getTouchItem()));
    // A second press sent straight to the callback, before the half second in which the first
    // one's popup settles.
    tab->BuyButtonCallBack(row->getTouchItem());
    h->stepSeconds(0.5f);
    CMOXPopup* question = tab->getPopup();
    ASSERT_NE(question, nullptr);
    // Both calls go to the same question, with no frame in between, as two taps within one frame
    // would.
    question->YesButtonCallback(nullptr);
    question->YesButtonCallback(nullptr);
    h->stepSeconds(0.5f);
    EXPECT_EQ(gadgetLevel(GadgetSneakers1), 1);
    // 900 - 800 = 100; charging twice would leave -700.
    EXPECT_EQ(balance(), 100);
    // Closes the message of success, so that the next tap can reach the row.
    answer(tab, true);

    // Cookies spent elsewhere while the question is up: nothing is charged.
    store().setIntegerForKey(keys::TotalBobbinCoins, 2500);
    tapBuy(tab, GadgetSneakers1);
    // The question was asked with 2500 in hand, enough for the 2000 of level 2. The balance is
    // read again on YES, when only 300 are left.
    store().setIntegerForKey(keys::TotalBobbinCoins, 300);
    answer(tab, true);
    EXPECT_EQ(gadgetLevel(GadgetSneakers1), 1);
    EXPECT_EQ(balance(), 300);
    ASSERT_NE(tab->getPopup(), nullptr);
    // The shortfall is worked out from the new balance: 2000 - 300 = 1700.
    EXPECT_EQ(tab->getPopup()->getDescription()->getString(), "You need 1700 more Cookies to buy this item");
}

TEST_F(Shop, TheBoosterRowsLeaveOutTheDollar)
{
    CMOXShopScene* shop = open(SceneShopBoosters);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getTabView()->getEnabledTab(), CMOXShopScene::kBoostersTab);
    EXPECT_EQ(shop->getTitleLabel()->getString(), text(10));
    std::vector<int> types;
    // Collects only the types, so the comparison below checks both which boosters are offered and
    // their order. Type 3 is the one left out.
    for (const auto& row : shop->getBoostersLayer()->getRows())
        types.push_back(row.type);
    EXPECT_EQ(types, (std::vector<int>{1, 2, 4, 5, 6, 7, 8}));
    // The gadget tab has its rows too, although the shop was opened on the boosters.
    EXPECT_EQ(shop->getGadgetsLayer()->getRows().size(), 10u);
}

TEST_F(Shop, BoostOpensTheBoosterTabAndBackClosesAPopupFirstThenReturnsToTheGameOverScreen)
{
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->loadScene(SceneGameOver);
    h->stepSeconds(1);
    // Kept to compare at the end: the same scene object has to come back, with its results, and
    // not one built anew.
    eng::Scene* gameOver = eng::Director::getInstance()->getRunningScene();
    auto* results = h->findFirst<CMOXGameOverScene>();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(h->tapNode(results->getBoostButton()->getMenuItem()));
    h->stepSeconds(0.5f);
    // The boost button opens the shop on the booster tab, and the manager records it as a scene of
    // its own.
    EXPECT_EQ(m->getCurrentScene(), SceneShopBoosters);
    auto* shop = h->findFirst<CMOXShopScene>();
    ASSERT_NE(shop, nullptr);
    CMOXBoostersLayer* tab = shop->getBoostersLayer();
    tapBuy(tab, ItemExtremePogoStick);
    // Fatal, because without an open popup the first back key would leave the shop and the checks
    // below would mislead.
    ASSERT_TRUE(tab->getPopupVisible());

    h->back();
    h->stepSeconds(0.5f);
    EXPECT_FALSE(tab->getPopupVisible());
    EXPECT_NE(h->findFirst<CMOXShopScene>(), nullptr) << "the first back key only closes the popup";

    h->back();
    h->stepSeconds(0.5f);
    // The second back key finds no popup and returns to the scene that was running before the
    // shop.
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), gameOver);
    EXPECT_EQ(m->getCurrentScene(), SceneGameOver);
}

// The data files of a scratch asset root, read by the tabs alone.
class ShopData : public ::testing::Test {
protected:
    // Writes its own data files, so it needs neither the generated assets nor the application and
    // has nothing to skip for.
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's files.
        root = std::filesystem::temp_directory_path() / ("shop-data-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Common");
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.assetRoots = {root.string()}});
        eng::FileUtils::getInstance().setSearchPaths({"Common"});
    }
    void TearDown() override
    {
        h.reset();
        // With an error code the removal reports a failure here instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void write(const std::string& name, const eng::ValueMap& dict)
    {
        eng::FileUtils::getInstance().writeToFile(dict, (root / "Common" / name).string());
        // Drops the remembered file lookups, so that a file written just now is found by the next
        // read.
        eng::FileUtils::getInstance().purgeCachedEntries();
    }
    // Builds one gadget entry with chosen gaps: a null title leaves out "Title", and an empty
    // price leaves out that level's "Coins".
    static eng::ValueMap gadget(const char* title, eng::Value c1, eng::Value c2, eng::Value c3)
    {
        eng::ValueMap e{{"Image", eng::Value("x.png")}, {"Description", eng::Value("d")}};
        if (title)
            e["Title"] = eng::Value(title);
        const eng::Value prices[3] = {c1, c2, c3};
        for (int i = 0; i < 3; ++i) {
            eng::ValueMap level;
            if (!prices[i].isNull())
                level["Coins"] = prices[i];
            // The level itself is always present, even when it is empty, so the case tested is a
            // level without a price and not a missing level.
            e["Level" + std::to_string(i + 1)] = eng::Value(level);
        }
        return e;
    }

    std::filesystem::path root;
    std::unique_ptr<eng::test::Harness> h;
};

TEST_F(ShopData, RowsWithoutATitleOrAValidPriceAreLeftOut)
{
    // One row is whole, and its prices mix text with an integer. Each of the others has a single
    // fault: no price at level 2, no title, a price that is not a number, and a negative price.
    write("Gadgets.plist",
          {
              {"LottoTicket", eng::Value(gadget("Lotto", eng::Value("10"), eng::Value(20), eng::Value("30")))},
              {"Sneakers1", eng::Value(gadget("S1", eng::Value("10"), eng::Value(), eng::Value("30")))},
              {"Sneakers2", eng::Value(gadget(nullptr, eng::Value("10"), eng::Value("20"), eng::Value("30")))},
              {"Sneakers3", eng::Value(gadget("S3", eng::Value("ten"), eng::Value("20"), eng::Value("30")))},
              {"GravityBelt", eng::Value(gadget("G", eng::Value("-5"), eng::Value("20"), eng::Value("30")))},
          });
    // A booster's title and its prices come from two files, and a row needs both. The car has
    // both, the duck has prices but no title, and the ice cube has a title but only the first
    // price.
    write("Boosters.plist", {{"ToyCar", eng::Value(eng::ValueMap{{"Title", eng::Value("Car")}})},
                             {"Ducky", eng::Value(eng::ValueMap{{"Image", eng::Value("d.png")}})},
                             {"IceCube", eng::Value(eng::ValueMap{{"Title", eng::Value("Ice")}})}});
    write("BoosterPrice.plist",
          {{"ToyCar", eng::Value(eng::ValueMap{
                          {"Coins", eng::Value("1")}, {"Coins2", eng::Value("2")}, {"Coins3", eng::Value("3")}})},
           {"Ducky", eng::Value(eng::ValueMap{
                         {"Coins", eng::Value("1")}, {"Coins2", eng::Value("2")}, {"Coins3", eng::Value("3")}})},
           {"IceCube", eng::Value(eng::ValueMap{{"Coins", eng::Value("1")}})}});
    // Started before the layers are made, because they read their files and log the rows they
    // leave out while they are created.
    eng::LogCapture log;
    CMOXGadgetsLayer* gadgets = CMOXGadgetsLayer::create();
    CMOXBoostersLayer* boosters = CMOXBoostersLayer::create();
    ASSERT_NE(gadgets, nullptr);
    ASSERT_NE(boosters, nullptr);
    ASSERT_EQ(gadgets->getRows().size(), 1u);
    EXPECT_EQ(gadgets->getRows()[0].type, GadgetLottoTicket);
    // Prices given as text and as an integer come out as the same kind of number, in level order.
    EXPECT_EQ(gadgets->getRows()[0].price, (std::array<int, 3>{10, 20, 30}));
    ASSERT_EQ(boosters->getRows().size(), 1u);
    EXPECT_EQ(boosters->getRows()[0].type, ItemToyCar);
    // Each row left out is named in the log together with what was wrong, so a mistake in the data
    // files can be found.
    for (const char* line : {"\"Sneakers1\" has no valid price for \"Level2\"", "\"Sneakers2\" has no \"Title\"",
                             "\"Sneakers3\" has no valid price", "\"GravityBelt\" has no valid price",
                             "\"Ducky\" has no \"Title\"", "\"IceCube\" has no valid \"Coins2\""})
        EXPECT_TRUE(log.contains(line)) << line;
}

} // namespace
