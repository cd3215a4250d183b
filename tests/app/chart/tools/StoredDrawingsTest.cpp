#include "app/chart/FakeIndicator.h"
#include "app/chart/tools/ToolLineTestSupport.h"
#include "chart/tools/ToolViewEncoder.h"
#include "chart/tools/library/LineDataCacheTool.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowEncoder.h"
#include "properties/model/BoolDynProperty.h"

namespace quantelo {
namespace {

using Json = nlohmann::ordered_json;

class StoredDrawingsTest : public test::LinePane {};

TEST_F(StoredDrawingsTest, ALineRoundTripsThroughItsRecord) {
    const auto line = make(DataCacheToolToolType::line, 100, 400, 300, 200);
    line->rightRayProperty->setValue(true); // as the settings dialog does
    ToolViewEncoder record;
    record.tool = line;
    const Json json = record.toJson();
    EXPECT_EQ(json.at("type"), "LineDataCacheTool");
    const ToolViewEncoder back = ToolViewEncoder::fromJson(json);
    ASSERT_NE(back.tool, nullptr);
    ASSERT_FALSE(back.unknown);
    EXPECT_TRUE(dynamic_cast<LineDataCacheTool&>(*back.tool).showAngle);
    EXPECT_EQ(back.tool->id, line->id);
    EXPECT_EQ(back.tool->rayType, line->rayType);
    EXPECT_EQ(back.tool->points.value(1, 0), timeAt(300));
    ToolViewEncoder again;
    again.tool = back.tool;
    EXPECT_EQ(again.toJson().dump(), json.dump());
    EXPECT_EQ(ToolViewEncoder::classIndex("LineDataCacheTool"), 2);
    EXPECT_EQ(ToolViewEncoder::classIndex("linedatacachetool"), std::nullopt);
    EXPECT_EQ(ToolViewEncoder::className(22), "ElliottDoubleComboWaveDataCacheTool");
}

TEST_F(StoredDrawingsTest, UnreadableRecordsAreWrittenBackByteForByteInTheirPlaces) {
    ToolViewEncoder first;
    first.tool = make(DataCacheToolToolType::horizontalLine, 100, 300);
    ToolViewEncoder last;
    last.tool = make(DataCacheToolToolType::line, 100, 400, 300, 200);
    Json broken = first.toJson();
    broken.at("tool").erase("id");
    const Json records = Json::array({
        Json::parse(R"({"type":"CircleDataCacheTool","tool":{"r":5}})"),
        first.toJson(),
        broken,
        Json::parse(R"({"type":"RectangleDataCacheTool","tool":{"fill":true}})"),
        last.toJson(),
    });
    Json pane = ChartWindowEncoder{}.toJson();
    pane["toolViews"] = records;

    Chart chart;
    chart.restoreWindows({ChartWindowEncoder::fromJson(pane)});
    auto& restored = dynamic_cast<ChartToolRenderer&>(*chart.mainWindow->toolRenderer);
    EXPECT_EQ(restored.storedTools().size(), 2U);
    // Written back, and once more after a second read.
    const Json written = ChartWindowEncoder::fromWindow(*chart.mainWindow).toJson();
    EXPECT_EQ(written.at("toolViews").dump(), records.dump());
    Chart again;
    again.restoreWindows({ChartWindowEncoder::fromJson(written)});
    EXPECT_EQ(ChartWindowEncoder::fromWindow(*again.mainWindow).toJson().at("toolViews").dump(),
              records.dump());
}

// A panel file's pane comes from the workspace's plain document; its
// drawings read as from the ordered copy of it, kept records included.
TEST_F(StoredDrawingsTest, APlainPaneReadsAsItsOrderedCopy) {
    ToolViewEncoder line;
    line.tool = make(DataCacheToolToolType::line, 100, 400, 300, 200);
    ToolViewEncoder level;
    level.tool = make(DataCacheToolToolType::horizontalLine, 100, 300);
    const auto without = [&](const char* key) {
        Json record = level.toJson();
        record.at("tool").erase(key);
        return record;
    };
    const auto with = [&](const char* key, const Json& value) {
        Json record = level.toJson();
        record.at("tool")[key] = value;
        return record;
    };
    const Json records = Json::array({
        line.toJson(),
        level.toJson(),
        without("id"),
        with("properties", 3),
        with("array", Json::array({Json::array({"a", 1})})),
        with("symbolID", "nobody"),
        Json::parse(R"({"type":"CircleDataCacheTool","tool":{"r":5}})"),
        Json::parse(R"({"type":"LineDataCacheTool"})"),
        Json::parse(R"({"type":5,"tool":{}})"),
        Json::parse(R"({"tool":{"id":"x"}})"),
        Json::object(),
    });
    Json pane = ChartWindowEncoder{}.toJson();
    pane["toolViews"] = records;
    pane["heightCoeff"] = 42.5;
    const nlohmann::json plain = pane;

    const ChartWindowEncoder fromPlain = ChartWindowEncoder::fromJson(plain);
    const ChartWindowEncoder fromCopy = ChartWindowEncoder::fromJson(Json(plain));
    EXPECT_EQ(fromPlain.toJson().dump(), fromCopy.toJson().dump());
    EXPECT_EQ(fromPlain.heightCoeff, 42.5);
    ASSERT_EQ(fromPlain.tools.size(), fromCopy.tools.size());
    for (std::size_t i = 0; i < fromPlain.tools.size(); ++i) {
        EXPECT_EQ(fromPlain.tools[i].tool != nullptr, fromCopy.tools[i].tool != nullptr) << i;
        EXPECT_EQ(fromPlain.tools[i].unknown.has_value(), fromCopy.tools[i].unknown.has_value()) << i;
    }
    // Two drawings, nine kept (the empty record carries nothing).
    ASSERT_NE(fromPlain.tools[0].tool, nullptr);
    EXPECT_TRUE(dynamic_cast<LineDataCacheTool&>(*fromPlain.tools[0].tool).showAngle);
    ASSERT_NE(fromPlain.tools[1].tool, nullptr);
    EXPECT_EQ(fromPlain.tools[1].tool->storedSymbolRecord, level.toJson().at("tool").at("symbolID"));
    for (std::size_t i = 2; i + 1 < fromPlain.tools.size(); ++i) {
        EXPECT_EQ(fromPlain.tools[i].unknown, Json(plain.at("toolViews").at(i))) << i;
    }
    EXPECT_FALSE(fromPlain.tools.back().unknown);

    // A class read from ordered JSON only reads plain records too.
    const test::FakeClasses fakes;
    const ToolViewEncoder fake =
        ToolViewEncoder::fromJson(nlohmann::json::parse(R"({"type":"LineDataCacheTool","tool":{"mark":3}})"));
    ASSERT_NE(fake.tool, nullptr);
    EXPECT_EQ(dynamic_cast<test::FakeDrawing&>(*fake.tool).mark, 3);
}

} // namespace
} // namespace quantelo
