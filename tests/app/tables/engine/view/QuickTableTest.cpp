/*
 * Checks the table as a whole: layout, row changes, selection, sorting, saved state, themes,
 * painting and lazy refreshing. Setting, adding and removing rows only queues the change, and the
 * main thread applies it in a later turn of the event loop, so the tests drain the main queue
 * before they read the adapter's rows. The adapter owns rows and columns, the table lays out and
 * draws them, and a weakly held delegate hears of changes. The theme tests also change state
 * shared by the whole process and clear the theme reader when they end.
 */
#include "../../AllocationCount.h"
#include "../../TableTestSupport.h"

#include "settings/Settings.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "tables/engine/view/QuickTableScrollRenderer.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "tables/cells/ColumnItemSeparator.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/filters/ColumnItemFilter.h"
#include "trading/Order.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

namespace quantelo {
namespace {

using test::drainMainQueue;
using test::makeTestAdapter;
using test::namesOf;
using test::tablesArtefactFolder;

class QuickTableTest : public ::testing::Test {
protected:
    // Tables are made in the test bodies, after this has run, because a widget needs the
    // application to exist.
    QuickTableTest() { test::tablesApplication(); }

    std::shared_ptr<test::TestAdapter> adapter = makeTestAdapter(true);
};

// The columns' own widths stand 1 to 3, and only that ratio counts: 800 splits into 200 and 600,
// and 400 into 100 and 300.
TEST_F(QuickTableTest, ScalesColumnsToTheContentWidth) {
    QuickTable table;
    table.setAdapter(adapter);
    table.resize(800, 200);
    table.layoutColumns();
    ASSERT_EQ(table.visibleColumns().size(), 2U);
    EXPECT_DOUBLE_EQ(table.visibleColumns()[0].width, 200);
    EXPECT_DOUBLE_EQ(table.visibleColumns()[1].width, 600);
    table.resize(400, 200);
    table.layoutColumns();
    EXPECT_DOUBLE_EQ(table.visibleColumns()[0].width, 100);
    EXPECT_DOUBLE_EQ(table.visibleColumns()[1].width, 300);

    // A separator of the header menu takes no share: the columns fill the width.
    adapter->columnsDictionary.append(std::make_shared<ColumnItemSeparator>());
    // The separator joins the column dictionary, but the visible columns stay two.
    table.layoutColumns();
    ASSERT_EQ(table.visibleColumns().size(), 2U);
    EXPECT_DOUBLE_EQ(table.visibleColumns()[0].width, 100);
    EXPECT_DOUBLE_EQ(table.visibleColumns()[1].width, 300);

    // A total width of 0 keeps the columns' own widths.
    adapter->numberColumn()->width = 0;
    adapter->nameColumn()->width = 0;
    // There is no scale from a total of 0 to the content width, so the widths must stay as they
    // are instead of being divided by 0.
    table.layoutColumns();
    EXPECT_DOUBLE_EQ(table.visibleColumns()[0].width, 0);
    EXPECT_DOUBLE_EQ(table.visibleColumns()[1].width, 0);
}

// One setting of the table and the three rectangles it must give.
struct LayoutCase {
    const char* name;
    bool legacy;
    bool showHeader;
    bool showTotal;
    QRectF header;
    QRectF rows;
    QRectF scroller;
};

class LayoutScrollerStyle : public QProxyStyle {
public:
    // A fixed extent of 13 keeps the expected numbers the same on every platform; other metrics
    // come from the base style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        return metric == PM_ScrollBarExtent ? 13 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// An overlay bar starts at 500 - 13 = 487 and lies over the rows: with totals it is 300 - 22 - 22
// = 256 high, without them 278. A legacy bar takes the full 300 and narrows header and rows to
// 487. The rows' rectangle includes the totals row, so it is 278 high with or without it.
TEST_F(QuickTableTest, LaysOutHeaderRowsAndScroller) {
    // A widget does not own the style it is given, so the style is declared outside the loop and
    // outlives every table.
    LayoutScrollerStyle style;
    // A 500 × 300 table; overlay scrollers run between header and totals row.
    const std::vector<LayoutCase> cases = {
        {"overlay with totals", false, true, true, {0, 0, 500, 22}, {0, 22, 500, 278}, {487, 22, 13, 256}},
        {"overlay without totals",
         false,
         true,
         false,
         {0, 0, 500, 22},
         {0, 22, 500, 278},
         {487, 22, 13, 278}},
        {"no header", false, false, false, {0, 0, 500, 0}, {0, 0, 500, 300}, {487, 0, 13, 300}},
        {"legacy", true, true, true, {0, 0, 487, 22}, {0, 22, 487, 278}, {487, 0, 13, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuickTable table;
        // Legacy scrollers take the style's scroll-bar width.
        table.setStyle(&style);
        table.resize(500, 300);
        table.setUsesLegacyScrollers(c.legacy);
        table.setShowHeader(c.showHeader);
        table.setShowTotal(c.showTotal);
        EXPECT_EQ(table.headerRect(), c.header);
        EXPECT_EQ(table.rowsRect(), c.rows);
        EXPECT_EQ(table.scrollRect(), c.scroller);
        // The scroller's padding insets its area by 3 on both axes.
        EXPECT_EQ(table.scrollPaddingRect(), c.scroller.adjusted(3, 3, -3, -3));
        EXPECT_DOUBLE_EQ(table.contentWidth(), c.legacy ? 487 : 500);
    }
}

TEST_F(QuickTableTest, EmptyContentViewFollowsTheRowsLater) {
    QuickTable table;
    table.resize(400, 200);
    table.setAdapter(adapter);
    drainMainQueue();
    // Between header and totals row; shown once the table knows it has no rows.
    EXPECT_EQ(table.emptyContentView()->geometry(), QRect(0, 22, 400, 200 - 44));
    // The table's own answer and the widget's state are two things: the answer changes together
    // with the rows, the widget one turn of the loop later.
    EXPECT_FALSE(table.emptyContentIsHidden());
    // The table itself is never shown, so the view could not be visible; isHidden() tells whether
    // the view was hidden on purpose.
    EXPECT_FALSE(table.emptyContentView()->isHidden());

    table.setRows({adapter->makeRow(1, "a")}, false);
    QCoreApplication::sendPostedEvents(); // the rows arrive, the view waits for its own turn
    EXPECT_TRUE(table.emptyContentIsHidden());
    EXPECT_FALSE(table.emptyContentView()->isHidden());
    drainMainQueue();
    EXPECT_TRUE(table.emptyContentView()->isHidden());

    table.setShowTotal(false);
    // The area grows from 156 to 178 points at once, even while the view is hidden.
    EXPECT_EQ(table.emptyContentView()->geometry(), QRect(0, 22, 400, 200 - 22));
}

TEST_F(QuickTableTest, AutoResortingSortsAtOnceAndThenEveryPeriod) {
    QuickTable table;
    table.setAdapter(adapter);
    table.setSortDescriptor({"number", true});
    table.setRows({adapter->makeRow(3, "c"), adapter->makeRow(1, "a")}, false);
    drainMainQueue();
    // Neither the descriptor nor setting rows with false sorts anything: the rows stay as they
    // were given.
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"c", "a"}));

