// The list of owned gadgets on the inventory tab: which rows it has, that its
// rows answer only while a slot is being chosen, a row's question putting the
// gadget into that slot, the "+" row's way to the shop and back, and the
// rows brought up to date after a purchase or an upgrade.
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/screens/CMOXCharacterInventory.h"
#include "game/screens/CMOXGadgetSelectionLayer.h"
#include "game/screens/CMOXProfileScene.h"
#include "game/screens/CMOXShopScene.h"
#include "tests/game/ui/UiFixture.h"

#include <memory>
#include <vector>

namespace keys = ProfileKeys;

namespace {

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

void own(EGadgetType gadget, int level)
{
    store().setIntegerForKey(keys::GadgetLevelKeys[gadget], level);
}

class GadgetList : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app});
        // A player who has seen the first-visit hints of these screens.
        h->profile().setBoolForKey(keys::CanShowInventoryTutorial, false);
        h->profile().setBoolForKey(keys::CanShowShopTutorail, false);
    }
    void TearDown() override
    {
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXMissionManager::purgeSharedManager();
    }
    // The inventory alone in a scene.
    CMOXCharacterInventory* inventory()
    {
        eng::Scene* scene = eng::Scene::create();
        h->show(scene);
        CMOXCharacterInventory* layer = CMOXCharacterInventory::create();
        if (layer)
            scene->addChild(layer);
        h->step();
        return layer;
    }
    // A finger on the row's picture.
    bool tapRow(CMOXGadgetSelectionLayer* list, int row)
    {
        eng::TableViewCell* cell = list->getTableView()->cellAtIndex(static_cast<unsigned>(row));
        if (!cell || !h->tapNode(cell->getChildByTag(CMOXGadgetSelectionLayer::kPictureTag)))
            return false;
        h->stepSeconds(0.5f);
        return true;
    }
    void answer(CMOXPopup* popup, bool yes)
    {
        ASSERT_NE(popup, nullptr);
        h->stepSeconds(0.5f);
        CMOXButton* b = popup->getPopupType() == PopupTypeYesNo ? (yes ? popup->getYesButton() : popup->getNoButton())
                                                                : popup->getOkButton();
        ASSERT_TRUE(h->tapNode(b->getTouchItem()));
        h->stepSeconds(0.5f);
    }
    static std::vector<EGadgetType> rows(const CMOXGadgetSelectionLayer* list)
    {
        std::vector<EGadgetType> out;
        for (int row = 0; row < list->getAvailableGadgetCount(); ++row)
            out.push_back(list->getGadgetForRow(row));
        return out;
    }
    static int litStars(CMOXGadgetSelectionLayer* list, int row)
    {
        int n = 0;
        if (eng::TableViewCell* cell = list->getTableView()->cellAtIndex(static_cast<unsigned>(row)))
            for (eng::Node* child : cell->getChildren())
                n += child->getTag() == CMOXGadgetSelectionLayer::kLitStarTag;
        return n;
    }

    AppDelegate app;
    std::unique_ptr<eng::test::Harness> h;
};

TEST_F(GadgetList, RowsAreTheOwnedGadgetsInTypeOrderAndThenThePlusRow)
{
    struct Case {
        const char* what;
        std::vector<std::pair<EGadgetType, int>> levels;
        std::vector<EGadgetType> rows;
    };
    const Case cases[] = {
        {"a new player", {}, {}},
        {"bought out of order",
         {{GadgetJetpack, 1}, {GadgetLottoTicket, 3}, {GadgetSneakers2, 2}},
         {GadgetLottoTicket, GadgetSneakers2, GadgetJetpack}},
        {"damaged levels own nothing",
         {{GadgetTvRemote, -4}, {GadgetFreePass, 0}, {GadgetHamsterBall, 1}},
         {GadgetHamsterBall}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int g = GadgetLottoTicket; g < GadgetNone; ++g)
            store().removeKey(keys::GadgetLevelKeys[g]);
        for (const auto& [gadget, level] : c.levels)
            own(gadget, level);
        CMOXCharacterInventory* inv = inventory();
        ASSERT_NE(inv, nullptr);
        CMOXGadgetSelectionLayer* list = inv->getGadgetSelectionLayer();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(rows(list), c.rows);
        EXPECT_EQ(list->numberOfCellsInTableView(list->getTableView()), c.rows.size() + 1);
        EXPECT_EQ(list->getGadgetForRow(list->getPlusRow()), GadgetNone);
        // The "+" row is drawn last.
        eng::TableViewCell* plus = list->getTableView()->cellAtIndex(static_cast<unsigned>(list->getPlusRow()));
        ASSERT_NE(plus, nullptr);
        EXPECT_NE(plus->getChildByTag(CMOXGadgetSelectionLayer::kPlusTag), nullptr);
    }
}

