#include "chart/tools/library/BaseElliottWaveToolView.h"

#include "chart/core/ChartWindow.h"
#include "chart/tools/PriceUpFrame.h"
#include "chart/tools/library/BaseElliottWaveDataCacheTool.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace quantelo {

std::shared_ptr<ToolView> BaseElliottWaveToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<BaseElliottWaveToolView>(tool);
}

std::span<const std::string_view> BaseElliottWaveToolView::labels() const {
    const auto* wave = dynamic_cast<const BaseElliottWaveDataCacheTool*>(dataCacheTool.get());
    if (wave == nullptr) {
        return {};
    }
    const ElliottWaveKind& kind = wave->kind();
    return std::span<const std::string_view>(kind.labels.data(), static_cast<std::size_t>(kind.points));
}

std::vector<int> BaseElliottWaveToolView::shownLabels() const {
    std::vector<int> shown;
    int n = dataCacheTool->_placedPoints;
    if (n < 0) {
        n = dataCacheTool->points.count() - 1;
    }
    const int last = std::min(static_cast<int>(points.size()), static_cast<int>(labels().size())) - 1;
    for (int i = 1; i <= n && i <= last; ++i) {
        shown.push_back(i);
    }
    if (currentSelection->currentState != SelectionState::none || currentMovement->wholeTool) {
        shown.push_back(0);
    }
    return shown;
}

std::optional<QRectF> BaseElliottWaveToolView::labelBox(int index, const QSizeF& textSize) const {
    const int count = static_cast<int>(points.size());
    const int neighbour = index == 0 ? 1 : index - 1;
    if (index < 0 || index >= count || neighbour >= count) {
        return std::nullopt;
    }
    const QPointF& at = points[static_cast<std::size_t>(index)];
    const double w = textSize.width();
    const double h = textSize.height();
    // Beyond the point, away from its neighbour; a level one counts as lower.
    const double y = at.y() < points[static_cast<std::size_t>(neighbour)].y() ? at.y() - 10 - h : at.y() + 10;
    return QRectF(at.x() - w * 0.5, y, w, h);
}

void BaseElliottWaveToolView::drawLabel(QPainter& painter, const QRectF& rect, int index) {
    const std::span<const std::string_view> texts = labels();
    if (index < 0 || index >= static_cast<int>(texts.size())) {
        return;
    }
    const DataCacheTool& tool = *dataCacheTool;
    const std::string_view label = texts[static_cast<std::size_t>(index)];
    const QString text = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    const QFontMetricsF metrics(tool.fontPlate);
    const std::optional<QRectF> box =
        labelBox(index, QSizeF(metrics.horizontalAdvance(text), metrics.height()));
    if (!box) {
        return;
    }
    // Into the pane's own frame: the box's top there is its upper edge here.
    const QRectF shown(box->left(), rect.bottom() - box->bottom(), box->width(), box->height());
    const QRectF plate(shown.left() - 4, shown.top(), shown.width() + 8, shown.height());
    const double radius = plateCornerRadius(plate.size());
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(plate, radius, radius);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, tool.backgroundColorPlate.currentColor());
    painter.setFont(tool.fontPlate);
    painter.setPen(tool.textColorPlate.currentColor());
    painter.drawText(shown, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, text);
}

void BaseElliottWaveToolView::draw(QPainter& painter, ChartWindow* window,
                                   ChartRendererDrawingAdvancedParams* params) {
    const QRectF rect = window != nullptr ? window->clientRectangle() : QRectF();
    points.clear();
    points.reserve(static_cast<std::size_t>(screenPoints.count()));
    std::vector<QPointF> shown;
    shown.reserve(static_cast<std::size_t>(screenPoints.count()));
    for (int i = 0; i < screenPoints.count(); ++i) {
        shown.emplace_back(screenPoints.value(i, 0), screenPoints.value(i, 1));
        points.push_back(price_up_frame::flip(shown.back(), rect));
    }
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (shown.size() >= 2) {
        applyPen(painter, dataCacheTool->pen);
        painter.drawPolyline(shown.data(), static_cast<int>(shown.size()));
    }
    for (const int index : shownLabels()) {
        drawLabel(painter, rect, index);
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    ToolView::draw(painter, window, params);
}

void BaseElliottWaveToolView::drawSelection(QPainter& painter, ChartWindow* window) {
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Pen& halo = dataCacheTool->penHalo;
    for (int i = 0; i + 1 < dataCacheTool->points.count(); ++i) {
        drawHaloLine(painter, window, dataCacheTool->rayType, halo.color, halo.linePattern,
                     screenPoints.value(i, 0), screenPoints.value(i, 1), screenPoints.value(i + 1, 0),
                     screenPoints.value(i + 1, 1), halo.lineWidth);
    }
    drawSelectionMarkers(painter, window);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

} // namespace quantelo
