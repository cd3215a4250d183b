/*
 * Paints the header band of a depth view and turns presses and drags on it into column resizes and
 * moves. Each draw places the columns of the view's single list, reads the rects already given to
 * the two halves, and rebuilds the lists of resize handles. Cursor queries and presses test
 * against those lists, so a handle answers only where the last draw put it. A press stores its
 * gesture in members, and drags work from them and change the view's own columns at once; the
 * release lets go of the columns.
 */
#include "market/depth/DepthHeaderRenderer.h"

#include "market/depth/DepthView.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace quantelo {

namespace {

using ColumnList = std::vector<std::shared_ptr<CustomColumnItem>>;

DepthCursorRects resizeCursors(const std::vector<QRectF>& handles) {
    DepthCursorRects pairs;
    pairs.reserve(handles.size());
    for (const QRectF& handle : handles) {
        pairs.emplace_back(handle, Qt::SizeHorCursor);
    }
    return pairs;
}

// Where handles of a narrow column overlap, the lower index wins: with a padding of 2, boundaries
// at 100 and 103 both cover 101.5, and the first is returned.
std::optional<std::size_t> handleAt(const std::vector<QRectF>& handles, const QPointF& location) {
    for (std::size_t i = 0; i < handles.size(); ++i) {
        if (handles[i].contains(location)) {
            return i;
        }
    }
    return std::nullopt;
}

// The column at `index` of a list, or null past its end.
std::shared_ptr<CustomColumnItem> columnAt(const ColumnList& list, std::ptrdiff_t index) {
    // A mirrored index can fall below zero: startResize asks for n - 2 - i, which is -1 for n = 2
    // and i = 1. The null makes the drag skip that mirror.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)];
}

// Centred at the top of the area less 3 on each side, cut at its tail when
// wider; laid out once for all repaints through the renderer's layouts.
// Drawn within the header's own save: the painter keeps the caption's face
// and colour, which the next caption shares.
void drawCaption(QPainter& painter, const QRectF& area, const QString& text, DepthText::Layouts& layouts) {
    const QRectF inset = area.adjusted(3, 0, -3, 0);
    if (inset.width() <= 0) {
        return;
    }
    // Font and colour come from the painter, so the caller sets both first, and paint then finds
    // neither to change.
    DepthText caption(text, painter.font(), painter.pen().color(), Qt::AlignHCenter);
    layouts.share(caption);
    caption.paint(painter, inset);
}

bool throughPixelCentres(double coordinate) { return coordinate - std::floor(coordinate) == 0.5; }

// The fill giving the pen's pixels of `line` within `clip`, if there is one.
// The pen covers the pixels whose centres lie on the line or within half a
// point beyond its ends (the square caps); running from edge to edge of the
// clip it covers every pixel the clip lets through on its row or column,
// which a fill of that row or column from edge to edge of the clip covers
// too.
std::optional<QRectF> lineAsFill(const QPainter& painter, const QLineF& line, const QRectF& clip) {
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || painter.opacity() != 1.0) {
        return std::nullopt;
    }
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::round(transform.dx()) ||
        transform.dy() != std::round(transform.dy())) {
        return std::nullopt;
    }
    // A line at y 19.5 becomes the fill from 19 to 20; one that stops short of either clip edge is
    // refused, as the fill would run past its end.
    if (line.y1() == line.y2() && throughPixelCentres(line.y1()) &&
        std::min(line.x1(), line.x2()) <= clip.left() && std::max(line.x1(), line.x2()) >= clip.right()) {
        return QRectF(clip.left(), line.y1() - 0.5, clip.width(), 1);
    }
    if (line.x1() == line.x2() && throughPixelCentres(line.x1()) &&
        std::min(line.y1(), line.y2()) <= clip.top() && std::max(line.y1(), line.y2()) >= clip.bottom()) {
        return QRectF(line.x1() - 0.5, clip.top(), 1, clip.height());
    }
    return std::nullopt;
}

void strokeSeparator(QPainter& painter, double x, const QRectF& band) {
    const double lineX = std::round(x) + 0.5;
    strokeHeaderLine(painter, QLineF(lineX, band.top(), lineX, band.bottom()), band,
                     Colors::shared().tableGridColor());
}

} // namespace

