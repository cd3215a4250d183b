#include "../../TableTestSupport.h"

#include "settings/Settings.h"
#include "support/TestPaths.h"
#include "tables/engine/model/NamedImage.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace quantelo {
namespace {

using test::drainMainQueue;
using test::namesOf;

// The application with the light palette in force, before any table reads it.
QApplication& groupingApplication() {
    auto& application = test::tablesApplication();
    ColorManager::applyTheme(ColorTheme::light);
    installColorThemeReader([] { return ColorTheme::light; });
    return application;
}

// Calls back from inside a reload pass: the adapter's re-filter after a sort
// reaches the delegate while the pass runs.
class InsidePassDelegate : public QuickTableDelegate {
public:
    void quickTableRowsDidChange(QuickTable& table) override {
        if (inside) {
            auto work = std::move(inside);
            inside = nullptr;
            work(table);
        }
    }
    std::function<void(QuickTable&)> inside;
};

class QuickTableGroupingTest : public ::testing::Test {
protected:
    ~QuickTableGroupingTest() override { installColorThemeReader(nullptr); }
    QuickTableGroupingTest() {
        test::tablesApplication();
        QObject::connect(&table, &QuickTable::reloaded,
                         [this](bool redrawAll) { passes.push_back(redrawAll); });
    }

    void load(std::vector<RowItemPtr> rows) {
        table.setAdapter(adapter);
        table.setRows(std::move(rows), false);
        drainMainQueue();
        passes.clear();
    }

    std::vector<std::string> groupNames() const {
        std::vector<std::string> names;
        for (const auto& group : table.tableGroups()) {
            names.push_back(group.name.toStdString());
        }
        return names;
    }

    const TableGroup& group(const char* name) const {
        for (const auto& group : table.tableGroups()) {
            if (group.name == name) {
                return group;
            }
        }
        throw std::runtime_error("no group");
    }

    static void waitFor(int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    QApplication& application = groupingApplication(); // before any widget
    std::shared_ptr<test::TestAdapter> adapter = test::makeTestAdapter(true);
    QuickTable table;
    std::vector<bool> passes;
};

TEST_F(QuickTableGroupingTest, ReloadsInsideAPassBecomeOneDeferredPass) {
    load({adapter->makeRow(2, "b"), adapter->makeRow(1, "a")});
    const auto delegate = std::make_shared<InsidePassDelegate>();
    table.setDelegate(delegate);
    table.setSortDescriptor({"number", true});
    drainMainQueue();
    waitFor(260);
    passes.clear();

    // Two reloads without resort from inside a pass: one pass 200 ms later,
    // with the first request's redraw flag.
    delegate->inside = [](QuickTable& inner) {
        EXPECT_TRUE(inner.isReloading());
        inner.reloadData(false, false, true);
        inner.reloadData(false, true, true);
    };
    QElapsedTimer clock;
    clock.start();
    table.reloadData(true, true, true);
    EXPECT_EQ(passes, (std::vector<bool>{true}));
    EXPECT_TRUE(table.reloadIsScheduled());
    // While it is pending a request without resort is dropped.
    table.reloadData(false, true, true);
    EXPECT_EQ(passes.size(), 1U);
    while (passes.size() < 2 && clock.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_GE(clock.elapsed(), 190);
    waitFor(300);
    EXPECT_EQ(passes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(table.reloadIsScheduled());

    // A resort inside a pass runs at once.
    passes.clear();
    delegate->inside = [](QuickTable& inner) { inner.reloadData(true, false, true); };
    table.reloadData(true, true, true);
    EXPECT_GE(passes.size(), 2U);
    EXPECT_EQ(passes.back(), true);
    EXPECT_FALSE(table.isReloading());
    waitFor(260);
}

TEST_F(QuickTableGroupingTest, AReloadFromAWorkerIsPostedAndEndsAsOnTheMainThread) {
    load({adapter->makeRow(3, "c"), adapter->makeRow(1, "a"), adapter->makeRow(2, "b")});
    auto other = test::makeTestAdapter(true);
    QuickTable reference;
    reference.setAdapter(other);
    reference.setRows({other->makeRow(3, "c"), other->makeRow(1, "a"), other->makeRow(2, "b")}, false);
    drainMainQueue();

    table.setSortDescriptor({"number", false});
    reference.setSortDescriptor({"number", false});
    adapter->sort(*adapter->nameColumn(), true); // back out of order
    table.setGroupByIdentifier("name");
    table.setIsGrouped(true);
    reference.setGroupByIdentifier("name");
    reference.setIsGrouped(true);
    passes.clear();

    std::thread worker([this] { table.reloadData(true, false, true); });
    worker.join();
    // The worker did not wait for the main thread.
    EXPECT_TRUE(passes.empty());
    drainMainQueue();
    ASSERT_FALSE(passes.empty());
    reference.reloadData(true, false, true);
    EXPECT_EQ(namesOf(adapter->arrayRowItems), namesOf(other->arrayRowItems));
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(table.rowsCount(), reference.rowsCount());
    waitFor(260);
}

TEST_F(QuickTableGroupingTest, GroupsByTheColumnsGroupingValue) {
    // No rows: no groups and the empty view.
    load({});
    table.groupRows("name");
    EXPECT_TRUE(table.isGrouped());
    EXPECT_TRUE(table.tableGroups().empty());
    EXPECT_EQ(table.rowsCount(), 0);
    EXPECT_FALSE(table.emptyContentIsHidden());

    auto bare = std::make_shared<RowItem>(std::make_shared<test::TestRecord>(test::TestRecord{9, "x"}));
    const auto b1 = adapter->makeRow(1, "b");
    const auto capital = adapter->makeRow(2, "A");
    const auto a = adapter->makeRow(3, "a");
    const auto b2 = adapter->makeRow(4, "b");
    const auto untitled = adapter->makeRow(5, std::nullopt);
    load({b1, capital, a, b2, untitled, bare});
    table.groupRows("name");
    // Missing cell or value → "", then by code point: A before a.
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"", "A", "a", "b"}));
    EXPECT_EQ(group("b").objects, (std::vector<RowItemPtr>{b1, b2}));
    EXPECT_EQ(group("").objects, (std::vector<RowItemPtr>{untitled, bare}));
    EXPECT_TRUE(table.emptyContentIsHidden());
    // New groups start closed: one line each.
    EXPECT_EQ(table.rowsCount(), 4);

