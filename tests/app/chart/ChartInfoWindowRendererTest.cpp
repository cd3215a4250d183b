// The info window's rows, captions and the values it shows for a bar.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "chart/core/ChartMVCModel.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/view/Chart.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "instruments/Quote.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PopUpDynProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace quantelo {
namespace {

using T = InfoWindowItemType;

// The fixture runs a real Chart and drives its info window through the hooks in info_->chart and
// the chart's mouseIn flag. A test switches on the rows it needs, puts bars in with show(), calls
// updateValues() or fillValues(), and reads the resulting texts back with value().
class ChartInfoWindowRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application has to exist before the chart, because Qt allows no widget to be built
        // without one.
        test::chartApplication();
        chart_ = std::make_unique<Chart>();
        // Borrowed from chart_, which owns the renderer; the pointer dangles as soon as chart_ is
        // reset.
        info_ = chart_->infoWindowRenderer.get();
        // The clock is replaced so that countdown texts do not depend on the real time. The lambda
        // reads now_ at each call.
        info_->chart.now = [this] { return now_; };
    }

    // Bars of a period (0: ticks) shown by the chart.
    std::shared_ptr<test::GivenBarsCashItem> show(std::int64_t period, bool renko = false,
                                                  std::vector<std::shared_ptr<BaseInterval>> bars = {}) {
        auto item = test::GivenBarsCashItem::make(period, renko);
        // An empty list stands for the default five rising minute bars, so this helper cannot show
        // a chart without bars.
        item->set(bars.empty() ? test::risingMinuteBars(5) : std::move(bars));
        chart_->cashItem = item;
        // The custom range runs from the first bar's start to 100,000 minutes later, about 69
        // days, which leaves ample room for bars a few minutes long. Item and range are set before
        // the series is rebuilt from them.
        chart_->model->rangeMode = ChartHistoryRangeMode::custom;
        chart_->model->historyFrom = dateFromMilliseconds(test::kChartBarsStart);
        chart_->model->storedHistoryTo =
            dateFromMilliseconds(test::kChartBarsStart + std::int64_t{100'000} * 60'000);
        chart_->rebuildMainSeries(item, false);
        return item;
    }
    // Throws std::out_of_range when the row is not in dictItems, so optional rows such as change
    // or countdown must be switched on with setItemShown() first.
    QString value(T type) const { return info_->dictItems.at(type)->value; }
    // The tick size of 0.01 goes with the two decimals the tests expect in prices. A quote is
    // attached only when a funding time, in milliseconds, is given; without it the countdown has
    // nothing to count to.
    std::shared_ptr<const SymbolInfo> symbol(bool forex = false,
                                             std::optional<std::int64_t> nextFunding = {}) {
        test::SymbolBuilder builder;
        builder.id(SymbolID(7, 1001)).name("ACME").tickSize(0.01);
        if (forex) {
            builder.instrumentType(KXInstrumentType::forex);
        }
        if (nextFunding) {
            Quote quote;
            quote.nextFundingTime = nextFunding;
            builder.quote(quote);
        }
        return builder.shared();
    }

    // Declared before chart_, so it is constructed earlier and destroyed later than the chart.
    test::ScopedManualMainQueue mainQueue_;
    std::unique_ptr<Chart> chart_;
    ChartInfoWindowRenderer* info_ = nullptr;
    std::int64_t now_ = test::kChartBarsStart;
};

