#pragma once

#include "market/depth/DepthBaseRenderer.h"
#include "market/depth/DepthText.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class CustomColumnItem;

// Strokes an aliased line one point wide in `colour` (a square-capped pen of
// width 1) onto a painter clipped to `clip` or within it. A line along a
// row or a column of pixels, through their centres, that runs across the
// clip from edge to edge is filled instead where that gives the pen's
// pixels: on the raster engine, at full opacity and under a transform that
// moves by whole pixels. The engine strokes such a line a pixel at a time.
// Leaves the painter aliased.
void strokeHeaderLine(QPainter& painter, const QLineF& line, const QRectF& clip, const QColor& colour);

// The column list a header serves: the bid or ask half of the Level 2
// table, or the ladder's one list.
enum class DepthColumnType { bid, ask, dom };

// The header band of a depth view: the column captions with their
// separators. Dragging a boundary between two captions resizes the two
// columns (never below their minimum widths, their sum kept); dragging a
// caption of a Level 2 half moves the column, the mirrored counterpart in the
// other half following. It changes only the columns' widths and the order of
// the view's lists; the view lays out and repaints from them. Only the press
// on a boundary is claimed, so the renderers after a header still see the
// other presses. Main thread only.
class DepthHeaderRenderer : public DepthBaseRenderer {
public:
    DepthHeaderRenderer(DepthView* depthView, DepthColumnType columnType);

    // The palette's, taken again by applyThemeColors.
    QColor headerRowBack;
    QColor headerRowTextColor;
    // The resize handles of each list, as of the last draw: the handle at i
    // lies on the boundary of columns i and i + 1.
    std::vector<QRectF> draggingRects;
    std::vector<QRectF> draggingRectsBid;
    std::vector<QRectF> draggingRectsAsk;
    // Half the width of a handle.
    double draggingPadding = 2;
    std::shared_ptr<CustomColumnItem> firstDraggingColumn;
    std::shared_ptr<CustomColumnItem> firstDraggingColumnMirror;
    double firstWidthInStartDragging = 0;
    std::shared_ptr<CustomColumnItem> secondDraggingColumn;
    std::shared_ptr<CustomColumnItem> secondDraggingColumnMirror;
    double secondWidthInStartDragging = 0;
    QPointF startDraggingLocation;
    // The picture of the column being moved and where it is drawn.
    std::optional<QImage> movingImg;
    std::optional<QRectF> movingImgRect;
    std::optional<DepthColumnType> movingType;
    std::shared_ptr<CustomColumnItem> movingColumn;
    // Pointer x less the column's left edge at the press.
    double movingOffset = 0;
    const DepthColumnType columnType;
    // The moving column's present index in its list.
    std::size_t currentMovingIndex = 0;

    // Takes the band's colours from the palette again (after a theme
    // change).
    void applyThemeColors();
    // The band, the captions and separators of every list; rebuilds the
    // handles.
    void draw(QPainter& painter) override;
    // The picture of the column being moved, faded and kept inside this
    // header's half.
    void drawMovingImage(QPainter& painter);

    std::optional<DepthCursorRects> cursorRects() const override;
    std::optional<DepthCursorRects> cursorRectsBid() const override;
    std::optional<DepthCursorRects> cursorRectsAsk() const override;
    // The resize cursor over any handle, the lists in the same order.
    std::optional<Qt::CursorShape> cursorAt(const QPointF& point) const override;

    // A press on a handle starts a resize (handled); one on a caption of a
    // Level 2 half starts a move (not handled).
    bool processMouseDown(ChartMouseEvent& event) override;
    // Applies the resize or the move; asks for a redraw; never handled.
    bool processMouseDragged(ChartMouseEvent& event) override;
    // Ends both gestures and refreshes the view; never handled.
    bool processMouseUp(ChartMouseEvent& event) override;

private:
    // Draws one Level 2 half's captions and separators, collecting its
    // handles.
    void drawHalf(QPainter& painter, const std::vector<std::shared_ptr<CustomColumnItem>>& list,
                  bool dividerAtLeft, std::vector<QRectF>& handles) const;
    bool startResize(const QPointF& location);
    void startMove(const QPointF& location);
    void applyMove(ChartMouseEvent& event);

    // The captions' layouts: a repaint draws the captions it drew before.
    mutable DepthText::Layouts captionLayouts_;
};

} // namespace quantelo
