/*
 * Drives a table view and a plain scroll view through simulated frames and touches, then checks
 * offsets, cells and callbacks. The table fixture uses one object as both data source and
 * delegate, so the rows requested and the events reported end up in the same counters. It builds
 * the table, attaches it to a running scene and reloads it before each table test. The scroll view
 * tests start from the bare scene fixture and set up their own view.
 */
#include "engine/scene/TableView.h"

#include "SceneFixture.h"

#include <algorithm>

using namespace eng;
using scenetest::RecordingRenderer;
using scenetest::SceneFixture;

namespace {

// Twenty rows of 30 points; records what the table asks for.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    Size cellSizeForTable(TableView*) override { return Size(100, 30); }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) override
    {
        asked.push_back(idx);
        // The queue is tried first and a cell is made only when it is empty, so created counts
        // real allocations and stays far below the number of rows shown over time.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
        }
        return cell;
    }
    unsigned numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell*) override { ++highlights; }
    void tableCellUnhighlight(TableView*, TableViewCell*) override { ++unhighlights; }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    unsigned count = 20;
    std::vector<unsigned> asked, touched;
    int created = 0, highlights = 0, unhighlights = 0, scrolls = 0;
};

class TableViewTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        scene = runScene();
        table = TableView::create(&rows, Size(100, 100));
        table->setDelegate(&rows);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
        table->setPosition(200, 300);
        scene->addChild(table);
        // Forgets requests made during setup, so asked holds just those of the reload below.
        rows.asked.clear();
        table->reloadData();
    }
    std::vector<unsigned> shown() const
    {
        std::vector<unsigned> out;
        for (unsigned i = 0; i < rows.count; ++i)
            if (table->cellAtIndex(i))
                out.push_back(i);
        return out;
    }
    Rows rows;
    Scene* scene = nullptr;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, AsksOnlyForTheVisibleCellsTopDown)
{
    EXPECT_EQ(rows.asked, (std::vector<unsigned>{0, 1, 2, 3}));
    EXPECT_EQ(table->getContentSize(), Size(100, 600));
    // Row 0 at the top of the view: the container starts scrolled to its top.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -500));
    // Positions count up from the bottom of the 600-point content: row 0 sits at 600 - 30 = 570,
    // row 3 at 600 - 4 * 30 = 480.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 570));
    EXPECT_EQ(table->cellAtIndex(3)->getPosition(), Vec2(0, 480));
}

TEST_F(TableViewTest, ScrollingReusesCellsThatLeftTheView)
{
    rows.asked.clear();
    // The view now covers 95 to 195 points from the top. Row 3 spans 90 to 120 and is still on
    // screen, so it is kept and only rows 4 to 6 are requested.
    table->setContentOffset(Vec2(0, -500 + 95)); // rows 3..6 show
    EXPECT_EQ(shown(), (std::vector<unsigned>{3, 4, 5, 6}));
    EXPECT_EQ(rows.asked, (std::vector<unsigned>{4, 5, 6}));
    // Thirteen steps of 30 take the offset from -405 to -15, passing through the list gradually so
    // that cells leave and return to use many times.
    for (int step = 0; step < 13; ++step)
        table->setContentOffset(table->getContentOffset() + Vec2(0, 30));
    table->setContentOffset(Vec2(0, 0)); // the bottom of the list

    EXPECT_EQ(shown(), (std::vector<unsigned>{16, 17, 18, 19}));
    EXPECT_LE(rows.created, 6); // four on screen and a few in the queue
    EXPECT_GT(rows.scrolls, 0);

    rows.count = 2;
    rows.asked.clear();
    table->reloadData();
    EXPECT_EQ(rows.asked, (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(table->getShownCellCount(), 2u);
}

TEST_F(TableViewTest, TapOnACellReportsItButADragDoesNot)
{
    // Row 1 is 30..60 points below the view's top edge at y = 400.
    const Vec2 row1(250, 400 - 45);
    tap(row1);
    EXPECT_EQ(rows.touched, (std::vector<unsigned>{1}));
    EXPECT_EQ(rows.highlights, 1);
    EXPECT_EQ(rows.unhighlights, 1);

    // The press highlights row 1 again. The 20-point move cancels it, so unhighlights rises to 2
    // while touched keeps the single entry from the tap.
    touchDown(row1);
    frame();
    touchMove(row1 + Vec2(0, 20));
    frame();
    touchUp(row1 + Vec2(0, 20));
    frame();
    EXPECT_EQ(rows.touched.size(), 1u);
    EXPECT_EQ(rows.unhighlights, 2);
}

TEST_F(TableViewTest, DrawIsClippedToTheView)
{
    RecordingRenderer r;
    scene->visit(r, AffineTransform::Identity, true);
    ASSERT_EQ(r.clips.size(), 1u);
    EXPECT_EQ(r.clips[0], Rect(200, 300, 100, 100));
    EXPECT_EQ(r.pops, 1);
}

TEST_F(SceneFixture, DraggedScrollViewGlidesAndBouncesBackInside)
{
    Scene* scene = runScene();
    ScrollView* view = ScrollView::create(Size(100, 100));
    view->setDirection(ScrollView::Direction::Vertical);
    // Content of 300 in a view of 100 allows offsets from -200 (top) to 0 (bottom).
    view->setContentSize(Size(100, 300));
    view->setContentOffset(Vec2(0, -200));
    scene->addChild(view);
    frame();
    // Pull the top of the content down past its limit.
    touchDown(Vec2(50, 50));
    frame();
    for (int i = 1; i <= 5; ++i) {
        touchMove(Vec2(50 - 10.0f * i, 50 - 10.0f * i));
        frame();
    }
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(view->getContentOffset().x, 0); // vertical only
    EXPECT_LT(view->getContentOffset().y, -200);
    touchUp(Vec2(0, 0));
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_FALSE(view->isScrolling());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));

    view->setBounceable(false);
    // With bouncing off, an offset past the limit of 0 is clamped at once.
    view->setContentOffset(Vec2(0, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

} // namespace

namespace {

class ScrollCounter : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    int scrolls = 0, zooms = 0;
};

TEST_F(SceneFixture, AnimatedOffsetArrivesAfterTheBounceTime)
{
    Scene* scene = runScene();
    ScrollCounter counter;
    ScrollView* view = ScrollView::create(Size(100, 100));
    view->setContentSize(Size(400, 400));
    view->setDelegate(&counter);
    scene->addChild(view);
    frame();
    // The animation advances only in frame(); four frames of 0.05 add up to 0.2 seconds, by which
    // time it must have landed exactly on the target.
    view->setContentOffset(Vec2(-300, -120), true);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)); // nothing moves before the next frame
    frame(0.05f);
    const Vec2 mid = view->getContentOffset();
    EXPECT_LT(mid.x, 0);
    EXPECT_GT(mid.x, -300);
    frame(0.05f);
    frame(0.05f);
    frame(0.05f);
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, -120));
    EXPECT_FALSE(view->isScrolling());
    EXPECT_GE(counter.scrolls, 3);

    view->setMinScale(0.5f);
    view->setMaxScale(2);
    view->setZoomScale(2);
    EXPECT_EQ(counter.zooms, 1);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2);
}

} // namespace
