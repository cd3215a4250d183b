/*
 * Places a toolbar strip in one of four dock frames or lets it float, and passes mouse events to
 * its items. updateLayout derives the frames from containerRectangle, takes the one for the
 * current direction and has layoutItems position the items. Drawing, hover, clicks and the cursor
 * all read those item rectangles, so layoutItems must follow every change of rectangle or
 * direction. A drag runs from setMoveMode(true) through moveTo to the release, which returns the
 * strip to the last docked side.
 */
#include "chart/tools/ChartToolBarBaseRenderer.h"

#include "chart/core/ChartAction.h"
#include "chart/core/IChartActionProcessor.h"
#include "chart/renderers/PenPixels.h"
#include "chart/tools/ChartToolBarItem.h"
#include "theme/Colors.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

// An item without an action matches no type.
bool actionIs(const ChartToolBarItem& item, ChartActionEnum type) {
    return item.currentAction() && item.currentAction()->type() == type;
}

// A floating strip counts as a column, so it is laid out like one docked left or right.
bool isColumn(ToolBarDirection direction) {
    return direction == ToolBarDirection::no || direction == ToolBarDirection::left ||
           direction == ToolBarDirection::right;
}

// The size an item takes in a column or a row: a square button with an
// image, a separator or move handle across the strip, else its own size.
QSizeF laidOutSize(const ChartToolBarItem& item, bool column, double buttonSize) {
    // The image is tested first, so an item with a picture is a square button whatever its action
    // is.
    if (!item.image.isNull()) {
        return QSizeF(buttonSize, buttonSize);
    }
    if (actionIs(item, ChartActionEnum::separator)) {
        return column ? QSizeF(30, 1) : QSizeF(1, 30);
    }
    if (actionIs(item, ChartActionEnum::move)) {
        return column ? QSizeF(30, 9) : QSizeF(9, 30);
    }
    // layoutItems writes this size back into the same rectangle, so it stays the same over
    // repeated layouts.
    return item.rectangle.size();
}

// A horizontal or vertical line from `from` to `to` (left to right or top to
// bottom) in `pen`. A solid opaque pen one pixel wide (or cosmetic) with
// flat caps, on a painter that puts raster pixels straight, lights one row
// or column of pixels; those are filled as a rectangle instead of having the
// stroker walk them. Anything else is stroked.
void drawStraightLine(QPainter& painter, const QPen& pen, QPointF from, QPointF to) {
    // Keeps the coordinates well inside the range of int for the casts below.
    const double most = 1 << 24;
    // When both ends coincide this is true, but the test for from.x() < to.x() then fails and the
    // line goes to the stroker.
    const bool across = from.y() == to.y();
    const bool fills = (across || from.x() == to.x()) && (across ? from.x() < to.x() : from.y() < to.y()) &&
                       from.x() >= 0 && from.y() >= 0 && to.x() < most && to.y() < most &&
                       pen.style() == Qt::SolidLine && pen.capStyle() == Qt::FlatCap &&
                       (pen.widthF() == 0 || pen.widthF() == 1) && pen.brush().style() == Qt::SolidPattern &&
                       pen.color().alpha() == 255 && painter.opacity() == 1 &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                       penpixels::paintsStraight(painter);
    if (!fills) {
        painter.setPen(pen);
        painter.drawLine(from, to);
        return;
    }
    const auto at = [](double value) { return static_cast<int>(penpixels::pixel(value)); };
    // Ends are rounded as edges, not as pixels: edges 10 and 50 fill the 40 pixels from 10 to 49.
    // Equal edges fill nothing.
    const auto edge = [](double value) { return static_cast<int>(penpixels::flatEdge(value)); };
    if (across) {
        const int left = edge(from.x());
        const int right = edge(to.x());
        if (right > left) {
            painter.fillRect(QRect(left, at(from.y()), right - left, 1), pen.color());
        }
    } else {
        const int top = edge(from.y());
        const int bottom = edge(to.y());
        if (bottom > top) {
            painter.fillRect(QRect(at(from.x()), top, 1, bottom - top), pen.color());
        }
    }
}

} // namespace

// Checked before the cast, so no value outside the enum gets in: 3 gives left, 5 gives none. The
// bound has to grow with the enum.
std::optional<ToolBarDirection> toolBarDirectionFromRaw(long long raw) {
    if (raw < 0 || raw > 4) {
        return std::nullopt;
    }
    return static_cast<ToolBarDirection>(raw);
}