    table.autoresortingPeriod = 20;
    // Starting the timer also sorts once, so the first order does not wait for a whole period.
    table.startAutoresortingTimer();
    drainMainQueue();
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"a", "c"}));

    // Added without a resort: the next period sorts them in.
    table.addRows({adapter->makeRow(2, "b")}, false);
    QCoreApplication::sendPostedEvents(); // timers wait for the event loop
    // The new row stands in front, where added rows go, until the timer fires.
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"b", "a", "c"}));
    QElapsedTimer clock;
    clock.start();
    // Waits for the result instead of a fixed time. The limit of 2 s lets a slow machine pass and
    // makes a dead timer fail instead of hanging the test.
    while (namesOf(adapter->arrayRowItems).front() != "a" && clock.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"a", "b", "c"}));
    // Starting again while it runs must leave the timer active.
    table.startAutoresortingTimer();
    EXPECT_TRUE(table.autoresortingTimerIsActive());
}

TEST_F(QuickTableTest, ColourPropertiesOfASecondaryTable) {
    QuickTable table;
    EXPECT_EQ(table.selectedRowDynProperty->key, "property.selectedColors");
    // Only the selected rows and the column header get keys of their own in a secondary table;
    // totals, right-click and alternating rows keep the common keys, so their settings are found
    // under the same name in both kinds.
    table.setIsSecondary(true);
    EXPECT_EQ(table.selectedRowDynProperty->key, "property.selectedColors.secondary");
    EXPECT_EQ(table.columnsHeaderColorsDynProperty->key, "property.columnsHeaderColors.secondary");
    EXPECT_EQ(table.totalColorsDynProperty->key, "property.totalColors");
    EXPECT_EQ(table.rightClickColorsDynProperty->key, "property.rightSelectedColors");
    EXPECT_EQ(table.alternativeRowDynProperty->key, "property.alternativeBackColors");
    EXPECT_EQ(table.totalColorsDynProperty->priority, 799);
    EXPECT_EQ(table.selectedRowDynProperty->priority, 800);
    EXPECT_EQ(table.selectedRowDynProperty->groupID, EPropertyGroupID::colors);

    // An edit writes the pair back into the table's colour.
    KXColor red(Qt::red);
    // The second value of the totals pair is the text colour. The first is the background, which
    // the theme test below reads through value1().
    table.totalColorsDynProperty->setValue2(red);
    EXPECT_EQ(table.totalTextColor.light, QColor(Qt::red));
    table.rightClickColorsDynProperty->setValue(KXColor(Qt::blue));
    EXPECT_EQ(table.rightClickSelectedRowBackgroundColor.dark, QColor(Qt::blue));
}

