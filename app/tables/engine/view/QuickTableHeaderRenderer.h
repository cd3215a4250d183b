#pragma once

#include "tables/engine/view/QuickTableBaseRenderer.h"

#include "controls/views/ImageUtils.h"

#include <QImage>
#include <QPointF>

#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class ColumnItem;

// The column header: the background, the boundaries, centred titles cut with
// an ellipsis, the sort arrow and the filter mark. A press on a boundary
// starts a resize of its two columns, a press on a title arms a move of the
// column by drag, a release on a title sorts by that column (flipping its own
// direction), and a right click opens the header menu with the column's
// filter. Main thread only.
class QuickTableHeaderRenderer : public QuickTableBaseRenderer {
public:
    explicit QuickTableHeaderRenderer(QuickTable& table);

    void draw(QPainter& painter) override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processRightMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;
    // A resize cursor over every boundary, resizing allowed or not.
    std::vector<std::pair<QRectF, QCursor>> cursorRects() const override;
    // Pops up the table's header menu with the right-clicked column's filter.
    virtual void showHeaderMenu(ChartMouseEvent& event);

    // The header cell of each shown column, by position, as last drawn.
    std::vector<QRectF> rects;
    // The resize handles: one per inner boundary, none left of the first column.
    std::vector<QRectF> draggingRects;
    double draggingPadding = 2.0;
    QImage arrowUpImage;
    QImage arrowDownImage;
    std::optional<QImage> arrowImg;
    QRectF arrowImageRect;
    QRectF filterImageRect;
    std::shared_ptr<ColumnItem> firstDraggingColumn;
    std::shared_ptr<ColumnItem> secondDraggingColumn;
    double firstWidthInStartDragging = 0;
    double secondWidthInStartDragging = 0;
    QPointF startDraggingLocation;
    int movingColumnIndex = -1;
    std::shared_ptr<ColumnItem> movingColumn;
    double movingDelta = 0;
    double imgDelta = 0;
    std::optional<QImage> draggingImg;
    std::optional<QRectF> draggingImgRect;
    bool allowDraggingImg = false;
    bool showDraggingImg = false;
    std::optional<QPointF> mouseLocation;
    std::shared_ptr<ColumnItem> selectedRightColumn;

    // Where the last draw put each column's title.
    std::vector<QRectF> titleRects;

private:
    // The sort arrows as drawn: tinted in the theme's colour of the paint.
    TintedGlyph arrowUpGlyph_;
    TintedGlyph arrowDownGlyph_;
};

} // namespace quantelo
