#include "chart/tools/library/GannFanToolView.h"

#include "chart/core/ChartWindow.h"
#include "chart/tools/PriceUpFrame.h"
#include "chart/tools/library/BaseGannDataCacheTool.h"

#include <cmath>

namespace quantelo {

namespace {

constexpr double kGannFanHalfPi = 1.5707963267948966;

} // namespace

const std::array<GannFanToolView::Ray, 7>& GannFanToolView::rays() {
    static const std::array<Ray, 7> table = {{
        {0.24497866312686414, "1/4"},
        {0.3217505543966422, "1/3"},
        {0.46364760900080615, "1/2"},
        {0.7853981633974483, "1/1"},
        {1.1071487177940906, "2/1"},
        {1.2490457723982544, "3/1"},
        {1.3258176636680326, "4/1"},
    }};
    return table;
}

std::shared_ptr<ToolView> GannFanToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<GannFanToolView>(tool);
}

QPointF GannFanToolView::rayEnd(const QPointF& anchor, const QRectF& rect, double angle) const {
    const auto* fan = dynamic_cast<const GannFanDataCacheTool*>(dataCacheTool.get());
    if (fan == nullptr) {
        return {};
    }
    const double maxX = rect.right();
    const double maxY = rect.height();
    const double x0 = anchor.x();
    const double y0 = anchor.y();
    double x = fan->mirrored ? x0 + y0 * std::tan(kGannFanHalfPi - angle)
                             : x0 + (maxY - y0) * std::tan(kGannFanHalfPi - angle);
    double y = fan->mirrored ? 0 : maxY;
    if (maxX < x) {
        // Out through the right edge first.
        x = maxX;
        const double d = (maxX - x0) * std::tan(angle);
        y = fan->mirrored ? y0 - d : y0 + d;
    }
    return {x, y};
}

QPointF GannFanToolView::labelPoint(const QPointF& end, bool mirrored) {
    return {end.x(), mirrored ? end.y() + 10 : end.y() - 25};
}

void GannFanToolView::drawRays(QPainter& painter, ChartWindow* window, bool selected) {
    const auto* fan = dynamic_cast<const GannFanDataCacheTool*>(dataCacheTool.get());
    if (fan == nullptr || window == nullptr) {
        return;
    }
    const QRectF rect = window->clientRectangle();
    const QPointF from(screenPoints.value(0, 0), screenPoints.value(0, 1));
    const QPointF anchor = price_up_frame::flip(from, rect);
    const QColor text = fan->textColorPlate.currentColor();
    const QColor plate = fan->backgroundColorPlate.currentColor();
    for (const Ray& ray : rays()) {
        const QPointF end = rayEnd(anchor, rect, ray.angle);
        drawTextWithPlate(painter, QString::fromLatin1(ray.label), fan->fontPlate, text, plate,
                          price_up_frame::flip(labelPoint(end, fan->mirrored), rect));
        const QPointF to = price_up_frame::flip(end, rect);
        drawSegment(painter, window, DataCacheToolRayType::noRay, fan->pen, nullptr, selected, &fan->penHalo,
                    from.x(), from.y(), to.x(), to.y());
    }
}

void GannFanToolView::draw(QPainter& painter, ChartWindow* window,
                           ChartRendererDrawingAdvancedParams* params) {
    drawRays(painter, window, true);
    ToolView::draw(painter, window, params);
}

void GannFanToolView::drawSelection(QPainter& painter, ChartWindow* window) {
    drawRays(painter, window, true);
    drawHalo(painter, window);
    drawSelectionMarkers(painter, window);
}

bool GannFanToolView::hitTest(const QPointF& point, const QRectF& rect) const {
    const QPointF from = flatScreenPoint(0);
    const QPointF anchor = price_up_frame::flip(from, rect);
    for (const Ray& ray : rays()) {
        const QPointF to = price_up_frame::flip(rayEnd(anchor, rect, ray.angle), rect);
        if (hitTestSegment(from.x(), from.y(), to.x(), to.y(), rect, point, dataCacheTool->rayType)) {
            return true;
        }
    }
    return false;
}

} // namespace quantelo