    // An open group stays open after regrouping; its line count is 1 + rows.
    const_cast<TableGroup&>(group("b")).isOpen = true;
    load({b1, capital, a, b2, adapter->makeRow(6, "c")});
    table.reloadData(false, false, true);
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"A", "a", "b", "c"}));
    EXPECT_TRUE(group("b").isOpen);
    EXPECT_FALSE(group("c").isOpen);
    EXPECT_EQ(table.rowsCount(), 3 + 3);
    // The group's totals row is kept and totalled.
    ASSERT_NE(group("b").totalRowItem, nullptr);
    EXPECT_EQ(group("b").totalRowItem->cellItem(*adapter->numberColumn())->stringValue(), "5");

    // An unknown identifier changes nothing.
    const auto before = groupNames();
    table.groupRows("nothing");
    EXPECT_EQ(groupNames(), before);
    EXPECT_EQ(table.groupByIdentifier(), "name");
    EXPECT_TRUE(table.isGrouped());
}

TEST_F(QuickTableGroupingTest, ClearingGroupingClearsSelectionsOnlyWhenGrouped) {
    const auto first = adapter->makeRow(1, "a");
    const auto second = adapter->makeRow(2, "b");
    load({first, second});
    table.resize(400, 200);
    table.layoutColumns();
    table.grab();
    auto& renderer = table.renderer();
    renderer.processMouseDown(renderer.rowRects[0].rect.center(), 1, {});
    renderer.processRightMouseDown(renderer.rowRects[1].rect.center());
    table.clearGrouping();
    EXPECT_TRUE(first->isSelected);
    EXPECT_TRUE(second->isSelectedRight);

    table.groupRows("name");
    EXPECT_FALSE(first->isSelected);
    EXPECT_FALSE(second->isSelectedRight);
    renderer.selectAll(); // rows of closed groups are not selected
    EXPECT_TRUE(renderer.selectedRowItems().empty());
    const_cast<TableGroup&>(group("a")).isOpen = true;
    renderer.selectAll();
    EXPECT_EQ(renderer.selectedRowItems().size(), 1U);
    table.clearGrouping();
    EXPECT_FALSE(first->isSelected);
    EXPECT_FALSE(table.isGrouped());
    EXPECT_FALSE(table.isGroupAscending);
    EXPECT_EQ(table.groupByIdentifier(), "");
    EXPECT_EQ(table.rowsCount(), 2);
    EXPECT_EQ(table.tableGroups().size(), 2U); // kept for the next grouping
}

