/*
 * Paints the price ladder and turns wheel movement over it into scrolling. Painting lays down the
 * column backgrounds, then works row by row: spread band, colour of a special price, the row's
 * text, and the last-price box. The row's text is chosen before the box because its width decides
 * which last-price text still fits. Rows, texts and prices are read from the view and its series;
 * painting itself keeps only the outline of the last box. Scrolling moves the series and then asks
 * the view to redraw.
 */
#include "market/superdom/SuperDomTableRenderer.h"

#include "controls/views/Sizes.h"
#include "market/depth/DepthText.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace quantelo {

namespace {

const DepthText* present(const std::optional<DepthText>& text) { return text ? &*text : nullptr; }

// The long text when it fits the room, else the short one, else the plain
// price.
const DepthText* fitting(const std::optional<DepthText>& longText, const std::optional<DepthText>& shortText,
                         const DepthText* price, double room) {
    // A long text exactly as wide as the room still fits. The short text is not measured, and the
    // result is null when the plain price is missing too.
    if (longText && longText->width() <= room) {
        return &*longText;
    }
    if (shortText) {
        return &*shortText;
    }
    return price;
}

// A row 20 high with text 14 high puts the text 2 below the row's top: half of the spare 6, less
// 1.
double textTop(const SuperDomRow& row, double rowHeight, double textHeight) {
    // The row's text sits one point above its vertical middle.
    return row.rowRect.top() + (rowHeight - textHeight) / 2 - 1;
}

} // namespace

// The pointer returned refers to a text held by the row, so it must not outlive that text. A
// spread text shows only on rows of type `none`; for the special types it gives way to their own
// text or the plain price.
const DepthText* SuperDomTableRenderer::priceText(const SuperDomRow& row, const SuperDOMView& view) const {
    const DepthText* price = present(row.attributedPrice);
    const DepthText* text = price;
    if (row.isSpread && row.attributedSpread) {
        text = &*row.attributedSpread;
    }
    const double room = view.priceColumn->width - 2 * textPadding;
    switch (row.rowType) {
    case SuperDomRowType::none: return text;
    case SuperDomRowType::bid: return row.attributedBestBidPrice ? &*row.attributedBestBidPrice : price;
    case SuperDomRowType::ask: return row.attributedBestAskPrice ? &*row.attributedBestAskPrice : price;
    case SuperDomRowType::low: return fitting(row.attributedLow, row.attributedLowShort, price, room);
    case SuperDomRowType::high: return fitting(row.attributedHigh, row.attributedHighShort, price, room);
    case SuperDomRowType::settlement:
        return fitting(row.attributedSettlement, row.attributedSettlementShort, price, room);
    case SuperDomRowType::prevSettlement:
        return fitting(row.attributedPrevSettlemnt, row.attributedPrevSettlemntShort, price, room);
    }
    return text;
}

std::optional<SuperDomTableRenderer::LastPriceBox>
SuperDomTableRenderer::lastPriceBox(const SuperDomRow& row, const DepthText* rowText,
                                    const SuperDOMView& view) const {
    const SuperDomSeries& series = *view.series;
    if (!view.showLastPriceIndicator || row.priceInTicks != series.lastInTicks) {
        return std::nullopt;
    }
    // What is left of the padded column once the row's own text has taken its width.
    const double room = (view.priceColumn->width - 2 * textPadding) - (rowText ? rowText->width() : 0);
    for (const std::optional<DepthText>* candidate :
         {&series.lastAttributedString, &series.lastAttributedStringShort,
          &series.lastAttributedStringLittle}) {
        // A missing text counts as width 0, so it is accepted once 9 is free and yields a box
        // without text.
        const double textWidth = *candidate ? (*candidate)->width() : 0;
        // The box is 6 wider than its text and needs 3 more beside it: with a room of 50, a text
        // 41 wide fits and one of 42 moves on to the next shorter candidate.
        if (textWidth + 6 + 3 > room) {
            continue;
        }
        LastPriceBox made;
        made.box = QRectF(std::round(view.buyColumn->width) + 3, row.rowRect.top() + 2, textWidth + 6,
                          view.rowHeight - 4);
        made.text = *candidate ? &**candidate : nullptr;
        // Corners of radius 3 take up 6 in each direction, so a box without text, exactly 6 wide,
        // is filled as a plain rectangle.
        made.rounded = made.box.width() > 6 && made.box.height() > 6;
        return made;
    }
    return std::nullopt;
}

