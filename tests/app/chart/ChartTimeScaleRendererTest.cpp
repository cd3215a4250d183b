// The chart's time scale: its label step, which bars get labels and what
// they read, placement, separators and the separators menu.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartTimeScaleRenderer.h"
#include "chart/view/ChartWindowContainer.h"
#include "foundation/dates/FormatType.h"
#include "history/Periods.h"
#include "properties/kinds/DoubleRadioBoxProperty.h"
#include "properties/model/BoolDynProperty.h"

#include <QAction>
#include <QMenu>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace quantelo {
namespace {

using DateChange = ChartTimeScaleRenderer::DateChange;
using Separator = ChartTimeScaleRenderer::Separator;
using Label = ChartTimeScaleRenderer::Label;

// Bar times and spacings are in milliseconds, while the periods passed to show() and labelStep()
// are in minutes.
constexpr std::int64_t kTimeScaleMinute = 60'000;
constexpr std::int64_t kDay = 86'400'000;
// 2027-01-31 00:00 UTC, a Sunday.
constexpr std::int64_t kJan31 = test::kChartBarsStart / kDay * kDay + 16 * kDay;

// Gives each test a fresh chart. Most tests call show() to fill and paint one, then read the
// renderer through scale() and layout().
class ChartTimeScaleRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application has to exist before the first Chart, since Qt widgets cannot be created
        // without one.
        test::chartApplication();
        FormatType::setGlobalTimeZone("UTC");
        chart_ = std::make_unique<Chart>();
    }

    // `count` bars of `period` from `from`, `spacing` ms apart, at `xScale`.
    void show(std::int64_t period, std::int64_t from, std::int64_t spacing, int count, double xScale,
              bool renko = false) {
        // A chart of its own for each series.
        chart_ = std::make_unique<Chart>();
        auto item = test::GivenBarsCashItem::make(period, renko);
        std::vector<std::shared_ptr<BaseInterval>> bars;
        for (int i = 0; i < count; ++i) {
            const std::int64_t left = from + i * spacing;
            // Each bar ends where the next begins, so the series has no gaps and bar i starts at
            // from + i * spacing.
            bars.push_back(test::givenBar(left, left + spacing, 10, 11, 9, 10.5));
        }
        item->set(bars);
        chart_->cashItem = item;
        chart_->model->rangeMode = ChartHistoryRangeMode::custom;
        chart_->model->historyFrom = dateFromMilliseconds(from);
        // The range runs ten spacings past the end of the last bar: 120 one-minute bars give a
        // range of 130 minutes.
        chart_->model->storedHistoryTo = dateFromMilliseconds(from + (count + 10) * spacing);
        chart_->rebuildMainSeries(item, false);
        chart_->resize(800, 600);
        chart_->layoutContainers();
        // Set after the layout and before the grab, so the painted pass already uses the requested
        // scale.
        chart_->mainWindow->xScale = xScale;
        // Painting here brings the screen data up to date for tests that read its storage right
        // after show().
        chart_->grab();
        // The period is captured by value because the function is called after show() has
        // returned. It belongs to this chart's renderer, so each show() installs it again.
        scale().chart.period = [period] { return period; };
    }

    // Looked up through chart_ on every call, because show() replaces the chart. A reference kept
    // across a show() would point into the destroyed one.
    ChartTimeScaleRenderer& scale() { return *chart_->windowContainer->timeScaleRenderer; }
    std::vector<Label> layout() { return scale().layout(*chart_->mainWindow); }

    // Declared before chart_, so it is constructed first and destroyed last: the queue is still in
    // place while the chart is torn down.
    test::ScopedManualMainQueue mainQueue_;
    std::unique_ptr<Chart> chart_;
};

