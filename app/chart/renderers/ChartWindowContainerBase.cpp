/*
 * Stacks a chart's panes in one rectangle, draws them and passes mouse events to their renderers.
 * An event goes first to the container's own renderers and then to the panes, and stops at the
 * first renderer that takes it. A press on a pane's header or border starts a resize, which later
 * drag events carry on and a release or double click ends. The resize relies on the totals saved
 * by the last layout and on the last mouse location, so layoutWindows must have run before a drag
 * can move a border. Drawing lays out the headers and price scales again with the widths of the
 * current pass.
 */
#include "chart/renderers/ChartWindowContainerBase.h"

#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quantelo {

namespace {

// Asks a list in order; true at the first renderer that takes the event.
template <typename Ask>
bool askInOrder(const ChartWindowContainerBase::RendererList& list, Ask ask) {
    for (const auto& renderer : list) {
        if (renderer && ask(*renderer)) [[unlikely]] {
            return true;
        }
    }
    return false;
}

// Asks a pane's renderers in the order of ChartWindow::allRenderers, or from
// the last to the first, without copying the list.
template <typename Ask>
bool askPane(const ChartWindow& window, bool lastFirst, Ask ask) {
    if (!lastFirst) {
        return window.anyRenderer([&ask](ChartBaseRenderer* renderer) { return ask(*renderer); });
    }
    const ChartWindow::RendererOrder order = window.rendererOrder();
    for (auto list = order.lists.rbegin(); list != order.lists.rend(); ++list) {
        for (auto it = (*list)->rbegin(); it != (*list)->rend(); ++it) {
            if (*it && ask(**it)) {
                return true;
            }
        }
    }
    // The index is tested before it is lowered, so it runs from singleCount - 1 down to 0 and
    // never wraps, even when there are no singles.
    for (std::size_t i = order.singleCount; i-- > 0;) {
        if (order.singles[i] != nullptr && ask(*order.singles[i])) {
            return true;
        }
    }
    return false;
}

// A header's strip and the band just below its lower edge grab the border.
bool grabsBorder(const QRectF& header, const QPointF& location) {
    // Without this test an empty header would still match by the distance to its bottom edge.
    if (header.isEmpty()) {
        return false;
    }
    return header.contains(location) ||
           std::fabs(location.y() - header.bottom()) <= ChartWindowContainerBase::borderGrabDistance;
}

} // namespace

// Lays out the header first and then copies the pane's price-scale rectangle into its renderer, so
// the strip is drawn and hit where the pane places it. layoutWindows passes no layout info; draw
// passes that of its pass.
void ChartWindowContainerBase::layOutPane(ChartWindow& window, const ChartPriceScaleLayoutInfo* layoutInfo) {
    window.layoutHeader(layoutInfo);
    if (window.priceScaleRenderer) {
        window.priceScaleRenderer->rectangle = window.priceScaleRectangle();
    }
}