// The nine rows of a new window are the seven of the intraday list plus ask and bid. Which of them
// are shown depends on the chart kind, so dictItems can hold rows that shownRows() leaves out.
TEST_F(ChartInfoWindowRendererTest, ANewWindowIsHiddenWithNineRowsAndEachChartKindItsList) {
    EXPECT_FALSE(info_->visible());
    EXPECT_EQ(info_->mode, InfoWindowModeType::hidden);
    EXPECT_EQ(info_->dictItems.size(), 9U);
    EXPECT_GT(info_->rowHeight, 3);
    info_->setMode(InfoWindowModeType::separate);
    EXPECT_TRUE(info_->visible());

    struct Case {
        const char* label;
        std::int64_t period;
        bool renko;
        ChartHistoryTypeEnum history;
        std::vector<T> rows;
    };
    const std::vector<T> intraday = {T::open,         T::high,  T::low,   T::close,
                                     T::highMinusLow, T::ticks, T::volume};
    // Period, renko flag and history type decide together. Ticks by bid show only ask and bid, yet
    // the same period and history with renko bars give the intraday list, as do ticks by trades.
    const Case cases[] = {
        {"minutes", 1, false, ChartHistoryTypeEnum::default_, intraday},
        {"ticks by bid", 0, false, ChartHistoryTypeEnum::byBid, {T::ask, T::bid}},
        {"ticks by trades", 0, false, ChartHistoryTypeEnum::byTrades, intraday},
        {"renko ticks", 0, true, ChartHistoryTypeEnum::byBid, intraday},
    };
    for (const Case& c : cases) {
        // The history type is set before show(), so the series is rebuilt with it already in
        // place.
        chart_->model->chartHistoryType = c.history;
        show(c.period, c.renko);
        info_->updateValues(symbol(), nullptr);
        EXPECT_EQ(info_->shownRows(), c.rows) << c.label;
    }

    // The last case left the intraday list, so one extra row makes 8. The row must get its caption
    // when it is added, without a call to updateTexts().
    info_->setItemShown(true, T::bars);
    EXPECT_EQ(info_->shownRows().size(), intraday.size() + 1);
    EXPECT_FALSE(info_->dictItems.at(T::bars)->label.isEmpty());
    info_->setItemShown(false, T::bars);
    EXPECT_FALSE(info_->containsItem(T::bars));
    EXPECT_EQ(info_->shownRows(), intraday);
    // Raw names are matched by case: a capital first letter already gives no type rather than a
    // near match.
    EXPECT_EQ(infoWindowItemTypeFromRaw("highMinusLow"), T::highMinusLow);
    EXPECT_EQ(infoWindowItemTypeFromRaw("HighMinusLow"), std::nullopt);
}

TEST_F(ChartInfoWindowRendererTest, ShortModeShortensEveryCaption) {
    // These three are not among the default rows, and their captions can be looked up only once
    // they exist.
    for (const T type : {T::bars, T::change, T::date}) {
        info_->setItemShown(true, type);
    }
    // The full captions and the width are copied now, because updateTexts() overwrites them in
    // place.
    const QString open = info_->dictItems.at(T::open)->label;
    const QString bars = info_->dictItems.at(T::bars)->label;
    const double fullWidth = info_->dictItems.at(T::open)->labelWidth;
    info_->shortMode = true;
    info_->updateTexts();
    // Change and high-low have fixed short forms. Open keeps its first letter, while bars takes
    // its second, since mid(1, 1) starts at index 1.
    EXPECT_EQ(info_->dictItems.at(T::change)->label, "%:");
    EXPECT_EQ(info_->dictItems.at(T::highMinusLow)->label, "HL:");
    EXPECT_EQ(info_->dictItems.at(T::open)->label, open.left(1) + ":");
    EXPECT_EQ(info_->dictItems.at(T::bars)->label, bars.mid(1, 1) + ":");
    // The width has to be measured again along with the text, or the short captions would keep the
    // space of the long ones.
    EXPECT_LT(info_->dictItems.at(T::open)->labelWidth, fullWidth);
}

