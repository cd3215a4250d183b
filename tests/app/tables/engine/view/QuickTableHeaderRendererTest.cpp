/*
 * Exercises the header of a QuickTable: its handles, sorting clicks, column moves, titles,
 * right-click menu and drawing. The fixture lays out three columns and draws the header once,
 * since drawing produces the rectangles that mouse handling works on. Tests then send press, drag
 * and release events straight to the renderer and read the outcome from its fields, the table's
 * visible columns and the sort descriptor. After a test changes widths, titles or sort state it
 * has to draw again before it relies on the geometry or the arrow.
 */
#include "../../TableTestSupport.h"

#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "tables/engine/view/QuickTableHeaderRenderer.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "tables/filters/ColumnItemFilter.h"
#include "tables/filters/FilteringModel.h"

#include <QAction>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

// Three columns a (100), b (100) and c (200, a value-list filter) over any rows.
class HeaderAdapter : public QuickTableAdapter {
public:
    explicit HeaderAdapter(bool withColumns = true) : withColumns_(withColumns) {}
    // The widths add up to the 400 points the fixture gives the table, so the boundaries fall at
    // 100 and 200. The x positions in the tests depend on these numbers.
    void createColumns() override {
        if (!withColumns_) {
            return;
        }
        columnsDictionary.append(std::make_shared<ColumnItem>("a", "Alpha", 100));
        columnsDictionary.append(std::make_shared<ColumnItem>("b", "Beta", 100));
        auto c = std::make_shared<ColumnItem>("c", "Gamma", 200);
        c->filterType = ColumnFilterType::value;
        // A constant value lets the filter work on rows that hold no record.
        c->stringValue = [](const RowItem&) { return std::optional<std::string>("x"); };
        columnsDictionary.append(c);
    }

private:
    bool withColumns_;
};

class MenuDelegate : public QuickTableDelegate {
public:
    // Counts the announcements, one for each time the header menu is about to open.
    void quickTableWillShowHeaderMenu(QuickTable& /*table*/) override { ++menus; }
    int menus = 0;
};

class QuickTableHeaderRendererTest : public ::testing::Test {
protected:
    // The adapter needs its columns before the table takes it, and the table needs its size before
    // the layout. The closing draw leaves rectangles ready for the first press.
    void SetUp() override {
        adapter->setUp(false);
        table.setAdapter(adapter);
        table.setDelegate(delegate);
        table.resize(400, 200);
        drawHeader();
    }
    // Some tests end with the header menu open; hiding it keeps a popup from outliving its test.
    void TearDown() override { table.headerMenu()->hide(); }

