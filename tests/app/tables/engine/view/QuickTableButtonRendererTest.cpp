/*
 * Draws the clickable parts of table cells, then sends mouse events at the rectangles that drawing
 * recorded and checks the row, the cell and the delegate. Drawing has to come first: it fills
 * cellRects with pressable cells and cellImgRects with images, and the mouse methods look for
 * their targets there. Presses act on the cells, releases on the images, and moves change the
 * hover of both. What is drawn depends on the row's position or order, its image kind and its
 * delayed flag. Rows are 22 points high and columns 80 wide, from which the expected positions are
 * worked out.
 */
#include "../../TableTestSupport.h"

#include "instruments/Instrument.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableButtonRenderer.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quantelo {
namespace {

// A positions-like row: it expands, may have delayed quotes, and says which
// image its informative cell shows.
class ButtonRow : public RowItem {
public:
    using RowItem::RowItem;
    bool isExpanded() const override { return expanded; }
    bool expandsSubRows() const override { return true; }
    void setExpanded(bool value) override { expanded = value; }
    bool quotesDelayed() const override { return delayed; }
    bool expanded = false;
    bool delayed = false;
    // Chooses the image of the info cell. With none, the cell can still show the delayed mark,
    // which is recorded as a secondary button.
    InformativeColumnType kind = InformativeColumnType::none;
};

// Symbol, SL and TP of positions, SL and TP of orders, and an informative column; 80 points each.
class ButtonAdapter : public QuickTableAdapter {
public:
    // Passing false leaves the dictionary empty, for the test of a table without columns.
    explicit ButtonAdapter(bool withColumns = true) : withColumns_(withColumns) {}
    void createColumns() override {
        if (!withColumns_) {
            return;
        }
        // Position and order columns stand side by side, so one table can show that a row takes
        // clicks only in the columns of its own kind. With the info column there are six of 80
        // points: SL covers 80 to 160 and info 400 to 480.
        const std::pair<const char*, const char*> columns[] = {{"panel.positions.Symbol", "Symbol"},
                                                               {"panel.positions.SL", "SL"},
                                                               {"panel.positions.TP", "TP"},
                                                               {"panel.orders.SL", "Order SL"},
                                                               {"panel.orders.TP", "Order TP"}};
        for (const auto& [id, title] : columns) {
            columnsDictionary.append(std::make_shared<ColumnItem>(id, title, 80));
        }
        auto info = std::make_shared<InformativeColumnItem>("info", "Info", 80);
        // The cast is unchecked, so every row shown with this adapter must be a ButtonRow.
        info->type = [](const RowItem& row) { return static_cast<const ButtonRow&>(row).kind; };
        columnsDictionary.append(info);
    }
    bool showsTradeSubRows() const override { return true; }

private:
    bool withColumns_;
};

class ButtonDelegate : public QuickTableDelegate {
public:
    // The recorders keep raw pointers in call order, for comparing identity only. The tests hold
    // the rows by shared pointer while they compare.
    void quickTableDidPressButtonCell(RowItem& row, const ColumnItem* /*column*/) override {
        pressed.push_back(&row);
    }
    void quickTableDidToggleCheckBox(const QInputEvent* /*event*/, CellItem& cell) override {
        images.push_back(&cell);
    }
    void quickTableDidClickEditableCell(const QInputEvent* /*event*/,
                                        const QuickTableCellRect& /*rect*/) override {
        ++editable;
    }
    bool quickTableTradingAllowed(QuickTable& /*table*/) override { return tradingAllowed; }
    std::vector<RowItem*> pressed;
    std::vector<CellItem*> images;
    int editable = 0;
    bool tradingAllowed = true;
};

// Each position gets one entry in subPositions, under ten times its own id, so netPosition(1) has
// the key 10. What tells a sub-position from a top one is superID: netPosition(2, 1) belongs to
// position 1, netPosition(1) to none.
std::shared_ptr<Position> netPosition(std::int64_t id, std::optional<std::int64_t> superID = std::nullopt) {
    auto instrument = std::make_shared<Instrument>();
    instrument->tradingPositionType = TradingPositionType::netPositionFIFO;
    auto position = std::make_shared<Position>();
    position->setSymbol(test::SymbolBuilder().instrument(instrument).shared());
    position->positionID = id;
    position->superPositionID = superID;
    position->subPositions.emplace(id * 10, std::make_shared<Position>());
    return position;
}

class QuickTableButtonRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The columns have to exist before the table gets the adapter and before row makes cells
        // from the same dictionary.
        adapter->setUp(false);
        table.setAdapter(adapter);
        table.setDelegate(delegate);
        table.setShowTotal(false);
        table.displayTrades = true;
        // The width is exactly the six columns of 80 points, so the info column ends at the
        // table's right edge.
        table.resize(480, 22 * 8);
    }

    // Kind and operation are in place before the cells are made. Without an operation the row is
    // neither a position nor an order, and its SL and TP cells take no clicks.
    std::shared_ptr<ButtonRow> row(std::shared_ptr<const MarketOperation> operation = nullptr,
                                   InformativeColumnType kind = InformativeColumnType::none) {
        auto made = std::make_shared<ButtonRow>();
        made->kind = kind;
        if (operation) {
            made->setMarketOperation(std::move(operation));
        }
        made->makeCells(adapter->columnsDictionary);
        return made;
    }
    // Ends with a draw, since the mouse methods would otherwise go by rectangles recorded for the
    // rows shown before.
    void load(std::vector<RowItemPtr> rows) {
        table.setRows(std::move(rows), false);
        test::drainMainQueue();
        draw();
    }
    // Runs this renderer alone on a transparent image, so a pixel with any alpha is its work. A
    // test that changes the table after load calls this again to have the rectangles recorded
    // anew.
    QImage draw() {
        table.layoutColumns();
        QImage image(table.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        buttons().draw(painter);
        return image;
    }
    QuickTableButtonRenderer& buttons() { return table.buttonRenderer(); }
    static ChartMouseEvent at(QPointF point) {
        ChartMouseEvent event;
        event.location = point;
        return event;
    }
    // Returns whether the renderer took the event. False lets it through to the table's other
    // handling.
    bool up(QPointF point) {
        auto event = at(point);
        return buttons().processMouseUp(event);
    }
    bool down(QPointF point) {
        auto event = at(point);
        return buttons().processMouseDown(event);
    }
    bool move(QPointF point) {
        auto event = at(point);
        return buttons().processMouseMove(event);
    }
    // The recorded images of a column, in row order.
    std::vector<QuickTableCellRect> imagesOf(const std::string& id, bool secondary = false) const {
        // The entries are copied, so a test can keep using their rectangles and cell pointers
        // after another draw. The secondary flag picks the delayed mark instead of the cell's main
        // image.
        std::vector<QuickTableCellRect> found;
        for (const auto& entry : table.buttonRenderer().cellImgRects) {
            if (entry.column && entry.column->identifier == id && entry.secondaryBtn == secondary) {
                found.push_back(entry);
            }
        }
        return found;
    }
    std::shared_ptr<ColumnItem> column(const std::string& id) const {
        return adapter->columnsDictionary.column(id);
    }

    QApplication& application = test::tablesApplication();
    test::LightPalette palette;
    std::shared_ptr<ButtonAdapter> adapter = std::make_shared<ButtonAdapter>();
    std::shared_ptr<ButtonDelegate> delegate = std::make_shared<ButtonDelegate>();
    QuickTable table;
};

