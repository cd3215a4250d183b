/*
 * Translates between a pane's pixels and the times and values of the main series. Horizontally a
 * time goes through the series to a fractional bar index, and from there through the pane's i1 and
 * xScale to an x; vertically a value maps linearly from fMinFloatY by yScale, with y growing
 * downwards. Conversions that need the pane fetch it through scalesPane() at the call and answer 0
 * without it. The two batch methods apply the single-point formulas to arrays, and one of them
 * also keeps bar indexes between calls.
 */
#include "chart/view/CashItemSeriesPointConverter.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace quantelo {

namespace {

// The left edge of the slot at a fractional position.
double slotX(const QRectF& client, const ChartWindow& window, double index) {
    // The slot at i1 ends on the right edge. With that edge at 1000, xScale 10 and i1 99, index 99
    // gives 990 and index 98 gives 980.
    return client.x() + client.width() - (window.i1 - index + 1) * window.xScale;
}

double slotX(const ChartWindow& window, double index) { return window.xFromIndex(index); }

// yFromValue's formula with the pane's client rectangle taken once.
double valueY(const QRectF& client, const ChartWindow& window, double value) {
    // The pane's minimum lies on the bottom edge: with bottom 400, minimum 50 and yScale 2, the
    // value 60 gives 380.
    return client.bottom() - (value - window.fMinFloatY) * window.yScale;
}

} // namespace

CashItemSeriesPointConverter::CashItemSeriesPointConverter(std::weak_ptr<const ChartWindow> window,
                                                           std::shared_ptr<const ChartCashItemSeries> series)
    : IPointConverter(std::move(window)), series_(std::move(series)) {}

double CashItemSeriesPointConverter::timeFromX(double x) const {
    const ChartWindow* window = scalesPane();
    if (window == nullptr || !series_ || window->xScale == 0) {
        return 0;
    }
    // slotX solved for the index, hence the + 1 at the end. With the numbers used there, x 985
    // gives 99 - 1.5 + 1 = 98.5, the middle of slot 98.
    const QRectF client = window->clientRectangle();
    return series_->timeForFractionalIndex(window->i1 - (client.x() + client.width() - x) / window->xScale +
                                           1);
}

double CashItemSeriesPointConverter::valueFromY(double y) const {
    const ChartWindow* window = scalesPane();
    // Chart::recomputeYScale sets yScale to 0 for a flat range, so the division below needs this
    // check.
    if (window == nullptr || window->yScale == 0) {
        return 0;
    }
    return window->fMinFloatY + (window->clientRectangle().bottom() - y) / window->yScale;
}

double CashItemSeriesPointConverter::xFromTime(double time) const {
    const ChartWindow* window = scalesPane();
    if (window == nullptr || !series_) {
        return 0;
    }
    return slotX(*window, series_->indexForTime(time));
}

void CashItemSeriesPointConverter::screenPointsFromTimesAndValues(const double* times, const double* values,
                                                                  std::size_t count, double* xs,
                                                                  double* ys) const {
    // The pane and its client rectangle once, then xFromTime's and
    // yFromValue's own formulas for each point.
    const ChartWindow* window = scalesPane();
    // The outputs are filled even without a pane, so the caller does not read coordinates that
    // were never written.
    if (window == nullptr) {
        std::fill(xs, xs + count, 0.0);
        std::fill(ys, ys + count, 0.0);
        return;
    }
    const QRectF client = window->clientRectangle();
    const ChartCashItemSeries* series = series_.get();
    const bool flat = window->yScale == 0;
    for (std::size_t i = 0; i < count; ++i) {
        xs[i] = series != nullptr ? slotX(client, *window, series->indexForTime(times[i])) : 0.0;
        ys[i] = flat ? 0.0 : valueY(client, *window, values[i]);
    }
}

void CashItemSeriesPointConverter::screenPointsKeepingPositions(const double* times, const double* values,
                                                                std::size_t count, double* xs, double* ys,
                                                                KeptBarPosition* kept) const {
    const ChartWindow* window = scalesPane();
    const ChartCashItemSeries* series = series_.get();
    if (window == nullptr || series == nullptr) {
        screenPointsFromTimesAndValues(times, values, count, xs, ys);
        return;
    }
    // As screenPointsFromTimesAndValues, the position of a time taken from
    // its kept entry while the time (to the bit) and the time line stay:
    // the series answers the same for the same time on the same time line.
    const std::uint64_t stamp = series->timeLineStamp();
    const QRectF client = window->clientRectangle();
    const bool flat = window->yScale == 0;
    for (std::size_t i = 0; i < count; ++i) {
        KeptBarPosition& at = kept[i];
        double index = at.index;
        // A stamp of 0 does not count as a match, so such a series is asked for each point.
        // Comparing bits lets a kept NaN time match itself and tells 0.0 from -0.0.
        if (stamp == 0 || at.stamp != stamp ||
            std::bit_cast<std::uint64_t>(at.time) != std::bit_cast<std::uint64_t>(times[i])) {
            index = series->indexForTime(times[i]);
            at = {stamp, times[i], index};
        }
        xs[i] = slotX(client, *window, index);
        ys[i] = flat ? 0.0 : valueY(client, *window, values[i]);
    }
}

double CashItemSeriesPointConverter::indexFromTime(double time) const {
    return series_ ? series_->indexForTime(time) : 0;
}

double CashItemSeriesPointConverter::barCenterXFromTime(double time) const {
    const ChartWindow* window = scalesPane();
    if (window == nullptr || !series_) {
        return 0;
    }
    // floor drops the position within the bar: index 98.5 becomes slot 98, whose left edge 980
    // plus half of 10 gives 985.
    return slotX(*window, std::floor(series_->indexForTime(time))) + window->xScale / 2;
}

} // namespace quantelo
