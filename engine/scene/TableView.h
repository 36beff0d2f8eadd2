// A scroll view of cells in one column or row. The data source says how many
// cells there are, how big each is and builds them; only the cells that show
// exist, and cells that scroll out are kept for reuse (dequeueCell).
#pragma once

#include "engine/base/RefVector.h"
#include "engine/scene/ScrollView.h"

#include <set>
#include <vector>

namespace eng {

class TableView;

class TableViewCell : public Node {
public:
    static constexpr unsigned kInvalidIndex = static_cast<unsigned>(-1);

    static TableViewCell* create();
    unsigned getIdx() const { return m_idx; }
    void setIdx(unsigned idx) { m_idx = idx; }
    // Called when the cell goes back to the reuse queue.
    virtual void reset() { m_idx = kInvalidIndex; }

protected:
    TableViewCell() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    unsigned m_idx = kInvalidIndex;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of one cell; by default every cell has the table's cell size.
    virtual Size tableCellSizeForIndex(TableView* table, unsigned idx) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* table) { return Size::Zero; }
    // A cell for the index: a dequeued one refilled, or a new one (autoreleased).
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap (touch released without dragging) on a cell.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
    void scrollViewDidScroll(ScrollView* view) override {}
    void scrollViewDidZoom(ScrollView* view) override {}
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    // The data source is not retained; it is asked for the first cells at
    // once. Call reloadData() when its answers change.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    void setDataSource(TableViewDataSource* source) { m_dataSource = source; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    // Also the scroll view's delegate. Not retained.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return m_tableDelegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    // Drops every cell and asks the data source again.
    void reloadData();
    // The shown cell of an index, or none.
    TableViewCell* cellAtIndex(unsigned idx) const;
    // Asks the data source for the cell of the index again.
    void updateCellAtIndex(unsigned idx);
    void insertCellAtIndex(unsigned idx);
    void removeCellAtIndex(unsigned idx);
    // A cell from the reuse queue (autoreleased), or none.
    TableViewCell* dequeueCell();
    // A cell from the reuse queue emptied of its children, or a new empty one
    // (autoreleased); none only when a new cell cannot be made.
    TableViewCell* dequeueEmptyCell();

    // Where the cell of an index sits in the container.
    Vec2 offsetFromIndex(unsigned idx) const;
    // The index of the cell at a container point, or kInvalidIndex.
    unsigned indexFromOffset(Vec2 offset) const;
    std::size_t getShownCellCount() const { return m_cellsUsed.size(); }
    std::size_t getQueuedCellCount() const { return m_cellsFreed.size(); }

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;

protected:
    TableView() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    void scrolled() override;
    void updateCellPositions();
    void updateContentSize();
    void moveCellOutOfSight(TableViewCell* cell);
    void placeCell(unsigned idx, TableViewCell* cell);
    // The index in the running sum of cell sizes, before the fill order is applied.
    unsigned rawIndexFromOffset(Vec2 offset) const;
    unsigned cellCount() const;

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::BottomUp;
    std::vector<float> m_cellPositions;   // start of each cell along the direction, count + 1 entries
    RefVector<TableViewCell> m_cellsUsed; // sorted by index
    RefVector<TableViewCell> m_cellsFreed;
    std::set<unsigned> m_indices;
    TableViewCell* m_touchedCell = nullptr; // one of m_cellsUsed
    Direction m_oldDirection = Direction::None;
    bool m_updating = false;
};

} // namespace eng