// The day marks fall on midnight of the zone times are shown in, and move
// when the user picks another.
TEST_F(ChartTimeScaleRendererTest, DayMarksFallOnMidnightOfTheChosenZone) {
    // Repaints first, so the marks read are those of the zone now in force, then collects the
    // times of the bars that carry a date change.
    const auto marks = [this] {
        chart_->grab();
        std::set<std::int64_t> times;
        const auto& storage = chart_->mainCashItemSeries->chartScreenData().storage;
        // The first bar on screen always carries its date.
        for (std::size_t i = 1; i < storage.size(); ++i) {
            const auto& bar = storage[i];
            if (bar.dateChangeType != DateChange::none) {
                times.insert(static_cast<std::int64_t>(bar.time));
            }
        }
        return times;
    };
    constexpr std::int64_t kHour = 60 * kTimeScaleMinute;
    // 14:00 UTC on the 31st to 06:00 UTC on the 1st: midnight in Tokyo at
    // 15:00 UTC, in UTC at 00:00, in New York at 05:00.
    FormatType::setGlobalTimeZone("Asia/Tokyo");
    // 960 one-minute bars at half a point each take about 480 points, so the whole span fits the
    // 800-point chart and both midnights can be on screen.
    show(1, kJan31 + 14 * kHour, kTimeScaleMinute, 16 * 60, 0.5);
    // Exactly one mark is expected: the next Tokyo midnight, 15:00 UTC on the 1st, lies after the
    // last bar.
    EXPECT_EQ(marks(), (std::set<std::int64_t>{kJan31 + 15 * kHour}));

    FormatType::setGlobalTimeZone("America/New_York");
    // The bars are not rebuilt here; this call and the repaint in marks() must be enough to move
    // the marks to the new zone.
    chart_->timeZoneChanged();
    EXPECT_EQ(marks(), (std::set<std::int64_t>{kJan31 + kDay + 5 * kHour}));
    FormatType::setGlobalTimeZone("UTC");
}

// Calls labelStep() directly with period and scale, so no bars are needed. Steps are in minutes,
// and 0 means there is no fixed step and labels are placed by spacing.
TEST_F(ChartTimeScaleRendererTest, StepBySpacingAndPeriod) {
    struct Case {
        const char* name;
        std::int64_t period;
        bool renko;
        double xScale;
        std::int64_t step;
    };
    // One-minute bars at 4 points with a step of 15 put labels 15 * 4 = 60 points apart.
    // Five-minute bars at 20 points reach the same 60 with three bars per step. The daily step of
    // 43200 minutes is 30 days, or 120 points at scale 4.
    for (const Case& each : {
             Case{"1 minute at 4", 1, false, 4, 15},
             Case{"5 minutes at 20", 5, false, 20, 15},
             Case{"daily at 4", 1440, false, 4, 43200},
             Case{"weekly wide: every bar", 10080, false, 200, 10080},
             Case{"yearly: every bar", Periods::year, false, 4, Periods::year},
             Case{"hourly, widest step", 60, false, 0.001, 432000},
             Case{"Renko: by spacing", 1, true, 4, 0},
             Case{"3 minutes: by spacing", 3, false, 4, 0},
         }) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(scale().labelStep(each.period, each.renko, each.xScale), each.step);
    }
}

