#pragma once

#include "market/depth/DepthBaseRenderer.h"
#include "market/depth/DepthText.h"

#include <QFont>
#include <QRectF>

#include <memory>
#include <optional>

namespace quantelo {

class SymbolInfo;

// The day-range strip at the top of the price ladder: the day's low in a box
// at the left, the high in a box at the right, and between them a range
// line with a knob at each end and a marker at the current price. Drawn
// while the view's switch is on; it claims no pointer event. Main thread
// only.
class SuperDomIndicatorRenderer : public DepthBaseRenderer {
public:
    // The strip's height.
    static constexpr double stripHeight = 30;

    using DepthBaseRenderer::DepthBaseRenderer;

    // The width of the two price boxes in the last drawing: they grow at
    // once and shrink only by 5 points or more, so they do not jitter.
    double previousWidth = 0;
    double textPadding = 4;
    // The low box's distance from the left edge, the high box's from the
    // right, and the range line's from the low box.
    double contentPadding = 7;
    double indicatorHeigh = 6;
    double knobWidth = 4;

    // Where the strip's parts lie; a line (and its knobs) with no room is
    // left out.
    struct Geometry {
        QRectF lowBox;
        QRectF highBox;
        std::optional<QRectF> line;
        std::optional<QRectF> lowKnob;
        std::optional<QRectF> highKnob;
        std::optional<QRectF> marker;
    };

    void draw(QPainter& painter) override;

    // The box width for texts this wide: the widest text with its padding,
    // kept at the last width while it shrinks by less than 5 points.
    // Updates `previousWidth`.
    double boxWidth(double widestText);
    // The strip's parts for boxes `boxWidth` wide and texts `textHeight`
    // high, and the day's prices.
    Geometry geometry(double boxWidth, double textHeight, double low, double high, double current) const;

private:
    // The day's two price texts as formatted for a symbol, kept until the
    // symbol, its high or its low changes (their colours are set at each
    // drawing).
    struct Texts {
        std::weak_ptr<const SymbolInfo> symbol;
        double highPrice = 0;
        double lowPrice = 0;
        DepthText high;
        DepthText low;
    };
    Texts& textsFor(const std::shared_ptr<const SymbolInfo>& symbol, double high, double low);

    // The day's two price texts as laid out.
    DepthText::Layouts textLayouts_;
    std::optional<Texts> texts_;
    // The texts' face, made at the first drawing.
    std::optional<QFont> font_;
};

} // namespace quantelo
