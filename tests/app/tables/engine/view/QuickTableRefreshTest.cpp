/*
 * Changes row records behind the table's back, asks the table to refresh those rows, and checks
 * which cells, groups and totals follow. Nothing takes effect until the main queue is drained, so
 * the tests drain before they read a result. Two tallies show how much work a refresh cost: the
 * passes counted from the table's reloaded signal and the row-set sizes the adapter lists as it
 * totals. Both run on across steps, so a test clears them before the step it measures.
 */
#include "../../TableTestSupport.h"

#include "tables/engine/view/QuickTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using test::drainMainQueue;

// Hands out the live record behind a row. The cast is unchecked, so the row's object must be a
// TestRecord. Writing through the result tells the table nothing, which is why a refresh request
// follows each change.
test::TestRecord& refreshRecordOf(const RowItem& row) {
    // The test owns the records it changes.
    return *const_cast<test::TestRecord*>(static_cast<const test::TestRecord*>(row.object.get()));
}

using test::CountingAdapter;

// Reads the number through the column, so a refresh sees a changed record.
std::shared_ptr<CountingAdapter> makeCountingAdapter() {
    auto adapter = std::make_shared<CountingAdapter>();
    adapter->setUp();
    adapter->numberColumn()->realValue = [](const RowItem& row) { return refreshRecordOf(row).number; };
    return adapter;
}

// Each test starts grouped by name, with a holding 1 and 2 and b holding 5, so the totals are 3, 5
// and 8 for the table.
class QuickTableRefreshTest : public ::testing::Test {
protected:
    QuickTableRefreshTest() {
        QObject::connect(&table, &QuickTable::reloaded, [this](bool) { ++passes; });
        table.setAdapter(adapter);
        table.setRows({a1, a2, b1}, false);
        table.setGroupByIdentifier("name");
        table.setIsGrouped(true);
        drainMainQueue();
        table.reloadData(false, false, true);
        // The setup runs passes and totals rows itself; clearing both tallies here leaves only the
        // test's own work in them.
        passes = 0;
        adapter->totalled.clear();
    }

    // Looks the group up afresh in the table's list at each call, since a regrouping may replace
    // the groups. A missing name throws, which ends the test as a failure.
    const TableGroup& group(const char* name) const {
        for (const auto& group : table.tableGroups()) {
            if (group.name == name) {
                return group;
            }
        }
        throw std::runtime_error("no group");
    }

    // A total cell without a value reads as -1, which no test expects, so a missing total fails
    // the comparison.
    double totalOf(const RowItemPtr& totalRow) const {
        return totalRow->cellItem(*adapter->numberColumn())->realValue().value_or(-1);
    }

    // Equal lists before and after mean the same groups in the same order, not new ones with the
    // same names.
    std::vector<std::uint64_t> identities() const {
        std::vector<std::uint64_t> result;
        for (const auto& group : table.tableGroups()) {
            result.push_back(group.identity);
        }
        return result;
    }

    QApplication& application = test::tablesApplication(); // before any widget
    // Members are initialised in declared order: the adapter has to precede the rows it makes.
    std::shared_ptr<CountingAdapter> adapter = makeCountingAdapter();
    RowItemPtr a1 = adapter->makeRow(1, "a");
    RowItemPtr a2 = adapter->makeRow(2, "a");
    RowItemPtr b1 = adapter->makeRow(5, "b");
    QuickTable table;
    int passes = 0;
};

TEST_F(QuickTableRefreshTest, AWorkersBurstOfRefreshesIsOnePassThatRegroupsNothing) {
    const auto before = identities();
    struct Case {
        bool addsUp;
        double last;
        // Row sets totalled from scratch: without row-by-row totals only the
        // changed group, then the table.
        std::vector<std::size_t> totalled;
    };
    for (const auto& [addsUp, last, totalled] : {Case{false, 50, {2, 3}}, Case{true, 150, {}}}) {
        SCOPED_TRACE(addsUp);
        adapter->addsUp = addsUp;
        adapter->totalled.clear();
        passes = 0;
        // The init capture copies the value because a structured binding cannot be captured
        // directly before C++20.
        std::thread worker([this, last = last] {
            // Fifty requests, for 1 to 50 and then 101 to 150; only the last value may show in the
            // totals.
            for (double value = last - 49; value <= last; ++value) {
                refreshRecordOf(*a1).number = value;
                table.reloadRowsIfNeeded({a1, a2});
            }
        });
        // Joining first means the main thread reads the records only after the worker's last
        // write.
        worker.join();
        EXPECT_EQ(passes, 0); // nothing ran on the worker
        drainMainQueue();

        EXPECT_EQ(passes, 1);
        EXPECT_EQ(identities(), before); // no regrouping
        EXPECT_EQ(a1->cellItem(*adapter->numberColumn())->realValue(), last);
        EXPECT_EQ(adapter->totalled, totalled);
        // The other row of the group holds 2, and b1 adds 5 to the table: 52 and 57, then 152 and
        // 157.
        EXPECT_EQ(totalOf(group("a").totalRowItem), last + 2);
        EXPECT_EQ(totalOf(group("b").totalRowItem), 5);
        EXPECT_EQ(totalOf(adapter->totalRowItem), last + 7);
    }

    // Asking again with nothing changed runs no pass.
    table.reloadRowsIfNeeded({a1});
    table.reloadIfNeeded();
    drainMainQueue();
    // Still the one pass of the second case, as the tally was not cleared since.
    EXPECT_EQ(passes, 1);
}