TEST_F(ChartTimeScaleRendererTest, MinuteLabelsFallOnTheStepAndOnDateChanges) {
    // 23:00 to 00:59 across the month's end at xScale 4: step 15.
    show(1, kJan31 + 23 * 60 * kTimeScaleMinute, kTimeScaleMinute, 120, 4);
    const std::vector<Label> labels = layout();
    ASSERT_FALSE(labels.empty());
    const auto& storage = chart_->mainCashItemSeries->chartScreenData().storage;
    std::set<double> dateChanges;
    for (const auto& bar : storage) {
        if (bar.dateChangeType != DateChange::none) {
            // Centres are kept as unrounded doubles. The lookup of midnight below can compare
            // exactly because it gets its x from the same converter call for the same time.
            dateChanges.insert(chart_->mainWindow->pointConverter->barCenterXFromTime(bar.time));
        }
    }
    const double midnight =
        chart_->mainWindow->pointConverter->barCenterXFromTime(static_cast<double>(kJan31 + kDay));
    ASSERT_TRUE(dateChanges.count(midnight));
    int month = 0;
    // Three kinds of label come through here: plain times, the midnight label, and the date on the
    // first bar at 23:00, which matches neither branch and is not checked.
    for (const Label& label : labels) {
        const double t = chart_->mainWindow->pointConverter->timeFromX(label.item.x);
        // A label stands at its bar's centre, so the time read back falls inside the bar's minute.
        // Rounding down gives the bar's start: 23:15:30 becomes 23:15.
        const std::int64_t minute = static_cast<std::int64_t>(std::floor(t / kTimeScaleMinute));
        if (label.item.dataChangeType == DateChange::none) {
            // Minutes are counted from the epoch, yet the remainder matches the clock's quarter
            // hours, because a UTC day of 1440 minutes is a multiple of 15.
            EXPECT_EQ(minute % 15, 0) << label.item.text.toStdString();
            EXPECT_EQ(label.item.text.toStdString(),
                      FormatType::stringFromDate(dateFromMilliseconds(minute * kTimeScaleMinute),
                                                 std::nullopt, std::nullopt, FormatType::Style::short_,
                                                 FormatType::Style::none, FormatType::currentLocale(),
                                                 "UTC"));
        } else if (label.item.x == midnight) {
            ++month;
            // 1 February 2027 is a Monday, so this midnight starts a week as well as a month and
            // either kind is accepted.
            EXPECT_TRUE(label.item.dataChangeType == DateChange::month ||
                        label.item.dataChangeType == DateChange::monthWeek);
            // Months show a short date while the month separator is off.
            EXPECT_EQ(label.item.text.toStdString(),
                      FormatType::stringFromDateCurrentLocale("UTC", dateFromMilliseconds(kJan31 + kDay)));
            EXPECT_TRUE(label.placed);
        }
    }
    EXPECT_EQ(month, 1);
    // Placed labels never overlap.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Checks every pair, not just neighbours, so the result does not depend on the order of
        // the list. Borders may touch, and labels that were not placed are left out.
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            if (labels[i].placed && labels[j].placed) {
                EXPECT_TRUE(labels[i].item.rightBorder <= labels[j].item.leftBorder ||
                            labels[j].item.rightBorder <= labels[i].item.leftBorder);
            }
        }
    }
    // With the month separator on, the month's name and the month separator.
    scale().settings->monthSeparatorVisability = true;
    // layout() builds the labels again from the current settings, so the switch takes effect
    // without a repaint.
    for (const Label& label : layout()) {
        if (label.item.x == midnight) {
            EXPECT_EQ(label.item.text.toStdString(),
                      FormatType::stringFromDate(dateFromMilliseconds(kJan31 + kDay),
                                                 FormatType::DateFormat::MMMM, std::nullopt,
                                                 FormatType::Style::none, FormatType::Style::none,
                                                 FormatType::currentLocale(), "UTC"));
            EXPECT_EQ(label.separator, Separator::month);
        }
    }
}

// Bars scrolled past the plot's right edge (the user looks back in time)
// get no label: every label stands within the plot, up to its edge.
TEST_F(ChartTimeScaleRendererTest, NoLabelStandsPastThePlotsRightEdge) {
    // 240 bars at 4 points need 960 points, more than the 800-point chart has, so part of the
    // series lies off screen.
    show(1, kJan31, kTimeScaleMinute, 240, 4);
    const double right = chart_->mainWindow->clientRectangle().right();
    const double newest = chart_->mainWindow->i1;
    for (const double back : {0.0, 60.0}) {
        SCOPED_TRACE(back);
        // Counted from the value saved before the loop, so the second pass does not build on the
        // first.
        chart_->mainWindow->i1 = newest - back;
        chart_->grab();
        const std::vector<Label> labels = layout();
        ASSERT_FALSE(labels.empty());
        double last = -1;
        for (const Label& label : labels) {
            EXPECT_LE(label.item.x, right) << label.item.text.toStdString();
            last = std::max(last, label.item.x);
        }
        // The upper bound alone would also hold if labels near the edge were dropped. With a step
        // of 15 bars at 4 points labels come every 60 points, so one is due within the last 100.
        EXPECT_GT(last, right - 100) << "labels run up to the edge";
    }
}

