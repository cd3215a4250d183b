/*
 * Checks the order a text column sorts in and the saved form of a sort descriptor, alone and
 * inside a table's state. Decoding is strict: a descriptor that is present but incomplete is
 * refused, while an absent one means the default.
 */
#include "../../TableTestSupport.h"

#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableSortDescriptor.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(QuickTableSortDescriptorTest, TextsSortAsAFileBrowserSortsNames) {
    test::tablesApplication();
    auto adapter = test::makeTestAdapter();
    // Mixed case and numbers of one and two digits tell this order from a plain comparison, which
    // would put "a10" before "A9" no sooner than all capitals, and "file10" before "file2".
    for (const char* name : {"file10", "File2", "file1", "b", "FILE11", "a10", "A9"}) {
        adapter->arrayRowItems.push_back(adapter->makeRow(std::nullopt, std::string(name)));
    }
    adapter->sort(*adapter->nameColumn(), true);
    // Digits compare as numbers, so 9 comes before 10, and case does not part "file10" from
    // "FILE11".
    EXPECT_EQ(test::namesOf(adapter->arrayRowItems),
              (std::vector<std::string>{"A9", "a10", "b", "file1", "File2", "file10", "FILE11"}));
    adapter->sort(*adapter->nameColumn(), false);
    EXPECT_EQ(test::namesOf(adapter->arrayRowItems),
              (std::vector<std::string>{"FILE11", "file10", "File2", "file1", "b", "a10", "A9"}));
}

TEST(QuickTableSortDescriptorTest, TheSavedFormNeedsBothMembers) {
    const QuickTableSortDescriptor descriptor{"panel.watchlist.Instrument", false};
    EXPECT_EQ(descriptor.encode().dump(), R"({"key":"panel.watchlist.Instrument","ascending":false})");
    EXPECT_EQ(QuickTableSortDescriptor::decode(descriptor.encode()), descriptor);
    // In turn: a missing member, the other one missing, a key and a flag of the wrong type, and no
    // object at all.
    for (const char* bad : {R"({"key":"x"})", R"({"ascending":true})", R"({"key":1,"ascending":true})",
                            R"({"key":"x","ascending":"yes"})", R"([])"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(QuickTableSortDescriptor::decode(nlohmann::ordered_json::parse(bad)).has_value());
    }

    // In a table's state a descriptor without "ascending" fails the whole
    // state; a state without a descriptor keeps the default one.
    test::tablesApplication();
    QuickTable table;
    table.setSortDescriptor({"name", false});
    auto state = table.encodeState();
    state["sortingDescriptor"] = {{"key", "x"}};
    QuickTable restored;
    EXPECT_FALSE(restored.decodeState(state));
    state.erase("sortingDescriptor");
    ASSERT_TRUE(restored.decodeState(state));
    // The default comes back, not the {"name", false} of the table that was saved.
    EXPECT_EQ(restored.sortDescriptor(), QuickTableSortDescriptor{});
}

} // namespace
} // namespace quantelo