// paletteBackground_ is copied from backgroundColor, which must therefore stay declared before it
// in the class.
ChartToolBarBaseRenderer::ChartToolBarBaseRenderer()
    : backgroundColor(Colors::shared().color(ColorEntry::chart_toolsBarViewBackgroundColor)),
      paletteBackground_(backgroundColor) {}

void ChartToolBarBaseRenderer::layoutContainer() {
    if (chart.layoutContainer) {
        chart.layoutContainer();
    }
}

void ChartToolBarBaseRenderer::refreshItems() {
    // An item's update can call back into the chart. The copy keeps the loop valid and the items
    // alive even if that replaces the list.
    const auto copy = items;
    for (const auto& item : copy) {
        if (item) {
            item->updateState();
        }
    }
}

// The start stores the side and frame; the end puts them back. moveTo overwrites the stored pair
// each time the strip docks, so releasing a floating strip returns it to the side it touched last.
void ChartToolBarBaseRenderer::setMoveMode(bool moving) {
    moveMode = moving;
    if (moving) {
        lastBounds = rectangle;
        lastDirection = direction;
        return;
    }
    rectangle = lastBounds;
    direction = lastDirection;
    // The container goes first, as its pass may set the strip's rectangle anew; the items are then
    // placed in the final one.
    layoutContainer();
    layoutItems();
}

void ChartToolBarBaseRenderer::updateDockRectangles() {
    const QRectF& r = containerRectangle;
    // With no container area yet, the former frames stay as they are.
    if (r.isEmpty()) {
        return;
    }
    // In a container of 800 by 600 at the origin, the bottom frame starts at y = 570 and the right
    // one at x = 770. The side frames run the full height and overlap the others in the corners;
    // moveTo settles those by the order of its tests.
    const double t = barThickness;
    topRectange = QRectF(r.left(), r.top(), r.width(), t);
    bottomRectange = QRectF(r.left(), r.bottom() - t, r.width(), t);
    leftRectange = QRectF(r.left(), r.top(), t, r.height());
    rightRectange = QRectF(r.right() - t, r.top(), t, r.height());
}

void ChartToolBarBaseRenderer::updateLayout() {
    updateDockRectangles();
    switch (direction) {
    // A floating strip keeps its place and its items; only the dock frames are renewed.
    case ToolBarDirection::no: return;
    case ToolBarDirection::top: rectangle = topRectange; break;
    case ToolBarDirection::bottom: rectangle = bottomRectange; break;
    case ToolBarDirection::left: rectangle = leftRectange; break;
    case ToolBarDirection::right: rectangle = rightRectange; break;
    }
    layoutItems();
}

// In a column at (0, 0) a 26 point button lands at x = (30 - 26) / 2 = 2 and y = 4. The running y
// then becomes 26 + 9 = 35, so the next item starts at 39. Null items take no room. A row does the
// same along x.
void ChartToolBarBaseRenderer::layoutItems() {
    const bool column = isColumn(direction);
    double x = rectangle.left();
    double y = rectangle.top();
    for (const auto& item : items) {
        if (!item) {
            continue;
        }
        const QSizeF size = laidOutSize(*item, column, buttonSize);
        if (column) {
            item->rectangle = QRectF(std::round(x + (30 - size.width()) / 2), std::round(y + edgePadding),
                                     size.width(), size.height());
            y += size.height() + itemSpacing;
        } else {
            item->rectangle = QRectF(std::round(x + edgePadding), std::round(y + (30 - size.height()) / 2),
                                     size.width(), size.height());
            x += size.width() + itemSpacing;
        }
    }
}