TEST(QuickTableButtonNoColumnsTest, RecordsNothingAndLetsEveryEventThrough) {
    test::tablesApplication();
    auto adapter = std::make_shared<ButtonAdapter>(false);
    adapter->setUp(false);
    QuickTable table;
    table.setAdapter(adapter);
    // No cells are made for this row, so neither the adapter nor the row gives the renderer
    // anything to draw.
    table.setRows({std::make_shared<ButtonRow>()}, false);
    test::drainMainQueue();
    table.resize(300, 100);
    (void)table.grab();
    auto& buttons = table.buttonRenderer();
    EXPECT_TRUE(buttons.cellRects.empty() && buttons.cellImgRects.empty() &&
                buttons.cellEditableRects.empty());
    ChartMouseEvent event;
    // The point lies inside the table but over no recorded rectangle, so all three handlers have
    // to decline it.
    event.location = QPointF(10, 30);
    EXPECT_FALSE(buttons.processMouseDown(event));
    EXPECT_FALSE(buttons.processMouseUp(event));
    EXPECT_FALSE(buttons.processMouseMove(event));
}

TEST_F(QuickTableButtonRendererTest, OnlyTheVisibleBandIsRecordedAndTheTotalsStripStaysClear) {
    std::vector<RowItemPtr> rows;
    // Forty rows need 880 points and the table has 176, so recording rows out of sight would show
    // in the count.
    for (int at = 0; at < 40; ++at) {
        rows.push_back(row(nullptr, InformativeColumnType::close));
    }
    load(rows);
    // A start point of 2.5 skips two rows and draws the third half a row up.
    table.setStartPoint(2.5);
    draw();
    auto closes = imagesOf("info");
    ASSERT_FALSE(closes.empty());
    EXPECT_EQ(closes.front().row, rows[2]);
    // Row 2 starts 11 points above the rows area, which puts its middle on the area's top edge.
    // The tolerance of 1 leaves room for rounding when the image is placed.
    const double rowTop = table.rowsRect().top() - 11;
    EXPECT_NEAR(closes.front().rect.center().y(), rowTop + 11, 1);
    // At most the rows that fit, and one more.
    EXPECT_LE(closes.size(), static_cast<std::size_t>(table.rowsRect().height() / 22) + 2);

    table.setShowTotal(true);
    const QImage picture = draw();
    // The strip is the last 22 points of the rows area. One line is skipped at its top, where a
    // fractional edge could still belong to the row above.
    const int stripTop = static_cast<int>(table.rowsRect().bottom() - 22) + 1;
    for (int y = stripTop; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The image started out transparent, so any alpha here means a button was painted over
            // the totals. ASSERT stops at the first such pixel instead of reporting each one.
            ASSERT_EQ(picture.pixelColor(x, y).alpha(), 0) << x << "," << y;
        }
    }
}