TEST_F(QuickTableTest, SelectRowOutsideTheRowsOnlyClears) {
    QuickTable table;
    table.setAdapter(adapter);
    adapter->arrayRowItems = {adapter->makeRow(1, "a"), adapter->makeRow(2, "b")};
    // The rows were put straight into the adapter, past the table, so the filtered rows have to be
    // rebuilt by hand before a row can be selected.
    adapter->applyFilter();
    // Rows count from 1 here: selecting 1 marks the row at index 0.
    table.selectRow(1);
    EXPECT_TRUE(adapter->arrayRowItems[0]->isSelected);
    EXPECT_FALSE(adapter->arrayRowItems[1]->isSelected);
    // With two rows, 0 and 3 lie just outside either end. The first pass takes away the selection
    // made above; the others must not bring one back.
    for (const int outside : {0, 3, -1}) {
        table.selectRow(outside);
        EXPECT_FALSE(adapter->arrayRowItems[0]->isSelected);
        EXPECT_FALSE(adapter->arrayRowItems[1]->isSelected);
    }
}

TEST_F(QuickTableTest, StateRoundTripsAndNeedsItsRequiredKeys) {
    QuickTable table;
    const auto state =
        nlohmann::ordered_json::parse(R"({"isGrouped": true, "opendGroups": {"A": true, "B": false},
        "groupByIdentifier": "name", "showTotal": true,
        "filteringManager": {"filters": {"name": {"filterEncoder": {"type": "QuickFilteringModel", "filter": {}}}}},
        "sortingDescriptor": {"key": "number", "ascending": false}, "columnsList": ["name", "number"]})");
    ASSERT_TRUE(table.decodeState(state));
    // A map makes the comparison independent of the order in which the table keeps its groups.
    std::map<QString, bool> groups;
    for (const auto& group : table.tableGroups()) {
        groups[group.name] = group.isOpen;
    }
    EXPECT_EQ(groups, (std::map<QString, bool>{{"A", true}, {"B", false}}));
    EXPECT_EQ(table.sortDescriptor(), (QuickTableSortDescriptor{"number", false}));
    EXPECT_TRUE(table.showTotal());
    EXPECT_EQ(table.groupByIdentifier(), "name");
    // No adapter is set, so the table itself has to hold the restored filters and column list.
    EXPECT_EQ(table.filteringManagerRestored().columnFilters.count("name"), 1U);
    EXPECT_EQ(table.columnsListRestored(), (std::vector<std::string>{"name", "number"}));

    QuickTable copy;
    ASSERT_TRUE(copy.decodeState(table.encodeState()));
    EXPECT_EQ(copy.encodeState(), table.encodeState());

    auto withoutOptional = state;
    for (const char* key : {"sortingDescriptor", "filteringManager", "columnsList"}) {
        withoutOptional.erase(key);
    }
    // The copy still holds the full state from above, so this also shows that absent keys reset
    // the old values instead of leaving them.
    ASSERT_TRUE(copy.decodeState(withoutOptional));
    EXPECT_EQ(copy.sortDescriptor(), QuickTableSortDescriptor{});
    EXPECT_TRUE(copy.filteringManagerRestored().columnFilters.empty());
    EXPECT_FALSE(copy.columnsListRestored().has_value());

    auto ungrouped = state;
    // The state still lists groups A and B; without grouping they are dropped.
    ungrouped["isGrouped"] = false;
    ASSERT_TRUE(copy.decodeState(ungrouped));
    EXPECT_TRUE(copy.tableGroups().empty());

    for (const char* key : {"isGrouped", "opendGroups", "groupByIdentifier", "showTotal"}) {
        SCOPED_TRACE(key);
        auto broken = state;
        broken.erase(key);
        EXPECT_FALSE(copy.decodeState(broken));
        // 12 is the wrong type for all four keys, which hold flags, an object and a text. A
        // required key fails both when missing and when mistyped.
        broken[key] = 12;
        EXPECT_FALSE(copy.decodeState(broken));
    }
    for (const char* key : {"sortingDescriptor", "filteringManager", "columnsList"}) {
        SCOPED_TRACE(key);
        auto broken = state;
        // An optional key may be absent, but once present it must have the right form.
        broken[key] = 12;
        EXPECT_FALSE(copy.decodeState(broken));
    }
}

