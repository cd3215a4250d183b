#include "services/HeatmapCreator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// The aspect ratio of an area's rectangle in a row of thickness t.
// An empty area (or row) has no finite ratio: it counts as the worst.
double ratioIn(double area, double thickness) {
    if (!(area > 0) || !(thickness > 0))
        return std::numeric_limits<double>::infinity();
    const double length = area / thickness;
    return length < thickness ? thickness / length : length / thickness;
}

HeatmapRect snappedRect(const HeatmapRect& rect, HeatmapCreator::FrameAlignment alignment) {
    if (alignment == HeatmapCreator::FrameAlignment::highPrecision)
        return rect;
    const double minX = HeatmapCreator::snapped(rect.x, alignment);
    const double minY = HeatmapCreator::snapped(rect.y, alignment);
    const double maxX = HeatmapCreator::snapped(rect.x + rect.width, alignment);
    const double maxY = HeatmapCreator::snapped(rect.y + rect.height, alignment);
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace

std::optional<HeatmapCreator::FrameAlignment> HeatmapCreator::frameAlignmentFromRaw(int raw) {
    switch (raw) {
    case 0: return FrameAlignment::highPrecision;
    case 1: return FrameAlignment::retinaSubPixel;
    case 2: return FrameAlignment::integral;
    default: return std::nullopt;
    }
}

double HeatmapCreator::snapped(double coordinate, FrameAlignment alignment) {
    if (!std::isfinite(coordinate) || alignment == FrameAlignment::highPrecision)
        return coordinate;
    const double whole = std::trunc(coordinate);
    const double rest = coordinate - whole;
    if (alignment == FrameAlignment::integral)
        return rest < 0.5 ? whole : whole + 1;
    if (rest < 0.25)
        return whole;
    return rest < 0.75 ? whole + 0.5 : whole + 1;
}

std::vector<HeatmapRect> HeatmapCreator::layoutRow(std::span<const double> areas, Rect& current,
                                                   FrameAlignment alignment) {
    std::vector<Rect> row;
    if (areas.empty())
        return row;
    const bool alongX = current.height <= current.width;
    const double side = alongX ? current.height : current.width;
    double sum = 0;
    double worst = std::numeric_limits<double>::max();
    // The worst ratio of a row is that of its smallest or of its largest area.
    double smallest = 0;
    double largest = 0;
    std::size_t count = 0;
    for (const double area : areas) {
        const double thickness = (sum + area) / side;
        const double low = count == 0 ? area : std::min(smallest, area);
        const double high = count == 0 ? area : std::max(largest, area);
        const double trial = std::max(ratioIn(low, thickness), ratioIn(high, thickness));
        // The first area always joins, so every row holds one.
        if (count > 0 && trial > worst)
            break;
        sum += area;
        worst = trial;
        smallest = low;
        largest = high;
        ++count;
    }
    // Nothing left to cover (no side, or only empty areas): no thickness.
    const double thickness = side > 0 && sum > 0 ? sum / side : 0.0;
    double offset = alongX ? current.y : current.x;
    row.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A row of empty areas has no thickness: its rectangles are empty.
        const double length = thickness > 0 ? areas[i] / thickness : 0.0;
        const Rect rect =
            alongX ? Rect{current.x, offset, thickness, length} : Rect{offset, current.y, length, thickness};
        row.push_back(snappedRect(rect, alignment));
        offset += length;
    }
    if (alongX)
        current = {current.x + thickness, current.y, current.width - thickness, current.height};
    else
        current = {current.x, current.y + thickness, current.width, current.height - thickness};
    return row;
}

std::vector<HeatmapRect> HeatmapCreator::layout(const std::vector<double>& fractions, double x, double y,
                                                double width, double height, FrameAlignment alignment) {
    std::vector<Rect> result;
    result.reserve(fractions.size());
    const double total = width * height;
    if (!(total > 0) || !std::isfinite(total)) {
        result.assign(fractions.size(), Rect{x, y, 0, 0});
        return result;
    }
    std::vector<double> areas;
    areas.reserve(fractions.size());
    for (const double fraction : fractions)
        areas.push_back(total * fraction);
    Rect current{x, y, width, height};
    std::span<const double> remaining(areas);
    while (!remaining.empty()) {
        auto row = layoutRow(remaining, current, alignment);
        if (row.empty())
            break;
        result.insert(result.end(), row.begin(), row.end());
        remaining = remaining.subspan(row.size());
    }
    return result;
}

void HeatmapCreator::tessellate(std::span<Heatmapable* const> items, const Rect& bounds,
                                FrameAlignment alignment) {
    if (items.empty())
        return;
    const auto usable = [](double weight) { return std::isfinite(weight) && weight > 0 ? weight : 0.0; };
    double sum = 0;
    for (const auto* item : items)
        sum += usable(item->weight());
    const double x = bounds.width < 0 ? bounds.x + bounds.width : bounds.x;
    const double y = bounds.height < 0 ? bounds.y + bounds.height : bounds.y;
    const double width = std::abs(bounds.width);
    const double height = std::abs(bounds.height);
    std::vector<Rect> rects;
    if (!(sum > 0) || !std::isfinite(sum)) {
        rects.assign(items.size(), Rect{x, y, 0, 0});
    } else {
        std::vector<double> fractions;
        fractions.reserve(items.size());
        for (const auto* item : items)
            fractions.push_back(usable(item->weight()) / sum);
        rects = layout(fractions, x, y, width, height, alignment);
    }
    for (std::size_t k = 0; k < items.size() && k < rects.size(); ++k)
        items[k]->setRect(rects[k]);
}

HeatmapCreator::Rect HeatmapCreator::insetWithinParent(const Rect& rect, const Rect& parent, double border) {
    const auto touches = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    const double left = touches(rect.x, parent.x) ? 0 : border;
    const double right = touches(rect.x + rect.width, parent.x + parent.width) ? 0 : border;
    const double bottom = touches(rect.y + rect.height, parent.y + parent.height) ? 0 : border;
    // A rectangle too small for its borders keeps its corner inside itself,
    // so nothing is placed outside the parent.
    return Rect{std::min(rect.x + left, rect.x + std::max(0.0, rect.width)),
                std::min(rect.y + border, rect.y + std::max(0.0, rect.height)),
                std::max(0.0, rect.width - left - right), std::max(0.0, rect.height - border - bottom)};
}

} // namespace quantelo
