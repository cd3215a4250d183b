#include "../../TableTestSupport.h"

#include "instruments/Instrument.h"
#include "settings/Settings.h"
#include "support/Patience.h"
#include "support/SymbolBuilder.h"
#include "support/TestPaths.h"
#include "tables/engine/model/DualRow.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/model/TablePanelHooks.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableButtonRenderer.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "tables/panel/WorkspaceTableHooks.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/Position.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/records/TableTestObject.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace quantelo {
namespace {

using test::drainMainQueue;
using test::namesOf;

// The application with the light palette in force, before any table reads it.
QApplication& rendererApplication() {
    auto& application = test::tablesApplication();
    ColorManager::applyTheme(ColorTheme::light);
    installColorThemeReader([] { return ColorTheme::light; });
    return application;
}

std::filesystem::path rendererArtefacts() {
    const std::filesystem::path folder = test::artefactFolder("tables");
    return folder;
}

void savePicture(const QImage& picture, const char* name) {
    picture.save(QString::fromStdString((rendererArtefacts() / name).string()));
}

// What the table told its delegate about the mouse.
class MouseRecorder : public QuickTableDelegate {
public:
    void quickTableDidClickEmptyArea(QuickTable&) override { ++emptyClicks; }
    void quickTableShowContextMenu(QuickTable&, const Rows& rows, const QInputEvent*) override {
        menuRows = rows;
        ++menus;
    }
    void quickTableDidSelectRows(QuickTable&, const Rows& rows) override { selected = rows; }

    int emptyClicks = 0;
    int menus = 0;
    Rows menuRows;
    Rows selected;
};

// A name/value row: its object is the pair's colours and second value.
class NameValueRow : public RowItem {
public:
    explicit NameValueRow(DualRow dual) : dual_(std::move(dual)) {}
    bool dualRow() const override { return true; }
    const DualRow* dualRowObject() const override { return &dual_; }

private:
    DualRow dual_;
};

// A name/value line with the given colours and second value.
DualRow dualLine(std::optional<KXColor> nameText, std::optional<KXColor> valueText,
                 std::optional<std::string> alternative, int percent) {
    DualRow line("line");
    line.nameTextColor = std::move(nameText);
    line.valueTextColor = std::move(valueText);
    line.alternativeValue = std::move(alternative);
    line.alternativeWidthPercent = percent;
    return line;
}

class QuickTableRendererTest : public ::testing::Test {
protected:
    ~QuickTableRendererTest() override { installColorThemeReader(nullptr); }
    QuickTableRendererTest() { test::tablesApplication(); }

    // `count` rows named r1, r2, … in a table of 400 × (header + band).
    std::vector<RowItemPtr> fill(int count, double band = 220) {
        std::vector<RowItemPtr> rows;
        for (int index = 1; index <= count; ++index) {
            rows.push_back(adapter->makeRow(index, "r" + std::to_string(index)));
        }
        table.setAdapter(adapter);
        table.setRows(rows, false);
        drainMainQueue();
        table.resize(400, static_cast<int>(22 + band));
        table.layoutColumns();
        table.grab(); // one draw pass records where the rows are
        return rows;
    }

    QPointF centreOf(const RowItemPtr& row) const {
        for (const auto& record : table.renderer().rowRects) {
            if (record.row == row) {
                return record.rect.center();
            }
        }
        ADD_FAILURE() << "row not drawn";
        return {};
    }

    std::vector<std::string> selectedNames() {
        auto names = namesOf(table.renderer().selectedRowItems());
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return std::stoi(a.substr(1)) < std::stoi(b.substr(1));
        });
        return names;
    }

    QApplication& application = rendererApplication(); // before any widget
    std::shared_ptr<test::TestAdapter> adapter = test::makeTestAdapter(true);
    QuickTable table;
};

