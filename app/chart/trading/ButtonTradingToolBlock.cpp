/*
 * Sizes and paints one block of a trading tool, holding a picture, a text or both, centred on the
 * line y. The text is refreshed and the picture fetched before measuring; the background is then
 * filled at the final width and the content painted over it.
 */
#include "chart/trading/ButtonTradingToolBlock.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quantelo {

ButtonTradingToolBlock::ButtonTradingToolBlock(std::weak_ptr<CommonToolView> tradingTool, Content content,
                                               double minButtonWidth,
                                               std::function<std::optional<QImage>()> image)
    : CommonTradingToolBlock(std::move(tradingTool), std::move(content)), minButtonWidth(minButtonWidth),
      image(std::move(image)) {}

QRectF ButtonTradingToolBlock::draw(double x, double y, QPainter& painter, bool isFirst, bool isLast) {
    updateAttributedText();
    std::optional<QImage> picture = image ? image() : std::nullopt;
    // A null image counts as none, so it adds no inner margin and a text beside it is centred
    // alone.
    if (picture && picture->isNull()) {
        picture.reset();
    }
    const std::shared_ptr<const TradingToolText> text = attributedText();
    const double p = leftRightTextPadding;
    const QSizeF imageSize = picture ? picture->deviceIndependentSize() : QSizeF();
    const QSizeF textSize = text ? text->size() : QSizeF();

    double width = 0;
    if (picture && text) {
        // The margin p counts three times: between picture and text, and at both ends. With p 4, a
        // picture 12 wide and a text 30 wide need 54.
        width = std::max(minButtonWidth, imageSize.width() + p + textSize.width() + 2 * p);
    } else if (picture) {
        width = std::max(minButtonWidth, imageSize.width() + 2 * p);
    } else if (text) {
        width = std::max(minButtonWidth, textSize.width() + 2 * p);
    }
    const QRectF block = fillBackground(painter, x, y, width, isFirst, isLast);

    if (picture) {
        // Without the outer margins, so the slack from minButtonWidth is split evenly on both
        // sides.
        const double contentWidth = imageSize.width() + (text ? p + textSize.width() : 0);
        const QRectF imageRect(std::round(x + (width - contentWidth) / 2),
                               std::round(y - imageSize.height() / 2), imageSize.width(), imageSize.height());
        painter.drawImage(imageRect, *picture);
        if (text) {
            text->draw(painter, QRectF(imageRect.right() + p, y - textSize.height() / 2, textSize.width(),
                                       textSize.height()));
        }
    } else if (text) {
        text->draw(painter, QRectF(x + (width - textSize.width()) / 2, y - textSize.height() / 2,
                                   textSize.width(), textSize.height()));
    }
    return block;
}

} // namespace quantelo
