#pragma once

#include "theme/Pen.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>
#include <vector>

namespace quantelo {

// The kinds of price label, by drawing order: a label of a higher kind is
// drawn first and so lies below those of lower kinds (bid and ask on top).
enum class DrawPointerTypeEnum { bidAsk = 0, indicator = 1, overlay = 2, visualTrading = 3, lowPriority = 4 };

// A price label that a renderer puts on its pane's price scale while it
// draws (ChartWindow::mainDrawPointers); the container draws the pane's
// labels after its renderers. Null behaviour: a label without `yLocation`
// sits at its price through the pane's converter, and one whose y lies
// outside the pane's client area is not drawn.
struct DrawPointer {
    DrawPointerTypeEnum drawPointerTypeEnum = DrawPointerTypeEnum::lowPriority;
    double priceValue = 0;
    QColor backgroundBrush;
    QString formatPriceValue;
    std::optional<QFont> font;
    std::optional<Pen> borderPen;
    std::optional<QString> stringFormat;
    std::optional<double> yLocation;
    std::optional<QColor> textColor;

    // Sorts a pane's labels into painting order: a higher kind first and,
    // within a kind, the lower price first; equal ones keep their order.
    static void drawingOrder(std::vector<DrawPointer>& pointers);
};

} // namespace quantelo
