// The elements an indicator draws: lines, markers, level bands and filled
// areas — their stored forms, settings groups and change handlers.
#include "ChartTestApplication.h"
#include "IndicatorTestSupport.h"

#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorMarker.h"
#include "chart/indicators/IndicatorRange.h"
#include "chart/indicators/SMAIndicator.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "theme/ColorTheme.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::findProperty;
using test::keysOf;
using Json = nlohmann::ordered_json;

// Elements are built directly or decoded from JSON, mostly without an owning indicator, and edited
// through the property groups they hand out. An edit made through a property is then checked on
// the element itself, which shows that the group's handlers write back.
class IndicatorElementsTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
    void TearDown() override {
        // The theme reader is installed globally, so a test that switched to dark would otherwise
        // pass that theme on to the tests after it.
        installColorThemeReader([] { return ColorTheme::light; });
    }

    static Pen pen(QColor colour) { return Pen::make(colour, 1.0, DashStyle::solid); }
};

TEST_F(IndicatorElementsTest, LineFormsKeepOnlyWhatTheyCarry) {
    struct Row {
        const char* form;
        std::int64_t index;
        std::optional<std::int64_t> side;
        bool histogram;
        double zero;
        const char* written;
    };
    const std::vector<Row> rows{
        {R"({"name":"L"})", 0, std::nullopt, false, 0,
         R"({"dataSourceIndex":0,"isHistogram":false,"zeroLine":0.0,"name":"L"})"},
        {R"({"dataSourceIndex":2,"isHistogram":true,"zeroLine":1.5,"name":"H"})", 2, std::nullopt, true, 1.5,
         R"({"dataSourceIndex":2,"isHistogram":true,"zeroLine":1.5,"name":"H"})"},
        {R"({"dataSourceIndex":0,"sideSourceIndex":1,"name":"V"})", 0, 1, false, 0,
         R"({"dataSourceIndex":0,"sideSourceIndex":1,"isHistogram":false,"zeroLine":0.0,"name":"V"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.form);
        const auto line = IndicatorLine::fromJson(Json::parse(row.form));
        EXPECT_EQ(line->dataSourceIndex, row.index);
        EXPECT_EQ(line->sideSourceIndex, row.side);
        EXPECT_EQ(line->isHistogram, row.histogram);
        EXPECT_EQ(line->zeroLine, row.zero);
        // A decoded line has no owner yet; the weak link stays empty until something sets it.
        EXPECT_TRUE(line->indicator.expired());
        // Comparing the dumped text also pins the order of the keys, which ordered_json keeps as
        // inserted.
        EXPECT_EQ(line->toJson().dump(), row.written);
    }
    // The name is the one required key: leaving it out throws even when the index is present, and
    // so does a name that is not a string.
    EXPECT_THROW(IndicatorLine::fromJson(Json::parse(R"({"dataSourceIndex":1})")), Json::exception);
    EXPECT_THROW(IndicatorLine::fromJson(Json::parse(R"({"name":3})")), Json::exception);
}

// The group's key comes from the data source index and not from the name. Lines "One" and "Two"
// both draw series 2, so both get "line_property_2" and the same storage key, while the label
// still shows the line's own name.
TEST_F(IndicatorElementsTest, LineGroupsAreKeyedByTheirSeriesAndBoundTheShift) {
    auto a = std::make_shared<IndicatorLine>(nullptr, 2, std::nullopt, "One", pen(Qt::red));
    auto b = std::make_shared<IndicatorLine>(nullptr, 2, std::nullopt, "Two", pen(Qt::blue));
    const DynPropertyList groupA = a->getProperties();
    const DynPropertyList groupB = b->getProperties();
    ASSERT_EQ(groupA.size(), 1U);
    EXPECT_EQ(groupA[0]->key, "line_property_2");
    EXPECT_EQ(groupB[0]->key, groupA[0]->key);
    EXPECT_EQ(groupA[0]->storageKey(), groupB[0]->storageKey());
    EXPECT_EQ(groupA[0]->label(), "One");

    const auto shift =
        std::dynamic_pointer_cast<IntDynProperty>(findProperty(groupA, "property.indicator.timeShift"));
    ASSERT_TRUE(shift);
    // Both limits are inclusive. The order matters too: 1000 is accepted last, so it is the value
    // the refused edits below must leave in place.
    for (const std::int64_t accepted : {-1000, 1000}) {
        EXPECT_TRUE(shift->setValue(accepted));
        EXPECT_EQ(a->timeShift, accepted);
    }
    // One step past either limit is refused outright, not clamped, and the stored shift stays as
    // it was.
    for (const std::int64_t refused : {-1001, 1001}) {
        EXPECT_FALSE(shift->setValue(refused));
        EXPECT_EQ(a->timeShift, 1000);
    }

    a->hours1 = 9;
    a->minutes1 = 30;
    a->hours2 = 17;
    a->minutes2 = 0;
    // Turns the hour and minute fields into milliseconds since midnight: 9:30 is 9 * 3,600,000 +
    // 30 * 60,000 = 34,200,000, and 17:00 is 17 * 3,600,000 = 61,200,000. The fields have to be
    // set first, since the call derives the times from them.
    a->updateTimeRange();
    EXPECT_EQ(a->lineStartTime, 34'200'000);
    EXPECT_EQ(a->lineEndTime, 61'200'000);
}

TEST_F(IndicatorElementsTest, MarkersAndBandsStoreTheirValuesAsPlainDecimals) {
    const IndicatorMarker marker(nullptr, Decimal::fromString("0.5"), "Zero", pen(Qt::white), 0);
    // The value is written as a JSON string, so 0.5 comes back as the same decimal without passing
    // through a binary double.
    EXPECT_EQ(marker.toJson().dump(), R"({"value":"0.5","name":"Zero"})");
    EXPECT_EQ(IndicatorMarker::fromJson(marker.toJson())->value, Decimal::fromString("0.5"));
    EXPECT_THROW(IndicatorMarker::fromJson(Json::parse(R"({"value":"1"})")), Json::exception);

    struct Row {
        const char* upper;
        const char* lower;
    };
    // The last row has its upper value below its lower one. The pair is expected back unchanged,
    // so neither the constructor nor decoding may sort or reject it.
    for (const Row& row : {Row{"70", "30"}, Row{"100", "-100"}, Row{"20", "80"}}) {
        SCOPED_TRACE(row.upper);
        auto band = std::make_shared<IndicatorRange>(nullptr, Decimal::fromString(row.upper),
                                                     Decimal::fromString(row.lower), "Band", pen(Qt::red),
                                                     pen(Qt::green), QColor(Qt::gray), 0);
        const Json form = band->toJson();
        EXPECT_EQ(form.dump(), std::string(R"({"name":"Band","upperValue":")") + row.upper +
                                   R"(","lowerValue":")" + row.lower + R"("})");
        const auto back = IndicatorRange::fromJson(form);
        EXPECT_EQ(back->upperValue, Decimal::fromString(row.upper));
        EXPECT_EQ(back->lowerValue, Decimal::fromString(row.lower));
        const DynPropertyList group = band->getProperties();
        EXPECT_EQ(group[0]->key, "range_property_0");
        // The list is compared in order, since this is the order of the settings in the group:
        // each edge's line style comes directly before that edge's value.
        EXPECT_EQ(
            keysOf(*group[0]->children()),
            (std::vector<std::string>{"property.indicator.visible", "property.indicator.upperLineStyle",
                                      "property.indicator.band.value1", "property.indicator.lowerLineStyle",
                                      "property.indicator.band.value2", "property.indicator.background",
                                      "property.indicator.showLineMarker"}));
        const auto upper = std::dynamic_pointer_cast<DecimalNumberDynProperty>(
            findProperty(group, "property.indicator.band.value1"));
        EXPECT_EQ(upper->value(), Decimal::fromString(row.upper));
    }
    // Wrong type and wrong text end differently. A bare number 70 where a string is expected
    // throws, while the string "x" decodes without an exception and leaves NaN, so code that reads
    // a decoded band can meet NaN.
    EXPECT_THROW(IndicatorRange::fromJson(Json::parse(R"({"name":"B","upperValue":70,"lowerValue":"30"})")),
                 Json::exception);
    EXPECT_TRUE(IndicatorRange::fromJson(Json::parse(R"({"name":"B","upperValue":"x","lowerValue":"30"})"))
                    ->upperValue.isNaN());
}

