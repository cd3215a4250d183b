#include "messages/ReportMessages.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using Row = ReportTableMessage::Row;

TEST(ReportTableMessage, BuildRowsKeysEveryRawRowByItsColumns) {
    ReportTableMessage table;
    table.headerRow = {"Date", "Amount"};
    table.tmpContentRows = {{"d1", "10"}, {"d2", "20"}};
    int completions = 0;
    table.buildRows([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(*table.mutableRows,
              (std::vector<Row>{{{"Date", "d1"}, {"Amount", "10"}}, {{"Date", "d2"}, {"Amount", "20"}}}));
    EXPECT_EQ(table.currentRow, (Row{{"Date", "d2"}, {"Amount", "20"}}));
    // The raw rows and the header stay as they were.
    EXPECT_EQ(table.tmpContentRows.size(), 2u);

    // A second run appends every row again.
    table.buildRows();
    EXPECT_EQ(table.mutableRows->size(), 4u);
}

TEST(ReportTableMessage, ShortLongAndRepeatedColumns) {
    struct Case {
        std::vector<std::string> header;
        std::vector<std::string> cells;
        Row row;
    };
    for (const Case& c : {
             // A later column of the same name wins.
             Case{{"A", "A"}, {"x", "y"}, {{"A", "y"}}},
             // Missing cells leave their columns out.
             Case{{"A", "B", "C"}, {"x"}, {{"A", "x"}}},
             // Cells beyond the last column have no column and are left out.
             Case{{"A"}, {"x", "y", "z"}, {{"A", "x"}}},
         }) {
        ReportTableMessage table;
        table.headerRow = c.header;
        table.tmpContentRows = {c.cells};
        table.buildRows();
        ASSERT_EQ(table.mutableRows->size(), 1u);
        EXPECT_EQ(table.mutableRows->front(), c.row);
    }
}

TEST(ReportTableMessage, NoRawRowsStillCompletesAndCopiesShareTheRows) {
    ReportTableMessage table;
    table.headerRow = {"A"};
    bool completed = false;
    table.buildRows([&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_TRUE(table.mutableRows->empty());

    ReportTableMessage copy = table;
    table.tmpContentRows = {{"x"}};
    table.buildRows();
    EXPECT_EQ(copy.mutableRows->size(), 1u);
}

} // namespace
} // namespace quantelo
