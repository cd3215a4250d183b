/*
 * Pins the JSON that the workspace's test snapshots produce and accept. Tables and rows are filled
 * by hand, put into a depth snapshot and written as text, which is then parsed again so that key
 * order does not matter. A value that cannot be written empties the whole text, and a malformed
 * row is refused as a whole.
 */
#include "workspace/records/MarketDepthTestObject.h"
#include "workspace/records/MarketDepthTestRow.h"
#include "workspace/records/TableTestObject.h"
#include "workspace/records/VisibleMarketOperation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace quantelo {
namespace {

TEST(TestObjectTest, SnapshotsEncodeAsCompactJsonOrNothing) {
    MarketDepthTestObject depth;
    EXPECT_EQ(TestObject().toJsonString(), "{}");
    EXPECT_EQ(nlohmann::json::parse(depth.toJsonString()),
              nlohmann::json::parse(R"({"customizeControlStr":[],"positionsBarTest":null,
                                        "bidTable":{"columns":[],"visibleRows":[]},
                                        "askTable":{"columns":[],"visibleRows":[]}})"));

    MarketDepthTestTable bid;
    // Each column starts where the one before it ends: Price takes x 0 and width 80, so Size gets
    // x 80 with width 60.
    bid.fillColumns({{"Price", 80}, {"Size", 60}});
    bid.visibleRows.push_back({22, 22, {{"1.1"}, {"5"}}, std::nullopt, false});
    MarketDepthTestTable ask;
    // A row starts with y and then height, so this one has y 22 and height 18. It carries a group
    // name and no cells, and the expected JSON leaves the cells key out altogether.
    ask.visibleRows.push_back({22, 18, {}, std::string("Asks"), true});
    depth.customizeControlStr = {"Level2", "Columns"};
    depth.setTables(bid, ask);
    const std::string text = depth.toJsonString();
    // This works only because no string in the snapshot contains a space; any space found must
    // come from formatting.
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << "compact: " << text;
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json["bidTable"]["columns"][1],
              nlohmann::json::parse(R"({"name":"Size","x":80.0,"width":60.0})"));
    EXPECT_EQ(json["bidTable"]["visibleRows"][0]["cells"][0]["value"], "1.1");
    EXPECT_EQ(json["askTable"]["visibleRows"][0],
              nlohmann::json::parse(R"({"height":18.0,"y":22.0,"groupName":"Asks","isOpen":true})"));
    EXPECT_TRUE(json["positionsBarTest"].is_null());

    // Anything that cannot be written makes the whole text empty.
    const std::vector<std::pair<std::string, MarketDepthTestTable>> broken = [&] {
        // Each broken table is a copy of the good one with a single value spoiled, so an empty
        // result can have only that cause.
        MarketDepthTestTable nan = bid;
        nan.visibleRows[0].height = std::nan("");
        MarketDepthTestTable infinite = bid;
        infinite.columns[0].width = std::numeric_limits<double>::infinity();
        MarketDepthTestTable notText = bid;
        // The byte 0xff never occurs in valid UTF-8, so this text cannot be written as JSON.
        notText.visibleRows[0].cells[0].value = "\xff\xfe";
        return std::vector<std::pair<std::string, MarketDepthTestTable>>{
            {"NaN", nan}, {"infinity", infinite}, {"not UTF-8", notText}};
    }();
    for (const auto& [name, table] : broken) {
        SCOPED_TRACE(name);
        MarketDepthTestObject snapshot;
        // The bid side stays good and only the ask side is broken, yet nothing of the bid side may
        // be left in the text.
        snapshot.setTables(bid, table);
        EXPECT_EQ(snapshot.toJsonString(), "");
    }

    // The chart lists its orders and positions under these keys.
    EXPECT_EQ(VisibleMarketOperation({"42", "1.2345", "Buy limit"}).toJson(),
              nlohmann::json::parse(R"({"id":"42","price":"1.2345","description":"Buy limit"})"));
}

TEST(TestObjectTest, DepthTablesAndRowsCodeTheirKeysOnly) {
    EXPECT_EQ(MarketDepthTestTable().toJsonString(), R"({"columns":[],"visibleRows":[]})");
    // Decoding yields empty lists even though the input holds a column and a row, so a table does
    // not survive a round trip through JSON.
    MarketDepthTestTable read = MarketDepthTestTable::decode(nlohmann::json::parse(
        R"({"columns":[{"name":"Price","x":0,"width":80}],"visibleRows":[{"y":0,"height":20,"cells":[]}]})"));
    EXPECT_TRUE(read.columns.empty());
    EXPECT_TRUE(read.visibleRows.empty());

    MarketDepthTestRow row;
    row.cells = {"100.25", "7"};
    EXPECT_EQ(row.toJson(), nlohmann::json::parse(R"({"cells":["100.25","7"]})"));
    const auto back = MarketDepthTestRow::decode(row.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->cells, row.cells);
    // The four inputs are a missing key, text in place of the list, a number among the texts, and
    // an array in place of the object. In the third, the valid "7" does not save the row.
    for (const char* bad : {R"({})", R"({"cells":"7"})", R"({"cells":["7",8]})", R"([])"}) {
        EXPECT_FALSE(MarketDepthTestRow::decode(nlohmann::json::parse(bad))) << bad;
    }
}

} // namespace
} // namespace quantelo
