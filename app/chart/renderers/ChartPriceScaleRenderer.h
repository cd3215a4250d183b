#pragma once

#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartNumberScaleRenderer.h"
#include "chart/renderers/ChartTimeScaleRenderer.h"
#include "chart/renderers/ChartTimeScaleRendererSettings.h"
#include "controls/text/LabelTextLayouts.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class ChartCashItemSeries;
class ChartIndicativeLinesRenderer;
class ChartWindow;
class SymbolInfo;

// Which pane a price scale serves: the main pane and overlays follow the
// main series' value mode (absolute, relative, log); indicator panes always
// label absolute values.
enum class ChartPriceScaleRendererWindowType { main, overlay, indicator, indicatorOverlay };

// The side of its pane a price scale sits on.
enum class ChartPriceScaleRendererAligment { right, left };

enum class ChartPriceScaleRendererMouseState { none, moving };

// The value axis of one chart pane: background and frame, round labels with
// a short tick each, the grid lines across the pane, and at its top the band
// naming automatic or manual scaling over a sliding toggle. Dragging on the
// strip squeezes or stretches the pane's range (and turns manual scaling
// on), a double click fits the range once, the toggle switches the mode and
// the menu chooses what the main pane's auto-scale fits. The scale's width is
// its widest label; every pane's right scale gets the widest of all panes.
//
// Coordinates are the widget's (y grows downwards): the band lies at the top
// of `rectangle`, a higher value at a smaller y. Main thread only.
class ChartPriceScaleRenderer : public ChartNumberScaleRenderer {
public:
    // What the scale reads of its chart, which it must not keep alive: every
    // closure may be empty and answers null once the chart is gone.
    struct ChartLink {
        std::function<std::shared_ptr<ChartCashItemSeries>()> series;
        std::function<std::shared_ptr<ChartWindow>()> mainWindow;
        // Chart::refresh(forceRedrawPriceScale, forceRedrawTools).
        std::function<void(bool, bool)> refresh;
        // Repaints the price-scale layer alone.
        std::function<void()> redisplayPriceScale;
        // The rules of the user's main account allow price alerts.
        std::function<bool()> allowAlerts;
        // Prices follow the user's region (else no locale).
        std::function<bool()> regionalFormatting;
        // The fit switches of the chart's trading-tools renderer; null
        // while the chart has none.
        std::function<std::shared_ptr<ChartTimeScaleRenderer::TradingToolsFit>()> tradingTools;
        // The chart's indicative lines (their day high and low fit); null
        // while the chart has none.
        std::function<std::shared_ptr<ChartIndicativeLinesRenderer>()> indicativeLines;
    };

    // Without settings the scale makes its own.
    explicit ChartPriceScaleRenderer(
        std::shared_ptr<ChartTimeScaleRendererSettings> scaleSettings = nullptr,
        ChartPriceScaleRendererWindowType type = ChartPriceScaleRendererWindowType::main);

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    void updateTexts() override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;
    bool processDoubleClick(ChartMouseEvent& event) override;
    void processMouseEnter(ChartMouseEvent& event) override;
    std::optional<QCursor> getCursor(ChartMouseEvent& event) override;
    std::unique_ptr<QMenu> fillContextMenu(ChartMouseEvent& event) override;

    // One line of `scaleGridPen` as wide as the pane plus the tick, at the
    // painter's device pixel ratio; null when its height would be under one
    // pixel.
    virtual QImage makeGridLineImage(const QColor& color, double width, double lineWidth,
                                     const std::vector<double>& pattern, double devicePixelRatio = 1) const;
    // The base step made a whole number of ticks for an absolute pane with a
    // symbol, then the custom marking when it is on and the step is under
    // two of its units.
    virtual double adjustStep(const SymbolInfo* symbol, ChartCashItemSeriesDataType dataType, double step,
                              double tickSize) const;
    // The width the scale asks for with the series and symbol shown: its
    // wider end label or the "manual" text, plus room, at least 46; shrinking
    // by less than 3 points keeps the width it gave last.
    virtual double preferredWidth(const ChartCashItemSeries* series, const SymbolInfo* symbol);
    // The hysteresis of preferredWidth: a width under the last one by less
    // than 3 points gives the last one, any other becomes the last one.
    double keepWidth(double width);

    // The text of a label at `value`.
    QString labelText(double value, const ChartRendererDrawingAdvancedParams* params,
                      ChartCashItemSeriesDataType dataType) const;
    // One drawing pass of the strip.
    void drawScale(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params);
    // The label step of the pane with its current range.
    double labelStep(const ChartWindow& window, const SymbolInfo* symbol, double textHeight) const;
    // The values one pass labels: from the first round value not below the
    // pane's minimum up to three steps past its maximum, at most 1,001.
    static std::vector<double> labelValues(double minimum, double maximum, double step);

