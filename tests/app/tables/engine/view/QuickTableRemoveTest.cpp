#include "../../TableTestSupport.h"

#include "support/Patience.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "trading/Order.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::CountingAdapter;
using test::drainMainQueue;
using test::namesOf;
using test::TestRecord;

// A row of an order's event on an account: its record's number and name in
// the adapter's columns.
class AccountRow : public RowItem {
public:
    using RowItem::RowItem;
    bool belongsToAccount() const override { return true; }
    std::optional<std::string> accountID() const override { return account; }
    std::string account;
};

RowItemPtr orderEventRow(CountingAdapter& adapter, std::int64_t orderID, double number,
                         const std::string& name, const std::string& account) {
    auto record = std::make_shared<TestRecord>(TestRecord{number, name});
    auto row = std::make_shared<AccountRow>(record);
    auto order = std::make_shared<Order>();
    order->orderID = orderID;
    row->setMarketOperation(order);
    // The columns read the record; the row stays the order's.
    row->object = record;
    row->account = account;
    row->makeCells(adapter.columnsDictionary);
    row->cellItem(*adapter.numberColumn())->configure(number, 0, 2, std::nullopt, std::nullopt, false);
    return row;
}

enum class RemovalFilter { none, text, account };
enum class RemovalSort { none, ascending, descending };
// Which rows leave: the live order's row on top, an order with rows on top,
// in the middle and at the bottom, the order that is the only row of its
// group, a row after the first of its group (which stays), the order whose
// row the filter hides, the first row of the table (the totals' labels),
// every row.
enum class Removal { liveOnTop, spreadOrder, groupsOnlyRow, groupsLaterRow, hiddenRow, firstRow, everyRow };

struct RemoveCase {
    RemovalFilter filter;
    bool grouped;
    RemovalSort sort;
    bool addsUp;
    Removal removal;
    bool selectRemoved;
    bool due = false; // a reload pass due when the removal comes
};

// Orders 1 to 4 over two accounts, as a report lists them, and the live
// event of order 9 on top: "bravo" alone in its group once order 4 is
// hidden by the text filter or the account filter.
struct RemovalWorld {
    explicit RemovalWorld(const RemoveCase& given) : adapter(std::make_shared<CountingAdapter>()) {
        adapter->addsUp = given.addsUp;
        adapter->setUp();
        table.resize(400, 22 * 6);
        table.setShowTotal(true);
        table.setAdapter(adapter);
        auto& rows = *adapter;
        table.setRows({orderEventRow(rows, 1, 10, "lima", "A"), orderEventRow(rows, 2, 20, "tango", "A"),
                       orderEventRow(rows, 1, 30, "lima", "A"), orderEventRow(rows, 3, 40, "yankee", "A"),
                       orderEventRow(rows, 4, 50, "echo", "B"), orderEventRow(rows, 2, 60, "tango", "A"),
                       orderEventRow(rows, 1, 70, "lima", "A"), orderEventRow(rows, 5, 80, "bravo", "A"),
                       orderEventRow(rows, 6, 65, "tango", "A")},
                      false);
        drainMainQueue();
        if (given.sort != RemovalSort::none) {
            table.setSortDescriptor({"number", given.sort == RemovalSort::ascending});
        }
        if (given.filter == RemovalFilter::text) {
            // "echo" is hidden.
            table.setFilterString(QString("a"));
        } else if (given.filter == RemovalFilter::account) {
            adapter->filterAccount = "A";
            adapter->applyFilter();
        }
        if (given.grouped) {
            table.setGroupByIdentifier("name");
            table.setIsGrouped(true);
            table.reloadData(false, false, true);
        }
        drainMainQueue();
        table.insertRow(orderEventRow(rows, 9, 90, "mike", "A"));
        drainMainQueue();
    }
    // The orders the case removes.
    std::vector<std::int64_t> removedOrders(Removal removal) const {
        switch (removal) {
        case Removal::liveOnTop: return {9};
        case Removal::spreadOrder: return {1};
        case Removal::groupsOnlyRow: return {3};
        case Removal::groupsLaterRow: return {6};
        case Removal::hiddenRow: return {4};
        case Removal::firstRow: return {adapter->filteredArrayRowItems.front()->marketOperation()->orderID};
        case Removal::everyRow: break;
        }
        return {1, 2, 3, 4, 5, 6, 9};
    }
    std::vector<RowItemPtr> rowsOf(std::int64_t orderID) const {
        std::vector<RowItemPtr> rows;
        for (const auto& row : adapter->arrayRowItems) {
            if (row->marketOperation()->orderID == orderID) {
                rows.push_back(row);
            }
        }
        return rows;
    }
    bool removes(Removal removal, const RowItemPtr& row) const {
        const auto orders = removedOrders(removal);
        return std::find(orders.begin(), orders.end(), row->marketOperation()->orderID) != orders.end();
    }
    // Clicks the first shown row the case's removal takes (or leaves), as
    // the user selects it.
    void clickRow(Removal removal, bool removed) {
        resize(22 * 24);
        table.grab();
        for (const auto& record : table.renderer().rowRects) {
            if (record.row && removes(removal, record.row) == removed) {
                table.renderer().processMouseDown(record.rect.center(), 1, {});
                break;
            }
        }
        resize(22 * 6);
    }
    void resize(int height) {
        table.resize(400, height);
        table.layoutColumns();
    }
    std::shared_ptr<CountingAdapter> adapter;
    QuickTable table;
};

