#include "info/aggressor/SimpleQtyTimeQtyScaleRenderer.h"

#include "info/aggressor/SimpleQtyPointerConverter.h"
#include "info/aggressor/SimpleQtyTimeChart.h"
#include "info/aggressor/SimpleQtyTimeFrame.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

SimpleQtyTimeQtyScaleRenderer::SimpleQtyTimeQtyScaleRenderer(const SimpleQtyTimeChart* chart)
    : ChartNumberScaleRenderer(std::make_shared<ChartNumberScaleRendererSettings>()),
      settings(numberSettings), chart_(chart) {
    settings->scaleFont = SimpleQtyTimeChart::chartFont();
    // Clear until the first draw gives the axis its colour.
    settings->scaleAxisPen.color = QColor(Qt::transparent);
    const QFontMetricsF metrics(settings->scaleFont);
    widths_.advances[0] = metrics.horizontalAdvance(QLatin1Char('-'));
    for (int digit = 0; digit < 10; ++digit) {
        widths_.advances[static_cast<std::size_t>(digit) + 1] =
            metrics.horizontalAdvance(QChar(u'0' + digit));
    }
    labelHeight_ = metrics.height();
}

std::string SimpleQtyTimeQtyScaleRenderer::labelText(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    const double whole = std::trunc(value);
    if (whole >= 9.2e18 || whole <= -9.2e18) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", whole);
        return text;
    }
    return std::to_string(static_cast<long long>(whole));
}

double SimpleQtyTimeQtyScaleRenderer::LabelWidths::requiredWidth(double fMinFloatY, double fMaxFloatY) const {
    double widest = 0;
    for (const double value : {fMinFloatY, fMaxFloatY}) {
        double width = 0;
        for (const char c : labelText(value)) {
            width += c == '-' ? advances[0] : (c >= '0' && c <= '9' ? advances[c - '0' + 1] : advances[1]);
        }
        widest = std::max(widest, width);
    }
    return std::max(widest + 10, 30.0);
}

double SimpleQtyTimeQtyScaleRenderer::labelStep(const SimpleQtyTimeGeometry& geometry) const {
    const double step =
        calculateStep(geometry.fMaxFloatY, geometry.fMinFloatY, geometry.qtyScaleRectangle.bottom(),
                      geometry.qtyScaleRectangle.top(), labelHeight_ + 5);
    return std::max(step, 1.0);
}

std::optional<QImage> SimpleQtyTimeQtyScaleRenderer::makeNailImage(double plotWidth) const {
    const double line = settings->scaleGridPen.lineWidth;
    const int width = static_cast<int>(plotWidth + nailWidth);
    const int height = static_cast<int>(line);
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return std::nullopt;
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(settings->scaleGridPen.qPen());
    painter.drawLine(QPointF(nailWidth, line / 2), QPointF(plotWidth, line / 2));
    // The tick takes the axis pen's colour and style at the grid's width.
    painter.setPen(Pen::make(settings->scaleAxisPen.color, line, settings->scaleAxisPen.dashStyle).qPen());
    painter.drawLine(QPointF(0, line / 2), QPointF(nailWidth, line / 2));
    return image;
}

void SimpleQtyTimeQtyScaleRenderer::draw(QPainter& painter, ChartWindow*, ChartWindowContainerBase&,
                                         ChartRendererDrawingAdvancedParams*) {
    const SimpleQtyTimeFrame* frame = chart_ != nullptr ? chart_->paintingFrame() : nullptr;
    if (frame == nullptr || !visible() || rectangle.isNull() || frame->geometry.clientRectangle.isEmpty()) {
        return;
    }
    const SimpleQtyTimeGeometry& geometry = frame->geometry;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Made with the axis colour as it stood: the ticks of a first draw stay clear.
    const std::optional<QImage> nail = makeNailImage(geometry.clientRectangle.width());
    painter.fillRect(rectangle, settings->scaleBackColor);
    settings->scaleAxisPen.color = Colors::shared().color(ColorEntry::chart_ScaleAxisColor);
    painter.setPen(settings->scaleAxisPen.qPen());
    painter.drawLine(QPointF(rectangle.right(), rectangle.top()),
                     QPointF(rectangle.right(), rectangle.bottom()));

    const double unknown = std::numeric_limits<double>::max();
    const double low = geometry.fMinFloatY;
    const double high = geometry.fMaxFloatY;
    if (low == unknown || high == -unknown || low == high || std::isinf(low) || std::isinf(high)) {
        painter.restore();
        return;
    }
    const QRectF& client = geometry.clientRectangle;
    painter.setClipRect(QRectF(0, client.top(), client.width() + rectangle.width(), client.height()));
    const double h = labelHeight_;
    maxC = rectangle.bottom();
    minC = rectangle.top();
    const double step = labelStep(geometry);
    double first = step * std::round(low / step);
    if (first < low) {
        first += step;
    }
    const double end = high + 3 * step;
    const SimpleQtyPointerConverter converter(&geometry);
    painter.setFont(settings->scaleFont);
    painter.setPen(settings->scaleTextColor.light);
    for (int i = 0; i < maxLabels; ++i) {
        const double value = first + i * step;
        if (!(value < end)) {
            break;
        }
        const double y = std::round(converter.yFromValue(value));
        if (!(rectangle.top() < y && y < rectangle.bottom()) || !nail) {
            continue;
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawImage(
            QPointF(std::trunc(rectangle.right() - nailWidth), std::trunc(y) - nail->height() / 2), *nail);
        const QRectF label(rectangle.left() + 4, y - h / 2 - 1, rectangle.width() - 8, h);
        if (label.top() > client.top() && label.bottom() < client.bottom()) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                             QString::fromStdString(labelText(value)));
        }
    }
    painter.restore();
}

} // namespace quantelo
