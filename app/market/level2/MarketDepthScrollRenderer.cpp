/*
 * Paints the scroll bar and turns presses, drags and wheel turns into a new start row. The
 * position is kept by the series: knobRectangle derives the knob from it, and the input handlers
 * write it back through setStartRow, relying on the series to clamp it. draw leaves knobRect and
 * realShowKnobAfterScroll behind, and a press is judged by them, so hits follow the last drawn
 * frame. Input stamps lastTime and lastScrollTime, and startFadeTimer polls isKnobAlive until an
 * overlay knob has run out.
 */
#include "market/level2/MarketDepthScrollRenderer.h"

#include "market/level2/MDObject.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthView.h"
#include "theme/Colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// The wheel's vertical delta in the units the rows move 7 points by: points
// of a precise device, else lines (a notch of 120 is three lines).
double scrollingDeltaY(const QWheelEvent& wheel) {
    if (!wheel.pixelDelta().isNull()) {
        return wheel.pixelDelta().y();
    }
    return wheel.angleDelta().y() / 40.0;
}

} // namespace

MarketDepthScrollRenderer::MarketDepthScrollRenderer(DepthView* depthView)
    : DepthBaseRenderer(depthView), scrollerBorderColor(Colors::shared().scrollerBorderColor()),
      scrollerBackgroundColor(Colors::shared().scrollerBackgroundColor()),
      scrollerKnobHighlightedColor(Colors::shared().scrollerKnobHighlightedColor()),
      scrollerKnobLegacyColor(Colors::shared().scrollerKnobLegacyColor()),
      scrollerKnobHighlightedLegacyColor(Colors::shared().scrollerKnobHighlightedLegacyColor()) {
    lastTime = now();
    lastScrollTime = lastTime;
    // The runner is a stored function, so it holds the view weakly: once the view is gone a block
    // is dropped. The view is also the timer's context object, which keeps a shot already under
    // way from firing after the view's destruction.
    QPointer<DepthView> owner(depthView);
    delayedRunner = [owner](int milliseconds, std::function<void()> block) {
        if (owner) {
            QTimer::singleShot(milliseconds, owner.data(), std::move(block));
        }
    };
}

MarketDepthView* MarketDepthScrollRenderer::view() const {
    return qobject_cast<MarketDepthView*>(depthView());
}

double MarketDepthScrollRenderer::now() const {
    const DepthView* owner = depthView();
    return owner ? owner->now() : 0;
}

bool MarketDepthScrollRenderer::overlayStyle() const {
    const DepthView* owner = depthView();
    return owner && owner->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, owner) != 0;
}

void MarketDepthScrollRenderer::redrawView() const {
    if (DepthView* owner = depthView()) {
        owner->updateAll();
    }
}

double MarketDepthScrollRenderer::rowCount() const {
    const MarketDepthView* owner = view();
    if (!owner || !owner->series) {
        return 0;
    }
    return static_cast<double>(
        std::max(owner->series->valuesArrayBid().size(), owner->series->valuesArrayAsk().size()));
}

void MarketDepthScrollRenderer::setStartRow(double row) const {
    // A position that is not finite is dropped here, because NaN fails every comparison in
    // setStartRowNum and would be stored as it is.
    if (MarketDepthView* owner = view(); owner && owner->series && std::isfinite(row)) {
        owner->series->setStartRowNum(row);
    }
}

