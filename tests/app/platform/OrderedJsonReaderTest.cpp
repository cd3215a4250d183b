#include "platform/OrderedJsonReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

using Json = nlohmann::ordered_json;

// The library's own reading is the reference: the same document, member
// order and number kinds included.
void expectSameDocument(const std::string& text) {
    SCOPED_TRACE(text.substr(0, 120));
    const Json expected = Json::parse(text);
    const Json read = readOrderedJson(text);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(read.dump(), expected.dump());
    EXPECT_EQ(read.type(), expected.type());
}

TEST(OrderedJsonReaderTest, ReadsTheLibrarysDocument) {
    const std::vector<std::string> texts = {
        "null",
        "true",
        "-0.0",
        "\"\\u00e9\\ud83d\\ude00 \\\"quoted\\\"\"",
        "{}",
        "[]",
        "[[], {}, [[]], {\"a\": {}}]",
        // Member order as written, not sorted.
        R"({"z": 1, "a": 2, "m": {"y": [1, 2, {"b": null, "a": false}], "x": "text"}})",
        // A repeated name keeps its first place and takes the last value.
        R"({"a": 1, "b": [2], "a": {"c": [3, 4]}, "b": "last"})",
        // Number kinds: unsigned, signed, float, the edges of each.
        R"([0, -1, 18446744073709551615, -9223372036854775808, 9223372036854775807, 1.5, 1e308, 2.5e-300, 1E2])",
        // A drawing's record as panes store them.
        R"([{"type": "LineDataCacheTool", "tool": {"allowOnTopProperty": true, "toolType": 4, "rayType": 3,
            "selectionMode": 0, "symbolID": {"instrumentID": -1, "isContinuous": false, "routeID": 1,
            "tradableID": 1001}, "array": [[1761207860000.0, 92.0], [1761208460000.0, 93.0]],
            "id": "DataCacheTool_0", "chartId": 1, "properties": {"keyObjectProperties": {},
            "keyValueProperties": {"property.chart.line": {"dynProperty": {"groupID": 20,
            "key": "property.chart.line", "pen": {"color": {"alpha": 1.0, "blue": 0.92, "green": 0.38,
            "red": 0.14}, "dashStyle": "solid", "linePattern": [], "lineWidth": 1.0}},
            "type": "LineStyleDynProperty"}}}}}])",
    };
    for (const std::string& text : texts) {
        expectSameDocument(text);
    }
    // Deep nesting, and many members in one object.
    std::string deep;
    for (int i = 0; i < 400; ++i) {
        deep += i % 2 == 0 ? "{\"k\": [" : "[";
    }
    deep += "1";
    for (int i = 399; i >= 0; --i) {
        deep += i % 2 == 0 ? "]}" : "]";
    }
    expectSameDocument(deep);
    std::string wide = "{";
    for (int i = 0; i < 300; ++i) {
        wide += (i == 0 ? "\"" : ", \"") + std::to_string((i * 37) % 300) + "\": [" + std::to_string(i) + "]";
    }
    expectSameDocument(wide + "}");
}

TEST(OrderedJsonReaderTest, BadTextThrowsTheLibrarysParseError) {
    for (const std::string text :
         {"", "{", "[1,]", R"({"a" 1})", "nul", "1 2", R"({"a": [1, 2})", "\"\\x\""}) {
        SCOPED_TRACE(text);
        std::string expected;
        try {
            [[maybe_unused]] const Json parsed = Json::parse(text);
        } catch (const Json::parse_error& error) {
            expected = error.what();
        }
        ASSERT_FALSE(expected.empty());
        try {
            static_cast<void>(readOrderedJson(text));
            ADD_FAILURE() << "read bad text";
        } catch (const Json::parse_error& error) {
            EXPECT_EQ(std::string(error.what()), expected);
        }
    }
}

} // namespace
} // namespace quantelo