// What the user reads of the table: the rows shown in order (with their
// selection), the groups with their rows and totals, the table's total, the
// count of lines, every row, the selection the panel reads and the scroll
// position.
std::vector<std::string> removalViewOf(RemovalWorld& world) {
    auto& adapter = *world.adapter;
    std::vector<std::string> view = test::tableViewOf(world.table, adapter);
    std::string every = "every row:";
    for (const auto& name : namesOf(adapter.arrayRowItems)) {
        every += " " + name;
    }
    view.push_back(every);
    std::string selected = "selected:";
    for (const auto& name : namesOf(world.table.renderer().selectedRowItems())) {
        selected += " " + name;
    }
    view.push_back(selected);
    view.push_back("scrolled to " + std::to_string(world.table.startPoint()));
    view.push_back(std::string("placeholder ") + (world.table.emptyContentIsHidden() ? "hidden" : "shown"));
    return view;
}

std::string removalCaseName(const RemoveCase& given) {
    static const char* filters[] = {"unfiltered", "filtered by text", "filtered by account"};
    static const char* sorts[] = {"unsorted", "ascending", "descending"};
    static const char* removals[] = {"the live order on top",
                                     "an order of three rows",
                                     "a group's only row",
                                     "a row after its group's first",
                                     "a hidden row",
                                     "the first row",
                                     "every row"};
    return std::string(filters[static_cast<int>(given.filter)]) + (given.grouped ? ", grouped, " : ", ") +
           sorts[static_cast<int>(given.sort)] + (given.addsUp ? ", totals add up" : "") +
           (given.selectRemoved ? ", its row selected" : ", another row selected") +
           (given.due ? ", a pass due" : "") + ", removing " + removals[static_cast<int>(given.removal)];
}

bool removalReloadDue(const std::vector<std::unique_ptr<RemovalWorld>>& worlds) {
    return std::any_of(worlds.begin(), worlds.end(),
                       [](const auto& world) { return world->table.reloadIsScheduled(); });
}