TEST_F(QuickTableRendererTest, ScrollPositionIsClampedToTheRows) {
    fill(100);
    auto& renderer = table.renderer();
    // (220 − 22 for the totals row) / 22: nine rows fit.
    const std::vector<std::pair<double, double>> cases = {
        {95, 91}, {-3, 0}, {40.5, 40.5}, {std::nan(""), 0}, {INFINITY, 0}};
    for (const auto& [given, stored] : cases) {
        SCOPED_TRACE(given);
        renderer.setStartPoint(given);
        EXPECT_DOUBLE_EQ(renderer.startPoint(), stored);
    }
    renderer.rowHeight = 0;
    renderer.setStartPoint(10);
    EXPECT_DOUBLE_EQ(renderer.startPoint(), 0);
    renderer.rowHeight = 22;

    // Start 2.5: the third row first, half of it above the band.
    const auto rows = adapter->filteredArrayRowItems;
    renderer.setStartPoint(2.5);
    table.grab();
    ASSERT_FALSE(renderer.rowRects.empty());
    EXPECT_EQ(renderer.rowRects.front().row, rows[2]);
    EXPECT_DOUBLE_EQ(renderer.rowRects.front().rect.bottom(), table.rowsRect().top() + 11);
    // The visible band plus one row.
    EXPECT_EQ(renderer.rowRects.size(), 12U);

    QuickTable small;
    small.setAdapter(adapter);
    small.setRows({adapter->makeRow(1, "a"), adapter->makeRow(2, "b"), adapter->makeRow(3, "c"),
                   adapter->makeRow(4, "d"), adapter->makeRow(5, "e")},
                  false);
    drainMainQueue();
    small.resize(400, 242);
    small.layoutColumns();
    for (const double given : {0.0, 3.0, 95.0}) {
        small.renderer().setStartPoint(given);
        EXPECT_DOUBLE_EQ(small.renderer().startPoint(), 0) << given;
    }
}

