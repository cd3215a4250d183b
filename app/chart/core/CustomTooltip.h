#pragma once

#include "controls/views/InfoPopoverViewController.h"

#include <QRectF>
#include <QString>

namespace quantelo {

// A tooltip a chart renderer offers: its text, the edge of `rect` it shows
// at, and the rectangle in view coordinates. Equal when all three are.
struct CustomTooltip {
    QString text;
    PopoverEdge preferedEdge = PopoverEdge::maxY;
    QRectF rect;

    friend bool operator==(const CustomTooltip&, const CustomTooltip&) = default;
};

} // namespace quantelo