TEST_F(QuickTableTest, SavedStateKeepsItsKeyOrderAndTheUsersColumnOrder) {
    QuickTable table;
    // Without an adapter there is no filtering manager to save, so that key is left out while the
    // others are written with their defaults.
    EXPECT_EQ(table.encodeState().dump(),
              R"({"isGrouped":false,"opendGroups":{},"groupByIdentifier":"","showTotal":true,)"
              R"("sortingDescriptor":{"key":"","ascending":true},"columnsList":[]})");

    // The key inside the filters is the column's identifier, the same "name" as in the column
    // list.
    adapter->filteringManager.columnFilters["name"] = std::make_shared<ColumnItemFilter>();
    table.setAdapter(adapter);
    // Turns the creation order round: "number" was made first but now stands second, so the saved
    // list must follow the user's order.
    adapter->nameColumn()->columnOrder = 0;
    adapter->numberColumn()->columnOrder = 1;
    const auto state = table.encodeState();
    std::vector<std::string> keys;
    // The keys are read by iterating because their order is what is being checked; a lookup by
    // name would not show it.
    for (auto it = state.begin(); it != state.end(); ++it) {
        keys.push_back(it.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"isGrouped", "opendGroups", "groupByIdentifier", "showTotal",
                                              "filteringManager", "sortingDescriptor", "columnsList"}));
    EXPECT_EQ(state["filteringManager"].dump(), R"({"filters":{"name":{"filterEncoder":{}}}})");
    EXPECT_EQ(state["columnsList"], nlohmann::ordered_json::parse(R"(["name", "number"])"));
    // The creation order stays.
    EXPECT_EQ(adapter->columnsDictionary.dictionary.defaultEntries.front()->key, "number");
}

// Each added batch goes in front of the existing rows as one block: x, y before a, b, not y, x as
// when rows are put in front one by one.
TEST_F(QuickTableTest, AddRowsGoToTheFrontInTheirOrder) {
    QuickTable table;
    table.setAdapter(adapter);
    table.setRows({adapter->makeRow(1, "a"), adapter->makeRow(2, "b")}, false);
    table.addRows({adapter->makeRow(3, "x"), adapter->makeRow(4, "y")}, false);
    drainMainQueue();
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"x", "y", "a", "b"}));
}

// Records the thread of every delegate call.
class ThreadRecordingDelegate : public QuickTableDelegate {
public:
    // Counts every call, and separately those that arrive on a thread other than the
    // application's.
    void quickTableRowsDidChange(QuickTable& /*table*/) override {
        ++calls;
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            ++offMainCalls;
        }
    }
    // Atomic because a call on the wrong thread, the very thing looked for, would come from the
    // worker.
    std::atomic<int> calls{0};
    std::atomic<int> offMainCalls{0};
};

TEST_F(QuickTableTest, RowChangesApplyInCallOrderFromAnyThread) {
    QuickTable table;
    const auto delegate = std::make_shared<ThreadRecordingDelegate>();
    table.setDelegate(delegate);
    table.setAdapter(adapter);
    table.setRows({adapter->makeRow(1, "a")}, false);
    drainMainQueue();

    // From the main thread: the clear must not come after the add.
    table.removeAllRows();
    // Both changes are still waiting here. If the clear ran after the add, the table would end up
    // empty.
    table.addRows({adapter->makeRow(2, "b")}, false);
    drainMainQueue();
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"b"}));

    // From a worker thread, the same.
    const auto c = adapter->makeRow(3, "c");
    // The row is made on the main thread and captured by value, so the worker shares its ownership
    // and only hands the changes over.
    std::thread worker([&table, c] {
        table.removeAllRows();
        table.addRows({c}, false);
    });
    // Joined before draining, so both changes are already queued and nothing arrives later.
    worker.join();
    drainMainQueue();
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"c"}));
    // Without at least one call the next check would pass without proving anything.
    EXPECT_GT(delegate->calls.load(), 0);
    EXPECT_EQ(delegate->offMainCalls.load(), 0);
}

TEST_F(QuickTableTest, RemovingARowNoLongerInTheTableChangesNothing) {
    QuickTable table;
    table.setAdapter(adapter);
    const auto a = adapter->makeRow(1, "a");
    table.setRows({a, adapter->makeRow(2, "b")}, false);
    table.removeRows({a});
    // Queued before the first removal has been applied, so the row is gone only by the time this
    // one runs. It must then leave "b" alone.
    table.removeRows({a});
    drainMainQueue();
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"b"}));
}