void SuperDomTableRenderer::draw(QPainter& painter) {
    auto* view = qobject_cast<SuperDOMView*>(depthView());
    if (view == nullptr) {
        return;
    }
    painter.save();
    painter.setClipRect(rectangle);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rectangle, view->backgroundColor().currentColor());
    painter.fillRect(view->buyRect, view->buyColumn->backgroundColor.currentColor());
    painter.fillRect(view->priceRect, view->priceColumn->backgroundColor.currentColor());
    painter.fillRect(view->sellRect, view->sellColumn->backgroundColor.currentColor());

    const double buyWidth = view->buyColumn->width;
    const double priceWidth = view->priceColumn->width;
    const double textX = std::round(buyWidth) + textPadding;
    const double rowHeight = view->rowHeight;
    for (const auto& row : view->series->superDomRows) {
        // Filled before the cell colour, so that a special price inside the spread keeps its own
        // colour in the price column.
        if (row->isSpread) {
            painter.fillRect(row->rowRect, view->spreadBackgroundColor);
        }
        const KXColor* cell = nullptr;
        switch (row->rowType) {
        case SuperDomRowType::none: break;
        case SuperDomRowType::bid: cell = &view->bidBackground; break;
        case SuperDomRowType::ask: cell = &view->askBackground; break;
        case SuperDomRowType::low: cell = &view->lowBackground; break;
        case SuperDomRowType::high: cell = &view->highBackground; break;
        case SuperDomRowType::settlement: cell = &view->settlementBackground; break;
        case SuperDomRowType::prevSettlement: cell = &view->prevSettlementBackground; break;
        }
        if (cell != nullptr) {
            painter.fillRect(QRectF(buyWidth, row->rowRect.top(), priceWidth, rowHeight),
                             cell->currentColor());
        }
        const DepthText* text = priceText(*row, *view);
        const double textHeight = text ? text->height() : 0;
        const double top = textTop(*row, rowHeight, textHeight);
        if (text) {
            text->paint(painter, QRectF(textX, top, priceWidth - 2 * textPadding, textHeight));
        }
        if (const std::optional<LastPriceBox> last = lastPriceBox(*row, text, *view)) {
            const QColor fill = view->lastBackground.currentColor();
            if (last->rounded) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                // The path is rebuilt only when the box has moved or changed size; the empty test
                // covers the first use.
                if (lastBoxOutline_.isEmpty() || lastBoxOutlineRect_ != last->box) {
                    lastBoxOutline_ = QPainterPath();
                    lastBoxOutline_.addRoundedRect(last->box, 3, 3);
                    lastBoxOutlineRect_ = last->box;
                }
                painter.fillPath(lastBoxOutline_, fill);
                painter.setRenderHint(QPainter::Antialiasing, false);
            } else {
                painter.fillRect(last->box, fill);
            }
            if (last->text) {
                // Shares the top of the row's text, so that both sit at the same level.
                last->text->paint(painter,
                                  QRectF(last->box.x(), top, last->box.width(), last->text->height()));
            }
        }
    }
    painter.restore();
}

double SuperDomTableRenderer::scrollingDeltaY(const ChartMouseEvent& event) {
    const auto* wheel = dynamic_cast<const QWheelEvent*>(event.baseEvent);
    if (wheel == nullptr) {
        return 0;
    }
    // Devices that report pixels are taken at that value. Otherwise the angle counts, where 120 is
    // one notch of a common wheel: 240 gives 2.
    if (!wheel->pixelDelta().isNull()) {
        return wheel->pixelDelta().y();
    }
    return wheel->angleDelta().y() / 120.0;
}

bool SuperDomTableRenderer::processScrollWheel(ChartMouseEvent& event) {
    auto* view = qobject_cast<SuperDOMView*>(depthView());
    // A row height of zero must be refused here, as it is the divisor below. Returning false
    // reports the event as not handled.
    if (view == nullptr || !rectangle.contains(event.location) || view->rowHeight <= 0) {
        return false;
    }
    // Dividing by the row height turns a distance into ticks, fractions included: 30 over rows 20
    // high is 1.5 ticks.
    view->series->scroll(scrollingDeltaY(event) * Sizes::depthScrollStep / view->rowHeight);
    view->redraw();
    return true;
}

} // namespace quantelo
