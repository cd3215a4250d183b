#pragma once

#include "chart/core/ChartActionState.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/ChartZoomRendererButtonType.h"
#include "controls/views/ImageUtils.h"

#include <QImage>
#include <QRectF>

#include <functional>
#include <unordered_map>

namespace quantelo {

class ChartAction;
class IChartActionProcessor;

// Four small image buttons on a chart, and the vertical wheel turned into a
// horizontal zoom. Zoom out and zoom in sit side by side at the right end of
// the time-scale strip, the scaling-by-rectangle button shows above zoom in
// while the pointer is near it or while that mode is on, and the back-to-
// the-newest-bars button sits at the lower right corner of the main pane. A
// click is carried out by the chart's action processor, which also says how
// each button looks. Main thread only.
class ChartZoomRenderer : public ChartBaseRenderer {
public:
    // What the renderer reads of its chart; each answers nothing once the
    // chart is gone.
    struct ChartLink {
        // The chart's main pane.
        std::function<ChartWindow*()> mainWindow;
        // Marks the chart's main layer for repainting.
        std::function<void()> markMainLayer;
        // Whether a mouse button is held down now (empty: the application's).
        std::function<bool()> mouseButtonsPressed;
    };

    explicit ChartZoomRenderer(IChartActionProcessor* processor, ChartLink link = {});

    // The width of the button strip in points.
    static constexpr double stripWidth = 44;

    double imgWidth = 20;
    double imgHeight = 20;
    IChartActionProcessor* chartActionProcessor = nullptr;
    // Where each button was drawn last; empty before the first pass.
    QRectF tobeginRect;
    QRectF zoomInRect;
    QRectF zoomOutRect;
    QRectF scalingByRectRect;
    ChartZoomRendererButtonType currentVisibleButtons = ChartZoomRendererButtonType::all;
    // The button under the pointer at the last move.
    ChartZoomRendererButtonType currentHoverButton = ChartZoomRendererButtonType::none;
    // 1 while the scaling-by-rectangle button shows.
    int scalingByRectValue = 0;
    // A null image leaves its button undrawn (its place still takes clicks).
    QImage backToRightImage;
    QImage backToRightInClickImage;
    QImage zoomInDefaultImage;
    QImage zoomInHoverImage;
    QImage zoomInClickImage;
    QImage zoomOutDefaultImage;
    QImage zoomOutHoverImage;
    QImage zoomOutClickImage;
    QImage scalingByRectangleDefaultImage;
    QImage scalingByRectangleHoverImage;
    QImage scalingByRectangleDisableImage;
    QImage scalingByRectangleClickImage;
    ChartLink chart;
    // A trackpad gesture that began mostly vertical is under way.
    bool changingZoom = false;

    // The first button whose last place holds the point; none before the
    // first pass.
    ChartZoomRendererButtonType buttonAt(QPointF point) const;

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // Its strip and the buttons' places while it shows.
    bool addTopInk(std::vector<QRectF>& areas, ChartWindow* window, const ChartWindowContainerBase& container,
                   const ChartRendererDrawingAdvancedParams* params) const override;
    // What draw reads: the strip, the buttons shown and hovered, a button
    // held, each button's state from the processor, the main pane and the
    // images.
    bool addTopInkState(std::vector<double>& state, ChartWindow* window,
                        const ChartWindowContainerBase& container,
                        const ChartRendererDrawingAdvancedParams* params) const override;
    // Hands the button's zoom action to the processor; a disabled button's
    // click goes on to the renderers after this one.
    bool processMouseDown(ChartMouseEvent& event) override;
    // Vertical wheel: the main pane's slot width grows by a fifth of a line
    // a step (a tenth of a point of a trackpad gesture), within [2, 200].
    bool processScrollWheel(ChartMouseEvent& event) override;
    // Follows the hovered button; taken while over one.
    bool processMouseMove(ChartMouseEvent& event) override;

    // Whether the back-to-the-newest-bars button shows greyed: the newest
    // bars are in view, or the view lies past them.
    bool toBeginGreyed() const;

private:
    ChartActionState stateOf(ChartZoomRendererButtonType button) const;
    bool anyButtonPressed() const;
    // The picture as drawn: a resting or greyed glyph in the theme's colour.
    const QImage& themedGlyph(const QImage& image) const;

    mutable std::unordered_map<qint64, TintedGlyph> tintedGlyphs_;
};

} // namespace quantelo
