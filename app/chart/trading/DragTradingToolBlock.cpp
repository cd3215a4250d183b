/*
 * Paints the drag handle by letting fillBackground lay down and record the block, then drawing two
 * vertical lines inside the rectangle it answers.
 */
#include "chart/trading/DragTradingToolBlock.h"

#include <QPainter>
#include <QPen>

#include <utility>

namespace quantelo {

DragTradingToolBlock::DragTradingToolBlock(std::weak_ptr<CommonToolView> tradingTool, Content content,
                                           double fullWidth, std::function<std::optional<QImage>()> image)
    : CommonTradingToolBlock(std::move(tradingTool), std::move(content)), fullWidth(fullWidth),
      image(std::move(image)) {}

QRectF DragTradingToolBlock::draw(double x, double y, QPainter& painter, bool isFirst, bool isLast) {
    const QRectF block = fillBackground(painter, x, y, fullWidth, isFirst, isLast);
    painter.save();
    // Without antialiasing the one-wide lines stay crisp instead of blurring over two pixel
    // columns.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen grip(currentContentColor());
    grip.setWidthF(1);
    grip.setStyle(Qt::SolidLine);
    painter.setPen(grip);
    // With x = 10 and a block from 90 to 110, the lines stand at 13 and 16 and run from 93 to 107.
    for (const double offset : {3.0, 6.0}) {
        painter.drawLine(QPointF(x + offset, block.top() + 3), QPointF(x + offset, block.bottom() - 3));
    }
    painter.restore();
    return block;
}

} // namespace quantelo
