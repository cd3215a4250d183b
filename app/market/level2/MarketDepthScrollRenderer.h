#pragma once

#include "market/depth/DepthBaseRenderer.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <functional>

namespace quantelo {

class MarketDepthView;

// The vertical scroll bar of the Level 2 view, following the system's
// scroll bar style at each use: with legacy scroll bars a permanent track
// with a knob (highlighted under the pointer or while dragged), a click in
// the track jumping there; with overlay scroll bars only a knob, shown while
// scrolling and for a while after, then taken away by a check once a second.
// Scrolling writes the series' start row, which keeps it within the rows.
// The track runs from below the header to the bottom; the view's layout
// gives it and the track inset by `scrollPadding`. Main thread only.
class MarketDepthScrollRenderer : public DepthBaseRenderer {
public:
    explicit MarketDepthScrollRenderer(DepthView* depthView);

    static constexpr double scrollerWidth = 13.0;
    static constexpr double wheelStep = 7.0;
    static constexpr int fadeCheckMilliseconds = 1000;

    bool mouseIn = false;
    QRectF paddingRect;
    QColor scrollerBorderColor;
    QColor scrollerBackgroundColor;
    QColor scrollerKnobHighlightedColor;
    QColor scrollerKnobLegacyColor;
    QColor scrollerKnobHighlightedLegacyColor;
    double scrollPadding = 3;
    // Seconds on the view's clock.
    double lastTime = 0;
    double timeToLive = 0.8;
    double lastScrollTime = 0;
    double timeToLiveIfMouseMove = 3.0;
    double minScrollSize = 24.0;
    bool isScrolling = false;
    double scrollingDeltaSum = 0;
    bool knobCaptured = false;
    // The knob as last drawn; empty when none was.
    QRectF knobRect;
    QPointF mouseDownPoint;
    double mouseDownPriceInTicks = 0;
    bool realShowKnobAfterScroll = false;
    bool timerStarted = false;
    // Runs a block on the main thread after a delay in milliseconds; a
    // single-shot timer on the view unless a test gives its own.
    std::function<void(int milliseconds, std::function<void()> block)> delayedRunner;

    // Whether the system's scroll bars are overlay ones now.
    bool overlayStyle() const;
    // The knob for the series' start row: as tall as the track when the
    // rows fit it; not finite without rows.
    QRectF knobRectangle() const;
    // Overlay style only: within the show time of the last activity.
    bool isKnobAlive() const;
    // One check a second later (none while one is pending): a knob still
    // alive schedules the next, else the view redraws once without it.
    void startFadeTimer();

    void draw(QPainter& painter) override;
    // Captures a shown knob; a legacy track click jumps there. Never
    // handled, so the table behind sees the press too.
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processScrollWheel(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;

private:
    MarketDepthView* view() const;
    double now() const;
    void redrawView() const;
    void setStartRow(double row) const;
    double rowCount() const;
};

} // namespace quantelo
