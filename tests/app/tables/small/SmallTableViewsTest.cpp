/*
 * Drives the small table widgets directly and compares what they report and paint. Delegates that
 * record their calls stand between test and view: reloads are counted, and synthetic mouse events
 * sent to the viewport are logged with their row and column. The selection colour is checked
 * twice, first through the static drawing function on a bare image, then through a real table that
 * uses the row view as its item delegate. The tests that build widgets without a palette call
 * tablesApplication() first, because a QWidget needs a QApplication.
 */
#include "../TableTestSupport.h"

#include "tables/small/CustomRowView.h"
#include "tables/small/DoubleCellsCellView.h"
#include "tables/small/ExtTableView.h"
#include "tables/small/SlyTableView.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace quantelo {
namespace {

// Counts reload notifications. It is a QObject as well as a delegate because setSlyDelegate is
// handed the same object in both arguments.
class ReloadDelegate : public QObject, public SlyTableViewDelegate {
public:
    bool slyTableViewValidateProposedFirstResponder(SlyTableView& /*tableView*/, QWidget* /*proposed*/,
                                                    const QEvent* /*event*/) override {
        return true;
    }
    void slyTableViewDidReloadData(SlyTableView& /*tableView*/) override { ++reloads; }
    int reloads = 0;
};

TEST(SlyTableViewTest, EachReloadNotifiesOnce) {
    test::tablesApplication();
    SlyTableView view;
    // This reload runs with no delegate set, so the view has to cope with that. It is not reported
    // afterwards either: the count is 1, not 2, after the next reload.
    view.reloadData();
    ReloadDelegate delegate;
    view.setSlyDelegate(&delegate, &delegate);
    view.reloadData();
    EXPECT_EQ(delegate.reloads, 1);
    view.reloadData();
    EXPECT_EQ(delegate.reloads, 2);
}

// Logs every mouse call as name, row and column in order of arrival, so a single vector comparison
// catches a wrong cell, a wrong order, and a missing or repeated call.
class ClicksDelegate : public QObject, public ExtTableViewDelegate {
public:
    void extTableViewRightMouseDown(ExtTableView& /*view*/, int row, int column) override {
        calls.emplace_back("rightDown", row, column);
    }
    void extTableViewRightMouseUp(ExtTableView& /*view*/, int row, int column) override {
        calls.emplace_back("rightUp", row, column);
    }
    void extTableViewMouseDown(ExtTableView& /*view*/, int row, int column) override {
        calls.emplace_back("down", row, column);
    }
    void extTableViewMouseUp(ExtTableView& /*view*/, int row, int column) override {
        calls.emplace_back("up", row, column);
    }
    // Null until a test sets it, which is the answer that makes the view fall back to its own
    // menu.
    QMenu* extTableViewMenu(ExtTableView& /*view*/, int /*row*/, int /*column*/) override { return menu; }
    std::vector<std::tuple<std::string, int, int>> calls;
    QMenu* menu = nullptr;
};

TEST(ExtTableViewTest, ClicksReachTheDelegateWithRowAndColumnAndStillSelect) {
    test::tablesApplication();
    ExtTableView view;
    view.setRowCount(3);
    view.setColumnCount(2);
    view.resize(300, 300);
    view.show();
    ClicksDelegate delegate;
    view.setExtDelegate(&delegate, &delegate);
    // Five pixels inside cell (1, 1), in the viewport's coordinates, since the events are sent to
    // the viewport and not to the table itself.
    const int rowY = view.rowViewportPosition(1) + 5;
    const int columnX = view.columnViewportPosition(1) + 5;
    const auto send = [&view](QEvent::Type type, Qt::MouseButton button, QPoint at) {
        // Qt takes the button that caused the event and then the buttons still held. A press holds
        // its own button; after a release nothing is held.
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(columnX, rowY));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(columnX, rowY));
    // Below the last row: row -1, and the click still reaches the table.
    const QPoint below(5, view.rowViewportPosition(2) + view.rowHeight(2) + 20);
    send(QEvent::MouseButtonPress, Qt::RightButton, below);
    send(QEvent::MouseButtonRelease, Qt::RightButton, below);
    using Call = std::tuple<std::string, int, int>;
    // The x of 5 lies in column 0, so the clicks below the rows give a real column beside row -1.
    EXPECT_EQ(delegate.calls,
              (std::vector<Call>{{"down", 1, 1}, {"up", 1, 1}, {"rightDown", -1, 0}, {"rightUp", -1, 0}}));
    // The left click moved the current row to 1, and the right click below the last row left it
    // there.
    EXPECT_EQ(view.currentRow(), 1);

    // No menu from the delegate: the table's own; the delegate's when it gives one.
    QMenu own;
    view.setMenu(&own);
    EXPECT_EQ(view.menuForPoint(below), &own);
    QMenu given;
    // The table's own menu is still set here, so this shows that the delegate's menu takes
    // precedence.
    delegate.menu = &given;
    EXPECT_EQ(view.menuForPoint(below), &given);
}

TEST(CustomRowViewTest, ASelectedRowTakesTheSelectedRowColourAndAnotherNone) {
    test::LightPalette palette;
    const QColor selected = Colors::shared().color(ColorEntry::tableRowSelectedColor);
    QImage image(20, 10, QImage::Format_ARGB32);
    for (const bool isSelected : {true, false}) {
        // Without clearing, the colour painted in the selected pass would still be there in the
        // second pass, where nothing should be drawn.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        CustomRowView::drawSelectionInRect(painter, QRectF(0, 0, 20, 10), isSelected);
        // Painting has to be finished before the image's pixels are read.
        painter.end();
        EXPECT_EQ(image.pixelColor(10, 5), isSelected ? selected : QColor(Qt::transparent));
    }

    // As a table's delegate it paints the selected row in that colour.
    QStandardItemModel model(2, 1);
    QTableView table;
    table.setModel(&model);
    // Neither setModel nor setItemDelegate takes ownership, so the model and the row view can live
    // on the stack.
    CustomRowView rows;
    table.setItemDelegate(&rows);
    table.resize(200, 100);
    table.selectRow(0);
    const QImage picture = table.viewport()->grab().toImage();
    const QRect first = table.visualRect(model.index(0, 0));
    const QRect second = table.visualRect(model.index(1, 0));
    // The cells are empty, so no text covers the centre pixel. Comparing rgb() leaves alpha out.
    EXPECT_EQ(picture.pixelColor(first.center()).rgb(), selected.rgb());
    EXPECT_NE(picture.pixelColor(second.center()).rgb(), selected.rgb());
}

TEST(DoubleCellsCellViewTest, HoldsTwoLabelsAndADivider) {
    test::tablesApplication();
    DoubleCellsCellView view;
    ASSERT_NE(view.firstTextField(), nullptr);
    ASSERT_NE(view.secondTextField(), nullptr);
    ASSERT_NE(view.divider(), nullptr);
    // An accessor that handed out the first label twice would pass the null checks above.
    EXPECT_NE(view.firstTextField(), view.secondTextField());
}

} // namespace
} // namespace quantelo