    ChartPriceScaleRendererMouseState mouseState = ChartPriceScaleRendererMouseState::none;
    std::optional<QPointF> lastMouseDownPt;
    ChartLink chart;
    // The chart's scale settings, the same object as the number settings.
    std::shared_ptr<ChartTimeScaleRendererSettings> settings;
    std::weak_ptr<ChartWindow> window;
    ChartPriceScaleRendererWindowType windowType;
    ChartPriceScaleRendererAligment aligment = ChartPriceScaleRendererAligment::right;
    double lastMouseDownMaxY = 0;
    double lastMouseDownMinY = 0;
    // Decimals forced on an indicator pane's labels; −1 for none.
    int digitsBasedOnIndicator = -1;
    QString autoLabel;
    QString manualLabel;
    double nailWidth = 3;
    // The band at the top of the strip; price labels keep out of it.
    double autoScaleFullHeight = 35;
    double toggleHeight = 10;
    double toggleWidth = 30;
    double toggleTopPadding = 10;
    double positionOfKnob = 0;
    double positionOfKnobBeforeDragging = 0;
    double knobRadius = 7;
    bool knobDragging = false;
    bool mouseOverKnob = false;
    std::optional<QPainterPath> knobPath;
    QRectF toggleRect;
    QPointF lastMousePosition;
    bool mouseDownOverKnob = false;
    bool mouseDownOverScale = false;
    double prevPreferredWidth = 0;
    double yDeltaPx = 0;
    double yDeltaPrice = 0;
    // Where the last pass may have put ink (view points, with room to
    // spare): the strip with its labels, each grid row, the auto-scale
    // toggle. None after a pass that drew nothing.
    std::vector<QRectF> inkAreas;
    // The pane's range at the last pass (NaN before the first).
    double drawnMinFloatY = std::numeric_limits<double>::quiet_NaN();
    double drawnMaxFloatY = std::numeric_limits<double>::quiet_NaN();
    // The font of the labels drawn on the scale by others (the settings' font
    // unless set).
    QFont scaleFont;

private:
    // The grid line's image, made again only when what it is made of changes.
    const QImage& gridLineImage(const QColor& color, double width, double lineWidth,
                                const std::vector<double>& pattern, double devicePixelRatio);
    void drawAutoScaleToggle(QPainter& painter, ChartWindow& window);
    ChartCashItemSeriesDataType paneDataType() const;
    // A plain number with that many decimals, in the same locale as the prices.
    QString fixedText(double value, int decimals) const;
    QString priceText(const SymbolInfo& symbol, double value) const;
    std::optional<std::string> priceLocale() const;

    struct GridLineInputs {
        QColor color;
        double width = 0;
        double lineWidth = 0;
        std::vector<double> pattern;
        double devicePixelRatio = 0;
        ChartPriceScaleRendererAligment aligment = ChartPriceScaleRendererAligment::right;
        double nailWidth = 0;
        bool operator==(const GridLineInputs&) const = default;
    };
    std::optional<GridLineInputs> gridLineInputs_;
    QImage gridLine_;
    // Texts elided to a width in a font, remembered across passes: eliding
    // shapes the whole text, and the labels repeat from pass to pass. One
    // font and width at a time.
    struct ElidedTexts {
        // `advance()`, asked only for a text not kept yet, tells the text's
        // advance as it is laid out for drawing in the metrics' font, or
        // nothing; a text that fits is then kept as it is without being
        // shaped again to be elided. Called in this renderer's source only.
        template <typename Advance>
        QString elided(const QFontMetricsF& metrics, const QFont& font, const QString& text, double width,
                       const Advance& advance);
        QFont font;
        double width = -1;
        QHash<QString, QString> texts;
    };
    ElidedTexts labelTexts_;
    ElidedTexts toggleTexts_;
    // The drawn texts' layouts: the labels' and the band's, each in its font.
    LabelTextLayouts labelLayouts_;
    LabelTextLayouts toggleLayouts_;
    // The toggle's last drawing: what it was drawn with, the device pixels
    // under it before and after. Drawn over the same pixels with the same
    // inputs, it is those pixels again.
    struct ToggleDrawing {
        QRect area;
        QTransform transform;
        QRectF track;
        double radius = 0;
        QColor trackColour;
        QPen border;
        QPointF centre;
        double knobRadius = 0;
        QColor knobColour;
        QImage before;
        QImage after;
    };
    std::optional<ToggleDrawing> toggleDrawing_;
    // The texts preferredWidth measured last, in which font, and the widest
    // of them with its room (before the hysteresis): the texts stay while the
    // pointer moves, so they are measured again only when one of them or the
    // font changes.
    struct MeasuredWidth {
        QFont font;
        QString low;
        QString high;
        QString manual;
        double widest = 0;
    };
    std::optional<MeasuredWidth> measuredWidth_;
};

} // namespace quantelo