TEST_F(QuickTableGroupingTest, GroupHeadersOpenCloseAndShowTheirTotals) {
    std::vector<RowItemPtr> rows = {adapter->makeRow(10, "EURUSD"), adapter->makeRow(20, "EURUSD"),
                                    adapter->makeRow(5, "GBPUSD"), adapter->makeRow(7, "GBPUSD")};
    load(rows);
    table.resize(400, 22 * 9);
    table.layoutColumns();
    table.setGroupByIdentifier("name");
    table.setIsGrouped(true);
    table.reloadData(false, true, true);
    table.grab();
    auto& renderer = table.renderer();
    ASSERT_EQ(renderer.rectsGroupped.size(), 2U);
    // The open and closed marks are shipped.
    EXPECT_FALSE(namedImage("arrow").isNull());
    EXPECT_FALSE(namedImage("arrowBack").isNull());

    // Open the first group by its header, select its rows, then close it.
    EXPECT_TRUE(renderer.processMouseDown(renderer.rectsGroupped[0].center(), 1, {}));
    EXPECT_TRUE(group("EURUSD").isOpen);
    table.grab();
    ASSERT_EQ(renderer.rowRects.size(), 2U);
    renderer.processMouseDown(renderer.rowRects[0].rect.center(), 1, {});
    renderer.processMouseDown(renderer.rowRects[1].rect.center(), 1, {true, false});
    renderer.processRightMouseDown(renderer.rowRects[1].rect.center());
    EXPECT_EQ(renderer.selectedRightRowItems().size(), 2U);
    renderer.processMouseDown(renderer.rectsGroupped[0].center(), 1, {});
    EXPECT_FALSE(group("EURUSD").isOpen);
    EXPECT_FALSE(rows[0]->isSelected || rows[1]->isSelected || rows[0]->isSelectedRight);
    EXPECT_TRUE(renderer.selectedRowItems().empty());
    EXPECT_TRUE(renderer.selectedRightRowItems().empty());
    renderer.processMouseDown(renderer.rectsGroupped[0].center(), 1, {});
    EXPECT_FALSE(rows[0]->isSelected); // opening does not reselect

    // A click on a group regrouped away since the last pass changes nothing.
    table.reloadData(false, true, true);
    EXPECT_FALSE(renderer.processMouseDown(renderer.rectsGroupped[1].center(), 1, {}));
    EXPECT_FALSE(group("GBPUSD").isOpen);
    TableGroup stranger;
    EXPECT_EQ(renderer.groupIndex(stranger), -1);

    // One open and one closed group with their totals.
    table.grab();
    const QImage picture = table.grab().toImage();
    picture.save(
        QString::fromStdString((test::artefactFolder("tables") / "grouped-open-and-closed.png").string()));
    ASSERT_EQ(renderer.rectsGroupped.size(), 2U);
    EXPECT_EQ(renderer.rowRects.size(), 2U);
    EXPECT_EQ(group("EURUSD").totalRowItem->cellItem(*adapter->numberColumn())->stringValue(), "30");
    // The number column's total would touch the title, so the header shows
    // none there, while the table's totals row draws its own.
    const auto headerBand = [&](double y) {
        int differing = 0;
        // Right of the title, which follows the arrow, up to the column's edge.
        for (int x = 80; x < 96; ++x) {
            differing += picture.pixelColor(QPoint(x, static_cast<int>(y))) !=
                         picture.pixelColor(QPoint(97, static_cast<int>(y)));
        }
        return differing;
    };
    EXPECT_EQ(headerBand(renderer.rectsGroupped[0].center().y()), 0);
    EXPECT_GT(headerBand(table.height() - 11), 0);
}

} // namespace
} // namespace quantelo
