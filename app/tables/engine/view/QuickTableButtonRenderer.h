#pragma once

#include "controls/views/ImageUtils.h"
#include "tables/engine/model/RowItem.h"
#include "tables/engine/view/QuickTableBaseRenderer.h"
#include "tables/engine/view/QuickTableRenderer.h"

#include <QColor>
#include <QImage>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quantelo {

class CellItem;
class ColumnItem;
class InformativeColumnItem;

// The button layer: the images that make cells interactive (details, close
// and check-box images of informative cells, the expand arrow of a netted
// position, the trailing-stop mark beside a stop-loss, the delayed-quotes
// mark) and the dashed frame of clickable and editable cells under the
// pointer. Each pass records where it drew them, for the visible rows only;
// a press on a clickable stop-loss or take-profit cell, a release on an image
// and a release on an editable cell go to the table's delegate. Cells of
// button columns are the rows renderer's. Main thread only.
class QuickTableButtonRenderer : public QuickTableBaseRenderer {
public:
    explicit QuickTableButtonRenderer(QuickTable& table);

    void draw(QPainter& painter) override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;

    // Undoes the hover looks of the last frame; a checked check box stays checked.
    void resetHoverStates();
    // Placement of an image of `size` in a cell: centred across, its top half
    // its (whole-point) height above the cell's middle.
    static QRectF centredImageRect(const QRectF& cell, const QSizeF& size);
    QRectF infoSizedCentredImageRect(const QRectF& cell) const;
    static QRectF rightAlignedImageRect(const QRectF& cell, const QImage& image);

    double rowHeight = 22;
    // Where the symbol text of a netted position starts with trades shown;
    // kept from pass to pass.
    double leftOffset = 0;
    std::vector<QuickTableCellRect> cellRects;
    std::vector<QuickTableCellRect> cellImgRects;
    std::vector<QuickTableCellRect> cellEditableRects;
    QColor dashBorderColor;
    bool needReset = false;

    QImage infoImage;
    QImage infoHoverImage;
    QImage messageImage;
    QImage messageHoverImage;
    QImage closeImage;
    QImage closeClickedImage;
    QImage closeDisabledImage;
    QImage leftImage;
    QImage leftHoverImage;
    QImage delayImage;
    QImage checkboxNotActive;
    QImage checkboxNotActiveHover;
    QImage checkboxActive;
    QImage checkboxActiveHover;

private:
    struct Pass;
    // How the pass treats a shown column, worked out once per pass.
    struct ColumnKind {
        const ColumnItem* column = nullptr;
        std::shared_ptr<ColumnItem> shared;
        const InformativeColumnItem* informative = nullptr;
        bool symbol = false;
        // Stop-loss and take-profit columns of positions, then of orders.
        bool positionStop = false;
        bool orderStop = false;
        bool stopLoss = false;
        bool editable = false;
        double x = 0;
        double width = 0;
    };
    void drawRows(QPainter& painter, Pass& pass, std::span<const RowItemPtr> rows);
    void drawCell(QPainter& painter, Pass& pass, const RowItemPtr& row, const ColumnKind& kind,
                  const std::shared_ptr<CellItem>& cell, const QRectF& rect);
    // The named image, loaded once; null when the application has none.
    const QImage& image(const std::string& name);
    // The resting checkbox in the theme in force.
    const QImage& restingCheckbox();
    // Loads the pair for the left image; the first stands in for a missing
    // second, and nothing changes when the first is missing too.
    void takeLeftImages(const std::string& normal, const std::string& hover);

    std::map<std::string, QImage> images_;
    // The resting checkbox as drawn, in the theme's colour it was made in.
    QImage restingCheckbox_;
    QRgb restingCheckboxFrame_ = 0;
    // The details mark at rest, in the theme's colour it was last drawn in.
    TintedGlyph restingMessage_;
};

} // namespace quantelo