TEST_F(IndicatorElementsTest, AreaFormsAndGroupsFollowTheirType) {
    struct Row {
        int raw;
        EInterLineType type;
    };
    // Stored 0 means cloud and 1 means simple; the unknown 7 falls back to simple instead of
    // failing.
    for (const Row& row :
         {Row{0, EInterLineType::cloud}, Row{1, EInterLineType::simple}, Row{7, EInterLineType::simple}}) {
        const auto area = IndicatorInterLine::fromJson(
            Json::parse(R"({"dataSourceLowerIndex":2,"dataSourceUpperIndex":0,"name":"A","type":)" +
                        std::to_string(row.raw) + "}"));
        EXPECT_EQ(area->type, row.type) << row.raw;
        EXPECT_EQ(area->dataSourceLowerIndex, 2);
        EXPECT_EQ(area->dataSourceUpperIndex, 0);
    }
    EXPECT_THROW(IndicatorInterLine::fromJson(
                     Json::parse(R"({"dataSourceLowerIndex":2,"dataSourceUpperIndex":0,"type":1})")),
                 Json::exception);

    // Under the dark theme an edited colour must resolve to its dark member. The colour below has
    // different light and dark members, yellow and (10, 20, 30), so the result shows which one was
    // taken.
    installColorThemeReader([] { return ColorTheme::dark; });
    KXColor edited{QColor(Qt::yellow)};
    edited.dark = QColor(10, 20, 30);
    const auto simple =
        std::make_shared<IndicatorInterLine>(EInterLineType::simple, nullptr, 0, 2, "S", pen(Qt::red),
                                             pen(Qt::red), QColor(Qt::blue), QColor(Qt::blue));
    const DynPropertyList simpleGroup = simple->getProperties();
    // The area spans series 0 and 2, and the key takes the second index passed to the constructor.
    EXPECT_EQ(simpleGroup[0]->key, "line_property_2");
    EXPECT_EQ(
        keysOf(*simpleGroup[0]->children()),
        (std::vector<std::string>{"property.indicator.visible", "property.indicator.upperLineStyle",
                                  "property.indicator.lowerLineStyle", "property.indicator.background",
                                  "property.indicator.timeShift", "property.indicator.showLineMarker"}));
    // A simple area offers one background setting, and editing it has to fill both stored
    // backgrounds. If just one were written, the two parts of the area would end up in different
    // colours.
    std::dynamic_pointer_cast<ColorDynProperty>(findProperty(simpleGroup, "property.indicator.background"))
        ->setValue(edited);
    EXPECT_EQ(simple->background1, QColor(10, 20, 30));
    EXPECT_EQ(simple->background2, QColor(10, 20, 30));

    const auto cloud =
        std::make_shared<IndicatorInterLine>(EInterLineType::cloud, nullptr, 0, 1, "C", pen(Qt::red),
                                             pen(Qt::red), QColor(Qt::blue), QColor(Qt::green));
    const DynPropertyList cloudGroup = cloud->getProperties();
    EXPECT_EQ(keysOf(*cloudGroup[0]->children()),
              (std::vector<std::string>{"property.indicator.visible", "property.indicator.upperLineStyle",
                                        "property.indicator.lowerLineStyle", "property.indicator.background1",
                                        "property.indicator.background2", "property.indicator.timeShift",
                                        "property.indicator.showLineMarker"}));
    // A cloud has a setting for each background, so editing the first must leave the second at its
    // original green.
    std::dynamic_pointer_cast<ColorDynProperty>(findProperty(cloudGroup, "property.indicator.background1"))
        ->setValue(edited);
    EXPECT_EQ(cloud->background1, QColor(10, 20, 30));
    EXPECT_EQ(cloud->background2, QColor(Qt::green));

    // A band takes the light member under the light theme.
    installColorThemeReader([] { return ColorTheme::light; });
    const auto band = std::make_shared<IndicatorRange>(nullptr, Decimal(70), Decimal(30), "B", pen(Qt::red),
                                                       pen(Qt::red), QColor(Qt::blue), 0);
    std::dynamic_pointer_cast<ColorDynProperty>(
        findProperty(band->getProperties(), "property.indicator.background"))
        ->setValue(edited);
    EXPECT_EQ(band->background, QColor(Qt::yellow));
}

