/*
 * Covers the pane with two crossing families of 45° lines and answers hits on them. gridLines does
 * the geometry with y up: it takes the cell size from steps, shifts the first anchor along the
 * lattice to near the pane, and walks outwards from there. drawGrid keeps the result in lines,
 * still in that frame, and paints a flipped copy. hitTest searches the kept lines, so it reflects
 * the last drawing, and then falls back to the base test.
 */
#include "chart/tools/library/GannGridToolView.h"

#include "chart/core/ChartWindow.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/PriceUpFrame.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

// Far more lattice points than any pane shows: an anchor scrolled very far
// away ends its walks here instead of stepping on for ever.
constexpr int kGannGridMostSteps = 100'000;

} // namespace

std::shared_ptr<ToolView> GannGridToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<GannGridToolView>(tool);
}

std::pair<double, double> GannGridToolView::steps(const QPointF& anchor0, const QPointF& anchor1) {
    // The floor of 10 per axis keeps the cell from shrinking to nothing, which would make the
    // divisions by a and b fail: coincident anchors give a side of about 14.14 and steps of 10.
    const double dx = std::max(std::fabs(anchor1.x() - anchor0.x()), 10.0);
    const double dy = std::max(std::fabs(anchor1.y() - anchor0.y()), 10.0);
    const double side = std::sqrt(dx * dx + dy * dy);
    // sin 45° and cos 45° as computed in double precision.
    return {std::fabs(side * 0.7071067811865475), std::fabs(side * 0.7071067811865476)};
}

std::vector<QLineF> GannGridToolView::gridLines(const QPointF& anchor0, const QPointF& anchor1,
                                                const QRectF& rect) {
    std::vector<QLineF> out;
    // Plain names, not a structured binding: the lambdas below capture them.
    const std::pair<double, double> step = steps(anchor0, anchor1);
    const double a = step.first;
    const double b = step.second;
    const double width = rect.width();
    const double height = rect.height();
    // A step larger than the pane both ways gives no grid, and neither does an anchor that is not
    // finite, from which the walks could not be placed.
    if ((a > height && a > width) || !std::isfinite(anchor0.x()) || !std::isfinite(anchor0.y())) {
        return out;
    }
    const double minX = rect.left();
    const double maxX = rect.right();
    const double minY = 0;
    const double maxY = height;

    // The origin moved along the lattice to near the pane.
    double x = anchor0.x();
    double y = anchor0.y();
    if (x < -2 * b) {
        // Moves right and up by whole diagonals, so the lattice itself stays put: with a = b = 10
        // and x = -105, k = ceil(85 / 20) = 5, giving x = -5 and y raised by 100. The loop after
        // it makes up for a k that rounding left too small.
        double k = std::ceil((-2 * b - x) / (2 * b));
        while (x + k * 2 * b < -2 * b) {
            ++k;
        }
        x += k * 2 * b;
        y += k * 2 * a;
    }
    // This has to follow the shift in x, which raises y. Going straight down by 2a is also a
    // lattice move: with height 200, a = 10 and y = 275, three moves give 215.
    if (y > height + 2 * a) {
        double m = std::ceil((y - (height + 2 * a)) / (2 * a));
        while (y - m * 2 * a > height + 2 * a) {
            ++m;
        }
        y -= m * 2 * a;
    }
    // Twice the number of steps that cross the pane in its longer direction: 400 by 200 with steps
    // of 10 gives 80. It sets how far the walks and the second family's lines reach.
    const double n = 2 * std::max(height / a, width / b);

    // A line of the first family (direction (+b, +a)) from a lattice point
    // to where it leaves the pane at the top or the right.
    const auto firstFamily = [&](double px, double py, bool belowTop) {
        // Where the line meets the top: from (50, 20) with equal steps and height 200, x = 50 +
        // 180 = 230. belowTop rejects points at or above the top, whose line would run backwards
        // to it.
        const double xe = px + b * (maxY - py) / a;
        if (minX <= xe && xe <= maxX && (!belowTop || py < maxY)) {
            out.emplace_back(px, py, xe, maxY);
            return;
        }
        const double ye = py + a * (maxX - px) / b;
        if (minY <= ye && ye <= maxY) {
            out.emplace_back(px, py, maxX, ye);
        }
    };
    // Walks up and to the left, the origin included. The condition joins its tests with "or", so
    // the walk ends once the point is both above the top and far enough left.
    for (int k = 0; k < kGannGridMostSteps; ++k) {
        const double px = x - k * b;
        const double py = y + k * a;
        if (!(py < maxY || px > -b * n)) {
            break;
        }
        firstFamily(px, py, true);
    }
    // Walks down and to the right from k = 1, because the origin's own line was added by the walk
    // before.
    for (int k = 1; k < kGannGridMostSteps; ++k) {
        const double px = x + k * b;
        const double py = y - k * a;
        if (!(py > -a * n || px < maxX)) {
            break;
        }
        firstFamily(px, py, false);
    }
    // The second family (direction (+b, −a)), 3n cells long.
    for (int k = 0; k < kGannGridMostSteps; ++k) {
        // The starting points climb along the first family's direction, one step per line; each
        // line reaches n steps back and 2n forward, past the pane's edges.
        const double px = x + k * b;
        const double py = y + k * a;
        if (!(py < maxY || px < maxX)) {
            break;
        }
        out.emplace_back(px - b * n, py + a * n, px + 2 * b * n, py - 2 * a * n);
    }
    return out;
}

