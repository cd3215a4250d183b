#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <QColor>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class ArrayMath;
class BaseIndicator;
class ChartSeriesDataConverter;
class IndicatorChart;
class IPointConverter;
struct Pen;

// Draws one indicator in one pane: its markers, level bands, lines and
// histograms and filled areas, from the indicator's screen series; puts its
// value labels on the pane's price scale and gives the pane's auto-scale the
// range of what it draws. Coordinates are Qt's (y grows downwards); the
// pane's point converter places times and values. Main thread, inside the
// chart's drawing pass.
class ChartIndicatorRenderer : public ChartBaseRenderer {
public:
    // Sets the indicator's chart. `windowsNumber`: the pane that shows the
    // indicator (0 the main pane).
    ChartIndicatorRenderer(std::shared_ptr<BaseIndicator> indicator, std::shared_ptr<IndicatorChart> chart,
                           int windowsNumber);
    // Without a chart: draws nothing and takes no part in auto-scale.
    ChartIndicatorRenderer(std::shared_ptr<BaseIndicator> indicator, int windowsNumber)
        : ChartIndicatorRenderer(std::move(indicator), nullptr, windowsNumber) {}

    std::shared_ptr<BaseIndicator> indicator;
    int windowsNumber = 0;
    std::weak_ptr<IndicatorChart> chart;
    bool selected = false;
    bool invalidState = false;

    // False while invalid, without a chart or pane; else the pane's switch.
    bool useInAutoScale() const override;
    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    bool findMinMax(double& min, double& max, std::map<double, double>& topRoom,
                    std::map<double, double>& bottomRoom, ChartWindow* window) override;

    // The value the price-scale label of output `index` shows: the third
    // value from the end of its screen series (none below three values),
    // else the calculator's last value of that output.
    std::optional<double> markerValue(std::int64_t index) const;

    // One filled area between two series, from x0 (the centre of the last
    // visible bar) backwards, split where the series cross or a value is
    // missing. Exposed for the drawing tests.
    static void drawInterLine(QPainter& painter, const ArrayMath* upper, const ArrayMath* lower,
                              double xScale, double x0, const IPointConverter& converter,
                              const ChartSeriesDataConverter* data, bool cloud, const Pen& upperPen,
                              const Pen& lowerPen, const QColor& background1, const QColor& background2,
                              bool selected);

private:
    // The relative or log converter in the main pane; none elsewhere.
    const ChartSeriesDataConverter* dataConverter() const;
};

} // namespace quantelo
