#include "chart/core/PanePointConverter.h"

#include "chart/core/ChartWindow.h"

namespace quantelo {

PanePointConverter::PanePointConverter(std::weak_ptr<const ChartWindow> window)
    : IPointConverter(std::move(window)) {}

double PanePointConverter::timeFromX(double) const { return 0; }

double PanePointConverter::valueFromY(double y) const {
    const ChartWindow* window = scalesPane();
    if (window == nullptr || window->yScale == 0) {
        return 0;
    }
    return window->fMinFloatY + (window->clientRectangle().bottom() - y) / window->yScale;
}

double PanePointConverter::xFromTime(double) const { return 0; }

double PanePointConverter::indexFromTime(double) const { return 0; }

double PanePointConverter::barCenterXFromTime(double) const { return 0; }

} // namespace quantelo
