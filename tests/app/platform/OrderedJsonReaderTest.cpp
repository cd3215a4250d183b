#include "platform/OrderedJsonReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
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
        // Whole numbers past 64 bits, floats below double's least, DEL,
        // escapes and bytes past ASCII.
        R"([18446744073709551616, -9223372036854775809, 1e-400, 5e-324, 0.1e1, 1E+2, -0])",
        "[\"caf\u00c3\u00a9\", \"tab\\there\", \"\x7f\", \" \\/ \\b\\f\\n\\r\\t \"]",
        "{\"caf\xc3\xa9\": \"\xe2\x82\xac\", \"\xf0\x9f\x98\x80\": [true, false, null]}",
        " \t\r\n[ 1 ,\n 2 ] \n",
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

    // Documents of every shape and number kind, as the library writes them.
    std::mt19937_64 random(20261220);
    const std::function<Json(int)> make = [&](int depth) -> Json {
        switch (random() % (depth > 0 ? 8 : 5)) {
        case 0: return Json(random() % 2 == 0);
        case 1: return Json(static_cast<std::int64_t>(random()));
        case 2: return Json(static_cast<std::uint64_t>(random()));
        case 3:
            return Json(std::ldexp(static_cast<double>(random() % 100000) - 50000,
                                   static_cast<int>(random() % 200) - 100));
        case 4: return Json("t" + std::to_string(random() % 1000));
        case 5: return Json(nullptr);
        case 6: {
            Json list = Json::array();
            for (std::uint64_t n = random() % 6; n > 0; --n) {
                list.push_back(make(depth - 1));
            }
            return list;
        }
        default: {
            Json object = Json::object();
            for (std::uint64_t n = random() % 6; n > 0; --n) {
                object["k" + std::to_string(random() % 9)] = make(depth - 1);
            }
            return object;
        }
        }
    };
    for (int i = 0; i < 300; ++i) {
        expectSameDocument(make(5).dump(i % 3 == 0 ? 2 : -1));
    }
}

TEST(OrderedJsonReaderTest, BadTextThrowsTheLibrarysError) {
    for (const std::string text :
         {"",       "{",        "[1,]",   R"({"a" 1})", "nul",   "1 2",   R"({"a": [1, 2})", "\"\\x\"",
          "01",     "1.",       ".5",     "+1",         "1e",    "-",     "[1 2]",           "{\"a\": 1,}",
          "{1: 2}", "\"\x01\"", "\"open", "[\"\xff\"]", "truth", "[null", "[1e400]",         "-1e400"}) {
        SCOPED_TRACE(text);
        std::string expected;
        try {
            const Json read = Json::parse(text);
            ADD_FAILURE() << "the library read " << read.dump();
        } catch (const Json::exception& error) {
            expected = error.what();
        }
        ASSERT_FALSE(expected.empty());
        try {
            static_cast<void>(readOrderedJson(text));
            ADD_FAILURE() << "read bad text";
        } catch (const Json::exception& error) {
            EXPECT_EQ(std::string(error.what()), expected);
        }
    }
}

} // namespace
} // namespace quantelo
