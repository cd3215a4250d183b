#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "platform/NotificationCenter.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <memory>
#include <optional>

namespace quantelo {

class ChartCashItemSeries;
struct ChartCashItemSeriesSettings;
class ChartMVCModel;

// How volume columns are coloured.
enum class VolumeColoringMode { fixed, byBar, byDifference };
// The comparison of a volume filter.
enum class ClusterValueFilterOperator { less, lessOrEqual, more, moreOrEqual, equal };

// The traded volume of the bars on screen as columns along the bottom of the
// main pane, the tallest at `volumeHeightPercent` of the client height, with
// the volume as a label in columns wide enough, and the newest bar's volume
// as a label on the price scale. No volume is shown for line break, tic-tac,
// kagi and Renko charts, nor for tick charts of quotes. The brushes follow
// the colour theme. Qt's y grows downwards: columns grow up from the client
// area's bottom(). Main thread only.
class ChartVolumeBarsRenderer : public ChartBaseRenderer {
public:
    // What the renderer reads of its chart, which it must not keep alive:
    // every closure may be empty and answers "nothing" once the chart is gone.
    struct ChartLink {
        std::function<std::shared_ptr<ChartCashItemSeries>()> series;
        std::function<ChartMVCModel*()> model;
        // The view's height (the price-scale label keeps 6 above its bottom).
        std::function<double()> frameHeight;
        // refresh(false, false) of the chart.
        std::function<void()> refresh;
    };

    ChartVolumeBarsRenderer(ChartLink link, std::shared_ptr<ChartCashItemSeriesSettings> settings);

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // "property.showVolumeBars".
    DynPropertyList properties() override;
    // The brushes and the label font of the theme in force.
    void updateBrushes();
    // The colour of a column (see VolumeColoringMode); brown when the brush
    // is missing or there are no series settings.
    QColor volumeColor(double open, double close, double previousVolume, double volume) const;
    // The column width at a slot width: 2 points of gap, 1 at small zoom.
    static double columnWidth(double xScale);

    ChartLink chart;
    std::shared_ptr<ChartCashItemSeriesSettings> cashSettings;
    // Not consulted by the drawing.
    bool showVolumeMarket = true;
    VolumeColoringMode volumeColoringMode = VolumeColoringMode::fixed;
    std::optional<QColor> volumeFixedBrush;
    std::optional<QColor> volumeUpBrush;
    std::optional<QColor> volumeDownBrush;
    std::optional<QColor> volumeBarFontBrush;
    std::optional<QFont> volumeBarFont;
    // The largest absolute volume on screen at the last drawing.
    std::optional<double> maxVol;
    double volumeHeightPercent = 30;
    bool filterActive = false;
    ClusterValueFilterOperator filterOperator = ClusterValueFilterOperator::equal;
    int filterValue = 0;

private:
    bool passesFilter(double volume) const;

    ObserverRegistration themeObserver_;
};

} // namespace quantelo
