#pragma once

#include "chart/core/ChartIndicatorRenererSettings.h"
#include "chart/core/ChartPriceScaleLayoutInfo.h"
#include "chart/core/DrawPointer.h"
#include "chart/core/IPointConverter.h"

#include <QRectF>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace quantelo {

// QRectF::contains(QPointF), inline: the pointer walks test every
// renderer's rectangle on each move, where Qt's out-of-line call is most of
// the walk's cost. The same answers: a rectangle of negative width or height
// is taken normalised, one of zero width or height contains nothing, and the
// edges belong to it.
inline bool rectangleContains(const QRectF& rectangle, QPointF point) noexcept {
    double left = rectangle.x();
    double right = left;
    if (rectangle.width() < 0) {
        left += rectangle.width();
    } else {
        right += rectangle.width();
    }
    if (left == right || point.x() < left || point.x() > right) {
        return false;
    }
    double top = rectangle.y();
    double bottom = top;
    if (rectangle.height() < 0) {
        top += rectangle.height();
    } else {
        bottom += rectangle.height();
    }
    return top != bottom && !(point.y() < top || point.y() > bottom);
}

// Whether a renderer's rectangle holds the point: not empty and
// rectangleContains, the same answers (a NaN edge included) worked out
// without a branch. The hover walk tests every renderer on each move, and
// which of them hold the pointer follows no pattern a predictor learns.
// (A rectangle that is not empty has a positive or NaN width and height, so
// it needs no normalising.)
inline bool holdsPoint(const QRectF& rectangle, QPointF point) noexcept {
    const double left = rectangle.x();
    const double top = rectangle.y();
    const double width = rectangle.width();
    const double height = rectangle.height();
    const double right = left + width;
    const double bottom = top + height;
    const double x = point.x();
    const double y = point.y();
    return static_cast<bool>(static_cast<int>(!(width <= 0)) & static_cast<int>(!(height <= 0)) &
                             static_cast<int>(left != right) & static_cast<int>(top != bottom) &
                             static_cast<int>(!(x < left)) & static_cast<int>(!(x > right)) &
                             static_cast<int>(!(y < top)) & static_cast<int>(!(y > bottom)));
}

// Renderers are drawn by the panes that hold them; a pane only keeps them.
class ChartBaseRenderer;
class ChartWindowContainerBase;

// One pane of a chart: the main price pane or an indicator pane below it.
// Its rectangle is set by the window container's layout; its renderers draw
// into it in list order. Coordinates are Qt's (y grows downwards): the header
// band lies at the top of the rectangle, the client area below it, and
// fMaxFloatY is the value at the client area's top(). Main thread only.
//
// Null behaviour of this base, which the chart's own pane completes: it knows
// no plates, so layoutHeader leaves `headerVisible` as its owner set it, and
// allRenderers holds the pane's own renderers and the three lists only.
class ChartWindow {
public:
    using RendererList = std::vector<std::shared_ptr<ChartBaseRenderer>>;

    ChartWindow() = default;
    virtual ~ChartWindow();
    ChartWindow(const ChartWindow&) = delete;
    ChartWindow& operator=(const ChartWindow&) = delete;

    // The whole pane in view coordinates.
    QRectF rectangle;
    // The pane's share of the container's height, in arbitrary units.
    double heightCoeff = 100;
    bool collapsed = false;
    bool headerVisible = false;
    bool isMainWindow = false;
    bool autoScale = true;
    bool needRecalcAutoScale = false;
    // The auto-scale runs once even while `autoScale` is off.
    bool calculateOnce = true;
    // The newest bar stays at the right edge as bars arrive.
    bool stickToEnd = true;
    // Taken off the minimum and added to the maximum of a flat range.
    int autoscaleMinDelta = 1;
    int autoscaleMaxDelta = 1;
    // Points kept free above the highest and below the lowest value.
    double autoScalePaddPixel = 20;
    double headerHeight = 19;

    double paddingLeft = 0;
    // The header band plus 1 while the header shows.
    double paddingTop = 0;
    // The price-scale band on the right.
    double paddingRight = 40;
    double paddingBottom = 0;
    double rendPaddingLeft = 0;
    double rendPaddingTop = 0;
    double rendPaddingRight = 0;
    double rendPaddingBottom = 0;
    // The price-scale width last handed to layoutHeader.
    double prevScaleW = 0;

