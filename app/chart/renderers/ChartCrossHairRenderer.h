#pragma once

#include "chart/renderers/BarTimeTexts.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/TextPictureCache.h"
#include "foundation/dates/DateUtils.h"
#include "theme/Pen.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

class ChartCashItemSeries;
class ChartMVCModel;
class SymbolInfo;

// The chart's crosshair: a dashed horizontal line through the pointer across
// the pane under it, a dashed vertical line through the pointer across every
// pane, the price at the pointer on the right price scale and the time of the
// bar under it on the time scale. It reads the pointer state the chart keeps
// and answers no mouse event. The horizontal line is drawn from an image that
// is rebuilt only when the pane's width or the pen changes. Main thread only.
class ChartCrossHairRenderer : public ChartBaseRenderer,
                               public std::enable_shared_from_this<ChartCrossHairRenderer> {
public:
    // What the crosshair reads of its chart; filled by the chart. An empty
    // `series` stands for a chart that is gone.
    struct ChartLink {
        std::function<std::shared_ptr<ChartCashItemSeries>()> series;
        std::function<ChartMVCModel*()> model;
        // A history load runs.
        std::function<bool()> loading;
        // The pointer is inside the chart view.
        std::function<bool()> mouseIn;
        // An order, position or alert line is hovered or dragged; empty: the
        // chart has no trading lines.
        std::function<bool()> tradingLineBusy;
        // The scroller is dragged; scaling by rectangle is active (none: the
        // chart has no such renderer).
        std::function<bool()> scrolling;
        std::function<std::optional<bool>()> scalingByRectangleActive;
        // The time scale's rectangle; the zero rectangle without one.
        std::function<QRectF()> timeScaleRectangle;
        // The scales' font.
        std::function<QFont()> scaleFont;
        std::function<bool()> disableRegionalFormatting;
        // Repaints the chart view.
        std::function<void()> redisplay;
    };

    explicit ChartCrossHairRenderer(ChartLink chart = {});

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // The two lines' strips and the labels: the price label's place, the
    // time label's for the text it shows now.
    bool addTopInk(std::vector<QRectF>& areas, ChartWindow* window, const ChartWindowContainerBase& container,
                   const ChartRendererDrawingAdvancedParams* params) const override;
    // The areas are whole pixels of the crosshair's ink.
    bool topInkInWholePixels() const override { return true; }
    // Whether the crosshair shows over the pane with the chart's state in
    // `params`.
    bool shows(const ChartWindow* window, const ChartRendererDrawingAdvancedParams* params) const;
    // The price label's rectangle at y, on the pane's right scale.
    static QRectF priceLabelRect(const ChartWindow& window, double y);
    // A heading, the on/off box and the line style; made anew on each call.
    DynPropertyList properties() override;
    void updatePens(bool fromPalette) override;

    // The vertical line through x in every pane, when x lies strictly inside
    // `rect` horizontally.
    void drawTrackTimeLine(QPainter& painter, ChartWindowContainerBase& container, const QRectF& rect,
                           double x);
    // The time label inside the time scale, kept within `bounds`
    // horizontally.
    void drawTimeLabel(QPainter& painter, const QString& text, const QRectF& bounds, double x);
    // The cached horizontal line at y, when y lies strictly inside `rect`
    // vertically.
    void drawTrackPriceLine(QPainter& painter, const QRectF& rect, double y);
    // The price label, unless it reaches the band of `topMargin` points at the
    // top of `area` or its bottom edge.
    void drawPriceLabel(QPainter& painter, const QString& text, const QRectF& area, const QRectF& labelRect,
                        double topMargin);

    // A line `width` points long and the pen's width high, dashed by the
    // pen, at the device pixel ratio; none for a width or a pen width below
    // one point (or not finite).
    static std::optional<QImage> makeHorizontalLineImage(double width, const Pen& pen,
                                                         double devicePixelRatio = 1);
    // The price label's text: the instrument's price format, except in the
    // main pane (or an overlay) of a relative ("12.35%") or logarithmic
    // series.
    QString crosshairPriceText(double value, const ChartWindow& pane, const SymbolInfo& symbol,
                               const ChartCashItemSeries* series) const;
    // The time of the bar under `time` in the pane, by the chart's period;
    // "-" when there is none.
    QString timeLabelText(const ChartWindow& pane, double time) const;
    // The time label's rectangle for a text `textWidth` wide: centred on x in
    // the time scale's rectangle, slid into `bounds`.
    static QRectF timeLabelRect(double textWidth, const QRectF& timeScale, const QRectF& bounds, double x);

    ChartLink chart;
    Pen trackPen;
    // The pen and the pane width the cached line was made for.
    std::optional<Pen> lastHPen;
    double lastHWidth = 0;
    QColor trackCursorFontBrush;
    std::optional<QImage> hLineImage;
    // The vertical line of a pane as the pen draws it, for a pane's top and
    // bottom, the device's height and the pointer's place within its pixel
    // (1/64): the pixels the pen lights, kept while the pen stays.
    struct TimeLinePicture {
        double top = 0;
        double bottom = 0;
        int deviceHeight = 0;
        int within = 0;
        QImage image;
        QPoint offset;
        // For a line of one column and one opaque colour: its runs of
        // rows [from, to) and the colour.
        std::vector<std::pair<int, int>> runs;
        QRgb colour = 0;
    };
    std::vector<TimeLinePicture> timeLinePictures;
    std::optional<Pen> timeLinePen;
    bool showTrackPriceLine = true;
    bool showTrackTimeLine = true;

    // The labels' texts as pictures over the label colour.
    TextPictureCache labelPictures;

private:
    const TimeLinePicture& timeLinePicture(double top, double bottom, int deviceHeight, int within);
    // The time label's text of a bar time for a period, zone and locale.
    static QString barTimeText(const Date& date, std::int64_t period, const std::string& zone,
                               const std::string& locale);
    // The text's advance in the font, as QFontMetricsF measures it: each
    // label's text is measured for its place before the move's repaint and
    // again as it is drawn.
    double textAdvance(const QFont& font, const QString& text) const;
    // The time label's texts of bar times, for one zone, locale and period.
    mutable BarTimeTexts timeTexts_{4096};
    // The advances measured in `advanceFont_`, dropped when it changes or
    // they grow to kKeptAdvances.
    static constexpr qsizetype kKeptAdvances = 4096;
    mutable QFont advanceFont_;
    mutable QHash<QString, double> advances_;
};

} // namespace quantelo