TEST_F(QuickTableButtonRendererTest, TheExpandArrowNeedsTradesShownAndFlipsWithoutTheDelegate) {
    auto top = row(netPosition(1));
    // Switched off before load, because load already draws and records.
    table.displayTrades = false;
    load({top});
    EXPECT_TRUE(imagesOf("panel.positions.Symbol").empty());

    table.displayTrades = true;
    draw();
    const auto arrows = imagesOf("panel.positions.Symbol");
    ASSERT_EQ(arrows.size(), 1U);
    // The arrow starts at the text offset; the symbol text starts after it.
    EXPECT_DOUBLE_EQ(arrows[0].rect.left(), table.rowTextOffset);
    // The offset counts once before the arrow and once after it: an arrow 10 points wide and an
    // offset of 4 would give 18.
    EXPECT_DOUBLE_EQ(buttons().leftOffset, arrows[0].rect.width() + 2 * table.rowTextOffset);
    EXPECT_TRUE(up(arrows[0].rect.center()));
    // The row opens through setExpanded alone. The delegate hears nothing, and isChecked, which a
    // release on other images sets, stays false.
    EXPECT_TRUE(top->expanded);
    EXPECT_TRUE(delegate->images.empty());
    EXPECT_FALSE(top->isChecked);
}

TEST_F(QuickTableButtonRendererTest, StopCellsClickForTopPositionsAndOrdersOnly) {
    auto top = row(netPosition(1));
    // The super position id of 1 makes this a sub-position, so its SL and TP cells must be missing
    // from the expected list.
    auto sub = row(netPosition(2, 1));
    auto order = row(std::make_shared<Order>());
    load({top, sub, order});
    std::vector<std::pair<RowItem*, std::string>> clickable;
    // Taken in recorded order, so the comparison also fixes that order: row by row, and from left
    // to right within a row.
    for (const auto& entry : buttons().cellRects) {
        clickable.emplace_back(entry.row.get(), entry.column->identifier);
    }
    const std::vector<std::pair<RowItem*, std::string>> expected = {
        {top.get(), "panel.positions.SL"},
        {top.get(), "panel.positions.TP"},
        {order.get(), "panel.orders.SL"},
        {order.get(), "panel.orders.TP"},
    };
    EXPECT_EQ(clickable, expected);
    // A press there goes to the delegate and is kept from row selection.
    EXPECT_TRUE(down(buttons().cellRects[0].rect.center()));
    // Unlike the images, these cells act on the press itself; no release is sent.
    ASSERT_EQ(delegate->pressed.size(), 1U);
    EXPECT_EQ(delegate->pressed[0], top.get());
    // An image takes no press.
    auto checkbox = row(nullptr, InformativeColumnType::checkbox);
    load({checkbox});
    EXPECT_FALSE(down(imagesOf("info").at(0).rect.center()));
}