// Called for each step of a drag. The order of the tests decides the corners: top before the
// sides, the sides before the bottom.
void ChartToolBarBaseRenderer::moveTo(double x, double y) {
    const QPointF point(x, y);
    // Only y counts here, so a pointer above the container docks to the top as well, at any x.
    if (y < topRectange.bottom()) {
        rectangle = topRectange;
        direction = ToolBarDirection::top;
    } else if (leftRectange.contains(point)) {
        rectangle = leftRectange;
        direction = ToolBarDirection::left;
    } else if (rightRectange.contains(point)) {
        rectangle = rightRectange;
        direction = ToolBarDirection::right;
    } else if (y > bottomRectange.top() - 50) {
        rectangle = bottomRectange;
        // Entered only on the step that leaves a side. Later steps while floating skip the size
        // and just move the strip.
        direction = ToolBarDirection::bottom;
    } else if (direction != ToolBarDirection::no) {
        direction = ToolBarDirection::no;
        // Floating, the items stand in a column whatever side they came
        // from: room for each as the column lays it out, the gaps between
        // them and the padding at both ends.
        double height = 2 * edgePadding;
        int count = 0;
        for (const auto& item : items) {
            if (item) {
                height += laidOutSize(*item, true, buttonSize).height();
                ++count;
            }
        }
        // Three buttons give 8 + 3 * 26 + 2 * 9 = 104. The maximum keeps an empty strip from
        // subtracting a gap.
        height += itemSpacing * std::max(0, count - 1);
        rectangle.setSize(QSizeF(30, height));
    }
    // Compared before lastDirection is updated below, or a change of side would go unnoticed.
    // Sliding along the same side does not lay the container out again.
    if (direction != lastDirection) {
        layoutContainer();
    }
    if (direction != ToolBarDirection::no) {
        // Only docked positions are remembered; this is the place setMoveMode(false) goes back to.
        lastBounds = rectangle;
        lastDirection = direction;
    } else {
        // Hangs centred under the pointer, its top edge 4 above it.
        rectangle.moveTo(x - 15, y - 4);
    }
    layoutItems();
}

void ChartToolBarBaseRenderer::draw(QPainter& painter, ChartWindow* /*window*/,
                                    ChartWindowContainerBase& /*container*/,
                                    ChartRendererDrawingAdvancedParams* /*params*/) {
    if (!visible()) {
        return;
    }
    painter.save();
    // Only a floating strip is clipped to itself. Docked, its items draw their tooltips beside the
    // strip, and a clip would cut them off.
    if (direction == ToolBarDirection::no) {
        painter.setClipRect(rectangle, Qt::IntersectClip);
    }
    // The strip follows a live switch of the theme while it keeps the colour
    // the palette gave it.
    if (backgroundColor == paletteBackground_) {
        backgroundColor = Colors::shared().color(ColorEntry::chart_toolsBarViewBackgroundColor);
        // Both colours change together. If they differed, the strip would take its colour for a
        // custom one and stop following the theme.
        paletteBackground_ = backgroundColor;
    }
    painter.fillRect(rectangle, backgroundColor);
    for (const auto& item : items) {
        if (item) {
            item->draw(painter);
        }
    }
    if (direction != ToolBarDirection::no) {
        const std::optional<Pen> border = chart.borderPen ? chart.borderPen() : std::nullopt;
        if (border) {
            const QPen pen = border->qPen();
            const QRectF& r = rectangle;
            // The line runs along the edge that faces the chart: the right edge of a left strip,
            // the lower edge of a top one.
            switch (direction) {
            case ToolBarDirection::left: drawStraightLine(painter, pen, r.topRight(), r.bottomRight()); break;
            case ToolBarDirection::right: drawStraightLine(painter, pen, r.topLeft(), r.bottomLeft()); break;
            case ToolBarDirection::top:
                drawStraightLine(painter, pen, r.bottomLeft(), r.bottomRight());
                break;
            case ToolBarDirection::bottom: drawStraightLine(painter, pen, r.topLeft(), r.topRight()); break;
            case ToolBarDirection::no: break;
            }
        }
    }
    painter.restore();
}

bool ChartToolBarBaseRenderer::addTopInk(std::vector<QRectF>& areas, ChartWindow* /*window*/,
                                         const ChartWindowContainerBase& /*container*/,
                                         const ChartRendererDrawingAdvancedParams* /*params*/) const {
    if (visible()) {
        // One unit wider on each side, since a stroked border lies on the edge itself and reaches
        // past it.
        areas.push_back(rectangle.adjusted(-1, -1, 1, 1));
    }
    return true;
}

bool ChartToolBarBaseRenderer::processMouseMove(ChartMouseEvent& event) {
    if (!visible()) {
        return false;
    }
    bool any = false;
    // Runs through every item without stopping at a hit, because the flag of the item the pointer
    // has just left must be cleared too.
    for (const auto& item : items) {
        if (item) {
            item->isHovered = item->rectangle.contains(event.location);
            any = any || item->isHovered;
        }
    }
    return any;
}

