// MACD, the slow stochastic, Aroon, ADX, ATR, standard deviation, MFI, OBV
// and PVI on charts: their members, values against the formulas, settings
// and stored records.
#include "ChartTestApplication.h"
#include "IndicatorTestSupport.h"

#include "chart/indicators/ADXIndicator.h"
#include "chart/indicators/ATRIndicator.h"
#include "chart/indicators/AroonIndicator.h"
#include "chart/indicators/IndicatorEncoder.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorRange.h"
#include "chart/indicators/IndicatorsBox.h"
#include "chart/indicators/MACDIndicator.h"
#include "chart/indicators/MFIIndicator.h"
#include "chart/indicators/OBVIndicator.h"
#include "chart/indicators/PVIIndicator.h"
#include "chart/indicators/SDIndicator.h"
#include "chart/indicators/SlowStochasticIndicator.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "support/IndicatorReferences.h"
#include "theme/Colors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace quantelo {
namespace {

using test::attach;
using test::calculatorsOf;
using test::findProperty;
using test::keysOf;
using Json = nlohmann::ordered_json;
namespace ref = test::reference;

QColor paneColour(ColorEntry entry) { return Colors::shared().color(entry); }

// The indicator goes out as JSON text and is parsed back, so a setting counts as kept only if it
// survives as text. The cast gives null when the record restores another type, which the callers
// that hold the result check first.
template <class T>
std::shared_ptr<T> paneRoundTrip(const std::shared_ptr<T>& indicator) {
    IndicatorEncoder record;
    record.indicator = indicator;
    return std::dynamic_pointer_cast<T>(
        IndicatorEncoder::fromJson(Json::parse(record.toJson().dump())).indicator);
}

// Asks the indicator for its property list again on each call and gives null when the key is
// absent or its row is of another property kind. A test can therefore set a row and drop it in one
// statement, since what it checks afterwards is the indicator or its calculator.
template <class Property>
std::shared_ptr<Property> paneRow(BaseIndicator& indicator, const std::string& key) {
    return std::dynamic_pointer_cast<Property>(findProperty(indicator.getProperties(), key));
}

class PaneIndicatorsTest : public ::testing::Test {
protected:
    // Runs before each test, so the application exists before any indicator is made or any text is
    // localized.
    void SetUp() override { test::chartApplication(); }
};

// One table row drives each member through the same steps: check the defaults as made, attach to a
// series and check the full name, tune the parameters, attach again, then compare each line with
// the reference formula bar by bar. The order matters, because the names and defaults are checked
// before `tune` changes them.
TEST_F(PaneIndicatorsTest, EachMemberHasItsTableAndTheFormulasValues) {
    struct Line {
        std::string name;
        // This number serves twice: it must equal the line's dataSourceIndex, and it picks the
        // series in the reference's outputs that the line is compared with.
        std::int64_t output;
        ColorEntry colour;
        double width;
        bool histogram;
    };
    // The two values are expected as the indicator stores them, and upper need not be the larger
    // one: the slow stochastic has 20 as upper and 80 as lower, while the MFI has 80 and 20.
    struct Band {
        double upper;
        double lower;
        ColorEntry colour;
        ColorEntry background;
    };
    struct Row {
        std::function<std::shared_ptr<BaseIndicator>()> make;
        std::string type;
        EIndicatorType group;
        // The short name before any series is attached, without parameters even where the member
        // has them, for example "SSO".
        QString bareName;
        // The short name after the first attach, with the default parameters, for example
        // "SSO(10,3,3)". OBV has the same name in both states.
        QString builtName;
        std::int64_t period;
        // The lower bound on the indicator itself, not a promise about the default: OBV starts
        // with period 1 and a minimum of 2, and shows no period row.
        std::int64_t minimum;
        // Tells whether the property list must hold a period row, under either of the two keys the
        // test counts.
        bool showPeriod;
        std::int64_t precision;
        bool round;
        std::vector<Line> lines;
        std::optional<Band> band;
        std::vector<std::string> ownKeys; // after the lines' and band's groups
        // Smaller parameters for the fixture, and the reference there.
        std::function<void(BaseIndicator&)> tune;
        // Must be called with the same parameters that `tune` leaves on the indicator, or the
        // comparison fails for reasons unrelated to the calculator. Its outputs are indexed by
        // Line::output.
        std::function<ref::Outputs(const ref::LibraryBars&)> reference;
    };
    using enum ColorEntry;
    // For the members whose default parameters are also the ones given to their reference, so the
    // second attach repeats the first one's settings.
    const auto keep = [](BaseIndicator&) {};
    const std::vector<Row> rows{
        {[] { return BaseIndicator::make<MACDIndicator>(); },
         "MACDIndicator",
         EIndicatorType::oscilators,
         "MACD",
         "MACD(12,26,9)",
         1,
         1,
         false,
         5,
         true,
         {{"Histogram", 0, chart_indicator_line_color_4, 2.0, true},
          {"MACD line", 1, chart_indicator_line_color_1, 1.0, false},
          {"Signal line", 2, chart_indicator_line_color_2, 1.0, false}},
         std::nullopt,
         {"property.HistoryType", "property.indicator.macd.fastEMAPeriod",
          "property.indicator.macd.slowEMAPeriod", "property.indicator.macd.signalEMAPeriod"},
         [](BaseIndicator& indicator) {
             // These values have to agree with the reference call in the same row, which takes
             // them in another order: refMACD(b.close, 4, 3, 6) is signal 4, fast 3, slow 6. They
             // are written to the fields directly, so the second attach has to hand them to the
             // calculator.
             auto& macd = dynamic_cast<MACDIndicator&>(indicator);
             macd.fastPeriod = Decimal(3);
             macd.slowPeriod = Decimal(6);
             macd.signalPeriod = Decimal(4);
         },
         [](const ref::LibraryBars& b) { return ref::refMACD(b.close, 4, 3, 6); }},
        {[] { return BaseIndicator::make<SlowStochasticIndicator>(); },
         "SlowStochasticIndicator",
         EIndicatorType::oscilators,
         "SSO",
         "SSO(10,3,3)",
         10,
         1,
         true,
         5,
         false,
         {{"%K line", 1, chart_indicator_line_color_6, 1.0, false},
          {"%D line", 2, chart_indicator_line_color_1, 1.0, false}},
         Band{20, 80, chart_indicator_line_color_4, chart_indicator_background_4},
         {"property.indicator.kPeriod", "property.indicator.dPeriod"},
         keep,
         [](const ref::LibraryBars& b) { return ref::refStochastic(b, 10, 3, 3); }},
        {[] { return BaseIndicator::make<AroonIndicator>(); },
         "AroonIndicator",
         EIndicatorType::oscilators,
         "AROON",
         "AROON(14)",
         14,
         2,
         true,
         5,
         false,
         {{"Line1", 1, chart_indicator_line_color_1, 1.0, false},
          {"Line2", 0, chart_indicator_line_color_2, 1.0, false}},
         std::nullopt,
         {},
         keep,
         [](const ref::LibraryBars& b) { return ref::refAroon(b, 14); }},
        {[] { return BaseIndicator::make<ADXIndicator>(); },
         "ADXIndicator",
         EIndicatorType::trend,
         "ADX",
         "ADX(14)",
         14,
         1,
         true,
         5,
         false,
         {{"ADX Line", 8, chart_indicator_line_color_6, 1.0, false},
          {"+DI Line", 6, chart_indicator_line_color_2, 1.0, false},
          {"-DI Line", 7, chart_indicator_line_color_3, 1.0, false}},
         std::nullopt,
         {},
         keep,
         [](const ref::LibraryBars& b) { return ref::refADX(b, 14); }},
        {[] { return BaseIndicator::make<ATRIndicator>(); },
         "ATRIndicator",
         EIndicatorType::volatility,
         "ATR",
         "ATR(13)",
         13,
         2,
         true,
         5,
         true,
         {{"Line", 1, chart_indicator_line_color_4, 1.0, false}},
         std::nullopt,
         {"property.indicator.movingAverageType"},
         keep,
         [](const ref::LibraryBars& b) { return ref::refATR(b, 13); }},
        {[] { return BaseIndicator::make<SDIndicator>(); },
         "SDIndicator",
         EIndicatorType::volatility,
         "SD",
         "SD(20)",
         20,
         2,
         true,
         5,
         true,
         {{"Line", 0, chart_indicator_line_color_6, 1.0, false}},
         std::nullopt,
         {"property.HistoryType", "property.indicator.movingAverageType"},
         keep,
         [](const ref::LibraryBars& b) { return ref::Outputs{ref::refSD(b.close, 20)}; }},
        {[] { return BaseIndicator::make<MFIIndicator>(); },
         "MFIIndicator",
         EIndicatorType::volume,
         "MFI",
         "MFI(14)",
         14,
         1,
         true,
         5,
         false,
         {{"Line", 1, chart_indicator_line_color_8, 1.0, false}},
         Band{80, 20, chart_indicator_line_color_3, chart_indicator_background_3},
         {},
         keep,
         [](const ref::LibraryBars& b) { return ref::refMFI(b, 14); }},
        {[] { return BaseIndicator::make<OBVIndicator>(); },
         "OBVIndicator",
         EIndicatorType::volume,
         "OBV",
         "OBV",
         1,
         2,
         false,
         2,
         false,
         {{"Line", 0, chart_indicator_line_color_7, 1.0, false}},
         std::nullopt,
         {},
         keep,
         [](const ref::LibraryBars& b) { return ref::refOBV(b); }},
        {[] { return BaseIndicator::make<PVIIndicator>(); },
         "PVIIndicator",
         EIndicatorType::volume,
         "PVI",
         "PVI(255)",
         255,
         2,
         true,
         5,
         false,
         {{"Line", 0, chart_indicator_line_color_5, 1.0, false},
          {"Line", 1, chart_indicator_line_color_6, 1.0, false}},
         std::nullopt,
         {"property.HistoryType", "indicators.startIndex"},
         [](BaseIndicator& indicator) {
             // Period 5 and start index 100 are repeated in refPVI(b, 5, 100), so a change here
             // needs the same change there. The default name PVI(255) has already been checked by
             // the time this runs.
             indicator.period = 5;
             dynamic_cast<PVIIndicator&>(indicator).startIndex = 100;
         },
         [](const ref::LibraryBars& b) { return ref::refPVI(b, 5, 100); }},
    };
    // Bars without a zero close, so the PVI's changes stay finite.
    ref::LibraryBars bars = ref::libraryFixture();
    // The copy is changed once before the loop, and both the series and the references are built
    // from it, so the two sides see the same prices.
    bars.close[20] = bars.open[20];
    for (const Row& row : rows) {
        // The checks below are shared by all rows, so the type name in the trace is what tells
        // which member failed.
        SCOPED_TRACE(row.type);
        const auto indicator = row.make();
        EXPECT_EQ(indicator->typeName(), row.type);
        EXPECT_EQ(indicator->group(), row.group);
        // The box keeps its own assignment of keys to groups, and it must agree with the group
        // that the member reports.
        EXPECT_EQ(IndicatorsBox::groupOfKey(indicator->nameKey()), row.group);
        EXPECT_TRUE(IndicatorsBox::canCreate(indicator->nameKey()));
        // The description has to resolve to a text that differs from its key.
        EXPECT_NE(localized(indicator->descriptionKey()), indicator->descriptionKey());
        EXPECT_TRUE(indicator->separatedWindow);
        EXPECT_TRUE(indicator->onTop);
        EXPECT_EQ(indicator->period, row.period);
        EXPECT_EQ(indicator->periodMinValue, row.minimum);
        EXPECT_EQ(indicator->periodMaxValue, 1000);
        EXPECT_EQ(indicator->showPeriodProperty, row.showPeriod);
        EXPECT_EQ(indicator->precision, row.precision);
        EXPECT_EQ(indicator->roundToInstrumentTickSize, row.round);
        // No series has been attached yet, so the name must come without parameters.
        EXPECT_EQ(indicator->shortName(), row.bareName);
        // Fatal on a mismatch, because the loop below indexes both lists with the same counter.
        ASSERT_EQ(indicator->indicatorLines.size(), row.lines.size());
        for (std::size_t i = 0; i < row.lines.size(); ++i) {
            const IndicatorLine& line = *indicator->indicatorLines[i];
            EXPECT_EQ(line.name, row.lines[i].name) << i;
            EXPECT_EQ(line.dataSourceIndex, row.lines[i].output) << i;
            EXPECT_EQ(line.pen.color, paneColour(row.lines[i].colour)) << i;
            EXPECT_EQ(line.pen.lineWidth, row.lines[i].width) << i;
            EXPECT_EQ(line.isHistogram, row.lines[i].histogram) << i;
            EXPECT_FALSE(line.sideSourceIndex) << i;
        }
        // At most one band is expected. The check is fatal because the block below reads element
        // 0.
        ASSERT_EQ(indicator->indicatorRanges.size(), row.band ? 1U : 0U);
        if (row.band) {
            const IndicatorRange& band = *indicator->indicatorRanges[0];
            EXPECT_EQ(band.upperValue, Decimal::fromDouble(row.band->upper));
            EXPECT_EQ(band.lowerValue, Decimal::fromDouble(row.band->lower));
            EXPECT_EQ(band.upperPen.color, paneColour(row.band->colour));
            EXPECT_EQ(band.background, paneColour(row.band->background));
        }
        EXPECT_TRUE(indicator->indicatorMarkers.empty());
        const std::vector<std::string> keys = keysOf(indicator->getProperties());
        // Guards the next step: with fewer keys than expected, stepping back from the end would
        // leave the vector.
        ASSERT_GE(keys.size(), row.ownKeys.size());
        // Only the tail of the list is compared. For SD, with two keys of its own, the last two
        // entries must be the price type and the moving average type, in that order; the groups
        // before them are free to change.
        EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<std::ptrdiff_t>(row.ownKeys.size()),
                                           keys.end()),
                  row.ownKeys);
        // The period row may stand under either key, as the slow stochastic uses the second one.
        // The sum must be 1 where the row is shown and 0 for MACD and OBV, so a member offering
        // both keys fails as well.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "property.indicator.period") +
                      std::count(keys.begin(), keys.end(), "property.indicator.periodOfIndicator"),
                  row.showPeriod ? 1 : 0);

        // A new series for each member, so the calculator count below is not raised by the members
        // before it.
        const auto item = ref::librarySeries(bars);
        attach(*indicator, item);
        EXPECT_EQ(indicator->shortName(), row.builtName);
        // Comes after the name check, which expects the defaults, and before the second attach,
        // which brings the new parameters to the calculator.
        row.tune(*indicator);
        attach(*indicator, item);
        // Attached twice but counted once: the second attach must not leave an additional
        // calculator on the series.
        EXPECT_EQ(calculatorsOf(item), 1U);
        const ref::Outputs expected = row.reference(bars);
        int compared = 0;
        for (std::size_t line = 0; line < row.lines.size(); ++line) {
            const ref::Values& values = expected[static_cast<std::size_t>(row.lines[line].output)];
            for (std::size_t bar = 0; bar < values.size(); ++bar) {
                const std::optional<double> value =
                    indicator->lineValue(static_cast<std::int64_t>(bar), static_cast<int>(line));
                // Where the formula has no finite result, the line must have no value at all. The
                // check looks at the optional being empty, so a printed 0 would fail.
                if (!std::isfinite(values[bar])) {
                    EXPECT_FALSE(value) << "line " << line << " bar " << bar;
                    continue;
                }
                ASSERT_TRUE(value) << "line " << line << " bar " << bar;
                // The tolerance is absolute up to a magnitude of 1 and relative above it: a
                // reference of 250000 allows a difference of 0.00025, one of 0.5 allows 1e-9.
                EXPECT_NEAR(*value, values[bar], 1e-9 * std::max(1.0, std::fabs(values[bar])))
                    << "line " << line << " bar " << bar;
                ++compared;
            }
        }
        // Requires more than ten compared values per line on average, so for ADX with three lines
        // more than 30. Without it, a reference with hardly any finite values would let the loop
        // pass while proving nothing.
        EXPECT_GT(compared, 10 * static_cast<int>(row.lines.size()));
    }
}