    // The values at the client area's bottom and top.
    double fMinFloatY = 0;
    double fMaxFloatY = 0;
    // The bar whose slot ends at the client area's right edge, and the slot width.
    double i1 = 0;
    double xScale = 4;
    // Points per value unit; 0 for an empty range.
    double yScale = 0;
    // The bounds at the last price-scale repaint decision.
    double lastPriceScaleMinFloatY = -1;
    double lastPriceScaleMaxFloatY = -1;
    // The panes the container held when this one was made; held only.
    int windowNumber = 0;
    double minXScale = 2;
    double maxXScale = 200;

    RendererList renderers;
    RendererList mainThreadTopRenderers;
    RendererList mainThreadBottomRenderers;
    // The price scale in the right band, and a second one that is also a
    // member of `renderers`; both are price-scale renderers when set.
    std::shared_ptr<ChartBaseRenderer> priceScaleRenderer;
    std::shared_ptr<ChartBaseRenderer> leftPriceScaleRenderer;
    std::shared_ptr<IPointConverter> pointConverter;
    // The chart's own pane renderers, each held where the chart's set-up
    // puts it: the watermark behind the pane, the extended-session shading,
    // the drawing tools, the indicator storage, the tool being made (held
    // weakly) and the trading tools.
    std::shared_ptr<ChartBaseRenderer> watermarkRenderer;
    std::shared_ptr<ChartBaseRenderer> extendedSessionRenderer;
    std::shared_ptr<ChartBaseRenderer> toolRenderer;
    std::shared_ptr<ChartBaseRenderer> indicatorStorageRenderer;
    // Whether the pane's indicators take part in its auto-scale.
    ChartIndicatorRenererSettings indicatorRendererSettings;
    std::weak_ptr<ChartBaseRenderer> newToolRenderer;
    std::shared_ptr<ChartBaseRenderer> tradingToolRenderer;
    // The container that lays the pane out; held weakly.
    std::weak_ptr<ChartWindowContainerBase> windowContainer;
    // Price labels gathered during one drawing pass.
    std::vector<DrawPointer> mainDrawPointers;
    std::vector<DrawPointer> toolsDrawPointers;

    // The area series draw in: the rectangle less the paddings, below the
    // header band.
    QRectF clientRectangle() const {
        return QRectF(rectangle.x() + paddingLeft + rendPaddingLeft,
                      rectangle.y() + paddingTop + rendPaddingTop,
                      rectangle.width() - paddingLeft - paddingRight - rendPaddingLeft - rendPaddingRight,
                      rectangle.height() - paddingTop - paddingBottom - rendPaddingTop - rendPaddingBottom);
    }
    // The pane's own scales, inline for the drawing loops and the point
    // converters: the left edge of the slot at a (fractional) position,
    // client right − (i1 − index + 1) × xScale, and the y of a value,
    // client bottom − (value − fMinFloatY) × yScale (0 when yScale is 0).
    double xFromIndex(double index) const {
        const QRectF client = clientRectangle();
        return client.x() + client.width() - (i1 - index + 1) * xScale;
    }
    double yFromValue(double value) const {
        const double y = clientRectangle().bottom() - (value - fMinFloatY) * yScale;
        // 0 for an empty range, chosen without a branch: a branch lets the
        // compiler move the bottom's arithmetic under it, and a loop of
        // conversions would then work it out again for every value.
        const std::uint64_t keep = std::uint64_t{0} - static_cast<std::uint64_t>(yScale != 0);
        return std::bit_cast<double>(std::bit_cast<std::uint64_t>(y) & keep);
    }
    // The pane's renderers in hit-test and auto-scale order: the
    // extended-session shading, the price scale, the watermark, the drawing
    // being made, the drawings and the trading tools (each when present), then
    // `renderers`, `mainThreadTopRenderers` and `mainThreadBottomRenderers`.
    std::vector<ChartBaseRenderer*> allRenderers() const;

