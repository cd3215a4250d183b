#include "chart/view/CashItemSeriesPointConverter.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"

#include <cmath>

namespace quantelo {

namespace {

// The left edge of the slot at a fractional position.
double slotX(const ChartWindow& window, double index) { return window.xFromIndex(index); }

} // namespace

CashItemSeriesPointConverter::CashItemSeriesPointConverter(std::weak_ptr<const ChartWindow> window,
                                                           std::shared_ptr<const ChartCashItemSeries> series)
    : IPointConverter(std::move(window)), series_(std::move(series)) {}

double CashItemSeriesPointConverter::timeFromX(double x) const {
    const ChartWindow* window = scalesPane();
    if (window == nullptr || !series_ || window->xScale == 0) {
        return 0;
    }
    const QRectF client = window->clientRectangle();
    return series_->timeForFractionalIndex(window->i1 - (client.x() + client.width() - x) / window->xScale +
                                           1);
}

double CashItemSeriesPointConverter::valueFromY(double y) const {
    const ChartWindow* window = scalesPane();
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

double CashItemSeriesPointConverter::indexFromTime(double time) const {
    return series_ ? series_->indexForTime(time) : 0;
}

double CashItemSeriesPointConverter::barCenterXFromTime(double time) const {
    const ChartWindow* window = scalesPane();
    if (window == nullptr || !series_) {
        return 0;
    }
    return slotX(*window, std::floor(series_->indexForTime(time))) + window->xScale / 2;
}

} // namespace quantelo
