/*
 * Draws a horizontal scroll strip for the chart and turns knob drags, strip clicks and wheel
 * gestures into new values of the main window's i1, the bar index at its right edge. hiddenBars,
 * knobWidth and knobX derive the knob from the bar count and scale; the drag handler applies the
 * same proportion backwards. draw also stores the knob's rectangle and whether it was really
 * shown, and processMouseDown relies on both, so presses are judged by the last painted state. In
 * overlay style the knob is visible only during scrolling and for a time after it, which two
 * timestamps control.
 */
#include "chart/renderers/ChartScrollerRenderer.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/PenPixels.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace quantelo {

namespace {

// Without an application style the answer is the classic, permanently visible bar.
bool transientScrollBarsStyle() {
    QStyle* style = QApplication::style();
    return style != nullptr && style->styleHint(QStyle::SH_ScrollBar_Transient) != 0;
}

// The strip's border: the outline half a pixel in, and the edge next to the
// chart once more with its caps, as a pen of width 1 strokes them. Where the
// painter puts opaque raster pixels straight (no antialiasing, no transform,
// full opacity, source-over, an opaque colour; the strip on the image's
// positive side and at least 2 by 2), the same pixels are filled as four
// rows and columns instead of being stroked pixel by pixel: the stroker
// truncates each end to its 1/64 grid and lights the pixel it falls in,
// the capped edge reaching half a pixel past both of its ends.
void drawBorder(QPainter& painter, const QRectF& strip, const QColor& colour) {
    const double most = 1 << 24;
    const bool fills = penpixels::paintsStraight(painter) && painter.opacity() == 1.0 &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                       colour.alpha() == 255 && strip.width() >= 2 && strip.height() >= 2 &&
                       strip.left() >= 0 && strip.top() >= 0 && strip.right() < most && strip.bottom() < most;
    // Any other painter state takes the general way through the stroker.
    if (!fills) {
        QPainterPath border;
        border.addRect(strip.adjusted(0.5, 0.5, -0.5, -0.5));
        // The edge next to the chart is stroked twice, as one path.
        border.moveTo(strip.left(), strip.top() + 0.5);
        border.lineTo(strip.right(), strip.top() + 0.5);
        painter.setPen(QPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(border);
        return;
    }
    const auto pixel = [](double value) { return static_cast<int>(penpixels::pixel(value)); };
    // Right and bottom are exclusive, hence the + 1 in the calls below; empty spans are skipped.
    const auto fill = [&](int left, int top, int right, int bottom) {
        if (right > left && bottom > top) {
            painter.fillRect(QRect(left, top, right - left, bottom - top), colour);
        }
    };
    const QRectF outline = strip.adjusted(0.5, 0.5, -0.5, -0.5);
    const int left = pixel(outline.left());
    const int right = pixel(outline.right());
    const int top = pixel(outline.top());
    const int bottom = pixel(outline.bottom());
    // The rows and columns overlap at the corners, which leaves no trace because the colour is
    // opaque. A strip of 100 by 10 at the origin has its outline from 0.5 to 99.5, so the last
    // column filled is 99.
    fill(left, top, right + 1, top + 1);
    fill(left, bottom, right + 1, bottom + 1);
    fill(left, top, left + 1, bottom + 1);
    fill(right, top, right + 1, bottom + 1);
    const int edge = pixel(strip.top() + 0.5);
    fill(pixel(strip.left()), edge, static_cast<int>(penpixels::cappedEnd(strip.right())), edge + 1);
}

} // namespace

ChartScrollerRenderer::ChartScrollerRenderer() : ChartScrollerRenderer(ChartLink{}) {}

// Starting both timestamps at the present makes a new overlay knob count as recently used.
ChartScrollerRenderer::ChartScrollerRenderer(ChartLink link) : chart(std::move(link)) {
    updatePens(true);
    lastTime = currentTime();
    lastScrollTime = lastTime;
}

void ChartScrollerRenderer::updatePens(bool fromPalette) {
    if (!fromPalette) {
        return;
    }
    const Colors& colors = Colors::shared();
    scrollerBorderColor = colors.color(ColorEntry::scrollerBorderColor);
    scrollerBackgroundColor = colors.color(ColorEntry::scrollerBackgroundColor);
    scrollerKnobHighlightedColor = colors.color(ColorEntry::scrollerKnobHighlightedColor);
    scrollerKnobLegacyColor = colors.color(ColorEntry::scrollerKnobLegacyColor);
    scrollerKnobHighlightedLegacyColor = colors.color(ColorEntry::scrollerKnobHighlightedLegacyColor);
}

bool ChartScrollerRenderer::overlayStyle() const {
    return chart.overlayStyle ? chart.overlayStyle() : transientScrollBarsStyle();
}

// Seconds since the epoch unless the chart supplies a clock. That clock must use the unit of
// timeToLive and timeToLiveIfMouseMove, since showsKnob compares differences with them.
double ChartScrollerRenderer::currentTime() const {
    return chart.now ? chart.now() : static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// The bars that do not fit in the pane, counting the free places to the right. 1000 bars with none
// to the right, in a pane 800 wide at 8 points a bar, leave 1000 - 100 = 900. Zero or less means
// that everything fits; no value means that there is no window, bar count or usable scale.
std::optional<double> ChartScrollerRenderer::hiddenBars() const {
    ChartWindow* window = chart.mainWindow ? chart.mainWindow() : nullptr;
    const std::optional<std::int64_t> bars = chart.barCount ? chart.barCount() : std::nullopt;
    if (window == nullptr || !bars || !(window->xScale > 0)) {
        return std::nullopt;
    }
    const double right = chart.barsToRight ? static_cast<double>(chart.barsToRight()) : 0;
    return static_cast<double>(*bars) + right - window->clientRectangle().width() / window->xScale;
}

double ChartScrollerRenderer::knobWidth() const {
    ChartWindow* window = chart.mainWindow ? chart.mainWindow() : nullptr;
    const std::optional<std::int64_t> bars = chart.barCount ? chart.barCount() : std::nullopt;
    if (window == nullptr || !bars) {
        return minimumKnobWidth;
    }
    const double w = rectangle.width();
    if (*bars == 0) {
        return w;
    }
    const double right = chart.barsToRight ? static_cast<double>(chart.barsToRight()) : 0;
    const double all = window->xScale * (static_cast<double>(*bars) + right);
    if (!(all > 0)) {
        return w;
    }
    // The knob takes the share of the strip that the strip's width has in the whole content: for a
    // strip of 800 and 1000 bars at 8 points, 800 * 800 / 8000 = 80. The minimum can exceed a very
    // narrow strip, which draw checks for.
    return std::max(minimumKnobWidth, w * w / all);
}

double ChartScrollerRenderer::knobX() const {
    ChartWindow* window = chart.mainWindow ? chart.mainWindow() : nullptr;
    const std::optional<double> hidden = hiddenBars();
    if (window == nullptr || !hidden) {
        return minimumKnobWidth;
    }
    const double room = rectangle.width() - knobWidth();
    // Every bar visible or a knob filling the strip: there is nowhere to go.
    if (!(*hidden > 0) || !(room > 0)) {
        return rectangle.left();
    }
    // i1 less the bars that fit is the first visible index. With 900 hidden bars, a pane holding
    // 100 and room of 720, i1 = 550 gives 450 and the knob moves 720 * 450 / 900 = 360 from the
    // left.
    const double left = window->i1 - window->clientRectangle().width() / window->xScale;
    const double x = rectangle.left() + room * left / *hidden;
    return std::isfinite(x) ? x : rectangle.left();
}

// Pointer movement renews lastTime but not lastScrollTime, so moving the pointer keeps the knob
// alive only until timeToLiveIfMouseMove after the last scroll.
bool ChartScrollerRenderer::showsKnob() const {
    const double now = currentTime();
    return now - lastTime < timeToLive && now - lastScrollTime < timeToLiveIfMouseMove && overlayStyle();
}

void ChartScrollerRenderer::draw(QPainter& painter, ChartWindow*, ChartWindowContainerBase&,
                                 ChartRendererDrawingAdvancedParams*) {
    if (!visible()) {
        return;
    }
    painter.save();
    const bool overlay = overlayStyle();
    if (!overlay) {
        painter.fillRect(rectangle, scrollerBackgroundColor);
        drawBorder(painter, rectangle, scrollerBorderColor);
    }
    const double k = knobWidth();
    if (rectangle.width() < k) {
        // An empty rectangle contains no point, so a knob that was not drawn cannot be grabbed.
        scrollRect = QRectF();
        painter.restore();
        return;
    }
    // The area for presses has the strip's full height, while the painted knob is inset by
    // scrollPadding above and below.
    scrollRect = QRectF(knobX(), rectangle.top(), k, rectangle.height());
    const QRectF knob(scrollRect.left(), rectangle.top() + scrollPadding, k,
                      rectangle.height() - 2 * scrollPadding);
    // For a knob 12 high this is 5. Corners that would not fit half the knob's width, or a
    // negative radius from a very low strip, become square.
    double radius = std::trunc(knob.height() / 2) - 1;
    if (k / 2 <= radius || radius < 0) {
        radius = 0;
    }
    QColor colour;
    if (!overlay) {
        realShowKnobAfterScroll = mouseIn;
        colour = mouseIn ? scrollerKnobHighlightedLegacyColor : scrollerKnobLegacyColor;
    } else if (isScrolling || showsKnob()) {
        realShowKnobAfterScroll = true;
        colour = scrollerKnobHighlightedColor;
    } else {
        // scrollRect stays set for the hidden knob; this flag is what keeps a press from grabbing
        // it.
        realShowKnobAfterScroll = false;
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(knob, radius, radius);
    painter.restore();
}

bool ChartScrollerRenderer::addTopInk(std::vector<QRectF>& areas, ChartWindow*,
                                      const ChartWindowContainerBase&,
                                      const ChartRendererDrawingAdvancedParams*) const {
    if (visible()) {
        // One point more on each side leaves a margin for what is painted along the strip's edge.
        areas.push_back(rectangle.adjusted(-1, -1, 1, 1));
    }
    return true;
}

void ChartScrollerRenderer::moveTo(ChartMouseEvent& event, bool userDrag, double i1) {
    if (!std::isfinite(i1) || !chart.moveTo) {
        return;
    }
    // The chart decides whether the position changes; a redraw is asked for only when it says so.
    if (chart.moveTo(userDrag, i1)) {
        event.needRedraw = true;
    }
}

// Lists the values draw works from, so anything new that affects the painting belongs here as
// well. showsKnob reads the clock, so the state also changes when the overlay knob's time runs
// out. The position is 0 when the knob does not fit, as it is not painted then.
bool ChartScrollerRenderer::addTopInkState(std::vector<double>& state, ChartWindow*,
                                           const ChartWindowContainerBase&,
                                           const ChartRendererDrawingAdvancedParams*) const {
    const bool overlay = overlayStyle();
    const double k = knobWidth();
    const bool fits = !(rectangle.width() < k);
    const bool shown = overlay ? isScrolling || showsKnob() : mouseIn;
    state.insert(state.end(), {visible() ? 1.0 : 0.0, overlay ? 1.0 : 0.0, rectangle.left(), rectangle.top(),
                               rectangle.width(), rectangle.height(), k, fits ? knobX() : 0.0,
                               shown ? 1.0 : 0.0, scrollPadding});
    for (const QColor& colour : {scrollerBorderColor, scrollerBackgroundColor, scrollerKnobHighlightedColor,
                                 scrollerKnobLegacyColor, scrollerKnobHighlightedLegacyColor}) {
        const QRgba64 channels = colour.rgba64();
        state.insert(state.end(),
                     {static_cast<double>(channels.red()), static_cast<double>(channels.green()),
                      static_cast<double>(channels.blue()), static_cast<double>(channels.alpha())});
    }
    return true;
}

bool ChartScrollerRenderer::processMouseDown(ChartMouseEvent& event) {
    mouseDownLocation = event.location;
    ChartWindow* window = chart.mainWindow ? chart.mainWindow() : nullptr;
    // Drags are worked out from this index and the press location, not from the previous event, so
    // rounding does not add up.
    mouseDownI1 = window != nullptr ? window->i1 : 0;
    const bool overlay = overlayStyle();
    if (scrollRect.contains(event.location) && (!overlay || isScrolling || realShowKnobAfterScroll)) {
        knobCaptured = true;
        isScrolling = true;
        return false;
    }
    // In overlay style a press beside the knob is ignored; in the classic style it jumps to the
    // place.
    if (overlay || !rectangle.contains(event.location)) {
        return false;
    }
    const std::optional<double> hidden = hiddenBars();
    const double k = knobWidth();
    const double w = rectangle.width();
    if (!hidden || !(*hidden > 0) || !(w - k > 0)) {
        return false;
    }
    // hiddenBars gave a value, so barCount is set and had an answer.
    const std::optional<std::int64_t> bars = chart.barCount();
    // Half the knob is added so that its centre lands under the pointer. With 1000 bars, none to
    // the right, a strip of 800, a knob of 80 and a press 400 from the left, the target is 1000 *
    // 440 / 800 = 550, which puts the knob at 360 to 440.
    const double target = static_cast<double>(*bars) * (k / 2 + (event.location.x() - rectangle.left())) / w;
    moveTo(event, false, target);
    return false;
}

bool ChartScrollerRenderer::processMouseDragged(ChartMouseEvent& event) {
    if (!knobCaptured) {
        return false;
    }
    const std::optional<double> hidden = hiddenBars();
    if (!hidden) {
        return false;
    }
    const double room = rectangle.width() - knobWidth();
    // With nothing to scroll the knob takes the drag and nothing moves.
    if (*hidden > 0 && room > 0) {
        // The reverse of knobX: with 900 hidden bars and room of 720, a drag of 72 points moves 90
        // bars.
        moveTo(event, true, mouseDownI1 + (event.location.x() - mouseDownLocation.x()) * *hidden / room);
    }
    return true;
}

bool ChartScrollerRenderer::processMouseUp(ChartMouseEvent&) {
    isScrolling = false;
    // Both periods start anew, so the overlay knob stays for a while after the release.
    lastScrollTime = lastTime = currentTime();
    knobCaptured = false;
    return false;
}

bool ChartScrollerRenderer::processScrollWheel(ChartMouseEvent& event) {
    const auto* wheel = dynamic_cast<const QWheelEvent*>(event.baseEvent);
    // Wheels that report no phases, such as ordinary notched ones, are left to others.
    if (wheel == nullptr || wheel->phase() == Qt::NoScrollPhase) {
        return false;
    }
    // angleDelta counts eighths of a degree, so a usual notch of 120 becomes 15.
    const QPointF delta =
        !wheel->pixelDelta().isNull() ? QPointF(wheel->pixelDelta()) : QPointF(wheel->angleDelta()) / 8.0;
    ChartWindow* window = chart.mainWindow ? chart.mainWindow() : nullptr;
    const Qt::ScrollPhase phase = wheel->phase();
    // Qt marks no start of the momentum that follows the fingers: its first
    // event after an end starts a new accumulation.
    const bool begins = phase == Qt::ScrollBegin || (phase == Qt::ScrollMomentum && !isScrolling);
    // The direction is judged only when a gesture begins; once accepted as horizontal, it goes on
    // even if later events lean to the vertical.
    if (begins && std::abs(delta.y()) < std::abs(delta.x())) {
        isScrolling = true;
        if (window != nullptr) {
            startScrollingIndex = window->i1;
        }
        scrollingDeltaSum = 0;
    } else if (phase == Qt::ScrollEnd) {
        isScrolling = false;
        lastScrollTime = lastTime = currentTime();
    }
    if (!isScrolling || window == nullptr || !(window->xScale > 0)) {
        return false;
    }
    // Points become bars: 24 points at a scale of 8 are 3 bars. The target is the starting index
    // plus the whole sum, so it does not depend on where the chart put the earlier steps.
    scrollingDeltaSum += delta.x() / window->xScale;
    moveTo(event, true, startScrollingIndex + scrollingDeltaSum);
    return true;
}

bool ChartScrollerRenderer::processMouseMove(ChartMouseEvent&) {
    const double now = currentTime();
    // Movement prolongs a period still running but does not bring back a knob whose time is over.
    if (now - lastTime < timeToLive) {
        lastTime = now;
    }
    return false;
}

void ChartScrollerRenderer::processMouseEnter(ChartMouseEvent&) {
    // In the classic style mouseIn selects the knob's colour, so entering needs a repaint; the
    // overlay colour does not depend on it.
    if (!overlayStyle() && chart.refresh) {
        chart.refresh();
    }
}

void ChartScrollerRenderer::processMouseExit(ChartMouseEvent&) {
    if (!overlayStyle() && chart.refresh) {
        chart.refresh();
    }
}

} // namespace quantelo
