#include "../../TableTestSupport.h"

#include "support/Patience.h"
#include "tables/engine/view/QuickTable.h"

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

using test::drainMainQueue;
using test::namesOf;

using test::CountingAdapter;

enum class Sort { none, ascending, descending };

struct InsertCase {
    bool filtered;
    bool grouped;
    Sort sort;
    bool addsUp;
    const char* text; // the inserted row's name, so its group
    bool due = false; // a reload pass due when the row comes
};

// A table of the rows, filtered, sorted and grouped as the case asks.
struct World {
    explicit World(const InsertCase& given) : adapter(std::make_shared<CountingAdapter>()) {
        adapter->addsUp = given.addsUp;
        adapter->setUp();
        table.resize(400, 300);
        table.setShowTotal(true);
        table.setAdapter(adapter);
        table.setRows({adapter->makeRow(1, "bravo"), adapter->makeRow(2, "lima"), adapter->makeRow(3, "echo"),
                       adapter->makeRow(4, "tango"), adapter->makeRow(5, "lima"),
                       adapter->makeRow(6, "bravo")},
                      false);
        drainMainQueue();
        if (given.sort != Sort::none) {
            table.setSortDescriptor({"number", given.sort == Sort::ascending});
        }
        if (given.filtered) {
            // "echo" is hidden.
            table.setFilterString(QString("a"));
        }
        if (given.grouped) {
            table.setGroupByIdentifier("name");
            table.setIsGrouped(true);
            table.reloadData(false, false, true);
        }
        drainMainQueue();
        adapter->totalled.clear();
    }
    std::shared_ptr<CountingAdapter> adapter;
    QuickTable table;
};

// What the user reads of the table: the rows shown in order (with their
// selection), the groups with their rows and totals, the table's total and
// the count of lines.
std::vector<std::string> viewOf(World& world) {
    auto& adapter = *world.adapter;
    std::vector<std::string> view = test::tableViewOf(world.table, adapter);
    view.push_back("every row " + std::to_string(adapter.arrayRowItems.size()));
    return view;
}

const char* sortName(Sort sort) {
    return sort == Sort::none ? "unsorted" : sort == Sort::ascending ? "ascending" : "descending";
}

// A live row inserted at the top gives the view a whole pass gives (the
// rows put on top, filtered, regrouped and totalled again), in every state
// of the table; while groups follow the rows the groups already made keep
// their identity, and totals that add up are not summed again over the rows.
TEST(QuickTableInsertTest, AnInsertedRowLandsWhereAWholePassPutsIt) {
    test::tablesApplication();
    // Existing groups bravo, lima, tango (echo hidden by the filter); new
    // ones before, between and after them; a row the filter hides.
    const char* texts[] = {"bravo", "lima", "tango", "alpha", "mango", "yoga", "hotel"};
    std::vector<InsertCase> cases;
    for (const bool filtered : {false, true}) {
        for (const bool grouped : {false, true}) {
            for (const Sort sort : {Sort::none, Sort::ascending, Sort::descending}) {
                for (const bool addsUp : {false, true}) {
                    for (const char* text : texts) {
                        cases.push_back({filtered, grouped, sort, addsUp, text});
                        if (sort != Sort::none) {
                            cases.push_back({filtered, grouped, sort, addsUp, text, true});
                        }
                    }
                }
            }
        }
    }
    // Every table made first: a sort leaves a reload pass of its own due,
    // waited for once for all of them.
    std::vector<std::unique_ptr<World>> incremental;
    std::vector<std::unique_ptr<World>> whole;
    for (const auto& given : cases) {
        incremental.push_back(std::make_unique<World>(given));
        whole.push_back(std::make_unique<World>(given));
    }
    const auto due = [&] {
        for (const auto* worlds : {&incremental, &whole}) {
            for (const auto& world : *worlds) {
                if (world->table.reloadIsScheduled()) {
                    return true;
                }
            }
        }
        return false;
    };
    const auto deadline = test::deadlineAfter(std::chrono::milliseconds(5000));
    while (due() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_FALSE(due());

    for (std::size_t at = 0; at < cases.size(); ++at) {
        const auto& given = cases[at];
        SCOPED_TRACE(std::string(given.filtered ? "filtered" : "unfiltered") +
                     (given.grouped ? ", grouped" : ", ungrouped") + ", " + sortName(given.sort) +
                     (given.addsUp ? ", totals add up" : "") + (given.due ? ", a pass due" : "") +
                     ", inserting " + given.text);
        World& made = *incremental[at];
        World& reference = *whole[at];
        // One row selected, and one group opened (as a click on its header
        // opens it), before the insertion.
        for (World* world : {&made, &reference}) {
            world->table.selectRow(2);
            world->adapter->totalled.clear();
            if (given.grouped) {
                for (auto& group : const_cast<std::vector<TableGroup>&>(world->table.tableGroups())) {
                    group.isOpen = group.name == "lima";
                }
            }
        }
        if (given.due) {
            // Sorted again: the pass leaves one of its own due.
            for (World* world : {&made, &reference}) {
                world->table.setSortDescriptor({"number", given.sort == Sort::ascending});
                ASSERT_TRUE(world->table.reloadIsScheduled());
            }
        }
        std::vector<std::uint64_t> identities;
        for (const auto& group : made.table.tableGroups()) {
            identities.push_back(group.identity);
        }

        made.table.insertRow(made.adapter->makeRow(7, std::string(given.text)));
        drainMainQueue();
        // The whole pass an insertion made before.
        reference.adapter->arrayRowItems.insert(reference.adapter->arrayRowItems.begin(),
                                                reference.adapter->makeRow(7, std::string(given.text)));
        reference.adapter->applyFilter();
        reference.table.reloadData(false, false, true);
        drainMainQueue();

        EXPECT_EQ(viewOf(made), viewOf(reference));
        EXPECT_EQ(made.table.displayRows().size(), reference.table.displayRows().size());
        if (given.due) {
            // Grouped and totalled by the pass due (compared once it ran, below).
            continue;
        }
        std::size_t kept = 0;
        for (const auto& group : made.table.tableGroups()) {
            kept += std::count(identities.begin(), identities.end(), group.identity);
        }
        EXPECT_EQ(kept, identities.size()) << "groups made again";
        if (given.addsUp) {
            // A new group totals its one row.
            for (const std::size_t rows : made.adapter->totalled) {
                EXPECT_EQ(rows, 1U) << "rows totalled again";
            }
        }
    }
    const auto again = test::deadlineAfter(std::chrono::milliseconds(5000));
    while (due() && std::chrono::steady_clock::now() < again) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_FALSE(due());
    for (std::size_t at = 0; at < cases.size(); ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(viewOf(*incremental[at]), viewOf(*whole[at]));
    }
}

} // namespace
} // namespace quantelo