TEST_F(QuickTableTest, TheDelegateIsHeldWeakly) {
    QuickTable table;
    table.setAdapter(adapter);
    auto shared = std::make_shared<ThreadRecordingDelegate>();
    table.setDelegate(shared);
    table.setFilterString("a");
    // The filter applies at once: the delegate is called without draining the queue.
    EXPECT_EQ(shared->calls.load(), 1);
    // Drops the last owner. The table must answer null from here on, and the filter change that
    // follows must run without a delegate.
    shared.reset();
    EXPECT_EQ(table.delegate(), nullptr);
    table.setFilterString("");

    // A panel that is its own delegate: gone with its QObject.
    ThreadRecordingDelegate own;
    auto* panel = new QObject;
    // The delegate is passed as a plain pointer, with the QObject standing for its lifetime.
    table.setDelegate(&own, panel);
    table.setFilterString("b");
    EXPECT_EQ(own.calls.load(), 1);
    delete panel;
    EXPECT_EQ(table.delegate(), nullptr);
    table.setFilterString("");
    // The delegate object itself outlives the panel here, so a call after the panel's end would
    // show in the count; it stays at 1.
    EXPECT_EQ(own.calls.load(), 1);
}

// A row of an order.
RowItemPtr orderRow(std::int64_t orderID) {
    // Rows with the same order ID get separate Order objects, so a removal has to compare IDs and
    // not pointers.
    auto order = std::make_shared<Order>();
    order->orderID = orderID;
    auto row = std::make_shared<RowItem>();
    row->setMarketOperation(order);
    return row;
}

// The two rows of order 7 stand at both ends, so a removal that stops at the first match or shifts
// the rows between them would show. The plain row has no order and has to stay.
TEST_F(QuickTableTest, RemovingTheRowsOfAnOrderKeepsTheRestInOrder) {
    QuickTable table;
    const auto orders = makeTestAdapter(false);
    table.setAdapter(orders);
    const auto first = orderRow(7);
    const auto other = orderRow(8);
    const auto second = orderRow(7);
    const auto plain = orders->makeRow(1, "plain");
    table.setRows({first, other, plain, second}, false);
    table.removeRowsForOrderID(7);
    drainMainQueue();
    EXPECT_EQ(orders->arrayRowItems, (std::vector<RowItemPtr>{other, plain}));
    // Setting the market operation also makes it the row's object.
    EXPECT_EQ(other->object, other->marketOperation());
}

TEST_F(QuickTableTest, PicturesOfATableWithTotalsUnderBothThemes) {
    // Empty in the first pass; the second compares its background with the one kept here.
    std::optional<QRgb> lightBackground;
    for (const auto theme : {ColorTheme::light, ColorTheme::dark}) {
        SCOPED_TRACE(rawValue(theme));
        ColorManager::applyTheme(theme);
        // The applied theme and the theme the reader answers have to agree. The lambda copies
        // `theme`, so it does not depend on the loop variable's life.
        installColorThemeReader([theme] { return theme; });
        QuickTable table;
        table.setAdapter(adapter);
        table.setShowTotal(true);
        table.setRows(
            {adapter->makeRow(1.5, "EURUSD"), adapter->makeRow(-2, "GBPUSD"), adapter->makeRow({}, "USDJPY")},
            false);
        drainMainQueue();
        // Six bands of 22 points: the header, three rows, one empty band and the totals row.
        table.resize(400, 22 * 6);
        table.selectRow(2);
        const QImage picture = table.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        picture.save(QString::fromStdString(
            (tablesArtefactFolder() / (theme == ColorTheme::light ? "totals-light.png" : "totals-dark.png"))
                .string()));
        // The totals row is drawn at the bottom; without rows it goes.
        ASSERT_NE(adapter->totalRowItem, nullptr);
        // 1.5 - 2 = -0.5: the row without a number adds nothing to the total.
        EXPECT_EQ(adapter->totalRowItem->cellItem(*adapter->numberColumn())->stringValue(), "-0.5");
        // Height 22 × 4 + 11 = 99 is the middle of the empty band between the last row and the
        // totals, so no text can colour the pixel.
        const QRgb rowsBackground = picture.pixel(398, 22 * 4 + 11);
        if (lightBackground) {
            EXPECT_NE(*lightBackground, rowsBackground);
        }
        lightBackground = rowsBackground;
        table.removeAllRows();
        drainMainQueue();
        EXPECT_EQ(adapter->totalRowItem, nullptr);
    }
    // The reader is shared by the whole process; left in place it would answer for the tests that
    // follow.
    installColorThemeReader(nullptr);
}

