/*
 * Draws the clickable images of the visible cells and turns mouse events on them into state
 * changes and delegate calls. draw rebuilds three lists of rectangles through drawRows and
 * drawCell, and the mouse handlers search those lists, so they answer for what the last pass
 * recorded. Hovering and clicking write to the shared CellItem, whose state and dashBoard the next
 * pass reads to choose pictures and frames. needReset links one move to the next: it tells that
 * hover marks are set and must be undone first.
 */
#include "tables/engine/view/QuickTableButtonRenderer.h"

#include "controls/views/ImageUtils.h"
#include "instruments/SymbolInfo.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/model/NamedImage.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "theme/Colors.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

// The type is asked per row, since one informative column can show a check box in one row and
// another image in the next.
bool isInformativeCheckbox(const QuickTableCellRect& entry) {
    const auto* informative = dynamic_cast<const InformativeColumnItem*>(entry.column.get());
    return informative != nullptr && entry.row &&
           informative->typeFor(*entry.row) == InformativeColumnType::checkbox;
}

// The form the raster painter copies fastest.
QImage premultiplied(const QImage& image) {
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The hover variant counts as checked too, so moving the pointer over a box does not lose its
// value.
bool isChecked(CellState state) { return state == CellState::active || state == CellState::activeHover; }

// The cell holds its row weakly. An entry can outlast the row's place in the table until the next
// pass, and hover changes skip it once that link has expired.
bool alive(const QuickTableCellRect& entry) {
    return entry.column && entry.cellItem && !entry.cellItem->rowItem.expired();
}

} // namespace

// What one pass carries from row to row and from group to group. rowCounter is the index of the
// last line counted, headers included, and starts at -1; y is the top of the next line to draw;
// drawn counts rows without headers.
struct QuickTableButtonRenderer::Pass {
    std::shared_ptr<QuickTableDelegate> delegate;
    std::vector<ColumnKind> columns;
    int first = 0;
    int visibleCount = 0;
    int rowCounter = -1;
    int drawn = 0;
    double y = 0;
    bool topLevelPosition = false;
    bool tradingAllowed = false;
    bool displayTrades = false;
    double rowTextOffset = 0;
};

QuickTableButtonRenderer::QuickTableButtonRenderer(QuickTable& table)
    : QuickTableBaseRenderer(table),
      dashBorderColor(Colors::shared().color(ColorEntry::tableCellDashboardColor)),
      infoImage(namedImage("marginInformationIcon")),
      infoHoverImage(namedImage("marginInformationIconActive")), messageImage(namedImage("message")),
      messageHoverImage(namedImage("messege-hover")), closeImage(namedImage("closeBlue")),
      closeClickedImage(namedImage("closeBlueClicked")), closeDisabledImage(namedImage("closeBlueDisabled")),
      leftImage(namedImage("trailingIndicator")), leftHoverImage(namedImage("trailingIndicatorHover")),
      delayImage(namedImage("delayedQuotesIndicator")), checkboxNotActive(namedImage("checkboxNotActive")),
      checkboxNotActiveHover(namedImage("checkboxNotActiveHover")),
      checkboxActive(namedImage("checkboxActive")), checkboxActiveHover(namedImage("checkboxActiveHover")) {
    // Converted once here, so that drawing a frame needs no format change. A null image stays null
    // and is left out when cells are drawn.
    for (QImage* each :
         {&infoImage, &infoHoverImage, &messageImage, &messageHoverImage, &closeImage, &closeClickedImage,
          &closeDisabledImage, &leftImage, &leftHoverImage, &delayImage, &checkboxNotActive,
          &checkboxNotActiveHover, &checkboxActive, &checkboxActiveHover}) {
        *each = premultiplied(*each);
    }
    // Must follow the loop, so that the glyph is made from the converted picture.
    restingMessage_ = TintedGlyph(messageImage);
}

const QImage& QuickTableButtonRenderer::restingCheckbox() {
    // The white box keeps its face; its frame takes the theme's grey text
    // colour (the picture's own grey read 2.7:1 on the light rows).
    const QColor frame = Colors::shared().grayTextColor();
    // The cache is keyed by the frame colour, so a theme change is picked up at the next draw
    // without a notification.
    if (restingCheckbox_.isNull() || restingCheckboxFrame_ != frame.rgba()) {
        restingCheckbox_ = premultiplied(twoToneImage(checkboxNotActive, Qt::white, frame));
        restingCheckboxFrame_ = frame.rgba();
    }
    return restingCheckbox_;
}

