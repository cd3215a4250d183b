#pragma once

#include "chart/core/ChartDrawingType.h"
#include "chart/core/VisibleBarData.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/VerticalLineRuns.h"
#include "theme/Pen.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quantelo {

class ChartCashItemSeries;
class ChartMVCModel;

// Draws the chart's bar series in the main pane in the chosen style:
// candles, OHLC bars, a smoothed line, dots, a dotted line, an area with its
// gradient or a forest; on tick charts that are not Renko charts the line
// styles give way to straight ask and bid lines (one line by trades). It
// gives the pane's autoscale the range of the visible bars and takes its
// pens' colours from the theme. Missing data are holes: a price of 0 or
// below is drawn. Main thread only.
class ChartMainPriceRenderer : public ChartBaseRenderer,
                               public std::enable_shared_from_this<ChartMainPriceRenderer> {
public:
    // What the renderer reads of its chart, which it must not keep alive:
    // each closure answers null once the chart is gone.
    struct ChartLink {
        std::function<std::shared_ptr<ChartCashItemSeries>()> series;
        std::function<ChartMVCModel*()> model;
        // Redraws the chart after a setting changed.
        std::function<void()> refresh;
        // Test mode only (empty otherwise): takes the records of the bars a
        // pass drew, in drawing order.
        std::function<void(std::vector<VisibleBarData>)> barsShown;
        // Prices of those records in the current locale (else plain digits).
        std::function<bool()> regionalFormatting;
    };

    ChartMainPriceRenderer();

    ChartLink chart;
    ChartDrawingType chartDrawingType = ChartDrawingType::candle;
    Pen barsForestPen;
    Pen barUpColorPen;
    Pen barDownColorPen;
    Pen barsHighLowColorPen;
    Pen barsLineColorPen;
    Pen wickUpBorderColorPen;
    Pen wickDownBorderColorPen;
    Pen bidLineColorPen;
    Pen askLineColorPen;
    Pen barsUpBorderColorPen;
    Pen barsDownBorderColorPen;
    QColor solidPriceColor;
    QColor solidPriceColorGradient0;
    QColor solidPriceColorGradient1;

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    bool findMinMax(double& min, double& max, std::map<double, double>& topRoom,
                    std::map<double, double>& bottomRoom, ChartWindow* window) override;
    void updatePens(bool fromPalette) override;
    // The style settings: style and data-type pop-ups, then the colours and
    // pens of the styles, each written straight into the renderer or the
    // chart's model when edited. Empty once the chart is gone.
    DynPropertyList properties() override;
    // Shows the style settings the model's style and data type use (body,
    // border, wick, doji, line, ask line, bid line, area, histogram line).
    void updatePropertyVisibility(const DynPropertyList& styleProperties) const;

    // The gradient of the area style from its colour.
    void updateGradientColors();
    // (body width, offset of the body in the slot) at a zoom.
    static std::pair<double, double> barGeometry(double xScale);
    std::pair<double, double> barGeometry(const ChartWindow& window) const;
    // The pen as the zoom draws it: wider when zoomed in, except in the line
    // and area styles.
    Pen adjustedPen(const ChartWindow& window, const Pen& pen) const;

    // Where the last pass may have put ink (view points, with room to
    // spare): each candle's slot from its highest to its lowest point, or
    // for the other styles the pane's client area the pass is clipped to.
    // Empty after a pass that drew nothing.
    std::vector<QRectF> inkAreas;

protected:
    // x of the last bar's slot and the body's geometry, as the pass made them.
    struct Pass {
        ChartWindow& window;
        ChartCashItemSeries& series;
        double xScale;
        double lastX;
        double offset;
        double width;
    };
    virtual void drawForest(QPainter& painter, const Pass& pass);
    virtual void drawCandles(QPainter& painter, const Pass& pass);
    virtual void drawBars(QPainter& painter, const Pass& pass);
    virtual void gatherLinePoints(QPainter& painter, const Pass& pass);
    virtual void drawLinePoints(QPainter& painter, const Pass& pass, std::vector<QPointF>& closePoints,
                                const std::vector<QPointF>& openPoints, const std::vector<QRectF>& dots,
                                const std::vector<bool>& falling);

private:
    // One pen's body borders of a candle pass: kept and drawn together when
    // batched, else drawn as they come.
    struct CandleBorders {
        CandleBorders(const QPen& strokePen, bool apart);
        void add(QPainter& painter, const QRectF& rectangle);
        void flush(QPainter& painter);
        QPen pen;
        bool batched = false;
        QList<QRectF> rectangles;
    };
    // The candles' bodies of a pass (rising or not), kept for their memory.
    std::vector<std::pair<QRectF, bool>> candleBodies_;
    // The wicks of a pass, falling and rising, set as runs of pixels.
    std::array<QList<QLineF>, 2> wickLines_;
    VerticalLineRuns wickRuns_;

    // The test snapshot's bars: one record per entry of the screen record.
    void publishShownBars(const ChartCashItemSeries& series) const;
    double yOf(const Pass& pass, double price) const;
    double centreX(const Pass& pass, double x) const;
};

} // namespace quantelo
