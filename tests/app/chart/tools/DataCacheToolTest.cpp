/*
 * Checks how a drawing tool of the chart is created, edited, stored as JSON and read back, using
 * TwoPointTool as the sample class. Most tests make a tool, change it through its fields, setters
 * or setting objects, and then compare the pens, ray type or points that follow from the change.
 * The record tests encode a tool, alter one key of a copy and decode it again, so that each rule
 * is seen apart from the others. Settings files and the static id counter are shared beyond a
 * single tool, so the tests that rely on them put them into a known state first.
 */
#include "ToolTestSupport.h"

#include "chart/tools/HorizontalLineDataCacheTool.h"
#include "controls/pickers/DatePickerControl.h"
#include "controls/pickers/KXDatePicker.h"
#include "instruments/SymbolInfo.h"
#include "platform/AppFolders.h"
#include "platform/JsonFileStore.h"
#include "properties/editors/LineStyleControl.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/kinds/PointsTableDynProperty.h"
#include "properties/kinds/StackDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "support/SymbolBuilder.h"

#include <QDateTime>

#include <algorithm>
#include <filesystem>
#include <optional>

#include <string>
#include <vector>

namespace quantelo {
namespace {

using nlohmann::ordered_json;
using test::TwoPointTool;

// Fixture for the tool tests: it supplies a known record to decode and a plain view of a tool's
// points to compare.
class DataCacheToolTest : public test::ToolFolders {
protected:
    // A stored tool of the base keys, with the settings of a fresh tool.
    ordered_json record() {
        // The two points lie one minute apart in milliseconds, and both prices are exact in
        // binary, so comparing them with == after a round trip is sound.
        const auto tool = TwoPointTool::make();
        tool->points.at(0)->point = {1'800'000'000'000.0, 101.25};
        tool->points.at(1)->point = {1'800'000'060'000.0, 99.5};
        // A fixed id replaces the one drawn from the counter, so the record does not depend on how
        // many tools were made before.
        tool->id = "DataCacheTool_77";
        return tool->encode();
    }
    // Copies the numbers out of the shared point objects. Comparing the points themselves would
    // compare pointers, which differ between a tool and its decoded twin.
    static std::vector<std::vector<double>> pointsOf(const DataCacheTool& tool) {
        std::vector<std::vector<double>> out;
        for (const auto& p : tool.points.points) {
            out.push_back(p->point);
        }
        return out;
    }
};

// A raw kind that cannot be built must still yield a usable tool, never null: a horizontal line
// with one point whose kind is reset to none. The raw number asked for is not kept in toolType.
TEST_F(DataCacheToolTest, KindsWithoutAClassGiveAHorizontalLineOfKindNoneWithOnePoint) {
    std::vector<std::int64_t> raws;
    for (std::int64_t raw = 0; raw < 42; ++raw) {
        raws.push_back(raw);
    }
    // The two extra values go one past the loop's range and below zero, so the lookup also meets
    // numbers outside 0 to 41.
    raws.push_back(42);
    raws.push_back(-1);
    for (const std::int64_t raw : raws) {
        SCOPED_TRACE(raw);
        // Kinds that have a maker are skipped. What remains is either a raw number that names no
        // kind or a kind for which no maker is registered, and both must end in the same fallback.
        if (const auto type = dataCacheToolToolTypeFromRaw(raw); type && DataCacheTool::hasMaker(*type)) {
            continue;
        }
        const auto tool = DataCacheTool::makeForType(raw);
        ASSERT_TRUE(tool);
        EXPECT_NE(dynamic_cast<HorizontalLineDataCacheTool*>(tool.get()), nullptr);
        EXPECT_EQ(tool->toolType, DataCacheToolToolType::none);
        EXPECT_EQ(tool->points.count(), 1);
        EXPECT_EQ(tool->typeName(), "HorizontalLineDataCacheTool");
    }
    // Kinds without a class are not offered by the toolbar (circle and ellipse never).
    for (const auto type : {DataCacheToolToolType::circle, DataCacheToolToolType::ellipse}) {
        EXPECT_FALSE(DataCacheTool::hasMaker(type));
        EXPECT_EQ(DataCacheTool::makeForType(type)->toolType, DataCacheToolToolType::none);
    }
}

// New tools take their id from a running counter, while a decoded tool takes the id in its record
// and leaves the counter alone.
TEST_F(DataCacheToolTest, IdsCountNewToolsAndADecodedToolKeepsItsOwn) {
    ordered_json stored = record();
    // The counter is static and record() has just made a tool, so the reset has to come after that
    // call for the ids to start at 0.
    DataCacheTool::idCounter = 0;
    EXPECT_EQ(DataCacheTool::makeForType(DataCacheToolToolType::line)->id, "DataCacheTool_0");
    EXPECT_EQ(TwoPointTool::make()->id, "DataCacheTool_1");
    // Two tools were made since the reset, so the counter stands at 2. The stored id is chosen to
    // collide with the next one to be handed out.
    stored["id"] = "DataCacheTool_2";
    const auto decoded = DataCacheTool::decodeAs<TwoPointTool>(stored);
    EXPECT_EQ(decoded->id, "DataCacheTool_2");
    EXPECT_EQ(DataCacheTool::idCounter, 2);
    // The next new tool gets the same id as the decoded one; both keep theirs.
    EXPECT_EQ(TwoPointTool::make()->id, "DataCacheTool_2");
    EXPECT_EQ(decoded->id, "DataCacheTool_2");
}

// One width drives everything: the visible pens take it as it is, and the halo and the hit size
// are derived from it.
TEST_F(DataCacheToolTest, LineWidthSetsHaloAndHitSize) {
    struct Case {
        double width;
        double halo;
    };
    // A fresh tool has halo 3 and hit size 3, the same result the first case below expects for
    // width 1.
    const auto tool = TwoPointTool::make();
    EXPECT_EQ(tool->penHalo.lineWidth, 3);
    EXPECT_EQ(tool->hitTestSize, 3);
    // The expected halos match the smaller of three times the width and the width plus five. Width
    // 1 gives 3 and 0.5 gives 1.5; at 2.5 both rules meet at 7.5; width 10 gives 15, not 30.
    for (const Case c : {Case{1, 3}, Case{0.5, 1.5}, Case{2.5, 7.5}, Case{10, 15}}) {
        SCOPED_TRACE(c.width);
        tool->setLineWidth(c.width);
        EXPECT_DOUBLE_EQ(tool->penHalo.lineWidth, c.halo);
        EXPECT_DOUBLE_EQ(tool->hitTestSize, c.halo);
        for (const Pen* each : {&tool->pen, &tool->penHighlight, &tool->penGeneratix, &tool->penRay}) {
            EXPECT_EQ(each->lineWidth, c.width);
            // The dash pattern depends on the width as well as the style, so it has to be
            // recomputed whenever the width changes. A pattern kept from the old width would fail
            // here.
            EXPECT_EQ(each->linePattern, dashPattern(each->dashStyle, c.width));
        }
    }
    // The kind's styles: solid line and highlight, shaped construction lines and rays.
    EXPECT_EQ(tool->pen.dashStyle, DashStyle::solid);
    EXPECT_EQ(tool->penHighlight.dashStyle, DashStyle::solid);
    EXPECT_EQ(tool->penRay.dashStyle, DashStyle::shaped);
    EXPECT_EQ(tool->penGeneratix.dashStyle, DashStyle::shaped);
}

// One colour feeds the other pens: the highlight adds 0.3 to red, green and blue, and the halo
// keeps the colour but halves the alpha.
TEST_F(DataCacheToolTest, AColourLightensTheHighlightAndFadesTheHalo) {
    const auto tool = TwoPointTool::make();
    // Red is high enough to test the upper limit: 0.8 + 0.3 would be 1.1 and is cut to 1.0, while
    // green goes from 0.2 to 0.5 and blue from 0.5 to 0.8. The tolerance is needed because QColor
    // stores its channels as integers.
    tool->setColor(QColor::fromRgbF(0.8F, 0.2F, 0.5F, 0.6F));
    const QColor highlight = tool->penHighlight.color;
    EXPECT_NEAR(highlight.redF(), 1.0, 1e-4);
    EXPECT_NEAR(highlight.greenF(), 0.5, 1e-4);
    EXPECT_NEAR(highlight.blueF(), 0.8, 1e-4);
    EXPECT_NEAR(highlight.alphaF(), 0.6, 1e-4);
    const QColor halo = tool->penHalo.color;
    EXPECT_NEAR(halo.redF(), 0.8, 1e-4);
    EXPECT_NEAR(halo.greenF(), 0.2, 1e-4);
    EXPECT_NEAR(halo.blueF(), 0.5, 1e-4);
    EXPECT_NEAR(halo.alphaF(), 0.3, 1e-4);
    EXPECT_EQ(tool->pen.color, tool->penRay.color);
    EXPECT_EQ(tool->penHalo.lineWidth, 3); // widths untouched
}

// The line's colour is shared with the rays, but the rays keep their own dash style and width. The
// edit therefore has to merge one part of the pen into the ray instead of copying it whole.
TEST_F(DataCacheToolTest, ALineColourEditRecoloursTheRayAndKeepsItsStyleAndWidth) {
    const auto tool = TwoPointTool::make();
    // A drawing builds no editor of its own until a settings window asks.
    EXPECT_EQ(tool->rayStyleProperty->innerView(), nullptr);
    // The ray gets a style and width unlike the line's, so that an edit which overwrote them would
    // show up below.
    tool->rayStyleProperty->setPen(Pen::make(tool->penRay.color, 2, DashStyle::dot));
    tool->lineProperty->setPen(Pen::make(QColor(Qt::red), 3, DashStyle::solid));
    EXPECT_EQ(tool->pen.color, QColor(Qt::red));
    EXPECT_EQ(tool->pen.lineWidth, 3);
    // Width 3 gives 3 + 5 = 8, since tripling would give the larger 9.
    EXPECT_EQ(tool->penHalo.lineWidth, 8);
    EXPECT_EQ(tool->penRay.color, QColor(Qt::red));
    EXPECT_EQ(tool->penRay.dashStyle, DashStyle::dot);
    EXPECT_EQ(tool->penRay.lineWidth, 2);
    EXPECT_EQ(tool->penRay.linePattern, dashPattern(DashStyle::dot, 2));
    // The setting object holds a pen too and must follow the recolouring; otherwise the next edit
    // of the ray row would start from the old colour.
    EXPECT_EQ(tool->rayStyleProperty->pen().color, QColor(Qt::red));
    // The rays' own row edits only dash style and width.
    const auto* rays = dynamic_cast<LineStyleControl*>(tool->rayStyleProperty->presentationView());
    ASSERT_TRUE(rays && rays->color1 && rays->stripeControl);
    // isHidden reads the control's own hidden flag, so it tells the two rows apart although no
    // window is shown. isVisible would be false for both.
    EXPECT_TRUE(rays->color1->isHidden());
    EXPECT_TRUE(rays->stripeControl->isHidden());
    const auto* line = dynamic_cast<LineStyleControl*>(tool->lineProperty->presentationView());
    ASSERT_TRUE(line && line->color1);
    EXPECT_FALSE(line->color1->isHidden());
}

// The two switches decide the ray type, with one exception: when both are off, the type ray is
// left as it is, while the left, right and double types fall back to noRay.
TEST_F(DataCacheToolTest, RayTypeFollowsTheSwitches) {
    using R = DataCacheToolRayType;
    struct Case {
        bool left;
        bool right;
        R before;
        R after;
    };
    const auto tool = TwoPointTool::make();
    // Each case reads left switch, right switch, type before, type after. For example, with left
    // on and right off, ray becomes leftRay; with both off, doubleRay becomes noRay but ray stays
    // ray.
    for (const Case c : {Case{false, false, R::ray, R::ray}, Case{false, false, R::doubleRay, R::noRay},
                         Case{false, false, R::leftRay, R::noRay}, Case{false, false, R::rightRay, R::noRay},
                         Case{true, false, R::ray, R::leftRay}, Case{true, true, R::noRay, R::doubleRay},
                         Case{false, true, R::noRay, R::rightRay}}) {
        tool->rayType = c.before;
        tool->leftRay = c.left;
        tool->rightRay = c.right;
        tool->updateRayType();
        EXPECT_EQ(tool->rayType, c.after) << c.left << c.right << static_cast<int>(c.before);
    }
    // Through the switches' settings.
    tool->rayType = R::noRay;
    // No call to updateRayType here: a change made through the settings has to bring the type up
    // to date by itself.
    tool->leftRayProperty->setValue(true);
    tool->rightRayProperty->setValue(true);
    EXPECT_EQ(tool->rayType, R::doubleRay);
}

// addPoint and removeLastPoints treat their argument differently: adding gives at most one point
// per call, while removing takes the argument as a count.
TEST_F(DataCacheToolTest, PointsAreAddedOneAtATimeAndRemovedFromTheEnd) {
    const auto tool = TwoPointTool::make(1);
    tool->addPoint(0);
    EXPECT_EQ(tool->points.count(), 1);
    // Asking for 5 on a tool with one point gives two points, not six, and the new one starts at
    // zero time and zero price.
    tool->addPoint(5);
    EXPECT_EQ(tool->points.count(), 2);
    EXPECT_EQ(tool->points.at(1)->point, (std::vector<double>{0, 0}));
    tool->removeLastPoints(0);
    EXPECT_EQ(tool->points.count(), 2);
    tool->removeLastPoints(2);
    EXPECT_EQ(tool->points.count(), 0);
    // A deep copy: the copy's numbers are its own.
    const auto other = TwoPointTool::make();
    // The points are held by pointer, so copying only the container would let the 5 written below
    // reach the original tool.
    ScreenPoints copied = other->copyPoints();
    copied.at(0)->point[0] = 5;
    EXPECT_EQ(other->points.at(0)->point[0], 0);
}

// Covers the record format: the full round trip, the order of the keys, and how short, empty or
// unknown values are read.
TEST_F(DataCacheToolTest, RecordsReadAndWriteTheirKeys) {
    const ordered_json stored = record();
    const auto decoded = DataCacheTool::decodeAs<TwoPointTool>(stored);
    EXPECT_EQ(decoded->encode(), stored);
    EXPECT_EQ(pointsOf(*decoded),
              (std::vector<std::vector<double>>{{1'800'000'000'000.0, 101.25}, {1'800'000'060'000.0, 99.5}}));
    std::vector<std::string> keys;
    for (const auto& [key, value] : stored.items()) {
        keys.push_back(key);
    }
    // ordered_json keeps insertion order, so this fixes the order of the keys as well as their
    // names. A tool without symbol or chart writes neither symbolID nor chartId.
    EXPECT_EQ(keys, (std::vector<std::string>{"allowOnTopProperty", "toolType", "rayType", "selectionMode",
                                              "array", "id", "properties"}));

    struct Case {
        const char* what;
        const char* key;
        ordered_json value;
        std::vector<std::vector<double>> points;
    };
    // A null array leaves the class's two zero points in place, whereas an empty array really
    // means no points. A pair that is too short is filled up with zeros, so [5] becomes {5, 0}.
    const Case arrays[] = {
        {"null", "array", nullptr, {{0, 0}, {0, 0}}},
        {"empty", "array", ordered_json::array(), {}},
        {"one number", "array", ordered_json::parse("[[5]]"), {{5, 0}}},
        {"no numbers", "array", ordered_json::parse("[[]]"), {{0, 0}}},
    };
    for (const Case& c : arrays) {
        // Each case starts from a fresh copy, so one case's change cannot leak into the next.
        ordered_json json = stored;
        json[c.key] = c.value;
        EXPECT_EQ(pointsOf(*DataCacheTool::decodeAs<TwoPointTool>(json)), c.points) << c.what;
    }

    // Numbers that name no case fall back.
    ordered_json odd = stored;
    // These are well-formed numbers that match no enum case. They must not make the record
    // unreadable, unlike a wrong JSON type.
    odd["toolType"] = 99;
    odd["rayType"] = 7;
    odd["selectionMode"] = -1;
    const auto fallen = DataCacheTool::decodeAs<TwoPointTool>(odd);
    EXPECT_EQ(fallen->toolType, DataCacheToolToolType::none);
    EXPECT_EQ(fallen->rayType, DataCacheToolRayType::noRay);
    EXPECT_EQ(fallen->selectionMode, SelectionModeEnum::all);

    // A point written with fewer numbers writes zeros.
    const auto tool = TwoPointTool::make(2);
    // The in-memory vectors may hold fewer than two numbers, so encoding has to pad them rather
    // than read past their end.
    tool->points.at(0)->point = {};
    tool->points.at(1)->point = {7};
    EXPECT_EQ(tool->encode()["array"], ordered_json::parse("[[0.0, 0.0], [7.0, 0.0]]"));
}

// Each of the seven base keys is required. Leaving one out or giving it another JSON type throws,
// so no half-filled tool is returned.
TEST_F(DataCacheToolTest, AMissingOrWronglyTypedRequiredKeyBuildsNothing) {
    const ordered_json stored = record();
    for (const char* key :
         {"allowOnTopProperty", "toolType", "rayType", "selectionMode", "array", "id", "properties"}) {
        ordered_json missing = stored;
        missing.erase(key);
        // The base exception class covers both ways of failing, a key not found and a value of the
        // wrong type.
        EXPECT_THROW(DataCacheTool::decodeAs<TwoPointTool>(missing), ordered_json::exception) << key;
        ordered_json wrong = stored;
        // The id is itself a string, so it needs a number to be wrong; for the other keys a string
        // is the wrong type.
        wrong[key] = std::string(key) == "id" ? ordered_json(5) : ordered_json("x");
        EXPECT_THROW(DataCacheTool::decodeAs<TwoPointTool>(wrong), ordered_json::exception) << key;
    }
    ordered_json badPair = stored;
    badPair["array"] = ordered_json::parse(R"([[1, "a"]])");
    EXPECT_THROW(DataCacheTool::decodeAs<TwoPointTool>(badPair), ordered_json::exception);
    ordered_json badChart = stored;
    // chartId may be absent or null, but if it has a value it must be a number: the text "7" is
    // not converted.
    badChart["chartId"] = "7";
    EXPECT_THROW(DataCacheTool::decodeAs<TwoPointTool>(badChart), ordered_json::exception);
}

// A record's symbol is looked up through the environment. If the lookup finds nothing, the tool
// keeps the stored id, and belongsTo can still match by it.
TEST_F(DataCacheToolTest, TheInstrumentAndChartOfARecord) {
    const auto known = test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").tickSize(0.01).shared();
    DataCacheTool::Environment environment;
    // Returning null is how the lookup says that it does not know the symbol.
    environment.findSymbol = [known](const SymbolID& id) -> std::shared_ptr<const SymbolInfo> {
        return id == known->symbolID() ? known : nullptr;
    };
    ordered_json stored = record();
    // SymbolID takes the route first and the tradable second, so routeID 7 with tradableID 1001
    // equals SymbolID(7, 1001).
    stored["symbolID"] = ordered_json::parse(
        R"({"tradableID": 1001, "instrumentID": -1, "routeID": 7, "isContinuous": false})");
    const auto found = DataCacheTool::decodeAs<TwoPointTool>(stored, environment);
    EXPECT_EQ(found->assignedSymbol, known);
    EXPECT_TRUE(found->belongsTo(known.get()));

    // Unknown to the data cache: kept, compared by id, written back unchanged.
    ordered_json unknown = record();
    // The extra key stands for data this code does not read. It must survive a decode and encode,
    // so the stored object is kept whole rather than rebuilt from the id.
    unknown["symbolID"] = ordered_json::parse(
        R"({"tradableID": 5, "instrumentID": 3, "routeID": 2, "isContinuous": false, "extra": 1})");
    const auto kept = DataCacheTool::decodeAs<TwoPointTool>(unknown, environment);
    EXPECT_FALSE(kept->assignedSymbol);
    EXPECT_EQ(kept->symbolID(), SymbolID(2, 5));
    EXPECT_TRUE(kept->belongsTo(test::SymbolBuilder().id(SymbolID(2, 5)).shared().get()));
    EXPECT_FALSE(kept->belongsTo(known.get()));
    EXPECT_FALSE(kept->belongsTo(nullptr));
    const ordered_json written = kept->encode();
    EXPECT_EQ(written["symbolID"], unknown["symbolID"]);
    // Parsing into plain json sorts the keys, so the whole records are compared without regard to
    // key order.
    EXPECT_EQ(nlohmann::json::parse(written.dump()), nlohmann::json::parse(unknown.dump()));

    // chartId: null or absent → none; a number is kept.
    ordered_json chart = record();
    chart["chartId"] = nullptr;
    EXPECT_FALSE(DataCacheTool::decodeAs<TwoPointTool>(chart)->chartId);
    chart["chartId"] = 123456;
    EXPECT_EQ(DataCacheTool::decodeAs<TwoPointTool>(chart)->chartId, 123456);
    EXPECT_EQ(DataCacheTool::decodeAs<TwoPointTool>(chart)->encode()["chartId"], 123456);
    // A tool without any symbol belongs to a null instrument, while the tool above with an
    // unresolved id does not.
    EXPECT_TRUE(DataCacheTool::decodeAs<TwoPointTool>(record())->belongsTo(nullptr));
}

// Settings are applied in three layers, each overriding the one before: the class file in the
// general folder, the user's file, then the values in the record.
TEST_F(DataCacheToolTest, ClassDefaultsThenUserDefaultsThenOwnValues) {
    PropertyManager manager;
    const std::string file = "PropertiesTwoPointTool";
    // Saves the settings of a throwaway tool that differs in line width, which puts that width
    // into the given folder's layer.
    auto layerWithWidth = [&](double width, const std::string& folder) {
        const auto tool = TwoPointTool::make();
        tool->lineProperty->setPen(Pen::make(tool->pen.color, width, DashStyle::solid));
        manager.saveProperties(tool->properties(), folder, file);
    };
    // The first tool of the class wrote the class defaults; they are replaced.
    layerWithWidth(2, generalPropertiesFolder());
    EXPECT_EQ(TwoPointTool::make()->pen.lineWidth, 2);
    layerWithWidth(3, userPropertiesFolder());
    EXPECT_EQ(TwoPointTool::make()->pen.lineWidth, 3);
    // The hit size is 3 + 5 = 8, so a width loaded from a file goes through the same derivation as
    // one set by hand.
    EXPECT_EQ(TwoPointTool::make()->hitTestSize, 8);

    const auto own = TwoPointTool::make();
    own->lineProperty->setPen(Pen::make(QColor(Qt::blue), 4, DashStyle::solid));
    // The record's width 4 must win over the user's 3, and its blue must reach the ray as it does
    // in a live edit.
    const auto decoded = DataCacheTool::decodeAs<TwoPointTool>(own->encode());
    EXPECT_EQ(decoded->pen.lineWidth, 4);
    EXPECT_EQ(decoded->pen.color, QColor(Qt::blue));
    EXPECT_EQ(decoded->penRay.color, QColor(Qt::blue));
}

// A class's first drawing, made new or read from a record of many points,
// writes the class's settings file without its points table: the file holds
// settings, not one drawing's points. The drawing itself still lists its
// table, and its record keeps it.
TEST_F(DataCacheToolTest, AClassSettingsFileHoldsNoDrawingsPoints) {
    const std::string path = jsonFilePath(generalPropertiesFolder(), "PropertiesTwoPointTool");
    // The class name of the table appears in the text whenever a table was saved, so a plain
    // search is enough.
    const auto holdsTable = [](const std::string& text) {
        return text.find("PointsTableDynProperty") != std::string::npos;
    };
    const auto made = TwoPointTool::make();
    const std::optional<std::string> first = readFileData(path);
    ASSERT_TRUE(first);
    EXPECT_FALSE(holdsTable(*first)) << *first;
    EXPECT_TRUE(holdsTable(made->encode().dump()));

    ordered_json record = made->encode();
    ordered_json points = ordered_json::array();
    for (int i = 0; i < 5000; ++i) {
        // Points one minute apart, enough of them that their numbers would swell the settings file
        // well past the size limit checked below.
        points.push_back({1.7e12 + 60000.0 * i, 1.08});
    }
    record["array"] = points;
    // Without the file, the decode below counts as the class's first drawing and has to write the
    // file again. If the old file stayed, the checks would only read the earlier one.
    std::filesystem::remove(path);
    const auto read = DataCacheTool::decodeAs<TwoPointTool>(record);
    ASSERT_EQ(read->points.count(), 5000);
    const std::optional<std::string> again = readFileData(path);
    ASSERT_TRUE(again);
    EXPECT_FALSE(holdsTable(*again));
    EXPECT_LT(again->size(), first->size() + 1024);
    const DynPropertyList listed = read->properties();
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const std::shared_ptr<DynProperty>& row) {
        return std::dynamic_pointer_cast<PointsTableDynProperty>(row) != nullptr;
    }));
    EXPECT_TRUE(holdsTable(read->encode().dump()));
}