TEST_F(QuickTableRendererTest, TextColoursOfRowsAndColumns) {
    fill(3);
    table.rowTextColor = KXColor(Qt::black);
    table.rowAlternativeTextColor = KXColor(Qt::darkGreen);
    table.selectedRowTextColor = KXColor(Qt::white);
    const auto& renderer = table.renderer();
    RowItem plain;
    RowItem selected;
    selected.isSelected = true;
    RowItem rightSelected;
    rightSelected.isSelectedRight = true;
    struct Case {
        const RowItem* row;
        int index;
        bool alternative;
        QColor expected;
    };
    const std::vector<Case> cases = {
        {&plain, 0, true, Qt::darkGreen},     {&plain, 1, true, Qt::black},
        {&plain, 2, true, Qt::darkGreen},     {&plain, 0, false, Qt::black},
        {&selected, 0, true, Qt::white},      {&selected, 1, false, Qt::white},
        {&rightSelected, 3, true, Qt::white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        table.allowAlternativeRows = c.alternative;
        EXPECT_EQ(renderer.rowTextColor(*c.row, c.index), c.expected);
    }

    // A column colour of alpha 0 stands for the row's colour; one above 0
    // wins except on selected rows.
    const auto row = adapter->filteredArrayRowItems.front();
    auto& column = *adapter->nameColumn();
    auto& cell = *row->cellItem(column);
    column.textColor = KXColor(QColor(255, 0, 0, 0));
    EXPECT_EQ(renderer.cellTextColor(nullptr, *row, column, cell, Qt::black), QColor(Qt::black));
    column.textColor = KXColor(QColor(255, 0, 0, 40));
    EXPECT_EQ(renderer.cellTextColor(nullptr, *row, column, cell, Qt::black), QColor(255, 0, 0, 40));
    row->isSelected = true;
    EXPECT_EQ(renderer.cellTextColor(nullptr, *row, column, cell, Qt::white), QColor(Qt::white));
    row->isSelected = false;

    // A decimal cell that rose takes the increase colour; colouring none
    // leaves the column's colour, or the row's when that has alpha 0.
    const auto number = std::dynamic_pointer_cast<TotalDecimalColumnItem>(adapter->numberColumn());
    ASSERT_NE(number, nullptr);
    auto& numberCell = dynamic_cast<DecimalCellItem&>(*row->cellItem(*number));
    numberCell.direction = 1;
    number->coloringMode = ColoringMode::difference;
    number->increaseTextColor = KXColor(Qt::green);
    EXPECT_EQ(renderer.cellTextColor(nullptr, *row, *number, numberCell, Qt::black), QColor(Qt::green));
    number->coloringMode = ColoringMode::none;
    number->textColor = KXColor(Qt::blue);
    EXPECT_EQ(renderer.cellTextColor(nullptr, *row, *number, numberCell, Qt::black), QColor(Qt::blue));
    number->textColor = KXColor(QColor(0, 0, 255, 0));
    EXPECT_EQ(renderer.cellTextColor(nullptr, *row, *number, numberCell, Qt::black), QColor(Qt::black));
}

TEST_F(QuickTableRendererTest, InformativeAndNameValueCellsTakeTheirOwnColours) {
    fill(1);
    const auto& renderer = table.renderer();
    CellItem cell({}, {});
    RowItem plain;
    // An informative column shows its own colour, whatever the column colour.
    InformativeColumnItem info("info", "Info", 100);
    info.textColor = KXColor(Qt::blue);
    info.changeTextColor = KXColor(Qt::darkCyan);
    EXPECT_EQ(renderer.cellTextColor(nullptr, plain, info, cell, Qt::black), QColor(Qt::darkCyan));

    // A name/value row colours its name and its value by its own colours; a
    // missing or clear one, and any other column, take the row's colour.
    ColumnItem name("panel.dualRow.name", "Name", 100);
    ColumnItem value("panel.dualRow.value", "Value", 100);
    ColumnItem other("other", "Other", 100);
    for (auto* column : {&name, &value, &other}) {
        column->textColor = KXColor(Qt::blue);
    }
    const NameValueRow coloured(dualLine(KXColor(Qt::red), KXColor(Qt::green), std::nullopt, 0));
    const NameValueRow clear(dualLine(KXColor(QColor(0, 0, 0, 0)), std::nullopt, std::nullopt, 0));
    struct Case {
        const char* name;
        const RowItem* row;
        ColumnItem* column;
        QColor expected;
    };
    const Case cases[] = {
        {"own name colour", &coloured, &name, Qt::red}, {"own value colour", &coloured, &value, Qt::green},
        {"other column", &coloured, &other, Qt::black}, {"clear name colour", &clear, &name, Qt::black},
        {"no value colour", &clear, &value, Qt::black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(renderer.cellTextColor(nullptr, *c.row, *c.column, cell, Qt::black), c.expected);
    }
}

TEST_F(QuickTableRendererTest, TextRectsKeepRoomForIconsSecondValuesAndTrades) {
    fill(1);
    const auto& renderer = table.renderer();
    const double inset = 8; // the text inset of a new table
    // An informative cell leaves room at the right for its icon.
    InformativeColumnItem info("info", "Info", 100);
    struct IconCase {
        InformativeColumnType type;
        bool selected;
        double icon;
    };
    const IconCase icons[] = {
        {InformativeColumnType::details, false, 22}, {InformativeColumnType::close, false, 22},
        {InformativeColumnType::info, false, 0},     {InformativeColumnType::info, true, 12},
        {InformativeColumnType::checkbox, true, 0},  {InformativeColumnType::link, false, 0},
        {InformativeColumnType::none, false, 0},
    };
    for (const auto& c : icons) {
        SCOPED_TRACE(static_cast<int>(c.type));
        RowItem row;
        row.isSelected = c.selected;
        info.type = [type = c.type](const RowItem&) { return type; };
        const auto rects = renderer.cellTextRects(row, info, 50, 100, 10, inset);
        EXPECT_EQ(rects.main, QRectF(50 + inset, 10, 100 - 2 * inset - c.icon, 22));
        EXPECT_FALSE(rects.alternative.has_value());
    }

    // A row of an instrument with quote subscribers keeps 12 points for the
    // mark of its live quotes, whatever the column's own icon.
    {
        class FollowingHooks : public TablePanelHooks {
        public:
            double headerHeightAbove(const QuickTableDelegate*) const override { return 0; }
            bool quotesFollowed(const SymbolID& symbolID) const override {
                return symbolID == SymbolID(7, 1001);
            }
        };
        class SymbolRow : public RowItem {
        public:
            explicit SymbolRow(std::shared_ptr<const SymbolInfo> symbol) : symbol_(std::move(symbol)) {}
            const SymbolInfo* symbolObject() const override { return symbol_.get(); }

        private:
            std::shared_ptr<const SymbolInfo> symbol_;
        };
        table.setPanelHooks(std::make_shared<FollowingHooks>());
        info.type = [](const RowItem&) { return InformativeColumnType::details; };
        const SymbolRow followed(test::SymbolBuilder().id(SymbolID(7, 1001)).shared());
        const SymbolRow unfollowed(test::SymbolBuilder().id(SymbolID(7, 1002)).shared());
        EXPECT_EQ(renderer.cellTextRects(followed, info, 0, 100, 0, inset).main.width(),
                  100 - 2 * inset - 12);
        EXPECT_EQ(renderer.cellTextRects(unfollowed, info, 0, 100, 0, inset).main.width(),
                  100 - 2 * inset - 22);
        table.setPanelHooks(nullptr);
        EXPECT_EQ(renderer.cellTextRects(followed, info, 0, 100, 0, inset).main.width(), 100 - 2 * inset - 22)
            << "a table standing alone follows no quotes";
    }

    // A second value of 30 % in a 200-point value column takes its last 60
    // points less the insets; the value takes the rest.
    ColumnItem value("panel.dualRow.value", "Value", 200);
    ColumnItem name("panel.dualRow.name", "Name", 200);
    const NameValueRow split(dualLine(std::nullopt, std::nullopt, std::string("1.25"), 30));
    const auto rects = renderer.cellTextRects(split, value, 0, 200, 0, inset);
    EXPECT_EQ(rects.main, QRectF(inset, 0, 140 - 2 * inset, 22));
    ASSERT_TRUE(rects.alternative.has_value());
    EXPECT_EQ(*rects.alternative, QRectF(140, 0, 60 - 2 * inset, 22));
    EXPECT_FALSE(renderer.cellTextRects(split, name, 0, 200, 0, inset).alternative.has_value());
    const NameValueRow single(dualLine(std::nullopt, std::nullopt, std::nullopt, 30));
    EXPECT_EQ(renderer.cellTextRects(single, value, 0, 200, 0, inset).main,
              QRectF(inset, 0, 200 - 2 * inset, 22));

    // With trades shown, the symbol of a position netted first in first out
    // starts after the button layer's images.
    table.buttonRenderer().leftOffset = 30;
    const auto positionRow = [](std::optional<TradingPositionType> kind) {
        auto position = std::make_shared<Position>();
        if (kind) {
            auto instrument = std::make_shared<Instrument>();
            instrument->tradingPositionType = *kind;
            position->setSymbol(test::SymbolBuilder().instrument(instrument).shared());
        }
        auto row = std::make_shared<RowItem>();
        row->setMarketOperation(position);
        return row;
    };
    ColumnItem symbol("panel.positions.Symbol", "Symbol", 100);
    struct OffsetCase {
        const char* name;
        std::optional<TradingPositionType> kind;
        bool trades;
        const ColumnItem* column;
        double offset;
    };
    const OffsetCase offsets[] = {
        {"net first in first out", TradingPositionType::netPositionFIFO, true, &symbol, 30},
        {"trades hidden", TradingPositionType::netPositionFIFO, false, &symbol, inset},
        {"another kind of position", TradingPositionType::multiplePosition, true, &symbol, inset},
        {"no symbol", std::nullopt, true, &symbol, inset},
        {"another column", TradingPositionType::netPositionFIFO, true, &value, inset},
    };
    for (const auto& c : offsets) {
        SCOPED_TRACE(c.name);
        table.displayTrades = c.trades;
        EXPECT_DOUBLE_EQ(renderer.textOffsetFor(*positionRow(c.kind), *c.column), c.offset);
    }
    table.displayTrades = false;
}

TEST_F(QuickTableRendererTest, LongTextsEndInAnEllipsisAndUnchangedCellsKeepTheirLine) {
    const std::string longName = "A very long instrument description that cannot fit";
    fill(0);
    const auto longRow = adapter->makeRow(1, longName);
    const auto shortRow = adapter->makeRow(2, "r2");
    table.setRows({longRow, shortRow}, false);
    drainMainQueue();
    table.resize(160, 22 * 5); // the name column is 120 points wide
    table.layoutColumns();
    table.grab();
    auto& cell = *longRow->cellItem(*adapter->nameColumn());
    const QString line = cell.elidedString;
    EXPECT_TRUE(line.endsWith(QChar(0x2026))) << line.toStdString();
    EXPECT_TRUE(QString::fromStdString(longName).startsWith(line.chopped(1)));
    EXPECT_EQ(shortRow->cellItem(*adapter->nameColumn())->elidedString, "r2");

    // Drawn again unchanged, the cell keeps the same line; a new colour
    // makes it again.
    const QChar* before = cell.elidedString.constData();
    table.grab();
    EXPECT_EQ(cell.elidedString.constData(), before);
    table.rowAlternativeTextColor = KXColor(Qt::red);
    table.grab();
    EXPECT_EQ(cell.textColor, QColor(Qt::red));
    EXPECT_EQ(cell.elidedString, line);
    // A wider column shows the whole text.
    table.resize(800, 22 * 5);
    table.layoutColumns();
    table.grab();
    EXPECT_EQ(cell.elidedString, QString::fromStdString(longName));
}

TEST_F(QuickTableRendererTest, RowsMadeAgainReuseTheCutLineUntilTextFontOrWidthChange) {
    // A delivery makes new rows with the same texts: their cells take the
    // line the table cut before instead of cutting and laying it out again.
    const std::string longName = "A very long instrument description that cannot fit";
    fill(0);
    const auto delivered = [&](const std::string& name) {
        const auto row = adapter->makeRow(1, name);
        table.setRows({row}, false);
        drainMainQueue();
        table.grab();
        return row->cellItem(*adapter->nameColumn())->elidedString;
    };
    table.resize(160, 22 * 5); // the name column is 120 points wide
    table.layoutColumns();
    const QString first = delivered(longName);
    ASSERT_TRUE(first.endsWith(QChar(0x2026))) << first.toStdString();
    const QString again = delivered(longName);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again.constData(), first.constData()) << "the line was cut again";

    // Another text, another font or another width each cut their own line.
    const QString other = delivered("Another long instrument description, cut too");
    EXPECT_NE(other, first);
    EXPECT_TRUE(
        QString::fromStdString("Another long instrument description, cut too").startsWith(other.chopped(1)));
    QFont larger = table.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    table.setFont(larger);
    const QString inLarger = delivered(longName);
    EXPECT_LT(inLarger.size(), first.size()) << inLarger.toStdString();
    EXPECT_TRUE(QString::fromStdString(longName).startsWith(inLarger.chopped(1)));
    table.setFont(QFont());
    table.resize(800, 22 * 5);
    table.layoutColumns();
    EXPECT_EQ(delivered(longName), QString::fromStdString(longName));
}

TEST_F(QuickTableRendererTest, GroupHeadersBelowTheBandAreNeitherWalkedNorRecorded) {
    // Thirty closed groups, ten rows high of band: only the headers in it
    // are recorded, each with its group.
    fill(30);
    table.groupRows("name");
    table.grab();
    const auto& renderer = table.renderer();
    ASSERT_FALSE(renderer.rectsGroupped.empty());
    EXPECT_LE(renderer.rectsGroupped.size(), 11U);
    EXPECT_EQ(renderer.rectsGroupped.size(), renderer.visibleTableGroups.size());
    for (const auto& header : renderer.rectsGroupped) {
        EXPECT_TRUE(header.intersects(table.rowsRect()));
    }
    EXPECT_EQ(renderer.visibleTableGroups.front().name, table.tableGroups().front().name);
}

// A panel that is its table's delegate.
class SnapshotPanel : public BaseViewController, public QuickTableDelegate {
public:
    std::string_view holderClassName() const override { return "SnapshotPanel"; }
    bool isAttached() const override { return attached; }
    bool attached = true;
};

TEST_F(QuickTableRendererTest, SnapshotsListTheDrawnColumnsAndRows) {
    const auto published = [this] {
        table.grab();
        return nlohmann::json::parse(table.accessibleDescription().toStdString());
    };
    table.tableTestObject = std::make_shared<TableTestObject>();
    // Without rows: every column, x summing the widths, and no rows.
    fill(0);
    const auto empty = published();
    const nlohmann::json columns = {{{"name", "Number"}, {"x", 0.0}, {"width", 100.0}},
                                    {{"name", "Name"}, {"x", 100.0}, {"width", 300.0}}};
    EXPECT_EQ(empty["columns"], columns);
    EXPECT_EQ(empty["visibleRows"], nlohmann::json::array());

    // Data rows list the text of every cell, top to bottom, a row height apart.
    const std::vector<RowItemPtr> rows = {adapter->makeRow(1, "EURUSD"), adapter->makeRow(2, "GBPUSD")};
    table.setRows(rows, false);
    drainMainQueue();
    auto drawn = published();
    EXPECT_EQ(drawn["columns"], columns);
    ASSERT_EQ(drawn["visibleRows"].size(), 2U);
    const auto& first = drawn["visibleRows"][0];
    EXPECT_EQ(first["cells"][1]["value"], "EURUSD");
    EXPECT_DOUBLE_EQ(first["y"].get<double>(), 22);
    EXPECT_DOUBLE_EQ(first["height"].get<double>(), 22);
    EXPECT_FALSE(first.contains("groupName"));
    EXPECT_DOUBLE_EQ(drawn["visibleRows"][1]["y"].get<double>(), 44);

    // Grouped: a heading row has its name and open state, never cells.
    table.groupRows("name");
    drawn = published();
    ASSERT_FALSE(drawn["visibleRows"].empty());
    const auto& heading = drawn["visibleRows"][0];
    EXPECT_EQ(heading["groupName"], "EURUSD");
    EXPECT_EQ(heading["isOpen"], false);
    EXPECT_FALSE(heading.contains("cells"));

    // A detached panel's header puts its rows 22 points lower, as the
    // workspace's hooks the panel hands its table answer; a table without
    // them stands alone.
    table.clearGrouping();
    drainMainQueue();
    SnapshotPanel panel;
    panel.attached = false;
    table.setDelegate(&panel, &panel);
    EXPECT_DOUBLE_EQ(published()["visibleRows"][0]["y"].get<double>(), 22);
    table.setPanelHooks(std::make_shared<WorkspaceTableHooks>(nullptr));
    EXPECT_DOUBLE_EQ(published()["visibleRows"][0]["y"].get<double>(), 22 + 22);
    table.setPanelHooks(nullptr);
    table.setDelegate(nullptr, nullptr);

    // A number that is not finite makes the whole text empty.
    TableTestObject broken;
    broken.visibleRows.push_back({std::nan(""), 22, {}, std::nullopt, false});
    EXPECT_EQ(broken.toJsonString(), "");
    EXPECT_EQ(TableTestObject().toJsonString(), R"({"columns":[],"visibleRows":[]})");
}

// Draws the number cell of one row itself, as a panel may.
class FirstNumberDrawer : public QuickTableDelegate {
public:
    bool quickTableDrawCell(QuickTable&, CellItem&, RowItem& row, ColumnItem& column, QPainter&,
                            const QRectF&, const QColor&) override {
        return &row == ownRow && column.identifier == "number";
    }
    const RowItem* ownRow = nullptr;
};

TEST_F(QuickTableRendererTest, SnapshotColumnsAreThoseOfTheFirstDataRowDrawn) {
    table.tableTestObject = std::make_shared<TableTestObject>();
    const auto rows = fill(2);
    const auto drawer = std::make_shared<FirstNumberDrawer>();
    drawer->ownRow = rows[0].get();
    table.setDelegate(drawer);
    table.grab();
    const auto drawn = nlohmann::json::parse(table.accessibleDescription().toStdString());
    // The second row draws its number, the first does not: only the name column.
    ASSERT_EQ(drawn["columns"].size(), 1U);
    EXPECT_EQ(drawn["columns"][0]["name"], "Name");
    EXPECT_DOUBLE_EQ(drawn["columns"][0]["x"].get<double>(), 100);
    EXPECT_EQ(drawn["visibleRows"].size(), 2U);
}

TEST_F(QuickTableRendererTest, OutsideTestModeTablesGetNoSnapshotAndKeepTheirValue) {
    bool& testMode = KXBrandingSettings::shared().testMode;
    const bool saved = testMode;
    testMode = false;
    table.tableTestObject = makeTestObject<TableTestObject>();
    EXPECT_EQ(table.tableTestObject, nullptr);
    table.setAccessibleDescription(QStringLiteral("untouched"));
    fill(2);
    EXPECT_EQ(table.accessibleDescription(), QStringLiteral("untouched"));

    // Switching it on reaches tables set up afterwards.
    testMode = true;
    QuickTable later;
    later.tableTestObject = makeTestObject<TableTestObject>();
    testMode = saved;
    ASSERT_NE(later.tableTestObject, nullptr);
    later.setAdapter(adapter);
    later.setRows({adapter->makeRow(1, "EURUSD")}, false);
    drainMainQueue();
    later.resize(400, 100);
    later.layoutColumns();
    later.grab();
    const auto drawn = nlohmann::json::parse(later.accessibleDescription().toStdString());
    EXPECT_EQ(drawn["visibleRows"][0]["cells"][1]["value"], "EURUSD");
}

TEST_F(QuickTableRendererTest, SelectionByClickShiftCommandAndRightClick) {
    const auto delegate = std::make_shared<MouseRecorder>();
    table.setDelegate(delegate);
    const auto rows = fill(12, 22 * 15);
    auto& renderer = table.renderer();
    const auto click = [&](int number, bool command = false, bool shift = false) {
        return renderer.processMouseDown(centreOf(rows[static_cast<std::size_t>(number - 1)]), 1,
                                         {command, shift});
    };
    using Names = std::vector<std::string>;

    EXPECT_TRUE(click(3));
    EXPECT_TRUE(click(7, false, true));
    EXPECT_EQ(selectedNames(), (Names{"r3", "r4", "r5", "r6", "r7"}));
    EXPECT_EQ(renderer.lastSelectedRow, rows[2]);
    click(1, false, true);
    EXPECT_EQ(selectedNames(), (Names{"r1", "r2", "r3"}));
    click(9, true, true);
    EXPECT_EQ(selectedNames(), (Names{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}));
    click(3, false, true);
    EXPECT_EQ(selectedNames(), (Names{"r3"}));
    // A command click adds and never deselects.
    click(5, true);
    click(5, true);
    EXPECT_EQ(selectedNames(), (Names{"r3", "r5"}));
    EXPECT_TRUE(rows[4]->isSelected);

    // Right click on a selected row takes the whole selection.
    EXPECT_TRUE(renderer.processRightMouseDown(centreOf(rows[4])));
    EXPECT_EQ(delegate->menuRows.size(), 2U);
    EXPECT_TRUE(rows[2]->isSelectedRight);
    // On an unselected row only that row; on empty space no rows.
    renderer.processRightMouseDown(centreOf(rows[10]));
    EXPECT_EQ(namesOf(delegate->menuRows), (Names{"r11"}));
    EXPECT_FALSE(rows[2]->isSelectedRight);
    const QPointF below(50, table.rowsRect().top() + 22 * 13 + 5);
    renderer.processRightMouseDown(below);
    EXPECT_TRUE(delegate->menuRows.empty());
    EXPECT_EQ(delegate->menus, 3);

    // Rows rebuilt for the same objects keep the selection.
    std::vector<RowItemPtr> rebuilt;
    for (const auto& row : rows) {
        auto copy = std::make_shared<RowItem>(row->object);
        copy->makeCells(adapter->columnsDictionary);
        rebuilt.push_back(copy);
    }
    table.setRows(rebuilt, false);
    drainMainQueue();
    EXPECT_EQ(selectedNames(), (Names{"r3", "r5"}));
    EXPECT_TRUE(rebuilt[2]->isSelected && rebuilt[4]->isSelected);
    for (const auto& row : renderer.selectedRowItems()) {
        EXPECT_TRUE(row == rebuilt[2] || row == rebuilt[4]);
    }

    // A click below the rows clears and is not handled; its mouse-up reports the empty area.
    table.grab();
    EXPECT_FALSE(renderer.processMouseDown(below, 1, {}));
    EXPECT_TRUE(renderer.selectedRowItems().empty());
    EXPECT_FALSE(renderer.processMouseUp(below));
    EXPECT_EQ(delegate->emptyClicks, 1);
    EXPECT_TRUE(renderer.processMouseUp(table.renderer().rowRects.front().rect.center()));
}

TEST_F(QuickTableRendererTest, ModifiersComeFromTheClickItself) {
    const auto rows = fill(6);
    const auto press = [&](int index, Qt::KeyboardModifiers modifiers) {
        const QPointF at = centreOf(rows[static_cast<std::size_t>(index)]);
        QMouseEvent down(QEvent::MouseButtonPress, at, table.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         modifiers);
        QCoreApplication::sendEvent(&table, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, table.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       modifiers);
        QCoreApplication::sendEvent(&table, &up);
    };
    press(1, Qt::NoModifier);
    press(3, Qt::ShiftModifier);
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"r2", "r3", "r4"}));
    press(5, Qt::ControlModifier);
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"r2", "r3", "r4", "r6"}));
}

