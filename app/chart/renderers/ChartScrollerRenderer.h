#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <optional>

namespace quantelo {

// The horizontal scroller of the bar range under the time scale: a strip whose
// knob shows how much of the history is visible and where. With the legacy
// scroll-bar style it draws its track and an always shown knob; with the
// overlay style only a knob, while the user scrolls and shortly after. Drags,
// track clicks and horizontal trackpad gestures move the range through the
// chart's `moveTo`. Main thread only.
class ChartScrollerRenderer : public ChartBaseRenderer {
public:
    // What the scroller reads of its chart; every member may be empty.
    struct ChartLink {
        // The chart's main pane (i1, xScale, client area); null without one.
        std::function<ChartWindow*()> mainWindow;
        // Bars of the main series; none without a series.
        std::function<std::optional<std::int64_t>()> barCount;
        // Empty bar slots kept after the last bar.
        std::function<std::int64_t()> barsToRight;
        // Moves the main pane's right edge to `i1`; true when the view changed.
        std::function<bool(bool userDrag, double i1)> moveTo;
        std::function<void()> refresh;
        // The system draws overlay scroll bars. Read at every use; empty reads
        // the application style's transient scroll-bar hint.
        std::function<bool()> overlayStyle;
        // Now, in seconds; empty reads the system clock.
        std::function<double()> now;
    };

    // The scroller's height in points.
    static constexpr double height = 13;
    // The narrowest knob drawn.
    static constexpr double minimumKnobWidth = 25;

    ChartScrollerRenderer();
    explicit ChartScrollerRenderer(ChartLink link);

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // Its strip while it shows.
    bool addTopInk(std::vector<QRectF>& areas, ChartWindow* window, const ChartWindowContainerBase& container,
                   const ChartRendererDrawingAdvancedParams* params) const override;
    // What draw reads: the strip, the style, the knob's size, place and
    // whether it shows, the colours.
    bool addTopInkState(std::vector<double>& state, ChartWindow* window,
                        const ChartWindowContainerBase& container,
                        const ChartRendererDrawingAdvancedParams* params) const override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processScrollWheel(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;
    void processMouseEnter(ChartMouseEvent& event) override;
    void processMouseExit(ChartMouseEvent& event) override;
    void updatePens(bool fromPalette) override;

    double knobWidth() const;
    // The knob's left edge; the strip's left edge when every bar is visible or
    // the knob fills the strip.
    double knobX() const;
    // The overlay knob is still shown after the last scroll.
    bool showsKnob() const;
    bool overlayStyle() const;
    double currentTime() const;

    ChartLink chart;

    QColor scrollerBorderColor;
    QColor scrollerBackgroundColor;
    QColor scrollerKnobHighlightedColor;
    QColor scrollerKnobLegacyColor;
    QColor scrollerKnobHighlightedLegacyColor;
    // The knob from the last drawing; empty when no knob fits.
    QRectF scrollRect;
    double scrollPadding = 3;
    double lastTime = 0;
    double timeToLive = 0.8;
    double lastScrollTime = 0;
    double timeToLiveIfMouseMove = 3.0;
    // A knob drag or a horizontal trackpad scroll is under way.
    bool isScrolling = false;
    double startScrollingIndex = 0;
    double scrollingDeltaSum = 0;
    bool knobCaptured = false;
    QPointF mouseDownLocation;
    double mouseDownI1 = 0;
    // The knob was shown in the last drawing.
    bool realShowKnobAfterScroll = false;

private:
    // Bars that lie outside the visible range ((N + R) - c / xScale); none
    // without a chart, a series or a pane.
    std::optional<double> hiddenBars() const;
    void moveTo(ChartMouseEvent& event, bool userDrag, double i1);
};

} // namespace quantelo
