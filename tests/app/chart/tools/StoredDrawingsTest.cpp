/*
 * Checks that chart drawings survive being stored as JSON and read back, down to the exact text.
 * ToolViewEncoder is the unit throughout: it carries a decoded drawing in tool, or the raw record
 * in unknown when the record could not be decoded. ChartWindowEncoder holds a pane's list of
 * these, and a panel's text holds the panes. The tests climb those levels, and where two routes
 * should agree (text or JSON, plain or ordered document, whole document or reading ahead) they
 * compare dumps, so key order counts as well as values.
 */
#include "app/chart/FakeIndicator.h"
#include "app/chart/tools/ToolLineTestSupport.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/tools/DataCacheToolToolType.h"
#include "chart/tools/ToolRecordsReadAhead.h"
#include "chart/tools/ToolViewEncoder.h"
#include "chart/tools/library/LineDataCacheTool.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowEncoder.h"
#include "platform/JsonFileStore.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"

namespace quantelo {
namespace {

using Json = nlohmann::ordered_json;

// Adds nothing to LinePane, whose make and timeAt build the drawings below; it only gives these
// tests a suite name of their own.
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
    // In points the first index is the point and the second the coordinate, 0 being time: the
    // second point was made at x 300, so its time is timeAt(300).
    EXPECT_EQ(back.tool->points.value(1, 0), timeAt(300));
    ToolViewEncoder again;
    again.tool = back.tool;
    // Encoding the decoded drawing again catches whatever the single checks above miss, since a
    // key lost, added or moved on the way changes the dump.
    EXPECT_EQ(again.toJson().dump(), json.dump());
    EXPECT_EQ(ToolViewEncoder::classIndex("LineDataCacheTool"), 2);
    // Class names match by exact case, and an unknown name gives nullopt rather than an index.
    EXPECT_EQ(ToolViewEncoder::classIndex("linedatacachetool"), std::nullopt);
    EXPECT_EQ(ToolViewEncoder::className(22), "ElliottDoubleComboWaveDataCacheTool");
}

// A panel file writes each drawing's record as text made straight from the
// drawing: for every kind the library makes (its own keys, fill, mirroring
// and position kinds among them), a changed setting and a kept record too,
// the text is that of the record's JSON, after what the file holds already.
TEST_F(StoredDrawingsTest, EveryKindWritesTheTextOfItsRecord) {
    Chart::registerToolLibrary();
    int kinds = 0;
    // Raw values that stand for no kind, and kinds without a maker, are skipped, so the numbering
    // may have gaps.
    for (std::int64_t raw = 0; raw < 256; ++raw) {
        const std::optional<DataCacheToolToolType> type = dataCacheToolToolTypeFromRaw(raw);
        if (!type || !DataCacheTool::hasMaker(*type)) {
            continue;
        }
        SCOPED_TRACE(raw);
        ++kinds;
        ToolViewEncoder record;
        record.tool = DataCacheTool::makeForType(*type);
        record.tool->chartId = 4711;
        // The quotes must be escaped and the é is more than one byte in UTF-8, so text written
        // without JSON string escaping would differ from the dump.
        record.tool->id = "drawing \"" + std::to_string(raw) + "\" é";
        // Not every kind has a line or a label background, so both properties are tested for null
        // before use.
        if (record.tool->lineProperty) {
            record.tool->lineProperty->setPen(Pen::make(QColor(10, 20, 30), 3.0, DashStyle::dot));
        }
        if (record.tool->textBackColorProperty) {
            KXColor labels(QColor(1, 2, 3));
            // The dark colour differs from the light one and is half transparent, so a writer that
            // drops the dark variant or the alpha shows up.
            labels.dark = QColor(250, 240, 230, 128);
            record.tool->textBackColorProperty->setValue1(labels);
        }
        // Starting from a bracket proves that appendText adds to the string and does not replace
        // it.
        std::string text = "[";
        record.appendText(text);
        EXPECT_EQ(text, "[" + record.toJson().dump());
    }
    // Without a lower bound the test would pass with nothing checked if no maker were registered.
    EXPECT_GE(kinds, 20);
    ToolViewEncoder kept;
    kept.unknown = Json::parse(R"({"type":"CircleDataCacheTool","tool":{"r":5,"a":[1,2]}})");
    std::string text;
    kept.appendText(text);
    EXPECT_EQ(text, kept.unknown->dump());
}

TEST_F(StoredDrawingsTest, UnreadableRecordsAreWrittenBackByteForByteInTheirPlaces) {
    ToolViewEncoder first;
    first.tool = make(DataCacheToolToolType::horizontalLine, 100, 300);
    ToolViewEncoder last;
    last.tool = make(DataCacheToolToolType::line, 100, 400, 300, 200);
    Json broken = first.toJson();
    // The class is known here but the id is missing, so this record fails inside a known class,
    // unlike the circle, whose class name is unknown.
    broken.at("tool").erase("id");
    const Json records = Json::array({
        Json::parse(R"({"type":"CircleDataCacheTool","tool":{"r":5}})"),
        first.toJson(),
        broken,
        Json::parse(R"({"type":"RectangleDataCacheTool","tool":{"fill":true}})"),
        last.toJson(),
    });
    // A default pane's JSON supplies every other key, so only the drawings vary.
    Json pane = ChartWindowEncoder{}.toJson();
    pane["toolViews"] = records;

    Chart chart;
    chart.restoreWindows({ChartWindowEncoder::fromJson(pane)});
    auto& restored = dynamic_cast<ChartToolRenderer&>(*chart.mainWindow->toolRenderer);
    // Of the five records only first and last become drawings; the other three are kept aside and
    // must not count here.
    EXPECT_EQ(restored.storedTools().size(), 2U);
    // Written back, and once more after a second read.
    const Json written = ChartWindowEncoder::fromWindow(*chart.mainWindow).toJson();
    // Comparing the whole list also checks places: the kept records stand at 0, 2 and 3, between
    // and before the drawings at 1 and 4.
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
    // Both helpers start from a fresh valid record and spoil one key of its tool object, so each
    // bad record has a single cause.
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
    // Plain json sorts its keys by name, so the order written by toJson is lost here. The copy
    // compared below is therefore made from plain, not from pane.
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
    // Stops one short of the end, because the last record is the empty object, checked on its own
    // below.
    for (std::size_t i = 2; i + 1 < fromPlain.tools.size(); ++i) {
        EXPECT_EQ(fromPlain.tools[i].unknown, Json(plain.at("toolViews").at(i))) << i;
    }
    EXPECT_FALSE(fromPlain.tools.back().unknown);

    // A class read from ordered JSON only reads plain records too.
    const test::FakeClasses fakes;
    // While fakes lives, a LineDataCacheTool record decodes to a FakeDrawing, so this part has to
    // follow the checks that cast to the real LineDataCacheTool.
    const ToolViewEncoder fake =
        ToolViewEncoder::fromJson(nlohmann::json::parse(R"({"type":"LineDataCacheTool","tool":{"mark":3}})"));
    ASSERT_NE(fake.tool, nullptr);
    EXPECT_EQ(dynamic_cast<test::FakeDrawing&>(*fake.tool).mark, 3);
}

// A panel file's drawings decoded while its text is read give what the
// panel decoded from the whole document: the same drawings, the same records
// kept and written back, the same errors.
TEST_F(StoredDrawingsTest, DrawingsReadWithThePanelTextReadAsFromItsDocument) {
    ToolViewEncoder line;
    line.tool = make(DataCacheToolToolType::line, 100, 400, 300, 200);
    ToolViewEncoder level;
    level.tool = make(DataCacheToolToolType::horizontalLine, 100, 300);
    Json unreadable = level.toJson();
    unreadable.at("tool")["properties"] = 3;
    Json noId = line.toJson();
    noId.at("tool").erase("id");
    const Json records = Json::array({
        line.toJson(),
        unreadable,
        level.toJson(),
        noId,
        Json::parse(R"({"type":"CircleDataCacheTool","tool":{"r":5}})"),
        Json::parse(R"({"type":"LineDataCacheTool"})"),
        Json::parse(R"({"tool":{"id":"x"}})"),
        Json::object(),
    });
    const auto paneWith = [](const Json& tools) {
        Json pane = ChartWindowEncoder{}.toJson();
        pane["toolViews"] = tools;
        return pane;
    };
    // Returns text, not JSON, because reading ahead works on the characters of the file.
    const auto panelWith = [](const Json& panes) {
        Json panel = Json::object();
        panel["chartId"] = 7;
        panel["windowEncoders"] = panes;
        return panel.dump();
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // Several cases are hard for a reader that decodes early. With toolViews given twice, the line
    // is already decoded when the level replaces it, and must vanish. With the stray closing
    // bracket, all drawings have been read before the text proves invalid. These are spliced as
    // strings, since a Json object cannot hold a name twice.
    const Case cases[] = {
        {"two panes of good, bad and unknown records",
         panelWith(Json::array({paneWith(records), paneWith(Json::array({level.toJson(), line.toJson()}))}))},
        {"a pane without drawings",
         panelWith(Json::array({ChartWindowEncoder{}.toJson(), paneWith(records)}))},
        {"a record that is not an object",
         panelWith(Json::array({paneWith(Json::array({line.toJson(), 5}))}))},
        {"drawings that are not a list",
         panelWith(Json::array({paneWith(Json::object({{"a", line.toJson()}}))}))},
        {"a pane that is not an object", panelWith(Json::array({paneWith(records), 3}))},
        {"panes under names", panelWith(Json::object({{"p", paneWith(records)}}))},
        {"a repeated list of drawings keeps its last", R"({"windowEncoders": [{"toolViews": [)" +
                                                           line.toJson().dump() + R"(], "toolViews": [)" +
                                                           level.toJson().dump() + "]}]}"},
        {"not JSON", panelWith(Json::array({paneWith(records)})) + "]"},
        {"a repeated name whose replaced value nests too deep",
         R"({"windowEncoders": [{"toolViews": [)" + line.toJson().dump() + R"(]}], "x": )" +
             std::string(70, '[') + std::string(70, ']') + R"(, "x": 1})"},
    };
    // What a reading gives: the written-back panes and each drawing, or the
    // error, or "refused".
    const auto outcome = [](const std::optional<nlohmann::json>& panel, ToolRecordsReadAhead* read) {
        if (!panel) {
            return std::string("refused");
        }
        try {
            std::string out;
            // A missing windowEncoders key, or panes of the wrong shape, throws here and is caught
            // below, so the error's wording is compared too.
            for (const ChartWindowEncoder& pane :
                 ChartPanelViewController::decodedWindowEncoders(panel->at("windowEncoders"), read)) {
                out += pane.toJson().dump() + "\n";
                for (const ToolViewEncoder& tool : pane.tools) {
                    // The sum binds tighter than the conditional, so each branch is a full line:
                    // type name and encoded drawing, or "kept" and the raw record.
                    out += tool.tool ? tool.tool->typeName() + " " + tool.tool->encode().dump() + "\n"
                                     : "kept " + (tool.unknown ? tool.unknown->dump() : "nothing") + "\n";
                }
            }
            return out;
        } catch (const std::exception& error) {
            return std::string("throws ") + error.what();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fromDocument = outcome(parseJsonText(c.text), nullptr);
        // A new one for each case, so no drawing read from one text can be claimed by another.
        ToolRecordsReadAhead read;
        // readPanelText fills read while the arguments are evaluated, so the drawings are there
        // before outcome starts to decode.
        const std::string whileRead = outcome(ChartPanelViewController::readPanelText(c.text, read), &read);
        EXPECT_EQ(whileRead, fromDocument);
        // Two empty results would also be equal, so this makes sure the case produced something to
        // compare.
        EXPECT_NE(fromDocument, "");
    }
    // The first case keeps the bad records as they were read.
    const std::string first = outcome(parseJsonText(cases[0].text), nullptr);
    // Passing through plain json sorts the keys as reading the panel does: {"type":..,"tool":..}
    // becomes {"tool":..,"type":..}. Searching for the ordered dump would find nothing.
    const auto asRead = [](const Json& record) { return Json(nlohmann::json(record)).dump(); };
    EXPECT_NE(first.find("kept " + asRead(unreadable)), std::string::npos);
    EXPECT_NE(first.find("kept " + asRead(noId)), std::string::npos);
    EXPECT_NE(first.find("kept nothing"), std::string::npos);

    // A marker counts once; any other value stands for nothing.
    ToolRecordsReadAhead read;
    const nlohmann::json marker = read.take(nlohmann::json(line.toJson()));
    EXPECT_FALSE(read.claim(nlohmann::json::object()));
    // Being binary is not enough: a value that take did not hand out is refused.
    EXPECT_FALSE(read.claim(nlohmann::json::binary({}, 1)));
    const std::optional<ToolViewEncoder> claimed = read.claim(marker);
    ASSERT_TRUE(claimed);
    ASSERT_NE(claimed->tool, nullptr);
    EXPECT_EQ(claimed->tool->id, line.tool->id);
    EXPECT_FALSE(read.claim(marker));
}

} // namespace
} // namespace quantelo