// For an item from (2, 4) to (28, 30) the corner begins at x = 19 and y = 21. The final contains
// test keeps out points beyond the item's right and lower edges.
bool ChartToolBarBaseRenderer::inAlternativesCorner(const ChartToolBarItem& item, const QPointF& at) {
    const QRectF& r = item.rectangle;
    return at.x() >= r.right() - kAlternativesCorner && at.y() >= r.bottom() - kAlternativesCorner &&
           r.contains(at);
}

bool ChartToolBarBaseRenderer::processMouseDown(ChartMouseEvent& event) {
    if (!visible()) {
        return false;
    }
    // Holds a share of the item, so it survives the calls below even if executing the action
    // replaces the list.
    std::shared_ptr<ChartToolBarItem> hit;
    for (const auto& item : items) {
        if (item && item->rectangle.contains(event.location)) {
            hit = item;
            break;
        }
    }
    IChartActionProcessor* processor = chart.processor ? chart.processor() : nullptr;
    // This has to come before the plain left press, which would otherwise run the current action
    // for a press in the corner too.
    if (hit && hit->currentAction() && hit->hasAlternatives() && event.button == Qt::LeftButton &&
        inAlternativesCorner(*hit, event.location)) {
        // The corner's triangle marks the group's other tools: a left press
        // there lists them, as a right click on the item does.
        const QPoint at =
            event.baseEvent != nullptr ? event.baseEvent->globalPosition().toPoint() : QCursor::pos();
        // popup returns at once instead of waiting for a choice. The menu still belongs to the
        // item, so it stays alive while it is open.
        hit->menu()->popup(at);
        refreshItems();
        return true;
    }
    // The press is used up even when there is no processor to run the action.
    if (hit && hit->currentAction() && event.button == Qt::LeftButton) {
        if (processor != nullptr) {
            processor->execute(*hit->currentAction());
        }
        // Running one action may change the state of others, so all items are asked again.
        refreshItems();
        return true;
    }
    refreshItems();
    // A right press counts as handled on the bare strip only; on an item it returns false.
    return event.button == Qt::RightButton && !hit && rectangle.contains(event.location);
}

bool ChartToolBarBaseRenderer::processMouseDragged(ChartMouseEvent& event) {
    if (!moveMode) {
        return false;
    }
    // Without a pane under the event the strip stays put, but the drag is still claimed.
    if (event.chartWindow != nullptr) {
        moveTo(event.location.x(), event.location.y());
        event.needRedraw = true;
    }
    return true;
}

bool ChartToolBarBaseRenderer::processMouseUp(ChartMouseEvent& /*event*/) {
    if (moveMode) {
        setMoveMode(false);
    }
    layoutItems();
    // The release is never claimed, even at the end of a move, so others can handle it too.
    return false;
}

// The chart's own move cursors come first and apply even outside the strip. After that only a
// point on the visible strip gives a cursor.
std::optional<QCursor> ChartToolBarBaseRenderer::getCursor(ChartMouseEvent& event) {
    if (chart.cursorIsMove && chart.cursorIsMove()) {
        return cursorMove();
    }
    if (chart.cursorIsMoveActive && chart.cursorIsMoveActive()) {
        return cursorCloseHand();
    }
    if (!visible() || !rectangle.contains(event.location)) {
        return std::nullopt;
    }
    if (direction == ToolBarDirection::no) {
        return cursorCloseHand();
    }
    // The first move handle decides alone. Its isHovered flag comes from processMouseMove and is
    // not worked out from this event.
    for (const auto& item : items) {
        if (item && actionIs(*item, ChartActionEnum::move)) {
            if (!item->isHovered) {
                return std::nullopt;
            }
            return event.button == Qt::LeftButton ? cursorCloseHand() : cursorMove();
        }
    }
    return std::nullopt;
}

std::unique_ptr<QMenu> ChartToolBarBaseRenderer::fillContextMenu(ChartMouseEvent& event) {
    if (!visible()) {
        return nullptr;
    }
    for (const auto& item : items) {
        if (item && item->currentAction() && item->rectangle.contains(event.location) &&
            item->hasAlternatives()) {
            // The item keeps its entries; the menu shown lists them.
            auto menu = std::make_unique<QMenu>();
            menu->setTitle(item->menu()->title());
            // Adding actions to a widget does not transfer ownership. The entries remain the
            // item's, so the item has to outlive the menu returned here.
            menu->addActions(item->menu()->actions());
            return menu;
        }
    }
    return nullptr;
}

} // namespace quantelo