    // The picture itself is thrown away; the call is made for the layout and the rectangles that
    // drawing stores. The painter is declared after the image, so it ends before the image is
    // destroyed.
    void drawHeader() {
        table.layoutColumns();
        QImage image(table.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        header().draw(painter);
    }
    QuickTableHeaderRenderer& header() { return table.headerRenderer(); }
    // The default y of 11 is the middle of the 22-point header.
    static ChartMouseEvent at(double x, double y = 11) {
        ChartMouseEvent event;
        event.location = QPointF(x, y);
        return event;
    }
    // The renderer writes its answers into the event, so each helper needs a named one. Only the
    // return value is passed on; a test that wants needRedraw builds its event itself.
    bool down(double x) {
        auto event = at(x);
        return header().processMouseDown(event);
    }
    bool drag(double x) {
        auto event = at(x);
        return header().processMouseDragged(event);
    }
    bool up(double x) {
        auto event = at(x);
        return header().processMouseUp(event);
    }
    // Identifiers from left to right as shown, which is how the move test sees a reorder.
    std::vector<std::string> order() const {
        std::vector<std::string> ids;
        for (const auto& visible : table.visibleColumns()) {
            ids.push_back(visible.column->identifier);
        }
        return ids;
    }
    // Returns the live column shared with the table, so writing to it changes what the next
    // drawHeader() lays out.
    std::shared_ptr<ColumnItem> column(const std::string& id) const {
        return adapter->columnsDictionary.column(id);
    }

    QApplication& application = test::tablesApplication();
    test::LightPalette palette;
    std::shared_ptr<HeaderAdapter> adapter = std::make_shared<HeaderAdapter>();
    std::shared_ptr<MenuDelegate> delegate = std::make_shared<MenuDelegate>();
    // Declared last, so the table is destroyed before the application, palette, adapter and
    // delegate it was set up with.
    QuickTable table;
};

TEST(QuickTableHeaderNoColumnsTest, DrawsTheBackgroundAndItsLinesAndStillOpensTheMenu) {
    test::tablesApplication();
    auto adapter = std::make_shared<HeaderAdapter>(false);
    adapter->setUp(false);
    QuickTable table;
    table.setAdapter(adapter);
    table.headerBackgroundColor = KXColor(QColor(10, 20, 30));
    table.gridColor = KXColor(QColor(200, 0, 0));
    table.resize(300, 100);
    const QImage picture = table.grab().toImage();
    auto& header = table.headerRenderer();
    EXPECT_TRUE(header.rects.empty());
    EXPECT_TRUE(header.draggingRects.empty());
    // The header has a grid line at its top, y = 0, and one at its bottom, y = 21. The loop below
    // samples y = 11, between the two, where only background may show.
    EXPECT_EQ(picture.pixelColor(150, 0), QColor(200, 0, 0));
    EXPECT_EQ(picture.pixelColor(150, 21), QColor(200, 0, 0));
    for (int x = 0; x < 300; x += 7) {
        EXPECT_EQ(picture.pixelColor(x, 11), QColor(10, 20, 30)) << x;
    }
    ChartMouseEvent event;
    event.location = QPointF(150, 11);
    EXPECT_TRUE(header.processRightMouseDown(event));
    EXPECT_TRUE(table.headerMenu()->isVisible());
    table.headerMenu()->hide();
}

TEST_F(QuickTableHeaderRendererTest, BoundariesResizeAndNeverMoveOrSort) {
    // Three columns give two handles, at 100 and 200; the outer edges have none.
    ASSERT_EQ(header().draggingRects.size(), 2U);
    // No handle at the first column's left edge: a press there arms a move.
    EXPECT_TRUE(down(1));
    EXPECT_FALSE(header().firstDraggingColumn);
    EXPECT_EQ(header().movingColumnIndex, 0);
    up(1);

    const auto before = table.sortDescriptor();
    // The handle reaches about two points to either side of the boundary at 100. A press there
    // picks the columns on both sides and leaves the move index at -1, so resizing and moving
    // exclude each other.
    for (const double x : {98.0, 100.0, 101.9}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(down(x));
        EXPECT_EQ(header().firstDraggingColumn, column("a"));
        EXPECT_EQ(header().secondDraggingColumn, column("b"));
        EXPECT_EQ(header().movingColumnIndex, -1);
        EXPECT_FALSE(up(x));
        EXPECT_EQ(table.sortDescriptor(), before);
    }
    // Resizing may be refused; the handles still give their cursor.
    table.allowResizeColumns = false;
    // The press is still taken although nothing is armed, so it does not turn into a move of the
    // column.
    EXPECT_TRUE(down(100));
    EXPECT_FALSE(header().firstDraggingColumn);
    EXPECT_EQ(header().cursorRects().size(), 2U);
}

TEST_F(QuickTableHeaderRendererTest, ADragPastTheMinimumStopsThereAndMovesNoOtherColumn) {
    struct Case {
        double to;
        double a;
        double b;
    };
    // The two widths always sum to 200 and neither goes below 30. Dragging to 10 would leave a 10
    // wide, so it stops at 30 and b gets 170; dragging to 190 would leave b 10, so b stops at 30
    // and a gets 170.
    const Case cases[] = {{130, 130, 70}, {10, 30, 170}, {190, 170, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        // The previous case left other widths behind. Resetting and redrawing puts the handle back
        // at 100, where the press below expects it.
        column("a")->width = 100;
        column("b")->width = 100;
        drawHeader();
        ASSERT_TRUE(down(100));
        auto event = at(c.to);
        // The return value is false even though the widths changed; the request to repaint travels
        // in the event instead.
        EXPECT_FALSE(header().processMouseDragged(event));
        EXPECT_TRUE(event.needRedraw);
        const auto& shown = table.visibleColumns();
        EXPECT_DOUBLE_EQ(shown[0].width, c.a);
        EXPECT_DOUBLE_EQ(shown[1].width, c.b);
        // c keeps its place and width, because the drag only shifts room between a and b.
        EXPECT_DOUBLE_EQ(shown[2].x, 200);
        EXPECT_DOUBLE_EQ(shown[2].width, 200);
        up(c.to);
    }
}

TEST_F(QuickTableHeaderRendererTest, ClicksSortDescendingFirstAndEachColumnKeepsItsDirection) {
    struct Step {
        double x;
        std::string key;
        bool ascending;
    };
    // A, B, A: A's second click flips A from where A left it.
    const Step steps[] = {{50, "a", false}, {150, "b", false}, {50, "a", true}};
    // Each column starts out ascending and a sorting click flips its own flag: a goes to false, b
    // goes to false, then a goes back to true, unaffected by the click on b.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        EXPECT_TRUE(down(step.x));
        EXPECT_TRUE(up(step.x));
        EXPECT_EQ(table.sortDescriptor().key, step.key);
        EXPECT_EQ(table.sortDescriptor().ascending, step.ascending);
    }
    // The arrow is chosen while drawing, so the new sort shows in arrowImg only after this.
    drawHeader();
    ASSERT_TRUE(header().arrowImg.has_value());
    EXPECT_EQ(header().arrowImg->size(), header().arrowUpImage.size());
}

TEST_F(QuickTableHeaderRendererTest, SwitchesRefuseMovesSortsAndArrows) {
    table.allowResortColumns = false;
    EXPECT_FALSE(down(50));
    EXPECT_EQ(header().movingColumnIndex, -1);
    EXPECT_FALSE(header().allowDraggingImg);

    table.allowResortColumns = true;
    table.allowHeaderSelection = false;
    // The press is still accepted, since it may begin a move; it is the release that declines to
    // sort.
    EXPECT_TRUE(down(50));
    EXPECT_FALSE(up(50));
    EXPECT_TRUE(table.sortDescriptor().key.empty());

    table.allowHeaderSelection = true;
    column("a")->allowSorting = false;
    EXPECT_TRUE(down(50));
    EXPECT_FALSE(up(50));
    EXPECT_TRUE(table.sortDescriptor().key.empty());
    // A refused click must not flip the stored direction either, or the next permitted sort would
    // start the wrong way round.
    EXPECT_TRUE(column("a")->ascending);
    // Sorted by it anyway (a saved state), the column shows no arrow.
    table.setSortDescriptor({"a", true});
    drawHeader();
    EXPECT_FALSE(header().arrowImg.has_value());
}

TEST_F(QuickTableHeaderRendererTest, TitlesAreInsetCentredAndCutWithAnEllipsis) {
    column("b")->title = std::string(60, 'W');
    drawHeader();
    const auto& titles = header().titleRects;
    ASSERT_EQ(titles.size(), 3U);
    // No arrow, no filter mark: the cell less 6 points at the right and 3 of inset each side.
    EXPECT_DOUBLE_EQ(titles[0].left(), 3);
    // The 100-point cell gives 100 - 6 - 6 = 88. The same sum places b's title from 103 to 191.
    EXPECT_DOUBLE_EQ(titles[0].width(), 100 - 6 - 6);
    EXPECT_DOUBLE_EQ(titles[1].left(), 103);
    const QFontMetricsF metrics(table.headerFont);
    EXPECT_LT(
        metrics.horizontalAdvance(metrics.elidedText(QString(60, 'W'), Qt::ElideRight, titles[1].width())),
        titles[1].width() + 0.5);
    // Drawn, the long title leaves the room right of its rectangle empty.
    table.headerTextColor = KXColor(QColor(0, 0, 0));
    table.headerBackgroundColor = KXColor(QColor(255, 255, 255));
    const QImage picture = table.grab().toImage();
    // Scans x from 192 to 198, between the end of the title and the cell's edge, and y from 2 to
    // 19, clear of the header's lines.
    for (int x = static_cast<int>(titles[1].right()) + 1; x < 199; ++x) {
        for (int y = 2; y < 20; ++y) {
            ASSERT_EQ(picture.pixelColor(x, y), QColor(255, 255, 255)) << x << "," << y;
        }
    }
}

TEST_F(QuickTableHeaderRendererTest, AColumnMovesOnlyWhenItsCentreIsStrictlyInsideAnother) {
    // Pressed at a's centre: the followed point is the pointer itself.
    ASSERT_TRUE(down(50));
    // 100 is the shared edge of a and b, which does not count as inside b; one point further does,
    // and the two swap.
    drag(100);
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "b", "c"}));
    // The dragged picture already shows before any column has changed place.
    EXPECT_TRUE(header().showDraggingImg);
    drag(101);
    EXPECT_EQ(order(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(header().movingColumnIndex, 1);
    // The finished move never sorts.
    EXPECT_FALSE(up(101));
    EXPECT_TRUE(table.sortDescriptor().key.empty());
    // The release also clears the location the row renderer keeps during a drag.
    EXPECT_FALSE(table.renderer().draggingLocation.has_value());
}

TEST_F(QuickTableHeaderRendererTest, TheFilterItemFollowsRowsFilterAndAlwaysFilter) {
    adapter->setupFilters();
    struct Case {
        double x;
        bool rows;
        bool always;
        bool visible;
        bool enabled;
    };
    // The item is enabled when there are rows to filter or when filtering is always allowed, so
    // only the first case disables it. The last case's enabled value is not read, as the item is
    // hidden there.
    const Case cases[] = {
        {250, false, false, true, false},
        {250, false, true, true, true},
        {250, true, false, true, true},
        // A column without a filter hides the item.
        {50, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        std::vector<RowItemPtr> rows;
        if (c.rows) {
            rows.push_back(RowItem::make(&adapter->columnsDictionary));
        }
        // Sets the rows directly, without a table reload, because the header only needs to know
        // whether there are any.
        adapter->arrayRowItems = rows;
        table.alwaysFilterColumns = c.always;
        drawHeader();
        auto event = at(c.x);
        EXPECT_TRUE(header().processRightMouseDown(event));
        EXPECT_EQ(table.filteringMenu()->isVisible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(table.filteringMenu()->isEnabled(), c.enabled);
            EXPECT_NE(table.filteringMenu()->menu(), nullptr);
        }
        table.headerMenu()->hide();
    }
    // Each of the four right clicks is announced, including the one on the column without a
    // filter.
    EXPECT_EQ(delegate->menus, 4);
    // Outside the header: not the header's.
    auto below = at(50, 60);
    EXPECT_FALSE(header().processRightMouseDown(below));
}

TEST_F(QuickTableHeaderRendererTest, PictureOfSortArrowFilterMarkAndADraggedColumn) {
    column("c")->filterState = ColumnItemFilterState::active;
    table.setSortDescriptor({"b", false});
    std::vector<RowItemPtr> rows;
    for (int at = 0; at < 6; ++at) {
        rows.push_back(RowItem::make(&adapter->columnsDictionary));
    }
    table.setRows(rows, false);
    test::drainMainQueue();
    (void)table.grab();
    EXPECT_FALSE(header().filterImageRect.isEmpty());
    ASSERT_TRUE(down(150));
    // b is held at its centre, so 175 moves that centre 25 points right but not past its own edge
    // at 200. The picture catches a drag in progress with the order unchanged.
    drag(175);
    const QImage picture = table.grab().toImage();
    picture.save(
        QString::fromStdString((test::tablesArtefactFolder() / "header-sort-filter-drag.png").string()));
    up(175);
    EXPECT_FALSE(picture.isNull());
}

} // namespace
} // namespace quantelo
