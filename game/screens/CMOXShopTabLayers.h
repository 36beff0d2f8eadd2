// The two tabs of the shop: gadgets (permanent upgrades, bought once or in
// three levels) and boosters (pick-ups whose strength has three levels). Each
// tab lists its rows in a table, asks before every purchase and, once the
// player agrees, charges the cookie balance and raises the level in the
// profile store at once. A purchase never takes the balance below zero: the
// balance and level are read again when it is carried out. A row whose data
// entry lacks a title or a price is left out of the list (logged), so nothing
// is ever sold for nothing by mistake.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/core/Layer.h"
#include "engine/scene/TableView.h"
#include "game/app/CMOXTypes.h"
#include "game/ui/CMOXPopup.h"

#include <array>
#include <string>
#include <vector>

class CMOXShopScene;

// What both tabs share: the table, the one popup at a time, the cookie
// balance and the texts of the popups.
class CMOXShopTabLayer : public eng::Layer,
                         public eng::TableViewDataSource,
                         public eng::TableViewDelegate,
                         public CMOXPopupDelegate {
public:
    // Popup screens of the shop.
    static constexpr int kScreenConfirmGadget = 4;
    static constexpr int kScreenConfirmBooster = 5;
    static constexpr int kScreenInfo = 7;
    static constexpr int kScreenShortfall = 8;
    static constexpr float kRowHeight = 132;
    static constexpr float kTableY = 145;

    // Builds the table the first time the tab is shown; reloads it whenever
    // the tab is shown or hidden.
    void setVisible(bool visible) override;

    virtual void BuyButtonCallBack(eng::Ref* sender) = 0;
    // Carries out the purchase the player has just confirmed.
    virtual void UpdateScreen() = 0;
    virtual void ReloadStrings() = 0;

    void PopupOkCallBack(CMOXPopup* popup) override;
    void PopupCancelCallBack(CMOXPopup* popup) override;

    eng::Size cellSizeForTable(eng::TableView* table) override;
    void tableCellTouched(eng::TableView*, eng::TableViewCell*) override {}

    CMOXPopup* getPopup() const { return m_popup.get(); }
    bool getPopupVisible() const;
    // Closes an open popup as its cancel button would; false when none was open.
    bool ClosePopup();
    eng::TableView* getTableView() const { return m_table.get(); }

protected:
    // The popup of a screen with a title and a description, added over the tab.
    CMOXPopup* OpenPopup(int screen, const std::string& title, const std::string& description);
    // Refreshes the row of the given index and the shop's cookie label.
    void RefreshAfterPurchase(unsigned row);
    virtual void ClearSelection() = 0;
    CMOXShopScene* shop() const;

    static int Balance();
    // Stores and flushes the balance and the level in one go.
    static void StorePurchase(const char* levelKey, int level, int balance);

    // A row's cell: the frame, the picture, the name and description, the
    // price with its cookie icon and a buy button tagged with the type.
    eng::TableViewCell* BuildCell(eng::TableView* table, int type, const std::string& picture, const std::string& name,
                                  const std::string& description, int price, bool showPrice, const std::string& buyText,
                                  int stars);

    eng::RefPtr<eng::TableView> m_table;
    eng::RefPtr<CMOXPopup> m_popup;
};

class CMOXGadgetsLayer : public CMOXShopTabLayer {
public:
    struct Row {
        EGadgetType type = GadgetNone;
        std::string title, image, description;
        std::array<int, 3> price{}; // of reaching levels 1, 2 and 3
    };

    static CMOXGadgetsLayer* create();
    // Levels one purchase adds: 3 for the one-time gadgets, 1 for the others.
    static int GetStepForGadget(EGadgetType type);

    void BuyButtonCallBack(eng::Ref* sender) override;
    void UpdateScreen() override;
    void ReloadStrings() override;

    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;

    const std::vector<Row>& getRows() const { return m_rows; }
    EGadgetType getSelectedItem() const { return m_selected; }
    const std::string& getName(EGadgetType type) const;

protected:
    CMOXGadgetsLayer() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool init() override;
    void ClearSelection() override { m_selected = GadgetNone; }
    const Row* RowFor(EGadgetType type) const;
    int RowIndexFor(EGadgetType type) const;

    eng::ValueMap m_gadgets;
    std::vector<Row> m_rows;
    std::array<std::string, GadgetNone> m_names;
    EGadgetType m_selected = GadgetNone;
};

class CMOXBoostersLayer : public CMOXShopTabLayer {
public:
    // The booster types offered, in row order (the US dollar is not sold).
    static constexpr std::array<EIngameItemType, 7> kBoosterTypes = {
        ItemExtremePogoStick, ItemToyCar, ItemDucky, ItemIceCube, ItemSuperman, ItemAnchor, ItemThunderBolt};

    struct Row {
        EIngameItemType type{};
        std::string title, image;
        std::array<std::string, 3> description; // at level 0, 1 and 2 or more
        std::array<int, 3> price{};             // of upgrading from level 0, 1 and 2
    };

    static CMOXBoostersLayer* create();

    void setVisible(bool visible) override;
    void BuyButtonCallBack(eng::Ref* sender) override;
    void UpdateScreen() override;
    void ReloadStrings() override;

    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;

    const std::vector<Row>& getRows() const { return m_rows; }
    int getSelectedItem() const { return m_selected; }
    int getSelectedPrice() const { return m_selectedPrice; }
    const std::string& getName(EIngameItemType type) const;

protected:
    CMOXBoostersLayer() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool init() override;
    void ClearSelection() override { m_selected = 0, m_selectedPrice = 0; }
    const Row* RowFor(int type) const;
    int RowIndexFor(int type) const;

    eng::ValueMap m_boosters, m_prices;
    std::vector<Row> m_rows;
    std::array<std::string, 9> m_names;
    int m_selected = 0;
    int m_selectedPrice = 0;
};