void GannGridToolView::drawGrid(QPainter& painter, ChartWindow* window, bool selected) {
    // Emptied before the early returns, so that a pass which draws no grid leaves no old lines for
    // hitTest.
    lines.clear();
    drewConstructionLine = false;
    if (window == nullptr) {
        return;
    }
    const DataCacheTool& tool = *dataCacheTool;
    const QRectF rect = window->clientRectangle();
    const QPointF s0(screenPoints.value(0, 0), screenPoints.value(0, 1));
    const QPointF s1(screenPoints.value(1, 0), screenPoints.value(1, 1));
    // The line joining the anchors is drawn while at least one of them is inside the pane.
    if (rect.contains(s0) || rect.contains(s1)) {
        drewConstructionLine = true;
        drawSegment(painter, window, DataCacheToolRayType::noRay, tool.penGeneratix, nullptr, false, nullptr,
                    s0.x(), s0.y(), s1.x(), s1.y());
    }
    lines = gridLines(price_up_frame::flip(s0, rect), price_up_frame::flip(s1, rect), rect);
    if (lines.empty()) {
        haloLayer_.clear();
        return;
    }
    std::vector<QLineF> shown;
    shown.reserve(lines.size());
    for (const QLineF& line : lines) {
        shown.push_back(price_up_frame::flip(line, rect));
    }
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    applyPen(painter, tool.pen);
    painter.drawLines(shown.data(), static_cast<int>(shown.size()));
    if (selected) {
        // The halo takes its pen from the painter, so penHalo must be applied before strokeLines
        // and after the grid itself is painted with pen.
        applyPen(painter, tool.penHalo);
        haloLayer_.strokeLines(painter, shown, painter.pen());
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

void GannGridToolView::draw(QPainter& painter, ChartWindow* window,
                            ChartRendererDrawingAdvancedParams* params) {
    painter.save();
    if (window != nullptr) {
        // Intersecting narrows the clip already set by the caller instead of replacing it. It also
        // covers the base drawing below, until restore puts the old clip back.
        painter.setClipRect(window->clientRectangle(), Qt::IntersectClip);
    }
    drawGrid(painter, window, true);
    ToolView::draw(painter, window, params);
    painter.restore();
}

void GannGridToolView::drawSelection(QPainter& painter, ChartWindow* window) {
    drawGrid(painter, window, true);
    drawSelectionMarkers(painter, window);
}

bool GannGridToolView::hitTest(const QPointF& point, const QRectF& rect) const {
    const DataCacheToolRayType rayType = dataCacheTool->rayType;
    // The kept lines are in the price-up frame: the mouse goes there too
    // (the flip keeps distances and maps the pane onto itself).
    const QPointF up = price_up_frame::flip(point, rect);
    const QRectF upRect(rect.left(), 0, rect.width(), rect.height());
    for (const QLineF& line : lines) {
        if (hitTestSegment(line.x1(), line.y1(), line.x2(), line.y2(), upRect, up, rayType)) {
            return true;
        }
    }
    return ToolView::hitTest(point, rect);
}

} // namespace quantelo
