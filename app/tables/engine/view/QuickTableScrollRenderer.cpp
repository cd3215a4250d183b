/*
 * Draws the table's scroll knob and turns wheel, press and drag events into a new start row. The
 * position itself lives in the table: each draw derives the knob from the start row, and the
 * handlers write back through scrollTo, so knob and rows cannot drift apart. A press or drag works
 * with the knobRect that the last draw stored, so a draw has to come first. Two timestamps,
 * lastTime and lastScrollTime, decide how long an overlay knob stays after the last activity, and
 * a single-shot timer repaints the table once both have run out.
 */
#include "tables/engine/view/QuickTableScrollRenderer.h"

#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/Colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <chrono>
#include <cmath>

namespace quantelo {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The wheel's vertical delta in the units the rows move 7 points by: points
// of a precise device, else lines (a notch of 120 is three lines).
double scrollingDeltaY(const QWheelEvent& wheel) {
    if (!wheel.pixelDelta().isNull()) {
        return wheel.pixelDelta().y();
    }
    return wheel.angleDelta().y() / 40.0;
}

constexpr double kPointsPerDelta = 7;

} // namespace

QuickTableScrollRenderer::QuickTableScrollRenderer(QuickTable& table)
    : QuickTableBaseRenderer(table), clock(steadySeconds) {
    applyAppearance();
    lastTime = clock();
    lastScrollTime = lastTime;
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kHideRecheckMilliseconds);
    // A single-shot timer is already inactive when it fires, so startHideTimer can arm it again
    // from here. The timer is a member, so the captured pointer cannot outlive the renderer.
    QObject::connect(&hideTimer_, &QTimer::timeout, [this] {
        if (isKnobShownByTime()) {
            startHideTimer();
        } else if (!quickTable.isNull()) {
            quickTable->layoutColumns();
            quickTable->update();
        }
    });
}

void QuickTableScrollRenderer::applyAppearance() {
    const Colors& colors = Colors::shared();
    scrollerBackgroundColor = colors.color(ColorEntry::scrollerBackgroundColor);
    scrollerBorderColor = colors.color(ColorEntry::scrollerBorderColor);
    scrollerKnobLegacyColor = colors.color(ColorEntry::scrollerKnobLegacyColor);
    scrollerKnobHighlightedLegacyColor = colors.color(ColorEntry::scrollerKnobHighlightedLegacyColor);
    scrollerKnobHighlightedColor = colors.color(ColorEntry::scrollerKnobHighlightedColor);
}

bool QuickTableScrollRenderer::legacyStyle() const {
    return !quickTable.isNull() && quickTable->usesLegacyScrollers();
}

double QuickTableScrollRenderer::visibleRowsHeight() const {
    if (!quickTable.isNull() && quickTable->showTotal()) {
        return quickTable->renderer().rectangle.height() - quickTable->rowHeight();
    }
    return rectangle.height();
}

// The knob takes the share of the track that the visible rows have of all rows. With a track and
// visible height of 400, rows of 20 and 100 rows, it is 400 * 400 / 2000 = 80 high. The start row
// then runs from 0 to 100 - 20 = 80 over the 320 points left, so start row 40 puts the knob 160
// below the top.
QRectF QuickTableScrollRenderer::calculateKnobRect() const {
    if (quickTable.isNull()) {
        return {};
    }
    const double visible = visibleRowsHeight();
    const double rowHeight = quickTable->rowHeight();
    const double rows = quickTable->rowsCount();
    const double start = quickTable->startPoint();
    const double track = rectangle.height();
    double height = visible * track / (rowHeight * rows);
    if (height < minScrollSize) {
        height = minScrollSize;
    }
    const double top = rectangle.top() + start * (track - height) / (rows - visible / rowHeight);
    return {rectangle.right() - kKnobWidth, top, kKnobWidth, height};
}

bool QuickTableScrollRenderer::isKnobShownByTime() const {
    if (legacyStyle()) {
        return false;
    }
    // A wheel step without a phase renews lastTime alone and so shows the knob for 0.8 seconds.
    // The end of a gesture or a mouse release renews both times, which gives 3 seconds.
    const double now = clock();
    return now - lastTime < timeToLive || now - lastScrollTime < timeToLiveIfMouseMove;
}

void QuickTableScrollRenderer::startHideTimer() {
    if (!hideTimer_.isActive()) {
        hideTimer_.start();
    }
}

void QuickTableScrollRenderer::draw(QPainter& painter) {
    painter.save();
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool legacy = legacyStyle();
    if (legacy) {
        painter.fillRect(rectangle, scrollerBackgroundColor);
        painter.setPen(QPen(scrollerBorderColor, 1));
        painter.drawLine(QPointF(rectangle.left() + 0.5, rectangle.top()),
                         QPointF(rectangle.left() + 0.5, rectangle.bottom()));
    }
    const QRectF knob = calculateKnobRect();
    // With no rows the height divides by zero, and with rows that exactly fill the view the top
    // becomes 0 / 0. With fewer rows the knob is taller than the track. In these cases nothing is
    // drawn, and the emptied knobRect keeps a press from hitting a stale knob.
    if (!std::isfinite(knob.height()) || !std::isfinite(knob.width()) || !std::isfinite(knob.top()) ||
        rectangle.height() < knob.height()) {
        knobRect = QRectF();
        painter.restore();
        return;
    }
    // Stored before the visibility test below, so a hidden overlay knob still has a rectangle.
    // That is why processMouseDown also checks realShowKnobAfterScroll.
    knobRect = knob;
    const QRectF shape = knob.adjusted(scrollPadding, scrollPadding, -scrollPadding, -scrollPadding);
    double radius = std::floor(shape.width() / 2);
    if (shape.height() / 2 <= radius) {
        radius = 0;
    }
    QColor colour;
    if (!legacy) {
        if (!(isScrolling || isKnobShownByTime())) {
            realShowKnobAfterScroll = false;
            painter.restore();
            return;
        }
        realShowKnobAfterScroll = true;
        colour = scrollerKnobHighlightedColor;
    } else if (mouseIn || knobCaptured) {
        realShowKnobAfterScroll = true;
        colour = scrollerKnobHighlightedLegacyColor;
    } else {
        realShowKnobAfterScroll = false;
        colour = scrollerKnobLegacyColor;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, colour);
    painter.restore();
}

