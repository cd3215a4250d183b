#pragma once

#include "services/Heatmapable.h"

#include <optional>
#include <span>
#include <vector>

namespace quantelo {

// The squarified treemap: a rectangle divided among weighted items in rows
// laid along the shorter side of what remains, each row taking items while
// the worst aspect ratio of its rectangles does not get worse. The items keep
// their order; a caller that wants the biggest first sorts them first.
class HeatmapCreator {
public:
    // How the edges of the rectangles are snapped.
    enum class FrameAlignment {
        highPrecision = 0,  // as computed
        retinaSubPixel = 1, // to half units
        integral = 2,       // to whole units, half-way up
    };
    static std::optional<FrameAlignment> frameAlignmentFromRaw(int raw);

    using Rect = HeatmapRect;

    // Gives every item its rectangle inside the bounds (a negative width or
    // height counts from the other edge). Weights that are negative or not
    // finite count as 0. When the weights sum to nothing, or the bounds have
    // no area, every item gets an empty rectangle at the bounds' corner.
    static void tessellate(std::span<Heatmapable* const> items, const Rect& bounds,
                           FrameAlignment alignment = FrameAlignment::highPrecision);

    // One rectangle per fraction, in order. Every row takes at least one area,
    // so the layout always ends.
    static std::vector<Rect> layout(const std::vector<double>& fractions, double x, double y, double width,
                                    double height, FrameAlignment alignment = FrameAlignment::highPrecision);

    // The rectangles of the next row, made of the first areas of the list;
    // the current rectangle becomes what remains.
    static std::vector<Rect> layoutRow(std::span<const double> areas, Rect& current,
                                       FrameAlignment alignment = FrameAlignment::highPrecision);

    // One edge coordinate snapped by the alignment; a coordinate that is not
    // finite stays.
    static double snapped(double coordinate, FrameAlignment alignment);

    // The rectangle less a border of `border` at the top, and at its left,
    // right and bottom edges unless they lie on the parent's (closer than
    // 1e-9); a width or height below 0 becomes 0, its corner staying inside
    // the rectangle.
    static Rect insetWithinParent(const Rect& rect, const Rect& parent, double border);
};

} // namespace quantelo
