#pragma once

#include <QRectF>

#include <memory>

namespace quantelo {

class MarketDepthRow;

// A drawn row of the Level 2 table and where it lies in the view; a copy
// shares the row.
struct CustomMDRect {
    QRectF rect;
    std::shared_ptr<MarketDepthRow> row;
};

} // namespace quantelo
