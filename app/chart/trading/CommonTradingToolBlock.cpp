/*
 * Answers every property of a label block from its closure or a default, and keeps the two pieces
 * of state that outlast a paint: the last filled rectangle and the cached text. A subclass's draw
 * calls fillBackground, which stores the rectangle; updateHover and customTooltip then test points
 * against it, so both answer nothing until a draw or setRect has supplied one. The hover flag
 * flows back into the next paint through the background closure.
 */
#include "chart/trading/CommonTradingToolBlock.h"

#include "chart/trading/TradingToolMetrics.h"
#include "controls/views/PathUtils.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace quantelo {

CommonTradingToolBlock::CommonTradingToolBlock(std::weak_ptr<CommonToolView> tradingTool, Content content)
    : leftRightTextPadding(TradingToolMetrics::textMargin), content_(std::move(content)),
      tradingTool_(std::move(tradingTool)) {}

QRectF CommonTradingToolBlock::draw(double /*x*/, double /*y*/, QPainter& /*painter*/, bool /*isFirst*/,
                                    bool /*isLast*/) {
    return {};
}

bool CommonTradingToolBlock::updateHover(QPointF point) {
    const bool was = isHovered_;
    // QRectF::contains counts the edges as inside but rejects a rectangle of zero width, so a
    // block drawn zero wide cannot become hovered.
    isHovered_ = rect_.has_value() && rect_->contains(point);
    return was != isHovered_;
}

std::optional<CustomTooltip> CommonTradingToolBlock::customTooltip(QPointF point) const {
    if (!content_.tooltip || !rect_ || !rect_->contains(point)) {
        return std::nullopt;
    }
    std::optional<QString> text = content_.tooltip();
    if (!text) {
        return std::nullopt;
    }
    return CustomTooltip{std::move(*text), PopoverEdge::maxY, *rect_};
}

void CommonTradingToolBlock::updateAttributedText() {
    std::optional<QString> text = currentText();
    QFont font = currentFont();
    QColor color = currentContentColor();
    // The empty prevFont_ and prevTextColor_ make the first call go through even when there is no
    // text, and they are checked before being dereferenced.
    if (text == prevText_ && prevFont_ && font == *prevFont_ && prevTextColor_ && color == *prevTextColor_) {
        return;
    }
    // A new object replaces the old one instead of changing it, so a caller still holding the
    // earlier pointer keeps a valid text. The moves below must stay after this line, which still
    // reads text and font.
    attributedText_ = text ? std::make_shared<const TradingToolText>(*text, font, color) : nullptr;
    prevText_ = std::move(text);
    prevFont_ = std::move(font);
    prevTextColor_ = color;
}

std::optional<QString> CommonTradingToolBlock::currentText() const {
    return content_.text ? content_.text() : std::nullopt;
}

QFont CommonTradingToolBlock::currentFont() const {
    if (content_.font) {
        if (std::optional<QFont> font = content_.font()) {
            return *font;
        }
    }
    return TradingToolMetrics::font();
}

QColor CommonTradingToolBlock::currentBackground() const {
    return content_.background ? content_.background(isHovered_) : QColor(Qt::white);
}

QColor CommonTradingToolBlock::currentContentColor() const {
    return content_.contentColor ? content_.contentColor() : QColor(Qt::white);
}

double CommonTradingToolBlock::currentHeight() const {
    return content_.height ? content_.height() : TradingToolMetrics::labelHeight;
}

QRectF CommonTradingToolBlock::fillBackground(QPainter& painter, double x, double y, double width,
                                              bool isFirst, bool isLast) {
    const double height = currentHeight();
    // y is the vertical centre: y = 100 with a height of 20 gives a block from 90 to 110.
    const QRectF block(x, y - height / 2, width, height);
    // A block that is both first and last gets all four corners, one in the middle of the row
    // none.
    RectCorners corners = RectCorners::none;
    if (isFirst) {
        corners = corners | RectCorners::topLeft | RectCorners::bottomLeft;
    }
    if (isLast) {
        corners = corners | RectCorners::topRight | RectCorners::bottomRight;
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    addCornerRoundedRect(path, block, corners, TradingToolMetrics::blockCornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, currentBackground());
    painter.restore();
    rect_ = block;
    return block;
}

} // namespace quantelo