// Draws the container's own renderers first and the panes over them, in list order. Each renderer
// runs between save and restore, so a clip, pen or transform it sets does not reach the next one.
// Without params the panes are not laid out again and no price labels are drawn.
void ChartWindowContainerBase::draw(QPainter& painter, ChartRendererDrawingAdvancedParams* params) {
    if (params != nullptr) {
        // The panes take this pass's price-scale width before the container's
        // own renderers (the time scale, the grid's columns) place anything
        // across them: laid out after, those would sit one frame behind,
        // under the price strip on the first frame or after a zoom widened
        // the labels.
        for (const auto& window : windows) {
            if (window) {
                layOutPane(*window, params->layoutInfo.get());
            }
        }
    }
    for (const auto& renderer : renderers) {
        if (renderer) {
            painter.save();
            renderer->draw(painter, mainWindow.get(), *this, params);
            painter.restore();
        }
    }
    for (const auto& window : windows) {
        if (!window) {
            continue;
        }
        const double range = window->fMaxFloatY - window->fMinFloatY;
        const double clientHeight = window->rectangle.height() - window->paddingTop - window->paddingBottom -
                                    window->rendPaddingTop - window->rendPaddingBottom;
        // Points per price unit, set before the pane's renderers draw. A client height of 400 over
        // prices from 50 to 150 gives 4; an empty range gives 0 instead of a division by zero.
        window->yScale = range == 0 ? 0 : clientHeight / range;
        for (const auto& renderer : window->renderers) {
            // A collapsed pane still draws its price scale; its other renderers are passed over.
            if (!renderer ||
                (window->collapsed && dynamic_cast<ChartPriceScaleRenderer*>(renderer.get()) == nullptr)) {
                continue;
            }
            painter.save();
            renderer->draw(painter, window.get(), *this, params);
            painter.restore();
        }
        if (params == nullptr) {
            continue;
        }
        // Sorted after the pane's renderers have drawn. Later labels cover earlier ones, so where
        // labels overlap the lower type value ends on top and, within a type, the higher price.
        // Equal labels keep the order they were added in.
        std::stable_sort(window->mainDrawPointers.begin(), window->mainDrawPointers.end(),
                         [](const DrawPointer& a, const DrawPointer& b) {
                             if (a.drawPointerTypeEnum != b.drawPointerTypeEnum) {
                                 return static_cast<int>(a.drawPointerTypeEnum) >
                                        static_cast<int>(b.drawPointerTypeEnum);
                             }
                             return a.priceValue < b.priceValue;
                         });
        for (const DrawPointer& label : window->mainDrawPointers) {
            drawPricePointer(painter, *window, label.backgroundBrush, label.formatPriceValue, std::nullopt,
                             std::nullopt, label.priceValue, label.yLocation, label.textColor);
        }
    }
}

void ChartWindowContainerBase::layoutWindows() {
    layoutWindows(rectangle.x(), rectangle.y(), rectangle.height(), rectangle.width());
}

// Gives each open pane a share of the height by its coefficient, after the visible headers have
// taken theirs. With a height of 500, one header of 20 and coefficients 3 and 1, a unit is 120
// points: the panes get 360 and 120, and the one with the header is 140 high in all.
void ChartWindowContainerBase::layoutWindows(double x, double y, double height, double width) {
    double totalH = height;
    double totalKoef = 0;
    for (const auto& window : windows) {
        if (window->headerVisible) {
            totalH -= window->headerHeight;
        }
        if (!window->collapsed) {
            totalKoef += window->heightCoeff;
        }
    }
    // Points per coefficient unit; nothing to share without height or coefficients.
    const double perUnit = totalH > 0 && totalKoef > 0 ? totalH / totalKoef : 0;
    double top = y;
    for (const auto& window : windows) {
        // A collapsed pane keeps only its header, or no height at all when the header is hidden.
        // Its coefficient is left alone, so opening it brings back its share.
        double paneHeight = window->collapsed ? 0 : std::round(window->heightCoeff * perUnit);
        if (window->headerVisible) {
            paneHeight += window->headerHeight;
        }
        window->rectangle = QRectF(x, top, width, paneHeight);
        // Each pane starts at the bottom of the one before, so rounding leaves no gaps; the sum
        // may differ from the given height by a few points.
        top = window->rectangle.bottom();
        layOutPane(*window, nullptr);
    }
    // resizeStep turns mouse points into coefficient units with these two totals, so they must
    // match the rectangles just set.
    lastTotalH = totalH;
    lastTotalKoef = totalKoef;
}

