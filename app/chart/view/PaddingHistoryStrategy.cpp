/*
 * Fetches older history when a chart shows more positions than it has bars for, and shows a
 * spinner meanwhile. A cycle begins when a drag past the left edge ends or when a check finds
 * empty space; startLoading then requests the stretch before the last one requested. After that
 * needMoreHistory decides whether to go on, stepping the model's start time further back until
 * enough bars exist or the attempts run out. The enable flag marks a running cycle and keeps the
 * triggers from starting a second one, while desireAmount carries the target from the trigger to
 * that decision.
 */
#include "chart/view/PaddingHistoryStrategy.h"

#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartCashItemListener.h"
#include "controls/views/SpinningProgressIndicator.h"
#include "foundation/dates/DateUtils.h"
#include "history/series/CashItem.h"
#include "theme/Colors.h"

#include <algorithm>

namespace quantelo {

namespace {

constexpr std::int64_t hourMs = 3'600'000;
constexpr std::int64_t dayMs = 86'400'000;

} // namespace

PaddingHistoryStrategy::PaddingHistoryStrategy(Chart* chart) : chart_(chart) {
    // The spinner is created as a child of the chart, which therefore owns it. Without a chart
    // there is none, and the progress methods return early.
    if (chart != nullptr) {
        // The project's spinning wheel, hidden while stopped.
        auto* spinner = new SpinningProgressIndicator(Colors::shared().textFieldTextColor(), chart);
        spinner->setObjectName(QStringLiteral("paddingHistoryProgress"));
        spinner->setGeometry(0, 0, 20, 20);
        spinner->hide();
        progressIndicator_ = spinner;
    }
}

PaddingHistoryStrategy::~PaddingHistoryStrategy() = default;

// Tick charts get 20 fruitless rounds before giving up; other aggregations, or no chart, get 5.
std::int64_t PaddingHistoryStrategy::attemptLimit() const {
    return chart_ && chart_->aggregationType == ChartAggregationType::tick ? 20 : 5;
}

// The number of bar positions that fit the pane: 800 wide at an xScale of 8 gives 100. A scale of
// zero or less gives 0, which also avoids the division.
double PaddingHistoryStrategy::visiblePositions() const {
    if (!chart_ || !chart_->mainWindow || chart_->mainWindow->xScale <= 0) {
        return 0;
    }
    return chart_->mainWindow->clientRectangle().width() / chart_->mainWindow->xScale;
}

void PaddingHistoryStrategy::updateProgressFrame() {
    if (!progressIndicator_) {
        return;
    }
    if (chart_ && chart_->mainWindow) {
        const QRectF client = chart_->mainWindow->clientRectangle();
        // The spinner's bottom at the pane's middle (y grows downwards).
        progressIndicator_->setGeometry(static_cast<int>(10 + client.left()),
                                        static_cast<int>(client.center().y() - 20), 20, 20);
    } else {
        const int height = chart_ ? chart_->height() : 20;
        progressIndicator_->setGeometry(10, height - 20, 20, 20);
    }
}

void PaddingHistoryStrategy::updateProgressIndicator() {
    auto* spinner = qobject_cast<SpinningProgressIndicator*>(progressIndicator_.data());
    if (spinner == nullptr) {
        return;
    }
    if (enable) {
        // With no bars yet, or during the chart's own loading, the spinner is left as it was, even
        // though the cycle is enabled.
        if (chart_ && chart_->mainCashItemSeries && chart_->mainCashItemSeries->count() > 0 &&
            !chart_->loadingNow) {
            updateProgressFrame();
            spinner->show();
            spinner->raise();
            spinner->startAnimation();
        }
    } else {
        spinner->stopAnimation();
        spinner->hide();
    }
}

void PaddingHistoryStrategy::dragPastLeftEdge(double i1) {
    if (!chart_ || !chart_->mainWindow || !chart_->mainCashItemSeries || !chart_->chartController) {
        return;
    }
    ChartCashItemSeries& series = *chart_->mainCashItemSeries;
    if (series.count() < 1 || chart_->loadingNow || attemptsExhausted() ||
        chart_->chartController->suspendRefreshChart || !availableDragging) {
        return;
    }
    const double visible = visiblePositions();
    const auto extra = static_cast<std::int64_t>(visible - i1);
    // With 100 positions visible, i1 at 80 and 10 bars of padding at mouse down, the padding is 20
    // + 10 = 30. At i1 = 30 it would be 80 but is capped at 50, so at most half the pane is opened
    // up.
    const std::int64_t padding =
        std::min(extra + lastMouseDownLeftPadding, static_cast<std::int64_t>(visible * 0.5));
    series.setPaddingBarsCount(padding);
    wasDragging = true;
}

void PaddingHistoryStrategy::dragEnded() {
    if (wasDragging && chart_ && chart_->mainCashItemSeries) {
        // Measured the same way as the available amount in needMoreHistory, so the two can be
        // compared. It is set even while a cycle is running, which then works towards the new
        // target.
        desireAmount = chart_->mainCashItemSeries->count() - chart_->barsToRight_Bars;
        if (!enable && !chart_->loadingNow && availableDragging) {
            startingReason = StartingReason::dragging;
            startLoading(false);
        }
    }
    // Mouse release and scroll end both come here; clearing the flag makes the second of them do
    // nothing for the same drag.
    wasDragging = false;
}

void PaddingHistoryStrategy::mouseReleased() { dragEnded(); }

void PaddingHistoryStrategy::scrollEnded() { dragEnded(); }

void PaddingHistoryStrategy::checkNeedMoreHistory() {
    if (!chart_ || !chart_->mainWindow || !chart_->mainCashItemSeries || !chart_->chartController) {
        return;
    }
    // Done ahead of the checks below, so the spinner follows the pane even when no loading is due.
    updateProgressFrame();
    const ChartCashItemSeries& series = *chart_->mainCashItemSeries;
    if (series.count() < 1 || chart_->loadingNow || attemptsExhausted() ||
        chart_->chartController->suspendRefreshChart) {
        return;
    }
    // With 100 positions and 70 bars, 30 are missing. The target is this shortfall, not the total;
    // the separate test of the count against the visible positions in needMoreHistory keeps the
    // cycle going until the pane is full.
    const std::int64_t missing = static_cast<std::int64_t>(visiblePositions()) - series.count();
    if (missing > 0 && !enable) {
        desireAmount = missing;
        if (availableDragging) {
            startingReason = StartingReason::emptySpace;
            startLoading(false);
        }
    }
}

std::int64_t PaddingHistoryStrategy::historyStep(bool increasedStep, std::int64_t span) const {
    if (!availableDragging || !chart_) {
        return 0;
    }
    const std::optional<TimeFrameInfo> timeFrame = chart_->timeFrameInfo();
    if (!timeFrame) {
        return 0;
    }
    std::int64_t step = 0;
    switch (timeFrame->basePeriodType()) {
    case TimePeriods::tick: step = hourMs; break;
    case TimePeriods::day: step = 365 * dayMs; break;
    default: step = increasedStep ? 3 * dayMs : dayMs; break;
    }
    // At least twice the span, so a wide gap is not crept up on: a minute chart steps one day, but
    // with a span of 18 hours it steps 36. A result of 0 means no step can be told.
    return std::max(step, 2 * span);
}

void PaddingHistoryStrategy::endCycle() {
    // Cleared first, because the update reads the flag to decide between showing and hiding.
    enable = false;
    updateProgressIndicator();
}

void PaddingHistoryStrategy::startLoading(bool increasedStep) {
    enable = true;
    updateProgressIndicator();
    if (!chart_ || !chart_->mainCashItemSeries) {
        return;
    }
    std::optional<ReloadHistoryParams> params = chart_->makeReloadHistoryParams();
    if (!params) {
        endCycle();
        return;
    }
    const std::shared_ptr<CashItem> item = chart_->mainCashItemSeries->cashItem();
    if (!item) {
        endCycle();
        lastCashItemCount = -1;
        desireAmount = 0;
        return;
    }
    if (!chart_->model || !chart_->timeFrameInfo()) {
        // Nothing to step back by: the cycle ends rather than turn for ever.
        endCycle();
        return;
    }
    const ChartCashItemSeries& series = *chart_->mainCashItemSeries;
    const std::int64_t span = series.dataStartTime() - series.leftRelativeBorder();
    const std::int64_t step = historyStep(increasedStep, span);
    std::int64_t last = 0;
    // The result is used on the next line, so perform has to run the callback before it returns.
    item->perform([&] { last = item->lastRequestedFromTime(); });
    // The new stretch ends where the last requested one began, so successive requests walk
    // backwards without a gap. The start is held at 1 or later: a last time of 1,000,000 less an
    // hour's 3,600,000 would be negative and becomes 1.
    const std::int64_t from = std::max<std::int64_t>(1, last - step);
    params->fromTime = from;
    params->toTime = last;
    // Marked before the request, so anything delivered during reloadHistory already finds the
    // listener loading.
    if (ChartCashItemListener* listener = chart_->cashItemListener()) {
        listener->setLoading(true);
    }
    item->reloadHistory(*params);
    chart_->model->historyFrom = dateFromMilliseconds(from);
}

// Returns true when another round is needed, having already moved the model's start time back for
// it.
bool PaddingHistoryStrategy::needMoreHistory(ChartCashItemSeries& series, ChartMVCModel& model, bool stop) {
    if (!chart_) {
        return false;
    }
    const std::int64_t n = series.count();
    const std::int64_t available = n - chart_->barsToRight_Bars;
    const auto visible = static_cast<std::int64_t>(visiblePositions());
    // Both must hold: enough bars left of the right margin for the target, and enough in total to
    // fill the pane.
    if (available >= desireAmount && n >= visible) {
        attemptCount = 0;
        lastCashItemCount = -1;
        endCycle();
        desireAmount = 0;
        return false;
    }
    if (stop || attemptsExhausted()) {
        // Left at the limit rather than reset to zero, unlike after success, so giving up is
        // remembered beyond this cycle.
        attemptCount = attemptLimit();
        endCycle();
        lastCashItemCount = -1;
        desireAmount = 0;
        return false;
    }
    if (!chart_->mainWindow || !model.timeFrameInfo()) {
        return false;
    }
    // The larger shortfall wins: with 80 bars, 10 to the right, a target of 95 and 100 visible, it
    // is max(95 - 70, 100 - 80) = 25.
    series.setPaddingBarsCount(std::max(desireAmount - available, visible - n));
    const std::int64_t step = historyStep(false, series.dataStartTime() - series.leftRelativeBorder());
    model.historyFrom =
        dateFromMilliseconds(std::max<std::int64_t>(1, millisecondsSince1970(model.historyFrom) - step));
    // Only rounds that leave the count unchanged use up an attempt, and progress does not give any
    // back: counts of 70, 70, 90, 90 make two. The reset value -1 matches no count, so a first
    // round is free.
    if (lastCashItemCount == series.count()) {
        ++attemptCount;
    }
    lastCashItemCount = series.count();
    return true;
}

} // namespace quantelo