TEST_F(GadgetList, RowsAnswerOnlyWhileASlotIsChosenAndTheQuestionFillsIt)
{
    own(GadgetSneakers1, 1);
    own(GadgetJetpack, 1);
    CMOXCharacterInventory* inv = inventory();
    ASSERT_NE(inv, nullptr);
    CMOXGadgetSelectionLayer* list = inv->getGadgetSelectionLayer();

    // No slot chosen: neither a gadget's row nor the "+" row asks anything.
    ASSERT_TRUE(tapRow(list, 1));
    ASSERT_TRUE(tapRow(list, list->getPlusRow()));
    EXPECT_EQ(inv->getPopup(), nullptr);
    EXPECT_EQ(store().getIntegerForKey(keys::Gadget1, -1), -1);

    // Slot 1, then the jetpack's row: its title and description from the data file.
    ASSERT_TRUE(h->tapNode(inv->getSlotButton(1)->getTouchItem()));
    h->step();
    ASSERT_EQ(inv->getCurrentSlot(), 1);
    ASSERT_TRUE(tapRow(list, 1));
    CMOXPopup* popup = list->getPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(inv->getPopup(), popup) << "the back key closes it as the tab's popup";
    EXPECT_EQ(popup->getPopupScreen(), CMOXGadgetSelectionLayer::kScreenAddGadget);
    EXPECT_EQ(popup->getTitle()->getString(), "Jetpack");
    EXPECT_EQ(popup->getDescription()->getString(), "Flies you out of the fire once per run.");

    // NO leaves the slot as it was; YES puts the jetpack into it.
    answer(popup, false);
    EXPECT_EQ(store().getIntegerForKey(keys::Gadget1, -1), GadgetNone);
    EXPECT_EQ(inv->getCurrentSlot(), 1);
    ASSERT_TRUE(tapRow(list, 1));
    answer(list->getPopup(), true);
    EXPECT_EQ(store().getIntegerForKey(keys::Gadget1, -1), GadgetJetpack);
    EXPECT_TRUE(inv->getGadgetImage(1)->isVisible());
    EXPECT_EQ(inv->getCurrentSlot(), CMOXCharacterInventory::kNoSlot);
    EXPECT_EQ(list->getPopup(), nullptr);

    // The slot is filled and none is chosen: the rows are quiet again.
    ASSERT_TRUE(tapRow(list, 0));
    EXPECT_EQ(inv->getPopup(), nullptr);
}