TEST_F(QuickTableTest, TheThemeSwitchRecoloursWhatFollowsThePalette) {
    ColorManager::applyTheme(ColorTheme::light);
    installColorThemeReader([] { return ColorTheme::light; });
    QuickTable table;
    const QColor lightRows = Colors::shared().color(ColorEntry::columnTextColor);
    const QColor lightTotals = Colors::shared().color(ColorEntry::tableHeaderColor);
    ASSERT_EQ(table.rowTextColor.light, lightRows);
    // The user picks the selected rows' text colour in the light theme.
    table.selectedRowDynProperty->colorWellDidChange(1, Qt::magenta);
    // Index 1 of the pair is its second colour, the text.
    ASSERT_EQ(table.selectedRowTextColor.light, QColor(Qt::magenta));

    ColorManager::applyTheme(ColorTheme::dark);
    installColorThemeReader([] { return ColorTheme::dark; });
    // Announced only after theme and reader have changed, since the tables take their new colours
    // from them. Draining lets the tables react before the checks.
    announceColorThemeChange();
    drainMainQueue();
    const QColor darkRows = Colors::shared().color(ColorEntry::columnTextColor);
    const QColor darkTotals = Colors::shared().color(ColorEntry::tableHeaderColor);
    // If both themes had the same colours, the checks below would hold without any recolouring.
    ASSERT_NE(darkRows, lightRows);
    ASSERT_NE(darkTotals, lightTotals);
    // Palette colours hold each theme's colour in its half; the settings show them.
    EXPECT_EQ(table.rowTextColor.currentColor(), darkRows);
    // The light half keeps the light theme's colour while the dark half is filled, so one switch
    // must not overwrite the other theme's value.
    EXPECT_EQ(table.totalBackgroundColor.light, lightTotals);
    EXPECT_EQ(table.totalBackgroundColor.dark, darkTotals);
    ASSERT_TRUE(table.totalColorsDynProperty->value1().has_value());
    EXPECT_EQ(table.totalColorsDynProperty->value1()->dark, darkTotals);
    EXPECT_EQ(table.renderer().groupByRowTextColor, Colors::shared().color(ColorEntry::groupByRowTextColor));
    // The scroller's track and knob are the new theme's too.
    EXPECT_EQ(table.scrollRenderer().scrollerBackgroundColor,
              Colors::shared().color(ColorEntry::scrollerBackgroundColor));
    EXPECT_EQ(table.scrollRenderer().scrollerKnobLegacyColor,
              Colors::shared().color(ColorEntry::scrollerKnobLegacyColor));
    // The chosen colour stays as the user left it.
    EXPECT_EQ(table.selectedRowTextColor.light, QColor(Qt::magenta));

    // Back to light: the palette's light colours return.
    ColorManager::applyTheme(ColorTheme::light);
    installColorThemeReader([] { return ColorTheme::light; });
    announceColorThemeChange();
    drainMainQueue();
    EXPECT_EQ(table.rowTextColor.currentColor(), lightRows);
    // Checked after both switches: following the palette back must not undo the user's choice
    // either.
    EXPECT_EQ(table.selectedRowTextColor.light, QColor(Qt::magenta));
    EXPECT_EQ(table.scrollRenderer().scrollerBackgroundColor,
              Colors::shared().color(ColorEntry::scrollerBackgroundColor));
    EXPECT_EQ(table.scrollRenderer().scrollerKnobHighlightedColor,
              Colors::shared().color(ColorEntry::scrollerKnobHighlightedColor));
    // Clears the shared reader for the tests that follow.
    installColorThemeReader(nullptr);
}

TEST_F(QuickTableTest, TablesWithDashedCellsFollowThePointerUntilReset) {
    QuickTable table;
    EXPECT_TRUE(table.hasMouseTracking());
    // Without dashed cells a reset stops following the pointer; a resize
    // follows it again over the new bounds.
    table.resetTrackingArea();
    // A new table follows the pointer from the start, so this shows that the reset really switches
    // it off.
    EXPECT_FALSE(table.hasMouseTracking());
    table.resize(320, 200);
    table.grab(); // delivers the resize of a hidden widget
    EXPECT_TRUE(table.hasMouseTracking());
    // With them the pointer is followed, entering and leaving included.
    table.needCellDashBorder = true;
    table.resetTrackingArea();
    EXPECT_TRUE(table.hasMouseTracking());
    // The hover attribute brings events when the pointer enters and leaves; mouse tracking alone
    // brings only the moves.
    EXPECT_TRUE(table.testAttribute(Qt::WA_Hover));
}