QRectF MarketDepthScrollRenderer::knobRectangle() const {
    const MarketDepthView* owner = view();
    const double rows = rowCount();
    const double track = rectangle.height();
    const double left = rectangle.right() - scrollerWidth;
    if (!owner || rows <= 0 || owner->rowHeight <= 0) {
        // The infinite height marks that there is no knob to place; draw tests for it and clears
        // knobRect.
        return {left, rectangle.top(), scrollerWidth, std::numeric_limits<double>::infinity()};
    }
    const double content = owner->rowHeight * rows;
    if (content <= track) {
        // Everything fits: the knob fills the track and moves nothing.
        return {left, rectangle.top(), scrollerWidth, track};
    }
    // With a track of 400, rows of 20 and 100 levels the content is 2000 high, so the knob is 400
    // * 400 / 2000 = 80. Start row 40 puts it 40 * 20 * 320 / 1600 = 160 below the track's top.
    // The offset uses the knob's final height, so a knob raised to the minimum size still stays
    // within the track.
    const double knob = std::max(track * track / content, minScrollSize);
    const double offset =
        owner->series->startRowNum() * owner->rowHeight * (track - knob) / (content - track);
    return {left, rectangle.top() + offset, scrollerWidth, knob};
}

bool MarketDepthScrollRenderer::isKnobAlive() const {
    if (!overlayStyle()) {
        return false;
    }
    const double time = now();
    // Either window is enough. A plain wheel turn renews only lastTime and so gets the short one;
    // the end of a gesture or a release renews both.
    return time - lastTime < timeToLive || time - lastScrollTime < timeToLiveIfMouseMove;
}

void MarketDepthScrollRenderer::startFadeTimer() {
    if (timerStarted || !delayedRunner) {
        return;
    }
    timerStarted = true;
    QPointer<DepthView> owner(depthView());
    // The block captures a bare this, so it may touch members only after the weak pointer has
    // shown that the view is alive.
    delayedRunner(fadeCheckMilliseconds, [this, owner] {
        // The renderer lives as long as its view.
        if (!owner) {
            return;
        }
        // Cleared before the check, or the nested startFadeTimer would return at once and the
        // polling would stop with the knob still shown.
        timerStarted = false;
        if (isKnobAlive()) {
            startFadeTimer();
        } else {
            redrawView();
        }
    });
}

void MarketDepthScrollRenderer::draw(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool overlay = overlayStyle();
    if (!overlay) {
        painter.fillRect(rectangle, scrollerBackgroundColor);
        painter.setPen(QPen(scrollerBorderColor, 1));
        painter.drawLine(QPointF(rectangle.left() + 0.5, rectangle.top()),
                         QPointF(rectangle.left() + 0.5, rectangle.bottom()));
    }
    const QRectF knob = knobRectangle();
    if (!std::isfinite(knob.height()) || !std::isfinite(knob.top()) || rectangle.height() < knob.height()) {
        knobRect = QRectF();
        realShowKnobAfterScroll = false;
        painter.restore();
        return;
    }
    // Stored before the visibility test below, so an overlay knob that is not painted still has a
    // rectangle; processMouseDown therefore asks realShowKnobAfterScroll as well.
    knobRect = knob;
    const QRectF shape = knob.adjusted(scrollPadding, scrollPadding, -scrollPadding, -scrollPadding);
    // With the default sizes the shape is 13 - 6 = 7 wide, which gives a radius of 3; a shape too
    // short for its two round ends is drawn square.
    double radius = std::floor(shape.width() / 2);
    if (shape.height() / 2 <= radius) {
        radius = 0;
    }
    QColor colour;
    if (overlay) {
        realShowKnobAfterScroll = isScrolling || isKnobAlive();
        if (!realShowKnobAfterScroll) {
            painter.restore();
            return;
        }
        colour = scrollerKnobHighlightedColor;
    } else {
        realShowKnobAfterScroll = mouseIn || knobCaptured;
        colour = realShowKnobAfterScroll ? scrollerKnobHighlightedLegacyColor : scrollerKnobLegacyColor;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, colour);
    painter.restore();
}

