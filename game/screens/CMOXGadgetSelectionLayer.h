// The list of owned gadgets on the inventory tab: a strip with one row per
// gadget the player has (in gadget order) and a last "+" row that offers the
// shop. Rows answer only while the inventory is choosing a slot; a gadget's
// row asks whether to put it there and hands it to the inventory, the "+"
// row asks whether to buy more and opens the shop over the profile screen.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/core/Layer.h"
#include "engine/scene/TableView.h"
#include "game/app/CMOXTypes.h"
#include "game/ui/CMOXPopup.h"

#include <string>
#include <vector>

class CMOXCharacterInventory;

class CMOXGadgetSelectionLayer : public eng::Layer,
                                 public eng::TableViewDataSource,
                                 public eng::TableViewDelegate,
                                 public CMOXPopupDelegate {
public:
    // Popup screens of the list.
    static constexpr int kScreenBuyMore = 10;
    static constexpr int kScreenAddGadget = 13;
    static constexpr int kPopupZ = 50;
    // One row of the strip, in design points; the strip's middle sits at
    // kListY of the window's height.
    static constexpr float kRowWidth = 150;
    static constexpr float kRowHeight = 140;
    static constexpr float kListY = 0.185f;
    // Tags of the pieces of a row's cell.
    static constexpr int kPictureTag = 1;
    static constexpr int kPlusTag = 2;
    static constexpr int kLitStarTag = 3;

    // The inventory is told of the chosen gadget; it is not retained.
    static CMOXGadgetSelectionLayer* create(CMOXCharacterInventory* inventory);
    void setInventory(CMOXCharacterInventory* inventory) { m_inventory = inventory; }

    // Rebuilds the map from row to gadget; reloads the strip when what is
    // owned changed or a gadget was upgraded since the strip was built.
    void CalculateAvailableGadgets();
    // The "+" row: the question whether to buy more gadgets.
    void PlusButtonCallback(eng::Ref* sender);
    // A gadget's row: the question whether to put it into the chosen slot.
    void CallAddGadgetPopup(int row);
    void PopupOkCallBack(CMOXPopup* popup) override;
    void PopupCancelCallBack(CMOXPopup* popup) override;

    // --- Table view ---
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    // The gadget of a row; 10 (none) for the "+" row and past it.
    EGadgetType getGadgetForRow(int row) const;
    int getAvailableGadgetCount() const { return static_cast<int>(m_rows.size()); }
    // The row of the "+" (the last one).
    int getPlusRow() const { return getAvailableGadgetCount(); }
    // Whether rows answer now: the inventory is choosing a slot.
    bool IsSelectionAllowed() const;
    // The open popup, or none.
    CMOXPopup* getPopup() const;
    EGadgetType getSelectedGadget() const { return m_selected; }
    eng::TableView* getTableView() const { return m_table.get(); }

protected:
    CMOXGadgetSelectionLayer() = default;
    ~CMOXGadgetSelectionLayer() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool initWithInventory(CMOXCharacterInventory* inventory);

private:
    void openPopup(int screen, const std::string& title, const std::string& description);
    // The strip as wide as its rows (at most the visible width), centred.
    void placeTable();
    std::string entryText(EGadgetType gadget, const char* key) const;

    CMOXCharacterInventory* m_inventory = nullptr;
    eng::ValueMap m_gadgets;
    std::vector<EGadgetType> m_rows, m_next;
    eng::RefPtr<eng::TableView> m_table;
    eng::RefPtr<CMOXPopup> m_popup;
    EGadgetType m_selected = GadgetNone;
};
