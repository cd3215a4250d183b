// The indicator catalogue, the stored records of indicators and the pane
// storage that draws and scales them.
#include "ChartTestApplication.h"
#include "FakeIndicator.h"
#include "IndicatorTestSupport.h"
#include "RecordingRenderer.h"

#include "chart/core/ChartToolRendererDrawingType.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/ChartIndicatorStorageRenderer.h"
#include "chart/indicators/EMAIndicator.h"
#include "chart/indicators/IndicatorEncoder.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorsBox.h"
#include "chart/indicators/SMAIndicator.h"
#include "chart/indicators/ZZIndicator.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <limits>
#include <map>

namespace quantelo {
namespace {

using test::findProperty;
using Json = nlohmann::ordered_json;

// Checks indicators without a trading session: building them by catalogue key, writing them to
// JSON and reading them back, and drawing them through a pane storage with renderers that count
// their calls. The JSON tests cover two layers: IndicatorEncoder chooses the class from the type
// in the record, and BaseIndicator reads the form stored beside it. Each test builds its own
// objects, so the tests share no indicators and their order does not matter. Class and field names
// are compared as literal text, because stored records are read by those names.
class IndicatorRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
};

// Follows the catalogue from its keys through the forbidden list and the groups to the built
// objects. Adding or removing an indicator changes several expectations together: the 25 and both
// 24s, the count of one group and the list of class names.
TEST_F(IndicatorRecordsTest, TheCatalogueOffersItsKeysLessTheForbiddenAndBuildsTheAverages) {
    const std::vector<std::string>& all = IndicatorsBox::catalogueKeys();
    // Asserted rather than expected, because front() and back() of an empty vector are undefined.
    ASSERT_EQ(all.size(), 25U);
    EXPECT_EQ(all.front(), "indicators.name.BB");
    EXPECT_EQ(all.back(), "indicators.name.SlowStochastic");
    // The forbidden list repeats RSI and holds a key of no indicator. The repeat takes nothing
    // more away and the unknown key is ignored, so 25 keys become 24.
    const std::vector<std::string> left = IndicatorsBox::availableIndicatorKeys(
        {"indicators.name.RSI", "indicators.name.Nope", "indicators.name.RSI"});
    EXPECT_EQ(left.size(), 24U);
    EXPECT_EQ(std::count(left.begin(), left.end(), "indicators.name.RSI"), 0);

    // The group counts add up to the whole catalogue: 3 + 5 + 8 + 3 + 2 + 4 = 25.
    std::map<EIndicatorType, int> groups;
    for (const std::string& key : all) {
        // The group is an optional and has to be tested before it is dereferenced below.
        const auto group = IndicatorsBox::groupOfKey(key);
        ASSERT_TRUE(group) << key;
        ++groups[*group];
    }
    EXPECT_EQ(groups, (std::map<EIndicatorType, int>{{EIndicatorType::channels, 3},
                                                     {EIndicatorType::movingAvarages, 5},
                                                     {EIndicatorType::oscilators, 8},
                                                     {EIndicatorType::trend, 3},
                                                     {EIndicatorType::volatility, 2},
                                                     {EIndicatorType::volume, 4}}));
    // Grouping by key reaches further than the catalogue: ZZ is not one of the 25 keys counted
    // above, yet it has a group.
    EXPECT_EQ(IndicatorsBox::groupOfKey("indicators.name.ZZ"), EIndicatorType::trend);

    // Every catalogue key makes its class, in the catalogue's order; keys in
    // another letter case and keys of no class make nothing.
    std::vector<std::string> made;
    for (const auto& indicator : IndicatorsBox::createAllIndicators({})) {
        made.push_back(indicator->typeName());
    }
    EXPECT_EQ(made, (std::vector<std::string>{"BBIndicator",
                                              "BBFIndicator",
                                              "ChannelIndicator",
                                              "SMAIndicator",
                                              "MMAIndicator",
                                              "LWMAIndicator",
                                              "EMAIndicator",
                                              "SMMAIndicator",
                                              "ICHIndicator",
                                              "SARIndicator",
                                              "MACDIndicator",
                                              "CCIIndicator",
                                              "ATRIndicator",
                                              "CMOIndicator",
                                              "SDIndicator",
                                              "PVIIndicator",
                                              "OBVIndicator",
                                              "VWAPIndicator",
                                              "AroonIndicator",
                                              "RSIIndicator",
                                              "ROCIndicator",
                                              "MFIIndicator",
                                              "MomentumIndicator",
                                              "ADXIndicator",
                                              "SlowStochasticIndicator"}));
    // The argument is a list of keys to leave out: the empty list above gives all 25, and naming
    // SMA gives 24.
    EXPECT_EQ(IndicatorsBox::createAllIndicators({"indicators.name.SMA"}).size(), 24U);
    // ZigZag is made by its key, though the catalogue does not offer it.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZZIndicator>(IndicatorsBox::createIndicator("indicators.name.ZZ")));
    // A key that makes nothing is answered with a null pointer, not an exception, and this holds
    // for the empty key too.
    for (const char* key :
         {"indicators.name.Regression", "", "indicators.name.sma", "indicators.name.macd"}) {
        EXPECT_FALSE(IndicatorsBox::createIndicator(key)) << key;
    }
    EXPECT_TRUE(
        std::dynamic_pointer_cast<SMAIndicator>(IndicatorsBox::createIndicator("indicators.name.SMA")));
}

TEST_F(IndicatorRecordsTest, AnAverageComesBackWithItsPeriodPriceTypeAndPen) {
    const auto indicator = BaseIndicator::make<SMAIndicator>();
    // The properties write through to the indicator: the 50 set on the period property here is
    // read from the restored object's period field at the end.
    const DynPropertyList list = indicator->getProperties();
    std::dynamic_pointer_cast<IntDynProperty>(findProperty(list, "property.indicator.period"))->setValue(50);
    std::dynamic_pointer_cast<IntPopUpDynProperty>(findProperty(list, "property.HistoryType"))
        ->setValue(static_cast<int>(EPriceType::open));
    const Pen pen = Pen::make(QColor(200, 10, 10), 3.0, DashStyle::shaped);
    std::dynamic_pointer_cast<LineStyleDynProperty>(findProperty(list, "property.indicator.lineStyle"))
        ->setPen(pen);
    // The period, the price type and onTop have no key of their own among the twelve checked
    // below, yet all three must come back, so they travel inside one of those entries.
    indicator->onTop = false;

    IndicatorEncoder record;
    record.indicator = indicator;
    const Json written = record.toJson();
    EXPECT_EQ(written["type"], "SMAIndicator");
    const Json& form = written["indicator"];
    // An ordered_json keeps its keys in the order of insertion, so this comparison fixes the order
    // of the written fields as well as their names.
    std::vector<std::string> keys;
    for (const auto& [key, value] : form.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"roundToInstrumentTickSize", "precision", "periodMaxValue",
                                              "periodMinValue", "showPeriodProperty", "linesCount",
                                              "onlyDefaultLine", "indicatorLines", "indicatorInterLines",
                                              "indicatorRanges", "separatedWindow", "propertyObject"}));

    // Passing through text makes sure that nothing survives merely because it was still held in
    // memory.
    const IndicatorEncoder back = IndicatorEncoder::fromJson(Json::parse(written.dump()));
    const auto restored = std::dynamic_pointer_cast<SMAIndicator>(back.indicator);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->period, 50);
    EXPECT_EQ(restored->priceType, EPriceType::open);
    EXPECT_FALSE(restored->onTop);
    ASSERT_EQ(restored->indicatorLines.size(), 1U);
    EXPECT_EQ(restored->indicatorLines[0]->pen, pen);
    // Without a chart the short name is bare; once added to a chart, the same class is expected to
    // answer with its period, as in SMA(200).
    EXPECT_EQ(restored->shortName(), QStringLiteral("SMA"));
    // Written again, the lines know their owner.
    restored->encode();
    // The line holds its owner through a weak pointer, so lock() gives null if the link was not
    // set or the owner is gone.
    EXPECT_EQ(restored->indicatorLines[0]->indicator.lock(), restored);
}

