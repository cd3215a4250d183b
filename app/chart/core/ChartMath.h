#pragma once

#include <array>

namespace quantelo {

// Distance formulas of the drawing tools' hit tests. Points are (x, y).
class ChartMath {
public:
    using Point = std::array<double, 2>;

    // The squared distance of p from the infinite line through a and b;
    // a and b must differ.
    static double squaredDistanceToLine(const Point& a, const Point& b, const Point& p);
    // The squared distance of p from the closest point of the segment ab; a
    // segment whose ends coincide gives the squared distance to a.
    static double squaredDistanceToSegment(const Point& a, const Point& b, const Point& p);
};

} // namespace quantelo