bool MarketDepthScrollRenderer::processMouseDown(ChartMouseEvent& event) {
    const MarketDepthView* owner = view();
    if (!owner || !owner->series) {
        return false;
    }
    mouseDownPoint = event.location;
    // Despite its name the field holds the start row at the press, from which a drag measures.
    mouseDownPriceInTicks = owner->series->startRowNum();
    const bool overlay = overlayStyle();
    if (knobRect.contains(event.location)) {
        if (!overlay || isScrolling || realShowKnobAfterScroll) {
            knobCaptured = true;
            isScrolling = true;
        }
        return false;
    }
    // Only the legacy track reacts to a click beside the knob. In a track of 400 with 100 levels,
    // a click 200 below the top asks for start row 50.
    if (overlay || !rectangle.contains(event.location) || !(rectangle.height() > 0)) {
        return false;
    }
    // Rows that fit the track leave nothing to jump to.
    if (owner->rowHeight * rowCount() > rectangle.height()) {
        // The clicked height's share of all rows goes to the top.
        setStartRow((event.location.y() - rectangle.top()) * rowCount() / rectangle.height());
        redrawView();
    }
    return false;
}

bool MarketDepthScrollRenderer::processMouseUp(ChartMouseEvent& /*event*/) {
    isScrolling = false;
    lastScrollTime = now();
    lastTime = lastScrollTime;
    startFadeTimer();
    knobCaptured = false;
    return false;
}

bool MarketDepthScrollRenderer::processMouseMove(ChartMouseEvent& event) {
    const bool inside = paddingRect.contains(event.location);
    if (inside != mouseIn) {
        mouseIn = inside;
        redrawView();
    }
    const double time = now();
    // Movement keeps a shown knob alive; it never brings a hidden one back.
    if (time - lastTime < timeToLive) {
        // Only lastTime moves here. After a pause longer than timeToLive, movement can no longer
        // prolong the knob, which then runs out with lastScrollTime.
        lastTime = time;
        startFadeTimer();
    }
    return false;
}

bool MarketDepthScrollRenderer::processMouseDragged(ChartMouseEvent& event) {
    const bool inside = paddingRect.contains(event.location);
    if (inside != mouseIn) {
        mouseIn = inside;
    }
    if (!knobCaptured) {
        return false;
    }
    // The new row is computed from the press and not from the previous move, so pulling past an
    // end does not add up: on the way back the rows resume at the same pointer height.
    const double free = rectangle.height() - knobRect.height();
    // A knob as tall as the track has nowhere to go.
    if (free > 0) {
        setStartRow(mouseDownPriceInTicks + (event.location.y() - mouseDownPoint.y()) * rowCount() / free);
    }
    redrawView();
    return true;
}

bool MarketDepthScrollRenderer::processScrollWheel(ChartMouseEvent& event) {
    const auto* wheel = dynamic_cast<const QWheelEvent*>(event.baseEvent);
    const MarketDepthView* owner = view();
    if (!wheel || !owner || !owner->series || owner->rowHeight <= 0) {
        return false;
    }
    // A notch of 120 makes 3 lines, or 21 points, which is one row when rows are 21 high. A
    // positive delta is subtracted, so it moves towards the first level.
    const double move = scrollingDeltaY(*wheel) * wheelStep / owner->rowHeight;
    const Qt::ScrollPhase phase = wheel->phase();
    // Momentum after a gesture moves the rows as a wheel does.
    if (phase != Qt::NoScrollPhase && phase != Qt::ScrollMomentum) {
        if (phase == Qt::ScrollBegin) {
            isScrolling = true;
            scrollingDeltaSum = 0;
        } else if (phase == Qt::ScrollEnd) {
            isScrolling = false;
            lastScrollTime = now();
            lastTime = lastScrollTime;
            startFadeTimer();
        }
        // An update without a begin is left alone, and so is the closing event, because ScrollEnd
        // has just cleared isScrolling.
        if (!isScrolling) {
            return false;
        }
        setStartRow(owner->series->startRowNum() - move);
        event.needRedraw = true;
        return true;
    }
    setStartRow(owner->series->startRowNum() - move);
    event.needRedraw = true;
    lastTime = now();
    startFadeTimer();
    return true;
}

} // namespace quantelo
