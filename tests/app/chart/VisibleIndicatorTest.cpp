// What the chart's test snapshot says of its indicators, and the values an
// indicator's plate prints in the price pane's percent and log modes.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "FakeIndicator.h"
#include "IndicatorTestSupport.h"
#include "support/SymbolBuilder.h"

#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/ChartIndicatorStorageRenderer.h"
#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/PlateIndicator.h"
#include "chart/indicators/SMAIndicator.h"
#include "chart/indicators/VisibleIndicator.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "chart/view/Chart.h"
#include "foundation/locale/LanguageSwitch.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace quantelo {
namespace {

// Checks the text record of a chart's indicators from building to publishing, and the text a plate
// prints for one bar. VisibleIndicator::make turns a renderer's indicator into a short name and
// lists of printed values, and encode and decode carry that record through JSON. Drawing an
// indicator storage hands the records to the chart, provided it has bars and keeps a snapshot. The
// fixture's three-output fake feeds the record and storage tests, while the plate test runs a real
// moving average. Published lists are read after a draw or a grab; records and plate texts need no
// painting.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Lines = std::vector<std::vector<std::string>>;

// A chart stand-in that keeps a snapshot (or not) and records what the
// panes publish into it.
class SnapshotChart : public test::CountingIndicatorChart {
public:
    // Read at draw time through keepsSnapshot, so a test can switch it between two draws of the
    // same storage.
    bool keeps = true;
    // One entry per call, appended and not replaced, so the size tells how many draws published.
    std::vector<std::vector<VisibleIndicator>> published;
    bool keepsSnapshot() const override { return keeps; }
    void setVisibleIndicators(std::vector<VisibleIndicator> indicators) override {
        published.push_back(std::move(indicators));
    }
};

class VisibleIndicatorTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget exists, and the snapshot test builds
    // real charts.
    void SetUp() override { test::chartApplication(); }

    // A fake with one line on output 0, a filled area between outputs 2
    // (upper) and 1 (lower), and a line on an output it does not have.
    static std::shared_ptr<test::FakeIndicator> threeOutputs(const QString& name = QStringLiteral("FAKE")) {
        auto indicator = std::make_shared<test::FakeIndicator>(name);
        const Pen pen = Pen::make(QColor(0, 0, 255), 1.0, DashStyle::solid);
        indicator->indicatorLines.push_back(
            std::make_shared<IndicatorLine>(indicator, 0, std::nullopt, "L", pen));
        // Added between the two plain lines on purpose: the record must still list both lines
        // ahead of the area's edges.
        indicator->addInterLine(EInterLineType::simple, "A", 2, 1, pen, pen, QColor(0, 255, 0),
                                QColor(255, 0, 0));
        // Only outputs 0 to 2 have a series, so 7 points past the end and must give an empty list,
        // not a failure.
        indicator->indicatorLines.push_back(
            std::make_shared<IndicatorLine>(indicator, 7, std::nullopt, "M", pen));
        // The lengths 3, 1 and 2 all differ, so a mix-up of outputs shows at once. The NaN stands
        // for a bar without a value, and -2.254 has more decimals than the two the test prints.
        indicator->screenSeries = {std::make_shared<ArrayMath>(std::vector<double>{1.5, kNaN, -2.254}),
                                   std::make_shared<ArrayMath>(std::vector<double>{0.25}),
                                   std::make_shared<ArrayMath>(std::vector<double>{3, 4})};
        return indicator;
    }
};