TEST_F(QuickTableButtonRendererTest, TrailingAndDelayedMarksClickWithAndWithoutTheDelegate) {
    auto trailing = netPosition(1);
    // The trailing price type is what puts a mark in the SL cell.
    trailing->slPriceType = PriceType::trailingOffset;
    auto top = row(trailing);
    auto delayed = row(nullptr, InformativeColumnType::none);
    // With kind none, the delayed mark is the only image in this row's info cell.
    delayed->delayed = true;
    load({top, delayed});

    const auto marks = imagesOf("panel.positions.SL");
    ASSERT_EQ(marks.size(), 1U);
    // SL is the second column and starts at 80, after Symbol; the mark is indented by the text
    // offset.
    EXPECT_DOUBLE_EQ(marks[0].rect.left(), 80 + table.rowTextOffset);
    EXPECT_TRUE(up(marks[0].rect.center()));
    // A release on this mark does two things: it checks the row and hands the delegate the row's
    // SL cell.
    EXPECT_TRUE(top->isChecked);
    ASSERT_EQ(delegate->images.size(), 1U);
    EXPECT_EQ(delegate->images[0], top->cellItem(*column("panel.positions.SL")).get());

    const auto delays = imagesOf("info", true);
    ASSERT_EQ(delays.size(), 1U);
    // The info column ends at 480 and the mark keeps 3 points from that edge, so its right side is
    // at 477.
    EXPECT_DOUBLE_EQ(delays[0].rect.right(), 480 - 3);
    EXPECT_TRUE(move(delays[0].rect.center()));
    // The flag on the cell tells that the pointer is over the delayed mark and not over the main
    // image.
    EXPECT_TRUE(delays[0].cellItem->secondaryBtn);
    EXPECT_TRUE(up(delays[0].rect.center()));
    EXPECT_TRUE(delayed->isChecked);
    // Still the one entry from the trailing mark: the delayed mark checks its row without telling
    // the delegate.
    EXPECT_EQ(delegate->images.size(), 1U);
}

TEST_F(QuickTableButtonRendererTest, ADisabledCloseImageIsStillDelivered) {
    // Set before load, because the choice between the normal and the disabled image is made while
    // drawing.
    delegate->tradingAllowed = false;
    auto closing = row(nullptr, InformativeColumnType::close);
    load({closing});
    const QImage picture = draw();
    const auto closes = imagesOf("info");
    ASSERT_EQ(closes.size(), 1U);
    const QPoint centre = closes[0].rect.center().toPoint();
    // The image is centred on its rectangle with its pixel (5, 5) at the centre, so three points
    // to the left is its pixel (2, 5).
    EXPECT_EQ(picture.pixelColor(centre - QPoint(3, 0)), buttons().closeDisabledImage.pixelColor(2, 5));
    // The disabled look does not block the click: the release is taken, the delegate is told and
    // the cell becomes active.
    EXPECT_TRUE(up(closes[0].rect.center()));
    EXPECT_EQ(delegate->images.size(), 1U);
    EXPECT_EQ(closes[0].cellItem->state, CellState::active);
}

TEST_F(QuickTableButtonRendererTest, ACheckboxTogglesOnTheReleaseOverIt) {
    auto checking = row(nullptr, InformativeColumnType::checkbox);
    load({checking});
    const QRectF box = imagesOf("info").at(0).rect;
    // The cell belongs to the row, so this reference shows its state after each event without
    // another draw.
    auto& cell = *checking->cellItem(*column("info"));
    // Pressed on it, released elsewhere: nothing.
    EXPECT_FALSE(down(box.center()));
    // From the info column 100 points to the left is the Order TP column, where a row without an
    // order has nothing to hit.
    EXPECT_FALSE(up(box.center() + QPointF(-100, 0)));
    EXPECT_EQ(cell.state, CellState::notActive);
    EXPECT_TRUE(delegate->images.empty());
    // Pressed elsewhere, released on it: toggled, hovered; again: unchecked, hovered.
    EXPECT_TRUE(up(box.center()));
    // The state holds both the check and the hover: each release flips the check, and the hover
    // stays on because the pointer is still over the box.
    EXPECT_EQ(cell.state, CellState::activeHover);
    EXPECT_TRUE(checking->isChecked);
    EXPECT_TRUE(up(box.center()));
    EXPECT_EQ(cell.state, CellState::notActiveHover);
    EXPECT_EQ(delegate->images.size(), 2U);
    // A checked box stays checked when the hover moves away.
    EXPECT_TRUE(up(box.center()));
    EXPECT_TRUE(move(box.center()));
    EXPECT_FALSE(move(QPointF(1, 1)));
    // Three releases leave the box checked, so losing the hover turns activeHover into active. An
    // unchecked image falls back to notActive instead.
    EXPECT_EQ(cell.state, CellState::active);
}