    // The parts allRenderers joins, for callers that walk it without a copy:
    // the single renderers first (each when present), then the lists.
    struct RendererOrder {
        std::array<ChartBaseRenderer*, 6> singles{};
        std::size_t singleCount = 0;
        std::array<const RendererList*, 3> lists{};
    };
    // Inline (below): the pointer walks take it for every pane several times
    // a move.
    RendererOrder rendererOrder() const;
    // Calls `visit` on each renderer of allRenderers' order (nulls skipped)
    // until it answers true; whether one did. No list is built.
    // The single renderers are taken before the first visit, as rendererOrder
    // takes them, but kept in locals: the pointer walks visit every pane
    // several times a move.
    template <typename Visit>
    bool anyRenderer(Visit&& visit) const {
        ChartBaseRenderer* const sessions = extendedSessionRenderer.get();
        ChartBaseRenderer* const scale = priceScaleRenderer.get();
        ChartBaseRenderer* const watermark = watermarkRenderer.get();
        ChartBaseRenderer* making = nullptr;
        if (!newToolRenderer.expired()) {
            if (const std::shared_ptr<ChartBaseRenderer> held = newToolRenderer.lock()) {
                making = held.get(); // the chart holds it
            }
        }
        ChartBaseRenderer* const tool = toolRenderer.get();
        ChartBaseRenderer* const trading = tradingToolRenderer.get();
        if ((sessions != nullptr && visit(sessions)) || (scale != nullptr && visit(scale)) ||
            (watermark != nullptr && visit(watermark)) || (making != nullptr && visit(making)) ||
            (tool != nullptr && visit(tool)) || (trading != nullptr && visit(trading))) {
            return true;
        }
        for (const RendererList* list : {&renderers, &mainThreadTopRenderers, &mainThreadBottomRenderers}) {
            for (const auto& renderer : *list) {
                // Almost every visit answers no: that path is the loop's
                // straight line, the answer's out of it.
                if (renderer && visit(renderer.get())) [[unlikely]] {
                    return true;
                }
            }
        }
        return false;
    }

    struct HeaderRectangles {
        QRectF header;
        // The collapse button at the header's right end; empty for the main pane.
        QRectF collapser;
    };
    // Both empty while the header is hidden.
    HeaderRectangles headerRectangles() const;

    // Renews the top padding from `headerVisible` and the price-scale width:
    // the layout's preferred width when given (remembered), else the one
    // remembered. The container then places the price scale at
    // priceScaleRectangle().
    virtual void layoutHeader(const ChartPriceScaleLayoutInfo* layoutInfo);
    // The right band from the pane's bottom to its top, header included,
    // rounded outwards to whole points.
    QRectF priceScaleRectangle() const;

    // Fits the value range to the renderers that take part in auto-scale,
    // with `autoScalePaddPixel` of air and room for their labels at both
    // ends, while `autoScale` is on, and once for `calculateOnce` or
    // `needRecalcAutoScale` (both consumed by any call). No renderer with a
    // range keeps the range; no free height left gives the bare data range.
    // `yScale` is left to whoever draws next. Defined with the renderer
    // contract (chart/renderers), which it asks.
    void calculateAutoScale();

    // Sets the value range and its scale; ignored when a bound's magnitude
    // (or, with `revert`, the magnitude of a bound turned back into a price)
    // is 1e8 or more, or a bound is not a number.
    void setPriceRange(double maximum, double minimum, const std::function<double(double)>& revert = {});

private:
    friend class IPointConverter;
    // The converters over this pane's scales; told when the pane goes.
    mutable std::vector<IPointConverter*> scalesConverters_;
};

// A pane laid over another one: its header shows even without plates.
class ChartOverlayWindow : public ChartWindow {
public:
    void layoutHeader(const ChartPriceScaleLayoutInfo* layoutInfo) override;
};

inline ChartWindow::RendererOrder ChartWindow::rendererOrder() const {
    RendererOrder order;
    if (extendedSessionRenderer) {
        order.singles[order.singleCount++] = extendedSessionRenderer.get();
    }
    if (priceScaleRenderer) {
        order.singles[order.singleCount++] = priceScaleRenderer.get();
    }
    if (watermarkRenderer) {
        order.singles[order.singleCount++] = watermarkRenderer.get();
    }
    // The drawing being made comes just before the pane's drawings.
    if (!newToolRenderer.expired()) {
        if (const std::shared_ptr<ChartBaseRenderer> making = newToolRenderer.lock()) {
            order.singles[order.singleCount++] = making.get(); // the chart holds it
        }
    }
    if (toolRenderer) {
        order.singles[order.singleCount++] = toolRenderer.get();
    }
    if (tradingToolRenderer) {
        order.singles[order.singleCount++] = tradingToolRenderer.get();
    }
    order.lists = {&renderers, &mainThreadTopRenderers, &mainThreadBottomRenderers};
    return order;
}

inline double IPointConverter::yFromValue(double value) const {
    if (scalesPane_ != nullptr) {
        return scalesPane_->yFromValue(value);
    }
    return ownScales_ ? 0 : convertYFromValue(value);
}

inline double IPointConverter::xFromIndex(std::int64_t index) const {
    if (scalesPane_ != nullptr) {
        return scalesPane_->xFromIndex(static_cast<double>(index));
    }
    return ownScales_ ? 0 : convertXFromIndex(index);
}

} // namespace quantelo
