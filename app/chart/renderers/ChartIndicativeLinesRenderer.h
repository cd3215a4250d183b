#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "theme/Pen.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace quantelo {

class ChartCashItemSeries;
class ChartCashItemSeriesSettings;
class ChartMVCModel;

// The reference lines of the instrument's trading day across the main pane:
// previous close, day high, day low, settlement and previous settlement, each
// with a label box of its short name and price. The day high and low also
// mark every bar of today that reached them. On request the settlement
// prices and the day's extremes join the pane's auto-scale. Main thread only.
class ChartIndicativeLinesRenderer : public ChartBaseRenderer,
                                     public std::enable_shared_from_this<ChartIndicativeLinesRenderer> {
public:
    // What the renderer reads of its chart; filled by the chart.
    struct ChartLink {
        std::function<ChartMVCModel*()> model;
        std::function<std::shared_ptr<ChartCashItemSeries>()> series;
        std::function<std::shared_ptr<const ChartCashItemSeriesSettings>()> seriesSettings;
        std::function<bool()> disableRegionalFormatting;
        // Now, in milliseconds since 1970 (the trading day's start is the
        // one before it).
        std::function<std::int64_t()> now;
        // Redraws the chart with a new auto-scale.
        std::function<void()> refresh;
    };

    explicit ChartIndicativeLinesRenderer(ChartLink chart = {});

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // The settlement prices and the day's extremes that the fit flags let in,
    // in the series' value mode. False only without a chart, model or
    // account.
    bool findMinMax(double& min, double& max, std::map<double, double>& topRoom,
                    std::map<double, double>& bottomRoom, ChartWindow* window) override;
    // Two fit boxes, a heading and a show box with a line style per line.
    DynPropertyList properties() override;
    void updatePens(bool fromPalette) override;

    // A line across the pane at the price, with its label box at the left.
    void drawPriceLine(QPainter& painter, ChartWindow& window, const QString& text, const QColor& textColor,
                       const Pen& pen, double price);
    // The day high (or low) line with a marker on every bar of today that
    // reached it, each labelled where the labels do not crowd.
    void drawDayExtremeLine(bool high, QPainter& painter, ChartWindow& window, const QString& text,
                            const QColor& textColor, const Pen& pen, double price);

    ChartLink chart;
    std::optional<Pen> previousClosePen;
    std::optional<QColor> previousCloseTextColor;
    bool previousCloseVisibility = true;
    std::optional<Pen> dayHighLowPen;
    std::optional<QColor> dayHighLowTextColor;
    bool dayHighLowVisibility = true;
    std::optional<Pen> settlementPricePen;
    std::optional<QColor> settlementPriceTextColor;
    bool settlementPriceVisibility = true;
    std::optional<Pen> prevSettlementPricePen;
    std::optional<QColor> prevSettlementPriceTextColor;
    bool prevSettlementPriceVisibility = true;
    bool fitSettlementPrices = false;
    bool fitDayHighLow = false;
    std::optional<QFont> font;
    // The start of the current trading day in milliseconds; set by each draw.
    std::int64_t startOfTradingDay = 0;
    // Where the last pass may have put ink (view points): the pane it is
    // clipped to when it drew a line; empty when it drew none.
    QRectF inkArea;

private:
    // The price as the main series shows it.
    double shown(double price) const;
    void drawLabel(QPainter& painter, const QRectF& labelRect, const QString& text, const QColor& textColor,
                   const Pen& pen);
};

} // namespace quantelo
