#pragma once

#include "chart/trading/CommonTradingToolBlock.h"

#include <QImage>

namespace quantelo {

// A block with an image, a text or both, centred in a block at least
// `minButtonWidth` wide (the title, the toggles, the close button).
class ButtonTradingToolBlock : public CommonTradingToolBlock {
public:
    ButtonTradingToolBlock(std::weak_ptr<CommonToolView> tradingTool, Content content, double minButtonWidth,
                           std::function<std::optional<QImage>()> image);

    // The content width is the image's, the margin and the text's; the block
    // that width and a margin each side, at least minButtonWidth; zero wide
    // with neither image nor text.
    QRectF draw(double x, double y, QPainter& painter, bool isFirst, bool isLast) override;

    const double minButtonWidth;
    const std::function<std::optional<QImage>()> image;
};

} // namespace quantelo