// A cell that throws while drawing leaves the window alive.
class ThrowingDelegate : public QuickTableDelegate {
public:
    bool quickTableDrawCell(QuickTable&, CellItem&, RowItem&, ColumnItem&, QPainter&, const QRectF&,
                            const QColor&) override {
        throw std::runtime_error("bad cell");
    }
};

TEST_F(QuickTableTest, NothingThrowsOutOfAPaint) {
    QuickTable table;
    const auto delegate = std::make_shared<ThrowingDelegate>();
    table.setDelegate(delegate);
    table.setAdapter(adapter);
    table.setRows({adapter->makeRow(1, "a")}, false);
    drainMainQueue();
    table.resize(200, 100);
    // Grabbing runs the paint event. Qt does not support exceptions passing through its event
    // handling, so the table has to stop this one within its own painting.
    EXPECT_NO_THROW(table.grab());
}

// A row shown with its trades under it.
class ExpandedRow : public RowItem {
public:
    using RowItem::RowItem;
    // Always expanded, so its trades are shown without a click.
    bool isExpanded() const override { return true; }
};

class TradesAdapter : public test::TestAdapter {
public:
    // Lets the table show trades under rows; the table's own displayTrades is set as well where
    // this adapter is used.
    bool showsTradeSubRows() const override { return true; }
};

// What the second frame of a table of `rows` equal rows allocates, scrolled
// into the middle (the first frame fills the caches of the glyphs and images).
// With `trades`, every tenth row is expanded with two trades under it.
struct FrameAllocations {
    std::uint64_t calls = 0;
    std::uint64_t bytes = 0;
    std::size_t largest = 0;
};

FrameAllocations frameAllocations(int rows, bool trades) {
    // The cast of the first branch to the base is implicit: both branches give a shared pointer to
    // TestAdapter.
    auto adapter = trades ? std::make_shared<TradesAdapter>() : std::make_shared<test::TestAdapter>();
    adapter->setUp();
    std::vector<RowItemPtr> made;
    for (int at = 0; at < rows; ++at) {
        if (trades && at % 10 == 0) {
            auto row = std::make_shared<ExpandedRow>(
                std::make_shared<test::TestRecord>(test::TestRecord{1.5, "row"}));
            // This row does not come from the adapter's makeRow, so its cells have to be made
            // here.
            row->makeCells(adapter->columnsDictionary);
            row->subRows = {adapter->makeRow(1.5, "trade"), adapter->makeRow(1.5, "trade")};
            made.push_back(std::move(row));
        } else {
            made.push_back(adapter->makeRow(1.5, "row"));
        }
    }
    QuickTable table;
    table.displayTrades = trades;
    table.setAdapter(adapter);
    table.setRows(std::move(made), false);
    drainMainQueue();
    table.resize(400, 300);
    table.layoutColumns();
    // A tenth of the rows (12 shown in trades) keeps both tables at the same place in the pattern.
    table.setStartPoint(rows / 2.0 * (trades ? 1.2 : 1.0));
    // With trades, ten rows show as twelve: 400 rows give 480, and 400 / 2 × 1.2 = 240 is their
    // middle. For 4,000 rows it is 2,400. Both divide by 12, so both pages start at an expanded
    // row.
    QImage image(table.size(), QImage::Format_ARGB32_Premultiplied);
    // The warm-up frame: what is cached once must not count.
    table.render(&image);
    FrameAllocations frame;
    {
        // Made after the image and the first frame, so that it sees the second frame alone; the
        // numbers are read before its scope ends.
        test::AllocationCount count;
        table.render(&image);
        frame = {count.calls(), count.bytes(), count.largest()};
    }
    return frame;
}

TEST_F(QuickTableTest, AFrameAllocatesTheSameWhateverTheRowCount) {
    if (!test::AllocationCount::available()) {
        GTEST_SKIP() << "this build counts no allocations";
    }
    // A page is painted from the rows in place (or from the band's rows
    // alone, with trades shown): ten times the rows, the same allocations,
    // none the size of the row list.
    for (const bool trades : {false, true}) {
        // Both tables show pages of the same size with equal texts, so any difference can come
        // only from the number of rows.
        const FrameAllocations few = frameAllocations(400, trades);
        const FrameAllocations many = frameAllocations(4000, trades);
        EXPECT_EQ(many.calls, few.calls) << "trades " << trades;
        EXPECT_EQ(many.bytes, few.bytes) << "trades " << trades;
        // A copy of the row list would be one block of at least 4,000 pointers, so the largest
        // block has to stay below that.
        EXPECT_LT(many.largest, 4000 * sizeof(RowItemPtr)) << "trades " << trades;
    }
}