TEST_F(QuickTableRendererTest, MouseMovesMakeOneHoverUpdateEvery100Milliseconds) {
    fill(3);
    auto& renderer = table.renderer();
    // A burst of moves with no turn of the event loop between them: the one
    // update they schedule comes after it, however long the moves took.
    QElapsedTimer clock;
    clock.start();
    for (int move = 0; move < 10; ++move) {
        EXPECT_FALSE(renderer.processMouseMove(QPointF(10 + move, 30)));
    }
    EXPECT_EQ(renderer.hoverUpdates(), 0);
    const qint64 patience = test::patience(std::chrono::milliseconds(1000)).count();
    while (renderer.hoverUpdates() == 0 && clock.elapsed() < patience) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_EQ(renderer.hoverUpdates(), 1);
    // Not before its 100 ms (a coarse timer may fire up to 5 % early), and no
    // second update follows.
    EXPECT_GE(clock.elapsed(), 95);
    const qint64 updated = clock.elapsed();
    while (clock.elapsed() < updated + 150) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(renderer.hoverUpdates(), 1);
    EXPECT_FALSE(renderer.timerScheduled);
}

TEST_F(QuickTableRendererTest, PicturesOfSelectionsFilterTotalsAndAColumnGhost) {
    const auto rows = fill(8, 22 * 9);
    auto& renderer = table.renderer();
    renderer.processMouseDown(centreOf(rows[1]), 1, {});
    renderer.processMouseDown(centreOf(rows[3]), 1, {false, true});
    renderer.processRightMouseDown(centreOf(rows[6]));
    const QImage selection = table.grab().toImage();
    savePicture(selection, "selection-range-and-right-click.png");
    const auto pixelOf = [&](const QImage& picture, const RowItemPtr& row) {
        return picture.pixelColor(QPoint(390, static_cast<int>(centreOf(row).y()))).rgb();
    };
    EXPECT_EQ(pixelOf(selection, rows[2]), table.selectedRowBackgroundColor.currentColor().rgb());
    EXPECT_EQ(pixelOf(selection, rows[6]), table.rightClickSelectedRowBackgroundColor.currentColor().rgb());
    EXPECT_NE(pixelOf(selection, rows[5]), table.selectedRowBackgroundColor.currentColor().rgb());
    // The totals row at the bottom of the band.
    EXPECT_EQ(selection.pixelColor(QPoint(390, table.height() - 3)).rgb(),
              table.totalBackgroundColor.currentColor().rgb());

    // Matches of the filter are highlighted, literally: "r1" is in "r1" only.
    table.setFilterString(QString("R1"));
    const QImage filtered = table.grab().toImage();
    savePicture(filtered, "filter-highlight.png");
    int highlighted = 0;
    for (int x = 100; x < 140; ++x) {
        highlighted += filtered.pixelColor(QPoint(x, static_cast<int>(table.rowsRect().top() + 11))).rgb() ==
                       renderer.highlightedBackColor.rgb();
    }
    EXPECT_GT(highlighted, 3);
    table.setFilterString(QString("."));
    EXPECT_TRUE(adapter->filteredArrayRowItems.empty());
    table.setFilterString(std::nullopt);
    EXPECT_EQ(adapter->filterString(), "");

    // A dragged column's ghost follows the mouse over the rows.
    table.grab();
    renderer.makeDraggingImage(QRectF(0, 0, 100, 22));
    ASSERT_FALSE(renderer.img.isNull());
    renderer.draggingLocation = QPointF(250, 0);
    const QImage ghost = table.grab().toImage();
    savePicture(ghost, "column-ghost.png");
    renderer.draggingLocation.reset();
    EXPECT_NE(ghost, table.grab().toImage());
}

} // namespace
} // namespace quantelo