void strokeHeaderLine(QPainter& painter, const QLineF& line, const QRectF& clip, const QColor& colour) {
    if (painter.testRenderHint(QPainter::Antialiasing)) {
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (const std::optional<QRectF> fill = lineAsFill(painter, line, clip)) {
        painter.fillRect(*fill, colour);
        return;
    }
    // This path replaces the painter's pen and the fill does not, so callers set their text pen
    // again after each line.
    painter.setPen(QPen(colour, 1));
    painter.drawLine(line);
}

DepthHeaderRenderer::DepthHeaderRenderer(DepthView* depthView, DepthColumnType columnType)
    : DepthBaseRenderer(depthView), headerRowBack(Colors::shared().tableHeaderColor()),
      headerRowTextColor(Colors::shared().textFieldTextColor()), columnType(columnType) {
    // DepthView::cursorShapeAt passes over renderers without this flag, and cursorAt would not be
    // asked.
    setAddsCursorRects(true);
}

void DepthHeaderRenderer::applyThemeColors() {
    headerRowBack = Colors::shared().tableHeaderColor();
    headerRowTextColor = Colors::shared().textFieldTextColor();
}

// Left edges are the running sum of the widths: 100, 60 and 40 give rects at 0, 100 and 160, with
// handles from 98 to 102 and from 158 to 162 at the default padding.
void DepthHeaderRenderer::draw(QPainter& painter) {
    DepthView* view = depthView();
    if (view == nullptr) {
        return;
    }
    painter.save();
    // Each Level 2 header lays out both halves but paints only its own, so
    // that no caption is drawn twice.
    painter.setClipRect(rectangle);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rectangle, headerRowBack);
    // The line under the band.
    const double lineY = std::round(rectangle.bottom()) - 0.5;
    // A band ending at 20 gets its line at 19.5, the last pixel row inside the clip; at 20.5 it
    // would be cut away.
    strokeHeaderLine(painter, QLineF(rectangle.left(), lineY, view->width(), lineY), rectangle,
                     Colors::shared().tableGridColor());

    painter.setFont(view->headerFont);
    std::vector<QRectF> handles;
    double x = 0;
    for (const auto& column : view->columns) {
        column->rect = QRectF(x, rectangle.top(), column->width, rectangle.height());
        // The first column has no boundary at its left, so handle 0 lies on the second column's
        // left edge, between columns 0 and 1.
        if (column != view->columns.front()) {
            strokeSeparator(painter, x, rectangle);
            handles.emplace_back(x - draggingPadding, rectangle.top(), 2 * draggingPadding,
                                 rectangle.height());
        }
        const QRectF caption(x, rectangle.top() + (rectangle.height() - view->headerTextHeight) * 0.5,
                             column->width, view->headerTextHeight);
        painter.setPen(headerRowTextColor);
        drawCaption(painter, caption, QString::fromStdString(column->title), captionLayouts_);
        x += column->width;
    }
    std::vector<QRectF> bidHandles;
    std::vector<QRectF> askHandles;
    if (view->hasHalves()) {
        // Both halves are walked, whatever this header's own type: each
        // header keeps the handles of both.
        painter.setFont(view->halvesFont());
        drawHalf(painter, view->columnsBid, false, bidHandles);
        drawHalf(painter, view->columnsAsk, true, askHandles);
    }
    draggingRects = std::move(handles);
    draggingRectsBid = std::move(bidHandles);
    draggingRectsAsk = std::move(askHandles);
    painter.restore();
}

// Unlike draw, this only reads the rects, so the halves must have been laid out before. In a band
// from 0 to 40 with text 16 high and rows of 20, the caption's top is 40 - 12 + 1 - 20 = 9.
void DepthHeaderRenderer::drawHalf(QPainter& painter, const ColumnList& list, bool dividerAtLeft,
                                   std::vector<QRectF>& handles) const {
    const DepthView* view = depthView();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CustomColumnItem& column = *list[i];
        const double x = column.rect.left();
        // The ask half draws a divider before its first column, but that edge gets no handle: the
        // boundary between the halves cannot be dragged.
        if (i > 0 || dividerAtLeft) {
            strokeSeparator(painter, x, rectangle);
        }
        if (i > 0) {
            handles.emplace_back(x - draggingPadding, rectangle.top(), 2 * draggingPadding,
                                 rectangle.height());
        }
        // One row high, a point above the band's middle line, the text from
        // its top.
        const double top =
            rectangle.bottom() - (rectangle.height() - view->headerTextHeight) * 0.5 + 1 - view->rowHeight;
        painter.setPen(headerRowTextColor);
        drawCaption(painter, QRectF(x, top, column.width, view->rowHeight),
                    QString::fromStdString(column.title), captionLayouts_);
    }
}