TEST_F(IndicatorElementsTest, EditsRefreshTheOwnersChartOnlyAndNothingAfterRelease) {
    // The line comes from a real indicator, so it has an owner, and through the owner its handlers
    // can reach a chart once one is set.
    const auto indicator = BaseIndicator::make<SMAIndicator>();
    const auto line = indicator->indicatorLines[0];
    const DynPropertyList group = line->getProperties();
    const auto visible =
        std::dynamic_pointer_cast<BoolDynProperty>(findProperty(group, "property.indicator.visible"));
    const auto style =
        std::dynamic_pointer_cast<LineStyleDynProperty>(findProperty(group, "property.indicator.lineStyle"));

    // Not on a chart: stored, nothing refreshed.
    style->setPen(pen(Qt::magenta));
    // The edit lands in the line although the owner has no chart, so handlers have to cope with an
    // absent chart.
    EXPECT_EQ(line->pen.color, QColor(Qt::magenta));

    auto chart = std::make_shared<test::CountingIndicatorChart>();
    indicator->chart = chart;
    visible->setValue(false);
    EXPECT_FALSE(line->visible);
    // A lower bound is enough here: one edit may refresh more than once, but it must refresh.
    EXPECT_GE(chart->refreshes, 1);

    // A band's handler after the band is gone.
    auto band = std::make_shared<IndicatorRange>(indicator, Decimal(70), Decimal(30), "B", pen(Qt::red),
                                                 pen(Qt::red), QColor(Qt::blue), 0);
    // The group is taken while the band exists and then outlives it. Its handlers must not keep
    // the band alive, nor touch it once it is gone.
    const DynPropertyList bandGroup = band->getProperties();
    band.reset();
    // Earlier edits have already raised the counter, so the check below compares with this value
    // and not with zero.
    const int before = chart->refreshes;
    std::dynamic_pointer_cast<BoolDynProperty>(findProperty(bandGroup, "property.indicator.visible"))
        ->setValue(false);
    std::dynamic_pointer_cast<DecimalNumberDynProperty>(
        findProperty(bandGroup, "property.indicator.band.value1"))
        ->setValue(Decimal(5));
    // Neither the switch nor the number edit may reach the chart, even though the indicator and
    // its chart are both still alive. With the band gone there is nothing left to redraw.
    EXPECT_EQ(chart->refreshes, before);
}

} // namespace
} // namespace quantelo