TEST_F(ChartInfoWindowRendererTest, ValuesOfTheBarUnderThePointer) {
    info_->setItemShown(true, T::bars);
    info_->setItemShown(true, T::change);
    info_->setItemShown(true, T::countdown);
    show(1);
    // The pointer at the first bar's exact position.
    chart_->mouseIn = true;
    // The hook ignores the x it is given, so the test needs neither a laid out chart nor a real
    // pointer position.
    info_->chart.timeFromX = [](double) { return static_cast<double>(test::kChartBarsStart); };
    info_->updateValues(symbol(), nullptr);
    EXPECT_EQ(value(T::open), "10.00");
    EXPECT_EQ(value(T::high), "11.00");
    EXPECT_EQ(value(T::low), "9.00");
    EXPECT_EQ(value(T::close), "10.50");
    // High minus low is 11 - 9 = 2.00. Change is the move from open to close in percent of the
    // open: (10.50 - 10.00) / 10.00 * 100 = 5.00.
    EXPECT_EQ(value(T::highMinusLow), "2.00");
    EXPECT_EQ(value(T::change), "5.00");
    // Counts the bars after the one shown: the first of five has 4 behind it, and the last has 0.
    EXPECT_EQ(value(T::bars), "4");
    EXPECT_EQ(value(T::volume), "5");
    // The row is on, but this symbol carries no funding time.
    EXPECT_EQ(value(T::countdown), "---");

    // Without the pointer the last bar shows.
    chart_->mouseIn = false;
    // The timeFromX hook is still installed and still names the first bar; with mouseIn false it
    // must not matter.
    info_->updateValues(symbol(), nullptr);
    EXPECT_EQ(value(T::open), "14.00");
    EXPECT_EQ(value(T::bars), "0");

    // No symbol: every row "---".
    info_->updateValues(nullptr, nullptr);
    // The rows held values a moment ago, so this also shows that losing the symbol clears old
    // texts.
    for (const auto& [type, row] : info_->dictItems) {
        EXPECT_EQ(row->value, "---") << infoWindowItemTypeRaw(type);
    }

    // A forex instrument has no volume.
    info_->updateValues(symbol(true), nullptr);
    EXPECT_EQ(value(T::volume), "---");
    EXPECT_EQ(value(T::open), "14.00");

    // The date and time follow the time zone and the locale (kept texts of
    // the same bar must not stay).
    info_->setItemShown(true, T::date);
    info_->setItemShown(true, T::time);
    chart_->mouseIn = true;
    const Date first = dateFromMilliseconds(test::kChartBarsStart);
    const std::string oldZone = FormatType::globalTimeZone();
    const std::string oldLocale = FormatType::currentLocale();
    // The steps change one setting at a time, first the zone and then the locale, while the bar
    // stays the same; a text cached by bar alone would fail here. The last pair puts both
    // process-wide settings back.
    for (const auto& [zone, locale] : {std::pair<std::string, std::string>(oldZone, oldLocale),
                                       {"Asia/Tokyo", oldLocale},
                                       {"Asia/Tokyo", "de_DE"},
                                       {oldZone, oldLocale}}) {
        ASSERT_TRUE(FormatType::setGlobalTimeZone(zone));
        FormatType::setCurrentLocale(locale);
        info_->updateValues(symbol(), nullptr);
        EXPECT_EQ(value(T::date).toStdString(), FormatType::stringFromDateCurrentLocale(zone, first))
            << zone << " " << locale;
        EXPECT_EQ(value(T::time).toStdString(), FormatType::shortTimeString(first)) << zone << " " << locale;
    }
}