// Asks each pane's renderers from the last to the first, unlike wheel, release and move events,
// which go forwards. The header is tested only when no renderer of the pane has taken the press,
// so a renderer lying over it wins.
bool ChartWindowContainerBase::processMouseDown(ChartMouseEvent& event) {
    const auto ask = [&event](ChartBaseRenderer& renderer) { return renderer.processMouseDown(event); };
    if (askInOrder(topRenderers, ask) || askInOrder(renderers, ask)) {
        return true;
    }
    for (std::size_t index = 0; index < windows.size(); ++index) {
        ChartWindow& window = *windows[index];
        if (askPane(window, true, ask)) {
            return true;
        }
        // The main pane can be neither collapsed nor grabbed by its header; getCursor skips it in
        // the same way.
        if (window.isMainWindow) {
            continue;
        }
        const ChartWindow::HeaderRectangles header = window.headerRectangles();
        // Tested before the border, because the collapser would otherwise start a resize wherever
        // it lies inside the header's strip. Toggling does not take the press by itself.
        if (!header.collapser.isEmpty() && header.collapser.contains(event.location)) {
            window.collapsed = !window.collapsed;
            layoutWindows();
            continue;
        }
        if (grabsBorder(header.header, event.location)) {
            // The first drag step measures its movement from this point. The index names the pane
            // below the grabbed border.
            lastMouseMoveLocation = event.location;
            resizeWindows = true;
            resizeWinNumber = static_cast<std::int64_t>(index);
            return true;
        }
    }
    return false;
}

bool ChartWindowContainerBase::processScrollWheel(ChartMouseEvent& event) {
    const auto ask = [&event](ChartBaseRenderer& renderer) { return renderer.processScrollWheel(event); };
    if (askInOrder(topRenderers, ask) || askInOrder(renderers, ask)) {
        return true;
    }
    for (const auto& window : windows) {
        if (askPane(*window, false, ask)) {
            return true;
        }
    }
    return false;
}

bool ChartWindowContainerBase::processMouseUp(ChartMouseEvent& event) {
    const auto ask = [&event](ChartBaseRenderer& renderer) { return renderer.processMouseUp(event); };
    // Cleared before any renderer is asked, so a renderer that takes the release cannot leave the
    // resize running.
    resizeWindows = false;
    if (askInOrder(topRenderers, ask) || askInOrder(renderers, ask)) {
        return true;
    }
    for (const auto& window : windows) {
        if (askPane(*window, false, ask)) {
            return true;
        }
    }
    return false;
}

bool ChartWindowContainerBase::processDoubleClick(ChartMouseEvent& event) {
    const auto ask = [&event](ChartBaseRenderer& renderer) { return renderer.processDoubleClick(event); };
    // Ends a resize just as a release does, whoever takes the event.
    resizeWindows = false;
    if (askInOrder(topRenderers, ask) || askInOrder(renderers, ask)) {
        return true;
    }
    for (const auto& window : windows) {
        if (askPane(*window, false, ask)) {
            return true;
        }
    }
    return false;
}

bool ChartWindowContainerBase::processMouseMove(ChartMouseEvent& event) {
    const auto ask = [&event](ChartBaseRenderer& renderer) {
        // takesNoMoves is asked first and spares such renderers the call for every mouse movement.
        return !renderer.takesNoMoves() && renderer.processMouseMove(event);
    };
    bool taken = askInOrder(topRenderers, ask) || askInOrder(renderers, ask);
    for (std::size_t index = 0; !taken && index < windows.size(); ++index) {
        taken = askPane(*windows[index], false, ask);
    }
    // Stored even when a renderer took the move, so the next distance is measured from the latest
    // location.
    lastMouseMoveLocation = event.location;
    return taken;
}

bool ChartWindowContainerBase::processRightMouseDragged(ChartMouseEvent& event) {
    const auto ask = [&event](ChartBaseRenderer& renderer) {
        return renderer.processRightMouseDragged(event);
    };
    lastMouseMoveLocation = event.location;
    bool taken = askInOrder(topRenderers, ask) || askInOrder(renderers, ask);
    for (std::size_t index = 0; !taken && index < windows.size(); ++index) {
        taken = askPane(*windows[index], true, ask);
    }
    lastMouseMoveLocation = event.location;
    return taken;
}

// While a border is held, resizeStep runs once for each pane that does not take the event, not
// once per event; it divides its movement by the number of panes to match. The last location is
// updated only after the loop, so all these steps measure the same movement.
bool ChartWindowContainerBase::processMouseDragged(ChartMouseEvent& event) {
    const auto ask = [&event](ChartBaseRenderer& renderer) { return renderer.processMouseDragged(event); };
    bool taken = askInOrder(topRenderers, ask) || askInOrder(renderers, ask);
    for (std::size_t index = 0; !taken && index < windows.size(); ++index) {
        taken = askPane(*windows[index], true, ask);
        if (!taken && resizeWindows) {
            taken = resizeStep(event);
        }
    }
    lastMouseMoveLocation = event.location;
    return taken;
}

