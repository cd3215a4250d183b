#include "../../TableTestSupport.h"

#include "foundation/numbers/NotANumber.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace quantelo {
namespace {

using test::makeTestAdapter;
using test::namesOf;

TEST(QuickTableAdapterTest, FreeTextFilterLooksAtVisibleColumnsOnly) {
    auto adapter = makeTestAdapter();
    adapter->arrayRowItems = {adapter->makeRow(1, "ABC"), adapter->makeRow(2, "xyz")};

    adapter->applyFilter();
    EXPECT_FALSE(adapter->isFiltered);
    EXPECT_EQ(adapter->filteredArrayRowItems, adapter->arrayRowItems);

    adapter->setFilterString("ab");
    adapter->applyFilter();
    EXPECT_TRUE(adapter->isFiltered);
    EXPECT_EQ(namesOf(adapter->filteredArrayRowItems), (std::vector<std::string>{"ABC"}));

    adapter->nameColumn()->hidden = true;
    adapter->applyFilter();
    EXPECT_TRUE(adapter->filteredArrayRowItems.empty());
}

TEST(QuickTableAdapterTest, RowsHiddenByTheFilterLoseTheirSelection) {
    auto adapter = makeTestAdapter();
    adapter->arrayRowItems = {adapter->makeRow(1, "abc"), adapter->makeRow(2, "xyz")};
    adapter->arrayRowItems[1]->isSelected = true;
    adapter->setFilterString("ab");
    adapter->applyFilter();
    adapter->setFilterString("");
    adapter->applyFilter();
    EXPECT_FALSE(adapter->arrayRowItems[1]->isSelected);
}

// The search keeps each row's texts between passes: every way a cell's text
// can change since the last pass shows in the next one, with the same search.
TEST(QuickTableAdapterTest, TheSearchSeesEveryChangeToARowsTextsSinceTheLastPass) {
    struct TextChangeCase {
        const char* name;
        // Changes the row "xyz" (number 5) so that it holds "ab"; the record's
        // text is written first, unseen until the cells hear of it.
        std::function<void(test::TestAdapter&, RowItem&, test::TestRecord&)> change;
    };
    const std::vector<TextChangeCase> cases = {
        {"a number set again",
         [](test::TestAdapter& adapter, RowItem& row, test::TestRecord&) {
             // "ab" is not a number: the number cell shows a suffix.
             row.cellItem(*adapter.numberColumn())
                 ->configure(6, 0, 2, std::string(" ab"), std::nullopt, false);
         }},
        {"the rows refreshed",
         [](test::TestAdapter&, RowItem& row, test::TestRecord& record) {
             record.text = "xAByz";
             EXPECT_TRUE(row.updateCells());
         }},
        {"the update flag raised",
         [](test::TestAdapter& adapter, RowItem& row, test::TestRecord& record) {
             record.text = "xAByz";
             row.cellItem(*adapter.nameColumn())->isNeedUpdate = true;
         }},
        {"a new cell set",
         [](test::TestAdapter& adapter, RowItem& row, test::TestRecord& record) {
             record.text = "xAByz";
             const auto column = adapter.nameColumn();
             row.setCell(column->tag, column->makeCellItem(row.shared_from_this(), column));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto adapter = makeTestAdapter();
        auto record = std::make_shared<test::TestRecord>(test::TestRecord{5, "xyz"});
        auto changing = std::make_shared<RowItem>(record);
        changing->makeCells(adapter->columnsDictionary);
        changing->cellItem(*adapter->numberColumn())->configure(5, 0, 2, std::nullopt, std::nullopt, false);
        adapter->arrayRowItems = {adapter->makeRow(1, "abc"), changing};
        adapter->setFilterString("ab");
        adapter->applyFilter();
        ASSERT_EQ(namesOf(adapter->filteredArrayRowItems), (std::vector<std::string>{"abc"}));

        c.change(*adapter, *changing, *record);
        adapter->applyFilter();
        EXPECT_EQ(adapter->filteredArrayRowItems.size(), 2U);
    }
}

// Texts compare without regard to case, non-ASCII ones too, but a match
// never runs from one cell into the next; a hidden column is not searched
// and is again once shown.
TEST(QuickTableAdapterTest, SearchMatchesWithinOneShownCellInAnyCase) {
    struct SearchCase {
        const char* search;
        bool nameHidden;
        std::vector<std::string> expected;
    };
    const std::vector<SearchCase> cases = {
        {"äbc", false, {"ÄBC"}},
        // The table keeps the search lower-case: capitals match nothing.
        {"Äbc", false, {}},
        {"12", false, {"x"}},
        // "12" then "x": not one text.
        {"2x", false, {}},
        {"ab", false, {"xAbz"}},
        {"bc", true, {}},
        {"bc", false, {"ÄBC"}},
    };
    auto adapter = makeTestAdapter();
    adapter->arrayRowItems = {adapter->makeRow(1, "ÄBC"), adapter->makeRow(12, "x"),
                              adapter->makeRow(3, "xAbz")};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.search) + (c.nameHidden ? " (name hidden)" : ""));
        adapter->nameColumn()->hidden = c.nameHidden;
        adapter->setFilterString(c.search);
        adapter->applyFilter();
        EXPECT_EQ(namesOf(adapter->filteredArrayRowItems), c.expected);
    }
}

