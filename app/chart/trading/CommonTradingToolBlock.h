#pragma once

#include "chart/trading/TradingToolBlock.h"
#include "chart/trading/TradingToolText.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quantelo {

class CommonToolView;

// The base of the label blocks: texts, font, colours, height, visibility,
// click and tooltip come from closures the tool view gives, evaluated at
// every paint, so a block always shows its tool's current state. The closures
// hold their view weakly and answer neutral values once it is gone; an empty
// closure answers the same: no text, the labels' face, white, the label
// height, not visible. The base draws nothing.
class CommonTradingToolBlock : public TradingToolBlock {
public:
    // The closures of a block, all optional.
    struct Content {
        std::function<std::optional<QString>()> text;
        std::function<QColor(bool hovered)> background;
        std::function<QColor()> contentColor;
        // None, or a closure answering none: the labels' face.
        std::function<std::optional<QFont>()> font;
        std::function<bool()> tapAction;
        std::function<std::optional<QString>()> tooltip;
        std::function<double()> height;
        std::function<bool()> isVisible;
    };

    CommonTradingToolBlock(std::weak_ptr<CommonToolView> tradingTool, Content content);

    // The zero rectangle; the blocks below draw themselves.
    QRectF draw(double x, double y, QPainter& painter, bool isFirst, bool isLast) override;
    const std::optional<QRectF>& rect() const override { return rect_; }
    void setRect(std::optional<QRectF> rect) override { rect_ = rect; }
    const std::function<bool()>& tapAction() const override { return content_.tapAction; }
    bool isVisible() const override { return content_.isVisible && content_.isVisible(); }
    // Hovered while the rectangle of the last draw holds the point.
    bool updateHover(QPointF point) override;
    void resetHover() override { isHovered_ = false; }
    // The tooltip's text inside the last drawn rectangle, at its bottom edge;
    // none outside it, before a draw or when the closure answers none.
    std::optional<CustomTooltip> customTooltip(QPointF point) const override;

    bool isHovered() const { return isHovered_; }
    const std::weak_ptr<CommonToolView>& tradingTool() const { return tradingTool_; }

    // Rebuilds the cached text when its text, font or colour changed since
    // the last call; none while the text closure answers none.
    void updateAttributedText();
    const std::shared_ptr<const TradingToolText>& attributedText() const { return attributedText_; }

    // Margin left and right of texts and images.
    const double leftRightTextPadding;

protected:
    // The closures' answers, neutral where a closure is empty.
    std::optional<QString> currentText() const;
    QFont currentFont() const;
    QColor currentBackground() const;
    QColor currentContentColor() const;
    double currentHeight() const;

    // Fills the block's rectangle (x, y − h/2, w, h) in its background with
    // the row's outer corners rounded, keeps it as `rect` and answers it.
    QRectF fillBackground(QPainter& painter, double x, double y, double width, bool isFirst, bool isLast);

    Content content_;

private:
    bool isHovered_ = false;
    std::optional<QRectF> rect_;
    std::optional<QString> prevText_;
    std::optional<QFont> prevFont_;
    std::optional<QColor> prevTextColor_;
    std::shared_ptr<const TradingToolText> attributedText_;
    std::weak_ptr<CommonToolView> tradingTool_;
};

} // namespace quantelo