TEST_F(ChartTimeScaleRendererTest, LabelTextsFollowTheZoneAndLocaleBetweenPasses) {
    // The same bars laid out again after the zone, then the locale changed:
    // the texts are written anew, not the ones of the pass before.
    show(1, kJan31 + 23 * 60 * kTimeScaleMinute, kTimeScaleMinute, 120, 4);
    // Kept as a copy, since the current locale is changed below and has to be put back.
    const std::string locale = FormatType::currentLocale();
    // Lays the labels out without a repaint or timeZoneChanged(), so layout() by itself has to
    // notice the new zone or locale.
    const auto expectTexts = [&](const std::string& inLocale, const std::string& zone) {
        int checked = 0;
        for (const Label& label : layout()) {
            const double t = chart_->mainWindow->pointConverter->timeFromX(label.item.x);
            const Date date = dateFromMilliseconds(
                static_cast<std::int64_t>(std::floor(t / kTimeScaleMinute)) * kTimeScaleMinute);
            // Plain labels show a short time and no date; labels on a date change show a short
            // date and no time, the month separator not having been switched on.
            const bool time = label.item.dataChangeType == DateChange::none;
            EXPECT_EQ(label.item.text.toStdString(),
                      FormatType::stringFromDate(date, std::nullopt, std::nullopt,
                                                 time ? FormatType::Style::short_ : FormatType::Style::none,
                                                 time ? FormatType::Style::none : FormatType::Style::short_,
                                                 inLocale, zone))
                << inLocale << " " << zone;
            ++checked;
        }
        // Guards against a loop that passes because it had nothing to check. 120 bars at a step of
        // 15 leave room for about eight labels.
        EXPECT_GT(checked, 4);
    };
    expectTexts(locale, "UTC");
    // Stops the test if the zone is refused, as the next pass would otherwise compare texts in the
    // wrong zone.
    ASSERT_TRUE(FormatType::setGlobalTimeZone("Asia/Tokyo"));
    expectTexts(locale, "Asia/Tokyo");
    FormatType::setCurrentLocale("de_DE");
    expectTexts("de_DE", "Asia/Tokyo");
    // The locale is shared by the whole process and SetUp() itself sets just the zone, so it is
    // restored here. The last pass then checks that the first texts come back.
    FormatType::setCurrentLocale(locale);
    FormatType::setGlobalTimeZone("UTC");
    expectTexts(locale, "UTC");
}

TEST_F(ChartTimeScaleRendererTest, DailyLabelsAndFractionalSlots) {
    // Daily bars at xScale 4: step 43200; unmarked bars count as days, and
    // only weeks or later and days of month divisible by 30 get labels.
    show(1440, kJan31 - 150 * kDay, kDay, 150, 4);
    const std::vector<Label> labels = layout();
    ASSERT_FALSE(labels.empty());
    for (const Label& label : labels) {
        EXPECT_NE(label.item.dataChangeType, DateChange::none);
        if (label.item.dataChangeType == DateChange::day) {
            const double t = chart_->mainWindow->pointConverter->timeFromX(label.item.x);
            const QDateTime date =
                QDateTime::fromMSecsSinceEpoch(static_cast<std::int64_t>(t), QTimeZone::utc());
            // Of the days of a month just the 30th passes, since 31 % 30 is 1. Labels on week,
            // month or year changes are exempt and skip this check.
            EXPECT_EQ(date.date().day() % 30, 0);
        }
    }

    // A fractional slot width keeps every label on its bar's centre.
    show(1, test::kChartBarsStart, kTimeScaleMinute, 300, 4.5);
    std::set<long long> centres;
    for (const auto& bar : chart_->mainCashItemSeries->chartScreenData().storage) {
        // Keys are thousandths of a point, 12.25 becoming 12250, so tiny floating-point
        // differences between the two ways of getting x do not matter.
        centres.insert(std::llround(chart_->mainWindow->pointConverter->barCenterXFromTime(bar.time) * 1000));
    }
    const std::vector<Label> fractional = layout();
    ASSERT_GT(fractional.size(), 5u);
    for (const Label& label : fractional) {
        EXPECT_TRUE(centres.count(std::llround(label.item.x * 1000))) << label.item.x;
    }

    // Three-minute bars: no step; intraday labels more than 50 points apart.
    show(3, test::kChartBarsStart, 3 * kTimeScaleMinute, 200, 4);
    std::vector<double> xs;
    const std::vector<Label> spaced = layout();
    for (const Label& label : spaced) {
        // Date labels are left out, because the spacing rule checked below concerns plain times.
        if (label.item.dataChangeType == DateChange::none) {
            xs.push_back(label.item.x);
        }
    }
    ASSERT_GT(xs.size(), 2u);
    for (std::size_t i = 1; i < xs.size(); ++i) {
        // The difference is positive only if labels are listed from right to left, so this checks
        // their order too. At 4 points a bar, more than 50 points means at least 13 bars, or 39
        // minutes.
        EXPECT_GT(xs[i - 1] - xs[i], 50);
    }
}

