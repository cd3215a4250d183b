#pragma once

#include "market/depth/DepthBaseRenderer.h"
#include "tables/engine/view/QuickTable.h"

#include <QPainterPath>
#include <QRectF>

#include <optional>

namespace quantelo {

class DepthText;
class SuperDOMView;
class SuperDomRow;

// The static body of the price ladder on the main layer: the view's
// background, the buy, price and sell column backgrounds, and the price
// column row by row with its special rows (best bid and ask, day high and
// low, settlements, the spread) and the box that marks the last price. The
// wheel over it scrolls the ladder. Main thread only.
class SuperDomTableRenderer : public DepthBaseRenderer {
public:
    using DepthBaseRenderer::DepthBaseRenderer;

    // The margin inside the price column on each side of its texts.
    double textPadding = 4;
    // Stored for the table's settings; this renderer draws no grid lines.
    GridType gridType = GridType::vertical;

    // The last-price box of a row: where it lies, the text it shows (none:
    // an empty box) and whether its corners are rounded.
    struct LastPriceBox {
        QRectF box;
        const DepthText* text = nullptr;
        bool rounded = false;
    };

    void draw(QPainter& painter) override;
    bool processScrollWheel(ChartMouseEvent& event) override;

    // The text the price cell of the row shows.
    const DepthText* priceText(const SuperDomRow& row, const SuperDOMView& view) const;
    // The row's last-price box; none when the row is not at the last price,
    // the switch is off or no text fits.
    std::optional<LastPriceBox> lastPriceBox(const SuperDomRow& row, const DepthText* rowText,
                                             const SuperDOMView& view) const;
    // The wheel's vertical delta in the ladder's units: pixels of a precise
    // device, else notches.
    static double scrollingDeltaY(const ChartMouseEvent& event);

private:
    // The rounded outline of the last box drawn and its box: the box stays
    // where it is from one repaint to the next until the last trade moves.
    QRectF lastBoxOutlineRect_;
    QPainterPath lastBoxOutline_;
};

} // namespace quantelo