TEST_F(PaneIndicatorsTest, SettingsStoreTheirValueIgnoreUnknownOnesAndReachTheCalculator) {
    // All the indicators of this test attach to this one series.
    const auto item = ref::librarySeries(ref::libraryFixture());

    // Pop-ups: a value past the last case changes nothing.
    const auto sd = BaseIndicator::make<SDIndicator>();
    // The closure is called directly, which hands the number to the indicator without going
    // through the row's setValue. Both fields must then still hold their defaults, close and
    // simple.
    paneRow<IntPopUpDynProperty>(*sd, "property.HistoryType")->closure(7);
    paneRow<IntPopUpDynProperty>(*sd, "property.indicator.movingAverageType")->closure(4);
    EXPECT_EQ(sd->priceType, EPriceType::close);
    EXPECT_EQ(sd->movingAverageType, EMovingAverageType::simple);
    // Before any calculator a change only stores; the calculator made later
    // takes it.
    paneRow<IntPopUpDynProperty>(*sd, "property.HistoryType")->setValue(static_cast<int>(EPriceType::high));
    paneRow<IntPopUpDynProperty>(*sd, "property.indicator.movingAverageType")
        ->setValue(static_cast<int>(EMovingAverageType::exponential));
    // Shows that storing the two settings did not create a calculator, so what is read after the
    // attach can only have come from the stored fields.
    EXPECT_FALSE(sd->dataSource);
    attach(*sd, item);
    const auto sdCalculator = std::dynamic_pointer_cast<IndSDDataSource>(sd->dataSource);
    ASSERT_TRUE(sdCalculator);
    EXPECT_EQ(sdCalculator->priceType(), EPriceType::high);
    EXPECT_EQ(sdCalculator->movingAverageType(), EMovingAverageType::exponential);

    const auto atr = BaseIndicator::make<ATRIndicator>();
    attach(*atr, item);
    // The same unknown value as for SD, this time with a calculator already attached.
    paneRow<IntPopUpDynProperty>(*atr, "property.indicator.movingAverageType")->closure(4);
    EXPECT_EQ(atr->movingAverageType, EMovingAverageType::simple);
    paneRow<IntPopUpDynProperty>(*atr, "property.indicator.movingAverageType")
        ->setValue(static_cast<int>(EMovingAverageType::linearWeighted));
    // An empty task is passed through the item between the change and the reading of the
    // calculator. The same step stands before the other reads that follow a change on an attached
    // indicator.
    item->perform([] {});
    EXPECT_EQ(std::static_pointer_cast<IndATRDataSource>(atr->dataSource)->movingAverageType(),
              EMovingAverageType::linearWeighted);

    // MACD periods: decimals from 0 to 100 by 1, whole on the calculator.
    const auto macd = BaseIndicator::make<MACDIndicator>();
    attach(*macd, item);
    const auto fast = paneRow<DecimalNumberDynProperty>(*macd, "property.indicator.macd.fastEMAPeriod");
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->minValue, Decimal(0));
    EXPECT_EQ(fast->maxValue, Decimal(100));
    EXPECT_EQ(fast->step, Decimal(1));
    // Written with a trailing zero on purpose for the name check below, which expects "12" and not
    // "12.0".
    fast->setValue(Decimal::fromString("12.0"));
    paneRow<DecimalNumberDynProperty>(*macd, "property.indicator.macd.slowEMAPeriod")
        ->setValue(Decimal::fromString("30.7"));
    paneRow<DecimalNumberDynProperty>(*macd, "property.indicator.macd.signalEMAPeriod")->setValue(Decimal(5));
    paneRow<IntPopUpDynProperty>(*macd, "property.HistoryType")
        ->setValue(static_cast<int>(EPriceType::median));
    item->perform([] {});
    const auto macdCalculator = std::static_pointer_cast<IndMACDDataSource>(macd->dataSource);
    EXPECT_EQ(macdCalculator->fastPeriod(), 12);
    // The fraction is cut off, not rounded: 30.7 becomes 30 on the calculator, where rounding
    // would give 31.
    EXPECT_EQ(macdCalculator->slowPeriod(), 30);
    EXPECT_EQ(macdCalculator->signalPeriod(), 5);
    EXPECT_EQ(macdCalculator->priceType(), EPriceType::median);
    // The name is built from the indicator's own decimals, so it keeps 30.7 although the
    // calculator works with 30.
    EXPECT_EQ(macd->shortName(), QStringLiteral("MACD(12,30.7,5)"));

    // PVI start index: 1 and up, a double on the calculator.
    const auto pvi = BaseIndicator::make<PVIIndicator>();
    attach(*pvi, item);
    const auto start = paneRow<IntDynProperty>(*pvi, "indicators.startIndex");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->minValue, 1);
    // A value below the minimum is refused and reported by the false result; the next line shows
    // that an accepted one returns true.
    EXPECT_FALSE(start->setValue(0));
    EXPECT_TRUE(start->setValue(5));
    item->perform([] {});
    EXPECT_EQ(pvi->startIndex, 5);
    EXPECT_EQ(std::static_pointer_cast<IndPVIDataSource>(pvi->dataSource)->startIndex(), 5.0);
    paneRow<IntPopUpDynProperty>(*pvi, "property.HistoryType")->closure(7);
    EXPECT_EQ(pvi->priceType, EPriceType::close);

    // The slow stochastic's period row is renamed; %K and %D keep to the
    // period bounds and reach the calculator.
    const auto sso = BaseIndicator::make<SlowStochasticIndicator>();
    attach(*sso, item);
    // The list is fetched once and its rows are used to the end of the block. Setting a row taken
    // from it must still reach the indicator and its calculator.
    const DynPropertyList list = sso->getProperties();
    EXPECT_FALSE(findProperty(list, "property.indicator.period"));
    const auto periodRow =
        std::dynamic_pointer_cast<IntDynProperty>(findProperty(list, "property.indicator.periodOfIndicator"));
    ASSERT_TRUE(periodRow);
    // The label has to be the localized text of the new key; the check after it rules out that the
    // key itself is shown.
    EXPECT_EQ(periodRow->label(), localized("property.indicator.periodOfIndicator"));
    EXPECT_NE(periodRow->label(), "property.indicator.periodOfIndicator");
    for (const char* key : {"property.indicator.kPeriod", "property.indicator.dPeriod"}) {
        const auto row = std::dynamic_pointer_cast<IntDynProperty>(findProperty(list, key));
        ASSERT_TRUE(row) << key;
        EXPECT_EQ(row->minValue, 1) << key;
        EXPECT_EQ(row->maxValue, 1000) << key;
        EXPECT_FALSE(row->setValue(0)) << key;
    }
    // The two values differ from the default 3 and from each other, so exchanged periods would be
    // noticed both on the calculator and in the name, which lists period, %K and %D as 10,5,4.
    std::dynamic_pointer_cast<IntDynProperty>(findProperty(list, "property.indicator.kPeriod"))->setValue(5);
    std::dynamic_pointer_cast<IntDynProperty>(findProperty(list, "property.indicator.dPeriod"))->setValue(4);
    item->perform([] {});
    const auto ssoCalculator = std::static_pointer_cast<IndStochasticDataSource>(sso->dataSource);
    EXPECT_EQ(ssoCalculator->kPeriod(), 5);
    EXPECT_EQ(ssoCalculator->dPeriod(), 4);
    EXPECT_EQ(sso->shortName(), QStringLiteral("SSO(10,5,4)"));
}