// Asks separatorFor() directly for combinations of date change, period and switches; an empty
// result means no separator is drawn.
TEST_F(ChartTimeScaleRendererTest, SeparatorsByKindPeriodAndSwitches) {
    ChartTimeScaleRendererSettings& settings = *scale().settings;
    struct Case {
        const char* name;
        DateChange type;
        std::int64_t period;
        bool day, week, month, year;
        std::optional<Separator> expected;
    };
    // A combined change takes the largest kind that is switched on: monthWeek with just days on
    // gives a day separator. The weekly chart gets none for a week change even with the week
    // switch on, as each of its bars is a week.
    for (const Case& each : {
             Case{"intraday bar", DateChange::none, 1, true, true, true, true, std::nullopt},
             Case{"day on a minute chart", DateChange::day, 1, true, false, false, false, Separator::day},
             Case{"week on a weekly chart", DateChange::week, 10080, true, true, false, false, std::nullopt},
             Case{"yearWeek, weeks only, daily", DateChange::yearWeek, 1440, false, true, false, false,
                  Separator::week},
             Case{"year with all on, daily", DateChange::year, 1440, true, true, true, true, Separator::year},
             Case{"monthWeek, months off, hourly", DateChange::monthWeek, 60, true, false, false, false,
                  Separator::day},
         }) {
        SCOPED_TRACE(each.name);
        // All four switches are written for each case, so none carries over from the case before.
        settings.daySeparatorVisability = each.day;
        settings.weekSeparatorVisability = each.week;
        settings.monthSeparatorVisability = each.month;
        settings.yearSeparatorVisability = each.year;
        EXPECT_EQ(scale().separatorFor(each.type, each.period), each.expected);
    }
}

TEST_F(ChartTimeScaleRendererTest, MenuFlipsTheFourSwitchesAndRefreshes) {
    show(1, test::kChartBarsStart, kTimeScaleMinute, 30, 4);
    int refreshes = 0;
    // Installed after show(), because show() makes a new chart with a renderer of its own.
    scale().chart.refresh = [&refreshes](bool, bool) { ++refreshes; };
    ChartMouseEvent outside;
    outside.location = QPointF(100, 100);
    // The point lies in the plot, outside the scale's rectangle, so no menu is handed out and the
    // pointer is empty.
    EXPECT_FALSE(scale().fillContextMenu(outside));
    ChartMouseEvent event;
    event.location = scale().rectangle.center();
    // The test owns the menu. The submenu and action pointers taken from it below are borrowed and
    // stay usable while it lives.
    std::unique_ptr<QMenu> menu = scale().fillContextMenu(event);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Separators");
    QMenu* separators = menu->actions()[0]->menu();
    ASSERT_TRUE(separators);
    const QList<QAction*> items = separators->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), "Day");
    EXPECT_EQ(items[3]->text(), "Year");
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    ChartTimeScaleRendererSettings& settings = *scale().settings;
    // Each trigger flips one switch and refreshes once: day goes from on to off, the other three
    // from off to on, which makes four refreshes.
    for (QAction* item : items) {
        item->trigger();
    }
    EXPECT_FALSE(settings.daySeparatorVisability);
    EXPECT_TRUE(settings.weekSeparatorVisability && settings.monthSeparatorVisability &&
                settings.yearSeparatorVisability);
    EXPECT_EQ(refreshes, 4);
    settings.daySeparatorVisability = true;
    // The setting was changed behind the menu's back. Emitting the signal stands for opening the
    // submenu, which must read the check marks from the settings again.
    QMetaObject::invokeMethod(separators, "aboutToShow");
    EXPECT_TRUE(items[0]->isChecked());
    // The same point gave a menu a moment ago, so being hidden is the one reason for getting none
    // now.
    scale().setVisible(false);
    EXPECT_FALSE(scale().fillContextMenu(event));
}

