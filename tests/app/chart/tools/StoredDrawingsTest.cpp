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

} // namespace
} // namespace quantelo
