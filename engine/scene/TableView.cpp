/*
 * Shows a long list with few cells by keeping nodes only for the visible index range.
 * updateCellPositions stores the running sum of cell sizes, updateContentSize sizes the container
 * from it, and scrolled() turns the scroll offset into a first and last index, recycles cells
 * outside that range and requests the absent ones. Shown cells sit in m_cellsUsed with their
 * indices mirrored in m_indices, so the two must change together; recycled cells wait in
 * m_cellsFreed. m_updating stops scrolled() from re-entering itself.
 */
#include "engine/scene/TableView.h"

#include "engine/core/Touch.h"

#include <algorithm>

namespace eng {

TableViewCell* TableViewCell::create()
{
    return createAutoreleased<TableViewCell>();
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container)
{
    auto* t = createAutoreleased<TableView>();
    if (!t)
        return nullptr;
    t->setDataSource(dataSource);
    if (!t->initWithViewSize(viewSize, container))
        return nullptr;
    // Shows its first cells at once, as callers that never reload expect.
    if (dataSource)
        t->reloadData();
    return t;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!ScrollView::initWithViewSize(viewSize, container))
        return false;
    setDirection(Direction::Vertical);
    // None differs from the direction just set, so the first updateContentSize moves the container
    // to its starting offset.
    m_oldDirection = Direction::None;
    m_fillOrder = VerticalFillOrder::BottomUp;
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order)
{
    if (m_fillOrder != order) {
        m_fillOrder = order;
        // With no cells shown there is nothing to move, since placeCell reads the fill order when
        // it positions a cell.
        if (!m_cellsUsed.empty())
            reloadData();
    }
}

unsigned TableView::cellCount() const
{
    return m_dataSource ? m_dataSource->numberOfCellsInTableView(const_cast<TableView*>(this)) : 0;
}

void TableView::updateCellPositions()
{
    const unsigned n = cellCount();
    // One entry more than there are cells, so entry i + 1 minus entry i is the size of cell i.
    // Sizes 40, 60 and 50 give 0, 40, 100, 150, and the last entry is the total extent.
    m_cellPositions.assign(std::size_t(n) + 1, 0.0f);
    float pos = 0;
    for (unsigned i = 0; i < n; ++i) {
        m_cellPositions[i] = pos;
        const Size s = m_dataSource->tableCellSizeForIndex(this, i);
        pos += m_direction == Direction::Horizontal ? s.width : s.height;
    }
    m_cellPositions[n] = pos;
}

void TableView::updateContentSize()
{
    const float extent = m_cellPositions.empty() ? 0 : m_cellPositions.back();
    const Size size =
        m_direction == Direction::Horizontal ? Size(extent, m_viewSize.height) : Size(m_viewSize.width, extent);
    // The resize may move the container; the cells follow once the offset is final.
    const bool wasUpdating = m_updating;
    // The old value is put back afterwards instead of false, because this can run inside
    // scrolled() when a data source reloads the table while building a cell.
    m_updating = true;
    ScrollView::setContentSize(size);
    m_updating = wasUpdating;
    // reloadData resets m_oldDirection and so returns to the starting offset; inserting or
    // removing a cell leaves it alone, and the container is not sent back to the start.
    if (m_oldDirection != m_direction) {
        // A new table starts at its first cell.
        if (m_direction == Direction::Horizontal)
            moveContainerTo(Vec2::Zero);
        else
            moveContainerTo(Vec2(0, minContainerOffset().y));
        m_oldDirection = m_direction;
    }
}

Vec2 TableView::offsetFromIndex(unsigned idx) const
{
    if (idx + 1 >= m_cellPositions.size())
        return Vec2::Zero;
    const float start = m_cellPositions[idx];
    if (m_direction == Direction::Horizontal)
        return {start, 0};
    Vec2 offset(0, start);
    // Top-down order measures from the container's upper edge, but a cell is positioned by its
    // lower left corner, so its size is subtracted too. With starts 0, 40, 100 and total 150, cell
    // 1 lands at 150 - 40 - 60 = 50.
    if (m_fillOrder == VerticalFillOrder::TopDown) {
        const float size = m_cellPositions[idx + 1] - m_cellPositions[idx];
        offset.y = m_container->getContentSize().height - offset.y - size;
    }
    return offset;
}