TEST_F(QuickTableButtonRendererTest, MovingFromOneImageOntoAnotherSwapsTheHover) {
    auto first = row(nullptr, InformativeColumnType::details);
    auto second = row(nullptr, InformativeColumnType::close);
    // The position adds clickable SL and TP cells in the third row, so the hover can also pass
    // from an image to a cell.
    auto position = row(netPosition(1));
    load({first, second, position});
    const auto images = imagesOf("info");
    ASSERT_EQ(images.size(), 2U);
    EXPECT_TRUE(move(images[0].rect.center()));
    EXPECT_EQ(images[0].cellItem->state, CellState::notActiveHover);
    EXPECT_TRUE(move(images[1].rect.center()));
    // A single move both clears the image that was left and marks the one that was entered.
    EXPECT_EQ(images[0].cellItem->state, CellState::notActive);
    EXPECT_EQ(images[1].cellItem->state, CellState::notActiveHover);
    // A clickable cell under the pointer shows its dashed frame until the pointer leaves.
    const auto& stop = buttons().cellRects.at(0);
    // The entry is a reference into cellRects, so it is good only until rectangles are recorded
    // again; no draw is asked for between here and the last check.
    EXPECT_TRUE(move(stop.rect.center()));
    EXPECT_TRUE(stop.cellItem->dashBoard);
    EXPECT_EQ(images[1].cellItem->state, CellState::notActive);
    // The top right corner of the table, above the rows, has no target. The move is declined, yet
    // it still clears the frame of the cell that was left.
    EXPECT_FALSE(move(QPointF(479, 1)));
    EXPECT_FALSE(stop.cellItem->dashBoard);
}

TEST_F(QuickTableButtonRendererTest, AMissingImageSkipsOnlyItself) {
    // Replaced before load, so the very first drawing of these rows meets a null image.
    buttons().checkboxNotActive = QImage();
    auto without = row(nullptr, InformativeColumnType::checkbox);
    auto after = row(nullptr, InformativeColumnType::close);
    auto position = row(netPosition(1));
    load({without, after, position});
    const auto images = imagesOf("info");
    // The first row's box leaves no rectangle, but the pass goes on: the close image below it, the
    // expand arrow and the position's two stop cells are all recorded.
    ASSERT_EQ(images.size(), 1U);
    EXPECT_EQ(images[0].row, after);
    EXPECT_EQ(imagesOf("panel.positions.Symbol").size(), 1U);
    EXPECT_EQ(buttons().cellRects.size(), 2U);
    // This is where the box would have been: 440 is the middle of the info column, and 11 points
    // down is the middle of the first row.
    EXPECT_FALSE(up(QPointF(440, table.rowsRect().top() + 11)));
}

TEST_F(QuickTableButtonRendererTest, PictureOfAPositionsLikeRowSet) {
    auto trailing = netPosition(1);
    trailing->slPriceType = PriceType::trailingOffset;
    auto top = row(trailing, InformativeColumnType::close);
    auto expanded = row(netPosition(3), InformativeColumnType::details);
    // Set directly and not by a click, so the picture shows one expanded position beside a
    // collapsed one, followed by a sub-position of it.
    expanded->expanded = true;
    auto sub = row(netPosition(4, 3), InformativeColumnType::checkbox);
    auto delayed = row(nullptr, InformativeColumnType::none);
    delayed->delayed = true;
    load({top, expanded, sub, delayed});
    // The palette's frame colour is nearly the row's white: a darker one shows it.
    buttons().dashBorderColor = QColor(40, 110, 220);
    const auto& stop = buttons().cellRects.at(0);
    // The hover has to come before the grab, since the dashed frame is shown only while the cell's
    // dashBoard is set. Entry 0 is the SL cell of the first row, which also carries the trailing
    // mark.
    move(stop.rect.center());
    const QImage picture = table.grab().toImage();
    picture.save(QString::fromStdString((test::tablesArtefactFolder() / "button-cells.png").string()));
    EXPECT_TRUE(stop.cellItem->dashBoard);
}

} // namespace
} // namespace quantelo