// A type that names no known class, including a known name in another letter case, is no error:
// its JSON is held as it came and written back unchanged. A record fails when its type is absent
// or not a string, or when a known class finds its form incomplete, as in the SMA row, which lacks
// linesCount.
TEST_F(IndicatorRecordsTest, RecordsOfOtherTypesAreKeptAndBrokenOnesFail) {
    struct Row {
        const char* json;
        bool fails;
        // Read just for the rows that do not fail, since a throwing row leaves no record to look
        // at.
        bool kept;
    };
    const std::vector<Row> rows{
        {R"({"type":"StochasticIndicator","indicator":{"x":1}})", false, true},
        {R"({"type":"smaIndicator","indicator":{"x":1}})", false, true},
        {R"({"type":"NoSuchIndicator"})", false, true},
        {R"({"indicator":{"x":1}})", true, false},
        {R"({"type":7})", true, false},
        {R"({"type":"SMAIndicator","indicator":{"onlyDefaultLine":true,"indicatorRanges":[],"propertyObject":{}}})",
         true, false},
        // An empty record names no indicator: refused as one without its type.
        {R"({})", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const Json json = Json::parse(row.json);
        if (row.fails) {
            EXPECT_THROW(IndicatorEncoder::fromJson(json), Json::exception);
            continue;
        }
        const IndicatorEncoder record = IndicatorEncoder::fromJson(json);
        EXPECT_FALSE(record.indicator);
        EXPECT_EQ(record.unknown.has_value(), row.kept);
        // Comparing the dumped text also catches a changed key order, so an unknown record has to
        // come out exactly as it went in.
        EXPECT_EQ(record.toJson().dump(), json.dump());
    }
    // These positions differ from the catalogue's order, and index 26 shows that the list is
    // longer than the 25 catalogue keys.
    EXPECT_EQ(IndicatorEncoder::classNames()[0], "VWAPIndicator");
    EXPECT_EQ(IndicatorEncoder::classNames()[20], "SMAIndicator");
    EXPECT_EQ(IndicatorEncoder::classNames()[26], "SlowStochasticIndicator");
}

TEST_F(IndicatorRecordsTest, TheBaseFormDefaultsMigratesAndNeverWritesTheOldLines) {
    const Json lines =
        Json::parse(R"([{"dataSourceIndex":0,"name":"first"},{"dataSourceIndex":1,"name":"second"}])");
    // The form leaves out precision, rounding and the period limits on purpose, so the values
    // checked below are the defaults for absent fields.
    Json form = {{"linesCount", 0},
                 {"onlyDefaultLine", true},
                 {"indicatorLines", Json::array()},
                 {"indicatorVWAPLines", lines},
                 {"indicatorRanges", Json::array()},
                 {"propertyObject", Json::parse(R"({"keyValueProperties":{},"keyObjectProperties":{}})")}};
    const auto read = BaseIndicator::decoded<EMAIndicator>(form);
    EXPECT_EQ(read->precision, 5);
    EXPECT_TRUE(read->roundToInstrumentTickSize);
    EXPECT_EQ(read->periodMaxValue, 1000);
    // Lines under the old key are taken over while indicatorLines is empty. Two go in, and with
    // onlyDefaultLine set just the first remains.
    ASSERT_EQ(read->indicatorLines.size(), 1U);
    EXPECT_EQ(read->indicatorLines[0]->name, "first");
    EXPECT_FALSE(read->encode().contains("indicatorVWAPLines"));

    // Not every field has a default: each copy loses one required key and must throw, unlike the
    // absent precision above.
    Json withoutCount = form;
    withoutCount.erase("linesCount");
    EXPECT_THROW(BaseIndicator::decoded<EMAIndicator>(withoutCount), Json::exception);
    Json withoutValues = form;
    withoutValues.erase("propertyObject");
    EXPECT_THROW(BaseIndicator::decoded<EMAIndicator>(withoutValues), Json::exception);
}

// The storage of a pane: which pass draws which indicator, and its part in
// the pane's auto-scale.
class StorageCountingRenderer : public ChartIndicatorRenderer {
public:
    using ChartIndicatorRenderer::ChartIndicatorRenderer;
    int draws = 0;
    // The range to report from findMinMax; while it is empty, the renderer reports that it has
    // none.
    std::optional<std::pair<double, double>> range;
    void draw(QPainter&, ChartWindow*, ChartWindowContainerBase&,
              ChartRendererDrawingAdvancedParams*) override {
        ++draws;
    }
    // Returns false without touching min and max when no range is set, so the caller's values stay
    // as they were.
    bool findMinMax(double& min, double& max, std::map<double, double>&, std::map<double, double>&,
                    ChartWindow*) override {
        if (!range) {
            return false;
        }
        min = range->first;
        max = range->second;
        return true;
    }
};

TEST_F(IndicatorRecordsTest, TheStorageDrawsByPassAndScalesWithItsPane) {
    // The painter needs a device to draw on. The image is declared first so that it outlives the
    // painter, since locals are destroyed in reverse order.
    QImage image(50, 50, QImage::Format_ARGB32);
    QPainter painter(&image);
    ChartWindow pane;
    ChartWindowContainerBase container;
    const auto over = std::make_shared<test::FakeIndicator>();
    over->onTop = true;
    const auto under = std::make_shared<test::FakeIndicator>();
    under->onTop = false;

    // The pane and the container serve both rounds, while the storage and its renderers are made
    // anew, so the counts start from zero each time.
    for (const bool main : {true, false}) {
        SCOPED_TRACE(main);
        ChartIndicatorStorageRenderer storage(main);
        EXPECT_TRUE(storage.useInAutoScale()) << "never drawn";
        auto top = std::make_shared<StorageCountingRenderer>(over, 0);
        auto bottom = std::make_shared<StorageCountingRenderer>(under, 0);
        storage.indicators = {top, bottom};
        ChartRendererDrawingAdvancedParams untagged;
        ChartRendererDrawingAdvancedParams foreground;
        foreground.tag[ChartRendererDrawingAdvancedParamsEnum::currentDrawingType] =
            ChartToolRendererDrawingType::foreground;
        storage.draw(painter, &pane, container, &untagged);
        storage.draw(painter, &pane, container, &foreground);
        // Two passes are run, one untagged and one tagged as foreground. A main storage draws each
        // indicator in one of them, any other storage draws it in both.
        EXPECT_EQ(top->draws, main ? 1 : 2);
        EXPECT_EQ(bottom->draws, main ? 1 : 2);

        // useInAutoScale() takes no pane, so the storage has to know it from the draw calls above;
        // asked before any drawing, it answered true.
        pane.indicatorRendererSettings.useInAutoscale = false;
        EXPECT_FALSE(storage.useInAutoScale());
        // Put back because the same pane is used for the rest of this round and for the next one.
        pane.indicatorRendererSettings.useInAutoscale = true;

        std::map<double, double> room;
        double min = 0;
        double max = 0;
        top->range = std::make_pair(5.0, 9.0);
        bottom->range = std::make_pair(2.0, 7.0);
        // An invalid renderer is left out of the scale: without this line the minimum would be 2
        // from the second range, with it the result is 5 to 9.
        bottom->invalidState = true;
        EXPECT_TRUE(storage.findMinMax(min, max, room, room, &pane));
        EXPECT_EQ(min, 5.0);
        EXPECT_EQ(max, 9.0);
        storage.indicators.clear();
        // With no renderers the answer is still true, but the range is inverted, with min above
        // max. A caller has to merge it with other ranges rather than use it as a scale.
        EXPECT_TRUE(storage.findMinMax(min, max, room, room, &pane));
        EXPECT_EQ(min, std::numeric_limits<double>::max());
        EXPECT_EQ(max, -std::numeric_limits<double>::max());
    }
}

} // namespace
} // namespace quantelo