unsigned TableView::rawIndexFromOffset(Vec2 offset) const
{
    if (m_cellPositions.size() < 2)
        return TableViewCell::kInvalidIndex;
    const float search = m_direction == Direction::Horizontal ? offset.x : offset.y;
    const float total = m_cellPositions.back();
    // A point exactly on the total still counts and falls to the last cell.
    if (search < 0 || search > total)
        return TableViewCell::kInvalidIndex;
    // The last cell whose start is at or before the point.
    auto it = std::upper_bound(m_cellPositions.begin(), m_cellPositions.end() - 1, search);
    if (it == m_cellPositions.begin())
        return TableViewCell::kInvalidIndex;
    // The search leaves out the total, so the result cannot pass the last cell. With starts 0, 40,
    // 100, a point at 40 stops at entry 2 and yields cell 1.
    return static_cast<unsigned>(it - m_cellPositions.begin() - 1);
}

unsigned TableView::indexFromOffset(Vec2 offset) const
{
    // Only the point is mirrored, with no cell size involved, unlike offsetFromIndex. In a
    // container 150 high, y = 120 becomes 30 in the running sum.
    if (m_direction != Direction::Horizontal && m_fillOrder == VerticalFillOrder::TopDown)
        offset.y = m_container->getContentSize().height - offset.y;
    return rawIndexFromOffset(offset);
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const
{
    // The index set answers for cells that are not shown without walking the list.
    if (!m_indices.count(idx))
        return nullptr;
    for (TableViewCell* c : m_cellsUsed)
        if (c->getIdx() == idx)
            return c;
    return nullptr;
}

TableViewCell* TableView::dequeueCell()
{
    if (m_cellsFreed.empty())
        return nullptr;
    TableViewCell* cell = m_cellsFreed.front();
    // The queue may hold the last reference, so the cell is retained before it is erased and the
    // autorelease balances that. The cell still has its old children, which the data source is
    // expected to refill or replace.
    cell->retain();
    m_cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::dequeueEmptyCell()
{
    if (TableViewCell* cell = dequeueCell()) {
        cell->removeAllChildrenWithCleanup(true);
        return cell;
    }
    return TableViewCell::create();
}

void TableView::moveCellOutOfSight(TableViewCell* cell)
{
    // Keeps the cell alive while it passes between the lists and leaves the container. The
    // delegate is told first, while the cell still has its index and parent.
    RefPtr<TableViewCell> keep(cell);
    if (m_tableDelegate)
        m_tableDelegate->tableCellWillRecycle(this, cell);
    if (cell == m_touchedCell)
        m_touchedCell = nullptr;
    m_cellsFreed.pushBack(cell);
    // Must come before reset(), which by default overwrites the index that is needed here.
    m_indices.erase(cell->getIdx());
    m_cellsUsed.eraseObject(cell);
    cell->reset();
    if (cell->getParent() == m_container.get())
        m_container->removeChild(cell, true);
}

void TableView::placeCell(unsigned idx, TableViewCell* cell)
{
    cell->setAnchorPoint(Vec2::Zero);
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
    if (cell->getParent() != m_container.get()) {
        if (cell->getParent())
            cell->removeFromParentAndCleanup(false);
        m_container->addChild(cell);
    }
    // A data source may return a cell that is still queued; it must not be in the queue and shown
    // at once. It is already a child of the container at this point.
    m_cellsFreed.eraseObject(cell);
    if (!m_cellsUsed.contains(cell)) {
        // Keeps the list sorted by index: with 2 and 4 shown, cell 3 goes in at position 1.
        std::size_t at = 0;
        while (at < m_cellsUsed.size() && m_cellsUsed[at]->getIdx() < idx)
            ++at;
        m_cellsUsed.insert(at, cell);
    }
    m_indices.insert(idx);
}

void TableView::updateCellAtIndex(unsigned idx)
{
    if (!m_dataSource || idx >= cellCount())
        return;
    // The old cell is queued before the data source is asked, so it can be dequeued and refilled
    // for the same index.
    if (TableViewCell* old = cellAtIndex(idx))
        moveCellOutOfSight(old);
    TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
    // If the data source returns none, the index stays out of m_indices and the next scrolled()
    // that covers it asks again.
    if (cell)
        placeCell(idx, cell);
}

void TableView::insertCellAtIndex(unsigned idx)
{
    if (!m_dataSource)
        return;
    // The data source must already include the new item, because this count and the positions
    // below are read from it.
    const unsigned n = cellCount();
    if (n == 0 || idx >= n)
        return;
    // Cells from idx on move one place along.
    for (std::size_t i = m_cellsUsed.size(); i-- > 0;) {
        TableViewCell* c = m_cellsUsed[i];
        if (c->getIdx() >= idx) {
            m_indices.erase(c->getIdx());
            c->setIdx(c->getIdx() + 1);
        }
    }
    // Indices are added back only after the shift is finished. With 2, 3 and 4 shown, an insertion
    // at 3 leaves 2, 4 and 5, and the new cell fills the gap.
    for (TableViewCell* c : m_cellsUsed)
        m_indices.insert(c->getIdx());
    updateCellPositions();
    updateContentSize();
    // In top-down order a change in container height moves even the cells whose index stayed the
    // same.
    for (TableViewCell* c : m_cellsUsed)
        c->setPosition(offsetFromIndex(c->getIdx()));
    TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
    if (cell)
        placeCell(idx, cell);
    // The new cell was built whether or not it is in view; this pass recycles it if it is outside,
    // along with cells pushed out of sight.
    scrolled();
}

void TableView::removeCellAtIndex(unsigned idx)
{
    if (!m_dataSource)
        return;
    // The data source must already have dropped the item, since positions are recomputed from its
    // new count. With 2, 3 and 4 shown, removing 3 recycles that cell and turns 4 into 3.
    if (TableViewCell* cell = cellAtIndex(idx))
        moveCellOutOfSight(cell);
    for (TableViewCell* c : m_cellsUsed)
        if (c->getIdx() > idx)
            c->setIdx(c->getIdx() - 1);
    m_indices.clear();
    for (TableViewCell* c : m_cellsUsed)
        m_indices.insert(c->getIdx());
    updateCellPositions();
    updateContentSize();
    for (TableViewCell* c : m_cellsUsed)
        c->setPosition(offsetFromIndex(c->getIdx()));
    scrolled();
}

void TableView::reloadData()
{
    m_oldDirection = Direction::None;
    m_touchedCell = nullptr;
    // Each call takes its cell out of m_cellsUsed, which is what ends the loop. The cells go to
    // the reuse queue, so the rebuild can dequeue them.
    while (!m_cellsUsed.empty())
        moveCellOutOfSight(m_cellsUsed.back());
    m_indices.clear();
    updateCellPositions();
    updateContentSize();
    if (cellCount() > 0)
        scrolled();
}

void TableView::scrolled()
{
    // Building cells may move nothing, but a data source that scrolls from
    // inside tableCellAtIndex must not recurse.
    if (m_updating || !m_container)
        return;
    m_updating = true;
    // The cells as counted by the last reload.
    const unsigned n = m_cellPositions.empty() ? 0 : static_cast<unsigned>(m_cellPositions.size() - 1);
    if (n > 0) {
        const float scale = getZoomScale();
        // The visible span of the container, in its own points.
        Vec2 lo = -getContentOffset() / scale;
        // With offset y -50 and a view 100 high, the span is 50 to 150 at scale 1 and 25 to 75 at
        // scale 2.
        Vec2 hi = lo + Vec2(m_viewSize.width, m_viewSize.height) / scale;
        if (m_direction != Direction::Horizontal && m_fillOrder == VerticalFillOrder::TopDown) {
            const float h = m_container->getContentSize().height;
            // Mirroring swaps the ends: in a container 150 high, 50 to 150 becomes 0 to 100 in the
            // running sum.
            const float a = h - hi.y, b = h - lo.y;
            lo.y = a;
            hi.y = b;
        }
        const float total = m_cellPositions.back();
        // The container can be pulled past its ends, so the span is cut to the range the cells
        // cover. If nothing is left, every shown cell is recycled.
        const float from = std::max(0.0f, m_direction == Direction::Horizontal ? lo.x : lo.y);
        const float to = std::min(total, m_direction == Direction::Horizontal ? hi.x : hi.y);
        unsigned first = 0, last = 0;
        const bool any = from < to;
        if (any) {
            // A cell that ends exactly where the span starts is not shown: with starts 0, 40, 100,
            // a span from 40 begins at cell 1.
            auto firstIt = std::upper_bound(m_cellPositions.begin(), m_cellPositions.begin() + n, from);
            first = static_cast<unsigned>(std::max<std::ptrdiff_t>(0, firstIt - m_cellPositions.begin() - 1));
            // The last cell that starts before the end of the span.
            auto lastIt = std::lower_bound(m_cellPositions.begin(), m_cellPositions.begin() + n, to);
            // A cell starting exactly at the end of the span is left out, so a span ending at 100
            // stops at cell 1.
            last = static_cast<unsigned>(std::max<std::ptrdiff_t>(0, lastIt - m_cellPositions.begin() - 1));
            last = std::min(std::max(last, first), n - 1);
        }
        for (std::size_t i = m_cellsUsed.size(); i-- > 0;) {
            // The recycle callback may shrink the list further, so the position is checked again
            // on each step. Going backwards keeps the lower positions valid when an entry is
            // removed.
            if (i >= m_cellsUsed.size())
                continue;
            TableViewCell* c = m_cellsUsed[i];
            if (!any || c->getIdx() < first || c->getIdx() > last || c->getIdx() >= n)
                moveCellOutOfSight(c);
        }
        if (any)
            for (unsigned i = first; i <= last; ++i)
                if (!m_indices.count(i))
                    updateCellAtIndex(i);
    }
    // Cleared before the base class runs, so a scroll set off from there refreshes the cells
    // again.
    m_updating = false;
    ScrollView::scrolled();
}

bool TableView::ccTouchBegan(Touch* touch, Event* event)
{
    if (!isVisible())
        return false;
    const bool claimed = ScrollView::ccTouchBegan(touch, event);
    if (claimed) {
        // Cells are looked up in container space, which already accounts for scrolling and zoom. A
        // touch on empty space can still scroll but highlights nothing.
        const Vec2 point = m_container->convertTouchToNodeSpace(touch);
        const unsigned idx = indexFromOffset(point);
        TableViewCell* cell = idx == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(idx);
        if (cell) {
            m_touchedCell = cell;
            if (m_tableDelegate)
                m_tableDelegate->tableCellHighlight(this, cell);
        }
    }
    return claimed;
}

void TableView::ccTouchMoved(Touch* touch, Event* event)
{
    ScrollView::ccTouchMoved(touch, event);
    // The base class has to handle the move first, since it decides whether the touch has become a
    // drag. From then on the release cannot count as a tap.
    if (m_touchedCell && isTouchMoved()) {
        TableViewCell* cell = m_touchedCell;
        m_touchedCell = nullptr;
        if (m_tableDelegate)
            m_tableDelegate->tableCellUnhighlight(this, cell);
    }
}

void TableView::ccTouchEnded(Touch* touch, Event* event)
{
    if (m_touchedCell && touch->getID() == m_touchId) {
        RefPtr<TableView> keep(this); // the delegate may remove the table
        RefPtr<TableViewCell> cell(m_touchedCell);
        // Cleared before the callbacks, while the local reference keeps the cell alive even if one
        // of them reloads the table.
        m_touchedCell = nullptr;
        // A release inside the view is a tap on the cell the touch began on
        // (drags have cleared it by now).
        if (m_tableDelegate) {
            m_tableDelegate->tableCellUnhighlight(this, cell.get());
            if (getViewRect().containsPoint(touch->getLocation()))
                m_tableDelegate->tableCellTouched(this, cell.get());
        }
    }
    ScrollView::ccTouchEnded(touch, event);
}

void TableView::ccTouchCancelled(Touch* touch, Event* event)
{
    // A cancelled touch removes the highlight but never reports a tap. Other touches leave the
    // cell alone.
    if (m_touchedCell && touch->getID() == m_touchId) {
        TableViewCell* cell = m_touchedCell;
        m_touchedCell = nullptr;
        if (m_tableDelegate)
            m_tableDelegate->tableCellUnhighlight(this, cell);
    }
    ScrollView::ccTouchCancelled(touch, event);
}

} // namespace eng
