#pragma once

#include "tables/engine/view/QuickTableBaseRenderer.h"

#include <QColor>
#include <QTimer>

#include <functional>

namespace quantelo {

// The table's vertical scroll bar over the right edge of the rows. With
// legacy scrollers a permanent track with its knob, highlighted while the
// pointer is over it; with overlay scrollers a knob shown while scrolling and
// for a short time after, then hidden again by a re-check once a second. The
// knob drags, the legacy track jumps to the clicked height and the wheel
// moves the rows by 7 points per unit of delta. Main thread only.
class QuickTableScrollRenderer : public QuickTableBaseRenderer {
public:
    explicit QuickTableScrollRenderer(QuickTable& table);

    void draw(QPainter& painter) override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processScrollWheel(ChartMouseEvent& event) override;
    // Ends a knob drag and keeps the overlay knob shown; never handled.
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;

    // The rows' visible height: the rows area less the totals row, or the
    // scroller's own height without one.
    double visibleRowsHeight() const;
    // Where the knob is for the current start row (it may not fit).
    QRectF calculateKnobRect() const;
    bool isKnobShownByTime() const;
    // One re-check a second later (none while one is pending): the knob still
    // within its time schedules the next, else the table redraws without it.
    void startHideTimer();
    // Whether the system's scrollers are legacy ones, as the table follows them.
    bool legacyStyle() const;
    // The scroller's colours from the palette in force (at a switch of theme).
    void applyAppearance();

    bool mouseIn = false;
    QRectF paddingRect;
    double scrollPadding = 3.0;
    QColor scrollerBackgroundColor;
    QColor scrollerBorderColor;
    QColor scrollerKnobLegacyColor;
    QColor scrollerKnobHighlightedLegacyColor;
    QColor scrollerKnobHighlightedColor;
    // Seconds, as `clock` tells them.
    double lastTime = 0;
    double timeToLive = 0.8;
    double lastScrollTime = 0;
    double timeToLiveIfMouseMove = 3.0;
    double minScrollSize = 24.0;
    bool isScrolling = false;
    bool knobCaptured = false;
    QRectF knobRect;
    QPointF mouseDownPoint;
    double mouseDownStartPoint = 0;
    bool realShowKnobAfterScroll = false;
    bool timerStarted() const { return hideTimer_.isActive(); }
    // The time now in seconds; a test may set its own clock.
    std::function<double()> clock;

    static constexpr double kKnobWidth = 13;
    static constexpr int kHideRecheckMilliseconds = 1000;

private:
    void setMouseIn(bool inside);
    // The table's start row moved to `row`, clamped by its setter.
    void scrollTo(double row);

    QTimer hideTimer_;
};

} // namespace quantelo
