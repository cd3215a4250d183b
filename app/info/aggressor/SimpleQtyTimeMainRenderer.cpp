#include "info/aggressor/SimpleQtyTimeMainRenderer.h"

#include "foundation/locale/LanguageSwitch.h"
#include "info/aggressor/SimpleQtyTimeChart.h"
#include "info/aggressor/SimpleQtyTimeFrame.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quantelo {

void SimpleQtyTimeMainRenderer::draw(QPainter& painter, ChartWindow*, ChartWindowContainerBase&,
                                     ChartRendererDrawingAdvancedParams*) {
    const SimpleQtyTimeFrame* frame = chart_ != nullptr ? chart_->paintingFrame() : nullptr;
    if (frame == nullptr) {
        return;
    }
    const QRectF& client = frame->geometry.clientRectangle;
    painter.save();
    painter.setClipRect(client);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const SimpleQtyTimeFrame::Line& line : frame->lines) {
        QPen pen(line.color);
        pen.setWidthF(1);
        painter.setPen(pen);
        painter.drawPath(line.path);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = SimpleQtyTimeChart::chartFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Colors::shared().color(ColorEntry::simpleChartScaleName));
    const QString quantity = QString::fromStdString(localized("panel.aggressorBalance.chart.QTY"));
    const QString time = QString::fromStdString(localized("panel.aggressorBalance.chart.Time"));
    const QSizeF quantitySize = metrics.size(Qt::TextSingleLine, quantity);
    const QSizeF timeSize = metrics.size(Qt::TextSingleLine, time);
    painter.drawText(QRectF(QPointF(client.left() + padding, client.top() + padding), quantitySize),
                     Qt::AlignLeft | Qt::AlignTop, quantity);
    painter.drawText(QRectF(QPointF(client.right() - timeSize.width() - padding,
                                    client.bottom() - timeSize.height() - padding),
                            timeSize),
                     Qt::AlignLeft | Qt::AlignTop, time);
    painter.restore();
}

} // namespace quantelo
