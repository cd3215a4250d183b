#pragma once

#include "chart/core/ChartCashItemSeriesCacheScreenDataDateChangeType.h"
#include "chart/renderers/BarTimeTexts.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/ChartTimeScaleRendererSettings.h"
#include "chart/renderers/VerticalLineRuns.h"
#include "controls/text/LabelTextLayouts.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class ChartCashItemSeries;
class ChartWindow;
class IChartActionProcessor;

// One label candidate of one drawing pass of the time scale.
struct ChartTimeScaleRendererItem {
    ChartCashItemSeriesCacheScreenDataDateChangeType dataChangeType;
    QString text;
    // The interval the label claims on the scale.
    double leftBorder = 0;
    double rightBorder = 0;
    // The centre of the labelled bar.
    double x = 0;
};

// The time axis under a chart's panes: background and top border, date and
// time labels chosen by bar spacing (a minute to 300 days apart), a grid
// line through every pane at each label candidate, and separator lines with
// a marker box where a day, week, month or year begins. Its menu switches the
// four kinds of separator. It takes no mouse input.
//
// Coordinates are the widget's (y grows downwards): the scale's top edge,
// next to the panes, is the top of `rectangle`. Main thread only.
class ChartTimeScaleRenderer : public ChartBaseRenderer {
public:
    using DateChange = ChartCashItemSeriesCacheScreenDataDateChangeType;
    enum class Separator { day, week, month, year };

    // What the trading-tools renderer offers the settings list: its two fit
    // switches; setting one also sets whether the renderer takes part in
    // auto-scale and rebuilds its tools.
    struct TradingToolsFit {
        virtual ~TradingToolsFit() = default;
        virtual bool fitOrdersPositions() const = 0;
        virtual bool fitAlerts() const = 0;
        virtual void setFitOrdersPositions(bool value) = 0;
        virtual void setFitAlerts(bool value) = 0;
    };

    // What the scale reads of its chart, which it must not keep alive: every
    // closure may be empty and answers null once the chart is gone.
    struct ChartLink {
        std::function<std::shared_ptr<ChartCashItemSeries>()> series;
        // The period of the chart's time frame; none without one.
        std::function<std::optional<std::int64_t>()> period;
        // The height of the chart view.
        std::function<double()> frameHeight;
        // Chart::refresh(forceRedrawPriceScale, forceRedrawTools).
        std::function<void(bool, bool)> refresh;
        std::function<std::shared_ptr<ChartWindow>()> mainWindow;
        // The fit switches of the chart's trading-tools renderer; null
        // while the chart has none.
        std::function<std::shared_ptr<TradingToolsFit>()> tradingTools;
        // The rules of the user's main account allow price alerts.
        std::function<bool()> allowAlerts;
    };

    // A label candidate with what the placement made of it.
    struct Label {
        ChartTimeScaleRendererItem item;
        bool placed = false;
        std::optional<Separator> separator;
    };

    ChartTimeScaleRenderer(std::shared_ptr<ChartTimeScaleRendererSettings> scaleSettings,
                           IChartActionProcessor* processor)
        : settings(std::move(scaleSettings)), chartActionProcessor(processor) {}

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // The separators menu while the event lies on the visible scale.
    std::unique_ptr<QMenu> fillContextMenu(ChartMouseEvent& event) override;
    // The time scale's rows of the chart's settings: grid, zoom and
    // separators, highest priority first; empty without the main pane or
    // the trading-tools renderer.
    DynPropertyList properties() override;

    // The height of "Aq" in the scale's font plus 10, at least 18.
    virtual double preferredHeight() const;
    // One vertical line as tall as the chart: the tick on the scale and,
    // with grid lines on, the grid line through each pane; at the device
    // pixel ratio. Null without the chart.
    virtual QImage makeGridLineImage(const ChartWindowContainerBase& container,
                                     double devicePixelRatio = 1) const;

    // The label step in minutes of a bar period at a slot width: 0 (no fixed
    // step) for Renko or a period that is not standard, else the first of
    // stepMinutes at least 50 points apart, never below the period.
    std::int64_t labelStep(std::int64_t period, bool renko, double xScale) const;
    // Every candidate of one pass over `window` in placement order (years
    // first, right to left within a kind) with its placement and separator.
    std::vector<Label> layout(ChartWindow& window) const;
    // The separator a placed label of that kind draws on a chart of that period.
    std::optional<Separator> separatorFor(DateChange type, std::int64_t chartPeriod) const;

    // Shared with the chart's price scales, not copied.
    std::shared_ptr<ChartTimeScaleRendererSettings> settings;
    IChartActionProcessor* chartActionProcessor = nullptr;
    ChartLink chart;
    double topOffset = 3;
    // Where the last pass may have put ink (view points, with room to
    // spare): the strip, each grid and separator column, the grid images.
    // Empty after a pass that drew nothing.
    std::vector<QRectF> inkAreas;
    // The grid columns of the last pass set as the pen's runs of pixels:
    // the runs of device pixels each lit. Those columns are then not in
    // inkAreas.
    std::vector<PixelRun> gridPixelRuns;
    std::vector<std::int64_t> stepMinutes{1,    5,    15,   30,    60,    240,   1440,   2880,
                                          4320, 5760, 7200, 14400, 43200, 86400, 129600, 432000};

private:
    // The width of a text in the scale's font, remembered across passes
    // while the font stays: measuring shapes the text, and the labels repeat
    // from pass to pass.
    double textWidth(const QString& text) const;
    // The text of a label of that kind at a bar time, remembered across
    // passes: formatting a date is the costly part of a layout, and the
    // labels repeat from pass to pass. The texts follow the formatting
    // locale and time zone, given at each layout.
    QString labelText(DateChange type, std::int64_t time, std::int64_t period) const;

    // The face preferredHeight last measured and its text height.
    mutable std::optional<QFont> measuredFont_;
    mutable double measuredTextHeight_ = 0;
    mutable std::optional<QFont> widthsFont_;
    mutable QHash<QString, double> widths_;
    // A few hundred texts at most: the labels of the ranges shown lately.
    mutable BarTimeTexts labelTexts_{2048};
    // The labels' and markers' layouts, kept between passes.
    LabelTextLayouts textLayouts_;
    // The dotted grid columns, set as the pen's runs of pixels.
    VerticalLineRuns gridColumns_;
};

} // namespace quantelo