// Moves the grabbed border by one pane's part of the mouse movement. With totals of 400 points and
// 4 units and two panes, a move of 10 points down gives 0.05 units per step and 0.1 after both,
// which is 10 points. It returns false after a normal step so that the caller's loop goes on to
// the remaining ones.
bool ChartWindowContainerBase::resizeStep(ChartMouseEvent& event) {
    const auto count = static_cast<std::int64_t>(windows.size());
    // A border needs a pane on both sides, so the first pane's index cannot be resized.
    if (count < 2 || resizeWinNumber < 1 || resizeWinNumber >= count) {
        return false;
    }
    ChartWindow* below = nullptr;
    // Collapsed panes have no height to trade, so the nearest open pane on each side of the border
    // takes part.
    for (std::int64_t index = resizeWinNumber; index < count && below == nullptr; ++index) {
        if (!windows[index]->collapsed) {
            below = windows[index].get();
        }
    }
    ChartWindow* above = nullptr;
    for (std::int64_t index = resizeWinNumber - 1; index >= 0 && above == nullptr; --index) {
        if (!windows[index]->collapsed) {
            above = windows[index].get();
        }
    }
    if (below == nullptr || above == nullptr || above == below) {
        // Nothing open below, or every pane above is collapsed: the border
        // has nowhere to go; the drag ends when no pane above can give way.
        if (above == nullptr) {
            resizeWindows = false;
        }
        lastMouseMoveLocation = event.location;
        return true;
    }
    // Written as a negation so that a NaN is refused along with zero and negative heights before
    // the division.
    if (!(lastTotalH > 0)) {
        return false;
    }
    // A downward move (growing y) takes height from the pane below.
    const double delta = lastTotalKoef * (event.location.y() - lastMouseMoveLocation.y()) / lastTotalH /
                         static_cast<double>(count);
    const double aboveBefore = above->heightCoeff;
    const double belowBefore = below->heightCoeff;
    below->heightCoeff -= delta;
    // A pane squeezed below the minimum collapses, but its coefficient stays at the minimum, so it
    // has a usable height when opened again.
    if (below->heightCoeff < minimumHeightCoeff) {
        below->heightCoeff = minimumHeightCoeff;
        below->collapsed = true;
    }
    above->heightCoeff += delta;
    if (above->heightCoeff < minimumHeightCoeff) {
        if (above->isMainWindow || above == mainWindow.get()) {
            // The main pane stops at its minimum and the drag ends there.
            const double given = std::max(0.0, aboveBefore - minimumHeightCoeff);
            // The pane below gains just what the main pane can still give. With a minimum of 0.2,
            // a main pane at 0.25 and a step of -0.1, 0.05 changes hands and the main pane stops
            // at 0.2.
            below->heightCoeff = belowBefore + given;
            above->heightCoeff = aboveBefore - given;
            resizeWindows = false;
        } else {
            above->heightCoeff = minimumHeightCoeff;
            above->collapsed = true;
        }
    }
    // Done within the step, so the next step of the same event works with fresh totals, which
    // change when a pane collapses.
    layoutWindows();
    event.needRedraw = true;
    return false;
}