// A missing picture is cached as a null image as well, so its name is looked up once.
const QImage& QuickTableButtonRenderer::image(const std::string& name) {
    auto found = images_.find(name);
    if (found == images_.end()) {
        found = images_.emplace(name, premultiplied(namedImage(name))).first;
    }
    return found->second;
}

void QuickTableButtonRenderer::takeLeftImages(const std::string& normal, const std::string& hover) {
    const QImage& first = image(normal);
    if (first.isNull()) {
        return;
    }
    // The reference held in first survives this call even if it inserts a new entry, because
    // std::map does not move its nodes.
    const QImage& second = image(hover);
    // The pair stays in place for later cells until another call replaces it, which is why a cell
    // that needs a certain pair takes it before drawing.
    leftImage = first;
    leftHoverImage = second.isNull() ? first : second;
}

// A 15 by 15 image in a 100 by 22 cell at the origin gets left 50 - 7.5 = 42.5 and top 11 - 7 = 4.
// Drawing rounds the corner to whole points, while the recorded rectangle keeps the fraction.
QRectF QuickTableButtonRenderer::centredImageRect(const QRectF& cell, const QSizeF& size) {
    return {cell.left() + cell.width() / 2 - size.width() / 2,
            cell.center().y() - std::floor(size.height() / 2), size.width(), size.height()};
}

// The size is that of infoImage even where another picture is drawn, so the clickable area follows
// infoImage and is empty when that is missing.
QRectF QuickTableButtonRenderer::infoSizedCentredImageRect(const QRectF& cell) const {
    return centredImageRect(cell, QSizeF(infoImage.size()));
}

QRectF QuickTableButtonRenderer::rightAlignedImageRect(const QRectF& cell, const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    const double w = image.width();
    const double h = image.height();
    // In a cell from 0 to 100 an image 16 wide starts at 100 - 32 + 10 = 78 and ends at 94,
    // leaving a gap of its width less 10.
    return {cell.left() + cell.width() - 2 * w + 10, cell.center().y() - std::floor(h / 2), w, h};
}