TEST_F(GadgetList, ThePlusRowOpensTheShopAndBackShowsTheGadgetBoughtThere)
{
    store().setIntegerForKey(keys::TotalBobbinCoins, 100000);
    own(GadgetSneakers1, 1);
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->loadScene(SceneProfile);
    h->stepSeconds(1);
    auto* profile = h->findFirst<CMOXProfileScene>();
    ASSERT_NE(profile, nullptr);
    eng::Scene* profileScene = eng::Director::getInstance()->getRunningScene();
    ASSERT_TRUE(h->tapNode(profile->getTabView()->getTabButtons().at(CMOXProfileScene::kInventoryTab)->getTouchItem()));
    h->stepSeconds(0.5f);
    CMOXCharacterInventory* inv = profile->getInventory();
    ASSERT_TRUE(inv->isVisible());
    CMOXGadgetSelectionLayer* list = inv->getGadgetSelectionLayer();
    ASSERT_EQ(list->getAvailableGadgetCount(), 1);

    ASSERT_TRUE(h->tapNode(inv->getSlotButton(1)->getTouchItem()));
    h->step();
    // The back key closes the question and stays on the screen.
    ASSERT_TRUE(tapRow(list, list->getPlusRow()));
    ASSERT_NE(list->getPopup(), nullptr);
    h->back();
    h->stepSeconds(0.5f);
    EXPECT_EQ(list->getPopup(), nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), profileScene);

    ASSERT_TRUE(tapRow(list, list->getPlusRow()));
    CMOXPopup* question = list->getPopup();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getPopupScreen(), CMOXGadgetSelectionLayer::kScreenBuyMore);
    EXPECT_EQ(question->getTitle()->getString(), "Buy");
    EXPECT_EQ(question->getDescription()->getString(), "Proceed to buy more Gadgets?");
    answer(question, true);
    h->stepSeconds(0.5f);
    auto* shop = h->findFirst<CMOXShopScene>();
    ASSERT_NE(shop, nullptr) << "the shop is over the profile screen";
    EXPECT_EQ(m->getCurrentScene(), SceneShop);

    // The hamster ball bought there (question, then what was bought).
    CMOXButton* sender = CMOXButton::create("Buy", nullptr, nullptr);
    sender->setTag(GadgetHamsterBall);
    shop->getGadgetsLayer()->BuyButtonCallBack(sender);
    answer(shop->getGadgetsLayer()->getPopup(), true);
    answer(shop->getGadgetsLayer()->getPopup(), true);
    ASSERT_EQ(store().getIntegerForKey(keys::GadgetLevelKeys[GadgetHamsterBall], 0), 1);
    const int left = store().getIntegerForKey(keys::TotalBobbinCoins, 0);

    // Back: the same profile screen, its inventory with the new row.
    h->back();
    h->stepSeconds(0.5f);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), profileScene);
    EXPECT_EQ(m->getCurrentScene(), SceneProfile);
    EXPECT_TRUE(inv->isVisible());
    EXPECT_EQ(rows(list), (std::vector<EGadgetType>{GadgetSneakers1, GadgetHamsterBall}));
    EXPECT_NE(list->getTableView()->cellAtIndex(1), nullptr);
    EXPECT_EQ(inv->getCookieLabel()->getString(), " " + std::to_string(left));

    // Slot 1 is still the one being chosen: the new gadget goes straight in.
    ASSERT_EQ(inv->getCurrentSlot(), 1);
    ASSERT_TRUE(tapRow(list, 1));
    answer(list->getPopup(), true);
    EXPECT_EQ(store().getIntegerForKey(keys::Gadget1, -1), GadgetHamsterBall);
}

TEST_F(GadgetList, AnUpgradeOrAResetProfileRebuildsTheRows)
{
    own(GadgetLottoTicket, 3);
    own(GadgetSneakers1, 1);
    CMOXCharacterInventory* inv = inventory();
    ASSERT_NE(inv, nullptr);
    CMOXGadgetSelectionLayer* list = inv->getGadgetSelectionLayer();
    EXPECT_EQ(litStars(list, 0), 0) << "the lotto ticket is bought once, without levels";
    EXPECT_EQ(litStars(list, 1), 1);

    // Upgraded in the shop: the flag brings the row up to date and is cleared.
    own(GadgetSneakers1, 2);
    store().setBoolForKey(keys::KeyOfGadgetUpdated, true);
    inv->UpdateScreen();
    EXPECT_EQ(litStars(list, 1), 2);
    EXPECT_FALSE(store().getBoolForKey(keys::KeyOfGadgetUpdated, true));

    // A profile reset under the screen: no row stays for a gadget that is gone.
    own(GadgetLottoTicket, 0);
    inv->UpdateScreen();
    EXPECT_EQ(rows(list), (std::vector<EGadgetType>{GadgetSneakers1}));
    EXPECT_EQ(list->getTableView()->cellAtIndex(2), nullptr);
    EXPECT_NE(list->getTableView()->cellAtIndex(1)->getChildByTag(CMOXGadgetSelectionLayer::kPlusTag), nullptr);
}

} // namespace