void waitForRemovalPasses(const std::vector<std::unique_ptr<RemovalWorld>>& worlds) {
    const auto deadline = test::deadlineAfter(std::chrono::milliseconds(5000));
    while (removalReloadDue(worlds) && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// An order's rows removed leave the view a whole pass leaves (the rows
// taken away, filtered, regrouped and totalled again), in every state of
// the table; while the filter and the groups follow the rows, the groups
// kept keep their identity and totals that add up are not summed again.
TEST(QuickTableRemoveTest, AnOrdersRowsLeaveTheViewAWholePassLeaves) {
    test::tablesApplication();
    std::vector<RemoveCase> cases;
    for (const RemovalFilter filter : {RemovalFilter::none, RemovalFilter::text, RemovalFilter::account}) {
        for (const bool grouped : {false, true}) {
            for (const RemovalSort sort :
                 {RemovalSort::none, RemovalSort::ascending, RemovalSort::descending}) {
                for (const bool addsUp : {false, true}) {
                    for (const Removal removal : {Removal::liveOnTop, Removal::spreadOrder,
                                                  Removal::groupsOnlyRow, Removal::groupsLaterRow,
                                                  Removal::hiddenRow, Removal::firstRow, Removal::everyRow}) {
                        for (const bool selectRemoved : {false, true}) {
                            cases.push_back({filter, grouped, sort, addsUp, removal, selectRemoved});
                        }
                        if (sort != RemovalSort::none) {
                            cases.push_back({filter, grouped, sort, addsUp, removal, true, true});
                        }
                    }
                }
            }
        }
    }
    std::vector<std::unique_ptr<RemovalWorld>> incremental;
    std::vector<std::unique_ptr<RemovalWorld>> whole;
    for (const auto& given : cases) {
        incremental.push_back(std::make_unique<RemovalWorld>(given));
        whole.push_back(std::make_unique<RemovalWorld>(given));
    }
    // A sort leaves a reload pass of its own due, waited for once for all.
    waitForRemovalPasses(incremental);
    waitForRemovalPasses(whole);
    ASSERT_FALSE(removalReloadDue(incremental) || removalReloadDue(whole));

    for (std::size_t at = 0; at < cases.size(); ++at) {
        const RemoveCase& given = cases[at];
        SCOPED_TRACE(removalCaseName(given));
        RemovalWorld& made = *incremental[at];
        RemovalWorld& reference = *whole[at];
        for (RemovalWorld* world : {&made, &reference}) {
            // A group opened and a row selected (the removed order's, or
            // another's) as clicks do, then scrolled down two lines.
            if (given.grouped) {
                for (auto& group : const_cast<std::vector<TableGroup>&>(world->table.tableGroups())) {
                    group.isOpen = group.name == "lima" || group.name == "tango" || group.name == "mike";
                }
                world->table.recountRows();
            }
            world->clickRow(given.removal, given.selectRemoved);
            world->table.setStartPoint(2);
            world->adapter->totalled.clear();
            if (given.due) {
                world->table.setSortDescriptor({"number", given.sort == RemovalSort::ascending});
                ASSERT_TRUE(world->table.reloadIsScheduled());
            }
        }
        ASSERT_EQ(removalViewOf(made), removalViewOf(reference));
        std::vector<std::uint64_t> identities;
        for (const auto& group : made.table.tableGroups()) {
            identities.push_back(group.identity);
        }
        const std::size_t groupsBefore = made.table.tableGroups().size();
        // The totals rows: one taking its labels from another first row is made again.
        const auto totalsRows = [&made] {
            std::vector<const RowItem*> rows{made.adapter->totalRowItem.get()};
            for (const auto& group : made.table.tableGroups()) {
                rows.push_back(group.totalRowItem.get());
            }
            return rows;
        };
        std::vector<const RowItem*> totalsBefore = totalsRows();
        const std::vector<std::int64_t> orders = made.removedOrders(given.removal);
        int reloads = 0;
        const auto counting = QObject::connect(&made.table, &QuickTable::reloaded, [&reloads] { ++reloads; });

        for (const std::int64_t orderID : orders) {
            made.table.removeRowsOfOrder(orderID, made.rowsOf(orderID));
        }
        drainMainQueue();
        QObject::disconnect(counting);
        // The whole pass a removal made before.
        erase_if(reference.adapter->arrayRowItems, [&](const RowItemPtr& row) {
            return std::find(orders.begin(), orders.end(), row->marketOperation()->orderID) != orders.end();
        });
        reference.adapter->applyFilter();
        reference.table.reloadData(false, false, true);
        drainMainQueue();

        EXPECT_EQ(removalViewOf(made), removalViewOf(reference));
        if (given.due) {
            continue;
        }
        EXPECT_GE(reloads, 1);
        std::size_t kept = 0;
        for (const auto& group : made.table.tableGroups()) {
            kept += std::count(identities.begin(), identities.end(), group.identity);
        }
        const std::size_t gone = groupsBefore - made.table.tableGroups().size();
        EXPECT_EQ(kept + gone, identities.size()) << "groups made again";
        // Totals that add up follow the rows that leave while their totals
        // rows stay (a group gone takes its own).
        std::vector<const RowItem*> totalsAfter = totalsRows();
        std::sort(totalsBefore.begin(), totalsBefore.end());
        std::sort(totalsAfter.begin(), totalsAfter.end());
        const bool totalsRowsKept =
            totalsAfter.front() != nullptr &&
            std::includes(totalsBefore.begin(), totalsBefore.end(), totalsAfter.begin(), totalsAfter.end());
        if (given.addsUp && totalsRowsKept) {
            EXPECT_EQ(made.adapter->totalled, std::vector<std::size_t>{}) << "rows totalled again";
        }
        // A live row after it finds the groups and totals as a pass leaves them.
        made.table.insertRow(orderEventRow(*made.adapter, 10, 5, "tango", "A"));
        reference.adapter->arrayRowItems.insert(reference.adapter->arrayRowItems.begin(),
                                                orderEventRow(*reference.adapter, 10, 5, "tango", "A"));
        reference.adapter->applyFilter();
        reference.table.reloadData(false, false, true);
        drainMainQueue();
        EXPECT_EQ(removalViewOf(made), removalViewOf(reference)) << "a row inserted after";
    }
    waitForRemovalPasses(incremental);
    waitForRemovalPasses(whole);
    ASSERT_FALSE(removalReloadDue(incremental) || removalReloadDue(whole));
    for (std::size_t at = 0; at < cases.size(); ++at) {
        SCOPED_TRACE(removalCaseName(cases[at]));
        EXPECT_EQ(removalViewOf(*incremental[at]), removalViewOf(*whole[at]));
    }
}

// The rows named are of the order: a row of another order, one no longer in
// the table, or a removal asked twice, takes nothing else away.
TEST(QuickTableRemoveTest, OnlyTheNamedOrdersRowsStillInTheTableLeave) {
    test::tablesApplication();
    auto adapter = std::make_shared<CountingAdapter>();
    adapter->setUp();
    QuickTable table;
    table.setShowTotal(true);
    table.setAdapter(adapter);
    const auto first = orderEventRow(*adapter, 1, 10, "lima", "A");
    const auto other = orderEventRow(*adapter, 2, 20, "tango", "A");
    const auto second = orderEventRow(*adapter, 1, 30, "lima", "A");
    const auto stranger = orderEventRow(*adapter, 1, 40, "kilo", "A");
    table.setRows({first, other, second}, false);
    drainMainQueue();
    table.removeRowsOfOrder(1, {first, other, stranger});
    table.removeRowsOfOrder(1, {first});
    drainMainQueue();
    EXPECT_EQ(adapter->arrayRowItems, (std::vector<RowItemPtr>{other, second}));
    EXPECT_EQ(adapter->filteredArrayRowItems, (std::vector<RowItemPtr>{other, second}));
    ASSERT_TRUE(adapter->totalRowItem);
    EXPECT_EQ(adapter->numberOf(*adapter->totalRowItem), 50);
    table.removeRowsOfOrder(1, {second});
    table.removeRowsOfOrder(2, {other});
    drainMainQueue();
    EXPECT_TRUE(adapter->filteredArrayRowItems.empty());
    EXPECT_EQ(adapter->totalRowItem, nullptr);
    EXPECT_FALSE(table.emptyContentIsHidden());
}

} // namespace
} // namespace quantelo
