/*
 * Fills one rectangle per paint, its width worked out afresh: percent 25 in a view 200 wide gives
 * 50.
 */
#include "info/scanners/MarketConsensusIndicatorView.h"

#include <QPainter>

namespace quantelo {

QRectF MarketConsensusIndicatorView::barRect() const {
    return QRectF(0, 0, percent / 100.0 * width(), height());
}

void MarketConsensusIndicatorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(barRect(), indicatorBackground);
}

} // namespace quantelo