void QuickTableButtonRenderer::draw(QPainter& painter) {
    // Cleared before the early returns, so that a table without columns keeps no rectangles that
    // could still be hit.
    cellRects.clear();
    cellImgRects.clear();
    cellEditableRects.clear();
    if (quickTable.isNull()) {
        return;
    }
    QuickTable& table = *quickTable;
    const double start = table.startPoint();
    painter.save();
    QRectF clip = rectangle;
    // The bottom line belongs to the total, so images of rows scrolled under it are cut off. A
    // table lower than one row gets an empty clip instead of a negative height.
    if (table.showTotal()) {
        clip.setHeight(std::max(0.0, clip.height() - rowHeight));
    }
    painter.setClipRect(clip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const auto& visible = table.visibleColumns();
    // Written as a negation so that NaN is refused along with zero and negative heights, before
    // the divisions below.
    if (visible.empty() || !(rowHeight > 0)) {
        painter.restore();
        return;
    }
    Pass pass;
    pass.delegate = table.delegate();
    pass.tradingAllowed = pass.delegate && pass.delegate->quickTableTradingAllowed(table);
    pass.displayTrades = table.displayTrades;
    pass.rowTextOffset = table.rowTextOffset;
    pass.columns.reserve(visible.size());
    // Column identifiers are compared once per pass here, not again for each cell of each row.
    for (const auto& shown : visible) {
        ColumnKind kind;
        kind.shared = shown.column;
        kind.column = shown.column.get();
        kind.informative = dynamic_cast<const InformativeColumnItem*>(kind.column);
        const std::string& id = kind.column->identifier;
        kind.symbol = id == "panel.positions.Symbol";
        kind.positionStop = id == "panel.positions.TP" || id == "panel.positions.SL";
        // The offset columns count as stop columns too. stopLoss below marks the stop-loss half of
        // both groups, which alone can carry the trailing mark.
        kind.orderStop = id == "panel.orders.TPOffset" || id == "panel.orders.TP" ||
                         id == "panel.orders.SLOffset" || id == "panel.orders.SL";
        kind.stopLoss =
            id == "panel.positions.SL" || id == "panel.orders.SLOffset" || id == "panel.orders.SL";
        kind.editable = id == "panel.rssProperty.name" || id == "panel.rssProperty.url";
        kind.x = shown.x;
        kind.width = shown.width;
        pass.columns.push_back(std::move(kind));
    }
    // The same arithmetic as in the background renderer. The two must agree on it and on the row
    // height, or the images drift off their bands.
    pass.visibleCount = static_cast<int>(rectangle.height() / rowHeight) + 1;
    pass.first = static_cast<int>(start);
    pass.y = rectangle.top() - (start - pass.first) * rowHeight;
    const auto adapter = table.adapter();
    const bool trades = adapter && adapter->showsTradeSubRows() && table.displayTrades;
    if (table.isGrouped()) {
        for (const auto& group : table.tableGroups()) {
            pass.rowCounter += 1;
            // A header has no images here, but one in view takes up a line, so y has to move past
            // it.
            if (pass.rowCounter >= pass.first) {
                pass.y += rowHeight;
            }
            if (group.isOpen) {
                drawRows(painter, pass, trades ? QuickTable::withSubRows(group.objects) : group.objects);
            }
        }
    } else if (trades) {
        // The band's rows alone, a row's trades after it; those above are counted.
        pass.rowCounter = std::max(pass.first, 0) - 1;
        // Two rows more than visibleCount are requested because drawRows goes on until drawn
        // exceeds visibleCount, thus drawing up to visibleCount + 1 rows.
        drawRows(painter, pass, table.displayRows(pass.first, pass.visibleCount + 2));
    } else if (adapter) {
        // The rows are walked in place: a frame copies none of them.
        drawRows(painter, pass, adapter->filteredArrayRowItems);
    }
    painter.restore();
}

// Expects rowCounter at the line just before the first of these rows, and leaves it at the last
// one counted.
void QuickTableButtonRenderer::drawRows(QPainter& painter, Pass& pass, std::span<const RowItemPtr> rows) {
    // Rows above the band are counted, not walked.
    const auto count = static_cast<int>(rows.size());
    // With first at 10 and a header at 0, a group of 5 rows gives 9 clamped to 5: the loop does
    // not run and the counter ends at 5, right for the next header.
    const int skipped = std::clamp(pass.first - (pass.rowCounter + 1), 0, count);
    pass.rowCounter += skipped;
    for (auto at = rows.begin() + skipped; at != rows.end(); ++at) {
        pass.rowCounter += 1;
        if (pass.drawn > pass.visibleCount) {
            return;
        }
        const RowItemPtr& row = *at;
        for (const auto& kind : pass.columns) {
            // A row may have no cell for a column; nothing is drawn or recorded there.
            if (auto cell = row->cellItem(*kind.column)) {
                drawCell(painter, pass, row, kind, cell, QRectF(kind.x, pass.y, kind.width, rowHeight));
            }
        }
        pass.y += rowHeight;
        pass.drawn += 1;
    }
}

// Chooses first and paints last. A cell has one main image and one second image, so a later choice
// of the main image replaces an earlier one. Clickable and editable rectangles are recorded
// whether or not an image is drawn.
void QuickTableButtonRenderer::drawCell(QPainter& painter, Pass& pass, const RowItemPtr& row,
                                        const ColumnKind& kind, const std::shared_ptr<CellItem>& cell,
                                        const QRectF& rect) {
    bool showDetailsButton = false;
    bool showCloseButton = false;
    bool showCheckboxButton = false;
    bool showLeftImage = false;
    bool showDelayImage = false;
    const QImage* selectedImage = nullptr;
    const QImage* secondImage = nullptr;
    QRectF imageRect;
    QRectF secondRect;
    const CellState state = cell->state;

    if (kind.informative != nullptr) {
        switch (kind.informative->typeFor(*row)) {
        case InformativeColumnType::details: showDetailsButton = true; break;
        case InformativeColumnType::close: showCloseButton = true; break;
        case InformativeColumnType::checkbox: showCheckboxButton = true; break;
        default: break;
        }
        if (showDetailsButton) {
            // The envelope at rest takes the theme's grey text colour: its
            // picture's own dark grey read 1.4:1 on the dark rows.
            selectedImage = state == CellState::notActive
                                ? &restingMessage_.in(Colors::shared().grayTextColor())
                                : &messageHoverImage;
            imageRect = infoSizedCentredImageRect(rect);
        } else if (showCloseButton) {
            // Without permission to trade the disabled picture wins over any hover or pressed
            // state.
            selectedImage = !pass.tradingAllowed            ? &closeDisabledImage
                            : state == CellState::notActive ? &closeImage
                                                            : &closeClickedImage;
            imageRect = centredImageRect(rect, QSizeF(selectedImage->size()));
        } else if (showCheckboxButton) {
            // Each CellState needs a case: selectedImage is dereferenced right after the switch
            // and would be null otherwise.
            switch (state) {
            case CellState::notActive: selectedImage = &restingCheckbox(); break;
            case CellState::notActiveHover: selectedImage = &checkboxNotActiveHover; break;
            case CellState::active: selectedImage = &checkboxActive; break;
            case CellState::activeHover: selectedImage = &checkboxActiveHover; break;
            }
            imageRect = centredImageRect(rect, QSizeF(selectedImage->size()));
        }
    }

    const MarketOperation* operation = row->marketOperation().get();
    if (operation != nullptr) {
        const auto* position = dynamic_cast<const Position*>(operation);
        if (kind.symbol && position != nullptr) {
            const auto& symbol = position->symbol();
            const bool fifo =
                symbol && symbol->instrument() &&
                symbol->instrument()->tradingPositionType == TradingPositionType::netPositionFIFO;
            // The arrow needs three things at once: a symbol on a FIFO netting instrument, at
            // least one sub-position, and trades switched on in the table.
            showLeftImage = fifo && !position->subPositions.empty() && pass.displayTrades;
            // Only symbol cells of positions set this. It keeps its value for the cells after it,
            // so the column order matters to the leftOffset step below.
            pass.topLevelPosition = !row->superPositionID().has_value();
            if (row->expandsSubRows()) {
                if (row->isExpanded()) {
                    takeLeftImages("superPositionMinus", "superPositionMinusHover");
                } else {
                    takeLeftImages("superPositionPlus", "superPositionPlusHover");
                }
            }
        }
        const bool stopCell = (kind.positionStop && position != nullptr) ||
                              (kind.orderStop && dynamic_cast<const Order*>(operation) != nullptr);
        if (stopCell && row->stopCellsClickable()) {
            // The whole cell is the target, not just the mark inside it, so a stop without a
            // trailing mark can be pressed as well.
            cellRects.push_back({rect, row, kind.shared, cell, false});
            if (kind.stopLoss) {
                showLeftImage = operation->slPriceType == PriceType::trailingOffset;
                // The symbol cell may have left the plus or minus pair in leftImage, so the
                // trailing pair is taken again here.
                takeLeftImages("trailingIndicator", "trailingIndicatorHover");
            }
        }
    }
    if (kind.editable) {
        cellEditableRects.push_back({rect, row, kind.shared, cell, false});
    }
    if (kind.informative != nullptr && row->quotesDelayed()) {
        showDelayImage = true;
    }

    if (showDelayImage) {
        secondImage = &delayImage;
        // Three points stay free at the right: in a cell ending at 100, a mark 10 wide starts at
        // 87.
        secondRect = QRectF(rect.right() - delayImage.width() - 3,
                            rect.center().y() - std::floor(delayImage.height() / 2.0), delayImage.width(),
                            delayImage.height());
    }
    if (showLeftImage) {
        // Replaces an image chosen for an informative column, since both share selectedImage.
        selectedImage = state == CellState::notActive ? &leftImage : &leftHoverImage;
        imageRect = QRectF(rect.left() + pass.rowTextOffset,
                           rect.center().y() - std::floor(selectedImage->height() / 2.0),
                           selectedImage->width(), selectedImage->height());
        if (pass.topLevelPosition) {
            // One gap before the image and one after it: a width of 12 with a text offset of 6
            // gives 24. Sub-positions do not change the value.
            leftOffset = selectedImage->width() + 2 * pass.rowTextOffset;
        }
    }
    if (cell->dashBoard) {
        QPen pen(dashBorderColor);
        pen.setDashPattern({3, 3});
        pen.setDashOffset(2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Drawn one point inside the cell, so that the line does not run into the neighbours.
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
    // An image without a bitmap is left out, and so is its place: the other
    // images of the cell and of the rows after it are still drawn.
    // Drawn at whole points, unscaled: a plain copy of the bitmap.
    if (selectedImage != nullptr && !selectedImage->isNull() && !imageRect.isEmpty()) {
        painter.drawImage(imageRect.topLeft().toPoint(), *selectedImage);
        // Recorded in the branch that draws, so an image that was left out cannot be clicked.
        cellImgRects.push_back({imageRect, row, kind.shared, cell, false});
    }
    if (secondImage != nullptr && !secondImage->isNull() && !secondRect.isEmpty()) {
        painter.drawImage(secondRect.topLeft().toPoint(), *secondImage);
        // The final true marks the second image, which lets processMouseMove tell it from the main
        // one.
        cellImgRects.push_back({secondRect, row, kind.shared, cell, true});
    }
}

bool QuickTableButtonRenderer::processMouseDown(ChartMouseEvent& event) {
    if (quickTable.isNull()) {
        return false;
    }
    const auto delegate = quickTable->delegate();
    bool hit = false;
    // The delegate may redraw: walk a copy.
    const auto entries = cellRects;
    for (const auto& entry : entries) {
        if (!entry.rect.contains(event.location)) {
            continue;
        }
        // Counts as handled even without a delegate. The walk goes on, so overlapping entries are
        // each reported.
        hit = true;
        if (delegate && entry.row) {
            delegate->quickTableDidPressButtonCell(*entry.row, entry.column.get());
        }
    }
    return hit;
}

bool QuickTableButtonRenderer::processMouseUp(ChartMouseEvent& event) {
    if (quickTable.isNull()) {
        return false;
    }
    const auto delegate = quickTable->delegate();
    bool hit = false;
    const auto images = cellImgRects;
    for (const auto& entry : images) {
        if (!entry.rect.contains(event.location) || !entry.column || !entry.row) {
            continue;
        }
        // The expand arrow is settled here and skips the rest: it flips neither the row's check
        // nor the cell's state, and the delegate is not told.
        if (entry.row->expandsSubRows() && entry.column->identifier == "panel.positions.Symbol") {
            entry.row->setExpanded(!entry.row->isExpanded());
            hit = true;
            continue;
        }
        if (!entry.cellItem) {
            continue;
        }
        CellItem& cell = *entry.cellItem;
        // Flipped before the delegate is called, so it finds the new value in the row. This
        // happens for any other image too, not just for check boxes.
        entry.row->isChecked = !entry.row->isChecked;
        // secondaryBtn was set by the last move over the second image; a release there changes the
        // states but is not reported.
        if (!cell.secondaryBtn) {
            if (cell.rowItem.expired()) {
                // The delegate receives the cell without its row, so an expired link is restored
                // first.
                cell.rowItem = entry.row;
            }
            if (delegate) {
                delegate->quickTableDidToggleCheckBox(event.baseEvent, cell);
            }
        }
        // The state changes after the delegate call, which therefore still sees the old one. A box
        // goes to a hover variant because the pointer is still over it; other images stay active
        // until the next hover change.
        if (isInformativeCheckbox(entry)) {
            cell.state = isChecked(cell.state) ? CellState::notActiveHover : CellState::activeHover;
        } else {
            cell.state = CellState::active;
        }
        hit = true;
    }
    const auto editable = cellEditableRects;
    for (const auto& entry : editable) {
        if (!entry.rect.contains(event.location)) {
            continue;
        }
        if (delegate) {
            delegate->quickTableDidClickEditableCell(event.baseEvent, entry);
        }
        hit = true;
    }
    return hit;
}

bool QuickTableButtonRenderer::processMouseMove(ChartMouseEvent& event) {
    // The old marks go first. Otherwise moving from one cell to the next would leave both
    // highlighted, and leaving the table's images would not clear the last one.
    if (needReset) {
        needReset = false;
        resetHoverStates();
    }
    // Clickable and editable cells come before images, so over a trailing mark the cell gets its
    // dashed frame and the mark no hover look.
    for (const auto* list : {&cellRects, &cellEditableRects}) {
        for (const auto& entry : *list) {
            if (entry.cellItem && entry.rect.contains(event.location)) {
                entry.cellItem->dashBoard = true;
                needReset = true;
                return true;
            }
        }
    }
    for (const auto& entry : cellImgRects) {
        if (!alive(entry) || !entry.rect.contains(event.location)) {
            continue;
        }
        CellItem& cell = *entry.cellItem;
        if (entry.secondaryBtn) {
            cell.secondaryBtn = true;
        }
        // A checked box keeps its value under the pointer; anything else, including an image left
        // active by a click, becomes notActiveHover.
        cell.state = isInformativeCheckbox(entry) && isChecked(cell.state) ? CellState::activeHover
                                                                           : CellState::notActiveHover;
        needReset = true;
        return true;
    }
    return false;
}

// Walks the lists of the last pass. Check boxes fall back to active or notActive by their value,
// other images to notActive, which also ends a pressed look.
void QuickTableButtonRenderer::resetHoverStates() {
    for (const auto& entry : cellImgRects) {
        if (!alive(entry)) {
            continue;
        }
        CellItem& cell = *entry.cellItem;
        cell.state =
            isInformativeCheckbox(entry) && isChecked(cell.state) ? CellState::active : CellState::notActive;
        cell.secondaryBtn = false;
    }
    for (const auto* list : {&cellRects, &cellEditableRects}) {
        for (const auto& entry : *list) {
            if (entry.cellItem) {
                entry.cellItem->dashBoard = false;
            }
        }
    }
}

} // namespace quantelo