// A table of many rows whose name column counts, per row, the texts it
// makes: "<name> <round>".
struct RefreshCountingTable {
    explicit RefreshCountingTable(bool withTotals) : adapter(makeTestAdapter(withTotals)) {
        // The callback keeps `this`, so the struct has to stay where it was built. A text is
        // counted when it is made, which shows when a cell is really refreshed, not when a refresh
        // is asked for.
        adapter->nameColumn()->stringValue = [this](const RowItem& row) -> std::optional<std::string> {
            ++reads[&row];
            return "row " + std::to_string(round);
        };
        std::vector<RowItemPtr> made;
        for (int at = 0; at < 200; ++at) {
            made.push_back(adapter->makeRow(at, "row"));
        }
        table.setAdapter(adapter);
        table.setRows(made, false);
        drainMainQueue();
        table.resize(400, 300);
        table.layoutColumns();
        // Taken without a filter, so an index here is also the row's place in the table.
        rows = adapter->filteredArrayRowItems.toVector();
    }

    // Every row asked to refresh after the round changed.
    void refreshAll() {
        ++round;
        // Cleared between the new round and the reload, so the map holds only the rows whose text
        // this refresh made.
        reads.clear();
        table.reloadRowsIfNeeded(rows);
        drainMainQueue();
    }
    // Reads through the cell, so a refresh that was put off is carried out here.
    std::string nameOf(const RowItem& row) { return *row.cellItem(*adapter->nameColumn())->stringValue(); }

    std::shared_ptr<test::TestAdapter> adapter;
    QuickTable table;
    std::vector<RowItemPtr> rows;
    int round = 0;
    std::map<const RowItem*, int> reads;
};

TEST_F(QuickTableTest, ARefreshUpdatesTheShownRowsAndTheRestWhenRead) {
    RefreshCountingTable counted(false);
    counted.table.setStartPoint(50);
    counted.refreshAll();
    // Only the page shown (and a row either side) was refreshed.
    const int page = counted.table.visibleRowCount() + 2;
    // The upper bound allows for the extra row on either side, the lower one for the visible rows
    // alone.
    EXPECT_LE(static_cast<int>(counted.reads.size()), page);
    EXPECT_GE(static_cast<int>(counted.reads.size()), page - 2);
    // Finds each refreshed row's place: a count alone would also fit a page at the wrong position.
    for (const auto& [row, reads] : counted.reads) {
        const auto at = std::find_if(counted.rows.begin(), counted.rows.end(),
                                     [row = row](const RowItemPtr& each) { return each.get() == row; });
        EXPECT_GE(at - counted.rows.begin(), 50);
        EXPECT_LT(at - counted.rows.begin(), 50 + page);
    }
    // The round went from 0 to 1, so "row 1" is the new text and "row 0" would be a stale one.
    EXPECT_EQ(counted.nameOf(*counted.rows[55]), "row 1");
    // The rest refresh when read: a cell, the search, a sort.
    EXPECT_TRUE(counted.rows[0]->cellUpdateDeferred());
    // Row 0 lies far above the page and is still marked as put off. Reading its name refreshes it,
    // which clears the mark.
    EXPECT_EQ(counted.nameOf(*counted.rows[0]), "row 1");
    EXPECT_FALSE(counted.rows[0]->cellUpdateDeferred());
    counted.table.setFilterString(QStringLiteral("row 1"));
    // All 200 rows match only if the search reads fresh texts; rows still holding "row 0" would
    // drop out.
    EXPECT_EQ(counted.adapter->filteredArrayRowItems.size(), 200U);
    counted.table.setFilterString(std::nullopt);

    // Scrolled to the end, the rows drawn show the last refresh.
    counted.refreshAll();
    counted.table.setStartPoint(190);
    QImage image(counted.table.size(), QImage::Format_ARGB32_Premultiplied);
    counted.table.render(&image);
    // Checked before the name is read, since reading would refresh the row as well and hide that
    // drawing had not.
    EXPECT_FALSE(counted.rows[195]->cellUpdateDeferred());
    EXPECT_EQ(counted.nameOf(*counted.rows[195]), "row 2");

    // A table with totals totals every row: each is refreshed at once.
    RefreshCountingTable totalled(true);
    totalled.refreshAll();
    // The map has one entry per row, so 200 entries mean that no row was put off; the bound leaves
    // room for other rows that use the same column.
    EXPECT_GE(totalled.reads.size(), 200U);
    EXPECT_FALSE(totalled.rows[150]->cellUpdateDeferred());
}

} // namespace
} // namespace quantelo