TEST_F(QuickTableRefreshTest, ARowThatChangesGroupIsRegroupedWithBothTotals) {
    const_cast<TableGroup&>(group("a")).isOpen = true;
    refreshRecordOf(*a1).text = "b";
    refreshRecordOf(*a1).number = 10;
    table.reloadRowsIfNeeded({a1});
    drainMainQueue();

    EXPECT_EQ(passes, 1);
    EXPECT_EQ(group("a").objects, (std::vector<RowItemPtr>{a2}));
    // The moved row comes before b1, in table order, rather than at the end of its new group.
    EXPECT_EQ(group("b").objects, (std::vector<RowItemPtr>{a1, b1}));
    EXPECT_TRUE(group("a").isOpen);
    EXPECT_EQ(totalOf(group("a").totalRowItem), 2);
    EXPECT_EQ(totalOf(group("b").totalRowItem), 15);
    EXPECT_EQ(totalOf(adapter->totalRowItem), 17);

    // A new group's name is grouped too, and the next refresh finds it.
    refreshRecordOf(*a2).text = "c";
    table.reloadRowsIfNeeded({a2});
    drainMainQueue();
    EXPECT_EQ(group("c").objects, (std::vector<RowItemPtr>{a2}));
    const auto before = identities();
    refreshRecordOf(*a2).number = 4;
    table.reloadRowsIfNeeded({a2});
    drainMainQueue();
    EXPECT_EQ(identities(), before);
    EXPECT_EQ(totalOf(group("c").totalRowItem), 4);
    // 10 and 5 in b plus 4 in c.
    EXPECT_EQ(totalOf(adapter->totalRowItem), 19);
}

TEST_F(QuickTableRefreshTest, ARefreshOfARowNoLongerShownChangesNoGroup) {
    table.removeRows({a2});
    drainMainQueue();
    passes = 0;
    // Same group name, then a group that does not exist.
    for (const auto* text : {"a", "z"}) {
        refreshRecordOf(*a2).text = text;
        *refreshRecordOf(*a2).number += 100;
        table.reloadRowsIfNeeded({a2});
        drainMainQueue();
        EXPECT_EQ(group("a").objects, (std::vector<RowItemPtr>{a1})) << text;
        EXPECT_EQ(table.tableGroups().size(), 2U) << text;
        // The removed row's number grows to 102, then 202; counting it would show here and in the
        // table's total.
        EXPECT_EQ(totalOf(group("a").totalRowItem), 1) << text;
        EXPECT_EQ(totalOf(adapter->totalRowItem), 6) << text;
    }
}

TEST_F(QuickTableRefreshTest, AFilterAppliedSinceTheLastGroupingShowsAtTheNextRefresh) {
    table.setFilterString(QString("a"));
    drainMainQueue();
    // Lets the reload already scheduled finish, so the regrouping below can only come from the
    // refresh.
    while (table.reloadIsScheduled()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The quick filter alone does not regroup.
    EXPECT_EQ(table.tableGroups().size(), 2U);

    refreshRecordOf(*a1).number = 3;
    table.reloadRowsIfNeeded({a1});
    drainMainQueue();
    // The filter hides b1, so its group goes, and the totals are 3 + 2 = 5 for both group and
    // table.
    ASSERT_EQ(table.tableGroups().size(), 1U);
    EXPECT_EQ(group("a").objects, (std::vector<RowItemPtr>{a1, a2}));
    EXPECT_EQ(totalOf(group("a").totalRowItem), 5);
    EXPECT_EQ(totalOf(adapter->totalRowItem), 5);
}

TEST_F(QuickTableRefreshTest, UngroupedOrWhileAReloadIsPendingTheTotalsStillFollow) {
    table.clearGrouping();
    drainMainQueue();
    for (const bool addsUp : {false, true}) {
        adapter->addsUp = addsUp;
        adapter->totalled.clear();
        refreshRecordOf(*b1).number = addsUp ? 7 : 6;
        table.reloadRowsIfNeeded({b1});
        drainMainQueue();
        // 1 + 2 + 6 = 9 summed over all three rows, then 1 + 2 + 7 = 10 reached without totalling
        // any row set.
        EXPECT_EQ(totalOf(adapter->totalRowItem), addsUp ? 10 : 9);
        EXPECT_EQ(adapter->totalled, addsUp ? std::vector<std::size_t>{} : std::vector<std::size_t>{3});
    }
    // Every row, with a row asked for too: one pass.
    passes = 0;
    refreshRecordOf(*b1).number = 8;
    table.reloadRowsIfNeeded({a1});
    table.reloadIfNeeded();
    table.reloadRowsIfNeeded({b1});
    drainMainQueue();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(totalOf(adapter->totalRowItem), 11);

    // A deferred pass pending takes the refresh in: totals after it.
    table.groupRows("name");
    table.scheduleReload(false);
    passes = 0;
    refreshRecordOf(*b1).number = 9;
    table.reloadRowsIfNeeded({b1});
    drainMainQueue();
    // Draining does not run the scheduled pass, and the refresh must not start one of its own
    // beside it.
    EXPECT_EQ(passes, 0);
    while (table.reloadIsScheduled()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(totalOf(group("b").totalRowItem), 9);
    EXPECT_EQ(totalOf(adapter->totalRowItem), 12);
}

} // namespace
} // namespace quantelo