void DepthHeaderRenderer::drawMovingImage(QPainter& painter) {
    const DepthView* view = depthView();
    if (view == nullptr || !movingImg || !movingImgRect || movingType != columnType) {
        return;
    }
    painter.save();
    painter.setClipRect(QRectF(rectangle.left(), 0, rectangle.width(), view->height()));
    painter.setOpacity(0.7);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(*movingImgRect, *movingImg);
    painter.restore();
}

std::optional<DepthCursorRects> DepthHeaderRenderer::cursorRects() const {
    return resizeCursors(draggingRects);
}

std::optional<DepthCursorRects> DepthHeaderRenderer::cursorRectsBid() const {
    return resizeCursors(draggingRectsBid);
}

std::optional<DepthCursorRects> DepthHeaderRenderer::cursorRectsAsk() const {
    return resizeCursors(draggingRectsAsk);
}

// Handles of both halves answer, whichever half this header serves.
std::optional<Qt::CursorShape> DepthHeaderRenderer::cursorAt(const QPointF& point) const {
    for (const std::vector<QRectF>* handles : {&draggingRects, &draggingRectsBid, &draggingRectsAsk}) {
        if (handleAt(*handles, point)) {
            return Qt::SizeHorCursor;
        }
    }
    return std::nullopt;
}

bool DepthHeaderRenderer::processMouseDown(ChartMouseEvent& event) {
    if (depthView() == nullptr) {
        return false;
    }
    // Handles reach into the captions by draggingPadding, so they are tried before a move. Both
    // helpers rely on the null check above.
    if (startResize(event.location)) {
        return true;
    }
    if (columnType != DepthColumnType::dom) {
        startMove(event.location);
    }
    return false;
}

bool DepthHeaderRenderer::startResize(const QPointF& location) {
    const DepthView* view = depthView();
    if (columnType == DepthColumnType::dom) {
        const std::optional<std::size_t> hit = handleAt(draggingRects, location);
        // The handles date from the last draw, and the list may have become shorter since.
        if (!hit || *hit + 1 >= view->columns.size()) {
            return false;
        }
        firstDraggingColumn = view->columns[*hit];
        secondDraggingColumn = view->columns[*hit + 1];
    } else {
        const bool bid = columnType == DepthColumnType::bid;
        const ColumnList& own = bid ? view->columnsBid : view->columnsAsk;
        const ColumnList& other = bid ? view->columnsAsk : view->columnsBid;
        const std::optional<std::size_t> hit = handleAt(bid ? draggingRectsBid : draggingRectsAsk, location);
        if (!hit || *hit + 1 >= own.size()) {
            return false;
        }
        const auto i = static_cast<std::ptrdiff_t>(*hit);
        // Mirrored halves run in opposite order: with 4 columns, handle 1 takes own columns 1 and
        // 2 and the other half's 2 and 1. Otherwise the same indices are used. Signed arithmetic
        // lets columnAt reject results below zero.
        const auto n = static_cast<std::ptrdiff_t>(view->columnsAsk.size());
        const bool mirrored = view->mirrorsHalves();
        firstDraggingColumn = own[*hit];
        secondDraggingColumn = own[*hit + 1];
        firstDraggingColumnMirror = columnAt(other, mirrored ? n - 1 - i : i);
        secondDraggingColumnMirror = columnAt(other, mirrored ? n - 2 - i : i + 1);
    }
    // Drags measure from these values instead of the previous event, so a pointer that overshoots
    // a minimum and returns finds the boundary where it was.
    firstWidthInStartDragging = firstDraggingColumn->width;
    secondWidthInStartDragging = secondDraggingColumn->width;
    startDraggingLocation = location;
    return true;
}

void DepthHeaderRenderer::startMove(const QPointF& location) {
    DepthView* view = depthView();
    const ColumnList& list = columnType == DepthColumnType::ask ? view->columnsAsk : view->columnsBid;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->rect.contains(location)) {
            movingColumn = list[i];
            movingType = columnType;
            currentMovingIndex = i;
            break;
        }
    }
    if (!movingColumn) {
        return;
    }
    const double x = movingColumn->rect.left();
    const double w = movingColumn->rect.width();
    const double h = view->height();
    const QImage picture = view->grab(QRectF(x, 0, w, h).toAlignedRect()).toImage();
    movingImg = picture.isNull() ? std::nullopt : std::optional<QImage>(picture);
    // Set even without a picture, since its presence is what tells processMouseDragged that a move
    // is under way.
    movingImgRect = QRectF(x, 0, w, h);
    movingOffset = location.x() - x;
}

