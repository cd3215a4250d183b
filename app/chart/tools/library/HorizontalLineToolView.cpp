/*
 * Draws a level line from one point to the pane's right edge, labels it with a price or a percent,
 * and hit-tests the same stretch. A normal pass first finds the main price renderer's series
 * settings, since the label depends on them, then draws line and label, then runs the base
 * drawing. The selection pass shares the line code but takes the highlight pens and stops before
 * the label.
 */
#include "chart/tools/library/HorizontalLineToolView.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/tools/HorizontalLineDataCacheTool.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"

#include <QPainter>

namespace quantelo {

std::shared_ptr<ToolView> HorizontalLineToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<HorizontalLineToolView>(tool);
}

std::optional<QString> HorizontalLineToolView::labelText(const ChartWindow* window,
                                                         const ChartCashItemSeriesSettings* settings) const {
    const double price = dataCacheTool->points.value(0, 1);
    if (window != nullptr && window->isMainWindow && settings != nullptr &&
        settings->dataType == ChartCashItemSeriesDataType::relative) {
        const std::optional<double> basis = settings->relativeDataConverter.basisValue;
        // A relative series without a basis yet is labelled "0.00%".
        double value = 0;
        if (basis) {
            // A price of 90 against a basis of 120 gives (90 - 120) / 120 * 100, shown as
            // "-25.00%". A zero basis would divide by zero, so it reads 100 instead.
            value = *basis == 0 ? 100 : (price - *basis) / *basis * 100;
        }
        return QString::asprintf("%.2f%%", value);
    }
    // Only the price text needs an instrument; the percent above is worked out without one.
    if (!dataCacheTool->assignedSymbol) {
        return std::nullopt;
    }
    return QString::fromStdString(dataCacheTool->assignedSymbol->formatPrice(
        price, true, true, NumberFormatting::numberLocale(), true, CurrencySymbolFormat::full));
}

void HorizontalLineToolView::drawLine(QPainter& painter, ChartWindow* window, bool highlighted) {
    if (window == nullptr || screenPoints.count() == 0) {
        return;
    }
    const QRectF r = window->clientRectangle();
    const double x0 = screenPoints.value(0, 0);
    const double y0 = screenPoints.value(0, 1);
    const Pen& pen = highlighted ? dataCacheTool->penHighlight : dataCacheTool->pen;
    drawSegment(painter, window, dataCacheTool->rayType, pen, &dataCacheTool->penRay, highlighted,
                highlighted ? &dataCacheTool->penHalo : nullptr, x0, y0, r.right(), y0);
    if (highlighted) {
        return;
    }
    // Without the left ray, the label appears only while the anchor itself is inside the pane.
    // With the ray this check is skipped.
    if (!dataCacheTool->leftRay && !r.contains(QPointF(x0, y0))) {
        return;
    }
    if (const std::optional<QString> text = labelText(window, settings_)) {
        drawTextWithPlate(painter, *text, dataCacheTool->fontPlate,
                          dataCacheTool->textColorPlate.currentColor(),
                          dataCacheTool->backgroundColorPlate.currentColor(), QPointF(r.right(), y0));
    }
}

void HorizontalLineToolView::draw(QPainter& painter, ChartWindow* window,
                                  ChartRendererDrawingAdvancedParams* params) {
    // Cleared first, so a pass without params, main price renderer or series falls back to the
    // price text.
    settings_ = nullptr;
    if (params != nullptr) {
        if (auto* main = dynamic_cast<ChartMainPriceRenderer*>(params->mainPriceRenderer)) {
            // The series getter may be unset and may also return null, so both are checked.
            if (main->chart.series) {
                if (const std::shared_ptr<ChartCashItemSeries> series = main->chart.series()) {
                    // A borrowed pointer, meant for this pass only: labelText reads it during
                    // drawLine, and it is cleared before returning.
                    settings_ = &series->settings();
                }
            }
        }
    }
    drawLine(painter, window, false);
    ToolView::draw(painter, window, params);
    settings_ = nullptr;
}

void HorizontalLineToolView::drawSelection(QPainter& painter, ChartWindow* window) {
    drawLine(painter, window, true);
    drawSelectionMarker(painter, screenPoints.value(0, 0), screenPoints.value(0, 1));
}

bool HorizontalLineToolView::hitTest(const QPointF& point, const QRectF& rect) const {
    // The empty check protects the [0] accesses below.
    if (dynamic_cast<const HorizontalLineDataCacheTool*>(dataCacheTool.get()) == nullptr ||
        flatScreenPoints.isEmpty()) {
        return false;
    }
    const double x0 = flatScreenPoints[0].x();
    const double y0 = flatScreenPoints[0].y();
    // Ends at the right edge of the rect passed in, so the whole drawn stretch can be hit, not
    // just the anchor.
    return hitTestSegment(x0, y0, rect.right(), y0, rect, point, dataCacheTool->rayType);
}

} // namespace quantelo
