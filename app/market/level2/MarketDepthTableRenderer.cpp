#include "market/level2/MarketDepthTableRenderer.h"

#include "market/level2/MarketDepthRow.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthView.h"

#include <QPainter>

namespace quantelo {

void MarketDepthTableRenderer::draw(QPainter& painter) {
    auto* view = qobject_cast<MarketDepthView*>(depthView());
    if (!view || !view->series || rectangle.isEmpty()) {
        return;
    }
    painter.save();
    painter.setClipRect(rectangle);
    for (const auto* rows : {&view->series->mdRowsBid, &view->series->mdRowsAsk}) {
        for (const auto& row : *rows) {
            const std::pair<const std::string*, const QRectF*> cells[] = {
                {&row->time, &row->timeRect},
                {&row->price, &row->priceRect},
                {&row->size, &row->sizeRect},
                {&row->source, &row->sourceRect},
                {&row->mpid, &row->mpidRect},
                {&row->totalSize, &row->totalSizeRect},
                {&row->vwap, &row->vwapRect},
                {&row->counterCcy, &row->counterCcyValueRect},
                {&row->counterCcyTotal, &row->counterCcyTotalValueRect},
                {&row->numberOfOrders, &row->numberOfOrdersRect},
            };
            for (const auto& [key, box] : cells) {
                const auto found = row->attributedStrings.find(*key);
                if (found != row->attributedStrings.end() && box->width() > 0) {
                    found->second.draw(painter, box->adjusted(2, 0, -2, 0));
                }
            }
        }
    }
    painter.restore();
}

} // namespace quantelo
