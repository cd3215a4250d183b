/*
 * Draws a Gann fan and answers hits on it, computing every ray afresh from the anchor and the
 * pane. Both paths share gannFanRayEnd, which works with y up from the pane's bottom, so points
 * are flipped into that frame before the call and flipped back after it. Drawing goes through
 * rayEnd, which takes an angle; hit testing uses slopes worked out once. A change to the ray
 * geometry belongs in the shared function, or the hits would part from the painted lines.
 */
#include "chart/tools/library/GannFanToolView.h"

#include "chart/core/ChartWindow.h"
#include "chart/tools/PriceUpFrame.h"
#include "chart/tools/library/BaseGannDataCacheTool.h"

#include <cmath>

namespace quantelo {

namespace {

constexpr double kGannFanHalfPi = 1.5707963267948966;

} // namespace

// Each angle is the arctangent of its label's ratio: 1/4 is atan(0.25), about 0.245. Angle and
// label must be changed together, as nothing checks one against the other.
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

namespace {

// The end of a ray of slope tan θ (and its run per rise, tan(π/2 − θ)).
QPointF gannFanRayEnd(const QPointF& anchor, const QRectF& rect, double run, double rise, bool mirrored) {
    const double maxX = rect.right();
    const double maxY = rect.height();
    const double x0 = anchor.x();
    const double y0 = anchor.y();
    // First assume the ray leaves through the top, or the bottom when mirrored. From (100, 100) in
    // a pane 400 high with its right edge at 800, the 1/2 ray has run 2 and reaches the top at x =
    // 100 + 300 * 2 = 700.
    double x = mirrored ? x0 + y0 * run : x0 + (maxY - y0) * run;
    double y = mirrored ? 0 : maxY;
    // In the same pane the 1/4 ray would reach the top at x = 1300, so it is cut at 800, where y =
    // 100 + 700 * 0.25 = 275.
    if (maxX < x) {
        // Out through the right edge first.
        x = maxX;
        const double d = (maxX - x0) * rise;
        y = mirrored ? y0 - d : y0 + d;
    }
    return {x, y};
}

// tan(π/2 − θ) and tan θ of each ray, evaluated once at run time.
struct GannFanSlope {
    double run;
    double rise;
};
// Built from rays() on first use and kept in the same order, so testing a hover costs no tangents.
const std::array<GannFanSlope, 7>& gannFanSlopes() {
    static const std::array<GannFanSlope, 7> slopes = [] {
        std::array<GannFanSlope, 7> out{};
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double angle = GannFanToolView::rays()[i].angle;
            out[i] = {std::tan(kGannFanHalfPi - angle), std::tan(angle)};
        }
        return out;
    }();
    return slopes;
}

} // namespace

QPointF GannFanToolView::rayEnd(const QPointF& anchor, const QRectF& rect, double angle) const {
    const auto* fan = dynamic_cast<const GannFanDataCacheTool*>(dataCacheTool.get());
    if (fan == nullptr) {
        return {};
    }
    return gannFanRayEnd(anchor, rect, std::tan(kGannFanHalfPi - angle), std::tan(angle), fan->mirrored);
}

QPointF GannFanToolView::labelPoint(const QPointF& end, bool mirrored) {
    // In the y-up frame this moves the label back into the pane: a ray ending at the top, y = 400,
    // has its label at 375, and a mirrored one ending at 0 has it at 10.
    return {end.x(), mirrored ? end.y() + 10 : end.y() - 25};
}

void GannFanToolView::drawRays(QPainter& painter, ChartWindow* window, bool selected) {
    const auto* fan = dynamic_cast<const GannFanDataCacheTool*>(dataCacheTool.get());
    if (fan == nullptr || window == nullptr) {
        return;
    }
    const QRectF rect = window->clientRectangle();
    // The anchor is held in two frames: from in screen coordinates for painting, anchor with y up
    // for the geometry.
    const QPointF from(screenPoints.value(0, 0), screenPoints.value(0, 1));
    const QPointF anchor = price_up_frame::flip(from, rect);
    const QColor text = fan->textColorPlate.currentColor();
    const QColor plate = fan->backgroundColorPlate.currentColor();
    for (const Ray& ray : rays()) {
        const QPointF end = rayEnd(anchor, rect, ray.angle);
        // The label and its plate are painted before the ray, so the plate cannot cover that ray's
        // line.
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
    const auto* fan = dynamic_cast<const GannFanDataCacheTool*>(dataCacheTool.get());
    if (fan == nullptr) {
        return false;
    }
    const QPointF from = flatScreenPoint(0);
    // The flip uses the rect passed in, which must be the pane the fan was drawn in for the hits
    // to match the picture.
    const QPointF anchor = price_up_frame::flip(from, rect);
    for (const GannFanSlope& slope : gannFanSlopes()) {
        const QPointF to =
            price_up_frame::flip(gannFanRayEnd(anchor, rect, slope.run, slope.rise, fan->mirrored), rect);
        if (hitTestSegment(from.x(), from.y(), to.x(), to.y(), rect, point, fan->rayType)) {
            return true;
        }
    }
    return false;
}

} // namespace quantelo
