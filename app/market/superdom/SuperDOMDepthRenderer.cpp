#include "market/superdom/SuperDOMDepthRenderer.h"

#include "instruments/SymbolInfo.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <QPainter>

#include <cmath>

namespace quantelo {

double SuperDOMDepthRenderer::fullBarVolume() const {
    auto* view = qobject_cast<SuperDOMView*>(depthView());
    if (view == nullptr || !view->series) {
        return 0;
    }
    if (view->sizeColoringScheme == SizeColoringScheme::relativeBarByMaxVolume && view->symbol) {
        const Decimal lot =
            view->symbol->lotSize().value_or(Decimal::fromDouble(view->symbol->lotSizeDoubleValue()));
        return view->maximumVolume.multiplying(lot).doubleValue();
    }
    return view->series->maxSize;
}

std::optional<QRectF> SuperDOMDepthRenderer::barRect(const SuperDomRow& row, double fullVolume) const {
    auto* view = qobject_cast<SuperDOMView*>(depthView());
    if (view == nullptr || !row.attributedSize) {
        return std::nullopt;
    }
    const double columnLeft = view->buyColumn->width + view->priceColumn->width;
    const double sizeWidth = view->sizeColumn->width;
    const double bar = row.size >= fullVolume ? sizeWidth : sizeWidth * row.size / fullVolume;
    const double x = (row.sizeAlignment & Qt::AlignRight) ? columnLeft + sizeWidth - bar : columnLeft;
    const double height = view->fullCellSize ? view->rowHeight : thinBarHeight;
    // Screen y grows downwards: the bar sits on the row's lower edge.
    return QRectF(x, row.rowRect.bottom() - height, bar, height);
}

void SuperDOMDepthRenderer::draw(QPainter& painter) {
    auto* view = qobject_cast<SuperDOMView*>(depthView());
    if (view == nullptr || !view->series) {
        return;
    }
    painter.save();
    painter.setClipRect(rectangle);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor ground = view->backgroundColor().currentColor();
    if (view->drawsOverLayersBelow() && ground.alpha() == 255) {
        // Straight over the main layer, whose table filled the column with
        // the opaque background already: only the spread rows it painted
        // across need the background back (filling all of the column again
        // costs a pass over a quarter of the frame).
        const QRectF& column = view->sizeRect;
        for (const auto& row : view->series->superDomRows) {
            if (!row->isSpread) {
                continue;
            }
            const QRectF& band = row->rowRect;
            if (band.top() >= column.top() && band.bottom() <= column.bottom()) {
                // The column's own edges, so that the same pixels are
                // covered as by filling all of it.
                painter.fillRect(QRectF(column.x(), band.y(), column.width(), band.height()), ground);
            } else {
                painter.fillRect(column.intersected(band), ground);
            }
        }
    } else {
        painter.fillRect(view->sizeRect, ground);
    }
    painter.fillRect(view->sizeRect, view->sizeColumn->backgroundColor.currentColor());

    const double fullVolume = fullBarVolume();
    const double columnLeft = std::round(view->buyColumn->width + view->priceColumn->width);
    const double sizeWidth = view->sizeColumn->width;
    const double rowHeight = view->rowHeight;
    for (const auto& row : view->series->superDomRows) {
        const std::optional<QRectF> bar = barRect(*row, fullVolume);
        if (!bar) {
            continue;
        }
        if (row->sizeBarColor) {
            painter.fillRect(*bar, *row->sizeBarColor);
        }
        const double textHeight = row->attributedSize->height();
        row->attributedSize->paint(painter, QRectF(columnLeft + textPadding,
                                                   row->rowRect.top() + (rowHeight - textHeight) * 0.5 - 1,
                                                   sizeWidth - 2 * textPadding, textHeight));
    }
    painter.restore();
}

} // namespace quantelo