// One hour after the start lies well past five minute bars, so no bar is under the pointer. The
// countdown depends on the symbol and the clock instead, and is still filled.
TEST_F(ChartInfoWindowRendererTest, PastTheLastBarOnlyTheCountdownIsFilled) {
    info_->setItemShown(true, T::countdown);
    info_->setItemShown(true, T::funding);
    show(1);
    // The distance is 26 h 3 min 4 s, and the expected text is 02:03:04: whole days are dropped
    // and 26 hours show as 2.
    const std::int64_t inOneDayAndMore = now_ + ((24 + 2) * 3600 + 3 * 60 + 4) * 1000;
    chart_->mouseIn = true;
    info_->chart.timeFromX = [](double) { return static_cast<double>(test::kChartBarsStart + 60 * 60'000); };
    info_->updateValues(symbol(false, inOneDayAndMore), nullptr);
    EXPECT_EQ(value(T::countdown), "02:03:04");
    for (const T type : {T::open, T::close, T::volume, T::ticks, T::funding}) {
        EXPECT_EQ(value(type), "---") << infoWindowItemTypeRaw(type);
    }
    // A funding time already past shows nothing.
    info_->updateValues(symbol(false, now_ - 1000), nullptr);
    EXPECT_EQ(value(T::countdown), "---");
}

TEST_F(ChartInfoWindowRendererTest, RelativeAndLogarithmicPrices) {
    info_->setItemShown(true, T::change);
    show(1, false, {test::givenBar(test::kChartBarsStart, test::kChartBarsStart + 60'000, 12.5, 20, 10, 25)});
    ChartCashItemSeries& series = *chart_->mainCashItemSeries;
    // fillValues() is called directly here, without updateValues() to hand over a symbol, so the
    // symbol is set by hand.
    info_->symbol = symbol();

    series.settings().dataType = ChartCashItemSeriesDataType::relative;
    info_->fillValues(0, series);
    // The expected text is built from the series' own value, so the check holds whatever base the
    // relative scale uses. The literal below applies only if the series returns 12.5 unchanged.
    const double open = series.timeForIndex(0, CashItemLevel::openIndex);
    EXPECT_EQ(value(T::open), QString::number(open, 'f', 2) + "%");
    if (open == 12.5) {
        EXPECT_EQ(value(T::open), "12.50%");
    }

    // High-low of the log type is the difference of the prices: with a
    // basis of 1 the stored logarithms exp back to prices.
    series.settings().dataType = ChartCashItemSeriesDataType::log;
    series.settings().logDataConverter.basisValue = 1.0;
    const double high = series.timeForIndex(0, CashItemLevel::highIndex);
    const double low = series.timeForIndex(0, CashItemLevel::lowIndex);
    info_->fillValues(0, series);
    // The order of operations matters: with a high of 20 and a low of 10 the difference of the
    // prices is 10.00, while exp of the difference of the logarithms is their ratio, 2.00.
    EXPECT_EQ(value(T::highMinusLow), QString::number(std::exp(high) - std::exp(low), 'f', 2));
    EXPECT_NE(value(T::highMinusLow), QString::number(std::exp(high - low), 'f', 2));

    // An open of 0 has no change.
    show(1, false, {test::givenBar(test::kChartBarsStart, test::kChartBarsStart + 60'000, 0, 2, 0, 1)});
    chart_->mainCashItemSeries->settings().dataType = ChartCashItemSeriesDataType::absolute;
    info_->fillValues(0, *chart_->mainCashItemSeries);
    EXPECT_EQ(value(T::change), "---");
}

// Every figure of the window carries the one decimal mark the terminal's
// number settings give: the locale's with regional formatting on, "." with it
// off; never the C library's own.
TEST_F(ChartInfoWindowRendererTest, EveryFigureOfTheBarHasTheSameDecimalMark) {
    info_->setItemShown(true, T::change);
    show(1, false, {test::givenBar(test::kChartBarsStart, test::kChartBarsStart + 60'000, 12.5, 20, 10, 25)});
    ChartCashItemSeries& series = *chart_->mainCashItemSeries;
    info_->symbol = symbol();
    bool regionalOff = false;
    // The hook reads the local variable at each call, so the loop switches regional formatting
    // without installing a new hook.
    info_->chart.disableRegionalFormatting = [&regionalOff] { return regionalOff; };
    // German writes a decimal comma, which makes the two settings distinguishable; a locale with a
    // decimal point would give the same text for both.
    FormatType::setCurrentLocale("de_DE");
    struct Case {
        bool regionalOff;
        ChartCashItemSeriesDataType type;
        QChar mark;
    };
    const Case cases[] = {
        {false, ChartCashItemSeriesDataType::absolute, ','},
        {false, ChartCashItemSeriesDataType::relative, ','},
        {true, ChartCashItemSeriesDataType::absolute, '.'},
        {true, ChartCashItemSeriesDataType::relative, '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "regional off " << c.regionalOff << ", type " << static_cast<int>(c.type));
        regionalOff = c.regionalOff;
        series.settings().dataType = c.type;
        // Bar 0 is filled again in each case, so a changed setting must reach the texts even
        // though the bar is the same.
        info_->fillValues(0, series);
        // The other mark must be absent as well. A thousands separator would count as that other
        // mark, so the check suits only figures below 1000.
        const QChar other = c.mark == ',' ? QChar('.') : QChar(',');
        for (T item : {T::open, T::high, T::low, T::close, T::change}) {
            EXPECT_TRUE(value(item).contains(c.mark)) << value(item).toStdString();
            EXPECT_FALSE(value(item).contains(other)) << value(item).toStdString();
        }
    }
}

TEST_F(ChartInfoWindowRendererTest, TheSettingsPageFollowsTheMode) {
    int refreshes = 0;
    info_->chart.refresh = [&refreshes] { ++refreshes; };
    DynPropertyList page = info_->properties();
    ASSERT_EQ(page.size(), 18U);
    // The entries are reached by position, and the casts give null if an entry at that position is
    // of another kind. The pointers belong to page and are valid only while it lives.
    auto* modeEntry = dynamic_cast<PopUpDynProperty*>(page[1].get());
    auto* shortEntry = dynamic_cast<BoolDynProperty*>(page[2].get());
    auto* colours = dynamic_cast<ColorDoubleDynProperty*>(page[3].get());
    auto* bars = dynamic_cast<BoolDynProperty*>(page[5].get());
    auto* countdown = dynamic_cast<BoolDynProperty*>(page[17].get());
    ASSERT_TRUE(modeEntry && shortEntry && colours && bars && countdown);
    EXPECT_EQ(page[1]->label(), "Mode");
    EXPECT_EQ(page[5]->label(), "Bar number");
    EXPECT_EQ(page[17]->label(), "Time to next funding");
    // Hidden: short mode and the fields are off; the mode and colours not.
    for (std::size_t i : {2U, 5U, 10U, 17U}) {
        EXPECT_FALSE(page[i]->enable()) << i;
    }
    EXPECT_TRUE(page[1]->enable());
    // The page builds no editor (a restore makes it and shows none); one
    // built later takes the flag.
    for (std::size_t i : {2U, 5U, 10U, 17U}) {
        // innerView() only reports an editor that already exists, while presentationView() builds
        // one on demand, so this check has to come before the call below.
        EXPECT_EQ(page[i]->innerView(), nullptr) << i;
    }
    ASSERT_NE(page[5]->presentationView(), nullptr);
    EXPECT_FALSE(page[5]->presentationView()->isEnabled());

    // Choosing the first mode makes the window visible and enables the dependent entries in the
    // same page, without building the page again.
    modeEntry->closure(0);
    EXPECT_EQ(info_->mode, InfoWindowModeType::separate);
    EXPECT_TRUE(info_->visible());
    for (std::size_t i : {2U, 5U, 10U, 17U}) {
        EXPECT_TRUE(page[i]->enable()) << i;
    }
    // This editor was built while its entry was disabled, so it has to follow later changes too.
    EXPECT_TRUE(page[5]->presentationView()->isEnabled());
    // Enabling the entries changed no row.
    EXPECT_EQ(info_->dictItems.size(), 9U);
    // An index with no mode behind it leaves the current mode alone.
    modeEntry->closure(7);
    EXPECT_EQ(info_->mode, InfoWindowModeType::separate);

    EXPECT_FALSE(bars->value());
    bars->closure(true);
    EXPECT_TRUE(info_->containsItem(T::bars));
    shortEntry->closure(true);
    // One letter and the colon. Unlike the bare shortMode field, the entry's closure also updates
    // the captions.
    EXPECT_EQ(info_->dictItems.at(T::open)->label.size(), 2);
    colours->closure1(KXColor(QColor(1, 2, 3)));
    EXPECT_EQ(info_->textColor(), QColor(1, 2, 3));
    colours->closure2(std::nullopt);
    // A lower bound rather than an exact count, so additional redraws do not fail the test.
    EXPECT_GE(refreshes, 4);

    // Entries hold the renderer weakly.
    chart_.reset();
    // The page outlives the chart here, so the closure must find the renderer gone and do nothing.
    // info_ dangles from the reset on and is not used again.
    bars->closure(false);
}

} // namespace
} // namespace quantelo
