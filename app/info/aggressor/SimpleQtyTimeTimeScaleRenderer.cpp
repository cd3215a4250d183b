#include "info/aggressor/SimpleQtyTimeTimeScaleRenderer.h"

#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "info/aggressor/SimpleQtyPointerConverter.h"
#include "info/aggressor/SimpleQtyTimeChart.h"
#include "info/aggressor/SimpleQtyTimeFrame.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quantelo {

SimpleQtyTimeTimeScaleRenderer::SimpleQtyTimeTimeScaleRenderer(const SimpleQtyTimeChart* chart)
    : ChartNumberScaleRenderer(std::make_shared<ChartNumberScaleRendererSettings>()),
      settings(numberSettings), chart_(chart) {
    settings->scaleFont = SimpleQtyTimeChart::chartFont();
    // Clear until the first draw gives the axis its colour.
    settings->scaleAxisPen.color = QColor(Qt::transparent);
    const QFontMetricsF metrics(settings->scaleFont);
    requiredHeight_ = std::max(metrics.boundingRect(QStringLiteral(" ")).height() + 1, 18.0);
}

std::int64_t SimpleQtyTimeTimeScaleRenderer::stepFor(double xScale) {
    for (const std::int64_t minutes : stepMinutes) {
        const std::int64_t step = minutes * 60000;
        if (static_cast<std::int64_t>(std::trunc(xScale * static_cast<double>(step))) > 49) {
            return step;
        }
    }
    return stepMinutes.back() * 60000;
}

std::optional<QImage> SimpleQtyTimeTimeScaleRenderer::makeNailImage() const {
    const SimpleQtyTimeFrame* frame = chart_ != nullptr ? chart_->paintingFrame() : nullptr;
    if (frame == nullptr) {
        return std::nullopt;
    }
    const double line = settings->scaleGridPen.lineWidth;
    const int width = static_cast<int>(line);
    const int height = static_cast<int>(frame->size.height());
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return std::nullopt;
    }
    image.fill(Qt::transparent);
    const QRectF& client = frame->geometry.clientRectangle;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Pen::make(settings->scaleAxisPen.color, line, settings->scaleAxisPen.dashStyle).qPen());
    painter.drawLine(QPointF(line / 2, rectangle.top()), QPointF(line / 2, rectangle.top() + 3));
    painter.setPen(settings->scaleGridPen.qPen());
    painter.drawLine(QPointF(line / 2, client.top()), QPointF(line / 2, client.bottom()));
    return image;
}

void SimpleQtyTimeTimeScaleRenderer::draw(QPainter& painter, ChartWindow*, ChartWindowContainerBase&,
                                          ChartRendererDrawingAdvancedParams*) {
    const SimpleQtyTimeFrame* frame = chart_ != nullptr ? chart_->paintingFrame() : nullptr;
    if (frame == nullptr) {
        return;
    }
    const SimpleQtyTimeGeometry& geometry = frame->geometry;
    const QRectF& client = geometry.clientRectangle;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rectangle, settings->scaleBackColor);
    settings->scaleAxisPen.color = Colors::shared().color(ColorEntry::chart_ScaleAxisColor);
    painter.setPen(settings->scaleAxisPen.qPen());
    painter.drawLine(QPointF(client.left(), rectangle.top()), QPointF(client.right(), rectangle.top()));
    // After the colour refresh: the ticks always have the axis colour.
    const std::optional<QImage> nail = makeNailImage();

    const std::int64_t step = stepFor(geometry.xScale);
    std::int64_t t = geometry.minDate / step * step + step;
    const SimpleQtyPointerConverter converter(&geometry);
    const QFontMetricsF metrics(settings->scaleFont);
    painter.setFont(settings->scaleFont);
    painter.setPen(settings->scaleTextColor.light);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (; t <= geometry.maxDate; t += step) {
        const double x = converter.xFromTime(static_cast<double>(t));
        if (nail) {
            painter.drawImage(QRectF(x, 0, nail->width(), frame->size.height()), *nail);
        }
        const QString text = QString::fromStdString(FormatType::shortTimeString(dateFromMilliseconds(t)));
        const QSizeF size = metrics.size(Qt::TextSingleLine, text);
        const QRectF label(x - size.width() / 2, rectangle.bottom() - 1 - size.height(), size.width(),
                           size.height());
        if (label.right() < client.right()) {
            painter.drawText(label, Qt::AlignCenter, text);
        }
    }
    painter.restore();
}

} // namespace quantelo