// Asks the panes before the container's own renderers, the reverse of the order for events. Within
// a pane a renderer's cursor wins over the hand on the collapser and the resize arrow on the
// border.
std::optional<QCursor> ChartWindowContainerBase::getCursor(ChartMouseEvent& event) {
    std::optional<QCursor> cursor;
    for (const auto& window : windows) {
        if (window->anyRenderer([&](ChartBaseRenderer* renderer) {
                if (renderer->givesNoCursor()) {
                    return false;
                }
                std::optional<QCursor> asked = renderer->getCursor(event);
                if (!asked) [[likely]] {
                    return false;
                }
                cursor = std::move(asked);
                return true;
            })) {
            return cursor;
        }
        // A hidden header has no collapser and no border to grab.
        if (window->isMainWindow || !window->headerVisible) {
            continue;
        }
        const ChartWindow::HeaderRectangles header = window->headerRectangles();
        if (!header.collapser.isEmpty() && header.collapser.contains(event.location)) {
            return QCursor(Qt::PointingHandCursor);
        }
        if (grabsBorder(header.header, event.location)) {
            return QCursor(Qt::SizeVerCursor);
        }
    }
    for (const auto& renderer : renderers) {
        if (renderer && !renderer->givesNoCursor()) {
            if (std::optional<QCursor> asked = renderer->getCursor(event)) {
                return asked;
            }
        }
    }
    return std::nullopt;
}

// The first menu made wins and passes to the caller, so later renderers are not asked. Panes are
// searched from the last renderer to the first, as for a press.
std::unique_ptr<QMenu> ChartWindowContainerBase::fillContextMenu(ChartMouseEvent& event) {
    for (const RendererList* list : {&topRenderers, &renderers}) {
        for (const auto& renderer : *list) {
            if (renderer) {
                if (std::unique_ptr<QMenu> menu = renderer->fillContextMenu(event)) {
                    return menu;
                }
            }
        }
    }
    for (const auto& window : windows) {
        const std::vector<ChartBaseRenderer*> list = window->allRenderers();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (*it != nullptr) {
                if (std::unique_ptr<QMenu> menu = (*it)->fillContextMenu(event)) {
                    return menu;
                }
            }
        }
    }
    return nullptr;
}

// Compares each renderer's rectangle with its mouseIn flag and sends an enter or exit only when
// the two differ, so a resting mouse causes no repeated calls. Unlike the other events, no
// renderer can stop the pass: several may hold the mouse at once.
void ChartWindowContainerBase::trackMouseInRenderers(ChartMouseEvent& event) {
    // Most renderers of a pane share the pane's rectangle: a rectangle equal
    // to the last one tested, bit for bit, has its answer.
    const auto track = [&event](const RendererList& list) {
        QPointF at = event.location;
        const QRectF* last = nullptr;
        bool lastInside = false;
        for (const auto& renderer : list) {
            ChartBaseRenderer* const r = renderer.get();
            if (r == nullptr) {
                continue;
            }
            bool inside = lastInside;
            // Comparing bits can at worst miss an equal pair, such as 0.0 and -0.0, which costs
            // one more test but gives no wrong answer.
            if (last == nullptr || std::memcmp(last, &r->rectangle, sizeof(QRectF)) != 0) {
                inside = holdsPoint(r->rectangle, at);
                last = &r->rectangle;
                lastInside = inside;
            }
            if (inside == r->mouseIn) {
                continue;
            }
            if (inside) {
                r->processMouseEnter(event);
            } else {
                r->processMouseExit(event);
            }
            r->mouseIn = inside;
            // The renderer may have moved the event or any rectangle.
            at = event.location;
            // The remembered answer held for the old location and rectangle, so the next renderer
            // must be tested anew.
            last = nullptr;
        }
    };
    track(renderers);
    track(topRenderers);
    for (const auto& window : windows) {
        track(window->renderers);
    }
}