bool DepthHeaderRenderer::processMouseDragged(ChartMouseEvent& event) {
    if (depthView() == nullptr) {
        return false;
    }
    if (firstDraggingColumn && secondDraggingColumn) {
        // With widths 100 and 60 and minimums of 40, d = -80 gives 40 and 120, and d = 30 gives
        // 120 and 40. The sum stays 160, so the scaling in DepthView::calculateLayout does not
        // shift the other columns.
        const double d = event.location.x() - startDraggingLocation.x();
        const double total = firstWidthInStartDragging + secondWidthInStartDragging;
        double first = firstWidthInStartDragging + d;
        double second = 0;
        if (first < firstDraggingColumn->minWidth) {
            first = firstDraggingColumn->minWidth;
            second = total - first;
        } else {
            second = secondWidthInStartDragging - d;
            if (second < secondDraggingColumn->minWidth) {
                second = secondDraggingColumn->minWidth;
                first = total - second;
            }
        }
        firstDraggingColumn->width = first;
        secondDraggingColumn->width = second;
        if (firstDraggingColumnMirror) {
            firstDraggingColumnMirror->width = first;
        }
        if (secondDraggingColumnMirror) {
            secondDraggingColumnMirror->width = second;
        }
        event.needRedraw = true;
    }
    if (!movingImgRect) {
        return false;
    }
    applyMove(event);
    // False matters here: DepthView::mouseMoveEvent calls updateAll for needRedraw only when no
    // renderer claimed the drag.
    return false;
}

void DepthHeaderRenderer::applyMove(ChartMouseEvent& event) {
    DepthView* view = depthView();
    const double x = event.location.x();
    movingImgRect->moveLeft(x - movingOffset);
    const bool bid = columnType == DepthColumnType::bid;
    ColumnList& walked = bid ? view->columnsBid : view->columnsAsk;
    ColumnList& other = bid ? view->columnsAsk : view->columnsBid;
    const std::size_t c = currentMovingIndex;
    // One swap at most per event: it exchanges list entries while the rects still describe the old
    // order, until the view lays them out again.
    for (std::size_t k = 0; k < walked.size() && c < walked.size(); ++k) {
        if (k == c) {
            continue;
        }
        const QRectF& rect = walked[k]->rect;
        const bool inside = rect.left() < x && x < rect.right();
        // The pointer must be past the other column's middle in the direction of the move, or the
        // two would swap back and forth. A 40 wide column moved right over a 200 wide one swaps
        // beyond 140; the wide one then spans 0 to 200, and 141 is not left of its middle at 100.
        const bool passed = (c < k && rect.center().x() < x) || (k < c && x < rect.center().x());
        if (!inside || !passed) {
            continue;
        }
        std::swap(walked[c], walked[k]);
        const std::size_t n = walked.size();
        const bool mirrored = view->mirrorsHalves();
        // With 4 mirrored columns, swapping 0 and 1 here swaps 3 and 2 there; the other list is
        // left as it is when either index falls outside it.
        const std::size_t otherC = mirrored ? n - 1 - c : c;
        const std::size_t otherK = mirrored ? n - 1 - k : k;
        if (otherC < other.size() && otherK < other.size()) {
            std::swap(other[otherC], other[otherK]);
        }
        currentMovingIndex = k;
        break;
    }
    event.needRedraw = true;
}

bool DepthHeaderRenderer::processMouseUp(ChartMouseEvent& /*event*/) {
    DepthView* view = depthView();
    if (view == nullptr) {
        return false;
    }
    // The widths and order are already applied. The mirrors stay set, but a drag reads them only
    // while both main columns are held, and a new resize of a half assigns them afresh.
    firstDraggingColumn.reset();
    secondDraggingColumn.reset();
    movingImg.reset();
    movingType.reset();
    movingColumn.reset();
    movingImgRect.reset();
    // Last, so that the refresh no longer finds a picture to draw.
    view->updateAll();
    return false;
}

} // namespace quantelo