struct SortCase {
    const char* name;
    bool byNumber;
    bool ascending;
    std::vector<std::pair<std::optional<double>, std::optional<std::string>>> rows;
    std::vector<std::string> expected;
};

TEST(QuickTableAdapterTest, SortsStablyWithMissingTextsAtTheFarEnd) {
    const std::vector<SortCase> cases = {
        {"numeric texts", false, true, {{{}, "10"}, {{}, "9"}}, {"9", "10"}},
        {"case-blind texts", false, true, {{{}, "b"}, {{}, "A"}}, {"A", "b"}},
        {"missing text last ascending", false, true, {{{}, {}}, {{}, "b"}, {{}, "a"}}, {"a", "b", ""}},
        {"missing text first descending", false, false, {{{}, "a"}, {{}, {}}, {{}, "b"}}, {"", "b", "a"}},
        {"equal numbers keep order",
         true,
         true,
         {{1, "first"}, {1, "second"}, {0, "zero"}},
         {"zero", "first", "second"}},
        {"equal numbers keep order descending",
         true,
         false,
         {{1, "first"}, {2, "two"}, {1, "second"}},
         {"two", "first", "second"}},
        {"NaN with the missing texts",
         true,
         true,
         {{kNaN, "nan"}, {2, "two"}, {1, "one"}},
         {"one", "two", "nan"}},
        {"NaN first descending", true, false, {{1, "one"}, {kNaN, "nan"}, {2, "two"}}, {"nan", "two", "one"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto adapter = makeTestAdapter();
        for (const auto& [number, text] : c.rows) {
            adapter->arrayRowItems.push_back(adapter->makeRow(number, text));
        }
        adapter->sort(c.byNumber ? *adapter->numberColumn() : *adapter->nameColumn(), c.ascending);
        EXPECT_TRUE(adapter->isSorted);
        EXPECT_EQ(namesOf(adapter->arrayRowItems), c.expected);
    }
}

// Past the sixteen rows a library sort handles by insertion, equal keys keep
// their order only when the sort is stable; rows lacking the column's cell or
// a record stay at the far end in either direction, in their order.
TEST(QuickTableAdapterTest, ManyEqualKeysKeepTheirOrderAndRowsWithoutACellOrRecordGoLast) {
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        auto adapter = makeTestAdapter();
        std::vector<std::string> expectedOnes;
        std::vector<RowItemPtr> apart;
        for (int index = 0; index < 40; ++index) {
            const std::string name = "r" + std::to_string(index);
            if (index % 10 == 3) {
                // A row without a record, then one without cells.
                auto noRecord = adapter->makeRow(0, name);
                noRecord->object = nullptr;
                apart.push_back(noRecord);
                auto noCell = std::make_shared<RowItem>(std::make_shared<test::TestRecord>());
                apart.push_back(noCell);
                adapter->arrayRowItems.push_back(noRecord);
                adapter->arrayRowItems.push_back(noCell);
            } else if (index % 7 == 0) {
                adapter->arrayRowItems.push_back(adapter->makeRow(ascending ? 0 : 2, name));
            } else {
                adapter->arrayRowItems.push_back(adapter->makeRow(1, name));
                expectedOnes.push_back(name);
            }
        }
        ASSERT_GT(expectedOnes.size(), 16U);
        adapter->sort(*adapter->numberColumn(), ascending);
        const auto& sorted = adapter->arrayRowItems;
        ASSERT_EQ(sorted.size(), 40U + apart.size() / 2);
        // The rows apart close the list, as they were.
        const std::vector<RowItemPtr> tail(sorted.end() - static_cast<std::ptrdiff_t>(apart.size()),
                                           sorted.end());
        EXPECT_TRUE(tail == apart);
        // Then the ones in their first order, after the zeros (or twos).
        std::vector<std::string> ones;
        for (const auto& row : sorted) {
            if (row->object && row->cellFor(*adapter->numberColumn()) != nullptr &&
                row->cellItem(*adapter->numberColumn())->realValue() == 1.0) {
                ones.push_back(namesOf({row})[0]);
            }
        }
        EXPECT_EQ(ones, expectedOnes);
        EXPECT_EQ(namesOf({sorted.front()})[0], "r0");
    }
}

// A sort while the search hides rows orders the rows shown at once; the
// hidden ones take their sorted places when they show again, and rows added
// or taken away since stay where they were put.
TEST(QuickTableAdapterTest, SortingAFilteredTableOrdersTheHiddenRowsWhenTheyShowAgain) {
    struct HiddenRowsCase {
        const char* name;
        bool ascending;
        // Applied to every row after the sort, before the filter is cleared.
        std::function<void(test::TestAdapter&)> change;
        std::vector<std::string> shown;
        std::vector<std::string> expected;
    };
    const std::vector<HiddenRowsCase> cases = {
        {"unchanged", true, nullptr, {"b2", "b1", "b3"}, {"a1", "b2", "a3", "b1", "b3", "a2"}},
        {"descending", false, nullptr, {"b3", "b1", "b2"}, {"a2", "b3", "b1", "b2", "a3", "a1"}},
        {"a row added in front",
         true,
         [](test::TestAdapter& adapter) {
             adapter.arrayRowItems.insert(adapter.arrayRowItems.begin(), adapter.makeRow(0.5, "new"));
         },
         {"b2", "b1", "b3"},
         {"new", "a1", "b2", "a3", "b1", "b3", "a2"}},
        {"a hidden row taken away",
         true,
         [](test::TestAdapter& adapter) {
             const auto name = adapter.nameColumn();
             erase_if(adapter.arrayRowItems,
                      [&name](const RowItemPtr& row) { return row->cellItem(*name)->stringValue() == "a2"; });
         },
         {"b2", "b1", "b3"},
         {"a1", "b2", "a3", "b1", "b3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto adapter = makeTestAdapter();
        for (const auto& [number, text] : std::vector<std::pair<double, std::string>>{
                 {3, "b1"}, {1, "a1"}, {2, "b2"}, {5, "a2"}, {4, "b3"}, {2, "a3"}}) {
            adapter->arrayRowItems.push_back(adapter->makeRow(number, text));
        }
        adapter->setFilterString("b");
        adapter->applyFilter();
        adapter->sort(*adapter->numberColumn(), c.ascending);
        EXPECT_EQ(namesOf(adapter->filteredArrayRowItems), c.shown);
        if (c.change) {
            c.change(*adapter);
        }
        adapter->setFilterString("");
        adapter->applyFilter();
        EXPECT_EQ(namesOf(adapter->arrayRowItems), c.expected);
        EXPECT_EQ(namesOf(adapter->filteredArrayRowItems), c.expected);
    }
}

// Every pair and triple of a random mix of cells: never both a<b and b<a, never
// a<a, and both "before" and "equal" are transitive.
TEST(QuickTableAdapterTest, RowOrderIsAStrictWeakOrdering) {
    auto adapter = makeTestAdapter();
    std::mt19937 random(56);
    const std::vector<std::optional<std::string>> texts = {std::nullopt, "",    "10", "9",
                                                           "abc",        "ABC", "b",  "1e3"};
    const std::vector<std::optional<double>> numbers = {std::nullopt, kNaN, -1.0, 0.0, 9.0, 10.0};
    std::vector<RowItemPtr> rows;
    for (int i = 0; i < 40; ++i) {
        auto row = adapter->makeRow(numbers[random() % numbers.size()], texts[random() % texts.size()]);
        if (i % 13 == 0) {
            row->object = nullptr;
        }
        rows.push_back(row);
    }
    for (const auto* column : {adapter->numberColumn().get(), adapter->nameColumn().get()}) {
        for (const bool ascending : {true, false}) {
            const auto less = [&](const RowItemPtr& a, const RowItemPtr& b) {
                return QuickTableAdapter::compareRows(*a, *b, *column, ascending);
            };
            const auto equal = [&](const RowItemPtr& a, const RowItemPtr& b) {
                return !less(a, b) && !less(b, a);
            };
            for (const auto& a : rows) {
                ASSERT_FALSE(less(a, a));
                for (const auto& b : rows) {
                    ASSERT_FALSE(less(a, b) && less(b, a));
                    for (const auto& c : rows) {
                        ASSERT_TRUE(!(less(a, b) && less(b, c)) || less(a, c));
                        ASSERT_TRUE(!(equal(a, b) && equal(b, c)) || equal(a, c));
                    }
                }
            }
        }
    }
}

TEST(QuickTableAdapterTest, TotalsFollowTheRowsShown) {
    auto adapter = makeTestAdapter(true);
    adapter->updateTotals();
    EXPECT_EQ(adapter->totalRowItem, nullptr);
    adapter->arrayRowItems = {adapter->makeRow(1, "a"), adapter->makeRow(2, "b")};
    adapter->applyFilter();
    adapter->updateTotals();
    ASSERT_NE(adapter->totalRowItem, nullptr);
    EXPECT_EQ(adapter->totalRowItem->cellItem(*adapter->numberColumn())->stringValue(), "3");
    adapter->arrayRowItems.clear();
    adapter->applyFilter();
    adapter->updateTotals();
    EXPECT_EQ(adapter->totalRowItem, nullptr);

    auto plain = makeTestAdapter(false);
    plain->arrayRowItems = {plain->makeRow(1, "a")};
    plain->applyFilter();
    plain->updateTotals();
    EXPECT_EQ(plain->totalRowItem, nullptr);
}

// A totals row labelled with its sample's name, as the panels' totals take
// their instrument and account from the first row shown.
class LabellingAdapter : public test::TestAdapter {
public:
    LabellingAdapter() : TestAdapter(true) {}
    RowItemPtr makeTotalRow(const RowItemPtr& sample) override {
        auto row = makeRow(std::nullopt, sample->cellItem(*nameColumn())->stringValue());
        row->isTotal = true;
        return row;
    }
};

// Rows replaced wholesale (a reconnection's fresh rows) or a new first row:
// the totals row is made again from the first row shown; while the first row
// stays, the totals row is the same one, summed again.
TEST(QuickTableAdapterTest, TheTotalsRowTakesItsLabelsFromTheFirstRowShown) {
    auto adapter = std::make_shared<LabellingAdapter>();
    adapter->setUp();
    const auto label = [&] { return adapter->totalRowItem->cellItem(*adapter->nameColumn())->stringValue(); };
    const auto sum = [&] { return adapter->totalRowItem->cellItem(*adapter->numberColumn())->stringValue(); };
    const auto first = adapter->makeRow(1, "EUR/USD");
    adapter->arrayRowItems = {first, adapter->makeRow(2, "AAPL")};
    adapter->applyFilter();
    adapter->updateTotals();
    ASSERT_NE(adapter->totalRowItem, nullptr);
    const RowItem* made = adapter->totalRowItem.get();
    EXPECT_EQ(label(), "EUR/USD");

    adapter->arrayRowItems = {first, adapter->makeRow(5, "ESH7")};
    adapter->applyFilter();
    adapter->updateTotals();
    EXPECT_EQ(adapter->totalRowItem.get(), made);
    EXPECT_EQ(sum(), "6");

    adapter->arrayRowItems = {adapter->makeRow(3, "AAPL"), adapter->makeRow(4, "EUR/USD")};
    adapter->applyFilter();
    adapter->updateTotals();
    EXPECT_EQ(label(), "AAPL");
    EXPECT_EQ(sum(), "7");

    adapter->setFilterString("eur");
    adapter->applyFilter();
    adapter->updateTotals();
    EXPECT_EQ(label(), "EUR/USD");
    EXPECT_EQ(sum(), "4");
}

TEST(QuickTableAdapterTest, DistinctValuesSkipEmptyTextsAndUnknownColumns) {
    auto adapter = makeTestAdapter();
    adapter->arrayRowItems = {adapter->makeRow(1, "a"), adapter->makeRow(2, "a"), adapter->makeRow(3, ""),
                              adapter->makeRow(4, {})};
    EXPECT_EQ(adapter->distinctValues("name"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(adapter->distinctValues("nothing").empty());
}

// Rows put in front keep a bound: the oldest go and are handed back, and the
// rows shown are what a filter pass would leave, with a search or without.
TEST(QuickTableAdapterTest, PrependedRowsKeepTheBoundAndTheFilter) {
    auto adapter = makeTestAdapter();
    adapter->arrayRowItems = {adapter->makeRow(1, "ab1"), adapter->makeRow(2, "xy2")};
    adapter->applyFilter();
    auto dropped = adapter->prependRows({adapter->makeRow(3, "ab3"), adapter->makeRow(4, "xy4")}, 3);
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"ab3", "xy4", "ab1"}));
    EXPECT_EQ(adapter->filteredArrayRowItems, adapter->arrayRowItems);
    EXPECT_EQ(namesOf(dropped), (std::vector<std::string>{"xy2"}));

    adapter->setFilterString("ab");
    adapter->applyFilter();
    dropped = adapter->prependRows({adapter->makeRow(5, "ab5"), adapter->makeRow(6, "xy6")}, 4);
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"ab5", "xy6", "ab3", "xy4"}));
    EXPECT_EQ(namesOf(adapter->filteredArrayRowItems), (std::vector<std::string>{"ab5", "ab3"}));
    EXPECT_EQ(namesOf(dropped), (std::vector<std::string>{"ab1"}));

    // A search just typed, before its pass: the prepend runs it.
    adapter->setFilterString("");
    adapter->applyFilter();
    adapter->setFilterString("xy");
    adapter->prependRows({adapter->makeRow(7, "ab7")}, 10);
    EXPECT_EQ(namesOf(adapter->filteredArrayRowItems), (std::vector<std::string>{"xy6", "xy4"}));
}

} // namespace
} // namespace quantelo