TEST_F(VisibleIndicatorTest, LinesComeFirstThenEachAreasUpperAndLowerEdge) {
    const auto chart = std::make_shared<SnapshotChart>();
    const auto indicator = threeOutputs();
    // With tick rounding off, the indicator's own precision sets the decimals and no instrument is
    // needed: 1.5 prints as 1.50 and -2.254 as -2.25.
    indicator->roundToInstrumentTickSize = false;
    indicator->precision = 2;
    const ChartIndicatorRenderer renderer(indicator, chart, 0);
    const std::string nothing = localized("nothing");

    const VisibleIndicator shown = VisibleIndicator::make(renderer);
    EXPECT_EQ(shown.shortName, "FAKE");
    // In order: line L on output 0, line M on the missing output 7, then the area's upper edge
    // from output 2 and its lower edge from output 1.
    EXPECT_EQ(shown.lines, (Lines{{"1.50", nothing, "-2.25"}, {}, {"3.00", "4.00"}, {"0.25"}}))
        << "the line on a missing output lists no values";

    // Rounded to the instrument's ticks: prices of the chart's instrument,
    // empty texts while there is none (or no chart).
    indicator->roundToInstrumentTickSize = true;
    // The same renderer now gives other texts, since make reads the indicator and chart anew at
    // each call. Without an instrument even the NaN bar becomes an empty text, not the localized
    // word for nothing; the list lengths stay.
    EXPECT_EQ(VisibleIndicator::make(renderer).lines, (Lines{{"", "", ""}, {}, {"", ""}, {""}}));
    chart->instrument = test::SymbolBuilder().name("ACME").tickSize(0.25, 2).shared();
    EXPECT_EQ(VisibleIndicator::make(renderer).lines[0],
              (std::vector<std::string>{"1.50", nothing, "-2.25"}));
    EXPECT_EQ(VisibleIndicator::make(renderer).lines[3], (std::vector<std::string>{"0.25"}));
    const ChartIndicatorRenderer orphan(indicator, nullptr, 0);
    EXPECT_EQ(VisibleIndicator::make(orphan).lines[0], (std::vector<std::string>{"", "", ""}));
}

TEST_F(VisibleIndicatorTest, TheRecordRoundTripsAndNeedsBothKeysOfTheirKinds) {
    const VisibleIndicator record{"SMA(3)", {{"1.1", "1.2"}, {}}};
    // Comparing the dumped text also fixes the key order: shortName comes first, whereas a plain
    // nlohmann::json object would sort lines ahead of it.
    EXPECT_EQ(record.encode().dump(), R"j({"shortName":"SMA(3)","lines":[["1.1","1.2"],[]]})j");
    EXPECT_EQ(VisibleIndicator::decode(nlohmann::json::parse(record.encode().dump())), record);
    // In turn: no name, no lines, a number as the name, a text where a list of values belongs, and
    // a number where a printed value belongs.
    for (const char* bad : {R"({"lines":[]})", R"({"shortName":"A"})", R"({"shortName":1,"lines":[]})",
                            R"({"shortName":"A","lines":["x"]})", R"({"shortName":"A","lines":[[1]]})"}) {
        EXPECT_THROW(VisibleIndicator::decode(nlohmann::json::parse(bad)), nlohmann::json::exception) << bad;
    }
}