// Draws a price label on the pane's scale, the right one if present, otherwise the left. A given y
// replaces the position worked out from the price. Nothing is drawn without a scale or a
// converter, or when the position lies outside the client area.
void ChartWindowContainerBase::drawPricePointer(QPainter& painter, const ChartWindow& window,
                                                const QColor& fill, const QString& text,
                                                const std::optional<QFont>& font,
                                                const std::optional<Pen>& borderPen, double price,
                                                std::optional<double> y,
                                                const std::optional<QColor>& textColor) {
    const ChartBaseRenderer* scale =
        window.priceScaleRenderer ? window.priceScaleRenderer.get() : window.leftPriceScaleRenderer.get();
    if (scale == nullptr) {
        return;
    }
    const auto* priceScale = dynamic_cast<const ChartPriceScaleRenderer*>(scale);
    // The height at the top of the scale that labels keep clear of; 0 when the scale is of another
    // type.
    const double band = priceScale != nullptr ? priceScale->autoScaleFullHeight : 0;
    const QRectF r = scale->rectangle;

    painter.save();
    const QRectF pane = window.rectangle;
    // Intersected with the clip already set, so a label cannot spill into a neighbouring pane or
    // the band. Every return from here on must first restore the painter.
    painter.setClipRect(
        QRectF(pane.left(), pane.top() + band, pane.width(), std::max(0.0, pane.height() - band)),
        Qt::IntersectClip);
    if (!window.pointConverter) {
        painter.restore();
        return;
    }
    const double at = y ? *y : window.pointConverter->yFromValue(price);
    const QRectF client = window.clientRectangle();
    // The negated form also turns away a NaN position.
    if (!(client.top() <= at && at <= client.bottom())) {
        painter.restore();
        return;
    }
    // A given font comes first, then the price scale's, then the painter's current one.
    const QFont textFont = font ? *font : (priceScale != nullptr ? priceScale->scaleFont : painter.font());
    const QFontMetricsF metrics(textFont);
    const double h = metrics.height();
    const double hh = h / 2;

    QRectF textRect(r.left(), at - hh, r.width(), h);
    QPolygonF box;
    // The plain box fits when half a text height is free on both sides. For a scale from 0 to 400,
    // a text height of 16 and a band of 20, that is between 28 and 392; at 30 the box runs from 20
    // to 40. At 25 the text is pinned from 25 to 41 with the notch's tip at 21, and at 395 it is
    // pinned from 381 to 397.
    if (at > r.top() + hh + band && at < r.bottom() - hh) {
        box = QPolygonF(QRectF(r.left(), at - hh - 2, r.width(), h + 4));
    } else if (at < r.bottom() - hh) {
        // Would cross the top: pinned 5 points below the auto-scale band,
        // with a notch pointing up at the price.
        const double t = r.top() + band + 5;
        textRect = QRectF(r.left() + 1, t, r.width() - 2, h);
        const QRectF b(r.left() + 1, t + 1, r.width() - 2, h - 2);
        const double mid = b.center().x();
        box << b.bottomLeft() << b.bottomRight() << b.topRight() << QPointF(mid + 3, b.top())
            << QPointF(mid, b.top() - 5) << QPointF(mid - 3, b.top()) << b.topLeft();
    } else if (at > r.top() + hh + band) {
        // Would cross the bottom: pinned at the scale's bottom, notch down.
        textRect = QRectF(r.left() + 1, r.bottom() - 3 - h, r.width() - 2, h);
        const QRectF b(r.left() + 1, r.bottom() - 4 - (h - 2), r.width() - 2, h - 2);
        const double mid = b.center().x();
        box << b.bottomLeft() << QPointF(mid - 3, b.bottom()) << QPointF(mid, b.bottom() + 5)
            << QPointF(mid + 3, b.bottom()) << b.bottomRight() << b.topRight() << b.topLeft();
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The box stays empty when the scale is too short for any of the three cases; the text is then
    // drawn without a background.
    if (!box.isEmpty()) {
        QPainterPath outline;
        outline.setFillRule(Qt::WindingFill);
        outline.addPolygon(box);
        outline.closeSubpath();
        painter.fillPath(outline, fill);
        if (borderPen && borderPen->color.isValid()) {
            painter.strokePath(outline, borderPen->qPen());
        }
    }
    painter.setFont(textFont);
    painter.setPen(textColor ? *textColor : QColor(Qt::white));
    // Rounded outwards to whole pixels, and the text is shortened to this same width, so what is
    // measured and what is drawn agree.
    const QRect alignedText = textRect.toAlignedRect();
    painter.drawText(alignedText, Qt::AlignCenter,
                     metrics.elidedText(text, Qt::ElideRight, alignedText.width()));
    painter.restore();
}

} // namespace quantelo