// Settings may outlive their tool, for example when something still holds the row. They must not
// keep the tool alive, nor reach into it once it is gone.
TEST_F(DataCacheToolTest, ASettingEditedAfterItsToolWentChangesNothing) {
    auto tool = TwoPointTool::make();
    const auto line = tool->lineProperty;
    const auto left = tool->leftRayProperty;
    std::weak_ptr<DataCacheTool> weak = tool;
    tool.reset();
    // Both settings are still held here, so this also proves that neither owns the tool.
    ASSERT_TRUE(weak.expired());
    line->setPen(Pen::make(QColor(Qt::red), 2, DashStyle::dot));
    left->setValue(true);
    // The setting keeps the edited value itself, even with no tool left to receive it.
    EXPECT_EQ(line->pen().lineWidth, 2);
}

// The table lists one row per point, and each row stacks a date editor and a price editor that
// write straight back into the tool.
TEST_F(DataCacheToolTest, ThePointsTable) {
    const auto tool = TwoPointTool::make();
    // The time has a fraction of a millisecond and the price more places than the default step, to
    // show what the editors do with both.
    tool->points.at(0)->point = {1'800'000'000'123.9, 12.345678};
    // Fetches the property list anew and returns its last entry, the table. The checks are EXPECT
    // rather than ASSERT because ASSERT cannot be used in a function that returns a value.
    auto rowsOf = [](DataCacheTool& t) {
        const DynPropertyList list = t.properties();
        EXPECT_EQ(list.size(), 3U);
        const auto table = std::dynamic_pointer_cast<PointsTableDynProperty>(list.back());
        EXPECT_TRUE(table);
        EXPECT_EQ(table->groupID, EPropertyGroupID::points);
        EXPECT_FALSE(table->editable());
        return table;
    };
    auto table = rowsOf(*tool);
    ASSERT_EQ(table->val.size(), 2U);
    auto row = std::dynamic_pointer_cast<StackDynProperty>(table->propertyForValue(table->val[0], 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, "Point 1");
    ASSERT_EQ(row->properties.size(), 2U);
    auto time = std::dynamic_pointer_cast<DatePickerDynProperty>(row->properties[0]);
    auto price = std::dynamic_pointer_cast<DecimalNumberDynProperty>(row->properties[1]);
    ASSERT_TRUE(time && price);
    // The row's editors, built at once: 165 wide, the date to the second.
    ASSERT_NE(price->innerView(), nullptr);
    EXPECT_EQ(price->innerView()->width(), 165);
    const auto* picker = dynamic_cast<DatePickerControl*>(time->innerView());
    ASSERT_TRUE(picker && picker->datePicker);
    EXPECT_EQ(picker->width(), 165);
    EXPECT_EQ(picker->datePicker->displayFormat(), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    // Without a symbol two places; the time shows whole milliseconds.
    EXPECT_EQ(price->step, Decimal::fromString("0.01"));
    // The fraction is cut off, not rounded: 123.9 shows as 123.
    EXPECT_EQ(time->value().toMSecsSinceEpoch(), 1'800'000'000'123);
    // A picked date is stored as whole milliseconds; a price goes to element 1.
    time->setValue(QDateTime::fromMSecsSinceEpoch(1'800'000'555'001, Qt::UTC));
    price->setValue(Decimal::fromString("13.5"));
    EXPECT_EQ(tool->points.at(0)->point, (std::vector<double>{1'800'000'555'001.0, 13.5}));

    // The symbol's precision for the point's price.
    tool->assignedSymbol = test::SymbolBuilder().id(SymbolID(7, 1)).tickSize(0.0001).shared();
    // The price step is set when the row is built, so the list is fetched again after the symbol
    // changes.
    table = rowsOf(*tool);
    row = std::dynamic_pointer_cast<StackDynProperty>(table->propertyForValue(table->val[1], 1));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, "Point 2");
    price = std::dynamic_pointer_cast<DecimalNumberDynProperty>(row->properties[1]);
    EXPECT_EQ(price->step, Decimal::fromString("0.0001"));

    // No points, no table.
    tool->removeLastPoints(2);
    const DynPropertyList list = tool->properties();
    // The table is dropped altogether rather than shown empty, which leaves the other two
    // settings.
    EXPECT_EQ(list.size(), 2U);
    EXPECT_TRUE(tool->pointsProperties().empty());
}

} // namespace
} // namespace quantelo