// Keeps the two fit switches in plain public fields, so a test can see what a row wrote without a
// real trading-tools renderer.
class FakeFit : public ChartTimeScaleRenderer::TradingToolsFit {
public:
    bool orders = true;
    bool alerts = false;
    bool fitOrdersPositions() const override { return orders; }
    bool fitAlerts() const override { return alerts; }
    void setFitOrdersPositions(bool value) override { orders = value; }
    void setFitAlerts(bool value) override { alerts = value; }
};

TEST_F(ChartTimeScaleRendererTest, SettingsRowsInPriorityOrderWithTheAlertRowByRight) {
    // No trading-tools renderer: no rows.
    chart_->tradingToolsRenderer.reset();
    EXPECT_TRUE(scale().properties().empty());
    auto fit = std::make_shared<FakeFit>();
    int refreshes = 0;
    bool allow = false;
    scale().chart.tradingTools = [fit] { return fit; };
    // Captured by reference, so setting allow to true later changes what the next properties()
    // call returns.
    scale().chart.allowAlerts = [&allow] { return allow; };
    scale().chart.refresh = [&refreshes](bool, bool) { ++refreshes; };
    // Keeps the order of the rows as returned, without sorting, so comparing with the expected
    // list checks order as well as content.
    const auto priorities = [](const DynPropertyList& list) {
        std::vector<int> out;
        for (const auto& row : list) {
            out.push_back(row->priority);
        }
        return out;
    };
    const std::vector<int> withoutAlerts{1212, 1211, 1210, 1208, 1207, 1206, 1205, 1000,
                                         999,  998,  997,  996,  995,  994,  993,  992};
    EXPECT_EQ(priorities(scale().properties()), withoutAlerts);
    allow = true;
    refreshes = 0;
    DynPropertyList rows = scale().properties();
    // Building the rows changes nothing and refreshes nothing.
    EXPECT_EQ(refreshes, 0);
    std::vector<int> withAlerts = withoutAlerts;
    // Index 7 lies between 1205 and 1000, so the alert row's 1201 keeps the list in descending
    // order.
    withAlerts.insert(withAlerts.begin() + 7, 1201);
    EXPECT_EQ(priorities(rows), withAlerts);

    // The rows change what they show: the week switch, the zoom mode, the fit.
    ChartTimeScaleRendererSettings& settings = *scale().settings;
    ASSERT_FALSE(settings.weekSeparatorVisability);
    refreshes = 0;
    // Rows are picked by position in the list that includes the alert row: index 11 is priority
    // 997, 5 is 1206 and 7 is 1201. A cast to the wrong row type throws and fails the test, so a
    // new row above these means adjusting the indexes.
    dynamic_cast<BoolDynProperty&>(*rows[11]).setValue(true);
    EXPECT_TRUE(settings.weekSeparatorVisability);
    dynamic_cast<DoubleRadioBoxProperty&>(*rows[5]).sideClicked(false);
    EXPECT_FALSE(chart_->mainWindow->autoScale);
    dynamic_cast<BoolDynProperty&>(*rows[7]).setValue(true);
    EXPECT_TRUE(fit->alerts);
    // One refresh for each of the three edits, counted from the reset just before them.
    EXPECT_EQ(refreshes, 3);
}

} // namespace
} // namespace quantelo
