// The stored record of a chart pane: defaults, what is always written, bad
// values, and records of classes this program does not know.
#include "ChartTestApplication.h"
#include "FakeIndicator.h"
#include "support/ManualMainQueue.h"

#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/ChartIndicatorStorageRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/ChartWindowEncoder.h"

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

using Json = nlohmann::ordered_json;

TEST(ChartWindowEncoderTest, MissingAndNullKeysTakeTheirDefaults) {
    const char* const texts[] = {
        "{}",
        R"({"indicators": null, "toolViews": null, "isMain": null, "autoScale": null, "heightCoeff": null,
            "collapsed": null, "somethingElse": 3})",
    };
    for (const char* text : texts) {
        const ChartWindowEncoder record = ChartWindowEncoder::fromJson(Json::parse(text));
        EXPECT_TRUE(record.indicators.empty()) << text;
        EXPECT_TRUE(record.tools.empty()) << text;
        EXPECT_TRUE(record.isMain) << text;
        EXPECT_TRUE(record.autoScale) << text;
        EXPECT_EQ(record.heightCoeff, 100.0) << text;
        EXPECT_FALSE(record.collapsed) << text;
    }
    EXPECT_EQ(ChartWindowEncoder::fromJson(Json::parse(R"({"heightCoeff": 100})")).heightCoeff, 100.0);
    EXPECT_EQ(ChartWindowEncoder::fromJson(Json::parse(R"({"heightCoeff": 37.5})")).heightCoeff, 37.5);
    EXPECT_EQ(chartWindowEncoderKey("toolViews"), ChartWindowEncoderKeys::toolViews);
    EXPECT_EQ(chartWindowEncoderKey("tools"), std::nullopt);
}

TEST(ChartWindowEncoderTest, AValueOfTheWrongTypeFailsTheWholeRecord) {
    const char* const texts[] = {
        R"({"isMain": "yes"})",
        R"({"autoScale": 1})",
        R"({"collapsed": "false"})",
        R"({"heightCoeff": "100"})",
        R"({"indicators": {}})",
        R"({"toolViews": "none"})",
        R"([])",
    };
    for (const char* text : texts) {
        EXPECT_THROW(ChartWindowEncoder::fromJson(Json::parse(text)), nlohmann::json::exception) << text;
        // The same from a panel file's plain document.
        EXPECT_THROW(ChartWindowEncoder::fromJson(nlohmann::json::parse(text)), nlohmann::json::exception)
            << text;
    }
}

// An indicator or drawing record that does not decode is left out and named;
// the pane and its other records are read. A drawing with an unreadable
// "type" is kept as it stands instead (no drawing is lost).
TEST(ChartWindowEncoderTest, ABadElementIsLeftOutAndNamed) {
    struct Case {
        const char* text;
        std::vector<std::string> undecoded;
    };
    const Case cases[] = {
        {R"({"indicators": [3], "heightCoeff": 40})", {"indicator 1"}},
        {R"({"indicators": [{"type": 5}, {"name": "no type"}]})", {"indicator 1", "indicator 2"}},
        {R"({"toolViews": [{"type": 7}, 3]})", {"drawing 2"}},
    };
    for (const Case& c : cases) {
        for (const ChartWindowEncoder& record :
             {ChartWindowEncoder::fromJson(Json::parse(c.text)),
              ChartWindowEncoder::fromJson(nlohmann::json::parse(c.text))}) {
            EXPECT_EQ(record.undecoded, c.undecoded) << c.text;
            EXPECT_TRUE(record.indicators.empty()) << c.text;
        }
    }
    EXPECT_EQ(ChartWindowEncoder::fromJson(Json::parse(cases[0].text)).heightCoeff, 40.0);
    EXPECT_EQ(ChartWindowEncoder::fromJson(Json::parse(cases[2].text)).tools.size(), 1U);
}

TEST(ChartWindowEncoderTest, WritesEveryKeyInOrderAndKeepsTheIndicatorsOrder) {
    test::FakeClasses classes;
    test::chartApplication();
    test::ScopedManualMainQueue mainQueue;
    Chart chart;
    // A pane with nothing in it still writes both lists.
    EXPECT_EQ(
        ChartWindowEncoder::fromWindow(*chart.mainWindow).toJson().dump(),
        R"({"indicators":[],"toolViews":[],"isMain":true,"autoScale":true,"heightCoeff":100.0,"collapsed":false})");

    for (const char* name : {"A", "B", "C"}) {
        chart.addIndicator(std::make_shared<test::FakeIndicator>(name));
    }
    const Json written = ChartWindowEncoder::fromWindow(*chart.mainWindow).toJson();
    ASSERT_EQ(written["indicators"].size(), 3U);
    EXPECT_EQ(written["indicators"][0].dump(),
              R"({"type":"FakeIndicator","indicator":{"title":"A","period":14,"ownPane":false}})");
    EXPECT_EQ(written["indicators"][2]["indicator"]["title"], "C");

    // Read back, the three come in the same order.
    const ChartWindowEncoder read = ChartWindowEncoder::fromJson(written);
    ASSERT_EQ(read.indicators.size(), 3U);
    EXPECT_EQ(read.indicators[1].indicator->name(), "B");
    EXPECT_EQ(read.toJson(), written);
}

TEST(ChartWindowEncoderTest, ARecordOfAnUnknownClassIsWrittenBackUnchangedInItsPlace) {
    test::FakeClasses classes;
    test::chartApplication();
    test::ScopedManualMainQueue mainQueue;
    const std::string indicators =
        R"([{"type":"WWIndicator","indicator":{"depth":12,"a":[1,2]}},)"
        R"({"type":"FakeIndicator","indicator":{"title":"K","period":3,"ownPane":false}},)"
        R"({"type":"YYIndicator","indicator":{"y":1}},)"
        R"({"type":"FakeIndicator","indicator":{"title":"L","period":4,"ownPane":false}}])";
    const std::string text =
        R"({"indicators":)" + indicators +
        R"(,"toolViews":[{"type":"GannFanDataCacheTool","tool":{"z":1,"b":"x"}},{"odd":true}],)"
        R"("isMain":false,"autoScale":false,"heightCoeff":42.5,"collapsed":true})";
    Chart chart;
    chart.restoreWindows({ChartWindowEncoder{}, ChartWindowEncoder::fromJson(Json::parse(text))});
    ASSERT_EQ(chart.windowContainer->windows.size(), 2U);
    const std::shared_ptr<ChartWindow> pane = chart.windowContainer->windows[1];
    // The known indicators are built; the unknown ones wait with their pane.
    ASSERT_EQ(chart.indicatorRenderers().size(), 2U);
    // Written back as read: each unknown record where it stood.
    EXPECT_EQ(ChartWindowEncoder::fromWindow(*pane).toJson().dump(), text);

    // An indicator removed takes no record with it: the one that followed it
    // goes to the end of the pane's list.
    chart.removeIndicator(chart.indicatorRenderers().front());
    const Json after = ChartWindowEncoder::fromWindow(*pane).toJson()["indicators"];
    ASSERT_EQ(after.size(), 3U);
    EXPECT_EQ(after[0]["type"], "WWIndicator");
    EXPECT_EQ(after[1]["indicator"]["title"], "L");
    EXPECT_EQ(after[2]["type"], "YYIndicator");
}

} // namespace
} // namespace quantelo
