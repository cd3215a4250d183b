/*
 * Computes squared point-to-line and point-to-segment distances, with no square root taken.
 */
#include "chart/core/ChartMath.h"

#include <cmath>

namespace quantelo {

double ChartMath::squaredDistanceToLine(const Point& a, const Point& b, const Point& p) {
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double c = dy * (p[0] - a[0]) - (p[1] - a[1]) * dx;
    return c * c / std::fabs(dx * dx + dy * dy);
}

double ChartMath::squaredDistanceToSegment(const Point& a, const Point& b, const Point& p) {
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    // t is the dot product of ap and ab, left undivided: for a (0,0), b (4,0), p (5,3), t = 20
    // exceeds 16, so b is nearest and the answer is 10.
    const double t = (p[0] - a[0]) * dx + (p[1] - a[1]) * dy;
    // Coinciding ends give t = 0 and return here, before the line formula could divide by zero.
    if (t <= 0) {
        return (p[0] - a[0]) * (p[0] - a[0]) + (p[1] - a[1]) * (p[1] - a[1]);
    }
    if (dx * dx + dy * dy <= t) {
        return (p[0] - b[0]) * (p[0] - b[0]) + (p[1] - b[1]) * (p[1] - b[1]);
    }
    return squaredDistanceToLine(a, b, p);
}

} // namespace quantelo
