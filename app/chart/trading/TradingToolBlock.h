#pragma once

#include "chart/core/CustomTooltip.h"

#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;

namespace quantelo {

// One block of a chart trading tool's label: a title button, a description,
// a toggle, a close button, a drag handle. The tool lays its blocks out left
// to right and asks them for hover, clicks and tooltips. Main thread only.
class TradingToolBlock {
public:
    virtual ~TradingToolBlock() = default;

    // Lays the block out with its left edge at x, centred on y, paints it and
    // answers its rectangle; isFirst and isLast tell whether it is the first
    // or last visible block of the row.
    virtual QRectF draw(double x, double y, QPainter& painter, bool isFirst, bool isLast) = 0;
    // The rectangle of the last draw; none before the first.
    virtual const std::optional<QRectF>& rect() const = 0;
    virtual void setRect(std::optional<QRectF> rect) = 0;
    // What a click on the block does; true when it took the click. Empty for
    // a block that takes no click.
    virtual const std::function<bool()>& tapAction() const = 0;
    // Whether the block takes part in the row now.
    virtual bool isVisible() const = 0;
    // True when the block's hover changed.
    virtual bool updateHover(QPointF point) = 0;
    virtual void resetHover() = 0;
    virtual std::optional<CustomTooltip> customTooltip(QPointF point) const = 0;

protected:
    TradingToolBlock() = default;
    TradingToolBlock(const TradingToolBlock&) = default;
    TradingToolBlock& operator=(const TradingToolBlock&) = default;
};

} // namespace quantelo