void QuickTableScrollRenderer::scrollTo(double row) {
    if (!quickTable.isNull()) {
        quickTable->setStartPoint(row);
    }
}

bool QuickTableScrollRenderer::processMouseDown(ChartMouseEvent& event) {
    if (quickTable.isNull()) {
        return false;
    }
    // The drag measures from this point and start row instead of adding up steps, so a pointer
    // that overshoots the end of the track and returns finds the knob at the same place under it.
    mouseDownPoint = event.location;
    mouseDownStartPoint = quickTable->startPoint();
    const bool legacy = legacyStyle();
    if (knobRect.contains(event.location) && (legacy || isScrolling || realShowKnobAfterScroll)) {
        knobCaptured = true;
        isScrolling = true;
        return true;
    }
    // With overlay scrollers a press beside the knob stays unhandled and is left to the other
    // renderers. The height test also protects the division below.
    if (!legacy || !rectangle.contains(event.location) || !(rectangle.height() > 0)) {
        return false;
    }
    // The clicked height maps to a row, the top of the track to the first.
    scrollTo((event.location.y() - rectangle.top()) * quickTable->rowsCount() / rectangle.height());
    return true;
}

bool QuickTableScrollRenderer::processMouseDragged(ChartMouseEvent& event) {
    setMouseIn(paddingRect.contains(event.location));
    if (!knobCaptured || quickTable.isNull()) {
        return false;
    }
    const double dy = event.location.y() - mouseDownPoint.y();
    const double free = rectangle.height() - knobRect.height();
    // The inverse of calculateKnobRect: with 320 free points and 80 rows to scroll through, a drag
    // of 32 points moves 8 rows.
    const double rows = quickTable->rowsCount() - visibleRowsHeight() / quickTable->rowHeight();
    if (free > 0) {
        scrollTo(mouseDownStartPoint + dy * rows / free);
    }
    quickTable->layoutColumns();
    quickTable->update();
    return true;
}

bool QuickTableScrollRenderer::processMouseUp(ChartMouseEvent& /*event*/) {
    isScrolling = false;
    lastScrollTime = clock();
    lastTime = lastScrollTime;
    startHideTimer();
    knobCaptured = false;
    return false;
}

bool QuickTableScrollRenderer::processScrollWheel(ChartMouseEvent& event) {
    const auto* wheel = dynamic_cast<const QWheelEvent*>(event.baseEvent);
    if (quickTable.isNull() || wheel == nullptr) {
        return false;
    }
    const double rowHeight = quickTable->rowHeight();
    // A notch of 120 gives 3 lines, so 21 points, which is one row at a row height of 21. A
    // positive delta leads to earlier rows, hence the subtraction below.
    const double move = scrollingDeltaY(*wheel) * kPointsPerDelta / rowHeight;
    const Qt::ScrollPhase phase = wheel->phase();
    if (phase != Qt::NoScrollPhase && phase != Qt::ScrollMomentum) {
        if (phase == Qt::ScrollBegin) {
            isScrolling = true;
        } else if (phase == Qt::ScrollEnd) {
            isScrolling = false;
            lastScrollTime = clock();
            lastTime = lastScrollTime;
            startHideTimer();
        }
        // Reached with isScrolling false by the end event, whose own delta is dropped, and by an
        // update that no begin preceded.
        if (!isScrolling) {
            return false;
        }
        scrollTo(quickTable->startPoint() - move);
        event.needRedraw = true;
        return true;
    }
    // Plain wheel steps and momentum arrive here. They leave isScrolling alone, so the overlay
    // knob depends on the time renewed below.
    scrollTo(quickTable->startPoint() - move);
    event.needRedraw = true;
    lastTime = clock();
    startHideTimer();
    return true;
}

bool QuickTableScrollRenderer::processMouseMove(ChartMouseEvent& event) {
    setMouseIn(paddingRect.contains(event.location));
    const double now = clock();
    // A move prolongs the time of a recent scroll but does not bring back a knob whose 0.8 seconds
    // are over.
    if (now - lastTime < timeToLive) {
        lastTime = now;
        startHideTimer();
    }
    return false;
}

void QuickTableScrollRenderer::setMouseIn(bool inside) {
    if (inside == mouseIn) {
        return;
    }
    mouseIn = inside;
    if (!quickTable.isNull()) {
        quickTable->layoutColumns();
        quickTable->update();
    }
}

} // namespace quantelo
