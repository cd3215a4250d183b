#include "chart/core/PanePointConverter.h"

#include "chart/core/ChartWindow.h"

namespace quantelo {

PanePointConverter::PanePointConverter(std::weak_ptr<const ChartWindow> window)
    : window_(std::move(window)), raw_(window_.lock().get()) {}

double PanePointConverter::timeFromX(double) const { return 0; }

double PanePointConverter::valueFromY(double y) const {
    const ChartWindow* window = pane();
    if (window == nullptr || window->yScale == 0) {
        return 0;
    }
    return window->fMinFloatY + (window->clientRectangle().bottom() - y) / window->yScale;
}

double PanePointConverter::xFromTime(double) const { return 0; }

double PanePointConverter::yFromValue(double value) const {
    const ChartWindow* window = pane();
    if (window == nullptr || window->yScale == 0) {
        return 0;
    }
    return window->clientRectangle().bottom() - (value - window->fMinFloatY) * window->yScale;
}

double PanePointConverter::indexFromTime(double) const { return 0; }

double PanePointConverter::xFromIndex(std::int64_t index) const {
    const ChartWindow* window = pane();
    if (window == nullptr) {
        return 0;
    }
    return window->clientRectangle().right() - (window->i1 - static_cast<double>(index) + 1) * window->xScale;
}

double PanePointConverter::barCenterXFromTime(double) const { return 0; }

} // namespace quantelo