TEST_F(PaneIndicatorsTest, RecordsBringBackEachMembersSettings) {
    const auto macd = BaseIndicator::make<MACDIndicator>();
    // Changed without attaching a series, so the record is written from the indicator's settings
    // alone.
    paneRow<DecimalNumberDynProperty>(*macd, "property.indicator.macd.slowEMAPeriod")->setValue(Decimal(40));
    paneRow<IntPopUpDynProperty>(*macd, "property.HistoryType")->setValue(static_cast<int>(EPriceType::open));
    const auto restoredMacd = paneRoundTrip(macd);
    ASSERT_TRUE(restoredMacd);
    EXPECT_EQ(restoredMacd->slowPeriod, Decimal(40));
    // The fast period was not touched and must come back as its default, next to the changed slow
    // period.
    EXPECT_EQ(restoredMacd->fastPeriod, Decimal(12));
    EXPECT_EQ(restoredMacd->priceType, EPriceType::open);
    ASSERT_EQ(restoredMacd->indicatorLines.size(), 3U);
    // The histogram flag belongs to the line, so this shows that the lines are restored with their
    // kind and not just in number.
    EXPECT_TRUE(restoredMacd->indicatorLines[0]->isHistogram);

    // The slow stochastic's period is stored under its renamed key.
    const auto sso = BaseIndicator::make<SlowStochasticIndicator>();
    paneRow<IntDynProperty>(*sso, "property.indicator.periodOfIndicator")->setValue(21);
    paneRow<IntDynProperty>(*sso, "property.indicator.dPeriod")->setValue(6);
    IndicatorEncoder record;
    record.indicator = sso;
    // Looks at the stored text itself, because a round trip alone would also succeed if writer and
    // reader agreed on some other key.
    EXPECT_NE(record.toJson().dump().find("property.indicator.periodOfIndicator"), std::string::npos);
    const auto restoredSso = paneRoundTrip(sso);
    ASSERT_TRUE(restoredSso);
    EXPECT_EQ(restoredSso->period, 21);
    EXPECT_EQ(restoredSso->dPeriod, 6);
    // Left at its default while dPeriod was set to 6, so a mix-up of the two keys in the record
    // would show here.
    EXPECT_EQ(restoredSso->kPeriod, 3);
    ASSERT_EQ(restoredSso->indicatorRanges.size(), 1U);
    // The upper value is the smaller one, 20, and must not be exchanged with the lower on the way.
    EXPECT_EQ(restoredSso->indicatorRanges[0]->upperValue, Decimal(20));

    const auto sd = BaseIndicator::make<SDIndicator>();
    paneRow<IntPopUpDynProperty>(*sd, "property.HistoryType")->setValue(static_cast<int>(EPriceType::weight));
    paneRow<IntPopUpDynProperty>(*sd, "property.indicator.movingAverageType")
        ->setValue(static_cast<int>(EMovingAverageType::modified));
    const auto restoredSd = paneRoundTrip(sd);
    ASSERT_TRUE(restoredSd);
    EXPECT_EQ(restoredSd->priceType, EPriceType::weight);
    EXPECT_EQ(restoredSd->movingAverageType, EMovingAverageType::modified);

    const auto atr = BaseIndicator::make<ATRIndicator>();
    paneRow<IntPopUpDynProperty>(*atr, "property.indicator.movingAverageType")
        ->setValue(static_cast<int>(EMovingAverageType::exponential));
    EXPECT_EQ(paneRoundTrip(atr)->movingAverageType, EMovingAverageType::exponential);

    const auto pvi = BaseIndicator::make<PVIIndicator>();
    paneRow<IntDynProperty>(*pvi, "indicators.startIndex")->setValue(1000);
    // Set on the field and not through its row; the record must pick it up all the same.
    pvi->period = 30;
    const auto restoredPvi = paneRoundTrip(pvi);
    ASSERT_TRUE(restoredPvi);
    EXPECT_EQ(restoredPvi->startIndex, 1000);
    EXPECT_EQ(restoredPvi->period, 30);

    // The members without settings of their own keep their lines and band.
    const auto mfi = paneRoundTrip(BaseIndicator::make<MFIIndicator>());
    ASSERT_TRUE(mfi);
    ASSERT_EQ(mfi->indicatorRanges.size(), 1U);
    EXPECT_EQ(mfi->indicatorRanges[0]->lowerValue, Decimal(20));
    EXPECT_EQ(paneRoundTrip(BaseIndicator::make<ADXIndicator>())->indicatorLines.size(), 3U);
    // Aroon's second line reads output 0. A restored line that merely took its position as its
    // output would give 1.
    EXPECT_EQ(paneRoundTrip(BaseIndicator::make<AroonIndicator>())->indicatorLines[1]->dataSourceIndex, 0);
    const auto obv = paneRoundTrip(BaseIndicator::make<OBVIndicator>());
    ASSERT_TRUE(obv);
    EXPECT_EQ(obv->shortName(), QStringLiteral("OBV"));
}

} // namespace
} // namespace quantelo
