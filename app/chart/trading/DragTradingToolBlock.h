#pragma once

#include "chart/trading/CommonTradingToolBlock.h"

#include <QImage>

namespace quantelo {

// The drag handle: a block of a fixed width with two grip lines.
class DragTradingToolBlock : public CommonTradingToolBlock {
public:
    DragTradingToolBlock(std::weak_ptr<CommonToolView> tradingTool, Content content, double fullWidth,
                         std::function<std::optional<QImage>()> image);

    // fullWidth wide; the grip lines at 3 and 6 points from its left edge,
    // 3 points short of its top and bottom, in the content colour.
    QRectF draw(double x, double y, QPainter& painter, bool isFirst, bool isLast) override;

    const double fullWidth;
    // Carried for the views that ask; the handle draws its grip lines only.
    const std::function<std::optional<QImage>()> image;
};

} // namespace quantelo