TEST_F(VisibleIndicatorTest, ADrawnStoragePublishesOnlyToAChartWithBarsAndASnapshot) {
    // The image is declared before the painter so that it outlives it; locals are destroyed in
    // reverse order, and a painter must end before its device goes.
    QImage image(20, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    ChartWindow pane;
    ChartWindowContainerBase container;
    const auto chart = std::make_shared<SnapshotChart>();
    ChartIndicatorStorageRenderer storage(chart, false);
    const auto first = threeOutputs(QStringLiteral("ONE"));
    const auto second = threeOutputs(QStringLiteral("TWO"));
    second->visibility = false;
    storage.indicators = {std::make_shared<ChartIndicatorRenderer>(first, chart, 1),
                          std::make_shared<ChartIndicatorRenderer>(second, chart, 1)};

    storage.draw(painter, &pane, container, nullptr);
    EXPECT_TRUE(chart->published.empty()) << "no bars yet";
    chart->series = std::make_shared<ChartCashItemSeries>(
        test::closesSeries({1, 2}), 0, 120'000, std::make_shared<ChartCashItemSeriesSettings>(), nullptr);
    chart->keeps = false;
    storage.draw(painter, &pane, container, nullptr);
    EXPECT_TRUE(chart->published.empty()) << "no snapshot";
    chart->keeps = true;
    storage.draw(painter, &pane, container, nullptr);
    // Exactly one entry proves that the two earlier draws published nothing and that one draw
    // hands over both indicators in a single list.
    ASSERT_EQ(chart->published.size(), 1U);
    ASSERT_EQ(chart->published[0].size(), 2U) << "hidden indicators are listed too";
    EXPECT_EQ(chart->published[0][0].shortName, "ONE");
    EXPECT_EQ(chart->published[0][1].shortName, "TWO");
}

TEST_F(VisibleIndicatorTest, TheChartsSnapshotListsTheIndicatorsOfThePaneDrawnLast) {
    ChartServices services;
    services.testMode = true;
    Chart tested(services);
    test::showBars(tested, 30);
    const auto inMain = std::make_shared<test::FakeIndicator>(QStringLiteral("MAIN"));
    const auto own = std::make_shared<test::FakeIndicator>(QStringLiteral("OWN"), true);
    ASSERT_TRUE(tested.addIndicator(inMain));
    ASSERT_TRUE(tested.addIndicator(own));
    // grab renders the widget at once, without a window on screen, so the panes have been drawn
    // when the list is read.
    tested.grab();
    // Both indicators were added, yet one is listed: the last pane's list replaces the earlier one
    // and is not joined to it.
    ASSERT_EQ(tested.visibleIndicators().size(), 1U);
    EXPECT_EQ(tested.visibleIndicators()[0].shortName, "OWN");
    // Both sides are parsed, so key order and spacing in the description do not matter here.
    EXPECT_EQ(nlohmann::json::parse(tested.accessibleDescription().toStdString())["visibleIndicators"],
              nlohmann::json::parse(R"([{"shortName":"OWN","lines":[]}])"))
        << tested.accessibleDescription().toStdString();

    // A chart built without the test-mode services keeps no list, even after a draw with an
    // indicator on it.
    Chart plain;
    test::showBars(plain, 30);
    ASSERT_TRUE(plain.addIndicator(std::make_shared<test::FakeIndicator>()));
    plain.grab();
    EXPECT_TRUE(plain.visibleIndicators().empty());
}

TEST_F(VisibleIndicatorTest, APlateInThePercentPricePaneShowsPerCentOfTheBasis) {
    const auto item = test::closesSeries({100, 110, 125.5});
    const auto sma = BaseIndicator::make<SMAIndicator>();
    // An average over one bar is that bar's close, so the expected texts follow directly from 100,
    // 110 and 125.5.
    sma->period = 1;
    sma->roundToInstrumentTickSize = false;
    sma->precision = 3;
    test::attach(*sma, item);
    ChartCashItemSeriesSettings settings;
    settings.relativeDataConverter.basisValue = 100;
    // The log basis is set as well, so the log row shows that the plate leaves it unused and
    // prints the plain price.
    settings.logDataConverter.basisValue = 100;

    struct Row {
        const char* label;
        ChartCashItemSeriesDataType type;
        int pane;
        std::int64_t bar;
        QString text;
    };
    // Against the basis of 100, a close of 110 gives (110 - 100) / 100, or 10.00%, and 125.5 gives
    // 25.50%. Percent texts have two decimals although the indicator's precision is 3. Bar 5 lies
    // past the three bars and prints dashes. Percent applies in pane 0 only; pane 1 keeps 110.000.
    const Row rows[] = {
        {"percent, price pane", ChartCashItemSeriesDataType::relative, 0, 1, QStringLiteral("10.00%")},
        {"percent, last bar", ChartCashItemSeriesDataType::relative, 0, 2, QStringLiteral("25.50%")},
        {"percent, no value", ChartCashItemSeriesDataType::relative, 0, 5, QStringLiteral("---")},
        {"percent, own pane", ChartCashItemSeriesDataType::relative, 1, 1, QStringLiteral("110.000")},
        {"log scale reads prices", ChartCashItemSeriesDataType::log, 0, 1, QStringLiteral("110.000")},
        {"absolute", ChartCashItemSeriesDataType::absolute, 0, 2, QStringLiteral("125.500")},
    };
    for (const Row& row : rows) {
        settings.dataType = row.type;
        // The pane is fixed when a renderer is built, so every row needs its own, while the data
        // type is simply changed on the shared settings.
        const auto renderer = std::make_shared<ChartIndicatorRenderer>(sma, row.pane);
        const PlateIndicator plate(renderer, sma);
        EXPECT_EQ(plate.valueText(row.bar, 0, &settings), row.text) << row.label;
        // Without settings there is no percent mode to apply, so even the percent rows must match
        // the indicator's own text.
        EXPECT_EQ(plate.valueText(row.bar, 0, nullptr), sma->valueText(row.bar, 0, nullptr)) << row.label;
    }
}

} // namespace
} // namespace quantelo
